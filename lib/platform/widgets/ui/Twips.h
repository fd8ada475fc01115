#pragma once

#include <QRect>
#include <QSize>

// Windows are laid out in twips, as they were designed: 1440 per inch. A device-independent
// pixel is 1440 / the screen's logical DPI twips: 15 at 96 dpi, and 96 dpi it is until there is
// a screen to ask.
namespace platform::twips {

// Twips per device-independent pixel on the primary screen.
double perPixel();

// Twips to pixels and back, to the nearest whole one.
int px(int twips);
int toTwips(int pixels);

QRect rect(int left, int top, int width, int height);
QSize size(int width, int height);

} // namespace platform::twips

// Layout code reads twips::px, twips::rect as it always has.
namespace twips = platform::twips;
