#include "controls/grid/Ov_C_Grid.h"

#include "controls/forms/Ov_M.h"
#include "controls/grid/GridCells.h"
#include "controls/grid/GridText.h"
#include "objects/ovshared/Ov_M_File.h"
#include "platform/core/os/Locale.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Form.h"

using namespace Qt::StringLiterals;
namespace vb = platform::vb;
using OvObjects::Ov_M_File::File_IniRead;
using OvObjects::Ov_M_File::File_IniWrite;

namespace OvControls {

// One section per window and grid: a layout never leaks to another grid.
QString Ov_C_Grid::settingsSection() const
{
    return m_form->Name() + u'_' + sControlName;
}

void Ov_C_Grid::setColsToGdSize(bool fit)
{
    m_bColsToGdSize = fit && !GridText::isCrosstab(m_sSQL);
}

bool Ov_C_Grid::Settings_Load()
{
    try {
        if (m_form.isNull())
            return false;
        const QString ini = Ov_M::state().sPathIni;
        const QString section = settingsSection();
        bool applied = false;
        const QString widths = File_IniRead(ini, section, u"ColsWidth"_s);
        if (widths != u"0"_s) {
            ColsWidthPercent_AutoSet(widths, false);
            m_nSavedWidths = int(widths.split(u',').size());
            applied = true;
        }
        const QString colour
            = QString::number(qint64(vb::Val(File_IniRead(ini, section, u"RowsColorAltern"_s))));
        if (colour != u"0"_s)
            setRowsColorAltern(colour);
        const QString fit = File_IniRead(ini, section, u"ColsToGdSize"_s);
        if (fit != u"0"_s) {
            setColsToGdSize(fit.compare(u"Y"_s, Qt::CaseInsensitive) == 0);
        } else {
            File_IniWrite(ini, section, u"ColsToGdSize"_s, u"Y"_s);
            setColsToGdSize(true);
        }
        return applied;
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"CGrid::Settings_Load"_s, {});
    }
}

void Ov_C_Grid::Settings_Save(bool bReset)
{
    Ov_M::CallScope scope;
    try {
        if (m_form.isNull())
            return;
        const QString ini = Ov_M::state().sPathIni;
        const QString section = settingsSection();
        if (!bReset) {
            File_IniWrite(ini, section, u"ColsWidth"_s, ColsWidth());
            File_IniWrite(
                ini, section, u"RowsColorAltern"_s, QString::number(m_nRowsColorAlternCol));
        } else {
            File_IniWrite(ini, section, u"ColsWidth"_s, QString());
            restoreHostWidths();
            File_IniWrite(ini, section, u"RowsColorAltern"_s, QString());
            m_nRowsColorAlternCol = 0;
            setColsToGdSize(true);
        }
        File_IniWrite(ini, section, u"ColsToGdSize"_s, m_bColsToGdSize ? u"Y"_s : u"N"_s);
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"CGrid::Settings_Save"_s, {});
    }
}

// The host's own list, as it first gave it; none leaves the grid without one.
void Ov_C_Grid::restoreHostWidths()
{
    if (m_sColsWidthPercentDefault.isEmpty()) {
        m_sColsWidthPercent.clear();
        m_vColsWidthPercent.clear();
        m_bHasWidthPercent = false;
        m_vColsWidthApplied = { 0 };
        m_nSavedWidths = 0;
        return;
    }
    storePercentList(GridCells::percentListText(
        m_sColsWidthPercentDefault, platform::UserLocale::decimalSeparator()));
}

} // namespace OvControls
