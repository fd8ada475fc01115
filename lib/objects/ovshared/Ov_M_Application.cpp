#include "objects/ovshared/Ov_M_Application.h"

#include "objects/ovshared/Ov_M_Library.h"
#include "objects/ovshared/Ov_M_System.h"
#include "platform/core/files/Paths.h"
#include "platform/core/files/TextFile.h"
#include "platform/core/os/Clock.h"
#include "platform/core/os/Desktop.h"
#include "platform/core/os/Host.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QObject>
#include <QPointer>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <cmath>

namespace OvObjects::Ov_M_Application {

namespace {

using platform::ui::MsgBox;

constexpr long kErrDispException = -2147352560; // 0x80020010: already reported by the host
constexpr long kErrConnection = -2147467259; // 0x80004005: the database connection failed
constexpr qint64 kDayMs = 86'400'000;
constexpr qint64 kWaitSliceMs = 50;

void processPendingEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

QString logPath()
{
    return librarySettings().pathData + QStringLiteral("/ErrorReport.log");
}

QString version(int major, int minor, int revision)
{
    return QString::number(major) + QLatin1Char('.') + QString::number(minor) + QLatin1Char('.')
        + QString::number(revision);
}

struct Advice
{
    long numbers[3];
    int icon;
    const char16_t *text;
};

// Known numbers, in the order they are compared; 0 ends a row's list.
const Advice kAdvice[] = {
    { { kErrConnection, 0, 0 }, platform::ui::vbExclamation,
        u"No se puede conectar a la base de datos." },
    { { 1001, 0, 0 }, platform::ui::vbInformation,
        u"No es posible trabajar con MsXml porque no tiene//las versiones adecuadas de estas "
        u"librerías.//Instale y registre en Windows\\System (para W98)//o en Windows\\System32 "
        u"(para Xp), los siguientes componentes://Msxml.dll,Msxml3.dll,Msxml3a.dll,Msxml3r.dll" },
    { { 429, 0, 0 }, platform::ui::vbInformation,
        u"Alguna de las librerías específicas del programa//no es de la versión adecuada o no se "
        u"encuentra//correctamente registrada en el sistema." },
    { { 7, 727, 743 }, platform::ui::vbInformation,
        u"Su ordenador ha quedado sin recursos. Por favor,//cierre otros programas y reinicie "
        u"Windows." },
    { { 440, 372, 0 }, platform::ui::vbInformation,
        u"Alguna de las dll/ocx que usa la aplicación no es de//la versión adecuada, no se "
        u"encuentra en el sistema o//no está correctamente registrada. Esto puede deberse//a la "
        u"instalación/desinstalación de otro programa en//este mismo ordenador." },
    { { 3219, 0, 0 }, platform::ui::vbInformation,
        u"Existe una falta de compatibilidad entre las dll del MDAC.//Desinstale el MDAC anterior "
        u"y "
        u"reinstale el adecuado a la//aplicación. Luego reinicie. Si usa W98 y persiste el "
        u"problema,//instale también DCOM." },
    { { 484, 0, 0 }, platform::ui::vbInformation,
        u"Problemas al obtener información de la impresora del sistema.//Asegúrese de que la "
        u"impresora este conectada." },
};

const Advice *adviceFor(long number)
{
    for (const Advice &a : kAdvice) {
        for (long n : a.numbers) {
            if (n != 0 && n == number)
                return &a;
        }
    }
    return nullptr;
}

// The focused control of the host's active window, unless the window is still loading.
QString controlName(const QString &procedure)
{
    platform::HostScreen *screen = librarySettings().screen;
    if (!screen->activeForm())
        return {};
    if (procedure.toUpper().right(9) == QLatin1String("FORM_LOAD"))
        return {};
    return screen->activeControlName();
}

using platform::desktop::openUrl;

// Paths may come with "\\" from the host's settings.
using platform::path::fromWindows;

// A text with a scheme of two or more letters is an address; anything else is a local path
// ("C:" is a drive, not a scheme), which must exist to be handed on.
QUrl urlForText(const QString &text)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(text).hasMatch())
        return QUrl(text);
    if (text.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QUrl(QStringLiteral("http://") + text);
    const QFileInfo info(fromWindows(text));
    if (text.isEmpty() || !info.exists())
        return {};
    return QUrl::fromLocalFile(info.absoluteFilePath());
}

QByteArray encodeAddress(const QString &s)
{
    // Separators between addresses stay; everything else that could end the field is encoded.
    return QUrl::toPercentEncoding(s, "@,;");
}

QByteArray encodeText(const QString &s)
{
    return QUrl::toPercentEncoding(s);
}

QPointer<QObject> &lockedWindow()
{
    static QPointer<QObject> locked;
    return locked;
}

} // namespace

quint8 App_ErrorReport(const QString &sProcedureName, const QString &sErrorAditionalDesc,
    const QString &sClientCompanyName)
{
    Q_UNUSED(sClientCompanyName)
    const LibrarySettings &s = librarySettings();
    if (!s.app || !s.screen)
        return 0;
    // The report ends the propagation: the next failure starts a fresh trail.
    struct TrailReset
    {
        ~TrailReset() { errorTrail().clear(); }
    } trailReset;

    const long number = platform::Err::number();
    if (number == kErrDispException)
        return 1;

    const QString description = platform::Err::description() + vb::vbCrLf + sErrorAditionalDesc;
    const QString dllVersion = libraryVersion();
    const QString origin = platform::Err::source();
    const QString exeName = s.app->exeName();
    const QString exeVersion = version(s.app->major(), s.app->minor(), s.app->revision());
    const QString stamp = platform::Clock::now().toString(QStringLiteral("yyyyMMdd HHmm"));
    const QString pcName = Ov_M_System::OS_ComputerName();
    const QString osName = Ov_M_System::OS_WindowsVersion(false);
    const long resources = Ov_M_System::OS_SystemResourcesW98(true);

    // From here on a failing step is skipped; nothing reaches the caller. A failed
    // connection is logged like any error and then advised on; other advice is not logged.
    const Advice *advice = adviceFor(number);
    const auto showAdvice = [advice] {
        try {
            MsgBox(libTranslate(QString::fromUtf16(advice->text)),
                platform::ui::vbOKOnly | advice->icon, QStringLiteral("Kivora Windows"));
        } catch (...) { }
    };
    if (advice && number != kErrConnection) {
        showAdvice();
        return 0;
    }

    QString control;
    try {
        control = controlName(sProcedureName);
    } catch (...) { }

    try {
        const QString block = QStringLiteral("[EXE: ") + exeName + QLatin1Char(' ') + exeVersion
            + QStringLiteral(" DLL: ") + dllVersion + QLatin1Char(']') + vb::vbCrLf
            + QStringLiteral("PC-Name: ") + pcName + vb::vbCrLf + QStringLiteral("OS: ") + osName
            + vb::vbCrLf + QStringLiteral("Resources: ") + QString::number(resources)
            + QLatin1Char('%') + vb::vbCrLf + QStringLiteral("Date: ") + stamp + vb::vbCrLf
            + QStringLiteral("Origin: ") + origin + vb::vbCrLf + QStringLiteral("Proced: ")
            + sProcedureName + vb::vbCrLf + QStringLiteral("Control: ") + control + vb::vbCrLf
            + QStringLiteral("Error: ") + QString::number(number) + QLatin1Char(' ') + description
            + vb::vbCrLf + vb::vbCrLf;
        platform::text::appendText(logPath(), block);
        processPendingEvents();
    } catch (...) { }

    if (advice) {
        showAdvice();
    } else if (s.debugLevel > 0) {
        try {
            const QString text = libTranslate(QStringLiteral(
                "Se ha producido un fallo en la aplicación.//En caso de seguir experimentando "
                "inconvenientes, por//favor comuníquese con nuestro departamento técnico."));
            const QString title
                = libTranslate(QStringLiteral("Informe de Errores (")) + stamp + QLatin1Char(')');
            MsgBox(text, platform::ui::vbOKOnly | platform::ui::vbExclamation, title);
        } catch (...) { }
    }

    try {
        s.screen->setDefaultMousePointer();
    } catch (...) { }
    try {
        processPendingEvents();
    } catch (...) { }
    return 0;
}

void App_Trace(const QString &sModule, const QString &sProcedure, const QString &sMessage)
{
    if (librarySettings().debugLevel != 2)
        return;
    const QString line = QStringLiteral("Trace: ") + sModule + QLatin1Char('|') + sProcedure
        + QLatin1Char('|') + sMessage;
    if (platform::text::appendLine(logPath(), line))
        return;
    if (!QFileInfo(librarySettings().pathData).isDir())
        throw OvError(platform::errPathNotFound, QStringLiteral("Path not found"),
            QStringLiteral("OvObjects"));
    throw OvError(75, QStringLiteral("Path/File access error"), QStringLiteral("OvObjects"));
}

QObject *App_ObjByName(QObject *oFormOrFormsCollection, const QString &sObjectName)
{
    if (!oFormOrFormsCollection || sObjectName.isEmpty())
        return nullptr;
    const QList<QObject *> children = oFormOrFormsCollection->findChildren<QObject *>();
    for (QObject *child : children) {
        if (child->objectName().compare(sObjectName, Qt::CaseInsensitive) == 0)
            return child;
    }
    return nullptr;
}

QObject *App_ObjByName(const QList<QObject *> &oFormOrFormsCollection, const QString &sObjectName)
{
    for (QObject *form : oFormOrFormsCollection) {
        if (form && form->objectName() == sObjectName)
            return form;
    }
    return nullptr;
}

bool App_OpenFile(const QString &sPathFile)
{
    try {
        platform::HostScreen *screen = librarySettings().screen;
        if (!screen || screen->activeWindowHandle() == 0)
            return false;
        return openUrl(urlForText(sPathFile));
    } catch (...) {
        return false;
    }
}

void App_EMailOutlook(long hWnd, const QString &sToAddress, const QString &sSubject,
    const QString &sBody, const QString &sCCAddress, const QString &sBCCAddress)
{
    Q_UNUSED(hWnd)
    // CR LF in the body becomes %0D%0A by the encoding itself.
    const QByteArray link = "mailto:" + encodeAddress(sToAddress)
        + "?cc=" + encodeAddress(sCCAddress) + "&bcc=" + encodeAddress(sBCCAddress)
        + "&subject=" + encodeText(sSubject) + "&body=" + encodeText(sBody);
    openUrl(QUrl::fromEncoded(link, QUrl::StrictMode));
}

bool App_Wait(double nSeconds)
{
    const qint64 start = platform::Clock::monotonicMs();
    const double requested = std::floor(nSeconds * 1000.0);
    // NaN and negative waits end at once; a day or more, which never ended, ends after a day.
    const qint64 waitMs
        = requested > 0 ? static_cast<qint64>(std::min<double>(requested, kDayMs - 1)) : 0;
    for (;;) {
        const qint64 left = waitMs - (platform::Clock::monotonicMs() - start);
        if (left <= 0)
            break;
        if (!QCoreApplication::instance()) {
            QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, kWaitSliceMs)));
            continue;
        }
        // Run the host's events, sleeping while there are none, and look at the clock again
        // at least every slice.
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(static_cast<int>(std::min<qint64>(left, kWaitSliceMs)));
        loop.exec();
    }
    return false;
}

bool App_EnumHolds(qint32 nTotalOptions, qint32 nOptionToFind)
{
    qint32 step = 1024;
    qint32 rest = nTotalOptions;
    do {
        step /= 2;
        const qint32 remainder = rest % step;
        if (remainder != rest && step == nOptionToFind)
            return true;
        rest = remainder;
    } while (step > 1);
    return false;
}

void App_HtmlHelp(const QString &sTopic)
{
    const QString topic = sTopic.isEmpty() ? QStringLiteral("Ayuda.htm") : sTopic;
    const QString name = libTranslate(QStringLiteral("Ayuda"));
    const QString helpDir = fromWindows(librarySettings().pathApp) + QStringLiteral("/Help/");
    // There is no compiled-help viewer here: a help file unpacked beside the .chm (a folder
    // of the same name) opens at its topic page; otherwise the .chm itself is opened.
    const QFileInfo page(helpDir + name + QStringLiteral("/Files/") + topic);
    if (page.isFile())
        openUrl(QUrl::fromLocalFile(page.absoluteFilePath()));
    else
        openUrl(urlForText(helpDir + name + QStringLiteral(".chm")));
}

void App_LockWindow(QObject *f, bool bLock)
{
    QPointer<QObject> &locked = lockedWindow();
    if (!bLock) {
        // Like releasing the desktop's one window lock: whichever window holds it.
        if (locked)
            locked->setProperty("updatesEnabled", true);
        locked = nullptr;
        return;
    }
    if (!f)
        throw OvError(91, QStringLiteral("Object variable or With block variable not set"),
            QStringLiteral("OvObjects"));
    if (!f->isWidgetType())
        throw OvError(438, QStringLiteral("Object doesn't support this property or method"),
            QStringLiteral("OvObjects"));
    // Only one window is locked at a time.
    if (locked && locked != f)
        return;
    f->setProperty("updatesEnabled", false);
    locked = f;
}

void setOpenUrlHandler(OpenUrlHandler handler)
{
    platform::desktop::setOpenUrlHandler(std::move(handler));
}

} // namespace OvObjects::Ov_M_Application
