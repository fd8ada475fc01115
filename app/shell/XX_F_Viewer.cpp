#include "XX_F_Viewer.h"

#include "AA_F.h"
#include "AA_M.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"

#include "controls/forms/Frm.h"
#include "objects/database/Ov_C_Ado.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/widgets/print/ReportPreview.h"
#include "platform/widgets/print/ReportPrinter.h"
#include "platform/widgets/ui/Bar.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QVBoxLayout>

#include <cstdio>

namespace Kivora {

using namespace Qt::StringLiterals;

namespace {

QPointer<XX_F_Viewer> &current()
{
    static QPointer<XX_F_Viewer> viewer;
    return viewer;
}

} // namespace

XX_F_Viewer &XX_F_Viewer::instance()
{
    QPointer<XX_F_Viewer> &viewer = current();
    if (!viewer)
        viewer = new XX_F_Viewer();
    return *viewer;
}

bool XX_F_Viewer::isLoadedNow()
{
    return current() && current()->isLoaded();
}

platform::ReportPrinter &XX_F_Viewer::vp()
{
    XX_F_Viewer &viewer = instance();
    viewer.Load();
    return *viewer.m_vp;
}

XX_F_Viewer::XX_F_Viewer()
{
    setObjectName(u"XX_F_Viewer"_s);
    setCaption(u"Presentación Preliminar"_s);
    setMDIChild(true);

    m_ab = new platform::Bar(this);
    m_ab->setObjectName(u"ab"_s);
    m_ab->addBand(u"tbPreview"_s, platform::BandKind::Toolbar);
    m_ab->addTool(u"tbPreview"_s, u"bnPrint"_s, u"Imprimir"_s);
    m_ab->addTool(u"tbPreview"_s, u"bnExport"_s, u"Exportar"_s);
    m_ab->addTool(u"tbPreview"_s, u"bnEmail"_s, u"Enviar E-Mail"_s);
    m_ab->addTool(u"tbPreview"_s, u"bnPageWidth"_s, u"Ancho de página"_s);
    m_ab->addTool(u"tbPreview"_s, u"bnWholePage"_s, u"Página completa"_s);
    connect(
        m_ab, &platform::Bar::ToolClick, this, [this](const QString &tool) { ab_ToolClick(tool); });

    // The printer belongs to the window, so a list printed into it shows the window.
    m_vp = new platform::ReportPrinter(this);
    m_vp->setObjectName(u"vp"_s);
    m_preview = new platform::ReportPreview(this);
    m_preview->setObjectName(u"vpView"_s);
    m_preview->setDocument(m_vp);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_preview);

    m_frm = new OvControls::Frm(this);
    m_frm->setResizeCtlsExcepted(u"vpView"_s);
}

XX_F_Viewer::~XX_F_Viewer() = default;

void XX_F_Viewer::Form_Load()
{
    AA_M::mainWindow().loadingModule(this, true);
}

void XX_F_Viewer::Form_Activate()
{
    // A list printed from a grid is previewed without the export: the grid has its own.
    const bool list = m_vp->Tag().compare(u"List"_s, Qt::CaseInsensitive) == 0;
    const bool pdf = sExportTypes.isEmpty() || sExportTypes.contains(u'P', Qt::CaseInsensitive);
    m_ab->tools(u"bnExport"_s).setVisible(!list && pdf);
    m_ab->tools(u"bnEmail"_s).setVisible(pdf);
    AA_M::mainWindow().loadingModule(this, false);
}

void XX_F_Viewer::Form_Unload(int &Cancel)
{
    Q_UNUSED(Cancel)
    sExportTypes.clear();
    // The next reference starts a new preview.
    if (current() == this)
        current() = nullptr;
    deleteLater();
}

void XX_F_Viewer::ab_ToolClick(const QString &tool)
{
    if (tool == u"bnPrint"_s)
        printDocument();
    else if (tool == u"bnExport"_s)
        exportDocument();
    else if (tool == u"bnEmail"_s)
        emailDocument();
    else if (tool == u"bnPageWidth"_s)
        m_preview->setZoomMode(platform::ReportPreview::zmPageWidth);
    else if (tool == u"bnWholePage"_s)
        m_preview->setZoomMode(platform::ReportPreview::zmWholePage);
}

bool XX_F_Viewer::exportPdf(const QString &path)
{
    return m_vp->PageCount() > 0 && m_vp->exportPdf(path);
}

XX_F_Viewer::FormFactory &XX_F_Viewer::emailDialogFactory()
{
    static FormFactory factory;
    return factory;
}

bool XX_F_Viewer::emailDocument()
{
    const AA_M::State &s = AA_M::g();
    const QString target = s.sPathExport + u"/Doc_"_s + QString::number(s.nIdUsuario) + u".pdf"_s;
    // Written aside and put in place whole, so the dialog never sends half a document.
    const QString part = target + u".part"_s;
    QDir().mkpath(s.sPathExport);
    QFile::remove(part);
    if (!exportPdf(part)
        || std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData())
            != 0) {
        QFile::remove(part);
        platform::ui::MsgBox(AA_M::oAdo().Translate(u"No se ha podido exportar el documento."_s),
            platform::ui::vbExclamation, Caption());
        return false;
    }
    const FormFactory &factory = emailDialogFactory();
    platform::Form *dialog = factory ? factory() : nullptr;
    if (!dialog) {
        XX_M_Message::message(5, 188);
        return false;
    }
    return m_frm->FormChild(dialog);
}

void XX_F_Viewer::exportDocument()
{
    const QString title = AA_M::oAdo().Translate(u"Exportar"_s);
    const QString file = platform::ui::SaveFileName(
        title, AA_M::g().sPathDocs, u"PDF (*.pdf)|*.pdf"_s, u"pdf"_s, this);
    if (file.isEmpty())
        return;
    if (!exportPdf(file))
        platform::ui::MsgBox(AA_M::oAdo().Translate(u"No se ha podido exportar el documento."_s),
            platform::ui::vbExclamation, Caption());
}

void XX_F_Viewer::printDocument()
{
    if (m_vp->PageCount() == 0)
        return;
    QPrinter printer(QPrinter::HighResolution);
    const QString device = m_vp->Device();
    if (!device.isEmpty())
        printer.setPrinterName(device);
    printer.setDocName(m_vp->DocName());
    if (platform::ReportPrinter::noPrinterUsable() || !m_vp->printDocument(printer))
        platform::ui::MsgBox(AA_M::oAdo().Translate(u"No se ha podido imprimir el documento."_s),
            platform::ui::vbExclamation, Caption());
}

} // namespace Kivora
