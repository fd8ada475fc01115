#pragma once

#include "platform/core/vb/OvError.h"

#include <QString>
#include <QVariantList>

#include <memory>

namespace platform::ado {
class Recordset;
}

// What the sources of the connection module share.
namespace Admin::L_Ado::detail {

// How a failure of the statement counts for the update log.
enum class Failure {
    Logged, // a statement of the update: a failure is written to the log
    Quiet, // a probe (look-ups, existence tests): a failure is an answer
};

// Runs one statement on the connection, telling the observer first. Raises OvError on
// failure (after logging it when the update log is on and the failure counts).
std::unique_ptr<platform::ado::Recordset> run(
    const QString &sql, const QVariantList &params = {}, Failure failure = Failure::Logged);
// The same, dropping any rows; true when it ran.
bool runQuietly(
    const QString &sql, const QVariantList &params = {}, Failure failure = Failure::Logged);

// Counts (and, while the update log is on, writes) a failed statement of the update.
void logFailure(const QString &sql, const OvError &e);
// The server's error code of the connection's last failure; 0 when none.
long nativeError();

// The step whose statements run now, named in the update log.
void setLogStep(long version);
QString lower(const QString &name);

} // namespace Admin::L_Ado::detail
