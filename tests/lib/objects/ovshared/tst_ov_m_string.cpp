#include "objects/ovshared/Ov_M_Array.h"
#include "objects/ovshared/Ov_M_String.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include "test_helpers.h"

#include <QTest>

#include <functional>

using namespace OvObjects::Ov_M_String;
using OvObjects::Ov_M_Array::Array2D;

using testsupport::errorOf;

namespace {

QStringList columnOf(const Array2D &a, int column)
{
    QStringList cells;
    for (int row = 0; row < a.rows(); ++row)
        cells << (a.at(column, row).isValid() ? a.at(column, row).toString()
                                              : QStringLiteral("<empty>"));
    return cells;
}

} // namespace

class TstOvMString final : public QObject
{
    Q_OBJECT

private slots:
    void splitAndGet_data();
    void splitAndGet();
    void splitBidimensional_data();
    void splitBidimensional();
    void splitBidimensionalBounds();
    void fixedLen_data();
    void fixedLen();
    void trim_data();
    void trim();
    void emailIsValid_data();
    void emailIsValid();
};

void TstOvMString::splitAndGet_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("delimiter");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");
    const QVariant bar(QStringLiteral("|"));
    QTest::newRow("first") << "12|7|" << bar << 0 << "12";
    QTest::newRow("second") << "12|7|" << bar << 1 << "7";
    QTest::newRow("empty last field") << "12|7|" << bar << 2 << "";
    QTest::newRow("beyond the last") << "12|7|" << bar << 3 << "0";
    QTest::newRow("negative index") << "12|7|" << bar << -1 << "0";
    QTest::newRow("empty text has no fields") << "" << bar << 0 << "0";
    QTest::newRow("no delimiter: one field") << "abc" << bar << 0 << "abc";
    QTest::newRow("no delimiter, second") << "abc" << bar << 1 << "0";
    QTest::newRow("empty field inside") << "a||b" << bar << 1 << "";
    QTest::newRow("longer delimiter") << "a||b" << QVariant(QStringLiteral("||")) << 1 << "b";
    QTest::newRow("delimiter case counts") << "aXbxc" << QVariant(QStringLiteral("x")) << 1 << "c";
    QTest::newRow("Null delimiter") << "a|b" << vb::Null() << 0 << "0";
    QTest::newRow("numeric delimiter") << "10203" << QVariant(0) << 2 << "3";
}

void TstOvMString::splitAndGet()
{
    QFETCH(QString, text);
    QFETCH(QVariant, delimiter);
    QFETCH(int, index);
    QFETCH(QString, expected);
    QCOMPARE(Str_SplitAndGet(text, delimiter, qint16(index)), expected);
}

void TstOvMString::splitBidimensional_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QStringList>("expected"); // column 1 of a 3 x 4 array afterwards
    const char *e = "<empty>";
    auto cells = [](std::initializer_list<const char *> items) {
        QStringList list;
        for (const char *item : items)
            list << QString::fromUtf8(item);
        return list;
    };
    QTest::newRow("three chunks") << "a;b;c"
                                  << ";" << cells({ "a", "b", "c", e });
    QTest::newRow("blanks trimmed") << " a ; b b "
                                    << ";" << cells({ "a", "b b", e, e });
    QTest::newRow("trailing separator") << "a;"
                                        << ";" << cells({ "a", "", e, e });
    QTest::newRow("empty text") << ""
                                << ";" << cells({ "", e, e, e });
    QTest::newRow("no separator") << "a,b"
                                  << ";" << cells({ "a,b", e, e, e });
    QTest::newRow("two in a row end it") << "a;;b;c"
                                         << ";" << cells({ "a", ";b;c", e, e });
    QTest::newRow("leading separator") << ";a;b"
                                       << ";" << cells({ ";a;b", e, e, e });
    QTest::newRow("tabs are not blanks") << "\ta;b"
                                         << ";" << cells({ "\ta", "b", e, e });
}

void TstOvMString::splitBidimensional()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(QStringList, expected);
    Array2D table(3, 4);
    table.at(0, 0) = QStringLiteral("keep");
    Str_SplitBidimensional(QVariant(1), QVariant(text), table, QVariant(separator));
    QCOMPARE(columnOf(table, 1), expected);
    QCOMPARE(table.at(0, 0).toString(), QStringLiteral("keep"));
    QVERIFY(!table.at(2, 0).isValid());
}

void TstOvMString::splitBidimensionalBounds()
{
    // More chunks than rows: the ones that fit stay stored, then error 9.
    Array2D table(1, 2);
    QCOMPARE(errorOf([&] {
        Str_SplitBidimensional(
            QVariant(0), QVariant(QStringLiteral("a;b;c")), table, QVariant(QStringLiteral(";")));
    }),
        9L);
    QCOMPARE(columnOf(table, 0), (QStringList { QStringLiteral("a"), QStringLiteral("b") }));
    // A column outside the array, and an array never dimensioned.
    QCOMPARE(errorOf([&] {
        Str_SplitBidimensional(
            QVariant(1), QVariant(QStringLiteral("a")), table, QVariant(QStringLiteral(";")));
    }),
        9L);
    Array2D none;
    QCOMPARE(errorOf([&] {
        Str_SplitBidimensional(
            QVariant(0), QVariant(QStringLiteral("a")), none, QVariant(QStringLiteral(";")));
    }),
        9L);
}

void TstOvMString::fixedLen_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("right");
    QTest::addColumn<QString>("expected");
    QTest::newRow("padded right") << 5 << "ab" << false << "ab   ";
    QTest::newRow("aligned right") << 5 << "ab" << true << "   ab";
    QTest::newRow("cut") << 5 << "abcdefg" << true << "abcde";
    QTest::newRow("exact") << 2 << "ab" << false << "ab";
    QTest::newRow("empty text") << 5 << "" << true << "     ";
    QTest::newRow("zero width") << 0 << "ab" << false << "";
}

void TstOvMString::fixedLen()
{
    QFETCH(int, width);
    QFETCH(QString, text);
    QFETCH(bool, right);
    QFETCH(QString, expected);
    QCOMPARE(Str_FixedLen(qint16(width), text, right), expected);
    QCOMPARE(errorOf([] { Str_FixedLen(-1, QStringLiteral("ab")); }), 5L);
}

void TstOvMString::trim_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("wrapped") << "\t \r\n inner  text \n\t"
                             << "inner  text";
    QTest::newRow("blanks only") << "   \t"
                                 << "";
    QTest::newRow("inner control kept") << "a\tb"
                                        << "a\tb";
    QTest::newRow("other control characters") << QStringLiteral("\x01x\x1f") << "x";
    QTest::newRow("no-break space stays")
        << QString::fromUtf8("\u00A0x") << QString::fromUtf8("\u00A0x");
    QTest::newRow("empty") << ""
                           << "";
}

void TstOvMString::trim()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(Str_Trim(text), expected);
}

void TstOvMString::emailIsValid_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "ana@clinica.es" << true;
    QTest::newRow("shortest") << "a@b.cd" << true;
    QTest::newRow("five characters") << "a@b.c" << false;
    QTest::newRow("dash underscore digits") << "vet_2-x@a-b.com" << true;
    QTest::newRow("accented letters pass") << QString::fromUtf8("josé@clínica.es") << true;
    QTest::newRow("no at") << "ana.clinica.es" << false;
    QTest::newRow("no point") << "ana@clinicaes" << false;
    QTest::newRow("point only before at") << "ana.b@clinica" << false;
    QTest::newRow("second at") << "ana@b@clinica.es" << false;
    QTest::newRow("blank") << "ana @clinica.es" << false;
    QTest::newRow("blank in domain") << "ana@clin ica.es" << false;
    QTest::newRow("comma") << "ana,b@clinica.es" << false;
    QTest::newRow("double point") << "ana..b@clinica.es" << false;
    QTest::newRow("double quote") << "\"ana\"@clinica.es" << false;
    QTest::newRow("apostrophe") << "o'neil@clinica.es" << false;
    QTest::newRow("backslash") << "ana\\b@clinica.es" << false;
    QTest::newRow("plus") << "ana+b@clinica.es" << false;
    QTest::newRow("empty") << "" << false;
}

void TstOvMString::emailIsValid()
{
    QFETCH(QString, address);
    QFETCH(bool, valid);
    QCOMPARE(Str_EmailIsValid(address), valid);
}

QTEST_APPLESS_MAIN(TstOvMString)
#include "tst_ov_m_string.moc"
