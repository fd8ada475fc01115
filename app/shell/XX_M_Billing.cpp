#include "XX_M_Billing.h"

namespace Kivora::XX_M_Billing {

namespace {

const Currency kHundred = Currency::whole(100);

} // namespace

Currency percentOf(Currency amount, Currency percent)
{
    return amount.mulDiv(percent, kHundred);
}

Currency withTax(Currency base, Currency rate)
{
    return base + percentOf(base, rate);
}

Currency withoutTax(Currency price, Currency rate)
{
    if (rate.isZero())
        return price;
    return price.mulDiv(kHundred, kHundred + rate);
}

Line line(Currency price, Currency rate, Currency discountRate)
{
    Line l;
    l.nPvp = price;
    l.nPorcIpto = rate;
    l.nPorcDescuento = discountRate;
    l.nDescuento = percentOf(price, discountRate);
    l.nBaseImp = price - l.nDescuento;
    l.nImpuestos = percentOf(l.nBaseImp, rate);
    l.nTotal = l.nBaseImp + l.nImpuestos;
    return l;
}

} // namespace Kivora::XX_M_Billing
