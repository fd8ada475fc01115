#pragma once

#include <QString>
#include <QStringList>

// The branch's account passwords (mail, SMS, FTP, the distributor), stored sealed under the
// installation's key Data/Kivora.key: every read and write of sucursal's password columns
// goes through here.
namespace Kivora::XX_M_Secrets {

// sucursal's password columns.
const QStringList &passwordColumns();
QString keyPath();

// Column sField of the central branch or of the current one, opened. A value this program
// cannot open (no key, another key, damaged) reads as empty and is logged without it.
QString branchPassword(const QString &sField, bool bCentral);

// Stores clear as column sField of branch nIdSucursal, sealed, with a bound value. Refused,
// with nothing written, on a PC without the key (message 525) and when the sealed form does
// not fit the column (message 524).
bool setBranchPassword(const QString &sField, qint32 nIdSucursal, const QString &clear);

// What the start found.
enum class AtStart {
    Done, // sealed what was in the clear, or nothing to do
    KeyMissing, // the branch holds sealed values and this PC has no key to open them
};
// At start: with the key, every clear value of the password columns is sealed, in one
// transaction; without it nothing is sealed and ErrorReport.log says where the key comes
// from. A sealed form that would not fit its column is left and logged.
AtStart sealAtStart();

// The text that tells a PC without the key where it comes from.
QString missingKeyText();

} // namespace Kivora::XX_M_Secrets
