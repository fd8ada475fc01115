// The items of combo and list boxes.

#include "platform/widgets/ui/Controls.h"

#include "platform/widgets/ui/ControlsInternal.h"
#include "platform/widgets/ui/SimpleCombo.h"

#include <QComboBox>
#include <QListWidget>

namespace platform {

using controls::raise;

namespace {

// VB's list box of Style 1 (check boxes): its items carry a tick, and Selected is the tick.
bool checkBoxList(const QListWidget *l)
{
    return l->property("Style").toInt() == 1;
}

} // namespace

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
        if (checkBoxList(l)) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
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
    if (qobject_cast<SimpleCombo *>(m_w))
        return 1;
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
    if (checkBoxList(l))
        return l->item(index)->checkState() == Qt::Checked;
    return l->item(index)->isSelected();
}

void Control::setSelected(int index, bool selected) const
{
    auto *l = qobject_cast<QListWidget *>(m_w);
    if (!l)
        unsupported();
    checkItem(index);
    if (checkBoxList(l))
        l->item(index)->setCheckState(selected ? Qt::Checked : Qt::Unchecked);
    else
        l->item(index)->setSelected(selected);
}

} // namespace platform
