#pragma once

#include "platform/widgets/ui/Form.h"

#include <QPointer>
#include <QString>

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

    // The document as a PDF file; false when it could not be written.
    bool exportPdf(const QString &path);
    // The document e-mail dialog the e-mail tool opens. It belongs to a later module: the
    // program fills the maker; with none the tool says the module is missing.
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
};

} // namespace Kivora
