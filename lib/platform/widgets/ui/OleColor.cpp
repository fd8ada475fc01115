#include "platform/widgets/ui/OleColor.h"

#include <array>

namespace platform {

namespace {

// The desktop colours 0 to 30, as RGB.
constexpr std::array<QRgb, 31> kSystemColors {
    0xC8C8C8, // scroll bar
    0x000000, // desktop
    0x99B4D1, // active caption
    0xBFCDDB, // inactive caption
    0xF0F0F0, // menu
    0xFFFFFF, // window
    0x646464, // window frame
    0x000000, // menu text
    0x000000, // window text
    0x000000, // caption text
    0xB4B4B4, // active border
    0xF4F7FC, // inactive border
    0xABABAB, // application workspace
    0x0078D7, // highlight
    0xFFFFFF, // highlight text
    0xF0F0F0, // button face
    0xA0A0A0, // button shadow
    0x6D6D6D, // grey text
    0x000000, // button text
    0x000000, // inactive caption text
    0xFFFFFF, // 3D highlight
    0x696969, // 3D dark shadow
    0xE3E3E3, // 3D light
    0x000000, // tooltip text
    0xFFFFE1, // tooltip background
    0xFFFFFF, // (unused)
    0x0066CC, // hot-tracked item
    0xB9D1EA, // gradient active caption
    0xD7E4F2, // gradient inactive caption
    0x0078D7, // menu highlight
    0xF0F0F0, // menu bar
};

} // namespace

QColor oleColor(qint64 ole)
{
    const quint32 v = static_cast<quint32>(ole);
    if ((v & 0xFF000000u) == 0x80000000u) {
        const quint32 index = v & 0x00FFFFFFu;
        return index < kSystemColors.size() ? QColor(QRgb(kSystemColors[index]))
                                            : QColor(Qt::black);
    }
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

qint64 toOleColor(const QColor &color)
{
    return qint64(color.red()) | (qint64(color.green()) << 8) | (qint64(color.blue()) << 16);
}

} // namespace platform
