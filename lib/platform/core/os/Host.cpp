#include "platform/core/os/Host.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace platform {

namespace {

// Number i of the application version ("1.2.3"); 0 when missing or not a number.
int versionPart(int i)
{
    const QStringList parts = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
    if (i >= parts.size())
        return 0;
    bool ok = false;
    const int n = parts.at(i).trimmed().toInt(&ok);
    return ok && n >= 0 ? n : 0;
}

HostScreen *g_screen = nullptr;

} // namespace

HostApp::~HostApp() = default;

QString HostApp::exeName() const
{
    // applicationFilePath needs the application object; before it exists, the name is all
    // there is.
    if (QCoreApplication::instance()) {
        const QString path = QCoreApplication::applicationFilePath();
        if (!path.isEmpty())
            return QFileInfo(path).completeBaseName();
    }
    return QCoreApplication::applicationName();
}

int HostApp::major() const
{
    return versionPart(0);
}

int HostApp::minor() const
{
    return versionPart(1);
}

int HostApp::revision() const
{
    return versionPart(2);
}

HostScreen::~HostScreen() = default;

QObject *HostScreen::activeForm() const
{
    return nullptr;
}

QString HostScreen::activeControlName() const
{
    return {};
}

quintptr HostScreen::activeWindowHandle() const
{
    return 0;
}

void HostScreen::setDefaultMousePointer() { }

HostApp &defaultHostApp()
{
    static HostApp app;
    return app;
}

HostScreen &defaultHostScreen()
{
    static HostScreen none;
    return g_screen ? *g_screen : none;
}

void setDefaultHostScreen(HostScreen *screen)
{
    g_screen = screen;
}

QString hostSettingsFile(const QString &fileName)
{
    QString folder = QCoreApplication::organizationName();
    if (folder.isEmpty())
        folder = QStringLiteral("platform");
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QLatin1Char('/') + folder + QLatin1Char('/') + fileName;
}

} // namespace platform
