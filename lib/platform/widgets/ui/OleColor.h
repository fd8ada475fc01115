#pragma once

#include <QColor>

// OLE colours as the system's code holds them: &H00BBGGRR for a plain colour, &H800000nn for
// the desktop colour number nn (window, button face, 3D highlight ...).
namespace platform {

// The colour of an OLE colour value. Desktop colours give the desktop's standard scheme, the
// same on every PC, so a printed or exported page looks alike wherever it was made. Only the
// low 24 bits count for any other value (a sign-extended &H807B is &HFF807B's colour).
QColor oleColor(qint64 ole);
// The plain OLE colour of a colour (&H00BBGGRR).
qint64 toOleColor(const QColor &color);

} // namespace platform
