#include "XX_F_Docs.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "XX_M_Docs.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"
#include "kit/Toolbar.h"

#include "controls/forms/Frm.h"
#include "objects/database/Ov_C_Ado.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/ui/WaitPointer.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Controls.h"

#include <QDir>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QToolBar>

#include <cmath>

namespace Kivora {

using namespace Qt::StringLiterals;
using platform::Control;

namespace {

constexpr int kWidth = 4215;
constexpr int kHeight = 3825;
constexpr int kToolbarWidth = 1125;
constexpr int kToolbarHeight = 465;

// ref as the statement's number: its leading number, 0 when it holds none.
QString refNumber(const QString &ref)
{
    const double v = vb::Val(ref);
    if (!std::isfinite(v))
        return u"0"_s;
    if (v == std::floor(v) && std::abs(v) < 1e15)
        return QString::number(qint64(v));
    return QString::number(v, 'f', 6).remove(QRegularExpression(u"0+$"_s));
}

} // namespace

XX_F_Docs::XX_F_Docs()
{
    setObjectName(u"XX_F_Docs"_s);
    setCaption(u"Documentos"_s);
    setBorderStyle(3);
    setMDIChild(true);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setWidth(kWidth);
    setHeight(kHeight);

    lst = new QListWidget(this);
    lst->setObjectName(u"lst"_s);
    lst->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(lst, &QListWidget::itemDoubleClicked, this, [this] { cmdGenerar_Click(); });

    // The tool bar docks on a holder of its own at the bottom left.
    auto *holder = new QWidget(this);
    holder->setObjectName(u"qt_abGridHolder"_s);
    static const kit::Tool tools[] = {
        { "bnNew", "", "Nueva plantilla", QStyle::SP_FileIcon },
        { "bnEdit", "", "Editar plantilla", QStyle::SP_FileDialogDetailedView },
        { "bnDelete", "", "Eliminar plantilla", QStyle::SP_TrashIcon },
    };
    abGrid = kit::toolbar(holder, u"abGrid"_s, u"tbGrid"_s, tools,
        std::bind_front(&XX_F_Docs::abGrid_ToolClick, this));
    // Small icons: the three tools fit the bar's designed width.
    if (auto *band = qobject_cast<QToolBar *>(abGrid->bands(u"tbGrid"_s).widget())) {
        band->setIconSize(QSize(16, 16));
        band->setMovable(false);
        band->setContentsMargins(0, 0, 0, 0);
        band->setStyleSheet(u"QToolBar { spacing: 0px; padding: 0px; }"_s);
    }

    cmdGenerar = new QPushButton(u"Generar"_s, this);
    cmdGenerar->setObjectName(u"cmdGenerar"_s);
    cmdGenerar->setAutoDefault(false);
    connect(cmdGenerar, &QPushButton::clicked, this, [this] { cmdGenerar_Click(); });
    Control(lst).move(0, 0, 4100, 3180);
    Control(holder).move(0, 3210, kToolbarWidth, kToolbarHeight);
    Control(cmdGenerar).move(kToolbarWidth + 5, 3270, 2970, 340);

    m_frm = new OvControls::Frm(this);
    m_frm->setF12Windows(false);
    // Kept now as well, so a setup before the load still lists the templates folder.
    keepFolder();
}

void XX_F_Docs::keepFolder()
{
    m_sFolder = AA_M::g().sPathDocs;
    if (!m_sFolder.endsWith(u'/') && !m_sFolder.endsWith(u'\\'))
        m_sFolder += u'/';
}

XX_F_Docs::~XX_F_Docs() = default;

void XX_F_Docs::Form_Load()
{
    try {
        AA_M::shell().loadingModule(this, true);
        m_frm->setStartupPosition(OvControls::sp_centerrelative);
        keepFolder();
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"XX_F_Docs::Form_Load"_s);
    }
}

void XX_F_Docs::Form_Activate()
{
    if (m_frm->FormCurrentState() != OvControls::fcs_Activated) {
        fixBorder();
        m_frm->Focus(lst, true);
    }
    AA_M::shell().loadingModule(this, false);
}

void XX_F_Docs::fixBorder()
{
    QMdiSubWindow *sub = subWindow();
    if (!sub || m_borderFixed)
        return;
    m_borderFixed = true;
    sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    sub->setFixedSize(sub->size());
    sub->show();
    // The list fills the window above the tool bar and the button.
    const int listHeight = std::clamp(ScaleHeight() - kToolbarHeight - 60, 0, 3180);
    Control(lst).move(0, 0, 4100, listHeight);
    const int barTop = listHeight + 30;
    Control(abGrid->parentWidget()).move(0, barTop, kToolbarWidth, kToolbarHeight);
    Control(cmdGenerar).move(kToolbarWidth + 5, barTop + 60, 2970, 340);
}

void XX_F_Docs::setup(qint32 listing, const QString &ref)
{
    try {
        lst->clear();
        const QString want = listing == 0 ? u"p"_s : (listing == 1 ? u"q"_s : QString());
        // In name order, as the templates folder shows them; a title stored twice (Carta.p.doc
        // and Carta.p.DOC, or Carta.p.rtf beside it) is listed once.
        const QStringList names
            = QDir(m_sFolder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
        QStringList titles;
        for (const QString &name : names) {
            if (!XX_M_Docs::isTemplateFile(name))
                continue;
            const QString title = name.section(u'.', 0, 0);
            if (!want.isEmpty() && name.section(u'.', 1, 1) == want && !title.isEmpty()
                && !titles.contains(title))
                titles << title;
        }
        lst->addItems(titles);
        m_listing = listing;
        m_ref = ref;
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"XX_F_Docs::Setup"_s);
    }
}

QString XX_F_Docs::kindLetter() const
{
    if (m_listing == 0)
        return u"p"_s;
    if (m_listing == 1)
        return u"q"_s;
    return {};
}

QString XX_F_Docs::mergeData() const
{
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    if (m_listing == 0) {
        return u"SELECT DISTINCT "_s
            + u" paciente.nIdPaciente AS [Id], paciente.sPaciente AS [Patient], "_s
            + u" paciente.sSexo AS [Gender], "_s + ado.FormatField_Date(u"paciente.dNacimiento"_s)
            + u" AS [Birth], "_s + u" paciente.sChip AS [Chip], paciente.sColor AS [Color], "_s
            + u" paciente.sPasaporte AS [Passport], paciente.mNotas AS [Notes], "_s
            + u" tiporaza.sTipoRaza AS [Raza], tipoespecie.sTipoEspecie AS [Species], "_s
            + u" cliente.nIdCliente AS [Idc], cliente.sCliente AS [Client], "_s
            + u" cliente.sDni AS [Ssn], cliente.sTelefono1 AS [Tel1], "_s
            + u" cliente.sTelefono2 AS [Tel2], cliente.sFax AS [Fax], "_s
            + u" cliente.nImporteCobrado AS [Payed], cliente.nImporteSaldo AS [Balance], "_s
            + u" cliente.nImporteEmitido AS [Invoiced], cliente.sDomicilio AS [Address], "_s
            + u" cliente.sCodigoPostal AS [PostalCode], cliente.sPoblacion AS [City], "_s
            + u" cliente.sProvincia AS [State], cliente.sEmail AS [Email], "_s
            + ado.FormatField_Date(u"cliente.dUltimaCarta"_s) + u" AS [LastMail], "_s
            + u" cliente.nCartasEnviadas AS [Mails], "_s
            + u" empleado.sEmpleado AS [Veterinarian], empleado.sNumColegiado AS [License], "_s
            + ado.FormatField_Age(u"paciente.dNacimiento"_s) + u" AS [Age] "_s
            + u" FROM ((((paciente "_s
            + u" LEFT JOIN cliente ON cliente.nIdCliente=paciente.nIdCliente) "_s
            + u" LEFT JOIN empleado ON empleado.nIdEmpleado=paciente.nIdEmpleado) "_s
            + u" LEFT JOIN tiporaza ON tiporaza.nIdTipoRaza=paciente.nIdTipoRaza) "_s
            + u" LEFT JOIN tipoespecie ON tipoespecie.nIdTipoEspecie=paciente.nIdTipoEspecie) "_s
            + u" WHERE paciente.nIdPaciente="_s + refNumber(m_ref);
    }
    if (m_listing == 1) {
        return u"dummy\tname\r\ndummy\t"_s
            + XX_M_General::getBranchSetting(u"sNombreEmpresa"_s, true).toString();
    }
    return {};
}

QString XX_F_Docs::selectedTitle() const
{
    const QList<QListWidgetItem *> chosen = lst->selectedItems();
    return chosen.isEmpty() ? QString() : chosen.first()->text();
}

QString XX_F_Docs::templatePath(const QString &title, const QString &letter) const
{
    const QString stem = title + u'.' + letter;
    const QString stored = XX_M_Docs::templateFile(m_sFolder, stem);
    return m_sFolder + (stored.isEmpty() ? stem + u".doc"_s : stored);
}

QString XX_F_Docs::templateFileName() const
{
    const QString title = selectedTitle();
    if (title.isEmpty())
        return {};
    for (const QString &letter : { u"x"_s, u"c"_s, u"p"_s, u"q"_s }) {
        const QString name = XX_M_Docs::templateFile(m_sFolder, title + u'.' + letter);
        if (!name.isEmpty())
            return name;
    }
    return {};
}

void XX_F_Docs::cmdGenerar_Click()
{
    try {
        if (lst->count() == 0 || lst->selectedItems().isEmpty())
            return;
        sSelected = selectedTitle();
        platform::ui::WaitPointer wait;
        const QString sData = mergeData();
        // The title as listed: it names the file, whatever the interface language.
        XX_M_Docs::Mail_MergeLetter(sData, templatePath(sSelected, kindLetter()));
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"XX_F_Docs::cmdGenerar_Click"_s);
    }
}

void XX_F_Docs::setTemplate(qint32 nAction)
{
    int step = 0;
    try {
        if (nAction == 0) {
            step = 1;
            const QString file = templateFileName();
            if (!file.isEmpty())
                XX_M_Docs::openDocument(m_sFolder + file, true);
        } else if (nAction == 1) {
            step = 2;
            const QString file = templateFileName();
            if (!file.isEmpty() && XX_M_Message::message(6, 102).toBool()) {
                const QString stem = file.chopped(4);
                XX_M_Docs::removeFile(
                    m_sFolder, XX_M_Docs::existingFile(m_sFolder, stem, u"txt"_s));
                XX_M_Docs::removeFile(m_sFolder, file);
            }
        } else if (nAction == 2) {
            step = 3;
            const QString name = platform::ui::InputBox(
                XX_M_Message::messageText(284), XX_M_Message::messageText(281));
            if (name.isEmpty())
                return;
            // The name becomes a file of the templates folder, and nothing else.
            if (!XX_M_Docs::isValidTemplateName(name)) {
                XX_M_Message::message(4, 191);
                return;
            }
            step = 4;
            const QString path = templatePath(name, kindLetter());
            {
                platform::ui::WaitPointer wait;
                XX_M_Docs::Mail_MergeLetter(mergeData(), path);
            }
            step = 5;
            XX_M_Docs::openDocument(path, false);
        } else {
            return;
        }
        step = 6;
        setup(m_listing, m_ref);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(
            e, u"XX_F_Docs::setTemplate"_s, u"paso: "_s + QString::number(step));
    }
}

void XX_F_Docs::abGrid_ToolClick(const QString &toolName)
{
    if (toolName == u"bnNew"_s)
        setTemplate(2);
    else if (toolName == u"bnEdit"_s)
        setTemplate(0);
    else if (toolName == u"bnDelete"_s)
        setTemplate(1);
}

} // namespace Kivora
