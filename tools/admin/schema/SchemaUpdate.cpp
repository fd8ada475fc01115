#include "schema/SchemaUpdate.h"

#include "connection/L_Ado.h"
#include "connection/L_Ado_Internal.h"
#include "schema/Baseline.h"
#include "schema/FinalTables.h"
#include "schema/L_Structure.h"
#include "schema/L_Structure_BeforeV4.h"

#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/vb/OvError.h"

#include <QSet>

#include <algorithm>

namespace Admin::SchemaUpdate {

using namespace Qt::StringLiterals;

int run()
{
    // Every step file is read before anything changes: a malformed one stops the update
    // while the database is still as it was.
    L_Structure_BeforeV4::stepTable();
    L_Structure::stepTable();

    // An emptied step table on a database that has one: every step runs again.
    L_Ado::setRerun(
        L_Ado::TableExists(u"_actualizacion"_s) && L_Ado::TableIsEmpty(u"_actualizacion"_s));
    struct EndRerun
    {
        ~EndRerun() { L_Ado::setRerun(false); }
    } endRerun;
    L_Ado::beginUpdateLog();
    try {
        Baseline::createIfNew();
        L_Structure_BeforeV4::UpdateBeforeV4();
        L_Structure::Update();
    } catch (...) {
        L_Ado::endUpdateLog();
        throw;
    }
    return L_Ado::endUpdateLog();
}

QStringList finalTables()
{
    QStringList out;
    for (const char16_t *name : FinalTables::kNames)
        out << QString::fromUtf16(name);
    return out;
}

QStringList unfinished()
{
    QStringList out;
    long last = 0;
    for (const L_Ado::SchemaStep &step : L_Structure::stepTable())
        last = std::max(last, step.nVersion);
    QSet<QString> present;
    try {
        auto rs = L_Ado::detail::run(u"SELECT LOWER(TABLE_NAME) FROM information_schema.TABLES "
                                     u"WHERE TABLE_SCHEMA = DATABASE()"_s,
            {}, L_Ado::detail::Failure::Quiet);
        for (; rs && !rs->Eof(); rs->MoveNext())
            present.insert(rs->Fields(0).Value().toString());
        long registered = 0;
        if (present.contains(u"_actualizacion"_s)) {
            rs = L_Ado::detail::run(
                u"SELECT MAX(nVersion) FROM _actualizacion"_s, {}, L_Ado::detail::Failure::Quiet);
            if (rs && !rs->Eof())
                registered = rs->Fields(0).Value().toLongLong();
        }
        if (registered < last)
            out << u"version "_s + QString::number(last) + u" not reached ("_s
                    + QString::number(registered) + u")"_s;
    } catch (const OvError &e) {
        return { u"the database cannot be read: "_s + e.description };
    }
    for (const QString &table : finalTables())
        if (!present.contains(table))
            out << u"table "_s + table + u" missing"_s;
    return out;
}

} // namespace Admin::SchemaUpdate
