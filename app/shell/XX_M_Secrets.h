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

// At start: with the key, every clear value of the password columns is sealed, in one
// transaction; without it nothing is sealed and ErrorReport.log says once where the key comes
// from. A sealed form that would not fit its column is left and logged.
void sealAtStart();

// The text the start tells a PC without the key.
QString missingKeyText();

} // namespace Kivora::XX_M_Secrets
