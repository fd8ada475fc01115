#include "CC_F.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "XX_F_Viewer.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"
#include "XX_M_Module.h"
#include "kit/Fields.h"
#include "kit/SaveUnit.h"
#include "kit/Toolbar.h"

#include "controls/forms/Frm.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/database/Ov_M.h"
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

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace Fields = kit::Fields;
namespace vb = platform::vb;
namespace keys = platform::keys;

namespace {

const QString kTypes = u"nttkkttttttttmmmlntt"_s + u"ntkttttttttttkkllltklktttt"_s;
const QString kWidths = u"0,35,0,5,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"_s
    + u",0,19,5,0,0,0,0,0,0,10,17,0,9,0,0,0,0,0,0,0,0,0,0,0,0,0"_s;

} // namespace

CC_F::RecordFactory &CC_F::clientRecordFactory()
{
    static RecordFactory f;
    return f;
}

CC_F::RecordFactory &CC_F::patientRecordFactory()
{
    static RecordFactory f;
    return f;
}

CC_F::CC_F()
{
    setObjectName(u"CC_F"_s);
    setCaption(u"Clientes y Pacientes"_s);
    setMDIChild(true);
    resize(900, 600);

    static const kit::Tool tools[] = {
        { "bnHelp", "Ayuda" },
        { "bnVideoTut", "Video-Tutorial" },
        { .name = "bnQuotation", .caption = "Presupuestos", .module = "presupuesto" },
        { .name = "bnInvoice", .caption = "Albaranes", .module = "albaran" },
        { .name = "bnReceipt", .caption = "Facturas", .module = "factura" },
        { .name = "bnEmail", .caption = "Enviar E-Mail", .module = "correoe" },
        { .name = "bnSms",
            .caption = "Enviar Sms a todos los clientes listados que posean móvil",
            .module = "sms" },
        { "bnRefresh", "Refrescar" },
        { "bnOptions", "Opciones", "Opciones de despliegue" },
        { "bnList", "Listar", "Listado para impresión" },
        { "bnCFilters", "Borrar Filtros" },
        { "bnClient", "Ver Cliente" },
        { "bnClientNew", "Alta de Cliente" },
        { "bnPet", "Ver Paciente" },
        { "bnPetNew", "Alta de Paciente" },
        { "bnDelete", "Baja", "Eliminar" },
        { "bnLeft", "Izquierda", "Moverse hacia la Izquierda" },
        { "bnRight", "Derecha", "Moverse hacia la Derecha" },
        { "bnUp", "Arriba", "Moverse hacia arriba" },
        { "bnDown", "Abajo", "Moverse hacia abajo" },
    };
    static const kit::Tool videos[] = {
        { "bnVidSearch", "Búsqueda" },
        { "bnVidNewClient", "Alta de Cliente" },
        { "bnVidNewPatient", "Alta de Paciente" },
    };
    ab = kit::toolbar(
        this, u"ab"_s, u"tbDetail"_s, tools, std::bind_front(&CC_F::ab_ToolClick, this));
    ab->addBand(u"puVideoTutorial"_s, platform::BandKind::Popup);
    ab->tools(u"bnVideoTut"_s).setSubBand(u"puVideoTutorial"_s);
    kit::addTools(*ab, u"puVideoTutorial"_s, videos);

    statusbar = XX_M_General::newStatusBar(this);

    auto frame = [this](const QString &name, const QString &title) {
        auto *fr = new QFrame(this);
        fr->setObjectName(name);
        fr->setFrameShape(QFrame::StyledPanel);
        auto *layout = new QGridLayout(fr);
        layout->setContentsMargins(6, 4, 6, 4);
        layout->setVerticalSpacing(3);
        layout->setColumnStretch(1, 1);
        layout->setColumnStretch(3, 1);
        auto *lbl = new QLabel(title, fr);
        QFont f = lbl->font();
        f.setBold(true);
        lbl->setFont(f);
        layout->addWidget(lbl, 0, 0, 1, 4);
        return fr;
    };
    auto box = [](QFrame *fr, const QString &name, const QString &caption, int row, int col,
                   int maxLength = 0) {
        auto *layout = static_cast<QGridLayout *>(fr->layout());
        auto *lbl = new QLabel(caption, fr);
        QLineEdit *tx = Fields::box(fr, name, QString(), maxLength);
        layout->addWidget(lbl, row, col);
        layout->addWidget(tx, row, col + 1);
        return tx;
    };
    auto combo = [](QFrame *fr, const QString &name, const QString &caption, int row, int col) {
        auto *layout = static_cast<QGridLayout *>(fr->layout());
        auto *lbl = new QLabel(caption, fr);
        QComboBox *cb = Fields::combo(fr, name, QString(), true);
        layout->addWidget(lbl, row, col);
        layout->addWidget(cb, row, col + 1);
        return cb;
    };

    frCliente = frame(u"frCliente"_s, u"Cliente"_s);
    txtCliente_TX = box(frCliente, u"txtCliente_TX"_s, u" Cliente"_s, 1, 0);
    txtCodigo_TX = box(frCliente, u"txtCodigo_TX"_s, u" Código"_s, 2, 0, 100);
    txtPoblacion_TX = box(frCliente, u"txtPoblacion_TX"_s, u" Población"_s, 3, 0, 100);
    cboTipo_SN = combo(frCliente, u"cboTipo_SN"_s, u" Tipo"_s, 1, 2);
    txtAltaC_TX = box(frCliente, u"txtAltaC_TX"_s, u" Desde"_s, 2, 2, 4);
    {
        auto *layout = static_cast<QGridLayout *>(frCliente->layout());
        ckActivos_TX = Fields::check(frCliente, u"ckActivos_TX"_s, QString(), u"Solo Activos"_s);
        ckGenericos_TX
            = Fields::check(frCliente, u"ckGenericos_TX"_s, QString(), u"Solo Genéricos"_s);
        ckDeudores_TX = Fields::check(frCliente, u"ckDeudores_TX"_s, QString(), u"Solo Deudores"_s);
        auto *row = new QHBoxLayout;
        row->addWidget(ckActivos_TX);
        row->addWidget(ckGenericos_TX);
        row->addWidget(ckDeudores_TX);
        row->addStretch(1);
        layout->addLayout(row, 4, 0, 1, 4);
    }
    ckActivos_TX->setChecked(true);

    frPaciente = frame(u"frPaciente"_s, u"Paciente"_s);
    txtPaciente_TX = box(frPaciente, u"txtPaciente_TX"_s, u" Paciente"_s, 1, 0);
    txtChip_TX = box(frPaciente, u"txtChip_TX"_s, u" Microchip"_s, 2, 0, 100);
    txtAltaP_TX = box(frPaciente, u"txtAltaP_TX"_s, u" Desde"_s, 3, 0, 4);
    cboEspecie_SN = combo(frPaciente, u"cboEspecie_SN"_s, u" Especie"_s, 1, 2);
    cboRaza_SN = combo(frPaciente, u"cboRaza_SN"_s, u" Raza"_s, 2, 2);
    {
        auto *layout = static_cast<QGridLayout *>(frPaciente->layout());
        ckReproduccion_TX
            = Fields::check(frPaciente, u"ckReproduccion_TX"_s, QString(), u"Reproducción"_s);
        ckEsterilizado_TX
            = Fields::check(frPaciente, u"ckEsterilizado_TX"_s, QString(), u"Esterilizado"_s);
        ckPedigree_TX = Fields::check(frPaciente, u"ckPedigree_TX"_s, QString(), u"Pedigree"_s);
        auto *row = new QHBoxLayout;
        row->addWidget(ckReproduccion_TX);
        row->addWidget(ckEsterilizado_TX);
        row->addWidget(ckPedigree_TX);
        row->addStretch(1);
        layout->addLayout(row, 4, 0, 1, 4);
    }

    grid = new platform::FlexGrid(this);
    grid->setObjectName(u"grid"_s);

    for (QLineEdit *tx : { txtCliente_TX, txtPaciente_TX }) {
        connect(tx, &QLineEdit::textChanged, this, [this] { nameChanged(); });
        connect(tx, &QLineEdit::editingFinished, this, [this] {
            if (m_frm)
                m_frm->Status_Clear();
        });
    }
    auto *preview = new keys::KeyPreview(this);
    connect(preview, &keys::KeyPreview::keyPress, this,
        [this](int &keyAscii) { Form_KeyPress(keyAscii); });

    m_frm = new OvControls::Frm(this);
    connect(m_frm, &OvControls::Frm::evtAfterChild, this,
        [this](QString &sParam, bool &bCancelled) { Frm_evtAfterChild(sParam, bCancelled); });
    placeControls();
}

CC_F::~CC_F() = default;

void CC_F::resizeEvent(QResizeEvent *event)
{
    platform::Form::resizeEvent(event);
    placeControls();
}

void CC_F::placeControls()
{
    // The bars take their room as the window's margins; the frames and the grid share the rest.
    const QRect r = contentsRect();
    const int frameHeight
        = std::max(frCliente->sizeHint().height(), frPaciente->sizeHint().height());
    const int half = r.width() / 2;
    frCliente->setGeometry(r.left(), r.top(), half, frameHeight);
    frPaciente->setGeometry(r.left() + half, r.top(), r.width() - half, frameHeight);
    grid->setGeometry(
        r.left(), r.top() + frameHeight + 2, r.width(), std::max(0, r.height() - frameHeight - 2));
}

bool CC_F::readOnly() const
{
    return m_frm->nUserPermission == OvControls::up_readonly;
}

void CC_F::Form_Load()
{
    try {
        AA_M::shell().loadingModule(this, true);
        AA_M::State &s = AA_M::g();
        OvObjects::Ov_C_Universal &u = AA_M::oUniversal();
        const QString param = s.sModuleParam;
        s.nCurrentPatient = qint32(vb::Val(u.Str_SplitAndGet(param, u"|"_s, 0)));
        s.nCurrentClient = qint32(vb::Val(u.Str_SplitAndGet(param, u"|"_s, 1)));
        OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
        ado.FillControl2(cboTipo_SN,
            u"SELECT nIdTipoCliente,sTipoCliente FROM tipocliente ORDER BY sTipoCliente"_s,
            u"sTipoCliente"_s, u"nIdTipoCliente"_s, false, false, {}, true);
        ado.FillControl2(cboRaza_SN,
            u"SELECT nIdTipoRaza,sTipoRaza FROM tiporaza ORDER BY sTipoRaza"_s, u"sTipoRaza"_s,
            u"nIdTipoRaza"_s, false, false, {}, true);
        ado.FillControl2(cboEspecie_SN,
            u"SELECT nIdTipoEspecie,sTipoEspecie FROM tipoespecie ORDER BY sTipoEspecie"_s,
            u"sTipoEspecie"_s, u"nIdTipoEspecie"_s, false, false, {}, true);
        for (QComboBox *cb : { cboTipo_SN, cboRaza_SN, cboEspecie_SN })
            cb->setCurrentIndex(-1);
        setupGrids();
        if (s.bFiltroAnyos) {
            const int lastYear = int(vb::Val(u.Time_Today(true).left(4))) - 1;
            txtAltaC_TX->setText(QString::number(lastYear));
        }
        XX_M_General::setUsaSystem(ab, u"tbDetail"_s);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CC_F::Form_Load"_s);
    }
}

void CC_F::setupGrids()
{
    try {
        gd.setup(grid, this,
            { .buildSql = std::bind_front(&CC_F::gd_evtBuildSQL, this),
                .recOperation = std::bind_front(&CC_F::gd_evtRecOperation, this),
                .cancelDisplay = std::bind_front(&CC_F::gd_evtCancelDisplay, this),
                .dblClick = std::bind_front(&CC_F::gd_evtDblClick, this) },
            { .types = kTypes, .widths = kWidths });
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CC_F::setupGridssetupGrids"_s);
    }
}

void CC_F::writeBox(QLineEdit *box, const QString &text)
{
    // Written by the window itself: no search as you type; the caller loads.
    m_writing = true;
    box->setText(text);
    m_writing = false;
}

void CC_F::forceEmptyList()
{
    m_forceEmpty = true;
    gd->SendData_Db_To_Grid_Direct();
    m_forceEmpty = false;
}

void CC_F::Form_Activate()
{
    try {
        AA_M::State &s = AA_M::g();
        if (m_frm->FormCurrentState() != OvControls::fcs_Activated) {
            XX_M_General::setFormSize(this, 100, 100);
            m_frm->DataAltered(true);
            auto pump
                = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50); };
            if (s.nCurrentPatient > 0 || s.nCurrentClient > 0) {
                const bool patient = s.nCurrentPatient > 0;
                const qint32 id = patient ? s.nCurrentPatient : s.nCurrentClient;
                writeBox(patient ? txtPaciente_TX : txtCliente_TX, QString::number(id));
                reload();
                pump();
                QVariant column = patient ? u"Idp"_s : u"Idc"_s;
                gd->FFO_Find(column, QString::number(id), false, false);
                pump();
                // The named record opens by its id, whether or not its row is listed; an id
                // that names no record opens nothing.
                OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
                if (patient) {
                    const QVariant owner = ado.GetValue(
                        u"paciente"_s, u"nIdPaciente = ?"_s, QVariantList { id }, u"nIdCliente"_s);
                    if (ado.GetCount(u"paciente"_s, u"nIdPaciente = ?"_s, QVariantList { id })
                        > 0) {
                        s.nCurrentPatient = id;
                        s.nCurrentClient = qint32(vb::Val(owner.toString()));
                        openRecord(patientRecordFactory());
                    }
                } else if (ado.GetCount(u"cliente"_s, u"nIdCliente = ?"_s, QVariantList { id })
                    > 0) {
                    s.nCurrentClient = id;
                    s.nCurrentPatient = 0;
                    openRecord(clientRecordFactory());
                }
            } else {
                if (s.bListarAlInicio) {
                    reload();
                } else {
                    forceEmptyList();
                    writeBox(txtCliente_TX, u"*"_s);
                }
                m_frm->Focus(txtCliente_TX, true);
            }
        }
        if (bFindPatient) {
            bFindPatient = false;
            gd->RefreshData();
            QVariant column = u"Idp"_s;
            gd->FFO_Find(column, QString::number(s.nCurrentPatient), false, false);
            m_frm->Focus(txtPaciente_TX, true);
        }
        if (bFindClient) {
            bFindClient = false;
            gd->RefreshData();
            QVariant column = u"Idc"_s;
            gd->FFO_Find(column, QString::number(s.nCurrentClient), false, false);
        }
        bFilterChanged = false;
        AA_M::shell().loadingModule(this, false);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CC_F::Form_Activate"_s);
    }
}

void CC_F::Form_Unload(int &)
{
    m_reloadQueued = false;
    gd.reset();
}

void CC_F::reload()
{
    // A load now serves every change still waiting.
    m_reloadQueued = false;
    XX_M_General::reloadList(gd, u"CC_F::reload"_s);
}

void CC_F::nameChanged()
{
    if (m_writing)
        return;
    bFilterChanged = true;
    if (!AA_M::g().bBusquedaDinamica || !gd || m_reloadQueued)
        return;
    // A burst of changes (a paste, fast typing) loads once, after the last.
    m_reloadQueued = true;
    QTimer::singleShot(0, this, [this] {
        if (m_reloadQueued && gd)
            reload();
    });
}

void CC_F::Form_KeyPress(int &KeyAscii)
{
    if (KeyAscii != keys::vbKeyReturn)
        return;
    KeyAscii = 0;
    QWidget *focus = QApplication::focusWidget();
    if (focus == txtCliente_TX || focus == txtPaciente_TX) {
        nameBoxEnter(focus == txtCliente_TX);
        return;
    }
    reload();
}

void CC_F::nameBoxEnter(bool clientBox)
{
    if (!gd)
        return;
    if (gd->RecordsQy() == 1 && !gd->EmptyGrid() && !bFilterChanged) {
        gd->Focus(false);
        if (clientBox)
            openClientRecord();
        else
            openPatientRecord();
        return;
    }
    reload();
    bFilterChanged = false;
    if (gd && gd->RecordsQy() == 1 && !gd->EmptyGrid())
        XX_M_Message::message(2, 223);
}

qint32 CC_F::cellId(const QString &column)
{
    if (!gd || gd->EmptyGrid())
        return 0;
    return qint32(vb::Val(gd->CellText(column)));
}

bool CC_F::openRecord(const RecordFactory &factory)
{
    if (!factory)
        return false;
    const platform::ui::WaitPointer wait;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
    platform::Form *record = factory();
    return record && m_frm->FormChild(record);
}

// The current row's client and patient become the program's current ones (none on an empty
// list, from which a consult-only right may not open a new record).
bool CC_F::takeCurrentRow()
{
    AA_M::State &s = AA_M::g();
    if (!gd || gd->EmptyGrid()) {
        if (readOnly())
            return false;
        s.nCurrentClient = 0;
        s.nCurrentPatient = 0;
    } else {
        s.nCurrentClient = cellId(u"Idc"_s);
        s.nCurrentPatient = cellId(u"Idp"_s);
    }
    return true;
}

void CC_F::openClientRecord()
{
    if (takeCurrentRow())
        openRecord(clientRecordFactory());
}

bool CC_F::openPatientRecord()
{
    return takeCurrentRow() && openRecord(patientRecordFactory());
}

void CC_F::gd_evtRecOperation(int op, bool &RV_bSuccess)
{
    // A consult-only right refuses every operation that could change a record.
    if (readOnly() && op != OvControls::rop_Consult) {
        XX_M_Message::message(4, 110);
        RV_bSuccess = false;
        return;
    }
    switch (op) {
    case OvControls::rop_Delete:
        deactivate();
        RV_bSuccess = true;
        break;
    case OvControls::rop_Edit:
        if (gd && gd->nColWithItemSelected == 1)
            openClientRecord();
        else if (gd && gd->nColWithItemSelected == 21)
            openPatientRecord();
        break;
    default:
        RV_bSuccess = true;
        break;
    }
}

void CC_F::deactivate()
{
    if (!gd || gd->EmptyGrid())
        return;
    const QString yes = XX_M_Message::messageText(307);
    const bool clientActive = gd->CellText(u"C/A"_s) == yes;
    const bool patientActive = gd->CellText(u"P/A"_s) == yes;
    const qint32 idc = cellId(u"Idc"_s);
    const qint32 idp = cellId(u"Idp"_s);
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    if (patientActive) {
        if (!XX_M_Message::message(6, 118).toBool())
            return;
        try {
            ado.RecUpdate(u"paciente"_s, u"bActivo"_s, QVariantList { 0 }, u"nIdPaciente = ?"_s,
                QVariantList { idp });
        } catch (const OvError &e) {
            platform::Err::set(e);
            XX_M_General::errorReport(u"CC_F::gd_evtRecOperation"_s);
        }
        return;
    }
    if (!clientActive) {
        XX_M_Message::message(4, 145);
        return;
    }
    if (!XX_M_Message::message(6, 117).toBool())
        return;
    // The client and all its patients go together or not at all.
    SaveUnit::save(u"CC_F::gd_evtRecOperation"_s, [&] {
        ado.RecUpdate(u"cliente"_s, u"bActivo"_s, QVariantList { 0 }, u"nIdCliente = ?"_s,
            QVariantList { idc });
        ado.RecUpdate(u"paciente"_s, u"bActivo"_s, QVariantList { 0 }, u"nIdCliente = ?"_s,
            QVariantList { idc });
    });
}

void CC_F::gd_evtDblClick(bool bWasOverColumnTitles, bool &)
{
    if (bWasOverColumnTitles || !gd)
        return;
    if (readOnly()) {
        XX_M_Message::message(4, 110);
        return;
    }
    const QString title = gd->CellText(gd->MouseCol(), 0);
    if (title == XX_M_Message::messageText(303))
        openClientRecord();
    else if (title == XX_M_Message::messageText(304))
        openPatientRecord();
}

void CC_F::Frm_evtAfterChild(const QString &sParam, bool bCancelled)
{
    if (bCancelled)
        return;
    if (sParam == u"SeePatient"_s) {
        // The closing record stopped the main window's painting for the record that opens;
        // when none opens, it paints again now.
        if (!openPatientRecord())
            AA_M::oUniversal().App_LockWindow(AA_M::shell().mainWidget(), false);
    } else if (sParam == u"SeeClient"_s) {
        openClientRecord();
    }
}

void CC_F::clearFilters()
{
    for (QLineEdit *tx : { txtCliente_TX, txtPaciente_TX, txtCodigo_TX, txtPoblacion_TX, txtChip_TX,
             txtAltaC_TX, txtAltaP_TX })
        writeBox(tx, {});
    for (QComboBox *cb : { cboTipo_SN, cboEspecie_SN, cboRaza_SN }) {
        cb->setCurrentIndex(-1);
        cb->setEditText({});
    }
    ckActivos_TX->setChecked(true);
    for (QCheckBox *ck :
        { ckGenericos_TX, ckDeudores_TX, ckReproduccion_TX, ckEsterilizado_TX, ckPedigree_TX })
        ck->setChecked(false);
    if (AA_M::g().bListarAlInicio) {
        reload();
    } else {
        m_reloadQueued = false;
        forceEmptyList();
        writeBox(txtCliente_TX, u"*"_s);
        m_frm->SelectText(txtCliente_TX, u"*"_s);
    }
    m_frm->Focus(txtCliente_TX, true);
}

void CC_F::printList()
{
    if (!gd)
        return;
    const AA_M::State &s = AA_M::g();
    QString title = u"Clientes y Pacientes"_s;
    gd->SendData_Grid_To_VsPrinter(XX_F_Viewer::vp(), platform::printing::currentPrinterName(),
        title, s.sNombreSucursal + u" ("_s + QString::number(s.nIdSucursal) + u")"_s, {}, {}, false,
        false, false, u"Arial"_s, 8, {}, 10000, 4);
}

void CC_F::ab_ToolClick(const QString &tool)
{
    if (readOnly() && (tool == u"bnClientNew"_s || tool == u"bnPetNew"_s)) {
        XX_M_Message::message(4, 110);
        return;
    }
    AA_M::State &s = AA_M::g();
    const QString idp = QString::number(cellId(u"Idp"_s));
    const QString idc = QString::number(cellId(u"Idc"_s));
    if (tool == u"bnHelp"_s) {
        AA_M::oUniversal().App_HtmlHelp(u"ClientePaciente.htm"_s);
    } else if (tool == u"bnVidSearch"_s) {
        XX_M_General::showVideoTutorial(u"cc-1"_s);
    } else if (tool == u"bnVidNewClient"_s) {
        XX_M_General::showVideoTutorial(u"cc-2"_s);
    } else if (tool == u"bnVidNewPatient"_s) {
        XX_M_General::showVideoTutorial(u"cc-3"_s);
    } else if (tool == u"bnQuotation"_s) {
        XX_M_Module::ShellMod(u"presupuesto"_s, idp + u"|"_s + idc + u"|"_s);
    } else if (tool == u"bnInvoice"_s) {
        XX_M_Module::ShellMod(u"albaran"_s, idp + u"|"_s + idc);
    } else if (tool == u"bnReceipt"_s) {
        XX_M_Module::ShellMod(u"factura"_s, idp + u"|"_s + idc);
    } else if (tool == u"bnEmail"_s) {
        XX_M_Module::ShellMod(u"correoe"_s, u"|1|"_s + recipientsCondition());
    } else if (tool == u"bnSms"_s) {
        XX_M_Module::ShellMod(u"sms"_s, u"1|"_s + recipientsCondition());
    } else if (tool == u"bnRefresh"_s) {
        if (gd)
            gd->DoAction(OvControls::ga_refresh);
    } else if (tool == u"bnOptions"_s) {
        if (gd)
            gd->DoAction(OvControls::ga_options);
    } else if (tool == u"bnList"_s) {
        printList();
    } else if (tool == u"bnCFilters"_s) {
        clearFilters();
    } else if (tool == u"bnClient"_s) {
        openClientRecord();
    } else if (tool == u"bnClientNew"_s) {
        s.nCurrentClient = 0;
        openRecord(clientRecordFactory());
    } else if (tool == u"bnPet"_s) {
        openPatientRecord();
    } else if (tool == u"bnPetNew"_s) {
        s.nCurrentClient = cellId(u"Idc"_s);
        s.nCurrentPatient = 0;
        openRecord(patientRecordFactory());
    } else if (tool == u"bnDelete"_s) {
        if (gd)
            gd->DoAction(OvControls::ga_delete);
    } else if (tool == u"bnLeft"_s) {
        if (gd)
            gd->DoAction(OvControls::ga_scrollleft);
    } else if (tool == u"bnRight"_s) {
        if (gd)
            gd->DoAction(OvControls::ga_scrollright);
    } else if (tool == u"bnUp"_s) {
        if (gd)
            gd->DoAction(OvControls::ga_scrollup);
    } else if (tool == u"bnDown"_s) {
        if (gd)
            gd->DoAction(OvControls::ga_scrolldown);
    }
}

void CC_F::showClient(qint32 nIdCliente, bool wasNew)
{
    if (wasNew) {
        clearFilters();
        // Written by the program: the list loads once, below, and keeps the found row.
        const QSignalBlocker quiet(txtCliente_TX);
        txtCliente_TX->setText(AA_M::g().bListarAlInicio ? u"*"_s : QString::number(nIdCliente));
    }
    if (!gd)
        return;
    gd->SendData_Db_To_Grid_Direct();
    QVariant column = u"Idc"_s;
    gd->FFO_Find(column, QString::number(nIdCliente), false, false);
}

void CC_F::showPatient(qint32 nIdPaciente, qint32 nIdCliente, bool wasNew)
{
    const AA_M::State &s = AA_M::g();
    if (wasNew) {
        clearFilters();
        txtPaciente_TX->setText(s.bListarAlInicio ? u"*"_s : QString::number(nIdPaciente));
        if (!s.bListarAlInicio)
            txtCliente_TX->setText(QString::number(nIdCliente));
    }
    if (!gd)
        return;
    gd->SendData_Db_To_Grid_Direct();
    QVariant column = u"Idp"_s;
    gd->FFO_Find(column, QString::number(nIdPaciente), false, false);
}

bool CC_F::showsOther(const QString &column, qint32 id) const
{
    if (id <= 0 || !gd)
        return false;
    return (gd->EmptyGrid() ? 0 : qint32(vb::Val(gd->CellText(column)))) != id;
}

void CC_F::findClientLater(qint32 nIdCliente)
{
    if (showsOther(u"Idc"_s, nIdCliente)) {
        bFindClient = true;
        AA_M::g().nCurrentClient = nIdCliente;
    }
}

void CC_F::findPatientLater(qint32 nIdPaciente)
{
    if (showsOther(u"Idp"_s, nIdPaciente)) {
        bFindPatient = true;
        AA_M::g().nCurrentPatient = nIdPaciente;
    }
}

bool CC_F::activeOnly() const
{
    return ckActivos_TX->isChecked();
}

} // namespace Kivora
