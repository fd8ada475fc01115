// The typed field: binding, styles, focus colour, status help, events and the properties the
// form manager routes to it.

#include "controls/forms/Ov_C_Box.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_M.h"
#include "controls/forms/Ov_M_Form.h"
#include "controls/forms/Ov_M_Form_Combo.h"
#include "controls/forms/Ov_M_Form_Internal.h"
#include "objects/ovshared/Ov_M_Format.h"
#include "objects/ovshared/Ov_M_String.h"
#include "platform/core/os/Desktop.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Form.h"
#include "platform/widgets/ui/Keys.h"
#include "platform/widgets/ui/PictureBox.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QUrl>

namespace OvControls {

using namespace Qt::StringLiterals;
using Ov_M_Form::detail::tolerant;
using platform::Control;

namespace {

struct StyleRow
{
    const char16_t *suffix;
    eCBoxStyle style;
};

constexpr StyleRow kStyles[] = {
    { u"FR", S_FR },
    { u"DW", S_DW },
    { u"TX", S_TX },
    { u"SR", S_SR },
    { u"SN", S_SN },
    { u"SC", S_SC },
    { u"LD", S_LD },
    { u"SD", S_SD },
    { u"NU", S_NU },
    { u"PN", S_PN },
    { u"PT", S_PT },
    { u"MN", S_MN },
    { u"DE", S_DE },
    { u"TD", S_TD },
    { u"HM", S_HM },
    { u"HW", S_HW },
    { u"HR", S_HR },
};

bool isNumeric(eCBoxStyle s)
{
    return s == S_NU || s == S_PN || s == S_PT || s == S_MN || s == S_DE || s == S_TD;
}

// Draws the free-hand pad of a DW box on its picture box.
class PictureCanvas final : public Ov_M_Form::PbCanvas
{
public:
    explicit PictureCanvas(platform::PictureBox *pb)
        : m_pb(pb)
    { }
    void setDrawWidth(int nDrawWidth) override { m_pb->setDrawWidth(std::max(1, nDrawWidth)); }
    void point(float X, float Y, qint64 nColor) override { m_pb->PSet(X, Y, nColor); }
    void line(float X1, float Y1, float X2, float Y2, qint64 nColor) override
    {
        m_pb->Line(X1, Y1, X2, Y2, nColor);
    }

private:
    platform::PictureBox *m_pb;
};

} // namespace

Ov_C_Box::Ov_C_Box() = default;

Ov_C_Box::~Ov_C_Box()
{
    if (m_control)
        m_control->removeEventFilter(this);
    delete m_keys;
}

bool Ov_C_Box::openAddress(const QUrl &url)
{
    return platform::desktop::openUrl(url);
}

void Ov_C_Box::Setup(platform::Form *oFormCurrent, QWidget *Ctl)
{
    m_host = oFormCurrent;
    const Control c(Ctl);
    m_controlName = c.name();
    sControlType = c.typeName().toUpper();
    bSelText = true;
    m_control = Ctl;
    m_controlClass = Ctl ? Ctl->metaObject() : nullptr;
    // An element of a control array cannot be bound with events: it stays a box without
    // events and without style.
    if (c.index())
        return;
    if (isTextBox())
        bindTextBox();
    else if (sControlType == u"COMBOBOX"_s)
        bindComboBox();
    else if (sControlType == u"LABEL"_s || sControlType == u"CHECKBOX"_s
        || sControlType == u"OPTIONBUTTON"_s || sControlType == u"PICTUREBOX"_s
        || sControlType == u"LISTBOX"_s)
        bindOthers();
    ApplySuffixStyle(m_controlName.right(2));
}

void Ov_C_Box::ApplySuffixStyle(const QString &suffix)
{
    const QString upper = suffix.toUpper();
    m_style = S_XX;
    for (const StyleRow &row : kStyles) {
        if (upper == QStringView(row.suffix))
            m_style = row.style;
    }
    switch (m_style) {
    case S_TX:
        if (isTextBox())
            sControlHelp = u"F12: Macros"_s;
        break;
    case S_SR:
    case S_SN:
        sControlHelp = u"Tipeo: Búsqueda"_s;
        break;
    case S_LD:
        sControlHelp = u"F12: Calendario"_s;
        break;
    case S_MN:
    case S_TD:
        sControlHelp = u"F12: Calculadora"_s;
        break;
    case S_HM:
        sControlHelp = u"DobleClick: Outlook"_s;
        break;
    case S_HW:
        sControlHelp = u"DobleClick: Explorer"_s;
        break;
    default:
        break;
    }
    ApplyStyleProperties();
}

void Ov_C_Box::ApplyStyleProperties()
{
    const Control c(m_control);
    if (c.isNull())
        return;
    switch (m_style) {
    case S_FR:
        tolerant([&] { c.setTabStop(false); });
        break;
    case S_DW:
        tolerant([&] { c.setTabStop(false); });
        break;
    case S_HM:
    case S_HW:
        tolerant([&] { c.setForeColor(0xFF0000); });
        tolerant([&] { c.setFontUnderline(true); });
        break;
    default:
        if (isNumeric(m_style) && isTextBox()) {
            tolerant([&] {
                if (c.maxLength() != 0 && c.alignment() != platform::TextAlignment::Right) {
                    platform::ui::MsgBox(u"Por un bug de MS en el textbox, "_s
                            + u"debe poner la prop Alignment=1 para que funcione MaxLength."_s
                            + vb::vbCrLf + u"(O quite MaxLength del control)"_s,
                        platform::ui::vbExclamation, u"Cambiar prop del control "_s + c.name());
                }
            });
            tolerant([&] { c.setAlignment(platform::TextAlignment::Right); });
            const int decimals = m_style == S_PN || m_style == S_MN || m_style == S_DE ? 2
                : m_style == S_PT || m_style == S_TD                                   ? 3
                                                                                       : 0;
            if (decimals > 0) {
                tolerant([&] {
                    m_changeExpected = true;
                    c.setText(
                        vb::CStr(OvObjects::Ov_M_Format::Fmt_Nu(c.text(), decimals, false, false)));
                    m_changeExpected = false;
                });
            }
        }
        break;
    }
}

void Ov_C_Box::UndoStyle()
{
    const Control c(m_control);
    if (c.isNull())
        return;
    if (m_style == S_FR || m_style == S_DW)
        tolerant([&] { c.setTabStop(true); });
    else if (isNumeric(m_style))
        tolerant([&] { c.setAlignment(platform::TextAlignment::Left); });
    else if (m_style == S_HM || m_style == S_HW) {
        tolerant([&] { c.setForeColor(0); });
        tolerant([&] { c.setFontUnderline(false); });
    }
}

void Ov_C_Box::Style(const QString &sNewStyle)
{
    UndoStyle();
    const Control c(m_control);
    tolerant([&] {
        m_changeExpected = true;
        c.setValue(QString());
    });
    m_changeExpected = false;
    sControlHelp.clear();
    ApplySuffixStyle(sNewStyle);
}

void Ov_C_Box::FocusColor(bool bOn)
{
    const Control c(m_control);
    tolerant([&] {
        if (!m_backColorRead) {
            m_backColorSaved = c.backColor();
            m_backColorRead = true;
        }
        if (bOn) {
            c.setBackColor(0xFFC0C0);
            return;
        }
        // Still the window's focus, as when the whole window lost the activation.
        QWidget *active = m_host ? m_host->ActiveControl() : nullptr;
        if (active && active->objectName() == m_controlName)
            return;
        c.setBackColor(m_backColorSaved);
    });
}

void Ov_C_Box::Status_Help()
{
    const Control c(m_control);
    bool show = false;
    tolerant([&] {
        if (isTextBox())
            show = !c.locked();
        else if (sControlType == u"COMBOBOX"_s)
            show = c.style() != 2;
        else
            show = sControlType == u"CHECKBOX"_s || sControlType == u"OPTIONBUTTON"_s;
    });
    if (!show)
        return;
    if (Frm *frm = Frm::of(m_host))
        frm->Status_Panel(1, sControlHelp, 200);
}

bool Ov_C_Box::hostVisible() const
{
    return m_host && m_host->outerWidget()->isVisible();
}

qint16 Ov_C_Box::Evt_Set(const QString &sEventName)
{
    Evt = m_controlName + u'|' + sEventName;
    return 0;
}

QVariant Ov_C_Box::Cb_GetItemData() const
{
    return Ov_M_Form::Cb_GetItemData(Control(m_control));
}

void Ov_C_Box::setCb_NewItem(const QString &sDescriptor)
{
    // "table|id column|text column|flag": the flag "0" when the table has no bActivo.
    const QStringList parts = sDescriptor.split(u'|');
    if (parts.size() < 4)
        platform::Err::raise(5, u"Invalid procedure call or argument"_s);
    Ov_M_Form::Cb_NewItem(
        Control(m_control), parts.at(0), parts.at(1), parts.at(2), parts.at(3) != u"0"_s);
}

void Ov_C_Box::setCb_SetHeight(qint32 nHeight)
{
    Ov_M_Form::Cb_SetHeight(Control(m_control), nHeight);
}

void Ov_C_Box::setCb_SetWidth(qint32 nWidth)
{
    Ov_M_Form::Cb_SetWidth(Control(m_control), nWidth);
}

void Ov_C_Box::setLb_TabStops(const QString &sTabStops)
{
    Ov_M_Form::Lb_TabStops(Control(m_control), sTabStops);
}

void Ov_C_Box::setLb_HorizontalScrollBar(qint32 nWidth)
{
    Ov_M_Form::Lb_HorizontalScrollBar(Control(m_control), nWidth);
}

void Ov_C_Box::Shell_MailOrWeb()
{
    const QString text = Control(m_control).text().trimmed();
    if (text.isEmpty())
        return;
    if (m_style == S_HM) {
        // Only an address: anything after it ("?bcc=") would add fields to the message.
        if (!OvObjects::Ov_M_String::Str_EmailIsValid(text) || text.contains(u'?')
            || text.contains(u'&'))
            return;
        QUrl url;
        url.setScheme(u"mailto"_s);
        url.setPath(text);
        openAddress(url);
        return;
    }
    const bool hasScheme = text.startsWith(u"http://"_s, Qt::CaseInsensitive)
        || text.startsWith(u"https://"_s, Qt::CaseInsensitive);
    const QUrl url(hasScheme ? text : u"http://"_s + text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return;
    openAddress(url);
}

void Ov_C_Box::bindOthers()
{
    m_bound = true;
    QWidget *w = m_control;
    w->installEventFilter(this);
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        connect(b, &QAbstractButton::clicked, this, [this] { Evt_Set(u"Click"_s); });
    if (auto *l = qobject_cast<QListWidget *>(w)) {
        connect(l, &QListWidget::clicked, this, [this] { Evt_Set(u"Click"_s); });
        l->viewport()->installEventFilter(this);
    }
    if (qobject_cast<QLabel *>(w)) {
        connect(&platform::controlNotifier(), &platform::ControlNotifier::captionChanged, this,
            [this](QWidget *changed) {
                if (changed == m_control)
                    labelChange();
            });
    }
    if (auto *pb = qobject_cast<platform::PictureBox *>(w)) {
        connect(pb, &platform::PictureBox::MouseDown, this,
            [this, pb](int button, int, double x, double y) {
                if (m_style != S_DW || button != 1)
                    return;
                PictureCanvas canvas(pb);
                Ov_M_Form::Pb_Draw(
                    canvas, float(x), float(y), nPbDrawWidth + 1, nPbDrawColor, false);
            });
        connect(pb, &platform::PictureBox::MouseMove, this,
            [this, pb](int button, int, double x, double y) {
                if (m_style != S_DW || (button & 1) == 0)
                    return;
                PictureCanvas canvas(pb);
                Ov_M_Form::Pb_Draw(
                    canvas, float(x), float(y), nPbDrawWidth + 1, nPbDrawColor, false);
            });
        connect(pb, &platform::PictureBox::MouseUp, this, [this, pb](int, int, double x, double y) {
            if (m_style != S_DW)
                return;
            PictureCanvas canvas(pb);
            Ov_M_Form::Pb_Draw(canvas, float(x), float(y), 2, 0, true);
        });
    }
}

bool Ov_C_Box::eventFilter(QObject *watched, QEvent *event)
{
    // A control whose own class is gone is being destroyed: its last focus-out has no text
    // to read or write, and nothing may leave the destructor halfway.
    if (!m_control || m_control->metaObject() != m_controlClass)
        return false;
    const auto type = event->type();
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        // A window's activation and a pop-up move no focus of the user's: the control keeps
        // its focus in its window meanwhile. The first focus a window gives is one.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        const bool in = type == QEvent::FocusIn;
        if (watched != m_control || reason == Qt::PopupFocusReason)
            return false;
        if (reason == Qt::ActiveWindowFocusReason && (!in || m_focused))
            return false;
        if (in == m_focused)
            return false;
        m_focused = in;
        if (isTextBox()) {
            in ? tbGotFocus() : tbLostFocus();
        } else if (sControlType == u"COMBOBOX"_s) {
            in ? cbGotFocus() : cbLostFocus();
        } else if (sControlType == u"LISTBOX"_s) {
            FocusColor(in);
            if (!in && hostVisible())
                Evt_Set(u"LostFocus"_s);
        } else if (sControlType == u"CHECKBOX"_s || sControlType == u"OPTIONBUTTON"_s) {
            if (in)
                Status_Help();
            else if (hostVisible())
                Evt_Set(u"LostFocus"_s);
        } else if (!in && sControlType == u"PICTUREBOX"_s && hostVisible()) {
            Evt_Set(u"LostFocus"_s);
        }
        return false;
    }
    if (type == QEvent::MouseButtonRelease) {
        if (isTextBox() || sControlType == u"LABEL"_s)
            Evt_Set(u"Click"_s);
        return false;
    }
    if (type == QEvent::MouseButtonDblClick) {
        if (isTextBox())
            tbDblClick();
        else if (sControlType == u"COMBOBOX"_s || sControlType == u"LISTBOX"_s)
            Evt_Set(u"DblClick"_s);
        return false;
    }
    return false;
}

} // namespace OvControls
