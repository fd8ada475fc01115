#pragma once

#include "platform/widgets/ui/Form.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace platform {
class Bar;
class ReportPreview;
class ReportPrinter;
} // namespace platform

namespace OvControls {
class Frm;
}

namespace Kivora {

// The report preview "Presentación Preliminar": one window for the whole program, a child of
// the main window, showing what was printed into its printer vp, with printing and the
// export of the document.
class XX_F_Viewer final : public platform::Form
{
    Q_OBJECT

public:
    // The program's preview, made when first asked for; a closed one is made anew.
    static XX_F_Viewer &instance();
    // Whether the preview is loaded now.
    static bool isLoadedNow();
    // Its printer: asking for it loads the window.
    static platform::ReportPrinter &vp();

    // The export formats it offers: P PDF, T text, H HTML, W Word, E Excel; empty, all.
    // Emptied when the window unloads.
    QString sExportTypes;

    platform::ReportPrinter *printer() const { return m_vp; }
    platform::ReportPreview *preview() const { return m_preview; }
    platform::Bar *ab() const { return m_ab; }

    // The rows of one of the report's sections, for the Excel export.
    struct ReportSheet
    {
        QString name;
        QStringList names;
        QList<QVariantList> rows;
    };
    // A report is shown now, with its sections' rows: the letters set for it hold.
    void reportShown(QList<ReportSheet> sheets)
    {
        m_sheets = std::move(sheets);
        m_shownTypes = sExportTypes;
    }
    // A report could not be shown: the letters set for it go, those of the document shown
    // stay.
    void reportRefused() { sExportTypes = isLoaded() ? m_shownTypes : QString(); }
    const QList<ReportSheet> &reportSheets() const { return m_sheets; }

    // The document as a PDF file; false when it could not be written.
    bool exportPdf(const QString &path);
    // The document as the text of its pages, an HTML page, a Word document (.docx), or an
    // Excel workbook of the report's rows with a sheet for each section; false when it could
    // not be written (the workbook: when the document has no rows of a report).
    bool exportText(const QString &path);
    bool exportHtml(const QString &path);
    bool exportWord(const QString &path);
    bool exportExcel(const QString &path);
    // The format letters the shown document may be exported to, in the order offered.
    QString exportLetters() const;
    // Exports to the format of the file's extension (.pdf, .txt, .htm or .html, .docx,
    // .xlsx) when sExportTypes allows it; false, with a message, when not or when it failed.
    bool exportAs(const QString &path);
    // The document e-mail dialog the e-mail tool opens. It lives in the diary, which the shell
    // does not link: the program fills the maker; with none the tool says the module is
    // missing.
    using FormFactory = std::function<platform::Form *()>;
    static FormFactory &emailDialogFactory();
    // The e-mail tool: the document written whole as Export/Doc_<user>.pdf, then the dialog
    // opened as this window's child; false when either could not be done.
    bool emailDocument();
    // Fills a report template and previews it (app/reports); vValues binds each statement.
    static bool ShowXml(qint32 nPrinter, const QString &sFileName, const QString &sSubreports,
        const QString &sSqls, const QString &sLabels, const QString &sLabelsValues,
        qint32 nZoom = 0, double pWidth = 0, double pHeight = 0,
        const QList<QList<QVariant>> &vValues = {});
    // The same with the subreports, statements, labels and values as lists, so that a "|" in
    // a value stays in its label; vValues binds each statement.
    static bool ShowXml(qint32 nPrinter, const QString &sFileName, const QStringList &subreports,
        const QStringList &sqls, const QList<QList<QVariant>> &vValues, const QStringList &labels,
        const QStringList &labelValues, qint32 nZoom = 0, double pWidth = 0, double pHeight = 0);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &Cancel) override;

private:
    XX_F_Viewer();
    ~XX_F_Viewer() override;

    void ab_ToolClick(const QString &tool);
    void exportDocument();
    void printDocument();

    platform::ReportPrinter *m_vp = nullptr;
    platform::ReportPreview *m_preview = nullptr;
    platform::Bar *m_ab = nullptr;
    OvControls::Frm *m_frm = nullptr;
    QList<ReportSheet> m_sheets;
    QString m_shownTypes;
};

} // namespace Kivora
