#include "window/AdminDialogs.h"

#include "platform/core/ui/MsgBox.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QStringList>

namespace Admin::Dialogs {

using namespace Qt::StringLiterals;

namespace {

struct Hook
{
    QStringList answers;
    QList<FileAsked> asked;
};

Hook &hook()
{
    static Hook h;
    return h;
}

QString fileDialog(QWidget *owner, const QString &title, const QString &filter,
    const QString &startFolder, bool save)
{
    if (platform::ui::TestHook::enabled()) {
        hook().asked.append({ title, filter, startFolder, save });
        return hook().answers.isEmpty() ? QString() : hook().answers.takeFirst();
    }
    if (platform::ui::consoleMode())
        return {};
    return save ? QFileDialog::getSaveFileName(owner, title, startFolder, qtFilter(filter))
                : QFileDialog::getOpenFileName(owner, title, startFolder, qtFilter(filter));
}

} // namespace

QString qtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString pattern = parts.at(i + 1).trimmed();
        const QString text = parts.at(i).trimmed();
        out.append(text.contains(pattern) ? text : text + u" ("_s + pattern + u")"_s);
    }
    return out.join(u";;"_s);
}

QString getOpenFileName(
    QWidget *owner, const QString &title, const QString &filter, const QString &startFolder)
{
    return fileDialog(owner, title, filter, startFolder, false);
}

QString getSaveFileName(
    QWidget *owner, const QString &title, const QString &filter, const QString &startFolder)
{
    return fileDialog(owner, title, filter, startFolder, true);
}

QString askPassword(QWidget *owner, const QString &prompt, const QString &title, QPoint at)
{
    if (platform::ui::TestHook::enabled() || platform::ui::consoleMode())
        return platform::ui::InputBox(prompt, title);
    QInputDialog box(owner);
    box.setWindowTitle(title);
    box.setLabelText(prompt);
    box.setTextEchoMode(QLineEdit::Password);
    box.move(at);
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

void pushFileAnswer(const QString &path)
{
    hook().answers.append(path);
}

QList<FileAsked> fileDialogsAsked()
{
    return hook().asked;
}

void clear()
{
    hook() = {};
}

} // namespace Admin::Dialogs
