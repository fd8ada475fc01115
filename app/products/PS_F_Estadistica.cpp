#include "PS_F_Estadistica.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"

#include "controls/forms/ChartBox.h"
#include "controls/forms/Frm.h"
#include "controls/forms/Ov_M_Form_Chart.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/os/Clock.h"
#include "platform/core/os/Locale.h"
#include "platform/core/vb/Currency.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Twips.h"

#include <QChart>
#include <QDate>
#include <QLabel>
#include <QLegend>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace vb = platform::vb;

namespace {

// Sums over the indexes of the item's lines, added exactly and read as text.
QString exactSum(const QString &field)
{
    return u"CAST(SUM(CAST("_s + field + u" AS DECIMAL(19,4))) AS CHAR)"_s;
}

const QString kYearBought = u"LEFT(proveedoralbaran.dAlbaranRecibido,4)"_s;
const QString kYearSold = u"LEFT(venta.dVenta,4)"_s;

QString twoDecimals(Currency c)
{
    return AA_M::oUniversal().Fmt_Nu(c.toString(u'.'), 2).toString();
}

QString units(Currency c)
{
    return c.toString(platform::UserLocale::decimalSeparator());
}

QLabel *cell(QWidget *parent, const QString &text, QRect at, Qt::Alignment align)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(at);
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}

} // namespace

PS_F_Estadistica::PS_F_Estadistica(qint64 productId)
    : m_productId(productId)
{
    setObjectName(u"PS_F_Estadistica"_s);
    setCaption(u"Estadísticas"_s);
    setMDIChild(true);
    // The design size, from which the resizer scales to the size the window is given.
    resize(twips::size(9600, 7800));

    constexpr int left = 120;
    constexpr int yearWidth = 1380;
    constexpr int width = 1320;
    const char *groups[] = { "Compras", "Ventas", "Beneficio" };
    for (int g = 0; g < 3; ++g) {
        QLabel *head = cell(this, QString::fromUtf8(groups[g]),
            twips::rect(left + yearWidth + g * 2 * width, 120, 2 * width, 285), Qt::AlignHCenter);
        head->setFrameShape(QFrame::Panel);
        head->setObjectName(u"lblGrupo"_s);
        platform::Control(head).setIndex(g);
        for (int i = 0; i < 2; ++i) {
            QLabel *sub = cell(this, i == 0 ? u"Unidades"_s : u"Total"_s,
                twips::rect(left + yearWidth + (2 * g + i) * width, 420, width, 285),
                Qt::AlignHCenter);
            sub->setFrameShape(QFrame::Panel);
            sub->setObjectName(u"lblColumna"_s);
            platform::Control(sub).setIndex(2 * g + i);
        }
    }
    for (int k = 0; k < 5; ++k) {
        const int top = 735 + k * 315;
        const QString heading = k == 0 ? u"Año Actual"_s : u"Año -"_s + QString::number(k);
        lblYear[k] = cell(this, heading, twips::rect(left, top, yearWidth, 285), Qt::AlignLeft);
        lblYear[k]->setObjectName(u"lblYear"_s);
        platform::Control(lblYear[k]).setIndex(k);
        for (int e = 0; e < 6; ++e) {
            QLabel *l = cell(this, u"0"_s,
                twips::rect(left + yearWidth + e * width, top, width - 60, 285), Qt::AlignRight);
            l->setObjectName(u"lblDatos"_s + QString::number(k));
            platform::Control(l).setIndex(e);
            lblDatos[k][e] = l;
        }
    }
    chart = new OvControls::ChartBox(this);
    chart->setObjectName(u"chart"_s);
    chart->setGeometry(twips::rect(left, 2400, 9360, 4980));
    chart->setVisible(false);

    statusbar = XX_M_General::newStatusBar(this, false);

    m_frm = new OvControls::Frm(this);
}

PS_F_Estadistica::~PS_F_Estadistica() = default;

void PS_F_Estadistica::Form_Load()
{
    AA_M::shell().loadingModule(this, true);
    m_frm->setStartupPosition(OvControls::sp_centerrelative);
}

void PS_F_Estadistica::Form_Activate()
{
    try {
        if (m_frm->FormCurrentState() != OvControls::fcs_Activated) {
            XX_M_General::setFormSize(this, 100, 100);
            if (loadFigures()) {
                drawChart({}, OvControls::VtChChartType2dBar);
                chart->setVisible(true);
            }
        }
        AA_M::shell().loadingModule(this, false);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"PS_F_Estadistica::Form_Activate"_s);
    }
}

bool PS_F_Estadistica::loadFigures()
{
    m_year = platform::Clock::today().year();
    for (int k = 0; k < 5; ++k) {
        lblYear[k]->setText(QString::number(m_year - k));
        for (QLabel *l : lblDatos[k])
            l->setText(u"0"_s);
        m_amounts.at(k) = {};
        m_unitsBought.at(k) = {};
    }
    bool found = false;
    // An item not yet stored has no lines; no line of another is taken for its own.
    const qint64 id = m_productId;
    if (id > 0) {
        loadPurchases(id, m_year, found);
        loadSales(id, m_year, found);
    }
    if (!found)
        XX_M_Message::message(4, 173);
    return found;
}

void PS_F_Estadistica::loadPurchases(qint64 id, int year, bool &found)
{
    const QString sql = u"SELECT "_s + kYearBought + u" AS [Año], "_s
        + exactSum(u"proveedoralbaranitem.nUnidades"_s) + u" AS [Un Compradas], "_s
        + exactSum(u"proveedoralbaranitem.nBaseImp"_s) + u" AS [Compras]"_s
        + u" FROM proveedoralbaranitem LEFT JOIN proveedoralbaran"
          u" ON proveedoralbaran.nIdProveedorAlbaran=proveedoralbaranitem.nIdProveedorAlbaran"
          u" WHERE proveedoralbaranitem.nIdProductoServicio = ?"
          u" AND proveedoralbaran.bStockActualizado=1"
          u" GROUP BY "_s
        + kYearBought + u" ORDER BY "_s + kYearBought + u" DESC"_s;
    platform::ado::Recordset rs;
    if (!AA_M::oAdo().GetRs(sql, QVariantList { id }, rs))
        return;
    found = true;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QVariant rowYear = rs.Fields(0).Value();
        if (vb::IsNull(rowYear))
            continue;
        const int k = year - int(vb::Val(vb::CStr(rowYear)));
        if (k < 0 || k > 4)
            continue;
        const Currency bought = Currency::fromStored(rs.Fields(1).Value());
        const Currency amount = Currency::fromStored(rs.Fields(2).Value());
        m_unitsBought.at(k) = bought;
        m_amounts.at(k)[0] = amount;
        lblDatos[k][0]->setText(units(bought));
        lblDatos[k][1]->setText(twoDecimals(amount));
    }
    rs.Close();
}

void PS_F_Estadistica::loadSales(qint64 id, int year, bool &found)
{
    const QString sql = u"SELECT "_s + kYearSold + u" AS [Año], "_s + exactSum(u"venta.nUnidades"_s)
        + u" AS [Un Vendidas], "_s + exactSum(u"venta.nTotal"_s)
        + u" AS [Ventas] FROM venta WHERE venta.nIdProductoServicio = ? GROUP BY "_s + kYearSold
        + u" ORDER BY "_s + kYearSold + u" DESC"_s;
    platform::ado::Recordset rs;
    if (!AA_M::oAdo().GetRs(sql, QVariantList { id }, rs))
        return;
    found = true;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QVariant rowYear = rs.Fields(0).Value();
        const int k = year - (vb::IsNull(rowYear) ? 0 : int(vb::Val(vb::CStr(rowYear))));
        if (k < 0 || k > 4)
            continue;
        const Currency sold = Currency::fromStored(rs.Fields(1).Value());
        const Currency amount = Currency::fromStored(rs.Fields(2).Value());
        lblDatos[k][2]->setText(units(sold));
        lblDatos[k][3]->setText(twoDecimals(amount));
        m_amounts.at(k)[1] = amount;
        const Currency unitsLeft = m_unitsBought.at(k) - sold;
        // More sold than bought that year: no profit is worked out.
        if (unitsLeft < Currency()) {
            lblDatos[k][4]->setText(u"0"_s);
            lblDatos[k][5]->setText(u"0"_s);
            m_amounts.at(k)[2] = {};
        } else {
            const Currency profit = amount - m_amounts.at(k)[0];
            lblDatos[k][4]->setText(units(unitsLeft));
            lblDatos[k][5]->setText(twoDecimals(profit));
            m_amounts.at(k)[2] = profit;
        }
    }
    rs.Close();
}

void PS_F_Estadistica::drawChart(const QString &title, int chartType)
{
    try {
        // Rows are the years, current first; the series are bought, sold and profit.
        OvControls::ChartData rows;
        QList<QList<double>> more(2);
        for (int k = 0; k < 5; ++k) {
            const auto &a = m_amounts.at(k);
            rows.append({ u" "_s + QString::number(m_year - k), a[0].toDouble() });
            more[0].append(a[1].toDouble());
            more[1].append(a[2].toDouble());
        }
        OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
        chart->setSeriesNames({ ado.Translate(u"Compras"_s), ado.Translate(u"Ventas"_s),
            ado.Translate(u"Beneficio"_s) });
        OvControls::Ov_M_Form::Chart_Setup(rows, title, chartType, chart);
        chart->setMoreSeries(more);
        chart->chart()->legend()->setVisible(true);
        chart->chart()->legend()->setAlignment(Qt::AlignBottom);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"PS_F_Estadistica::drawChart"_s);
    }
}

} // namespace Kivora
