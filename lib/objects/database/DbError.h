#pragma once

#include "objects/OvObjectsExport.h"
#include "platform/core/vb/OvError.h"

#include <QString>

// What a database failure is told as. The driver's diagnostics decide it: a connection that
// cannot be made, was lost or killed takes the number the error reporter advises on as a
// connection failure; any statement the server refused is told with the server's own
// number, SQLSTATE and text.
namespace OvObjects {

// The number the error reporter takes for a connection that failed.
inline constexpr long kErrConnection = -2147467259;
// ODBC's "call failed": a statement the server refused on a live connection.
inline constexpr long kErrRefused = 3146;

// e as the program raises it. An error the driver raised takes the connection number when
// its connection failed (SQLSTATE class 08, or the server's and the client's numbers for a
// connection refused, lost or killed), ODBC's "call failed" when the driver gave only its
// general number, and otherwise keeps its own; its description becomes the server's line,
// "1644 [45000] text". Any other error is returned as it is.
OVOBJECTS_EXPORT OvError dbError(const OvError &e);

// e is the driver's, as raised, not yet through dbError.
OVOBJECTS_EXPORT bool isDriverError(const OvError &e);

// The error came from a connection that failed (before or after dbError).
OVOBJECTS_EXPORT bool isConnectionFailure(const OvError &e);

// The server's own text of a database error, before or after dbError and the error trail
// ("" when the error did not come from the server).
OVOBJECTS_EXPORT QString serverText(const OvError &e);

} // namespace OvObjects
