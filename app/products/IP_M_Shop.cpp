#include "IP_M_Shop.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "IP_M_ShopFile.h"
#include "IP_M_ShopSession.h"
#include "IP_M_ShopText.h"
#include "IP_M_Shop_Write.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"
#include "kit/SaveUnit.h"

#include "controls/forms/Frm.h"
#include "objects/database/DbError.h"
#include "objects/database/Ov_C_Ado.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/files/TextFile.h"
#include "platform/core/os/Clock.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/ui/WaitPointer.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Kivora::IP_M_Shop {

namespace {

constexpr qint64 kMaxFileBytes = 50LL * 1024 * 1024;
const QString kLockName = u"kivora_shop_import"_s;
const QString kProcedure = u"IP_M_Shop::importMovements"_s;

void panel(const QString &text)
{
    if (AA_M::hasMainWindow() && AA_M::shell().frm())
        AA_M::shell().frm()->Status_Panel(0, text);
}

// Paints and timers go on; what the user types or clicks waits for the end of the run.
void letEventsRun()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void log(const QString &line)
{
    const QString path = AA_M::g().sPathData + u"/ShopImport.log"_s;
    platform::text::appendLine(
        path, platform::Clock::now().toString(u"yyyy-MM-dd hh:mm:ss"_s) + u' ' + line);
}

qint32 wholeOf(const QVariant &v)
{
    return qint32(platform::vb::Val(v.toString().trimmed()));
}

void releaseRun()
{
    try {
        AA_M::oAdo().ReleaseLock(kLockName);
    } catch (const OvError &) {
        // The lock ends with the session anyway.
    }
}

// Moves the file to Import/refused under the time and its name, never over another file.
void moveRefused(const QFileInfo &fi)
{
    QDir import(AA_M::g().sPathImport);
    import.mkpath(u"refused"_s);
    const QString stamp = platform::Clock::now().toString(u"yyyyMMddhhmm"_s);
    QString target = import.filePath(u"refused/"_s + stamp + u'_' + fi.fileName());
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = import.filePath(
            u"refused/"_s + stamp + u'_' + QString::number(n) + u'_' + fi.fileName());
    if (!QFile::rename(fi.filePath(), target))
        log(fi.fileName() + u": cannot be moved to "_s + target);
}

void refuse(const QFileInfo &fi, const Refusal &r, QStringList &refused)
{
    log(fi.fileName() + u": refused, line %1, field %2: "_s.arg(r.line).arg(r.field) + r.reason);
    moveRefused(fi);
    refused << fi.fileName();
}

QFileInfoList shopFiles()
{
    QDir movs(AA_M::g().sPathImport + u"/movs"_s);
    QFileInfoList files;
    const QFileInfoList all
        = movs.entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::Name);
    for (const QFileInfo &fi : all) {
        if (fi.isFile() && !fi.isSymLink()
            && fi.suffix().compare(u"csv"_s, Qt::CaseInsensitive) == 0)
            files << fi;
    }
    return files;
}

QString tr(const QString &spanish)
{
    return AA_M::oAdo().Translate(spanish);
}

// The progress of the run: a modal dialog once a file takes long, whose Cancel stops it.
class Progress
{
public:
    Progress()
        : m_dialog(tr(u"Importando las ventas de la tienda"_s), tr(u"Cancelar"_s), 0, 1000,
            AA_M::hasMainWindow() ? AA_M::shell().mainWidget() : nullptr)
    {
        m_dialog.setObjectName(u"shopImportProgress"_s);
        m_dialog.setWindowTitle(u"Kivora Windows"_s);
        m_dialog.setWindowModality(Qt::ApplicationModal);
        m_dialog.setMinimumDuration(kShowAfterMs);
        m_dialog.setAutoReset(false);
        m_dialog.setAutoClose(false);
        m_dialog.setMinimumWidth(420);
        m_dialog.setValue(0);
    }

    void file(const QString &name, int from, int to)
    {
        m_name = name;
        m_from = from;
        m_to = to;
        m_dialog.setLabelText(tr(u"Importando las ventas de la tienda"_s) + u"\n"_s + m_name);
    }

    // Lets the screen and the dialog work; false once Cancel was pressed.
    bool tick(int permille)
    {
        const int value = m_from + (m_to - m_from) * std::clamp(permille, 0, 1000) / 1000;
        if (value != m_dialog.value())
            m_dialog.setValue(value);
        // Until the dialog stands over the windows, what the user types waits.
        QCoreApplication::processEvents(
            m_dialog.isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        return !m_dialog.wasCanceled();
    }

    // The screen's turn while the session works: its progress shown, Cancel passed on.
    void follow(ShopProgress &work)
    {
        if (!tick(work.permille()))
            work.cancel();
    }

    // Gone before any box: none opens over it.
    void close() { m_dialog.hide(); }

private:
    static constexpr int kShowAfterMs = 700;
    QProgressDialog m_dialog;
    QString m_name;
    int m_from = 0, m_to = 1000;
};

// A step of work between two looks at whether Cancel was pressed.
constexpr int kStepMs = 20;

enum class FileResult { Done, Refused, Failed, Cancelled };

// A file's database failure, told on the screen once its transaction has ended.
struct Failure
{
    OvError error;
    QString serverText;
};

// The first pass: the whole file is read and checked, keeping ids, not texts.
FileResult checkFile(
    ShopText &text, ShopCheck &check, WriteContext &ctx, ShopProgress &progress, Refusal &refusal)
{
    QString line;
    qint64 offset = 0;
    QDeadlineTimer step(kStepMs);
    for (int lineNo = 1; text.next(line, offset); ++lineNo) {
        ShopRecord rec;
        refusal = check.read(line, lineNo, offset, rec);
        if (!refusal.isNull())
            return FileResult::Refused;
        if (step.hasExpired()) {
            if (!progress.tick(text.size() > 0 ? int(300 * text.position() / text.size()) : 0))
                return FileResult::Cancelled;
            step.setRemainingTime(kStepMs);
        }
    }
    refusal = check.finish();
    if (refusal.isNull())
        refusal = checkAgainstDatabase(check, ctx, [&progress] { progress.tick(300); });
    if (progress.cancelled())
        return FileResult::Cancelled;
    return refusal.isNull() ? FileResult::Done : FileResult::Refused;
}

// One file on the session's thread, in one transaction of the session's connection; shows no
// box: a database failure comes back in failure, its transaction rolled back.
FileResult importFile(const QFileInfo &fi, WriteContext &ctx, QStringList &refused,
    ShopProgress &progress, Failure &failure)
{
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    ctx.fileName = fi.fileName();
    try {
        ShopText text;
        QString reason;
        if (!text.open(fi.filePath(), kMaxFileBytes, &reason, [&progress] { progress.tick(0); })) {
            refuse(fi, Refusal { 0, 0, reason }, refused);
            return FileResult::Refused;
        }
        if (progress.cancelled()) {
            log(fi.fileName() + u": cancelled, nothing written"_s);
            return FileResult::Cancelled;
        }
        ShopCheck check(text.lineCount());
        Refusal r;
        const FileResult checked = checkFile(text, check, ctx, progress, r);
        if (checked == FileResult::Cancelled) {
            log(fi.fileName() + u": cancelled, nothing written"_s);
            return checked;
        }
        if (checked == FileResult::Refused) {
            refuse(fi, r, refused);
            return FileResult::Refused;
        }
        // The second pass writes, in steps that let the screen work, inside one transaction.
        WriteCounts counts;
        try {
            const bool written = SaveUnit::once(
                ado,
                [&] {
                    ShopWrite write(text, check, ctx);
                    while (!write.step(QDeadlineTimer(kStepMs))) {
                        if (!progress.tick(300 + 7 * write.progress() / 10))
                            return false;
                    }
                    counts = write.counts();
                    return true;
                },
                {}, kProcedure);
            if (!written) {
                log(fi.fileName() + u": cancelled, nothing written"_s);
                return FileResult::Cancelled;
            }
        } catch (const RefusedInWrite &w) {
            refuse(fi, w.refusal, refused);
            return FileResult::Refused;
        }
        for (const QString &id : std::as_const(counts.skippedIds))
            log(fi.fileName() + u": document "_s + id + u" was imported before, skipped"_s);
        log(fi.fileName()
            + u": imported, %1 documents, %2 skipped, %3 lines, %4 payments, %5 new clients,"
              u" %6 new items"_s.arg(counts.documents)
                  .arg(counts.skipped)
                  .arg(counts.lines)
                  .arg(counts.payments)
                  .arg(counts.newClients)
                  .arg(counts.newItems));
        return FileResult::Done;
    } catch (const OvError &e) {
        const OvError told = OvObjects::dbError(e);
        QString serverText = OvObjects::serverText(told);
        if (serverText.isEmpty())
            serverText = e.description.trimmed();
        // Roll back before any box: nothing of the file stays and no lock waits on the user.
        try {
            ado.Transaction(
                OvObjects::db_RollbackTrans); // also ends a unit lost with its connection
        } catch (const OvError &) { }
        log(fi.fileName() + u": not imported, database failure: "_s + serverText);
        failure = Failure { told, serverText };
        return FileResult::Failed;
    }
}

void tellFailure(const QFileInfo &fi, const Failure &failure)
{
    platform::Err::set(failure.error);
    XX_M_General::errorReport(kProcedure, fi.fileName());
    platform::ui::MsgBox(QDir::toNativeSeparators(fi.filePath()) + u"\r\n"_s + failure.serverText,
        platform::ui::vbOKOnly | platform::ui::vbCritical, u"Kivora Windows"_s);
}

ImportStatus run(ShopSession &session)
{
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    WriteContext ctx;
    try {
        platform::ado::Recordset rs;
        if (ado.GetRs(
                u"SELECT MIN(nIdCliente) FROM cliente WHERE bGenerico=1"_s, QVariantList {}, rs)) {
            ctx.genericClient = wholeOf(rs.Fields(0).Value());
            rs.Close();
        }
        if (ctx.genericClient <= 0) {
            XX_M_Message::message(5, 6);
            return ImportStatus::Failed;
        }
        const AA_M::State &s = AA_M::g();
        ctx.user = s.nIdUsuario;
        ctx.employee = s.nIdEmpleado;
        ctx.branch = s.nIdSucursal;
        ctx.invoiceBox = wholeOf(ado.GetValue(u"usuario"_s, u"nIdUsuario=?"_s,
            QVariantList { s.nIdUsuario }, u"nCajaPara_Facturas"_s));
    } catch (const OvError &e) {
        platform::Err::set(e);
        XX_M_General::errorReport(kProcedure);
        return ImportStatus::Failed;
    }
    const QFileInfoList files = shopFiles();
    // Said once here, so no box ever opens inside a file's transaction.
    if (ctx.invoiceBox == 0 && !files.isEmpty())
        XX_M_Message::message(4, 178);

    QStringList refused;
    FileResult last = FileResult::Done;
    {
        Progress progress;
        for (qsizetype i = 0; i < files.size(); ++i) {
            progress.file(files.at(i).fileName(), int(1000 * i / files.size()),
                int(1000 * (i + 1) / files.size()));
            if (!progress.tick(0)) {
                last = FileResult::Cancelled;
                break;
            }
            const QFileInfo &fi = files.at(i);
            ShopProgress work;
            Failure failure;
            session.run([&] { last = importFile(fi, ctx, refused, work, failure); },
                [&] { progress.follow(work); });
            if (last == FileResult::Failed) {
                progress.close();
                tellFailure(fi, failure);
            }
            if (last == FileResult::Failed || last == FileResult::Cancelled)
                break;
        }
    }
    if (!refused.isEmpty())
        platform::ui::MsgBox(XX_M_Message::messageText(213) + u"\r\n"_s + refused.join(u"\r\n"_s),
            platform::ui::vbOKOnly | platform::ui::vbExclamation, u"Kivora Windows"_s);
    if (last == FileResult::Cancelled)
        return ImportStatus::Cancelled;
    return last == FileResult::Failed ? ImportStatus::Failed : ImportStatus::Imported;
}

} // namespace

ImportStatus importMovements()
{
    const platform::ui::WaitPointer wait;
    panel(XX_M_Message::messageText(159));
    letEventsRun();
    ImportStatus status = ImportStatus::Failed;
    {
        // The claim is the session's: lost with its connection, never held by another.
        ShopSession session;
        bool claimed = false;
        try {
            session.run([&] { claimed = AA_M::oAdo().GetLock(kLockName, 0); }, letEventsRun);
            status = ImportStatus::Busy;
        } catch (const OvError &e) {
            platform::Err::set(e);
            XX_M_General::errorReport(kProcedure);
        }
        if (claimed) {
            status = run(session);
            try {
                session.run(releaseRun, letEventsRun);
            } catch (const OvError &) {
                // The claim ends with the session.
            }
        }
    }
    panel(QString());
    return status;
}

} // namespace Kivora::IP_M_Shop
