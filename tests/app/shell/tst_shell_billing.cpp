// The billing rule: a line's discount, base, tax and total, and a price with and without tax,
// each from the exact value rounded once to 4 decimals, halves to even.
#include "XX_M_Billing.h"

#include <QStringList>
#include <QTest>

using namespace Qt::StringLiterals;
namespace Billing = Kivora::XX_M_Billing;

namespace {

Currency money(const QString &text)
{
    bool ok = false;
    const Currency c = Currency::fromText(text, u'.', &ok);
    Q_ASSERT(ok);
    return c;
}

} // namespace

class TstShellBilling final : public QObject
{
    Q_OBJECT

private slots:
    void line_data();
    void line();
    void tax_data();
    void tax();
};

void TstShellBilling::line_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QStringList>("figures"); // discount, base, tax, total
    QTest::newRow("base 100, 21 %, less 10 %")
        << u"100"_s << u"21"_s << u"10"_s
        << QStringList { u"10"_s, u"90"_s, u"18.9"_s, u"108.9"_s };
    QTest::newRow("tax tie to even") << u"0.0005"_s << u"10"_s << u"0"_s
                                     << QStringList { u"0"_s, u"0.0005"_s, u"0"_s, u"0.0005"_s };
    QTest::newRow("tax tie up to even")
        << u"0.0015"_s << u"10"_s << u"0"_s
        << QStringList { u"0"_s, u"0.0015"_s, u"0.0002"_s, u"0.0017"_s };
    QTest::newRow("discount tie") << u"0.0025"_s << u"21"_s << u"10"_s
                                  << QStringList { u"0.0002"_s, u"0.0023"_s, u"0.0005"_s,
                                         u"0.0028"_s };
    // 0.0013 × 11.5 % is 0.0001495: rounded once it is 0.0001. Rounding the product first
    // (0.01495 to 0.0150) and then the division made a tie of it and gave 0.0002.
    QTest::newRow("rounded once") << u"0.0013"_s << u"11.5"_s << u"0"_s
                                  << QStringList { u"0"_s, u"0.0013"_s, u"0.0001"_s, u"0.0014"_s };
    QTest::newRow("negative line") << u"-100"_s << u"21"_s << u"10"_s
                                   << QStringList { u"-10"_s, u"-90"_s, u"-18.9"_s, u"-108.9"_s };
    QTest::newRow("negative tie") << u"-0.0015"_s << u"10"_s << u"0"_s
                                  << QStringList { u"0"_s, u"-0.0015"_s, u"-0.0002"_s,
                                         u"-0.0017"_s };
    QTest::newRow("nothing") << u"0"_s << u"0"_s << u"0"_s
                             << QStringList { u"0"_s, u"0"_s, u"0"_s, u"0"_s };
}

void TstShellBilling::line()
{
    QFETCH(QString, price);
    QFETCH(QString, rate);
    QFETCH(QString, discount);
    QFETCH(QStringList, figures);
    const Billing::Line l = Billing::line(money(price), money(rate), money(discount));
    QCOMPARE(l.nPvp, money(price));
    QCOMPARE(l.nPorcIpto, money(rate));
    QCOMPARE(l.nPorcDescuento, money(discount));
    QCOMPARE((QStringList { l.nDescuento.toString(), l.nBaseImp.toString(), l.nImpuestos.toString(),
                 l.nTotal.toString() }),
        figures);
}

void TstShellBilling::tax_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("price");
    QTest::newRow("21 %") << u"100"_s << u"21"_s << u"121"_s;
    QTest::newRow("rate 0") << u"7.1234"_s << u"0"_s << u"7.1234"_s;
    QTest::newRow("negative") << u"-10"_s << u"21"_s << u"-12.1"_s;
    // 100 / 1.10125 is 90.80590...; taking the rate as 0.1012 first gave 90.8100.
    QTest::newRow("rate of three decimals") << u"90.8059"_s << u"10.125"_s << u"100"_s;
    QTest::newRow("largest amount, rate 0")
        << u"922337203685477.5807"_s << u"0"_s << u"922337203685477.5807"_s;
}

void TstShellBilling::tax()
{
    QFETCH(QString, base);
    QFETCH(QString, rate);
    QFETCH(QString, price);
    QCOMPARE(Billing::withTax(money(base), money(rate)).toString(), price);
    QCOMPARE(Billing::withoutTax(money(price), money(rate)).toString(), base);
}

QTEST_GUILESS_MAIN(TstShellBilling)
#include "tst_shell_billing.moc"
