#pragma once

#include "platform/core/vb/OvError.h"

#include <QString>

namespace platform::ado {

// An error the driver reported, as raised: the ADO number and the driver's message, with the
// server's own number and SQLSTATE for whoever tells it to the user.
struct DriverError : public OvError
{
    DriverError(long num, QString desc, QString src, long native, QString state);
    ~DriverError() override;

    long nativeError = 0;
    QString sqlState;
};

// The diagnostics of a connection that could not be made, was lost or was killed (SQLSTATE
// class 08, or the client's and the server's numbers for those), as against a statement the
// server refused on a live connection.
bool isConnectionLoss(long nativeError, const QString &sqlState);

} // namespace platform::ado
