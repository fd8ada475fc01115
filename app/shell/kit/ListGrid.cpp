#include "kit/ListGrid.h"

#include "AA_M.h"
#include "XX_M_General.h"
#include "controls/grid/Ov_C_Grid.h"

namespace Kivora::kit {

using OvControls::Ov_C_Grid;

ListGrid::ListGrid() = default;

ListGrid::~ListGrid() = default;

Ov_C_Grid &ListGrid::setup(platform::FlexGrid *host, QObject *context, ListGridEvents events,
    const ListGridSettings &settings)
{
    reset();
    m_grid = std::make_unique<Ov_C_Grid>();
    m_context = context;
    Ov_C_Grid &gd = *m_grid;
    gd.Setup(host, true);
    gd.setEditableCells(settings.editableCells);
    if (!settings.types.isEmpty())
        gd.setColsCtlType(settings.types);
    if (!settings.widths.isEmpty())
        gd.setColsWidthPercent(settings.widths);
    gd.setEnable_Internal_FFO_Operations(settings.internalFfo);
    gd.setPrioritizeEdition(settings.prioritizeEdition);
    if (settings.exportFolder)
        gd.setDirectory_For_Export(AA_M::g().sPathExport);
    gd.setGridWindowHiddenOptions(settings.hiddenOptions);
    if (settings.masterUser)
        gd.setIsMasterUser(XX_M_General::isMasterUser(false));

    if (events.buildSql)
        QObject::connect(&gd, &Ov_C_Grid::evtBuildSQL, context, std::move(events.buildSql));
    if (events.recOperation) {
        QObject::connect(&gd, &Ov_C_Grid::evtRecOperation, context,
            [handler = std::move(events.recOperation)](OvControls::eRecOperation &op, qint32 &,
                qint32 &, bool &success) { handler(int(op), success); });
    }
    if (events.cancelDisplay)
        QObject::connect(
            &gd, &Ov_C_Grid::evtCancelDisplay, context, std::move(events.cancelDisplay));
    if (events.dblClick)
        QObject::connect(&gd, &Ov_C_Grid::evtDblClick, context, std::move(events.dblClick));
    if (events.afterDisplay)
        QObject::connect(&gd, &Ov_C_Grid::evtAfterDisplay, context, std::move(events.afterDisplay));
    if (events.comboDropDown)
        QObject::connect(
            &gd, &Ov_C_Grid::evtComboDropDown, context, std::move(events.comboDropDown));
    if (events.allowFfo)
        QObject::connect(&gd, &Ov_C_Grid::evtAllowFFO, context, std::move(events.allowFfo));
    if (events.keyUp)
        QObject::connect(&gd, &Ov_C_Grid::evtKeyUp, context, std::move(events.keyUp));
    return gd;
}

void ListGrid::reset()
{
    m_grid.reset();
}

void ListGrid::resetLater()
{
    if (!m_grid)
        return;
    // Parented meanwhile, so that a window gone before the loop runs again still takes it.
    Ov_C_Grid *grid = m_grid.release();
    grid->setParent(m_context);
    grid->deleteLater();
}

} // namespace Kivora::kit
