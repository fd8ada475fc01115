#include "objects/ovshared/Ov_M_Array.h"
#include "platform/core/os/Locale.h"
#include "platform/core/vb/Currency.h"
#include "platform/core/vb/OvError.h"

#include "test_helpers.h"

#include <QTest>

#include <functional>

using namespace OvObjects::Ov_M_Array;
using platform::UserLocale;

using testsupport::errorOf;

namespace {

void useDecimal(const QString &decimal)
{
    UserLocale::setStorePath(QString());
    UserLocale::reset();
    UserLocale::set(platform::LOCALE_SDECIMAL, decimal);
    UserLocale::set(platform::LOCALE_STHOUSAND,
        decimal == QLatin1String(",") ? QStringLiteral(".") : QStringLiteral(","));
}

QVariant money(qint64 whole)
{
    return QVariant::fromValue(Currency::fromRaw(whole * Currency::Scale));
}

// The translation table's shape: key column and one column per language.
Array2D table()
{
    Array2D t(2, 4);
    const QStringList keys { QStringLiteral("Guardar"), QStringLiteral("Cerrar"),
        QStringLiteral("guardar"), QStringLiteral("12") };
    const QStringList english { QStringLiteral("Save"), QStringLiteral("Close"),
        QStringLiteral("Save again"), QStringLiteral("Twelve") };
    for (int row = 0; row < 4; ++row) {
        t.at(0, row) = keys.at(row);
        t.at(1, row) = english.at(row);
    }
    return t;
}

} // namespace

class TstOvMArray final : public QObject
{
    Q_OBJECT

private slots:
    void init() { useDecimal(QStringLiteral(",")); }

    void sum_data();
    void sum();
    void sumOfText();
    void searchIn_data();
    void searchIn();
    void searchIn2_data();
    void searchIn2();
    void bounds();
};

void TstOvMArray::sum_data()
{
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QVariantList>("list");
    QTest::addColumn<bool>("excludeNegative");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<QVariantList>("after");
    const QVariantList mixed { 1, -2, 3 };
    QTest::newRow("with negatives") << "," << mixed << false << QVariant(2.0) << mixed;
    QTest::newRow("negatives excluded") << "," << mixed << true << QVariant(4.0) << mixed;
    QTest::newRow("point texts rewritten, comma")
        << "," << QVariantList { QStringLiteral("1.5"), QStringLiteral("2,5"), 0.25 } << false
        << QVariant(4.25) << QVariantList { QStringLiteral("1,5"), QStringLiteral("2,5"), 0.25 };
    QTest::newRow("point workstation reads points")
        << "." << QVariantList { 1.5, QStringLiteral("2.5") } << false << QVariant(4.0)
        << QVariantList { 1.5, QStringLiteral("2.5") };
    QTest::newRow("negative text excluded")
        << "," << QVariantList { QStringLiteral("-1.5"), 2 } << true << QVariant(2.0)
        << QVariantList { QStringLiteral("-1,5"), 2 };
    QTest::newRow("no elements") << "," << QVariantList {} << false << QVariant()
                                 << QVariantList {};
}

void TstOvMArray::sum()
{
    QFETCH(QString, decimal);
    QFETCH(QVariantList, list);
    QFETCH(bool, excludeNegative);
    QFETCH(QVariant, expected);
    QFETCH(QVariantList, after);
    useDecimal(decimal);
    const QVariant result = Arr_Sum(list, excludeNegative);
    QCOMPARE(result.metaType(), expected.metaType());
    QCOMPARE(result, expected);
    QCOMPARE(list, after);
}

void TstOvMArray::sumOfText()
{
    QVariantList list { 1, QStringLiteral("perro") };
    QCOMPARE(errorOf([&] { Arr_Sum(list); }), 13L);
}

void TstOvMArray::searchIn_data()
{
    QTest::addColumn<QVariantList>("list");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QVariant>("valueAfter");
    const QVariantList animals { QStringLiteral("perro"), QStringLiteral("gato") };
    const QVariant gat(QStringLiteral("GAT"));
    const QVariant perros(QStringLiteral("perros"));
    const QVariant pez(QStringLiteral("pez"));
    QTest::newRow("element holds the value") << animals << gat << 1 << gat;
    QTest::newRow("value holds the element") << animals << perros << 0 << perros;
    QTest::newRow("none") << animals << pez << -1 << pez;
    QTest::newRow("empty list") << QVariantList {} << pez << -1 << pez;
    QTest::newRow("empty element matches")
        << QVariantList { QStringLiteral("x"), QString() } << pez << 1 << pez;
    QTest::newRow("empty value matches the first")
        << animals << QVariant(QString()) << 0 << QVariant(QString());
    QTest::newRow("numeric value becomes currency")
        << QVariantList { QStringLiteral("a"), QStringLiteral("lote 12,5") }
        << QVariant(QStringLiteral("12.5")) << -1 << money(125);
    QTest::newRow("numeric value found")
        << QVariantList { QStringLiteral("a"), QStringLiteral("lote 12,5") }
        << QVariant(QStringLiteral("12,50")) << 1 << QVariant::fromValue(Currency::fromRaw(125000));
}

void TstOvMArray::searchIn()
{
    QFETCH(QVariantList, list);
    QFETCH(QVariant, value);
    QFETCH(int, expected);
    QFETCH(QVariant, valueAfter);
    QCOMPARE(int(Arr_SearchIn(list, value)), expected);
    QCOMPARE(value.metaType(), valueAfter.metaType());
    QCOMPARE(value, valueAfter);
}

void TstOvMArray::searchIn2_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QVariant>("valueAfter");
    const QVariant guardar(QStringLiteral("GUARDAR"));
    const QVariant close(QStringLiteral("close"));
    const QVariant prefix(QStringLiteral("Cerr"));
    QTest::newRow("first matching row wins") << guardar << 0 << 0 << guardar;
    QTest::newRow("other column") << close << 1 << 1 << close;
    QTest::newRow("exact, not a prefix") << prefix << 0 << -1 << prefix;
    QTest::newRow("numeric text becomes currency")
        << QVariant(QStringLiteral("12")) << 0 << 3 << money(12);
    QTest::newRow("number") << QVariant(12.0) << 0 << 3 << money(12);
}

void TstOvMArray::searchIn2()
{
    QFETCH(QVariant, value);
    QFETCH(int, column);
    QFETCH(int, expected);
    QFETCH(QVariant, valueAfter);
    const Array2D t = table();
    QCOMPARE(int(Arr_SearchIn2(t, value, column)), expected);
    QCOMPARE(value.metaType(), valueAfter.metaType());
    QCOMPARE(value, valueAfter);
}

void TstOvMArray::bounds()
{
    Array2D t = table();
    QVariant key(QStringLiteral("Guardar"));
    QCOMPARE(errorOf([&] { Arr_SearchIn2(t, key, 2); }), 9L);
    QCOMPARE(errorOf([&] { Arr_SearchIn2(Array2D(), key); }), 9L);
    QCOMPARE(errorOf([&] { t.at(-1, 0); }), 9L);
    QCOMPARE(errorOf([&] { t.at(0, 4); }), 9L);
    QCOMPARE(errorOf([&] { t.at(2, 0); }), 9L);
    QCOMPARE(t.ubound1(), 1);
    QCOMPARE(t.ubound2(), 3);
    // ReDim Preserve keeps what fits, new cells are Empty.
    t.resize(3, 5, true);
    QCOMPARE(t.at(1, 3).toString(), QStringLiteral("Twelve"));
    QVERIFY(!t.at(2, 4).isValid());
    t.resize(1, 2, true);
    QCOMPARE(t.at(0, 1).toString(), QStringLiteral("Cerrar"));
    QCOMPARE(errorOf([&] { t.at(0, 2); }), 9L);
}

QTEST_APPLESS_MAIN(TstOvMArray)
#include "tst_ov_m_array.moc"
