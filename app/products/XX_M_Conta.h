#pragma once

#include "platform/core/vb/Currency.h"

#include <QList>
#include <QString>
#include <QVariantList>

// The accounting helpers of the billing code: one cash-book entry, a client's running
// amounts recomputed from its documents, and a document's totals per tax band.
//
// Amounts are Currency from the read to the write; sums are taken as exact decimals.
namespace Kivora::XX_M_Conta {

// A document's totals: up to three bands of rate, base and tax, the totals of every line
// and the discount. The helpers add to what they are given.
struct TaxTotals
{
    Currency nBi_Total;
    Currency nIm_Total;
    Currency nTotal;
    Currency nPo_1;
    Currency nBi_1;
    Currency nIm_1;
    Currency nPo_2;
    Currency nBi_2;
    Currency nIm_2;
    Currency nPo_3;
    Currency nBi_3;
    Currency nIm_3;
    Currency nDescuento;
};

// One document line as the bands see it.
struct TaxLine
{
    Currency rate;
    Currency base;
    Currency tax;
    Currency discount;
};

// Adds the lines to the totals: the three lowest distinct rates are bands 1 to 3 (a line of
// any further rate joins no band), every line counts in the base and tax totals and the
// discount, and nTotal becomes nBi_Total + nIm_Total.
void accumulateBands(const QList<TaxLine> &lines, TaxTotals &totals);

// The movement type is money in; False when it has no row.
bool isEntryMovement(qint32 nIdTipoMovimiento);

// What makeNote met besides the entry it wrote.
struct NoteOutcome
{
    bool boxZero = false; // the entry went to box 0
};

// Writes one cash-book entry and gives its id; 0 when the payment type writes none or the
// insert failed. A negative box takes the logged user's box for that use (-1 invoices,
// -2 client payments, -3 cash in, -4 cash out). Box 0 shows message 178 and is still
// written; with bQuiet, or while a transaction is open, no box shows and outcome says so.
qint32 makeNote(qint32 nCaja, const QString &sReferencia, const QString &sConcepto, qint32 dApunte,
    qint32 nIdTipoMovimiento, qint32 nIdTipoCobro, Currency nImporte, const QString &sDocumento,
    const QString &sSubcuenta, const QString &sObservaciones, qint32 nIdFactura, qint32 nIdAlbaran,
    qint32 nIdCliente, qint32 dCierre, qint32 hCierre, bool bQuiet = false,
    NoteOutcome *outcome = nullptr);

// Recomputes and writes the client's issued, paid, last payment date and balance. Runs
// inside the caller's transaction when one is open.
void remakeBalanceForClient(qint32 nIdCliente);

// Adds the lines of one document to totals. Kinds: 0 quote lines, 1 delivery-note lines and
// 2 invoice lines of a client not yet in a document; 3 a supplier's purchase lines not yet
// ordered, 4 one purchase order, 5 one supplier invoice, 6 one supplier delivery note. Kinds 5
// and 6 also write the totals into the document's header when bWriteHeader. Another kind
// raises error 5 and writes nothing.
void totalsByTaxPercentage(qint32 nKind, qint32 nId, TaxTotals &totals, bool bWriteHeader = true);

// The exact sum of a column over the rows the bound condition selects; 0 without rows.
Currency sumOf(const QString &sTable, const QString &sField, const QString &sWhere,
    const QVariantList &vValues);

} // namespace Kivora::XX_M_Conta
