#pragma once

#include "platform/core/vb/Currency.h"
#include "platform/widgets/ui/Form.h"

#include <array>

class QLabel;

namespace OvControls {
class ChartBox;
class Frm;
} // namespace OvControls

namespace platform {
class Bar;
} // namespace platform

namespace Kivora {

// "Estadísticas": what the record's item was bought and sold for, and the profit, in the
// current year and the four before it, as figures and as a bar chart. The years follow the
// PC's date, not the work date.
class PS_F_Estadistica final : public platform::Form
{
    Q_OBJECT

public:
    // productId: the record's item, 0 for one not yet stored.
    explicit PS_F_Estadistica(qint64 productId);
    ~PS_F_Estadistica() override;

    OvControls::Frm *frm() const { return m_frm; }

    // Fills the labels; true when either statement found a row.
    bool loadFigures();
    void drawChart(const QString &title, int chartType);

    // lblYear[k] heads year row k; lblDatos[k][e] is element e of it.
    QLabel *lblYear[5] = {};
    QLabel *lblDatos[5][6] = {};
    OvControls::ChartBox *chart = nullptr;
    platform::Bar *statusbar = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void loadPurchases(qint64 id, int year, bool &found);
    void loadSales(qint64 id, int year, bool &found);

    OvControls::Frm *m_frm = nullptr;
    qint64 m_productId = 0;
    int m_year = 0;
    // The amounts bought, sold and the profit of each year row, as the labels show them.
    std::array<std::array<Currency, 3>, 5> m_amounts {};
    std::array<Currency, 5> m_unitsBought {};
};

} // namespace Kivora
