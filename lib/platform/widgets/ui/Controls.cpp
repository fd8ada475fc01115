#include "platform/widgets/ui/Controls.h"

#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

namespace platform {

using namespace Qt::StringLiterals;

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

bool toBool(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.compare(u"True"_s, Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(u"False"_s, Qt::CaseInsensitive) == 0)
            return false;
    }
    return vb::CDbl(v) != 0;
}

[[noreturn]] void raise(long number, const char *description)
{
    Err::raise(number, QString::fromLatin1(description));
}

void collect(QWidget *parent, QList<Control> &out);

void visit(QWidget *w, QList<Control> &out)
{
    if (w->isWindow())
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
        return ControlKind::Label;
    if (qobject_cast<const QDateEdit *>(w))
        return ControlKind::DateField;
    if (qobject_cast<const QGroupBox *>(w) || w->metaObject() == &QFrame::staticMetaObject)
        return ControlKind::Frame;
    if (qobject_cast<const QTabWidget *>(w))
        return ControlKind::TabControl;
    if (qobject_cast<const QSlider *>(w))
        return ControlKind::Slider;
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

QString Control::text() const
{
    if (auto *e = qobject_cast<QLineEdit *>(m_w))
        return e->text();
    if (auto *p = qobject_cast<QPlainTextEdit *>(m_w))
        return p->toPlainText();
    if (auto *r = qobject_cast<QTextEdit *>(m_w))
        return r->toPlainText();
    if (auto *c = qobject_cast<QComboBox *>(m_w))
        return c->isEditable() ? c->currentText() : c->itemText(c->currentIndex());
    if (auto *l = qobject_cast<QListWidget *>(m_w))
        return l->currentItem() ? l->currentItem()->text() : QString();
    if (auto *d = qobject_cast<QDateEdit *>(m_w))
        return d->date().toString(d->displayFormat());
    unsupported();
}

void Control::setText(const QString &text) const
{
    if (auto *e = qobject_cast<QLineEdit *>(m_w)) {
        e->setText(text);
    } else if (auto *p = qobject_cast<QPlainTextEdit *>(m_w)) {
        p->setPlainText(text);
    } else if (auto *r = qobject_cast<QTextEdit *>(m_w)) {
        r->setPlainText(text);
    } else if (auto *c = qobject_cast<QComboBox *>(m_w)) {
        const int found = c->findText(text, Qt::MatchFixedString); // without regard to case
        if (c->isEditable()) {
            c->setCurrentIndex(found);
            c->setEditText(text);
        } else if (found >= 0) {
            c->setCurrentIndex(found);
        } else {
            raise(vberr::TextReadOnly, "'Text' property is read-only");
        }
    } else if (auto *l = qobject_cast<QListWidget *>(m_w)) {
        int found = -1;
        for (int i = 0; i < l->count() && found < 0; ++i) {
            if (l->item(i)->text().compare(text, Qt::CaseInsensitive) == 0)
                found = i;
        }
        setListIndex(found);
    } else if (auto *d = qobject_cast<QDateEdit *>(m_w)) {
        const QDate date = QDate::fromString(text, d->displayFormat());
        if (!date.isValid())
            raise(vberr::InvalidPropertyValue, "Invalid property value");
        d->setDate(date);
    } else {
        unsupported();
    }
}

QString Control::caption() const
{
    if (!m_w)
        unsupported();
    if (auto *l = qobject_cast<QLabel *>(m_w))
        return l->text();
    if (auto *b = qobject_cast<QAbstractButton *>(m_w))
        return b->text();
    if (auto *g = qobject_cast<QGroupBox *>(m_w))
        return g->title();
    if (auto *t = qobject_cast<QTabWidget *>(m_w))
        return t->tabText(t->currentIndex());
    if (kind() == ControlKind::Form || kind() == ControlKind::Frame)
        return m_w->windowTitle();
    unsupported();
}

void Control::setCaption(const QString &caption) const
{
    if (!m_w)
        unsupported();
    if (auto *l = qobject_cast<QLabel *>(m_w))
        l->setText(caption);
    else if (auto *b = qobject_cast<QAbstractButton *>(m_w))
        b->setText(caption);
    else if (auto *g = qobject_cast<QGroupBox *>(m_w))
        g->setTitle(caption);
    else if (auto *t = qobject_cast<QTabWidget *>(m_w))
        t->setTabText(t->currentIndex(), caption);
    else if (kind() == ControlKind::Form || kind() == ControlKind::Frame)
        m_w->setWindowTitle(caption);
    else
        unsupported();
}

QVariant Control::value() const
{
    switch (kind()) {
    case ControlKind::CheckBox:
        switch (qobject_cast<QCheckBox *>(m_w)->checkState()) {
        case Qt::Checked:
            return 1;
        case Qt::PartiallyChecked:
            return 2;
        case Qt::Unchecked:
            break;
        }
        return 0;
    case ControlKind::OptionButton:
        return qobject_cast<QRadioButton *>(m_w)->isChecked();
    case ControlKind::CommandButton:
        return false;
    case ControlKind::Slider:
        return qobject_cast<QSlider *>(m_w)->value();
    case ControlKind::DateField:
        return qobject_cast<QDateEdit *>(m_w)->date();
    case ControlKind::TabControl:
        return qobject_cast<QTabWidget *>(m_w)->currentIndex();
    case ControlKind::Label:
    case ControlKind::Frame:
        return caption();
    case ControlKind::Form:
    case ControlKind::Other:
        unsupported();
    default:
        return text();
    }
}

void Control::setValue(const QVariant &value) const
{
    switch (kind()) {
    case ControlKind::CheckBox: {
        auto *c = qobject_cast<QCheckBox *>(m_w);
        const qint32 v = vb::CLng(value);
        if (v < 0 || v > 2)
            raise(vberr::InvalidPropertyValue, "Invalid property value");
        if (v == 2)
            c->setTristate(true);
        c->setCheckState(v == 0 ? Qt::Unchecked : v == 1 ? Qt::Checked : Qt::PartiallyChecked);
        break;
    }
    case ControlKind::OptionButton: {
        auto *r = qobject_cast<QRadioButton *>(m_w);
        const bool on = toBool(value);
        // Qt keeps the chosen button of a group checked; VB lets code clear it.
        const bool exclusive = r->autoExclusive();
        if (!on)
            r->setAutoExclusive(false);
        r->setChecked(on);
        r->setAutoExclusive(exclusive);
        break;
    }
    case ControlKind::CommandButton:
        if (toBool(value))
            qobject_cast<QPushButton *>(m_w)->click();
        break;
    case ControlKind::Slider:
        qobject_cast<QSlider *>(m_w)->setValue(vb::CLng(value));
        break;
    case ControlKind::DateField:
        if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
            qobject_cast<QDateEdit *>(m_w)->setDate(value.toDate());
        else
            setText(vb::CStr(value));
        break;
    case ControlKind::TabControl:
        qobject_cast<QTabWidget *>(m_w)->setCurrentIndex(vb::CLng(value));
        break;
    case ControlKind::Label:
    case ControlKind::Frame:
        setCaption(vb::CStr(value));
        break;
    case ControlKind::Form:
    case ControlKind::Other:
        unsupported();
    default:
        setText(vb::CStr(value));
        break;
    }
}

bool Control::hasList() const
{
    return qobject_cast<QComboBox *>(m_w) || qobject_cast<QListWidget *>(m_w);
}

int Control::listCount() const
{
    if (auto *c = qobject_cast<QComboBox *>(m_w))
        return c->count();
    if (auto *l = qobject_cast<QListWidget *>(m_w))
        return l->count();
    unsupported();
}

int Control::listIndex() const
{
    if (auto *c = qobject_cast<QComboBox *>(m_w))
        return c->currentIndex();
    if (auto *l = qobject_cast<QListWidget *>(m_w))
        return l->currentRow();
    unsupported();
}

void Control::setListIndex(int index) const
{
    if (!hasList())
        unsupported();
    if (index < -1 || index >= listCount())
        raise(vberr::InvalidPropertyValue, "Invalid property value");
    if (auto *c = qobject_cast<QComboBox *>(m_w)) {
        c->setCurrentIndex(index);
        if (index < 0 && c->isEditable())
            c->setEditText(QString()); // no item chosen clears the edit field, as in VB
    } else if (auto *l = qobject_cast<QListWidget *>(m_w)) {
        if (index < 0) {
            l->clearSelection();
            l->setCurrentRow(-1);
        } else {
            l->setCurrentRow(index);
        }
    }
}

void Control::checkItem(int index) const
{
    if (index < 0 || index >= listCount())
        raise(vberr::InvalidPropertyArrayIndex, "Invalid property array index");
}

QString Control::list(int index) const
{
    if (index < 0 || index >= listCount())
        return {};
    if (auto *c = qobject_cast<QComboBox *>(m_w))
        return c->itemText(index);
    return qobject_cast<QListWidget *>(m_w)->item(index)->text();
}

void Control::setList(int index, const QString &text) const
{
    checkItem(index);
    if (auto *c = qobject_cast<QComboBox *>(m_w))
        c->setItemText(index, text);
    else
        qobject_cast<QListWidget *>(m_w)->item(index)->setText(text);
}

qint32 Control::itemData(int index) const
{
    checkItem(index);
    if (auto *c = qobject_cast<QComboBox *>(m_w))
        return c->itemData(index, Qt::UserRole).toInt();
    return qobject_cast<QListWidget *>(m_w)->item(index)->data(Qt::UserRole).toInt();
}

void Control::setItemData(int index, qint32 data) const
{
    checkItem(index);
    if (auto *c = qobject_cast<QComboBox *>(m_w))
        c->setItemData(index, data, Qt::UserRole);
    else
        qobject_cast<QListWidget *>(m_w)->item(index)->setData(Qt::UserRole, data);
}

int Control::newIndex() const
{
    if (!hasList())
        unsupported();
    const QVariant v = m_w->property("_vbNewIndex");
    return v.isValid() ? v.toInt() : -1;
}

void Control::addItem(const QString &text, int index) const
{
    if (!hasList())
        unsupported();
    if (index < -1 || index > listCount())
        raise(vberr::InvalidPropertyArrayIndex, "Invalid property array index");
    int added = -1;
    if (auto *c = qobject_cast<QComboBox *>(m_w)) {
        const bool noChoice = c->currentIndex() < 0;
        const QString edit = c->currentText();
        added = index < 0 ? c->count() : index;
        c->insertItem(added, text);
        // Qt chooses the first item added to an empty combo box; VB leaves it unchosen.
        if (noChoice && c->currentIndex() >= 0) {
            c->setCurrentIndex(-1);
            if (c->isEditable())
                c->setEditText(edit);
        }
    } else if (auto *l = qobject_cast<QListWidget *>(m_w)) {
        auto *item = new QListWidgetItem(text);
        l->insertItem(index < 0 ? l->count() : index, item);
        added = l->row(item); // a sorted list puts it in its place
    }
    m_w->setProperty("_vbNewIndex", added);
}

void Control::removeItem(int index) const
{
    checkItem(index);
    if (auto *c = qobject_cast<QComboBox *>(m_w))
        c->removeItem(index);
    else
        delete qobject_cast<QListWidget *>(m_w)->takeItem(index);
}

void Control::clear() const
{
    if (auto *c = qobject_cast<QComboBox *>(m_w)) {
        c->clear();
        if (c->isEditable())
            c->setEditText(QString());
    } else if (auto *l = qobject_cast<QListWidget *>(m_w)) {
        l->clear();
    } else {
        unsupported();
    }
    m_w->setProperty("_vbNewIndex", -1);
}

int Control::style() const
{
    if (auto *c = qobject_cast<QComboBox *>(m_w))
        return c->isEditable() ? 0 : 2;
    if (qobject_cast<QListWidget *>(m_w))
        return 0;
    unsupported();
}

bool Control::selected(int index) const
{
    auto *l = qobject_cast<QListWidget *>(m_w);
    if (!l)
        unsupported();
    checkItem(index);
    return l->item(index)->isSelected();
}

void Control::setSelected(int index, bool selected) const
{
    auto *l = qobject_cast<QListWidget *>(m_w);
    if (!l)
        unsupported();
    checkItem(index);
    l->item(index)->setSelected(selected);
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
