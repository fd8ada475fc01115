#include "CN_F_TAnalisis.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "CN_ConsultationHost.h"
#include "CN_M.h"
#include "XX_C_Rtf.h"
#include "XX_F_Viewer.h"
#include "XX_M_General.h"
#include "XX_M_Informes.h"
#include "XX_M_Message.h"
#include "kit/SaveUnit.h"
#include "kit/Toolbar.h"

#include "controls/forms/Frm.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/text/Rtf.h"
#include "platform/core/ui/WaitPointer.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/print/PaperForms.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/FlexGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace vb = platform::vb;

namespace {

// Grid columns, counted from 1 as the grid counts them.
enum Col {
    cId = 1,
    cIdac,
    cDeterminacion,
    cUn,
    cPerros,
    cGatos,
    cTecnica,
    cResultado,
    cObservaciones,
    cImprimir
};

// The grid and the scroll bar its grid object set beside it, over the rectangle.
void placeGrid(platform::FlexGrid *grid, const QRect &r)
{
    auto *bar = grid->parentWidget() ? grid->parentWidget()->findChild<QScrollBar *>(
                    grid->objectName() + u"_scroll"_s, Qt::FindDirectChildrenOnly)
                                     : nullptr;
    if (!bar || !bar->isVisibleTo(grid->parentWidget())) {
        grid->setGeometry(r);
        return;
    }
    const int w = bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    grid->setGeometry(r.adjusted(0, 0, -w, 0));
    bar->setGeometry(r.right() - w + 1, r.top(), w, r.height());
}
} // namespace

CN_F_TAnalisis::Species CN_F_TAnalisis::speciesKind(const QString &sTipoEspecie)
{
    if (sTipoEspecie.isEmpty())
        return Species::Other;
    if (XX_M_Informes::isSpeciesWord(sTipoEspecie, 298))
        return Species::Canine;
    if (XX_M_Informes::isSpeciesWord(sTipoEspecie, 297))
        return Species::Feline;
    if (XX_M_Informes::isSpeciesWord(sTipoEspecie, 299))
        return Species::Equine;
    return Species::Other;
}

QString CN_F_TAnalisis::columnWidths(bool bTecnica, bool bObservaciones, Species species)
{
    const bool oneRange = species == Species::Canine || species == Species::Feline;
    const QString pair = species == Species::Canine ? u"11,0"_s
        : species == Species::Feline                ? u"0,11"_s
                                                    : u"0,0"_s;
    QString first;
    QString last;
    if (bTecnica && bObservaciones) {
        first = u"0,0,20,7,"_s;
        last = oneRange ? u",15,15,24,8"_s : u",15,15,35,8"_s;
    } else if (bTecnica) {
        first = u"0,0,31,7,"_s;
        last = oneRange ? u",20,23,0,8"_s : u",26,28,0,8"_s;
    } else if (bObservaciones) {
        first = u"0,0,20,7,"_s;
        last = oneRange ? u",0,20,34,8"_s : u",0,20,45,8"_s;
    } else {
        first = u"0,0,28,7,"_s;
        last = oneRange ? u",0,46,0,8"_s : u",0,57,0,8"_s;
    }
    return first + pair + last;
}

CN_F_TAnalisis::CN_F_TAnalisis(ConsultationHost *list)
    : m_list(list)
{
    setObjectName(u"CN_F_TAnalisis"_s);
    setCaption(u"Análisis"_s);
    setMDIChild(true);
    resize(780, 560);

    static const kit::Tool tools[] = {
        { "bnHelp", "Ayuda" },
        { .name = "bnInvoice", .caption = "Albaranes", .separator = true, .module = "albaran" },
        { .name = "bnReceipt", .caption = "Facturas", .module = "factura" },
        { "bnPrint", "Presentación Preliminar", nullptr, {}, true },
        { "bnRefresh", "Refrescar", nullptr, {}, true },
        { "bnOptions", "Opciones de despliegue" },
        { "bnList", "Listado para impresión" },
        { "bnConsult", "Consulta", nullptr, {}, true },
        { "bnEdit", "Modificación" },
        { "bnDelete", "Eliminar" },
        { "bnLeft", "Moverse hacia la Izquierda", nullptr, {}, true },
        { "bnRight", "Moverse hacia la Derecha" },
        { "bnDown", "Moverse hacia abajo" },
        { "bnUp", "Moverse hacia arriba" },
    };
    ab = kit::toolbar(this, u"ab"_s, u"tbBasic"_s, tools,
        std::bind_front(&CN_F_TAnalisis::ab_ToolClick, this), u"Basic"_s);

    statusbar = new platform::Bar(this);
    statusbar->setObjectName(u"statusbar"_s);
    statusbar->addBand(u"Status"_s, platform::BandKind::Status);
    statusbar->addTool(u"Status"_s, u"pnDescripcion"_s, {});
    statusbar->addTool(u"Status"_s, u"pnProgreso"_s, {});

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(u"SSTab1"_s);
    auto *tab0 = new QWidget;
    auto *tab1 = new QWidget;
    SSTab1->addTab(tab0, u"Análisis"_s);
    SSTab1->addTab(tab1, u"Detalle"_s);

    m_lblTipo = new QLabel(u" Tipo"_s, tab0);
    cboTipoAnalisis_SC = new QComboBox(tab0);
    cboTipoAnalisis_SC->setObjectName(u"cboTipoAnalisis_SC"_s);
    connect(cboTipoAnalisis_SC, &QComboBox::activated, this,
        [this](int) { cboTipoAnalisis_SC_Click(); });
    gridAnalisis = new platform::FlexGrid(tab0);
    gridAnalisis->setObjectName(u"gridAnalisis"_s);
    m_lblComentarios = new QLabel(u" Comentarios"_s, tab0);
    txtComentarios_TX = new QPlainTextEdit(tab0);
    txtComentarios_TX->setObjectName(u"txtComentarios_TX"_s);
    platform::Control(txtComentarios_TX).setTag(u"mComentarios"_s);
    connect(txtComentarios_TX, &QPlainTextEdit::textChanged, this,
        [this] { txtComentarios_TX_Change(); });
    ckImprimirComentario_TX = new QCheckBox(u"Imprimir"_s, tab0);
    ckImprimirComentario_TX->setObjectName(u"ckImprimirComentario_TX"_s);

    static const kit::Tool editorTools[] = {
        { "bnSearch", "Buscar" },
        { "bnNew", "Nuevo" },
        { "bnCut", "Cortar" },
        { "bnCopy", "Copiar" },
        { "bnPaste", "Pegar" },
        { "bnFont", "Letra" },
        { "bnBold", "Negrita" },
        { "bnItalic", "Itálica" },
        { "bnUnderline", "Subrayado" },
        { "bnLeft", "Izquierda" },
        { "bnJustify", "Centrar" },
        { "bnRight", "Derecha" },
    };
    abEditor = kit::toolbar(tab1, u"abEditor"_s, u"tbStandard"_s, editorTools, {}, u"Tabla"_s);
    txtDetalle_NR = new QTextEdit(tab1);
    txtDetalle_NR->setObjectName(u"txtDetalle_NR"_s);

    m_frm = new OvControls::Frm(this);
}

CN_F_TAnalisis::~CN_F_TAnalisis() = default;

void CN_F_TAnalisis::resizeEvent(QResizeEvent *event)
{
    platform::Form::resizeEvent(event);
    placeControls();
}

void CN_F_TAnalisis::placeControls()
{
    if (!SSTab1)
        return;
    SSTab1->setGeometry(contentsRect().adjusted(2, 2, -2, -2));
    const QRect page = SSTab1->widget(0)->rect();
    const int w = page.width();
    const int h = page.height();
    m_lblTipo->setGeometry(8, 8, 50, 22);
    cboTipoAnalisis_SC->setGeometry(60, 8, std::min(320, w - 68), 22);
    const int commentHeight = 70;
    placeGrid(gridAnalisis, QRect(8, 38, w - 16, std::max(60, h - 38 - commentHeight - 30)));
    const int top = h - commentHeight - 8;
    m_lblComentarios->setGeometry(8, top - 22, 100, 20);
    ckImprimirComentario_TX->setGeometry(w - 100, top - 22, 92, 20);
    txtComentarios_TX->setGeometry(8, top, w - 16, commentHeight);
    if (QWidget *detail = txtDetalle_NR->parentWidget())
        txtDetalle_NR->setGeometry(detail->contentsRect().adjusted(4, 4, -4, -4));
}

void CN_F_TAnalisis::Form_Load()
{
    try {
        AA_M::shell().loadingModule(this, true);
        m_frm->setStartupPosition(OvControls::sp_centerrelative);
        const OvControls::Frm *listFrm = m_list ? m_list->frm() : nullptr;
        m_frm->nUserPermission = listFrm ? listFrm->nUserPermission : OvControls::up_readonly;
        AA_M::State &s = AA_M::g();

        gd.setup(gridAnalisis, this,
            { .buildSql = std::bind_front(&CN_F_TAnalisis::gd_evtBuildSQL, this),
                .recOperation = std::bind_front(&CN_F_TAnalisis::gd_evtRecOperation, this),
                .afterDisplay = std::bind_front(&CN_F_TAnalisis::gd_evtAfterDisplay, this) },
            { .types = u"nntttttttk"_s, .editableCells = true });
        gd->setColsRequired(u"3"_s);
        gd->setColsFixed(3);
        gd->setColsMaxLength(u"40,10,20,20,50,50,50"_s);
        gd->nInTab = 0;

        const int op = m_list && m_list->grid() ? int(m_list->grid()->RecOperation())
                                                : int(OvControls::rop_Consult);
        m_editable = op == OvControls::rop_Insert
            || (op != OvControls::rop_Consult && !s.bConsultasInalterables);
        m_frm->Ctls_Enable({}, -1, m_editable);
        gd->setEnabled(m_editable);
        if (m_list)
            m_list->setPageWritable(m_editable);

        OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
        ado.FillControl2(cboTipoAnalisis_SC,
            u"SELECT nIdTipoAnalisis,sTipoAnalisis FROM tipoanalisis ORDER BY sTipoAnalisis"_s,
            u"sTipoAnalisis"_s, u"nIdTipoAnalisis"_s, false, false, {}, false, false);
        cboTipoAnalisis_SC->setCurrentIndex(-1);

        CN_M::Current &c = CN_M::current();
        if (c.nCurrentConsultation == 0 && m_list) {
            m_list->consultationInsert(s.nCurrentClient, s.nCurrentPatient);
            m_insertedHere = true;
        }
        m_species
            = ado.GetValue(u"paciente LEFT JOIN tipoespecie"
                           u" ON paciente.nIdTipoEspecie=tipoespecie.nIdTipoEspecie"_s,
                     u"nIdPaciente=?"_s, QVariantList { s.nCurrentPatient }, u"sTipoEspecie"_s)
                  .toString();
        XX_M_General::setUsaSystem(ab, u"tbBasic"_s);
        placeControls();
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CN_M_Analisis::Form_Load"_s);
    }
}

void CN_F_TAnalisis::Form_Activate()
{
    try {
        if (m_frm->FormCurrentState() != OvControls::fcs_Activated) {
            XX_M_General::setFormSize(this, 100, 100);
            m_rtf = new XX_C_Rtf(this);
            m_rtf->Init(this, txtDetalle_NR, this, abEditor);
            OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
            const qint32 id = CN_M::current().nCurrentConsultation;
            QString detail = ado.GetValue(u"consulta"_s, u"nIdConsulta=?"_s, QVariantList { id },
                                    u"rDetalle"_s)
                                 .toString();
            detail.replace(u"<comma>"_s, u","_s);
            if (platform::rtf::isRtf(detail.toLatin1()))
                platform::rtf::read(detail.toLatin1(), *txtDetalle_NR->document());
            else
                txtDetalle_NR->setPlainText(detail);
            const QString panel
                = ado.GetValue(
                         u"((cnsanalisis "
                         u" LEFT JOIN tipoanalisisitem ON"
                         u" cnsanalisis.nIdTipoAnalisisItem=tipoanalisisitem.nIdTipoAnalisisItem)"
                         u" LEFT JOIN tipoanalisis ON"
                         u" tipoanalisisitem.nIdTipoAnalisis=tipoanalisis.nIdTipoAnalisis)"_s,
                         u" cnsanalisis.nIdConsulta=?"_s, QVariantList { id }, u"sTipoAnalisis"_s)
                      .toString();
            if (!panel.isEmpty()) {
                m_frm->CBoxProperty_Set(cboTipoAnalisis_SC, OvControls::sCboItemToSelect, panel);
                m_panelId = qint32(
                    vb::Val(m_frm->CBoxProperty_Get(cboTipoAnalisis_SC, OvControls::nCboGetItemData)
                                .toString()));
                gd->SendData_Db_To_Grid();
                txtComentarios_TX->setPlainText(ado.GetValue(u"consulta"_s, u"nIdConsulta=?"_s,
                                                       QVariantList { id }, u"mComentarios"_s)
                                                    .toString());
                cboTipoAnalisis_SC->setEnabled(false);
            } else {
                m_frm->Focus(txtComentarios_TX, true);
            }
            if (m_frm->nUserPermission == OvControls::up_readonly)
                gd->setEnabled(false);
        }
        AA_M::shell().loadingModule(this, false);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CN_F_Analisis::Form_Activate"_s);
    }
}

void CN_F_TAnalisis::cboTipoAnalisis_SC_Click()
{
    try {
        if (cboTipoAnalisis_SC->currentText().isEmpty())
            return;
        analysisDisplay();
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CN_F_Analisis::cboTipoAnalisis_SC_Click"_s);
    }
}

void CN_F_TAnalisis::analysisDisplay()
{
    const platform::ui::WaitPointer wait;
    m_panelId = qint32(vb::Val(
        m_frm->CBoxProperty_Get(cboTipoAnalisis_SC, OvControls::nCboGetItemData).toString()));
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    const qint32 id = CN_M::current().nCurrentConsultation;
    const QVariant existing = ado.GetValue(u"cnsanalisis LEFT JOIN tipoanalisisitem"
                                           u" ON cnsanalisis.nIdTipoAnalisisItem"
                                           u"=tipoanalisisitem.nIdTipoAnalisisItem"_s,
        u"nIdTipoAnalisis=? AND nIdConsulta=?"_s, QVariantList { m_panelId, id });
    if (vb::Val(existing.toString()) == 0 && m_editable) {
        // The rows carry this consultation from their insert, so no other workstation's
        // rows are ever taken.
        const bool stored = SaveUnit::save(u"CN_F_Analisis::analysisDisplay"_s,
            [&] {
                platform::ado::Recordset rs;
                if (ado.GetRs(
                        u"SELECT nIdTipoAnalisisItem FROM tipoanalisisitem WHERE nIdTipoAnalisis=?"
                        u" ORDER BY nIdTipoAnalisisItem"_s,
                        QVariantList { m_panelId }, rs)) {
                    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
                        ado.RecInsert(u"cnsanalisis"_s,
                            u"bImprimir,nIdTipoAnalisisItem,nIdConsulta"_s,
                            QVariantList { 0, rs.value(0), id });
                }
            },
            {}, { .box = true });
        if (!stored) {
            cboTipoAnalisis_SC->setCurrentIndex(-1);
            m_panelId = 0;
            return;
        }
        cboTipoAnalisis_SC->setEnabled(false);
    } else if (vb::Val(existing.toString()) != 0) {
        cboTipoAnalisis_SC->setEnabled(false);
    }
    gd->SendData_Db_To_Grid();
}

void CN_F_TAnalisis::gd_evtBuildSQL(
    QString &RV_sSQL, QString &RV_sReplacingFlds, QVariantList &RV_vValues)
{
    try {
        RV_sSQL = u"SELECT "_s + u" tipoanalisisitem.nIdTipoAnalisisItem AS [Id] "_s
            + u" ,cnsanalisis.nIdCnsAnalisis AS [nIdac] "_s
            + u" ,tipoanalisisitem.sDeterminacion AS [Determinación] "_s
            + u" ,tipoanalisisitem.sUnidades AS [Un] "_s
            + u" ,tipoanalisisitem.sValorPerros AS [V Perros] "_s
            + u" ,tipoanalisisitem.sValorGatos AS [V Gatos] "_s
            + u" ,cnsanalisis.sTecnica AS [Técnica] "_s
            + u" ,cnsanalisis.sResultado AS [Resultado] "_s
            + u" ,cnsanalisis.sObservaciones AS [Observaciones] "_s
            + u" ,cnsanalisis.bImprimir AS [Imprimir] "_s + u" FROM tipoanalisisitem "_s
            + u" LEFT JOIN cnsanalisis ON"
              u" tipoanalisisitem.nIdTipoAnalisisItem=cnsanalisis.nIdTipoAnalisisItem "_s
            + u" WHERE tipoanalisisitem.nIdTipoAnalisis=?"_s
            + u" AND ( cnsanalisis.nIdConsulta=? )"_s;
        RV_vValues = { m_panelId, CN_M::current().nCurrentConsultation };
        RV_sReplacingFlds = u"cnsanalisis.sTecnica,cnsanalisis.sResultado"_s;
        defineCols();
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CN_F_Analisis::gd_evtBuildSQL"_s);
    }
}

void CN_F_TAnalisis::defineCols()
{
    try {
        const auto [t, o] = panelFlags();
        gd->setColsWidthPercent(columnWidths(t, o, speciesKind(m_species)));
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CN_F_Analisis::defineCols"_s);
    }
}

std::pair<bool, bool> CN_F_TAnalisis::panelFlags()
{
    // Every load of the grid asks for them; they change only through this page.
    if (m_flagsPanel != m_panelId || m_panelId == 0) {
        platform::ado::Recordset rs;
        AA_M::oAdo().GetRs(u"SELECT bTecnica, bObservaciones FROM tipoanalisis"
                           u" WHERE nIdTipoAnalisis=?"_s,
            QVariantList { m_panelId }, rs);
        const bool found = !rs.Eof();
        m_flags = { found && vb::Val(rs.Fields(0).Value().toString()) != 0,
            found && vb::Val(rs.Fields(1).Value().toString()) != 0 };
        m_flagsPanel = m_panelId;
    }
    return m_flags;
}

void CN_F_TAnalisis::gd_evtAfterDisplay()
{
    // Hiding a column in the options dialog keeps it hidden for the panel; a page that may
    // not write leaves the panel alone.
    if (!m_editable || m_panelId == 0 || !gd)
        return;
    try {
        OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
        const QVariantList panel { m_panelId };
        const int t = gd->ColsHidden(int(cTecnica)) == u"1"_s ? 0 : 1;
        const int o = gd->ColsHidden(int(cObservaciones)) == u"1"_s ? 0 : 1;
        const auto [storedTecnica, storedObservaciones] = panelFlags();
        const int storedT = storedTecnica ? 1 : 0;
        const int storedO = storedObservaciones ? 1 : 0;
        if (t == storedT && o == storedO)
            return;
        ado.RecUpdate(u"tipoanalisis"_s, u"bTecnica,bObservaciones"_s, QVariantList { t, o },
            u"nIdTipoAnalisis=?"_s, panel);
        m_flags = { t != 0, o != 0 };
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CN_F_Analisis::gd_evtAfterDisplay"_s);
    }
}

void CN_F_TAnalisis::gd_evtRecOperation(int op, bool &RV_bSuccess)
{
    if (op == OvControls::rop_Consult) {
        RV_bSuccess = true;
        return;
    }
    if (!m_editable) {
        XX_M_Message::message(4, 110);
        RV_bSuccess = false;
        return;
    }
    if (op == OvControls::rop_Delete) {
        RV_bSuccess = deleteRow();
        return;
    }
    RV_bSuccess = SaveUnit::save(
        u"CN_F_Analisis::gd_evtRecOperation"_s,
        [&] {
            if (op == OvControls::rop_Insert)
                insertRow();
            else if (op == OvControls::rop_Edit)
                editRow();
        },
        [&] {
            if (op == OvControls::rop_Insert) {
                gd->setNId(0);
                gd->setCellText(int(cIdac), -1, QString());
            }
        },
        { .box = true });
}

void CN_F_TAnalisis::insertRow()
{
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    const QString no = ado.Translate(u"No"_s);
    const QString print = gd->CellText(int(cImprimir)).trimmed();
    const int p = print.isEmpty() || print.compare(no, Qt::CaseInsensitive) == 0 ? 0 : 1;
    const qint32 item = ado.RecInsert(u"tipoanalisisitem"_s,
        u"nIdTipoAnalisis,sDeterminacion,sUnidades,sValorPerros,sValorGatos"_s,
        QVariantList { m_panelId, gd->CellText(int(cDeterminacion)), gd->CellText(int(cUn)),
            gd->CellText(int(cPerros)), gd->CellText(int(cGatos)) });
    if (item == 0)
        platform::Err::raise(platform::errInvalidProcedureCall, u"tipoanalisisitem"_s);
    const qint32 result = ado.RecInsert(u"cnsanalisis"_s,
        u"nIdTipoAnalisisItem,nIdConsulta,sTecnica,sResultado,sObservaciones,bImprimir"_s,
        QVariantList { item, CN_M::current().nCurrentConsultation, gd->CellText(int(cTecnica)),
            gd->CellText(int(cResultado)), gd->CellText(int(cObservaciones)), p });
    if (result == 0)
        platform::Err::raise(platform::errInvalidProcedureCall, u"cnsanalisis"_s);
    gd->setNId(item);
    gd->setCellText(int(cIdac), -1, QString::number(result));
}

void CN_F_TAnalisis::editRow()
{
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    const QString no = ado.Translate(u"No"_s);
    const QString print = gd->CellText(int(cImprimir)).trimmed();
    const int p = print.compare(no, Qt::CaseInsensitive) == 0 || print.isEmpty() ? 0 : 1;
    const qint32 item = gd->nId(OvControls::rp_Current);
    const qint32 idac = qint32(vb::Val(gd->CellText(int(cIdac))));
    const QVariantList result { item, CN_M::current().nCurrentConsultation,
        gd->CellText(int(cTecnica)), gd->CellText(int(cResultado)),
        gd->CellText(int(cObservaciones)), p };
    const QString resultFields
        = u"nIdTipoAnalisisItem,nIdConsulta,sTecnica,sResultado,sObservaciones,bImprimir"_s;
    const qint32 n = idac > 0 ? ado.RecUpdate(u"cnsanalisis"_s, resultFields, result,
                         u"nIdCnsAnalisis=?"_s, QVariantList { idac })
                              : 0;
    if (n == 0) {
        const qint32 idNew = ado.RecInsert(u"cnsanalisis"_s, resultFields, result);
        if (idNew == 0)
            platform::Err::raise(platform::errInvalidProcedureCall, u"cnsanalisis"_s);
        gd->setCellText(int(cIdac), -1, QString::number(idNew));
    }
    const QString itemFields
        = u"nIdTipoAnalisis,sDeterminacion,sUnidades,sValorPerros,sValorGatos"_s;
    const QVariantList itemValues { m_panelId, gd->CellText(int(cDeterminacion)),
        gd->CellText(int(cUn)), gd->CellText(int(cPerros)), gd->CellText(int(cGatos)) };
    const qint32 m = ado.RecUpdate(u"tipoanalisisitem"_s, itemFields, itemValues,
        u"nIdTipoAnalisisItem=?"_s, QVariantList { item });
    if (m == 0 && ado.RecInsert(u"tipoanalisisitem"_s, itemFields, itemValues) == 0)
        platform::Err::raise(platform::errInvalidProcedureCall, u"tipoanalisisitem"_s);
}

bool CN_F_TAnalisis::deleteRow()
{
    // The last determination of a panel stays; removing one takes its results out of every
    // consultation, so only the master group may, and only after a confirmation.
    if (gd->RecordsQy() < 2) {
        XX_M_Message::message(4, 145);
        return false;
    }
    if (!XX_M_General::isMasterUser(true))
        return false;
    if (!XX_M_Message::message(6, 144).toBool())
        return false;
    const qint32 item = gd->nId(OvControls::rp_Current);
    if (item <= 0)
        return false;
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    return SaveUnit::save(u"CN_F_Analisis::gd_evtRecOperation"_s,
        [&] {
            ado.Execute(
                u"DELETE FROM cnsanalisis WHERE nIdTipoAnalisisItem=?"_s, QVariantList { item });
            ado.Execute(u"DELETE FROM tipoanalisisitem WHERE nIdTipoAnalisisItem=?"_s,
                QVariantList { item });
        },
        {}, { .box = true });
}

void CN_F_TAnalisis::txtComentarios_TX_Change()
{
    ckImprimirComentario_TX->setChecked(!txtComentarios_TX->toPlainText().trimmed().isEmpty());
}

void CN_F_TAnalisis::Form_QueryUnload(int &, int)
{
    CN_M::Current &c = CN_M::current();
    if (c.nCurrentConsultation == 0)
        return;
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    const QVariantList id { c.nCurrentConsultation };
    const QString procedure = u"CN_F_Analisis::Form_QueryUnload"_s;
    if (cboTipoAnalisis_SC->currentText().isEmpty() && m_insertedHere) {
        // The opening stored a consultation that never got a panel.
        const bool deleted = SaveUnit::save(procedure,
            [&] { ado.Execute(u"DELETE FROM consulta WHERE nIdConsulta=?"_s, id); }, {},
            { .box = true });
        if (deleted && m_list)
            m_list->setPageWritable(false);
        return;
    }
    if (!m_editable)
        return;
    SaveUnit::save(procedure,
        [&] {
            QString obs = ado.GetValue(u"consulta"_s, u"nIdConsulta=?"_s, id, u"sObservaciones"_s)
                              .toString();
            if (obs.isEmpty())
                obs = cboTipoAnalisis_SC->currentText();
            c.sCurrentConsultationObs = obs;
            QString rtf = m_rtf ? m_rtf->getContent() : QString();
            rtf.replace(u","_s, u"<comma>"_s);
            ado.RecUpdate(u"consulta"_s, u"sObservaciones,mComentarios,rDetalle"_s,
                QVariantList { obs, txtComentarios_TX->toPlainText(), rtf }, u"nIdConsulta=?"_s,
                id);
        },
        {}, { .box = true });
}

void CN_F_TAnalisis::Form_Unload(int &)
{
    gd.reset();
    delete m_rtf;
    m_rtf = nullptr;
    AA_M::shell().loadingModule(this, false);
}

void CN_F_TAnalisis::printList()
{
    if (!gd)
        return;
    const AA_M::State &s = AA_M::g();
    QString title = u"Análisis"_s;
    gd->SendData_Grid_To_VsPrinter(XX_F_Viewer::vp(), platform::printing::currentPrinterName(),
        title, s.sNombreSucursal + u" ("_s + QString::number(s.nIdSucursal) + u")"_s, {}, {}, false,
        false, false, u"Arial"_s, 8, u"1"_s, 10000, 4);
}

void CN_F_TAnalisis::ab_ToolClick(const QString &tool)
{
    try {
        if (tool == u"bnHelp"_s) {
            AA_M::oUniversal().App_HtmlHelp(u"Consulta.htm"_s);
        } else if (tool == u"bnInvoice"_s) {
            m_frm->sParam = u"autoInvoicing_inv"_s;
            m_frm->FormUnload();
        } else if (tool == u"bnReceipt"_s) {
            m_frm->sParam = u"autoInvoicing_rec"_s;
            m_frm->FormUnload();
        } else if (tool == u"bnPrint"_s) {
            XX_M_Informes::CnsAnalisis(CN_M::current().nCurrentConsultation, m_panelId, m_species,
                ckImprimirComentario_TX->isChecked() ? txtComentarios_TX->toPlainText()
                                                     : QString());
        } else if (tool == u"bnList"_s) {
            printList();
        } else if (tool == u"bnRefresh"_s) {
            gd->DoAction(OvControls::ga_refresh);
        } else if (tool == u"bnOptions"_s) {
            gd->DoAction(OvControls::ga_options);
        } else if (tool == u"bnConsult"_s) {
            gd->DoAction(OvControls::ga_consult);
        } else if (tool == u"bnEdit"_s) {
            gd->DoAction(OvControls::ga_edit);
        } else if (tool == u"bnDelete"_s) {
            // The grid's handler asks for the master group on every path; the tool asks here
            // too so that a refused user sees the message once and the grid is not entered.
            if (XX_M_General::isMasterUser(true))
                gd->DoAction(OvControls::ga_delete);
        } else if (tool == u"bnLeft"_s) {
            gd->DoAction(OvControls::ga_scrollleft);
        } else if (tool == u"bnRight"_s) {
            gd->DoAction(OvControls::ga_scrollright);
        } else if (tool == u"bnUp"_s) {
            gd->DoAction(OvControls::ga_scrollup);
        } else if (tool == u"bnDown"_s) {
            gd->DoAction(OvControls::ga_scrolldown);
        } else if (tool == u"bnNew"_s) {
            gd->DoAction(OvControls::ga_add);
        }
    } catch (const OvError &e) {
        platform::Err::set(e);
        XX_M_General::errorReport(u"CN_F_Analisis::ab_ToolClick"_s);
    }
}

} // namespace Kivora
