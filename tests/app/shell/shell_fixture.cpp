#include "shell_fixture.h"

#include "AA_F.h"
#include "AA_F_Conexion.h"
#include "AA_M.h"

#include "controls/forms/Frm.h"

#include "platform/core/os/Locale.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/Form.h"
#include "platform/widgets/ui/WidgetDialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace shelltest {

namespace {

QList<int> &recorded()
{
    static QList<int> r;
    return r;
}

} // namespace

bool restoreDemo(const QString &port, const QString &database)
{
    QProcess p;
    p.setStandardInputFile(QStringLiteral(SHELL_DEMO_DUMP));
    p.start(testsupport::serverProgram(u"mariadb"_s),
        { u"--host=127.0.0.1"_s, u"--protocol=TCP"_s, u"--port="_s + port, u"--user=root"_s,
            database });
    return p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool prepare()
{
    if (testsupport::testPort().isEmpty())
        return false;
    platform::UserLocale::setStorePath(QString());
    platform::ui::installWidgetDialogs();
    platform::ui::TestHook::enable();
    qputenv("KIVORA_DB_PASSWORD", QByteArray());
    return QFile::exists(QStringLiteral(SHELL_DEMO_DUMP));
}

DemoDatabase::DemoDatabase()
    : db(u"kvs_"_s)
    , restored(restoreDemo(testsupport::testPort(), db.name))
{ }

std::unique_ptr<testsupport::Installation> installation(
    const QString &database, const QString &head, const QString &tail)
{
    auto inst = std::make_unique<testsupport::Installation>(
        testsupport::testIni(database, u"[Console]\r\nLang=es\r\n"_s + head) + tail);
    const QString lang = inst->path(u"Lang/Lang.csv"_s);
    QFile::remove(lang);
    QFile::copy(QStringLiteral(KIVORA_SOURCE_DIR) + u"/data/Lang/Lang.csv"_s, lang);
    return inst;
}

void markerProgram(
    const testsupport::Installation &inst, const QString &name, const QString &marker)
{
    const QString path = inst.path(u"Exe/"_s + name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(("#!/bin/sh\necho \"$#\" > \"" + inst.path(u"Data/"_s + marker).toUtf8() + "\"\n"));
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool logIn(const testsupport::Installation &inst, qint32 userId, const QString &login)
{
    Kivora::AA_M::setProgramFolder(inst.path(QStringLiteral("Exe")));
    if (!Kivora::AA_M::Init())
        return false;
    Kivora::AA_M::g().nIdUsuario = userId;
    Kivora::AA_M::Load_Gi_User(login);
    Kivora::AA_M::g().nIdEmpleado = 1;
    return true;
}

void resetProgram()
{
    // A wait for a login that never came must not act on the next run's dialog.
    for (auto *waiter :
        qApp->findChildren<QTimer *>(u"loginWaiter"_s, Qt::FindDirectChildrenOnly)) {
        waiter->stop();
        waiter->setObjectName(QString());
        waiter->deleteLater();
    }
    Kivora::AA_M::resetState();
    recorded().clear();
    Kivora::AA_M::setEndHandler([](int status) { recorded().append(status); });
    platform::ui::TestHook::clear();
}

QList<int> ends()
{
    return recorded();
}

void onLogin(std::function<void(Kivora::AA_F_Conexion &)> action)
{
    auto *timer = new QTimer(qApp);
    timer->setObjectName(u"loginWaiter"_s);
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, waited, action] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<Kivora::AA_F_Conexion *>(w);
            // Acted on once the window system made it the active window, as a user would.
            if (dialog && dialog->isVisible()
                && dialog->frm()->FormCurrentState() == OvControls::fcs_Activated) {
                timer->stop();
                timer->deleteLater();
                action(*dialog);
                return;
            }
        }
        if (waited->elapsed() > 30000) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(20);
}

void startProgram(const testsupport::Installation &inst)
{
    Kivora::AA_M::setProgramFolder(inst.path(u"Exe"_s));
    Kivora::AA_M::Main();
}

QString shownBoxes()
{
    QStringList lines;
    for (const platform::ui::Shown &s : platform::ui::TestHook::shown())
        lines << s.title + u" | "_s + s.prompt;
    return lines.join(u"\n"_s);
}

void closeChildWindows()
{
    if (!Kivora::AA_M::hasMainWindow())
        return;
    Kivora::AA_F &main = Kivora::AA_M::mainWindow();
    for (platform::Form *f : platform::Form::loadedForms()) {
        if (f != &main)
            f->unloadFor(platform::vbFormMDIForm);
    }
}

} // namespace shelltest
