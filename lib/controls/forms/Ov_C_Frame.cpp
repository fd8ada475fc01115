#include "controls/forms/Ov_C_Frame.h"

#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Form.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include <cmath>

namespace OvControls {

using namespace Qt::StringLiterals;
using platform::Control;

namespace {

constexpr int kTimerInterval = 50;
constexpr int kMaxPercent = 1000;
constexpr qint64 kReleaseGrey = 0x6A6A6A; // RGB(106, 106, 106)

QLabel *addLabel(QWidget *frame, const QString &name)
{
    auto *label = new QLabel(frame);
    label->setObjectName(name);
    // A frame of an array gives its labels its own Index, so each pair belongs to one member.
    if (const std::optional<int> index = Control(frame).index())
        Control(label).setIndex(*index);
    label->setFrameShape(QFrame::Box);
    label->setFrameShadow(QFrame::Plain);
    label->setLineWidth(1);
    label->hide();
    Control(label).move(0, 40, 100, 100);
    return label;
}

bool isClick(const QEvent *event, const QWidget *label)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto *me = static_cast<const QMouseEvent *>(event);
    return me->button() == Qt::LeftButton && label->rect().contains(me->position().toPoint());
}

int grownSize(int size, int percent)
{
    return int(std::nearbyint((1 + percent / 100.0) * size));
}

} // namespace

Ov_C_Frame::Ov_C_Frame(QObject *parent)
    : QObject(parent)
{ }

Ov_C_Frame::~Ov_C_Frame()
{
    if (Tmr)
        Tmr->stop();
}

void Ov_C_Frame::Setup(QWidget *vbFrame)
{
    m_frame = vbFrame;
    if (!vbFrame)
        return;
    m_window = platform::Form::of(vbFrame);
    m_name = vbFrame->objectName();

    Tmr = new QTimer(vbFrame);
    Tmr->setObjectName(u"Timer_"_s + m_name);
    Tmr->setInterval(kTimerInterval);
    connect(Tmr, &QTimer::timeout, this, &Ov_C_Frame::tick);

    Lbl1 = addLabel(vbFrame, u"Lbl1_"_s + m_name);
    Lbl2 = addLabel(vbFrame, u"Lbl2_"_s + m_name);
    Control(Lbl2).setBackColor(kReleaseGrey);
    Lbl1->installEventFilter(this);
    Lbl2->installEventFilter(this);

    const Control frame(vbFrame);
    m_keptWidth = frame.width();
    m_keptHeight = frame.height();

    if (m_window)
        connect(m_window, &platform::Form::Resized, this, &Ov_C_Frame::windowResized);
    Tmr->start();
}

void Ov_C_Frame::setExtensibleWidth(int percent)
{
    m_extensibleWidth = percent > kMaxPercent ? 0 : percent;
    ShowLabels();
}

void Ov_C_Frame::setExtensibleHeight(int percent)
{
    m_extensibleHeight = percent > kMaxPercent ? 0 : percent;
    ShowLabels();
}

void Ov_C_Frame::ShowLabels()
{
    if (!Lbl1 || !Lbl2)
        return;
    const bool grows = m_extensibleWidth > 0 || m_extensibleHeight > 0;
    Lbl1->setVisible(grows && !m_grown);
    Lbl2->setVisible(grows && m_grown);
}

void Ov_C_Frame::Extend(bool bOn)
{
    if (!m_frame)
        return;
    const Control frame(m_frame);
    // Growing a grown frame again would grow it from its grown size.
    if (bOn && !m_grown) {
        m_keptWidth = frame.width();
        m_keptHeight = frame.height();
        frame.move(frame.left(), frame.top(), grownSize(m_keptWidth, m_extensibleWidth),
            grownSize(m_keptHeight, m_extensibleHeight));
        m_grown = true;
    } else if (!bOn && m_grown) {
        frame.move(frame.left(), frame.top(), m_keptWidth, m_keptHeight);
        m_grown = false;
    }
    ShowLabels();
}

void Ov_C_Frame::tick()
{
    if (m_pinned || !m_window || !m_frame)
        return;
    QWidget *active = m_window->ActiveControl();
    if (!active)
        return;
    // By widget, not by name: the members of a frame array share one name.
    if (Control(active).container().widget() == m_frame) {
        if (!m_grown)
            Extend(true);
    } else if (m_grown) {
        Extend(false);
    }
}

void Ov_C_Frame::windowResized()
{
    // The resizer lays the frame out anew on the same resize.
    m_grown = false;
    ShowLabels();
}

bool Ov_C_Frame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Lbl1 && isClick(event, Lbl1)) {
        m_pinned = true;
        Extend(true);
    } else if (watched == Lbl2 && isClick(event, Lbl2)) {
        m_pinned = false;
        Extend(false);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace OvControls
