#pragma once

#include <QString>
#include <QVariant>

// The helpers every window shares (the branch settings and the error reporter so far).
namespace Kivora::XX_M_General {

// Column sField of the central branch (bCentral) or of the current one, as the database
// object's GetValue gives it.
QVariant getBranchSetting(const QString &sField, bool bCentral);
// Reports the error being handled under sProcedure ("Object::method") with sExtra; it does
// not end the program.
quint8 errorReport(const QString &sProcedure, const QString &sExtra = {});

} // namespace Kivora::XX_M_General
