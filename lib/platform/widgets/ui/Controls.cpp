// The control model: which widgets are controls, their kind, name, tag and index, and a
// window's Controls collection.

#include "platform/widgets/ui/Controls.h"

#include "platform/core/vb/OvError.h"
#include "platform/widgets/ui/ControlsInternal.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>

namespace platform {

using namespace Qt::StringLiterals;

namespace controls {

void raise(long number, const char *description)
{
    Err::raise(number, QString::fromLatin1(description));
}

} // namespace controls

using controls::raise;

namespace {

bool isControlName(const QString &name)
{
    return !name.isEmpty() && !name.startsWith(u"qt_"_s);
}

// Widgets that only lay others out: never controls, whatever their name (a tab page, a
// scroll area's content, Designer's central widget).
bool isLayoutOnly(const QWidget *w)
{
    const QMetaObject *mo = w->metaObject();
    return mo == &QWidget::staticMetaObject || mo == &QStackedWidget::staticMetaObject
        || mo == &QScrollArea::staticMetaObject || mo == &QSplitter::staticMetaObject;
}

bool isForm(const QWidget *w)
{
    return w->isWindow() || qobject_cast<const QMdiSubWindow *>(w->parentWidget()) != nullptr;
}

bool holdsControls(ControlKind kind)
{
    return kind == ControlKind::Frame || kind == ControlKind::TabControl
        || kind == ControlKind::Form;
}

bool isControl(const QWidget *w)
{
    return isControlName(w->objectName()) && !isLayoutOnly(w);
}

void collect(QWidget *parent, QList<Control> &out);

void visit(QWidget *w, QList<Control> &out)
{
    // Other windows, MDI children included, hold their own controls.
    if (w->isWindow() || isForm(w) || qobject_cast<const QMdiArea *>(w))
        return;
    if (!isControl(w)) {
        collect(w, out);
        return;
    }
    out.append(Control(w));
    if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
        // Only the pages: the tab bar's own buttons are not controls of the window.
        for (int i = 0; i < tabs->count(); ++i)
            visit(tabs->widget(i), out);
    } else if (holdsControls(Control::kindOf(w))) {
        collect(w, out);
    }
}

void collect(QWidget *parent, QList<Control> &out)
{
    for (QObject *child : parent->children()) {
        if (auto *w = qobject_cast<QWidget *>(child))
            visit(w, out);
    }
}

} // namespace

Control::Control(QWidget *widget)
    : m_w(widget)
{ }

ControlKind Control::kindOf(const QWidget *w)
{
    if (!w)
        return ControlKind::Other;
    if (isForm(w))
        return ControlKind::Form;
    // Our own stand-in controls, known by class name so the model needs none of their code.
    if (w->inherits("platform::PictureBox"))
        return ControlKind::PictureBox;
    if (w->inherits("platform::Bar"))
        return ControlKind::Bar;
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w))
        return ControlKind::TextBox;
    if (qobject_cast<const QTextEdit *>(w))
        return ControlKind::RichTextBox;
    if (qobject_cast<const QComboBox *>(w))
        return ControlKind::ComboBox;
    if (qobject_cast<const QListWidget *>(w))
        return ControlKind::ListBox;
    if (qobject_cast<const QCheckBox *>(w))
        return ControlKind::CheckBox;
    if (qobject_cast<const QRadioButton *>(w))
        return ControlKind::OptionButton;
    if (qobject_cast<const QPushButton *>(w))
        return ControlKind::CommandButton;
    if (qobject_cast<const QLabel *>(w))
        return w->property(kTypeNameProperty).toString() == u"Image"_s ? ControlKind::Image
                                                                       : ControlKind::Label;
    if (qobject_cast<const QDateEdit *>(w))
        return ControlKind::DateField;
    if (qobject_cast<const QGroupBox *>(w) || w->metaObject() == &QFrame::staticMetaObject)
        return ControlKind::Frame;
    if (qobject_cast<const QTabWidget *>(w))
        return ControlKind::TabControl;
    if (qobject_cast<const QSlider *>(w))
        return ControlKind::Slider;
    if (qobject_cast<const QTreeWidget *>(w))
        return ControlKind::TreeView;
    if (qobject_cast<const QScrollBar *>(w))
        return ControlKind::ScrollBar;
    if (qobject_cast<const QCalendarWidget *>(w))
        return ControlKind::Calendar;
    return ControlKind::Other;
}

ControlKind Control::kind() const
{
    return kindOf(m_w);
}

QString Control::typeName() const
{
    if (!m_w)
        return u"Nothing"_s;
    const QVariant own = m_w->property(kTypeNameProperty);
    if (own.isValid() && !own.toString().isEmpty())
        return own.toString();
    switch (kind()) {
    case ControlKind::TextBox:
        return u"TextBox"_s;
    case ControlKind::RichTextBox:
        return u"RichTextBox"_s;
    case ControlKind::ComboBox:
        return u"ComboBox"_s;
    case ControlKind::ListBox:
        return u"ListBox"_s;
    case ControlKind::CheckBox:
        return u"CheckBox"_s;
    case ControlKind::OptionButton:
        return u"OptionButton"_s;
    case ControlKind::Label:
        return u"Label"_s;
    case ControlKind::DateField:
        return u"DTPicker"_s;
    case ControlKind::Frame:
        return u"Frame"_s;
    case ControlKind::TabControl:
        return u"SSTab"_s;
    case ControlKind::CommandButton:
        return u"CommandButton"_s;
    case ControlKind::Slider:
        return u"Slider"_s;
    case ControlKind::PictureBox:
        return u"PictureBox"_s;
    case ControlKind::Image:
        return u"Image"_s;
    case ControlKind::TreeView:
        return u"TreeView"_s;
    case ControlKind::ScrollBar:
        return qobject_cast<const QScrollBar *>(m_w.data())->orientation() == Qt::Vertical
            ? u"VScrollBar"_s
            : u"HScrollBar"_s;
    case ControlKind::Calendar:
        return u"Calendar"_s;
    case ControlKind::Bar:
        return u"ActiveBar3"_s;
    case ControlKind::Form:
    case ControlKind::Other:
        break;
    }
    const QString cls = QString::fromLatin1(m_w->metaObject()->className());
    const qsizetype scope = cls.lastIndexOf(u"::"_s);
    return scope < 0 ? cls : cls.mid(scope + 2);
}

bool Control::isContainer() const
{
    return m_w && holdsControls(kind());
}

void Control::unsupported() const
{
    raise(vberr::NotSupported, "Object doesn't support this property or method");
}

QString Control::name() const
{
    return m_w ? m_w->objectName() : QString();
}

QString Control::tag() const
{
    return m_w ? m_w->property(kTagProperty).toString() : QString();
}

void Control::setTag(const QString &tag) const
{
    if (m_w)
        m_w->setProperty(kTagProperty, tag);
}

std::optional<int> Control::index() const
{
    if (!m_w)
        return std::nullopt;
    const QVariant v = m_w->property(kIndexProperty);
    bool ok = false;
    const int i = v.toInt(&ok);
    if (!v.isValid() || !ok)
        return std::nullopt;
    return i;
}

void Control::setIndex(int index) const
{
    if (m_w)
        m_w->setProperty(kIndexProperty, index);
}

bool Control::causesValidation() const
{
    const QVariant v = m_w ? m_w->property(kCausesValidationProperty) : QVariant();
    return !v.isValid() || v.toBool();
}

void Control::setCausesValidation(bool causes) const
{
    if (m_w)
        m_w->setProperty(kCausesValidationProperty, causes);
}

Control Control::container() const
{
    if (!m_w || isForm(m_w))
        return {};
    for (QWidget *p = m_w->parentWidget(); p; p = p->parentWidget()) {
        if (isForm(p))
            return Control(p);
        if (isControl(p) && holdsControls(kindOf(p)))
            return Control(p);
    }
    return {};
}

QList<Control> Controls(QWidget *window)
{
    QList<Control> out;
    if (window)
        collect(window, out);
    return out;
}

Control findControl(QWidget *window, const QString &name, std::optional<int> index)
{
    for (const Control &c : Controls(window)) {
        if (c.name().compare(name, Qt::CaseInsensitive) == 0 && (!index || c.index() == index))
            return c;
    }
    return {};
}

} // namespace platform
