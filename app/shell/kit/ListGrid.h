#pragma once

#include <QPointer>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

namespace OvControls {
class Ov_C_Grid;
}
namespace platform {
class FlexGrid;
}

namespace Kivora::kit {

// The grid events a window answers; each one set is connected once, the others not at all.
struct ListGridEvents
{
    std::function<void(QString &sql, QString &replacing, QVariantList &values)> buildSql {};
    std::function<void(int op, bool &success)> recOperation {};
    std::function<void(bool &cancel)> cancelDisplay {};
    std::function<void(bool &overTitles, bool &success)> dblClick {};
    std::function<void()> afterDisplay {};
    std::function<void(qint32 &col)> comboDropDown {};
    std::function<void(qint32 &col, bool &success)> allowFfo {};
    std::function<void(int &keyCode, int &shift, qint32 &row)> keyUp {};
};

// The settings the lists share, as most of them have them.
struct ListGridSettings
{
    QString types {};
    QString widths {};
    bool editableCells = false;
    bool internalFfo = true;
    bool prioritizeEdition = true;
    // The installation's Export folder as the export's first folder.
    bool exportFolder = true;
    QString hiddenOptions = QStringLiteral("5");
    // The master user's right to the grid window's options.
    bool masterUser = true;
};

// A window's data grid over its flex grid: owned here, released with the window or by reset.
// It reads as the grid pointer the window's code uses (null before setup and after reset).
class ListGrid final
{
public:
    ListGrid();
    ~ListGrid();
    ListGrid(const ListGrid &) = delete;
    ListGrid &operator=(const ListGrid &) = delete;

    // A fresh grid over host with the settings, its events going to context's handlers. A grid
    // set up before is released first.
    OvControls::Ov_C_Grid &setup(platform::FlexGrid *host, QObject *context, ListGridEvents events,
        const ListGridSettings &settings = {});
    void reset();
    // Released once control is back in the event loop, for a grid whose own event is running.
    void resetLater();

    OvControls::Ov_C_Grid *get() const { return m_grid.get(); }
    operator OvControls::Ov_C_Grid *() const { return m_grid.get(); }
    OvControls::Ov_C_Grid *operator->() const { return m_grid.get(); }
    OvControls::Ov_C_Grid &operator*() const { return *m_grid; }

private:
    std::unique_ptr<OvControls::Ov_C_Grid> m_grid;
    QPointer<QObject> m_context;
};

} // namespace Kivora::kit
