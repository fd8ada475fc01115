#pragma once

#include <QRect>
#include <QSize>

// The windows are laid out in twips, as they were designed: 1440 per inch, 15 per pixel at
// the 96 dpi of Qt's device-independent pixels.
namespace Admin::twips {

constexpr int kPerPixel = 15;

constexpr int px(int twips)
{
    return (twips + kPerPixel / 2) / kPerPixel;
}
inline QRect rect(int left, int top, int width, int height)
{
    return { px(left), px(top), px(width), px(height) };
}
inline QSize size(int width, int height)
{
    return { px(width), px(height) };
}

} // namespace Admin::twips
