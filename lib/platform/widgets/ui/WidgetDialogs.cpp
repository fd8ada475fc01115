#include "platform/widgets/ui/WidgetDialogs.h"

#include "platform/core/os/Host.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/OleColor.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QWidget>

namespace platform::ui {

namespace {

QString boxText(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

QString boxTitle(const QString &title)
{
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

struct Button
{
    QMessageBox::StandardButton qt;
    int vb;
};

QList<Button> buttonsOf(int style)
{
    switch (style & 7) {
    case vbOKCancel:
        return { { QMessageBox::Ok, vbOK }, { QMessageBox::Cancel, vbCancel } };
    case vbAbortRetryIgnore:
        return { { QMessageBox::Abort, vbAbort }, { QMessageBox::Retry, vbRetry },
            { QMessageBox::Ignore, vbIgnore } };
    case vbYesNoCancel:
        return { { QMessageBox::Yes, vbYes }, { QMessageBox::No, vbNo },
            { QMessageBox::Cancel, vbCancel } };
    case vbYesNo:
        return { { QMessageBox::Yes, vbYes }, { QMessageBox::No, vbNo } };
    case vbRetryCancel:
        return { { QMessageBox::Retry, vbRetry }, { QMessageBox::Cancel, vbCancel } };
    default:
        return { { QMessageBox::Ok, vbOK } };
    }
}

QMessageBox::Icon iconOf(int style)
{
    switch (style & 0x70) {
    case vbCritical:
        return QMessageBox::Critical;
    case vbQuestion:
        return QMessageBox::Question;
    case vbExclamation:
        return QMessageBox::Warning;
    case vbInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

int showMessageBox(const QString &prompt, int style, const QString &title)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(boxTitle(title));
    // Messages may hold "<" (statements, paths): never read them as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(boxText(prompt));
    box.setIcon(iconOf(style));
    const QList<Button> buttons = buttonsOf(style);
    for (const Button &b : buttons)
        box.addButton(b.qt);
    const int index = (style >> 8) & 3;
    box.setDefaultButton(buttons.at(index < buttons.size() ? index : 0).qt);
    // Escape answers Cancel where there is one, OK on a box with OK alone.
    for (const Button &b : buttons) {
        if (b.vb == vbCancel || buttons.size() == 1)
            box.setEscapeButton(b.qt);
    }
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    for (const Button &b : buttons) {
        if (clicked && box.standardButton(clicked) == b.qt)
            return b.vb;
    }
    return defaultAnswer(style);
}

QString showInputBox(
    const QString &prompt, const QString &title, const QString &defaultText, bool *ok)
{
    return QInputDialog::getText(QApplication::activeWindow(), boxTitle(title), boxText(prompt),
        QLineEdit::Normal, defaultText, ok);
}

QString showPasswordBox(const QString &prompt, const QString &title, bool *ok)
{
    return QInputDialog::getText(QApplication::activeWindow(), boxTitle(title), boxText(prompt),
        QLineEdit::Password, QString(), ok);
}

// The printer chosen in the print dialog; "Print to file" gives the PDF's path.
QString showPrintDialog(const QString &title, QObject *owner)
{
    QWidget *parent = qobject_cast<QWidget *>(owner);
    QPrinter printer;
    QPrintDialog dialog(&printer, parent ? parent : QApplication::activeWindow());
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return printer.outputFileName();
    return printer.printerName();
}

QString showFolderPicker(const QString &title, const QString &startFolder, QObject *owner)
{
    QWidget *parent = qobject_cast<QWidget *>(owner);
    return QFileDialog::getExistingDirectory(
        parent ? parent : QApplication::activeWindow(), title, startFolder);
}

// "Texto (*.txt)|*.txt|Todos|*.*" as the file dialog writes its filters.
QStringList nameFilters(const QString &filter)
{
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i);
        const QString patterns
            = QString(parts.at(i + 1)).replace(QLatin1Char(';'), QLatin1Char(' '));
        // The dialog reads the patterns from the last brackets: a description with brackets
        // of its own (".xls (texto)") still gets them.
        const QString tail = QLatin1String("(") + patterns + QLatin1Char(')');
        out << (description.endsWith(tail) ? description : description + QLatin1Char(' ') + tail);
    }
    return out;
}

QString showSaveFilePicker(const QString &title, const QString &startPath, const QString &filter,
    const QString &defaultExt, QObject *owner)
{
    QWidget *parent = qobject_cast<QWidget *>(owner);
    QFileDialog dialog(parent ? parent : QApplication::activeWindow(), title, startPath);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!defaultExt.isEmpty())
        dialog.setDefaultSuffix(defaultExt);
    const QStringList filters = nameFilters(filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    // A name typed without an extension takes the one of the kind chosen.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString &f) {
        static const QRegularExpression ext(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
        const QRegularExpressionMatch m = ext.match(f);
        if (m.hasMatch())
            dialog.setDefaultSuffix(m.captured(1));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString showOpenFilePicker(
    const QString &title, const QString &startPath, const QString &filter, QObject *owner)
{
    QWidget *parent = qobject_cast<QWidget *>(owner);
    QFileDialog dialog(parent ? parent : QApplication::activeWindow(), title, startPath);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QStringList filters = nameFilters(filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

std::optional<qint64> showColorDialog(qint64 initialOle, QObject *owner)
{
    QWidget *parent = qobject_cast<QWidget *>(owner);
    const QColor chosen = QColorDialog::getColor(
        oleColor(initialOle), parent ? parent : QApplication::activeWindow());
    if (!chosen.isValid())
        return std::nullopt;
    return toOleColor(chosen);
}

std::optional<QFont> showFontDialog(const QFont &initial, QObject *owner)
{
    QWidget *parent = qobject_cast<QWidget *>(owner);
    bool ok = false;
    // Screen fonts only: the printer's own fonts are no concern of an editor.
    const QFont chosen
        = QFontDialog::getFont(&ok, initial, parent ? parent : QApplication::activeWindow(),
            QString(), QFontDialog::ScalableFonts | QFontDialog::NonScalableFonts);
    if (!ok)
        return std::nullopt;
    return chosen;
}

// The host's screen in a program with windows. In the main window's MDI area the active
// window is the active child, as the host's code expects.
class WidgetHostScreen final : public HostScreen
{
public:
    QObject *activeForm() const override { return activeFormWidget(); }

    QString activeControlName() const override
    {
        QWidget *form = activeFormWidget();
        QWidget *focus = QApplication::focusWidget();
        if (!form || !focus || !form->isAncestorOf(focus))
            return {};
        // The inner editor of a composite control (a spin box's line edit) stands for it.
        for (QWidget *w = focus; w && w != form; w = w->parentWidget()) {
            const QString name = w->objectName();
            if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
                return name;
        }
        return {};
    }

    quintptr activeWindowHandle() const override
    {
        QWidget *window = QApplication::activeWindow();
        return window ? static_cast<quintptr>(window->winId()) : 0;
    }

    void setDefaultMousePointer() override
    {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

private:
    static QWidget *activeFormWidget()
    {
        QWidget *window = QApplication::activeWindow();
        if (!window)
            return nullptr;
        if (auto *area = window->findChild<QMdiArea *>()) {
            if (QMdiSubWindow *child = area->activeSubWindow(); child && child->widget())
                return child->widget();
        }
        return window;
    }
};

} // namespace

void installWidgetDialogs()
{
    static WidgetHostScreen screen;
    setPresenters(showMessageBox, showInputBox);
    setPasswordPresenter(showPasswordBox);
    setPrintPresenter(showPrintDialog);
    setFolderPresenter(showFolderPicker);
    setSaveFilePresenter(showSaveFilePicker);
    setOpenFilePresenter(showOpenFilePicker);
    setColorPresenter(showColorDialog);
    setFontPresenter(showFontDialog);
    setDefaultHostScreen(&screen);
}

} // namespace platform::ui
