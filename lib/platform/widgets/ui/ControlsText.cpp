// A control's text, caption and value.

#include "platform/widgets/ui/Controls.h"

#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/ControlsInternal.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTextEdit>

namespace platform {

using controls::raise;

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
    // An equal text is not written again, so no Change follows.
    if (m_w && kind() != ControlKind::ListBox && kind() != ControlKind::DateField
        && text == this->text())
        return;
    const controls::CodeEdit byCode;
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

ControlNotifier &controlNotifier()
{
    static ControlNotifier notifier;
    return notifier;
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
    if (caption == this->caption())
        return;
    if (auto *l = qobject_cast<QLabel *>(m_w)) {
        l->setText(caption);
        emit controlNotifier().captionChanged(l);
    } else if (auto *b = qobject_cast<QAbstractButton *>(m_w)) {
        b->setText(caption);
    } else if (auto *g = qobject_cast<QGroupBox *>(m_w)) {
        g->setTitle(caption);
    } else if (auto *t = qobject_cast<QTabWidget *>(m_w)) {
        t->setTabText(t->currentIndex(), caption);
    } else if (kind() == ControlKind::Form || kind() == ControlKind::Frame) {
        m_w->setWindowTitle(caption);
    } else {
        unsupported();
    }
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
    case ControlKind::ScrollBar:
        return qobject_cast<QScrollBar *>(m_w)->value();
    case ControlKind::Calendar:
        return qobject_cast<QCalendarWidget *>(m_w)->selectedDate();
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
        const bool on = vb::CBool(value);
        // Qt keeps the chosen button of a group checked; VB lets code clear it.
        const bool exclusive = r->autoExclusive();
        if (!on)
            r->setAutoExclusive(false);
        r->setChecked(on);
        r->setAutoExclusive(exclusive);
        break;
    }
    case ControlKind::CommandButton:
        if (vb::CBool(value))
            qobject_cast<QPushButton *>(m_w)->click();
        break;
    case ControlKind::Slider:
        qobject_cast<QSlider *>(m_w)->setValue(vb::CLng(value));
        break;
    case ControlKind::ScrollBar:
        qobject_cast<QScrollBar *>(m_w)->setValue(vb::CLng(value));
        break;
    case ControlKind::Calendar:
        qobject_cast<QCalendarWidget *>(m_w)->setSelectedDate(value.toDate());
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

} // namespace platform
