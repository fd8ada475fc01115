#pragma once

#include "platform/core/vb/Currency.h"

// The one rule for a billing line's money, used wherever a price, a tax or a total is
// computed: Currency at 4 decimals, each figure from the exact value rounded once, halves
// to even.
namespace Kivora::XX_M_Billing {

// percent % of amount: amount × percent / 100.
Currency percentOf(Currency amount, Currency percent);

// The price with tax of a base price at a tax rate, and the base price of a price with tax
// (price × 100 / (100 + rate)). A rate of 0 keeps the amount.
Currency withTax(Currency base, Currency rate);
Currency withoutTax(Currency price, Currency rate);

// A document line from the item's price, tax rate and discount rate: nPvp is the price,
// nDescuento its discount, nBaseImp the price less the discount, nImpuestos the tax on that
// base and nTotal base plus tax, so the documents' totals add up from the lines.
struct Line
{
    Currency nPvp;
    Currency nPorcIpto;
    Currency nPorcDescuento;
    Currency nDescuento;
    Currency nBaseImp;
    Currency nImpuestos;
    Currency nTotal;
};
Line line(Currency price, Currency rate, Currency discountRate = {});

} // namespace Kivora::XX_M_Billing
