#pragma once

#include <QList>
#include <QPoint>
#include <QString>

class QWidget;

// The file dialogs and the masked password prompt of the tool's window. While the message
// layer's test hook is on they answer from a queue and record what was asked; in a run
// without a window they answer as cancelled.
namespace Admin::Dialogs {

// filter in the common dialog's form: "Query files (*.sql)|*.sql".
QString getOpenFileName(
    QWidget *owner, const QString &title, const QString &filter, const QString &startFolder);
QString getSaveFileName(
    QWidget *owner, const QString &title, const QString &filter, const QString &startFolder);
// A prompt whose typed characters show as "*"; at: the prompt's top left on the screen.
QString askPassword(QWidget *owner, const QString &prompt, const QString &title, QPoint at);

// The dialog filter as Qt writes it.
QString qtFilter(const QString &filter);

struct FileAsked
{
    QString title;
    QString filter;
    QString startFolder;
    bool save = false;
};
// Test hook: the next file dialog's answer (empty: cancel), and what was asked.
void pushFileAnswer(const QString &path);
QList<FileAsked> fileDialogsAsked();
void clear();

} // namespace Admin::Dialogs
