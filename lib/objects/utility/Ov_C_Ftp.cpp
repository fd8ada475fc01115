#include "objects/utility/Ov_C_Ftp.h"

#include "objects/ovshared/Ov_M_File.h"
#include "objects/utility/Ov_C_Ftp_Transfer.h"
#include "platform/core/vb/OvError.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QSaveFile>
#include <QStringList>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <iterator>

using namespace Qt::StringLiterals;

namespace OvObjects {

using namespace FtpTransfer;

namespace {

constexpr long kTransferAscii = 1;
constexpr long kTransferBinary = 2;
constexpr long kFlagPassive = 0x08000000;
constexpr long kUploadBuffer = 64 * 1024; // always room for whole blocks

QString vbSource()
{
    return u"OvObjects"_s;
}

bool isReplyStart(const QByteArray &line)
{
    return line.size() >= 4 && std::isdigit(uchar(line[0])) && std::isdigit(uchar(line[1]))
        && std::isdigit(uchar(line[2])) && (line[3] == ' ' || line[3] == '-');
}

// Refusals by the server: its reply says more than libcurl's code.
constexpr CURLcode kServerRefusals[] = { CURLE_LOGIN_DENIED, CURLE_REMOTE_ACCESS_DENIED,
    CURLE_QUOTE_ERROR, CURLE_UPLOAD_FAILED, CURLE_REMOTE_FILE_NOT_FOUND,
    CURLE_FTP_COULDNT_RETR_FILE, CURLE_FTP_COULDNT_SET_TYPE, CURLE_FTP_COULDNT_USE_REST,
    CURLE_FTP_PORT_FAILED, CURLE_FTP_PRET_FAILED, CURLE_FTP_WEIRD_PASV_REPLY,
    CURLE_FTP_WEIRD_227_FORMAT, CURLE_REMOTE_DISK_FULL, CURLE_REMOTE_FILE_EXISTS };

QString curlText(CURLcode code)
{
    return QString::fromUtf8(curl_easy_strerror(code));
}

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

struct Ov_C_Ftp::Private
{
    explicit Private(Ov_C_Ftp *owner)
        : q(owner)
    { }

    Ov_C_Ftp *q;
    CURL *curl = nullptr; // the session (the internet handle of the interface)
    bool connected = false; // logged in (the connection handle)
    bool busy = false; // a request runs; a callback may call back into us
    bool closeRequested = false; // connectionClose() from inside a transfer
    long transferType = kTransferAscii;
    long connectFlags = 0;
    bool sessionPassive = false;
    QString lastError;
    QString server;
    QString user;
    QString password; // kept only to log in again when the server dropped the session
    QString baseUrl; // "ftp://host:port"
    QString cwd = u"/"_s;
    int timeoutSeconds = 30;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    QList<QByteArray> replies; // complete replies of the current request
    QByteArray reply; // the reply being read
    QByteArray multiLineCode; // "nnn" while a multi-line reply is open

    static size_t onReplyLine(char *buffer, size_t size, size_t nitems, void *userdata)
    {
        auto *self = static_cast<Private *>(userdata);
        const QByteArray line(buffer, qsizetype(size * nitems));
        if (self->multiLineCode.isEmpty()) {
            if (!isReplyStart(line))
                return size * nitems; // libcurl's own header lines, not the server's
            self->reply = line;
            if (line[3] == '-')
                self->multiLineCode = line.left(3);
        } else {
            self->reply += line;
            if (line.startsWith(self->multiLineCode) && line.size() >= 4 && line[3] == ' ')
                self->multiLineCode.clear();
        }
        if (self->multiLineCode.isEmpty())
            self->replies.append(self->reply);
        return size * nitems;
    }

    int lastReplyCode() const { return replies.isEmpty() ? 0 : replies.last().left(3).toInt(); }

    bool setServer(const QString &sServer)
    {
        QString text = sServer.trimmed();
        if (text.startsWith(u"ftp://"_s, Qt::CaseInsensitive))
            text = text.mid(6);
        if (text.endsWith(u'/'))
            text.chop(1);
        const QUrl url(u"ftp://"_s + text, QUrl::StrictMode);
        if (text.isEmpty() || !url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()
            || !url.path().isEmpty() || url.hasQuery() || url.hasFragment())
            return false;
        QUrl clean;
        clean.setScheme(u"ftp"_s);
        clean.setHost(url.host());
        clean.setPort(url.port(21));
        baseUrl = clean.toString(QUrl::FullyEncoded);
        return true;
    }

    // The absolute remote path of a name given relative to the working folder.
    QString absolute(const QString &remote) const
    {
        if (remote.startsWith(u'/'))
            return remote;
        return (cwd.endsWith(u'/') ? cwd : cwd + u'/') + remote;
    }

    // "%2F" keeps the path absolute; every segment is percent-encoded.
    QByteArray urlOf(const QString &absolutePath, bool folder = false) const
    {
        QByteArray url = baseUrl.toUtf8() + "/%2F";
        const QStringList segments = absolutePath.mid(1).split(u'/');
        QByteArrayList encoded;
        for (const QString &s : segments)
            encoded.append(QUrl::toPercentEncoding(s));
        url += encoded.join('/');
        if (folder && !url.endsWith('/') && !url.endsWith("%2F"))
            url += '/';
        return url;
    }

    void prepare(const QByteArray &url, bool passive)
    {
        curl_easy_reset(curl);
        errorBuffer[0] = '\0';
        replies.clear();
        reply.clear();
        multiLineCode.clear();
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        if (!user.isEmpty()) {
            curl_easy_setopt(curl, CURLOPT_USERNAME, user.toUtf8().constData());
            curl_easy_setopt(curl, CURLOPT_PASSWORD, password.toUtf8().constData());
        }
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Private::onReplyLine);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &discard);
        curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
        curl_easy_setopt(curl, CURLOPT_FTPPORT, passive ? nullptr : "-");
        curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, transferType == kTransferAscii ? 1L : 0L);
        const long seconds = timeoutSeconds;
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, seconds);
        curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, seconds);
        curl_easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, seconds * 1000);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, seconds);
        curl_easy_setopt(curl, CURLOPT_TCP_KEEPALIVE, 1L);
    }

    CURLcode perform()
    {
        busy = true;
        const CURLcode rc = curl_easy_perform(curl);
        busy = false;
        if (closeRequested)
            closeHandles();
        return rc;
    }

    void closeHandles()
    {
        if (curl)
            curl_easy_cleanup(curl);
        curl = nullptr;
        connected = false;
        closeRequested = false;
    }

    void setLastErrorText(const QString &context, long code, const QString &message)
    {
        setText(context + u" error code: "_s + QString::number(code) + u" Message: "_s + message);
    }

    void recordCode(const QString &context, CURLcode code)
    {
        setLastErrorText(context, code, curlText(code));
    }

    void setLastError(const QString &context, CURLcode code)
    {
        if (std::find(std::begin(kServerRefusals), std::end(kServerRefusals), code)
                != std::end(kServerRefusals)
            && lastReplyCode() >= 400) {
            setText(QString::fromUtf8(replies.last()));
            return;
        }
        const QString message = errorBuffer[0] ? QString::fromUtf8(errorBuffer) : curlText(code);
        setLastErrorText(context, code, message);
    }

    void setText(QString text)
    {
        // Never keep the password, should a reply or a message carry it.
        if (password.size() >= 3)
            text.replace(password, u"****"_s);
        lastError = text;
    }

    bool usable(const QString &context, bool record)
    {
        if (!curl || !connected || closeRequested) {
            if (record)
                recordCode(context, CURLE_BAD_FUNCTION_ARGUMENT);
            return false;
        }
        if (busy) {
            if (record)
                recordCode(context, CURLE_RECURSIVE_API_CALL);
            return false;
        }
        return true;
    }

    // A line break in a name would end the FTP command and start another.
    bool acceptable(const QString &context, const QString &name, bool record)
    {
        for (const QChar c : name) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
                if (record)
                    recordCode(context, CURLE_URL_MALFORMAT);
                return false;
            }
        }
        return true;
    }

    bool runCommands(
        const QString &context, const QStringList &names, const QStringList &commands, bool record)
    {
        if (!usable(context, record))
            return false;
        for (const QString &name : names) {
            if (!acceptable(context, name, record))
                return false;
        }
        prepare(baseUrl.toUtf8() + '/', sessionPassive);
        curl_slist *list = nullptr;
        for (const QString &command : commands)
            list = curl_slist_append(list, command.toUtf8().constData());
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(curl, CURLOPT_QUOTE, list);
        const CURLcode rc = perform();
        curl_slist_free_all(list);
        if (rc != CURLE_OK) {
            if (record)
                setLastError(context, rc);
            return false;
        }
        return true;
    }

    Transfer newTransfer(qint64 total, bool events)
    {
        Transfer t;
        t.owner = q;
        t.closeRequested = &closeRequested;
        t.events = events;
        t.total = total;
        t.fullBlocksLeft = total / kBlock;
        return t;
    }

    bool putFile(
        const QString &sLocal, const QString &sRemote, bool blockWise, const QString &context)
    {
        const QString openContext = blockWise ? u"FtpOpenFile:PutFile"_s : context;
        if (!usable(openContext, true) || !acceptable(openContext, sRemote, true))
            return false;
        QFile in(sLocal);
        if (!in.open(QIODevice::ReadOnly)) {
            if (!blockWise) {
                setLastErrorText(context, CURLE_READ_ERROR, in.errorString());
                return false;
            }
            if (!QFileInfo::exists(sLocal))
                throw OvError(platform::errFileNotFound, u"File not found"_s, vbSource());
            throw OvError(75, u"Path/File access error"_s, vbSource());
        }
        const qint64 n = in.size();
        Transfer t = newTransfer(n, blockWise);
        t.upload = true;
        t.tailLeft = n % kBlock;
        t.in = &in;
        prepare(urlOf(absolute(sRemote)), sessionPassive);
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_UPLOAD_BUFFERSIZE, kUploadBuffer);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, &readBlocks);
        curl_easy_setopt(curl, CURLOPT_READDATA, &t);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(n));
        const CURLcode rc = perform();
        in.close();
        if (t.handlerError)
            std::rethrow_exception(t.handlerError);
        if (!t.localError.isEmpty()) {
            if (!blockWise) {
                setLastErrorText(context, CURLE_READ_ERROR, t.localError);
                return false;
            }
            throw OvError(t.localErrorNumber, t.localError, vbSource());
        }
        if (rc != CURLE_OK) {
            QString where = context;
            if (blockWise)
                where = !t.started         ? openContext
                    : t.fullBlocksLeft > 0 ? u"InternetWriteFile"_s
                                           : u"InternetWriteFile2"_s;
            setLastError(where, t.closedByHost ? CURLE_ABORTED_BY_CALLBACK : rc);
            return false;
        }
        if (blockWise)
            Q_EMIT q->Progress(n, n);
        return true;
    }

    // size < 0: not known beforehand (a whole-file get).
    bool getFile(const QString &sLocal, const QString &sRemote, qint64 size, bool blockWise,
        const QString &context)
    {
        const QString openContext = blockWise ? u"FtpOpenFile:GetFile"_s : context;
        if (!usable(openContext, true) || !acceptable(openContext, sRemote, true))
            return false;
        // Written beside the target and renamed over it only when complete.
        QSaveFile out(sLocal);
        out.setDirectWriteFallback(false);
        if (!out.open(QIODevice::WriteOnly)) {
            if (!blockWise) {
                setLastErrorText(context, CURLE_WRITE_ERROR, out.errorString());
                return false;
            }
            throw OvError(75, u"Path/File access error"_s, vbSource());
        }
        Transfer t = newTransfer(std::max<qint64>(size, 0), blockWise);
        t.exactSize = blockWise && transferType == kTransferBinary;
        t.out = &out;
        prepare(urlOf(absolute(sRemote)), sessionPassive);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &writeBlocks);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
        const CURLcode rc = perform();
        if (t.handlerError)
            std::rethrow_exception(t.handlerError);
        auto localFailure = [&](long number, const QString &text) {
            if (!blockWise) {
                setLastErrorText(context, CURLE_WRITE_ERROR, text);
                return false;
            }
            throw OvError(number, text, vbSource());
        };
        if (!t.localError.isEmpty())
            return localFailure(t.localErrorNumber, t.localError);
        const QString readContext
            = t.fullBlocksLeft > 0 ? u"InternetReadFile"_s : u"InternetReadFile2"_s;
        if (rc != CURLE_OK) {
            const QString where = !blockWise ? context : !t.started ? openContext : readContext;
            if (t.tooLong)
                setLastErrorText(where, CURLE_PARTIAL_FILE,
                    u"the remote file is longer than its size of %1 bytes"_s.arg(size));
            else
                setLastError(where, t.closedByHost ? CURLE_ABORTED_BY_CALLBACK : rc);
            return false;
        }
        if (!t.pending.isEmpty() && out.write(t.pending) != t.pending.size())
            return localFailure(57, u"Device I/O error"_s);
        if (t.exactSize && t.received != size) {
            setLastErrorText(readContext, CURLE_PARTIAL_FILE,
                u"the remote file ended after %1 of %2 bytes"_s.arg(t.received).arg(size));
            return false;
        }
        if (!out.commit())
            return localFailure(75, out.errorString());
        if (blockWise)
            Q_EMIT q->Progress(size, size);
        return true;
    }

    bool readListing(const QString &folder, QStringList &entries)
    {
        QByteArray data;
        auto list = [&](const char *command) {
            data.clear();
            prepare(urlOf(folder, true), true);
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, &data);
            if (command)
                curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, command);
            return perform();
        };
        bool machineReadable = true;
        CURLcode rc = list("MLSD");
        if (rc != CURLE_OK && curl && lastReplyCode() >= 500 && lastReplyCode() <= 502) {
            machineReadable = false; // a server without MLSD
            rc = list(nullptr);
        }
        if (rc != CURLE_OK)
            return false;
        for (QByteArray line : data.split('\n')) {
            if (line.endsWith('\r'))
                line.chop(1);
            const QString text = QString::fromUtf8(line);
            const QString entry = machineReadable ? mlsdEntry(text) : listEntry(text);
            if (!entry.isEmpty())
                entries.append(entry);
        }
        return true;
    }
};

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
