#include "CN_F_Items.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "CN_ConsultationHost.h"
#include "CN_M.h"
#include "XX_M_Billing.h"
#include "XX_M_General.h"
#include "kit/SaveUnit.h"

#include "controls/forms/Frm.h"
#include "objects/database/Ov_C_Ado.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/vb/Currency.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace vb = platform::vb;
using platform::Currency;

CN_F_Items::CN_F_Items(ConsultationHost *list)
{
    Q_UNUSED(list)
    setObjectName(u"CN_F_Items"_s);
    setCaption(u"Items Facturables"_s);
    setMDIChild(true);
    setBorderStyle(3);
    // The design's inner size, from which the resizer scales to the standard one.
    resize(twips::size(4215, 3825));

    auto *lbl = new QLabel(u" Grupo"_s, this);
    lbl->setGeometry(twips::rect(90, 90, 900, 300));
    cboGrupo_TX = new QComboBox(this);
    cboGrupo_TX->setObjectName(u"cboGrupo_TX"_s);
    cboGrupo_TX->setGeometry(twips::rect(990, 60, 3090, 315));
    connect(cboGrupo_TX, &QComboBox::currentIndexChanged, this, [this] {
        if (m_loaded)
            LoadListbox();
    });
    lsItems_TX = new QListWidget(this);
    lsItems_TX->setObjectName(u"lsItems_TX"_s);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(9);
    lsItems_TX->setFont(fixed);
    lsItems_TX->setGeometry(twips::rect(90, 480, 3990, 2640));
    ckSeleccionarTodos_TX = new QCheckBox(u" Todos"_s, this);
    ckSeleccionarTodos_TX->setObjectName(u"ckSeleccionarTodos_TX"_s);
    ckSeleccionarTodos_TX->setGeometry(twips::rect(90, 3240, 1200, 300));
    connect(ckSeleccionarTodos_TX, &QCheckBox::clicked, this,
        [this] { ckSeleccionarTodos_TX_Click(); });
    const char *captions[] = { "Cancelar", "Añadir" };
    for (int i = 0; i < 2; ++i) {
        auto *cmd = new QPushButton(QString::fromUtf8(captions[i]), this);
        cmd->setObjectName(u"cmdAddCancel"_s);
        platform::Control(cmd).setIndex(i);
        cmd->setGeometry(twips::rect(i == 1 ? 1560 : 2880, 3210, 1200, 400));
        cmdAddCancel[i] = cmd;
        connect(cmd, &QPushButton::clicked, this, [this, i] { cmdAddCancel_Click(i); });
    }

    m_frm = new OvControls::Frm(this);
    m_frm->setTimerInterval(0);
}

void CN_F_Items::Form_Load()
{
    try {
        AA_M::shell().loadingModule(this, true);
        m_frm->setStartupPosition(OvControls::sp_centerrelative);
        const qint32 type = CN_M::current().nCurrentConsultationType;
        AA_M::oAdo().FillControl(cboGrupo_TX,
            u"SELECT DISTINCT sGrupo FROM consultafacturacion WHERE nIdTipoConsulta="_s
                + QString::number(type),
            false, false, true);
        cboGrupo_TX->setCurrentIndex(0);
        LoadListbox();
        m_loaded = true;
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CN_F_Items::Form_Load"_s);
    }
}

void CN_F_Items::Form_Activate()
{
    AA_M::shell().loadingModule(this, false);
}

void CN_F_Items::LoadListbox()
{
    try {
        lsItems_TX->clear();
        QString sql = u"SELECT "
                      u" consultafacturacion.nIdProductoServicio AS [IdProdServ], "
                      u" productoservicio.sProductoServicio AS [ProductoServicio] "
                      u" FROM (consultafacturacion "
                      u" LEFT JOIN productoservicio "
                      u" ON consultafacturacion.nIdProductoServicio="
                      u"productoservicio.nIdProductoServicio) "
                      u" WHERE nIdTipoConsulta=?"_s;
        QVariantList values { CN_M::current().nCurrentConsultationType };
        const QString group = cboGrupo_TX->currentText();
        if (!group.isEmpty()) {
            sql += u" AND sGrupo=?"_s;
            values << group;
        }
        platform::ado::Recordset rs;
        if (AA_M::oAdo().GetRs(sql, values, rs)) {
            for (; !rs.Eof(); rs.MoveNext()) {
                const QVariant name = rs.Fields(1).Value();
                auto *item = new QListWidgetItem(vb::IsNull(name) ? QString() : name.toString());
                item->setData(Qt::UserRole, rs.Fields(0).Value().toLongLong());
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Unchecked);
                lsItems_TX->addItem(item);
            }
            rs.Close();
        }
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CN_F_Items::LoadListbox"_s);
    }
}

void CN_F_Items::ckSeleccionarTodos_TX_Click()
{
    const Qt::CheckState state = ckSeleccionarTodos_TX->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < lsItems_TX->count(); ++i)
        lsItems_TX->item(i)->setCheckState(state);
}

bool CN_F_Items::addPS()
{
    QList<qint64> ticked;
    for (int i = 0; i < lsItems_TX->count(); ++i) {
        if (lsItems_TX->item(i)->checkState() == Qt::Checked)
            ticked << lsItems_TX->item(i)->data(Qt::UserRole).toLongLong();
    }
    if (ticked.isEmpty())
        return true;
    const QString table = m_frm->sParam == u"cnsinv"_s ? u"albaranitem"_s : u"facturaitem"_s;
    const AA_M::State &s = AA_M::g();
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    return SaveUnit::save(u"CN_F_Items::addPS"_s,
        [&] {
            for (const qint64 product : std::as_const(ticked)) {
                platform::ado::Recordset rs;
                if (!ado.GetRs(u"SELECT nBi_1, nPorcIpto FROM productoservicio"
                               u" WHERE nIdProductoServicio=?"_s,
                        QVariantList { product }, rs))
                    continue; // a deleted product gives no line
                const Currency price = Currency::fromStored(rs.Fields(0).Value());
                const Currency rate = Currency::fromStored(rs.Fields(1).Value());
                rs.Close();
                const XX_M_Billing::Line line = XX_M_Billing::line(price, rate);
                // The consultation's own client and patient, whatever row the list shows.
                ado.RecInsert(table,
                    u"nIdCliente,nIdPaciente,nIdProductoServicio,nUnidades,nPvp,nBaseImp,nPorcIpto,"
                    u"nImpuestos,nTotal"_s,
                    QVariantList { s.nCurrentClient, s.nCurrentPatient, product, 1,
                        line.nPvp.toDouble(), line.nBaseImp.toDouble(), line.nPorcIpto.toDouble(),
                        line.nImpuestos.toDouble(), line.nTotal.toDouble() });
            }
        },
        {}, { .box = true });
}

void CN_F_Items::cmdAddCancel_Click(int index)
{
    try {
        const QListWidgetItem *current = lsItems_TX->currentItem();
        if (!current || current->text().isEmpty())
            return;
        // A failed addition keeps the dialog with its ticks.
        if (index == 1 && !addPS())
            return;
        m_frm->FormUnload();
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CN_F_Items::cmdAddCancel_Click"_s);
    }
}

} // namespace Kivora
