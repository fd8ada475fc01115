#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QTemporaryFile;
class QTextEdit;
class QWidget;

namespace platform {
class Bar;
class ReportPrinter;
} // namespace platform

// A formatted-text editor made of a window's rich text box and toolbar: the toolbar's tools
// act on the box; the content goes out as RTF, to the report preview, and to and from a
// blob table.
namespace Kivora {

class XX_C_Rtf final : public QObject
{
    Q_OBJECT

public:
    explicit XX_C_Rtf(QObject *parent = nullptr);
    ~XX_C_Rtf() override;

    // The file load and save pass the content through; empty: a temporary file of their own
    // in the program's Temp folder.
    QString FileName;
    QString Blob_table;
    QString Blob_id;

    // Binds the editor once. theCommonDialog is the window's dialog control, the owner of
    // the font dialog (the host window when none).
    void Init(QWidget *theForm, QTextEdit *theRichTextBox, QObject *theCommonDialog,
        platform::Bar *theActiveBar3);
    // Prints the content in the report preview, PDF export only.
    void printContent();
    QString getContent() const;
    // The stored content into the editor; with nothing stored the editor keeps its text.
    void load();
    // The editor's content into the blob table. True when it was stored; when it was not,
    // the stored content is the one before and the file stays.
    bool save();

    // The report preview printContent prints into: its printer, and how it shows with the
    // export types it offers; the program's preview window unless set.
    struct Preview
    {
        std::function<platform::ReportPrinter *()> printer;
        std::function<void(const QString &exportTypes)> show;
    };
    static void setPreview(Preview preview);

private:
    void toolClick(const QString &tool);
    void toggle(const QString &tool);
    void align(const QString &tool);
    void font();
    void search();
    void toolStateStep(const QString &tool);
    QString workFile(std::unique_ptr<QTemporaryFile> &temporary) const;

    QPointer<QWidget> m_form;
    QPointer<QTextEdit> m_box;
    QPointer<QObject> m_dialog;
    QPointer<platform::Bar> m_bar;
    // The pressed state of the tools that show one, as the tool state step keeps it.
    QHash<QString, bool> m_pressed;
};

} // namespace Kivora
