#include "platform/widgets/ui/Twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace platform::twips {

namespace {
constexpr double kPerInch = 1440;
constexpr double kDesignDpi = 96;
} // namespace

double perPixel()
{
    // Asked every time: the program may move to a screen of another resolution.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 0;
    return kPerInch / (dpi > 0 ? dpi : kDesignDpi);
}

int px(int twips)
{
    return int(std::lround(twips / perPixel()));
}

int toTwips(int pixels)
{
    return int(std::lround(pixels * perPixel()));
}

QRect rect(int left, int top, int width, int height)
{
    return { px(left), px(top), px(width), px(height) };
}

QSize size(int width, int height)
{
    return { px(width), px(height) };
}

} // namespace platform::twips
