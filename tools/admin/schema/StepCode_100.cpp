// The operations of the steps 100 to 367 that need a condition or move data.
#include "connection/L_Ado.h"
#include "schema/StepCode.h"

#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/sql/SqlQuote.h"

namespace {

using namespace Qt::StringLiterals;
using namespace Admin;

// Step 100: the blob tables of old databases were renamed just before. Where a rename could
// not take place (the new table existed), the old table still holds pictures: it is kept
// under _bak rather than dropped; an empty one goes.
void keepOldBlobTables()
{
    for (const QString &old : { u"consultasimg"_s, u"mascotasimg"_s, u"cnsgeneral"_s }) {
        if (!L_Ado::TableExists(old))
            continue;
        if (L_Ado::TableIsEmpty(old))
            L_Ado::LogExec(u"DROP TABLE "_s + old);
        else
            L_Ado::RenameTable(old, old + u"_bak"_s);
    }
}

// Step 350: the stock figures of the products become one stock row per product for branch
// 0. The product columns are dropped only once the rows were written, so a failed copy
// leaves the figures where they were.
void moveStockToBranches()
{
    const bool copied = L_Ado::Execute(
        u"INSERT INTO ProductoServicioStock(nIdProductoServicio,nIdSucursal,nUltimaCanti,"
        u"nStockActual) SELECT nIdProductoServicio,0,nUltimaCanti,nStockActual FROM "
        u"ProductoServicio WHERE nUltimaCanti>0 OR nStockActual>0"_s);
    if (!copied)
        return;
    L_Ado::LogExec(u"ALTER TABLE ProductoServicio DROP COLUMN nUltimaCanti"_s);
    L_Ado::LogExec(u"ALTER TABLE ProductoServicio DROP COLUMN nStockActual"_s);
}

// Step 367: every table of the database loses its record-lock column. Only the tables that
// have one are asked, so the update log holds no refusal for each of the others.
void dropRecordLocks()
{
    platform::ado::Recordset rs;
    platform::ado::Recordset *p = &rs;
    QStringList tables;
    if (L_Ado::GetRs(u"SELECT TABLE_NAME FROM information_schema.COLUMNS WHERE "
                     u"TABLE_SCHEMA=DATABASE() AND COLUMN_NAME='sLock' ORDER BY TABLE_NAME"_s,
            p)
        > 0) {
        for (; !rs.Eof(); rs.MoveNext())
            tables.append(rs.value(0).toString());
    }
    if (rs.State() != platform::ado::adStateClosed)
        rs.Close();
    for (const QString &table : tables)
        L_Ado::Execute(
            u"ALTER TABLE "_s + platform::sql::quoteName(table) + u" DROP COLUMN sLock"_s);
}

const bool registered = StepCode::registerOperation(u"KeepOldBlobTables"_s, &keepOldBlobTables)
    && StepCode::registerOperation(u"MoveStockToBranches"_s, &moveStockToBranches)
    && StepCode::registerOperation(u"DropRecordLocks"_s, &dropRecordLocks);

} // namespace
