#pragma once

// Another workstation, as the tests play it on a session of its own: the statements its save
// sends, as one transaction run again after a deadlock or a lock wait that ran out, as the
// program's save does.

#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/vb/OvError.h"

#include <functional>

namespace clientstest {

// Runs work (true: commit, false: roll back) up to four times; the result of the last run.
inline bool otherWorkstationSaves(platform::ado::Connection &cn, const std::function<bool()> &work)
{
    for (int run = 1;; ++run) {
        try {
            cn.BeginTrans();
            const bool done = work();
            if (done)
                cn.CommitTrans();
            else
                cn.RollbackTrans();
            return done;
        } catch (const OvError &) {
            bool conflict = false;
            for (const platform::ado::Error &e : cn.Errors())
                conflict = conflict || e.nativeError == 1213 || e.nativeError == 1205
                    || e.nativeError == 1467;
            try {
                cn.RollbackTrans();
            } catch (const OvError &) { }
            if (!conflict || run == 4)
                throw;
        }
    }
}

// The first column of the statement's first row.
inline QVariant firstValue(
    platform::ado::Connection &cn, const QString &sql, const QVariantList &values = {})
{
    auto rs = cn.Execute(sql, values);
    const QVariant v = rs && !rs->Eof() ? rs->Fields(0).Value() : QVariant();
    if (rs)
        rs->Close();
    return v;
}

} // namespace clientstest
