#include "CN_F_THospDet.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "CN_M.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"
#include "kit/Fields.h"
#include "kit/SaveUnit.h"
#include "kit/Toolbar.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_M_Form.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace Fields = kit::Fields;
namespace vb = platform::vb;

CN_F_THospDet::CN_F_THospDet(OvControls::Ov_C_Grid *pageGrid)
    : m_grid(pageGrid)
{
    setObjectName(u"CN_F_THospDet"_s);
    setCaption(u"Pauta"_s);
    setMDIChild(true);
    resize(640, 520);

    static const kit::Tool tools[] = {
        { "bnHelp", "Ayuda" },
        { "bnSave", "Guardar datos" },
    };
    ab = kit::toolbar(this, u"ab"_s, u"tbBasic"_s, tools,
        std::bind_front(&CN_F_THospDet::ab_ToolClick, this), u"Basic"_s);
    statusbar = new platform::Bar(this);
    statusbar->setObjectName(u"statusbar"_s);
    statusbar->addBand(u"Status"_s, platform::BandKind::Status);
    statusbar->addTool(u"Status"_s, u"pnDescripcion"_s, {});
    statusbar->addTool(u"Status"_s, u"pnProgreso"_s, {});

    lblnId = new QLabel(u"0"_s, this);
    lblnId->setObjectName(u"lblnId"_s);
    lblnId->hide();

    m_top = new QWidget(this);
    m_top->setObjectName(u"frDatosGenerales"_s);
    auto *top = new QGridLayout(m_top);
    txtEstadia_LD = Fields::box(m_top, u"txtEstadia_LD"_s, u"dEstadia"_s, 0);
    txtEstadia_HR = Fields::box(m_top, u"txtEstadia_HR"_s, u"hEstadia"_s, 0);
    cboPauta_TX = Fields::combo(m_top, u"cboPauta_TX"_s, u"sPauta"_s, true);
    top->addWidget(new QLabel(u" Día"_s), 0, 0);
    top->addWidget(txtEstadia_LD, 0, 1);
    top->addWidget(new QLabel(u" Hora"_s), 0, 2);
    top->addWidget(txtEstadia_HR, 0, 3);
    top->addWidget(new QLabel(u" Pauta"_s), 1, 0);
    top->addWidget(cboPauta_TX, 1, 1, 1, 3);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(u"SSTab1"_s);
    auto *exam = new QWidget;
    auto *g = new QGridLayout(exam);
    txtMucosas_TX = Fields::memo(exam, u"txtMucosas_TX"_s, u"sEFGMucosas"_s);
    txtTRC_TX = Fields::box(exam, u"txtTRC_TX"_s, u"sEFGTRC"_s, 25);
    txtFC_TX = Fields::box(exam, u"txtFC_TX"_s, u"sEFGFC"_s, 25);
    txtTemp_TX = Fields::box(exam, u"txtTemp_TX"_s, u"sEFGTemp"_s, 25);
    txtPulso_TX = Fields::box(exam, u"txtPulso_TX"_s, u"sEFGPulso"_s, 25);
    txtACP_TX = Fields::memo(exam, u"txtACP_TX"_s, u"sEFGACP"_s);
    txtPA_TX = Fields::memo(exam, u"txtPA_TX"_s, u"sEFGPA"_s);
    g->addWidget(new QLabel(u" Mucosas"_s), 0, 0);
    g->addWidget(txtMucosas_TX, 0, 1);
    g->addWidget(new QLabel(u" Tiempo de Relleno Capilar"_s), 1, 0);
    g->addWidget(txtTRC_TX, 1, 1);
    g->addWidget(new QLabel(u" Frecuencia Cardíaca"_s), 2, 0);
    g->addWidget(txtFC_TX, 2, 1);
    g->addWidget(new QLabel(u" Temperatura"_s), 3, 0);
    g->addWidget(txtTemp_TX, 3, 1);
    g->addWidget(new QLabel(u" Pulso"_s), 4, 0);
    g->addWidget(txtPulso_TX, 4, 1);
    g->addWidget(new QLabel(u" Auscultación Cardíaca/Pulmonar"_s), 5, 0);
    g->addWidget(txtACP_TX, 5, 1);
    g->addWidget(new QLabel(u" Palpación Abdominal"_s), 6, 0);
    g->addWidget(txtPA_TX, 6, 1);
    SSTab1->addTab(exam, u"Exámen Físico General"_s);

    auto *vdoh = new QWidget;
    txtVDOH_TX = Fields::memo(vdoh, u"txtVDOH_TX"_s, u"sVDOH"_s);
    (new QVBoxLayout(vdoh))->addWidget(txtVDOH_TX);
    SSTab1->addTab(vdoh, u"Vómitos/Diarrea/Orina/Heces"_s);

    auto *meds = new QWidget;
    auto *gm = new QGridLayout(meds);
    for (int i = 1; i <= 12; ++i) {
        const QString nn = u"%1"_s.arg(i, 2, 10, QLatin1Char('0'));
        // The ninth box has always been named without its n.
        const QString name = i == 9 ? u"txtMedicacio09_TX"_s : u"txtMedicacion"_s + nn + u"_TX"_s;
        QLineEdit *box = Fields::box(meds, name, u"sMedicaciones"_s + nn, 200);
        auto *ck
            = Fields::check(meds, u"ckMedicaciones"_s + nn + u"_TX"_s, u"bMedicaciones"_s + nn);
        txtMedicacion << box;
        ckMedicaciones << ck;
        gm->addWidget(box, i - 1, 0);
        gm->addWidget(ck, i - 1, 1);
    }
    SSTab1->addTab(meds, u"Medicaciones"_s);

    auto *analyses = new QWidget;
    txtAnaliticas_TX = Fields::memo(analyses, u"txtAnaliticas_TX"_s, u"sAnaliticas"_s);
    (new QVBoxLayout(analyses))->addWidget(txtAnaliticas_TX);
    SSTab1->addTab(analyses, u"Analíticas"_s);

    auto *notes = new QWidget;
    txtObservaciones_TX = Fields::memo(notes, u"txtObservaciones_TX"_s, u"sObservaciones"_s);
    (new QVBoxLayout(notes))->addWidget(txtObservaciones_TX);
    SSTab1->addTab(notes, u"Observaciones"_s);

    m_frm = new OvControls::Frm(this);
}

CN_F_THospDet::~CN_F_THospDet() = default;

void CN_F_THospDet::resizeEvent(QResizeEvent *event)
{
    platform::Form::resizeEvent(event);
    const QRect r = contentsRect().adjusted(4, 4, -4, -4);
    const int topHeight = 70;
    m_top->setGeometry(r.left(), r.top(), r.width(), topHeight);
    SSTab1->setGeometry(r.left(), r.top() + topHeight, r.width(), r.height() - topHeight);
}

qint32 CN_F_THospDet::entryId() const
{
    return qint32(vb::Val(lblnId->text()));
}

void CN_F_THospDet::Form_Load()
{
    try {
        AA_M::shell().loadingModule(this, true);
        m_frm->setStartupPosition(OvControls::sp_centerrelative);
        const OvControls::Ov_C_Grid *grid = m_grid.data();
        m_editable = grid && grid->RecOperation() != OvControls::rop_Consult;
        m_frm->Ctls_Enable({}, -1, m_editable);
        // An entry opened to consult writes nothing.
        ab->tools(u"bnSave"_s).setEnabled(m_editable);
        AA_M::oAdo().FillControl(
            cboPauta_TX, u"SELECT DISTINCT sPauta FROM cnsHospItem ORDER BY sPauta"_s);
        cboPauta_TX->setCurrentIndex(-1);
        cboPauta_TX->setEditText({});
        OvControls::Ov_M_Form::Ctl_LimitToColumns(this, AA_M::oAdo(), u"cnshospitem"_s);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CN_F_THospDet::Form_Load"_s);
    }
}

void CN_F_THospDet::Form_Activate()
{
    try {
        if (m_frm->FormCurrentState() != OvControls::fcs_Activated) {
            XX_M_General::setFormSize(this, 100, 100);
            m_frm->DataAltered(true);
            const qint32 id = m_grid ? m_grid->nId(OvControls::rp_Current) : 0;
            lblnId->setText(QString::number(std::max(id, 0)));
            if (id > 0) {
                fileDisplay(id);
            } else {
                OvObjects::Ov_C_Universal &u = AA_M::oUniversal();
                txtEstadia_LD->setText(u.Time_Today(false));
                txtEstadia_HR->setText(u.Time_Now(false).toString());
            }
            m_frm->Focus(txtEstadia_LD, true);
        }
        AA_M::shell().loadingModule(this, false);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CN_F_THospDet::Form_Activate"_s);
    }
}

bool CN_F_THospDet::fileDisplay(qint32 nId)
{
    try {
        return AA_M::oAdo().SendData1_Db_To_Frm(
            this, u"cnshospitem"_s, u"nIdCnsHospItem="_s + QString::number(nId));
    } catch (const OvError &e) {
        platform::Err::set(e);
        XX_M_General::errorReport(u"CN_F_THospDet::fileDisplay"_s);
        return false;
    }
}

bool CN_F_THospDet::fileSave()
{
    if (!m_editable)
        return false;
    if (!m_frm->DataRequired(true))
        return false;
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    const qint32 before = entryId();
    const bool saved = SaveUnit::save(
        u"CN_F_THospDet::fileSave"_s,
        [&] {
            if (before == 0) {
                const qint32 id = ado.RecInsert(u"cnshospitem"_s, u"nIdConsulta"_s,
                    QVariantList { CN_M::current().nCurrentConsultation });
                if (id == 0)
                    platform::Err::raise(platform::errInvalidProcedureCall, u"cnshospitem"_s);
                lblnId->setText(QString::number(id));
            }
            if (!ado.SendData1_Frm_To_Db(
                    this, u"cnshospitem"_s, u"nIdCnsHospItem="_s + QString::number(entryId())))
                platform::Err::raise(platform::errInvalidProcedureCall, u"cnshospitem"_s);
        },
        [&] { lblnId->setText(QString::number(before)); }, { .box = true });
    if (!saved)
        return false;
    m_saved = true;
    SaveUnit::confirm(this);
    return true;
}

void CN_F_THospDet::Form_Unload(int &)
{
    try {
        // After a save the list shows what was stored, an edited entry included.
        if (m_grid) {
            if (m_saved) {
                m_grid->RefreshData();
                QVariant column = u"Id"_s;
                m_grid->FFO_Find(column, lblnId->text(), true, false);
            }
            m_grid->Focus(true);
        }
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CN_F_THospDet::Form_Unload"_s);
    }
    AA_M::shell().loadingModule(this, false);
}

void CN_F_THospDet::ab_ToolClick(const QString &tool)
{
    if (tool == u"bnHelp"_s)
        AA_M::oUniversal().App_HtmlHelp(u"Consulta.htm"_s);
    else if (tool == u"bnSave"_s)
        fileSave();
}

} // namespace Kivora
