// The main window's status bar and its 10-second pass: the internet picture, the work date's
// roll-over, the nightly backup and the offer to import waiting shop sales.
#include "AA_F.h"

#include "AA_M.h"
#include "AA_M_Internal.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"

#include "controls/forms/Frm.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/ovshared/Ov_M_Format.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/os/Clock.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/widgets/ui/Bar.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <memory>

namespace Kivora {

using namespace Qt::StringLiterals;
using platform::Err;
namespace ui = platform::ui;

namespace {

// The number VB gives a path or file access error: no advice box, a block in the log.
constexpr long kErrFileAccess = 75;
constexpr int kStopWaitMs = 30000;

enum class Picture { Server, Client, Online, Offline };

// A small picture drawn here, for desktops whose icon theme has none.
QIcon drawn(Picture kind)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (kind) {
    case Picture::Server:
        p.setPen(QColor(0x30, 0x30, 0x30));
        p.setBrush(QColor(0x80, 0x88, 0x90));
        p.drawRect(4, 1, 8, 14);
        p.drawLine(6, 4, 10, 4);
        p.drawLine(6, 7, 10, 7);
        p.setBrush(QColor(0x20, 0xc0, 0x40));
        p.drawEllipse(7, 11, 2, 2);
        break;
    case Picture::Client:
        p.setPen(QColor(0x30, 0x30, 0x30));
        p.setBrush(QColor(0x50, 0x80, 0xc0));
        p.drawRect(1, 2, 14, 9);
        p.drawLine(8, 11, 8, 13);
        p.drawLine(4, 14, 12, 14);
        break;
    case Picture::Online:
        p.setPen(QColor(0x10, 0x70, 0x20));
        p.setBrush(QColor(0x30, 0xc0, 0x40));
        p.drawEllipse(2, 2, 12, 12);
        break;
    case Picture::Offline:
        p.setPen(QColor(0x60, 0x60, 0x60));
        p.setBrush(QColor(0xb0, 0xb0, 0xb0));
        p.drawEllipse(2, 2, 12, 12);
        p.setPen(QPen(QColor(0xc0, 0x20, 0x20), 2));
        p.drawLine(5, 5, 11, 11);
        p.drawLine(11, 5, 5, 11);
        break;
    }
    return QIcon(pm);
}

QIcon picture(Picture kind)
{
    static const char *const themeNames[]
        = { "network-server", "computer", "network-transmit-receive", "network-offline" };
    return QIcon::fromTheme(QString::fromLatin1(themeNames[int(kind)]), drawn(kind));
}

void setPicture(platform::Bar *ab, const QString &tool, Picture kind)
{
    QAction *a = ab->tools(tool).action();
    if (a && a->property("kvPicture").toInt() != int(kind) + 1) {
        a->setProperty("kvPicture", int(kind) + 1);
        a->setIcon(picture(kind));
    }
}

QString dateText(qint32 yyyymmdd)
{
    return AA_M::oUniversal()
        .Fmt_DateTime(OvObjects::Ov_M_Format::efd_Date_NumToStr, QString::number(yyyymmdd))
        .toString();
}

qint32 number(const QDate &d)
{
    return d.year() * 10000 + d.month() * 100 + d.day();
}

// Writes the failure under the procedure's name to ErrorReport.log.
void logFailure(const QString &procedure, const QString &what, const QString &extra)
{
    Err::set(kErrFileAccess, what, procedure);
    XX_M_General::errorReport(procedure, extra);
    Err::clear();
}

} // namespace

// A backup on its worker thread; the result is read on the UI thread once the thread ends.
class AA_F::BackupRun final : public QObject
{
public:
    struct Result
    {
        bool ok = false;
        QString failure;
    };

    BackupRun(QObject *parent, qint32 forDay)
        : QObject(parent)
        , day(forDay)
    { }

    qint32 day;
    std::stop_source stop;
    std::shared_ptr<Result> result = std::make_shared<Result>();
    QThread *thread = nullptr;
};

AA_F::PeriodicServices &AA_F::services()
{
    static PeriodicServices s;
    return s;
}

void AA_F::initPeriodicTasks()
{
    m_frm->setTimerInterval(0);
    connect(m_frm, &OvControls::Frm::evtTimer, this, &AA_F::Frm_evtTimer, Qt::UniqueConnection);
}

void AA_F::clearStaleBackups()
{
    const AA_M::State &s = AA_M::g();
    // A copy that started after another may find that one's backup half-written.
    if (!s.bServerPc || s.bEarlierCopy || !services().removeStaleBackups)
        return;
    services().removeStaleBackups(s.sPathApp + u"/Backup"_s);
}

void AA_F::setStatusBar()
{
    const AA_M::State &s = AA_M::g();
    if (!s.bServerPc) {
        setPicture(m_ab, u"pnNet"_s, Picture::Client);
        m_ab->tools(u"pnFecha"_s).setCaption(dateText(s.dWorkDate));
        // Only the server PC offers the update.
        try {
            m_ab->bands(u"puOpciones"_s).tools(u"miActualizacion"_s).setVisible(false);
        } catch (const OvError &) {
            // a bar without that menu has nothing to hide
        }
    } else {
        setPicture(m_ab, u"pnNet"_s, Picture::Server);
        m_ab->tools(u"pnFecha"_s).setCaption(u"Auto: "_s + dateText(s.dWorkDate));
    }
    m_ab->tools(u"pnSucursal"_s).setCaption(s.sNombreSucursal);
    m_ab->tools(u"pnUsuario"_s).setCaption(s.sUsuario.left(10));
    checkStatus();
}

void AA_F::checkStatus()
{
    if (bMenuOpen)
        return;
    setPicture(m_ab, u"pnInet"_s,
        AA_M::oUniversal().Inet_IsWebConnected() ? Picture::Online : Picture::Offline);
    AA_M::State &s = AA_M::g();
    if (s.bServerPc && !s.bManualDate) {
        // Whenever it differs, in either direction: the server PC follows the calendar.
        const qint32 today = AA_M::oUniversal().Time_Today(true).toInt();
        if (today != s.dWorkDate) {
            s.dWorkDate = today;
            m_ab->tools(u"pnFecha"_s).setCaption(u"Auto: "_s + dateText(today));
        }
    }
    m_ab->Refresh();
}

void AA_F::Frm_evtTimer()
{
    // A box or the import lets window messages run: a second pass must wait for the next tick.
    if (bTimerBusy || m_periodicStopped)
        return;
    bTimerBusy = true;
    struct Idle
    {
        bool &busy;
        ~Idle() { busy = false; }
    } idle { bTimerBusy };
    try {
        checkStatus();
        autoBackup();
        checkShopImport();
    } catch (const OvError &e) {
        Err::set(e);
        XX_M_General::errorReport(u"AA_F::Frm_evtTimer"_s);
        AA_M::endAfterError();
    }
}

void AA_F::autoBackup()
{
    const AA_M::State &s = AA_M::g();
    if (s.nAutoBackup <= 0 || !s.bServerPc || m_backup || m_periodicStopped)
        return;
    const QDate today = platform::Clock::today();
    const qint32 day = number(today);
    // A failed night is not tried again: one box a night.
    if (m_backupFailedDay == day)
        return;
    // From 23:01 to 23:59.
    if (AA_M::oUniversal().Time_Now(true).toString().toInt() <= 2300)
        return;
    const QString zip = s.sPathApp + u"/Backup/auto"_s + today.toString(u"yyyyMMdd"_s) + u".zip"_s;
    if (QFileInfo::exists(zip))
        return;
    if (!services().createBackup)
        return;
    clearStaleBackups();
    PeriodicServices::BackupJob job = services().createBackup(zip);
    if (!job)
        return;

    auto *run = new BackupRun(this, day);
    m_backup = run;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    run->thread = QThread::create(
        [job = std::move(job), token = run->stop.get_token(), result = run->result] {
            try {
                result->ok = job(token, &result->failure);
            } catch (const std::exception &e) {
                result->ok = false;
                result->failure = QString::fromLocal8Bit(e.what());
            }
        });
    run->thread->setObjectName(u"backup"_s);
    // The thread object goes with its run.
    run->thread->setParent(run);
    connect(run->thread, &QThread::finished, this, [this, run] {
        if (m_backup != run)
            return; // already settled at the end of the program
        m_backup = nullptr;
        QApplication::restoreOverrideCursor();
        const bool cancelled = run->stop.stop_requested();
        backupEnded(run->day, run->result->ok && !cancelled, cancelled, run->result->failure);
        run->deleteLater();
    });
    run->thread->start(QThread::LowPriority);
}

void AA_F::backupEnded(qint32 day, bool ok, bool cancelled, const QString &failure)
{
    if (cancelled)
        return;
    if (ok) {
        pruneBackups(day);
        return;
    }
    m_backupFailedDay = day;
    const QString zip = AA_M::g().sPathApp + u"/Backup/auto"_s + QString::number(day) + u".zip"_s;
    logFailure(u"CF_M::createBackup"_s, failure, zip);
    ui::MsgBox(AA_M::tr(u"No se ha podido hacer la copia de seguridad automática."_s) + u"\r\n"_s
            + failure,
        ui::vbOKOnly | ui::vbExclamation, u"Kivora Windows"_s);
}

void AA_F::pruneBackups(qint32 day)
{
    const AA_M::State &s = AA_M::g();
    const QDate today = QDate::fromString(QString::number(day), u"yyyyMMdd"_s);
    if (s.nAutoBackup <= 0 || !today.isValid())
        return;
    const qint32 cutOff = number(today.addDays(-s.nAutoBackup));
    // Only nightly archives: other names of the folder (auto.zip, copies) are the user's.
    static const QRegularExpression nightly(u"^auto(\\d{8})\\.zip$"_s);
    const QDir folder(s.sPathApp + u"/Backup"_s);
    const QStringList names = folder.entryList({ u"auto*.zip"_s }, QDir::Files);
    for (const QString &name : names) {
        const QRegularExpressionMatch m = nightly.match(name);
        if (!m.hasMatch())
            continue;
        const QString digits = m.captured(1);
        if (!QDate::fromString(digits, u"yyyyMMdd"_s).isValid())
            continue;
        if (digits.toInt() < cutOff)
            QFile::remove(folder.filePath(name));
    }
}

bool AA_F::waitForBackup(int timeoutMs)
{
    if (!m_backup)
        return true;
    QEventLoop loop;
    connect(m_backup->thread, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    QElapsedTimer waited;
    waited.start();
    while (m_backup && waited.elapsed() < timeoutMs)
        loop.exec();
    return !m_backup;
}

void AA_F::stopPeriodicTasks()
{
    m_periodicStopped = true;
    BackupRun *run = m_backup;
    if (!run)
        return;
    run->stop.request_stop();
    // The job removes its unfinished file when it sees the stop.
    if (run->thread->wait(kStopWaitMs))
        delete run;
    else
        run->setParent(nullptr); // still running: left to the end of the process, not destroyed
    m_backup = nullptr;
    QApplication::restoreOverrideCursor();
}

void AA_F::checkShopImport()
{
    const AA_M::State &s = AA_M::g();
    if (!s.bServerPc || m_importOff)
        return;
    // A box or dialog is open: the question would open over it; a later tick asks.
    if (QApplication::activeModalWidget())
        return;
    const QString movs = s.sPathImport + u"/movs"_s;
    // A file of that name is nothing to import.
    if (!QFileInfo(movs).isDir())
        return;
    QString suffix = u"_N"_s;
    try {
        if (XX_M_Message::message(6, 7).toBool()) {
            qint64 generic = 0;
            try {
                generic = services().genericClient
                    ? services().genericClient()
                    : AA_M::oAdo()
                          .GetValue(u"cliente"_s, u"bGenerico=1"_s, QVariantList {})
                          .toLongLong();
            } catch (const OvError &e) {
                Err::set(e);
                XX_M_General::errorReport(u"AA_F::checkShopImport"_s);
                generic = -1;
            }
            if (generic == 0)
                XX_M_Message::message(5, 6);
            if (generic > 0 && services().importMovements) {
                const ShopImport result = services().importMovements();
                // Another workstation has the folder, or the user stopped the import: it stays
                // as it is for a later offer.
                if (result == ShopImport::Busy || result == ShopImport::Cancelled)
                    return;
                if (result == ShopImport::Imported)
                    suffix = u"_Y"_s;
            }
        }
    } catch (const OvError &) {
        return;
    }
    // The folder may have gone while the question was open.
    if (!QFileInfo(movs).isDir())
        return;
    const QString target = s.sPathImport + u"/movs_"_s + AA_M::oUniversal().Time_Today(true)
        + AA_M::oUniversal().Time_Now(true).toString() + suffix;
    // A rename would replace an empty folder of the target's name.
    if (!QFileInfo::exists(target) && QDir().rename(movs, target))
        return;
    m_importOff = true;
    logFailure(u"AA_F::checkShopImport"_s, u"cannot rename "_s + movs + u" to "_s + target, {});
    ui::MsgBox(AA_M::tr(u"No se puede cambiar el nombre de la carpeta de importación."_s)
            + u"\r\n"_s + QDir::toNativeSeparators(movs) + u"\r\n"_s
            + QDir::toNativeSeparators(target),
        ui::vbOKOnly | ui::vbExclamation, u"Kivora Windows"_s);
}

} // namespace Kivora
