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

} // namespace platform::ado
