#include "objects/utility/Ov_C_Ftp.h"

#include "objects/ovshared/Ov_M_File.h"
#include "objects/utility/Ov_C_Ftp_Session.h"
#include "platform/core/vb/OvError.h"

#include <QMetaObject>
#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace OvObjects {

QString vbSource()
{
    return u"OvObjects"_s;
}

namespace {

void invokeByName(QObject *target, const char *member, const QString *argument = nullptr)
{
    const bool done = argument
        ? QMetaObject::invokeMethod(target, member, Qt::DirectConnection, Q_ARG(QString, *argument))
        : QMetaObject::invokeMethod(target, member, Qt::DirectConnection);
    if (!done)
        throw OvError(438, u"Object doesn't support this property or method"_s, vbSource());
}

void initCurl()
{
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(ready);
}

} // namespace

Ov_C_Ftp::Ov_C_Ftp(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>(this))
{
    initCurl();
}

Ov_C_Ftp::~Ov_C_Ftp()
{
    connectionClose();
}

QString Ov_C_Ftp::getLastErrorMessage() const
{
    return d->lastError;
}

bool Ov_C_Ftp::connectionOpen(
    const QString &sServer, const QString &sUser, const QString &sPassword)
{
    if (d->busy) {
        d->recordCode(u"InternetConnect"_s, CURLE_RECURSIVE_API_CALL);
        return false;
    }
    d->server = sServer;
    d->user = sUser;
    d->password = sPassword;
    d->closeHandles();
    d->curl = curl_easy_init();
    if (!d->curl) {
        d->recordCode(u"InternetOpen"_s, CURLE_FAILED_INIT);
        return false;
    }
    if (!d->setServer(sServer)) {
        d->recordCode(u"InternetConnect"_s, CURLE_URL_MALFORMAT);
        return false;
    }
    const bool passive = d->connectFlags != 0;
    d->prepare(d->baseUrl.toUtf8() + '/', passive);
    curl_easy_setopt(d->curl, CURLOPT_NOBODY, 1L);
    const CURLcode rc = d->perform();
    if (rc != CURLE_OK) {
        d->setLastError(u"InternetConnect"_s, rc);
        return false;
    }
    d->connected = true;
    d->sessionPassive = passive;
    d->connectFlags = 0;
    d->transferType = kTransferBinary;
    d->cwd = u"/"_s;
    setDirectory(u"/"_s);
    return true;
}

void Ov_C_Ftp::connectionClose()
{
    if (d->busy) {
        d->closeRequested = true; // libcurl's handle is in use; closed when the request ends
        return;
    }
    d->closeHandles();
}

bool Ov_C_Ftp::simplePutFile(const QString &sLocal, const QString &sRemote)
{
    return d->putFile(sLocal, sRemote, false, u"simplePutFile"_s);
}

bool Ov_C_Ftp::fileRename(const QString &sExisting, const QString &sNewName)
{
    return d->runCommands(u"fileRename"_s, { sExisting, sNewName },
        { u"RNFR "_s + d->absolute(sExisting), u"RNTO "_s + d->absolute(sNewName) }, true);
}

bool Ov_C_Ftp::directoryCreate(const QString &sDirectory)
{
    // Callers create folders that may already exist: no error text.
    return d->runCommands(
        u"directoryCreate"_s, { sDirectory }, { u"MKD "_s + d->absolute(sDirectory) }, false);
}

bool Ov_C_Ftp::directoryRemove(const QString &sDirectory)
{
    return d->runCommands(
        u"directoryRemove"_s, { sDirectory }, { u"RMD "_s + d->absolute(sDirectory) }, true);
}

bool Ov_C_Ftp::fileDelete(const QString &sRemote)
{
    return d->runCommands(
        u"fileDelete"_s, { sRemote }, { u"DELE "_s + d->absolute(sRemote) }, true);
}

bool Ov_C_Ftp::fileTransfer(efileTransfer op, QString &sLocal, QString &sRemote)
{
    return op == tf_upload ? fileUpload(sLocal, sRemote) : fileDownload(sLocal, sRemote);
}

bool Ov_C_Ftp::fileTransfer(efileTransfer op, const QString &sLocal, const QString &sRemote)
{
    QString local = sLocal;
    QString remote = sRemote;
    return fileTransfer(op, local, remote);
}

bool Ov_C_Ftp::fileUpload(QString &sLocal, QString &sRemote)
{
    sLocal = sLocal.trimmed();
    if (sRemote.isEmpty())
        sRemote = Ov_M_File::File_FindName(sLocal);
    sRemote = sRemote.trimmed();
    if (sLocal.isEmpty() || sRemote.isEmpty())
        return false;
    return d->putFile(sLocal, sRemote, true, {});
}

bool Ov_C_Ftp::fileDownload(QString &sLocal, QString &sRemote)
{
    sLocal = sLocal.trimmed();
    sRemote = sRemote.trimmed();
    if (sLocal.isEmpty() || sRemote.isEmpty())
        return false;
    const qint64 size = getFileSize(sRemote);
    if (size <= 0)
        return false;
    return d->getFile(sLocal, sRemote, size, true, {});
}

bool Ov_C_Ftp::simpleGetFile(const QString &sLocal, const QString &sRemote)
{
    return d->getFile(sLocal, sRemote, -1, false, u"simpleGetFile"_s);
}

QString Ov_C_Ftp::getDirectory()
{
    if (!d->usable(u"FtpGetCurrentDirectory"_s, true))
        return {};
    return d->cwd;
}

bool Ov_C_Ftp::setDirectory(const QString &sDir)
{
    const QString target = d->absolute(sDir);
    if (!d->runCommands(
            u"FtpSetCurrentDirectory"_s, { sDir }, { u"CWD "_s + target, u"PWD"_s }, true))
        return false;
    d->cwd = target;
    // The server's own form of the folder (".." resolved), from its reply to PWD:
    // 257 "<folder>" with inner quotes doubled.
    if (!d->replies.isEmpty() && d->replies.last().startsWith("257")) {
        const QByteArray &r = d->replies.last();
        const qsizetype open = r.indexOf('"');
        const qsizetype close = r.lastIndexOf('"');
        if (open >= 0 && close > open)
            d->cwd = QString::fromUtf8(r.mid(open + 1, close - open - 1).replace("\"\"", "\""));
    }
    return true;
}

qint64 Ov_C_Ftp::getFileSize(const QString &sFile)
{
    const QString context = u"FtpFindFirstFile"_s;
    if (!d->usable(context, true) || !d->acceptable(context, sFile, true))
        return -2;
    d->prepare(d->urlOf(d->absolute(sFile)), d->sessionPassive);
    curl_easy_setopt(d->curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(d->curl, CURLOPT_TRANSFERTEXT, 0L); // the stored size, as listed
    const CURLcode rc = d->perform();
    if (rc == CURLE_REMOTE_FILE_NOT_FOUND)
        return -1;
    if (rc != CURLE_OK) {
        d->setLastError(context, rc);
        return -2;
    }
    curl_off_t length = -1;
    curl_easy_getinfo(d->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length < 0) {
        d->setLastErrorText(
            context, CURLE_FTP_COULDNT_RETR_FILE, u"the server did not report the file's size"_s);
        return -2;
    }
    return qint64(length);
}

void Ov_C_Ftp::setTransferASCII()
{
    d->transferType = kTransferAscii;
}

void Ov_C_Ftp::setTransferBinary()
{
    d->transferType = kTransferBinary;
}

void Ov_C_Ftp::setModeActive()
{
    d->connectFlags = 0;
}

void Ov_C_Ftp::setModePassive()
{
    d->connectFlags = kFlagPassive;
}

QString Ov_C_Ftp::getDirectoryForListing()
{
    if (!d->usable({}, false))
        return {};
    return d->cwd.endsWith(u'/') ? d->cwd : d->cwd + u'/';
}

void Ov_C_Ftp::getDirectoryContents(QObject *lst)
{
    if (!lst)
        throw OvError(91, u"Object variable or With block variable not set"_s, vbSource());
    const QString folder = getDirectoryForListing();
    const QString parent = u".."_s;
    QStringList entries;
    // Listings always use a passive data connection, whatever the session's mode.
    if (d->usable({}, false) && d->readListing(folder, entries)) {
        invokeByName(lst, "Clear");
        if (folder != u"/"_s)
            invokeByName(lst, "AddItem", &parent);
        for (const QString &entry : std::as_const(entries))
            invokeByName(lst, "AddItem", &entry);
    } else if (folder != u"/"_s) {
        invokeByName(lst, "AddItem", &parent);
    }
}

QString Ov_C_Ftp::StripNull(const QString &item)
{
    const qsizetype nul = item.indexOf(QChar(0));
    return nul < 0 ? item : item.left(nul);
}

void Ov_C_Ftp::setTimeout(int seconds)
{
    d->timeoutSeconds = std::max(1, seconds);
}

int Ov_C_Ftp::timeout() const
{
    return d->timeoutSeconds;
}

} // namespace OvObjects
