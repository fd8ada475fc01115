#include "XX_F_Viewer.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"

#include "controls/forms/Frm.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/database/XlsxBook.h"
#include "platform/core/files/PrivateFiles.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/widgets/print/ReportPreview.h"
#include "platform/widgets/print/ReportPrinter.h"
#include "platform/widgets/ui/Bar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QVBoxLayout>

#include <array>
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
    AA_M::shell().loadingModule(this, true);
}

void XX_F_Viewer::Form_Activate()
{
    // A list printed from a grid is previewed without the export: the grid has its own. No
    // limit of an earlier report stays for it.
    const bool list = m_vp->Tag().compare(u"List"_s, Qt::CaseInsensitive) == 0;
    if (list) {
        sExportTypes.clear();
        m_sheets.clear();
    }
    m_shownTypes = sExportTypes;
    const bool pdf = sExportTypes.isEmpty() || sExportTypes.contains(u'P', Qt::CaseInsensitive);
    m_ab->tools(u"bnExport"_s).setVisible(!list && !exportLetters().isEmpty());
    m_ab->tools(u"bnEmail"_s).setVisible(pdf);
    AA_M::shell().loadingModule(this, false);
}

void XX_F_Viewer::Form_Unload(int &Cancel)
{
    Q_UNUSED(Cancel)
    sExportTypes.clear();
    m_shownTypes.clear();
    m_sheets.clear();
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
    platform::files::makePrivateFolder(s.sPathExport);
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

namespace {

struct ExportKind
{
    QChar letter;
    const char16_t *extension;
    const char16_t *name;
};

constexpr std::array<ExportKind, 5> kKinds { {
    { u'P', u"pdf", u"PDF" },
    { u'T', u"txt", u"Texto" },
    { u'H', u"htm", u"HTML" },
    { u'W', u"docx", u"Word" },
    { u'E', u"xlsx", u"Excel" },
} };

QChar letterOf(const QString &path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == u"html"_s)
        return u'H';
    for (const ExportKind &k : kKinds) {
        if (ext == QStringView(k.extension))
            return k.letter;
    }
    return {};
}

} // namespace

QString XX_F_Viewer::exportLetters() const
{
    QString out;
    for (const ExportKind &k : kKinds) {
        if (!sExportTypes.isEmpty() && !sExportTypes.contains(k.letter, Qt::CaseInsensitive))
            continue;
        // A workbook holds the rows of a report; a document printed otherwise has none.
        if (k.letter == u'E' && m_sheets.isEmpty())
            continue;
        out += k.letter;
    }
    return out;
}

bool XX_F_Viewer::exportText(const QString &path)
{
    return m_vp->PageCount() > 0 && m_vp->exportText(path);
}

bool XX_F_Viewer::exportHtml(const QString &path)
{
    return m_vp->PageCount() > 0 && m_vp->exportHtml(path);
}

bool XX_F_Viewer::exportWord(const QString &path)
{
    return m_vp->PageCount() > 0 && m_vp->exportDocx(path);
}

bool XX_F_Viewer::exportExcel(const QString &path)
{
    if (m_sheets.isEmpty())
        return false;
    try {
        OvObjects::XlsxBook book(path);
        for (const ReportSheet &sheet : std::as_const(m_sheets)) {
            book.addSheet(sheet.name);
            book.header(sheet.names);
            for (const QVariantList &row : sheet.rows)
                book.record(row);
        }
        book.finish();
        return true;
    } catch (const OvError &) {
        return false;
    }
}

bool XX_F_Viewer::exportAs(const QString &path)
{
    const QChar letter = letterOf(path);
    bool ok = false;
    if (!letter.isNull() && exportLetters().contains(letter)) {
        switch (letter.unicode()) {
        case u'P':
            ok = exportPdf(path);
            break;
        case u'T':
            ok = exportText(path);
            break;
        case u'H':
            ok = exportHtml(path);
            break;
        case u'W':
            ok = exportWord(path);
            break;
        default:
            ok = exportExcel(path);
            break;
        }
    }
    if (!ok)
        platform::ui::MsgBox(AA_M::oAdo().Translate(u"No se ha podido exportar el documento."_s),
            platform::ui::vbExclamation, Caption());
    return ok;
}

void XX_F_Viewer::exportDocument()
{
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    const QString letters = exportLetters();
    if (letters.isEmpty())
        return;
    QStringList filter;
    QString first;
    for (const ExportKind &k : kKinds) {
        if (!letters.contains(k.letter))
            continue;
        const QString ext = QString::fromUtf16(k.extension);
        if (first.isEmpty())
            first = ext;
        filter << ado.Translate(QString::fromUtf16(k.name)) + u" (*."_s + ext + u')'
               << u"*."_s + ext;
    }
    // Proposed in the export folder under the document's title.
    const QString folder = AA_M::g().sPathExport;
    platform::files::makePrivateFolder(folder);
    QString name = m_vp->DocName();
    for (QChar &c : name) {
        if (QStringView(u"/\\:*?\"<>|").contains(c) || c.unicode() < 0x20)
            c = u'_';
    }
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    const QString start = name.trimmed().isEmpty() ? folder : folder + u'/' + name.trimmed();
    const QString file = platform::ui::SaveFileName(
        ado.Translate(u"Exportar"_s), start, filter.join(u'|'), first, this);
    if (!file.isEmpty())
        exportAs(file);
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
