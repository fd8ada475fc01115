// The walks over every control of a window: clearing, enabling, changed and required fields.

#include "controls/forms/Ov_M_Form.h"

#include "controls/forms/Ov_M.h"
#include "controls/forms/Ov_M_Form_Internal.h"
#include "platform/widgets/ui/Keys.h"

#include "platform/core/os/Locale.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include <QCoreApplication>

#include <QTableWidget>

namespace OvControls::Ov_M_Form {

namespace keys = platform::keys;

using namespace Qt::StringLiterals;
using namespace detail;
using platform::Control;
namespace vb = platform::vb;

namespace {

bool isOneOf(const QString &type, std::initializer_list<QStringView> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

// The upper-case entries of a comma-separated list.
QStringList upperEntries(const QString &list)
{
    QStringList out;
    for (const QString &entry : list.split(u','))
        if (!entry.trimmed().isEmpty())
            out << entry.trimmed().toUpper();
    return out;
}

bool inNamedContainer(const Control &ctl, const QString &sContainerName)
{
    return sContainerName.isEmpty() || ctl.container().name() == sContainerName;
}

void setGridCols(QWidget *w, int cols)
{
    if (auto *table = qobject_cast<QTableWidget *>(w)) {
        table->setColumnCount(cols);
        return;
    }
    if (w->metaObject()->indexOfProperty("Cols") < 0)
        vb::Raise(platform::vberr::NotSupported);
    w->setProperty("Cols", cols);
}

void clearOne(const Control &ctl)
{
    const QString type = upperType(ctl);
    if (type == u"CHECKBOX") {
        if (ctl.visible())
            ctl.setValue(0);
    } else if (type == u"TEXTBOX" || type == u"COMBOBOX") {
        ctl.setText({});
    } else if (type == u"LABEL") {
        // A label with a tag shows bound data; the others are captions.
        if (!ctl.tag().isEmpty())
            ctl.setCaption({});
    } else if (type == u"MSFLEXGRID") {
        setGridCols(ctl.widget(), 0);
    }
}

// Zero with two or three decimals, written with "," or with the workstation's separator.
bool isEmptyRequiredText(const QString &text)
{
    if (text.isEmpty() || text == u"0" || text == u"0,00" || text == u"0,000")
        return true;
    const QChar dec = platform::UserLocale::decimalSeparator();
    return text == u"0"_s + dec + u"00"_s || text == u"0"_s + dec + u"000"_s;
}

} // namespace

void Ctls_Clear(QWidget *Frm, const QString &sContainerName, int nContainerIndex)
{
    if (!Frm)
        return;
    for (const Control &ctl : platform::Controls(Frm)) {
        try {
            if (sContainerName.isEmpty()
                || (inNamedContainer(ctl, sContainerName)
                    && (nContainerIndex == -1
                        || containerIndexIs(ctl.container(), nContainerIndex))))
                clearOne(ctl);
        } catch (const OvError &) { }
        QCoreApplication::processEvents();
    }
}

void Ctls_Enable(QWidget *Frm, const QString &sContainerName, int nContainerIndex, bool bEnabled,
    const QString &sTypeOfControlsExcepted, const QString &sNameOfControlsExcepted)
{
    if (!Frm)
        return;
    const QStringList types = upperEntries(sTypeOfControlsExcepted);
    const QStringList names = upperEntries(sNameOfControlsExcepted);
    for (const Control &ctl : platform::Controls(Frm)) {
        if (!inNamedContainer(ctl, sContainerName))
            continue;
        try {
            if (nContainerIndex == -1 || containerIndexIs(ctl.container(), nContainerIndex))
                ctl.setEnabled(bEnabled);
        } catch (const OvError &) { }
        // The exceptions hold whatever the container test said.
        try {
            const QString type = upperType(ctl);
            const QString name = ctl.name().toUpper();
            if (isOneOf(type, { u"LABEL", u"FRAME", u"SSTAB", u"ACTIVEBAR3", u"MSFLEXGRID" })
                || name.startsWith(u"TITLEBAR")) {
                ctl.setEnabled(true);
                continue;
            }
            if (types.contains(type) || names.contains(name))
                ctl.setEnabled(!bEnabled);
        } catch (const OvError &) { }
    }
}

bool DataAltered(QWidget *Frm, bool bReset)
{
    if (!Frm)
        return false;
    bool altered = false;
    for (const Control &ctl : platform::Controls(Frm)) {
        try {
            QWidget *w = widgetOf(ctl);
            if (isOneOf(
                    upperType(ctl), { u"TEXTBOX", u"COMBOBOX", u"OPTIONBUTTON", u"CHECKBOX" })) {
                if (ctl.dataChanged())
                    altered = true;
                if (bReset)
                    ctl.setDataChanged(false);
            } else if (w->property(platform::kDataChangedProperty).isValid()) {
                ctl.setDataChanged(false);
            }
        } catch (const OvError &) { }
    }
    return altered;
}

bool DataRequired(
    QWidget *Frm, bool bShowAdvice, const QString &sContainerName, const QString &sContainerIndex)
{
    Control candidate;
    int lowest = 9999;
    for (const Control &ctl : platform::Controls(windowOf(Frm))) {
        if (!isOneOf(upperType(ctl), { u"TEXTBOX", u"COMBOBOX" }) || ctl.causesValidation()
            || !isEmptyRequiredText(ctl.text()))
            continue;
        const int tabIndex = ctl.tabIndex();
        if (tabIndex >= lowest)
            continue;
        if (!sContainerName.isEmpty()) {
            const Control box = ctl.container();
            if (box.name() != sContainerName)
                continue;
            if (!sContainerIndex.isEmpty() && !containerIndexIs(box, vb::CDbl(sContainerIndex)))
                continue;
        }
        candidate = ctl;
        lowest = tabIndex;
    }
    if (candidate.isNull())
        return true;
    if (bShowAdvice && candidate.visible() && candidate.enabled()) {
        QCoreApplication::processEvents();
        platform::ui::MsgBox(Ov_M::Translate(u"Ha omitido completar un campo."_s),
            platform::ui::vbCritical | platform::ui::vbOKOnly, Ov_M::Translate(u"Aviso"_s));
        setFocusOn(widgetOf(candidate));
    }
    return false;
}

} // namespace OvControls::Ov_M_Form
