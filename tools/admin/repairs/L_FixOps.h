#pragma once

// The support repairs of the "Fixes" frame (boxes 2 to 10) and the stock rebuild. Each runs
// against the open connection and keeps no state; a failed statement is passed over.
namespace Admin::L_FixOps {

void Fix_ReconstruirContadores(); // 2: the counters of quotes, delivery notes, invoices
void Fix_ItemsHuerfanos(); // 3: lines without a product
void Fix_TipoMovimientosYSubcuentas(); // 4: movement types and sub-accounts (es, pt)
void Fix_Commissions(); // 5: commission rate of every invoice line
void Fix_CleanIniGrids(); // 6: nothing to do yet
void Fix_IvaSpain2010(); // 7
void Fix_ClientBalances(); // 8: issued, paid and balance of every client
void Fix_ItemsForOrphanAnalysis(); // 9: a result line for analyses without one
void Fix_IvaSpain2012(); // 10

// Makes sure every active product has a stock row in every branch, removes the rows of
// services, and replays the movements from the given starting points onto the figures
// (on top of the figures there unless bCleanPrevious).
void Fix_RebuildStock(long dFrom, long nIdAlbaranFrom, long nIdFacturaFrom,
    long nIdProveedorAlbaranFrom, bool bCleanPrevious);
// Replaces the stock table by a zero row for every product and service in every branch.
void Fix_ResetStock();

} // namespace Admin::L_FixOps
