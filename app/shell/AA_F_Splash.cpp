#include "AA_F_Splash.h"

#include "platform/widgets/ui/Twips.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace twips = platform::twips;

AA_F_Splash::AA_F_Splash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(u"AA_F_Splash"_s);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(twips::px(6720), twips::px(4500));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

AA_F_Splash::~AA_F_Splash() = default;

void AA_F_Splash::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    // Our own picture: the name over a band of the practice's green.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, 0, height());
    band.setColorAt(0, QColor(0x1f, 0x6f, 0x5c));
    band.setColorAt(1, QColor(0x0e, 0x3b, 0x33));
    p.fillRect(rect(), band);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawEllipse(QPointF(width() * 0.82, height() * 0.25), height() * 0.45, height() * 0.45);
    p.setPen(Qt::white);
    QFont title = font();
    title.setPixelSize(height() / 5);
    title.setBold(true);
    p.setFont(title);
    p.drawText(rect().adjusted(0, 0, 0, -height() / 6), Qt::AlignCenter, u"Kivora"_s);
    QFont sub = font();
    sub.setPixelSize(height() / 14);
    p.setFont(sub);
    p.drawText(rect().adjusted(0, height() / 4, 0, 0), Qt::AlignCenter, u"Windows"_s);
}

} // namespace Kivora
