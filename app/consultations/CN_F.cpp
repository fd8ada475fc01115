#include "CN_F.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "CN_F_Datos.h"
#include "CN_F_Items.h"
#include "CN_F_TAnalisis.h"
#include "CN_F_TAnalisisIdexx.h"
#include "CN_F_TCardiologia.h"
#include "CN_F_TDermatologia.h"
#include "CN_F_TGeneral.h"
#include "CN_F_THosp.h"
#include "CN_F_TOdontologia.h"
#include "CN_F_TOftalmologia.h"
#include "CN_M.h"
#include "SE_M.h"
#include "XX_F_Viewer.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"
#include "XX_M_Module.h"
#include "XX_M_Selector.h"
#include "kit/NameBoxes.h"
#include "kit/SaveUnit.h"
#include "kit/Toolbar.h"

#include "controls/forms/Frm.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/database/Ov_M.h"
#include "objects/ovshared/Ov_M_Format.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/ui/WaitPointer.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/print/PaperForms.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/FlexGrid.h"
#include "platform/widgets/ui/Keys.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace vb = platform::vb;
namespace keys = platform::keys;

namespace {

const QString kTypes = u"nnlhtntnttt"_s;

// The type filter's captions with their consultation types, in the list's order.
const struct
{
    const char *caption;
    int type;
} kTypeItems[] = {
    { "General", 0 },
    { "Análisis", 1 },
    { "Idexx", 7 },
    { "Hospitalización", 2 },
    { "Cardiología", 3 },
    { "Dermatología", 4 },
    { "Odontología", 5 },
    { "Oftalmología", 6 },
};

void pump()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
}

} // namespace

// The list as the client and patient pickers see it.
class CN_F::FilterHost final : public ClientPatientFilterHost
{
public:
    explicit FilterHost(CN_F *w)
        : m_w(w)
    { }
    QLabel *lblIdCliente() const override { return m_w->lblIdCliente; }
    QLineEdit *txtNombreCliente_XX() const override { return m_w->txtNombreCliente_XX; }
    QLabel *lblIdPaciente() const override { return m_w->lblIdPaciente; }
    QLineEdit *txtNombrePaciente_XX() const override { return m_w->txtNombrePaciente_XX; }
    OvControls::Frm *frm() const override { return m_w->m_frm; }
    OvControls::Ov_C_Grid *gd() const override { return m_w->gd; }
    void forceEmptyList() override { m_w->forceEmptyList(); }

private:
    CN_F *m_w;
};

CN_F::PageFactory &CN_F::pageFactory(int nType)
{
    static std::array<PageFactory, 8> factories = [] {
        std::array<PageFactory, 8> f;
        f[1] = [](CN_F *list) { return new CN_F_TAnalisis(list); };
        f[2] = [](CN_F *list) { return new CN_F_THosp(list); };
        f[0] = [](CN_F *list) { return new CN_F_TGeneral(list); };
        f[3] = [](CN_F *list) { return new CN_F_TCardiologia(list); };
        f[4] = [](CN_F *list) { return new CN_F_TDermatologia(list); };
        f[5] = [](CN_F *list) { return new CN_F_TOdontologia(list); };
        f[6] = [](CN_F *list) { return new CN_F_TOftalmologia(list); };
        f[7] = [](CN_F *list) { return new CN_F_TAnalisisIdexx(list); };
        return f;
    }();
    static PageFactory none;
    if (nType < 0 || nType >= int(factories.size())) {
        none = {};
        return none;
    }
    return factories[std::size_t(nType)];
}

CN_F::CN_F()
{
    setObjectName(u"CN_F"_s);
    setCaption(u"Consultas"_s);
    setMDIChild(true);
    resize(960, 600);

    static const kit::Tool tools[] = {
        { "bnHelp", "Ayuda" },
        { "bnVideoTut", "Video-Tutorial" },
        { "bnNew", "Nueva consulta" },
        { "bnEdit", "Ver consulta" },
        { "bnData", "Datos de la consulta" },
        { "bnDelete", "Eliminar" },
        { "bnRefresh", "Refrescar" },
        { "bnOptions", "Opciones" },
        { "bnList", "Listar" },
        { "bnCFilters", "Borrar Filtros" },
        { .name = "bnPatient", .caption = "Ver Paciente", .module = "clientepaciente" },
        { .name = "bnImagesVideos", .caption = "Imágenes y Vídeos", .module = "imagenvideo" },
        { "bnLeft", "Izquierda" },
        { "bnRight", "Derecha" },
        { "bnUp", "Arriba" },
        { "bnDown", "Abajo" },
    };
    ab = kit::toolbar(
        this, u"ab"_s, u"tbDetail"_s, tools, std::bind_front(&CN_F::ab_ToolClick, this));

    statusbar = XX_M_General::newStatusBar(this);

    auto frame = [this](int i, const QString &name, const QString &title) {
        auto *fr = new QGroupBox(title, this);
        fr->setObjectName(name);
        auto *layout = new QGridLayout(fr);
        layout->setContentsMargins(6, 4, 6, 4);
        layout->setVerticalSpacing(3);
        m_frames[i] = fr;
        return fr;
    };
    auto *frClient = frame(0, u"frClientePaciente"_s, u"Cliente y Paciente"_s);
    auto *frType = frame(1, u"frTipo"_s, u"Tipo de Consulta"_s);
    auto *frDates = frame(2, u"frFechas"_s, u"Entre Fechas"_s);
    auto *frEmployee = frame(3, u"frEmpleado"_s, u"Empleado"_s);
    auto *frObs = frame(4, u"frObservaciones"_s, u"Observaciones"_s);

    auto grid = [](QGroupBox *fr) { return static_cast<QGridLayout *>(fr->layout()); };
    txtNombreCliente_XX = new QLineEdit(frClient);
    txtNombreCliente_XX->setObjectName(u"txtNombreCliente_XX"_s);
    txtNombrePaciente_XX = new QLineEdit(frClient);
    txtNombrePaciente_XX->setObjectName(u"txtNombrePaciente_XX"_s);
    for (QLineEdit *tx : { txtNombreCliente_XX, txtNombrePaciente_XX })
        tx->setReadOnly(true);
    lblIdCliente = new QLabel(frClient);
    lblIdCliente->setObjectName(u"lblIdCliente"_s);
    platform::Control(lblIdCliente).setTag(u"nIdCliente"_s);
    lblIdPaciente = new QLabel(frClient);
    lblIdPaciente->setObjectName(u"lblIdPaciente"_s);
    platform::Control(lblIdPaciente).setTag(u"nIdPaciente"_s);
    lblIdCliente->hide();
    lblIdPaciente->hide();
    const char *buttonTips[] = { "Cliente", "Paciente", "Borrar" };
    const char *buttonTexts[] = { "...", "...", "X" };
    for (int i = 0; i < 3; ++i) {
        auto *cmd = new QPushButton(QString::fromUtf8(buttonTexts[i]), frClient);
        cmd->setObjectName(u"cmdClientePaciente"_s);
        platform::Control(cmd).setIndex(i);
        cmd->setToolTip(QString::fromUtf8(buttonTips[i]));
        cmd->setFixedWidth(28);
        cmdClientePaciente[i] = cmd;
        connect(cmd, &QPushButton::clicked, this, [this, i] { cmdClientePaciente_Click(i); });
    }
    grid(frClient)->addWidget(txtNombreCliente_XX, 0, 0);
    grid(frClient)->addWidget(cmdClientePaciente[0], 0, 1);
    grid(frClient)->addWidget(cmdClientePaciente[2], 0, 2, 2, 1);
    grid(frClient)->addWidget(txtNombrePaciente_XX, 1, 0);
    grid(frClient)->addWidget(cmdClientePaciente[1], 1, 1);

    cboTipo_TX = new QComboBox(frType);
    cboTipo_TX->setObjectName(u"cboTipo_TX"_s);
    grid(frType)->addWidget(cboTipo_TX, 0, 0);

    txtDesde_LD = new QLineEdit(frDates);
    txtDesde_LD->setObjectName(u"txtDesde_LD"_s);
    txtHasta_LD = new QLineEdit(frDates);
    txtHasta_LD->setObjectName(u"txtHasta_LD"_s);
    cmdEntreFechas = new QPushButton(u"..."_s, frDates);
    cmdEntreFechas->setObjectName(u"cmdEntreFechas"_s);
    cmdEntreFechas->setFixedWidth(28);
    connect(cmdEntreFechas, &QPushButton::clicked, this, [this] { cmdEntreFechas_Click(); });
    grid(frDates)->addWidget(txtDesde_LD, 0, 0);
    grid(frDates)->addWidget(txtHasta_LD, 1, 0);
    grid(frDates)->addWidget(cmdEntreFechas, 0, 1, 2, 1);

    cboEmpleado_SN = new QComboBox(frEmployee);
    cboEmpleado_SN->setObjectName(u"cboEmpleado_SN"_s);
    cboEmpleado_SN->setEditable(true);
    cboEmpleado_SN->setInsertPolicy(QComboBox::NoInsert);
    grid(frEmployee)->addWidget(cboEmpleado_SN, 0, 0);

    txtObservaciones_TX = new QLineEdit(frObs);
    txtObservaciones_TX->setObjectName(u"txtObservaciones_TX"_s);
    txtObservaciones_TX->setMaxLength(50);
    grid(frObs)->addWidget(txtObservaciones_TX, 0, 0);

    gridConsultas = new platform::FlexGrid(this);
    gridConsultas->setObjectName(u"gridConsultas"_s);

    m_host = std::make_unique<FilterHost>(this);
    kit::NameBoxes::watchKeys(
        this, txtNombreCliente_XX, txtNombrePaciente_XX, [this](int mode, int &code, int &shift) {
            XX_M_Selector::selKey(*m_host, mode, code, shift);
        });
    auto *preview = new keys::KeyPreview(this);
    connect(preview, &keys::KeyPreview::keyPress, this,
        [this](int &keyAscii) { Form_KeyPress(keyAscii); });

    m_frm = new OvControls::Frm(this);
    connect(m_frm, &OvControls::Frm::evtAfterChild, this,
        [this](QString &sParam, bool &bCancelled) { Frm_evtAfterChild(sParam, bCancelled); });
    placeControls();
}

CN_F::~CN_F() = default;

void CN_F::resizeEvent(QResizeEvent *event)
{
    platform::Form::resizeEvent(event);
    placeControls();
}

void CN_F::placeControls()
{
    const QRect r = contentsRect();
    int height = 0;
    for (QGroupBox *fr : m_frames)
        height = std::max(height, fr->sizeHint().height());
    // Client and patient, type, dates, employee, observations.
    const int shares[] = { 30, 14, 16, 16, 24 };
    int x = r.left();
    for (int i = 0; i < 5; ++i) {
        const int w = i == 4 ? r.right() + 1 - x : r.width() * shares[i] / 100;
        m_frames[i]->setGeometry(x, r.top(), w, height);
        x += w;
    }
    gridConsultas->setGeometry(
        r.left(), r.top() + height + 2, r.width(), std::max(0, r.height() - height - 2));
}

bool CN_F::readOnly() const
{
    return m_frm->nUserPermission == OvControls::up_readonly;
}

void CN_F::Form_Load()
{
    try {
        AA_M::shell().loadingModule(this, true);
        AA_M::State &s = AA_M::g();
        s.nCurrentPatient = numberOf(AA_M::oUniversal().Str_SplitAndGet(s.sModuleParam, u"|"_s, 0));
        m_widths = widths(false);
        gd.setup(gridConsultas, this,
            { .buildSql = std::bind_front(&CN_F::gd_evtBuildSQL, this),
                .recOperation = std::bind_front(&CN_F::gd_evtRecOperation, this),
                .cancelDisplay = std::bind_front(&CN_F::gd_evtCancelDisplay, this) },
            { .types = kTypes, .widths = m_widths, .hiddenOptions = u"3,5"_s });
        OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
        cboTipo_TX->clear();
        cboTipo_TX->addItem(QString());
        for (const auto &item : kTypeItems)
            cboTipo_TX->addItem(ado.Translate(QString::fromUtf8(item.caption)), item.type);
        cboTipo_TX->setCurrentIndex(0);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CN_F::Form_Load"_s);
    }
}

void CN_F::Form_Activate()
{
    try {
        AA_M::State &s = AA_M::g();
        if (m_frm->FormCurrentState() != OvControls::fcs_Activated) {
            XX_M_General::setFormSize(this, 100, 100);
            OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
            if (s.nCurrentPatient > 0) {
                platform::ado::Recordset rs;
                if (ado.GetRs(
                        u"SELECT paciente.nIdPaciente,paciente.sPaciente,cliente.nIdCliente,"
                        u"cliente.sCliente FROM paciente LEFT JOIN cliente ON "
                        u"cliente.nIdCliente=paciente.nIdCliente WHERE paciente.nIdPaciente=?"_s,
                        QVariantList { s.nCurrentPatient }, rs)) {
                    lblIdPaciente->setText(rs.Fields(0).Value().toString());
                    txtNombrePaciente_XX->setText(rs.Fields(1).Value().toString());
                    lblIdCliente->setText(rs.Fields(2).Value().toString());
                    txtNombreCliente_XX->setText(rs.Fields(3).Value().toString());
                    rs.Close();
                } else {
                    // An id that names no patient narrows nothing.
                    s.nCurrentPatient = 0;
                }
            }
            m_frm->CBoxProperty_Set(cboTipo_TX, OvControls::nCboSetHeight, 10000);
            ado.FillControl2(cboEmpleado_SN,
                u"SELECT nIdEmpleado,sEmpleado FROM empleado WHERE bActivo=1 ORDER BY sEmpleado"_s,
                u"sEmpleado"_s, u"nIdEmpleado"_s, false, false, {}, true, false);
            cboEmpleado_SN->setCurrentIndex(-1);
            cboEmpleado_SN->setEditText({});
            if (s.nCurrentPatient <= 0 && s.bFiltroFechas)
                XX_M_General::toggleDateRange(txtDesde_LD, txtHasta_LD);
            if (s.bListarAlInicio)
                gd->SendData_Db_To_Grid();
            else
                forceEmptyList();
            m_frm->Focus(txtNombreCliente_XX, true);
        } else if (gd) {
            gd->RefreshData();
        }
        AA_M::shell().loadingModule(this, false);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CN_F::Form_Activate"_s);
    }
}

void CN_F::Form_Unload(int &)
{
    gd.reset();
}

void CN_F::Form_KeyPress(int &KeyAscii)
{
    if (KeyAscii != keys::vbKeyReturn)
        return;
    KeyAscii = 0;
    reload();
}

void CN_F::setCurrentIds()
{
    AA_M::State &s = AA_M::g();
    s.nCurrentPatient = chosenId(lblIdPaciente, u"Idp"_s);
    s.nCurrentClient = chosenId(lblIdCliente, u"Idc"_s);
    CN_M::Current &c = CN_M::current();
    c.nCurrentConsultation = gd && !gd->EmptyGrid() ? gd->nId() : 0;
    if (c.nCurrentConsultation > 0) {
        const QVariant type = AA_M::oAdo().GetValue(u"consulta"_s, u"nIdConsulta=?"_s,
            QVariantList { c.nCurrentConsultation }, u"nIdTipoConsulta"_s);
        c.nCurrentConsultationType = qint32(vb::Val(type.toString()));
    }
}

void CN_F::gd_evtRecOperation(int op, bool &RV_bSuccess)
{
    try {
        // A consult-only right refuses everything but consulting: the tools, the grid's
        // keys and a double click (which asks for an edit).
        if (readOnly() && op != OvControls::rop_Consult) {
            XX_M_Message::message(4, 110);
            RV_bSuccess = false;
            return;
        }
        if (op == OvControls::rop_Insert && numberOf(lblIdPaciente->text()) == 0) {
            bInsertPending = true;
            RV_bSuccess = false;
            cmdClientePaciente_Click(1);
            return;
        }
        if (op == OvControls::rop_Delete) {
            if (!gd || gd->EmptyGrid())
                return;
            if (AA_M::g().bConsultasInalterables) {
                XX_M_Message::message(4, 145);
                return;
            }
            if (!XX_M_Message::message(6, 0).toBool())
                return;
        }
        setCurrentIds();
        nLastRecOperation = op;
        switch (op) {
        case OvControls::rop_Insert:
            txtDesde_LD->clear();
            txtHasta_LD->clear();
            txtObservaciones_TX->clear();
            cboTipo_TX->setCurrentIndex(0);
            m_frm->FormChild(new CN_F_Datos(this));
            break;
        case OvControls::rop_Delete:
            if (!consultationDelete())
                return;
            break;
        case OvControls::rop_Edit:
        case OvControls::rop_Consult:
            openConsultationPage();
            break;
        default:
            break;
        }
        RV_bSuccess = true;
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CN_F::gd_evtRecOperation"_s);
    }
}

void CN_F::openConsultationPage()
{
    const qint32 type = CN_M::current().nCurrentConsultationType;
    const PageFactory &factory = pageFactory(type);
    if (!factory)
        return;
    if (platform::Form *page = factory(this))
        m_frm->FormChild(page);
}

void CN_F::openConsultationData()
{
    const platform::ui::WaitPointer wait;
    setCurrentIds();
    if (!gd || gd->EmptyGrid() || gd->nId() == 0)
        return;
    if (XX_M_General::isOpenedForm(u"CN_F_Datos"_s)) {
        for (platform::Form *f : platform::Form::loadedForms()) {
            if (f->objectName() == u"CN_F_Datos"_s)
                f->Unload();
        }
        return;
    }
    m_frm->FormChild(new CN_F_Datos(this));
}

void CN_F::Frm_evtAfterChild(const QString &sParam, bool bCancelled)
{
    try {
        CN_M::Current &c = CN_M::current();
        if (sParam == u"CN_F_Datos"_s) {
            if (c.nCurrentConsultation != 0 || bCancelled)
                gd->Focus(true);
            else
                openConsultationPage();
        } else if (sParam == u"cnsrec"_s) {
            if (!bCancelled)
                openBilling(u"factura"_s);
        } else if (sParam == u"cnsinv"_s) {
            if (!bCancelled)
                openBilling(u"albaran"_s);
        } else if (sParam == u"autoInvoicing_rec"_s) {
            if (!bCancelled)
                autoInvoicing_rec();
        } else if (sParam == u"autoInvoicing_inv"_s) {
            if (!bCancelled)
                autoInvoicing_inv();
        } else if (sParam == u"XX_F_Selector"_s) {
            if (!txtNombrePaciente_XX->text().isEmpty() || !txtNombreCliente_XX->text().isEmpty()) {
                txtDesde_LD->clear();
                txtHasta_LD->clear();
                gd->SendData_Db_To_Grid();
                if (bInsertPending) {
                    bInsertPending = false;
                    gd->DoAction(OvControls::ga_add);
                }
            }
            bInsertPending = false;
        } else {
            consultationClose();
        }
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CN_F::Frm_evtAfterChild"_s);
    }
}

void CN_F::consultationInsert(qint32 nIdCliente, qint32 nIdPaciente)
{
    CN_M::Current &c = CN_M::current();
    const AA_M::State &s = AA_M::g();
    c.nCurrentConsultation = AA_M::oAdo().RecInsert(u"consulta"_s,
        u"nIdSucursal,nIdTipoConsulta,dConsulta,hConsulta,nIdEmpleado,nIdPaciente,nIdCliente,"
        u"sObservaciones"_s,
        QVariantList { s.nIdSucursal, c.nCurrentConsultationType, c.dCurrentConsultation,
            c.hCurrentConsultation, c.nCurrentConsultationEmployee, nIdPaciente, nIdCliente,
            c.sCurrentConsultationObs });
    if (c.nCurrentConsultation == 0)
        platform::Err::raise(platform::errInvalidProcedureCall,
            AA_M::oAdo().Translate(u"No se pudo guardar la consulta."_s),
            u"CN_F::consultationInsert"_s);
}

void CN_F::afterSaveCns()
{
    const AA_M::State &s = AA_M::g();
    const CN_M::Current &c = CN_M::current();
    // The consultation's own patient and client, whatever row the list shows now.
    const qint32 idc = s.nCurrentClient;
    const qint32 idp = s.nCurrentPatient;
    AA_M::oAdo().RecUpdate(u"paciente"_s, u"dUltimaVisita"_s, QVariantList { s.dWorkDate },
        u"nIdPaciente=?"_s, QVariantList { idp });
    // The subject holds what its column takes.
    SE_M::createWaitingRoom(idc, idp, c.dCurrentConsultation, c.hCurrentConsultation,
        c.sCurrentConsultationObs.left(100), 0, s.nIdUsuario, 1);
}

void CN_F::consultationClose()
{
    {
        const platform::ui::WaitPointer wait;
        CN_M::Current &c = CN_M::current();
        // The patient was seen, unless the page could not write.
        if (m_pageWritable)
            SaveUnit::save(
                u"CN_F::consultationClose"_s, [this] { afterSaveCns(); }, {}, { .box = true });
        m_pageWritable = false;
        try {
            if (nLastRecOperation == 0 && gd) {
                gd->SendData_Db_To_Grid();
                pump();
                QVariant column = u"Id"_s;
                gd->FFO_Find(column, QString::number(c.nCurrentConsultation), false, false);
                gd->Focus(true);
            }
        } catch (const OvError &e) {
            XX_M_General::errorReportAndEnd(e, u"CN_F::consultationClose"_s);
            return;
        }
        c.dCurrentConsultation = 0;
        c.hCurrentConsultation = 0;
        c.sCurrentConsultationObs.clear();
        c.nCurrentConsultation = 0;
        c.nCurrentConsultationType = 0;
    }
}

bool CN_F::consultationDelete()
{
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    const qint32 id = gd ? gd->nId() : 0;
    const QString idp = gd ? gd->CellText(u"Idp"_s) : QString();
    XX_M_General::userAction(u"elimina consulta "_s + QString::number(id) + u" "_s + idp);
    // A blob table's rows go through the blob store; when it answers that it removed
    // nothing, none may be left.
    auto removePictures = [&](const QString &table) {
        if (ado.Blob(OvObjects::blb_Delete, table, QString::number(id), QString(), QString()))
            return;
        if (ado.GetCount(table, u"nId=?"_s, QVariantList { id }) > 0)
            platform::Err::raise(platform::errInvalidProcedureCall,
                ado.Translate(u"No se pudieron eliminar las imágenes de la consulta."_s),
                u"CN_F::consultationDelete"_s);
    };
    return SaveUnit::save(u"CN_F::consultationDelete"_s,
        [&] {
            const qint32 type = qint32(vb::Val(ado.GetValue(u"consulta"_s, u"nIdConsulta=?"_s,
                                                      QVariantList { id }, u"nIdTipoConsulta"_s)
                                                   .toString()));
            if (type == 0)
                removePictures(CN_M::detailTable(0));
            else if (const QString table = CN_M::detailTable(type); !table.isEmpty())
                ado.RecDelete(table, u"nIdConsulta="_s + QString::number(id));
            removePictures(u"consultablob"_s);
            ado.RecDelete(u"consulta"_s, u"nIdConsulta="_s + QString::number(id));
        },
        {}, { .box = true });
}

bool CN_F::billingAllowed(const QString &sModuleKey)
{
    if (!readOnly() && XX_M_Module::shellMod_UserPermission(sModuleKey) > 0)
        return true;
    XX_M_Message::message(4, 110);
    return false;
}

void CN_F::autoInvoicing(const QString &sModuleKey, const QString &sItemsParam)
{
    if (!billingAllowed(sModuleKey))
        return;
    const qint32 count = AA_M::oAdo().GetCount(u"consultafacturacion"_s, u"nIdTipoConsulta=?"_s,
        QVariantList { CN_M::current().nCurrentConsultationType });
    if (count == 0)
        openBilling(sModuleKey);
    else
        m_frm->FormChild(new CN_F_Items(this), sItemsParam);
}

void CN_F::autoInvoicing_rec()
{
    try {
        autoInvoicing(u"factura"_s, u"cnsrec"_s);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CN_M::autoInvoicing_rec"_s);
    }
}

void CN_F::autoInvoicing_inv()
{
    try {
        autoInvoicing(u"albaran"_s, u"cnsinv"_s);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CN_M::autoInvoicing_inv"_s);
    }
}

void CN_F::openBilling(const QString &sModuleKey)
{
    const AA_M::State &s = AA_M::g();
    const QVariant employee = AA_M::oAdo().GetValue(
        u"empleado"_s, u"nIdUsuario=?"_s, QVariantList { s.nIdUsuario }, u"nIdEmpleado"_s);
    XX_M_Module::ShellMod(sModuleKey,
        QString::number(s.nCurrentPatient) + u"|"_s + QString::number(s.nCurrentClient) + u"|"_s
            + QString::number(qint64(vb::Val(employee.toString()))));
}

void CN_F::cmdClientePaciente_Click(int index)
{
    try {
        if (index == 0 || index == 1) {
            XX_M_Selector::selOpen(*m_host, index);
            return;
        }
        lblIdCliente->clear();
        lblIdPaciente->clear();
        txtNombreCliente_XX->clear();
        txtNombrePaciente_XX->clear();
        const bool noCriterion = cboTipo_TX->currentText().isEmpty()
            && txtObservaciones_TX->text().trimmed().isEmpty() && txtDesde_LD->text().isEmpty()
            && txtHasta_LD->text().isEmpty();
        loadOrEmpty(noCriterion);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CN_F::cmdClientePaciente_Click"_s);
    }
}

void CN_F::cmdEntreFechas_Click()
{
    XX_M_General::toggleDateRange(txtDesde_LD, txtHasta_LD);
    loadOrEmpty(true);
}

void CN_F::clearFilters()
{
    AA_M::State &s = AA_M::g();
    if (s.bFiltroFechas)
        XX_M_General::toggleDateRange(txtDesde_LD, txtHasta_LD);
    txtObservaciones_TX->clear();
    cboTipo_TX->setCurrentIndex(0);
    cboEmpleado_SN->setCurrentIndex(-1);
    cboEmpleado_SN->setEditText({});
    lblIdCliente->setText(u"0"_s);
    lblIdPaciente->setText(u"0"_s);
    txtNombreCliente_XX->clear();
    txtNombrePaciente_XX->clear();
    loadOrEmpty(true);
    m_frm->Focus(txtNombreCliente_XX, true);
}

void CN_F::printList()
{
    if (!gd)
        return;
    const AA_M::State &s = AA_M::g();
    QString title = u"Consultas"_s;
    gd->SendData_Grid_To_VsPrinter(XX_F_Viewer::vp(), platform::printing::currentPrinterName(),
        title, s.sNombreSucursal + u" ("_s + QString::number(s.nIdSucursal) + u")"_s, {}, {}, false,
        false, false, u"Arial"_s, 8, u"1"_s, 10000, 4);
}

void CN_F::ab_ToolClick(const QString &tool)
{
    try {
        const QString patient = !lblIdPaciente->text().isEmpty()
            ? lblIdPaciente->text()
            : QString::number(cellId(u"Idp"_s));
        if (tool == u"bnNew"_s) {
            gd->DoAction(OvControls::ga_add);
        } else if (tool == u"bnEdit"_s) {
            gd->DoAction(OvControls::ga_edit);
        } else if (tool == u"bnDelete"_s) {
            gd->DoAction(OvControls::ga_delete);
        } else if (tool == u"bnData"_s) {
            openConsultationData();
        } else if (tool == u"bnRefresh"_s) {
            gd->DoAction(OvControls::ga_refresh);
        } else if (tool == u"bnOptions"_s) {
            gd->DoAction(OvControls::ga_options);
        } else if (tool == u"bnCFilters"_s) {
            clearFilters();
        } else if (tool == u"bnLeft"_s) {
            gd->DoAction(OvControls::ga_scrollleft);
        } else if (tool == u"bnRight"_s) {
            gd->DoAction(OvControls::ga_scrollright);
        } else if (tool == u"bnUp"_s) {
            gd->DoAction(OvControls::ga_scrollup);
        } else if (tool == u"bnDown"_s) {
            gd->DoAction(OvControls::ga_scrolldown);
        } else if (tool == u"bnList"_s) {
            printList();
        } else if (tool == u"bnPatient"_s) {
            XX_M_Module::ShellMod(u"clientepaciente"_s, patient);
        } else if (tool == u"bnImagesVideos"_s) {
            XX_M_Module::ShellMod(u"imagenvideo"_s, patient + u"|"_s + QString::number(gd->nId()));
        } else if (tool == u"bnHelp"_s) {
            AA_M::oUniversal().App_HtmlHelp(u"Consulta.htm"_s);
        } else if (tool == u"bnVideoTut"_s) {
            XX_M_General::showVideoTutorial(u"cn-1"_s);
        }
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CN_F::ab_ToolClick"_s);
    }
}

} // namespace Kivora
