#include "controls/grid/Ov_C_Grid.h"

#include "controls/forms/Ov_M.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Controls.h"

using namespace Qt::StringLiterals;
namespace vb = platform::vb;

namespace OvControls {

namespace {

// The value kinds a control's Tag names by its first letter; 0 for none of them.
QChar valueClass(const QString &tag)
{
    const QChar c = tag.isEmpty() ? QChar() : tag.at(0).toLower();
    return QStringView(u"smndhb").contains(c) ? c : QChar();
}

bool passesContainer(const platform::Control &ctl, const QString &name, const QString &index)
{
    if (name.isEmpty())
        return true;
    const platform::Control box = ctl.container();
    if (box.isNull())
        return true;
    if (box.name().compare(name, Qt::CaseInsensitive) != 0)
        return false;
    if (index.isEmpty())
        return true;
    const std::optional<int> i = box.index();
    return !i || QString::number(*i) == index;
}

// One step of a copy on one control: a property the control lacks skips just that step.
template <typename F> void step(F &&f)
{
    try {
        f();
    } catch (const OvError &e) {
        if (e.number != platform::vberr::NotSupported)
            throw;
    }
}

} // namespace

bool Ov_C_Grid::Copy_GridRow_To_Frm(QWidget *oForm, const QString &sMappedTable,
    const QString &sContainerName, const QString &sContainerIndex)
{
    Ov_M::CallScope scope;
    QString tag;
    int nPaso = 1;
    try {
        const QStringList fields = ColsDbFlds_Get(-1, true, true).toStringList();
        const QStringList values = ColsDbVals_Get();
        const QList<platform::Control> controls = platform::Controls(oForm);
        nPaso = 2;
        for (int i = 0; i < fields.size(); ++i) {
            for (const platform::Control &ctl : controls) {
                nPaso = 3;
                tag.clear();
                step([&] { tag = ctl.tag(); });
                const QChar kind = valueClass(tag);
                if (kind.isNull() || !passesContainer(ctl, sContainerName, sContainerIndex))
                    continue;
                if (QString(sMappedTable + u'.' + tag).compare(fields.at(i), Qt::CaseInsensitive)
                    != 0)
                    continue;
                nPaso = 4;
                const QString cell = values.value(i);
                QString value;
                if (kind == u's' || kind == u'm')
                    value = vb::Trim(cell);
                else if (kind == u'b')
                    value = cell.compare(m_sNo, Qt::CaseInsensitive) == 0 ? u"0"_s : u"1"_s;
                else
                    value = cell;
                nPaso = 5;
                const QString type = ctl.typeName().toLower();
                if (type == u"textbox"_s || type == u"label"_s) {
                    step([&] { ctl.setValue(value); });
                } else if (type == u"checkbox"_s || type == u"slider"_s) {
                    step([&] { ctl.setValue(qint32(vb::Val(value))); });
                } else if (type == u"combobox"_s) {
                    step([&] { fillCombo(ctl, tag, value); });
                }
            }
        }
        return true;
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::Copy_GridRow_To_Frm"_s,
            u"Ctl.Tag= "_s + tag + vb::vbCrLf + u"nPaso= "_s + QString::number(nPaso));
    }
}

// A combo shows an id by its item data, a drop-down list by an item's text, any other its text.
void Ov_C_Grid::fillCombo(const platform::Control &ctl, const QString &tag, const QString &value)
{
    const int count = ctl.listCount();
    if (tag.left(3).compare(u"nid"_s, Qt::CaseInsensitive) == 0 && count > 0) {
        if (ctl.style() != 2)
            ctl.setText(QString());
        for (int j = 0; j < count; ++j) {
            if (QString::number(ctl.itemData(j)) == value)
                ctl.setListIndex(j);
        }
    } else if (ctl.style() == 2) {
        for (int j = 0; j < count; ++j) {
            if (ctl.list(j).toLower() == value.toLower())
                ctl.setListIndex(j);
        }
    } else {
        ctl.setValue(value == u"0"_s ? QString() : value);
    }
}

bool Ov_C_Grid::Copy_Frm_To_GridRow(QWidget *oForm, const QString &sMappedTable,
    const QString &sContainerName, const QString &sContainerIndex)
{
    Ov_M::CallScope scope;
    QString name;
    try {
        const QStringList fields = ColsDbFlds_Get(-1, true, true).toStringList();
        const QList<platform::Control> controls = platform::Controls(oForm);
        for (int i = 0; i < fields.size(); ++i) {
            for (const platform::Control &ctl : controls) {
                name = ctl.name();
                QString tag;
                step([&] { tag = ctl.tag(); });
                const QChar kind = valueClass(tag);
                if (kind.isNull() || !passesContainer(ctl, sContainerName, sContainerIndex))
                    continue;
                const QString key = QString(sMappedTable + u'.' + tag);
                if (key.compare(fields.at(i), Qt::CaseInsensitive) != 0
                    || key.compare(fields.constFirst(), Qt::CaseInsensitive) == 0)
                    continue;
                QString value;
                step([&] {
                    const QVariant v = ctl.value();
                    value = v.typeId() == QMetaType::Bool ? (v.toBool() ? u"1"_s : u"0"_s)
                                                          : vb::CStr(v);
                });
                QString cell;
                if (kind == u's' || kind == u'm')
                    cell = vb::Trim(value);
                else if (kind == u'b')
                    cell = value == u"0"_s || value.toUpper() == m_sNo.toUpper() ? m_sNo : m_sYes;
                else
                    cell = value;
                setCellText(i + 1, -1, cell);
            }
        }
        return true;
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_CAdo::Copy_Frm_To_GridRow"_s, u"Control="_s + name);
    }
}

} // namespace OvControls
