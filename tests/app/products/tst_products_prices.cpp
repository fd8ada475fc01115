// The record's price derivation in exact money: base to price with tax and back, halves to
// even at each step, and the boxes' texts in the workstation's number format.
#include "PS_F_ProductoServicio.h"

#include "platform/core/os/Locale.h"

#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using Kivora::PS_F_ProductoServicio;

class TstProductsPrices final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void derivation_data();
    void derivation();
    void reading_data();
    void reading();
    void oneChangeOneDerivation();
};

void TstProductsPrices::initTestCase()
{
    platform::UserLocale::setStorePath({});
    platform::UserLocale::set(platform::LOCALE_SDECIMAL, u","_s);
}

void TstProductsPrices::cleanupTestCase()
{
    platform::UserLocale::reset();
}

void TstProductsPrices::derivation_data()
{
    QTest::addColumn<bool>("fromBase");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("expected");
    QTest::newRow("10 at 21") << true << u"10"_s << u"21"_s << u"12,1"_s;
    QTest::newRow("10 back at 21") << false << u"10"_s << u"21"_s << u"8,2645"_s;
    QTest::newRow("rate 0 copies") << true << u"7,12345"_s << u"0"_s << u"7,1234"_s;
    QTest::newRow("rate 0 copies back") << false << u"7,5"_s << u"0"_s << u"7,5"_s;
    // 0.0005 x 10 = 0.005, / 100 = 0.00005: a tie goes to the even 0.0000.
    QTest::newRow("tie to even") << true << u"0,0005"_s << u"10"_s << u"0,0005"_s;
    // 0.0015 x 10 / 100 = 0.00015 goes to 0.0002.
    QTest::newRow("tie to even, up") << true << u"0,0015"_s << u"10"_s << u"0,0017"_s;
    QTest::newRow("fractional rate") << true << u"100"_s << u"21,5"_s << u"121,5"_s;
    QTest::newRow("fractional rate back") << false << u"121,5"_s << u"21,5"_s << u"100"_s;
    QTest::newRow("negative base") << true << u"-10"_s << u"21"_s << u"-12,1"_s;
    QTest::newRow("not a number") << true << u"abc"_s << u"21"_s << u"0"_s;
    QTest::newRow("largest exact amount")
        << true << u"499999999999,9999"_s << u"0"_s << u"499999999999,9999"_s;
}

void TstProductsPrices::derivation()
{
    QFETCH(bool, fromBase);
    QFETCH(QString, amount);
    QFETCH(QString, rate);
    QFETCH(QString, expected);
    const Currency a = PS_F_ProductoServicio::amountOf(amount);
    const Currency t = PS_F_ProductoServicio::amountOf(rate);
    const Currency r
        = fromBase ? PS_F_ProductoServicio::pvpOf(a, t) : PS_F_ProductoServicio::biOf(a, t);
    QCOMPARE(PS_F_ProductoServicio::amountText(r), expected);
}

void TstProductsPrices::reading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("raw");
    QTest::newRow("comma") << u"21,5"_s << qint64(215000);
    QTest::newRow("point on a comma workstation") << u"21.5"_s << qint64(215000);
    QTest::newRow("spaces around") << u" 3 "_s << qint64(30000);
    QTest::newRow("letters") << u"abc"_s << qint64(0);
    QTest::newRow("exponent") << u"1e3"_s << qint64(0);
    QTest::newRow("two separators") << u"1.2.3"_s << qint64(0);
    QTest::newRow("empty") << QString() << qint64(0);
    QTest::newRow("past the range") << u"922337203685478"_s << qint64(0);
}

void TstProductsPrices::reading()
{
    QFETCH(QString, text);
    QFETCH(qint64, raw);
    QCOMPARE(PS_F_ProductoServicio::amountOf(text).raw(), raw);
}

// A typed base changes the three prices, each from its own base, and nothing else follows.
void TstProductsPrices::oneChangeOneDerivation()
{
    PS_F_ProductoServicio w;
    w.txtTipoImpuesto_PN->setText(u"21"_s);
    w.txtBi_TD[1]->setText(u"20"_s);
    w.txtBi_TD[2]->setText(u"0"_s);
    int priceChanges = 0;
    int baseChanges = 0;
    for (int n = 0; n < 3; ++n) {
        connect(w.txtPvp_TD[n], &QLineEdit::textChanged, &w, [&priceChanges] { ++priceChanges; });
        connect(w.txtBi_TD[n], &QLineEdit::textChanged, &w, [&baseChanges] { ++baseChanges; });
    }
    QTest::keyClicks(w.txtBi_TD[0], u"1"_s);
    QCOMPARE(baseChanges, 1);
    QCOMPARE(w.txtPvp_TD[0]->text(), u"1,21"_s);
    QCOMPARE(w.txtPvp_TD[1]->text(), u"24,2"_s);
    QCOMPARE(w.txtPvp_TD[2]->text(), u"0"_s);
    QVERIFY(priceChanges <= 3);
    QVERIFY(!w.bConverting);

    priceChanges = 0;
    baseChanges = 0;
    w.txtPvp_TD[2]->setText(u"12,1"_s);
    QCOMPARE(priceChanges, 1);
    QCOMPARE(w.txtBi_TD[2]->text(), u"10"_s);
    QCOMPARE(w.txtBi_TD[0]->text(), u"1"_s);
    QCOMPARE(w.txtBi_TD[1]->text(), u"20"_s);
    // A change of the rate derives nothing.
    w.txtTipoImpuesto_PN->setText(u"10"_s);
    QCOMPARE(w.txtPvp_TD[0]->text(), u"1,21"_s);
}

QTEST_MAIN(TstProductsPrices)
#include "tst_products_prices.moc"
