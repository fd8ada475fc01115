// The FTP client's session: libcurl's handle and the server's replies, the URLs of remote
// names, commands, and whole-file and block-wise transfers and listings.

#include "objects/utility/Ov_C_Ftp_Session.h"

#include "platform/core/vb/OvError.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <exception>
#include <iterator>

using namespace Qt::StringLiterals;

namespace OvObjects {

using namespace FtpTransfer;

namespace {

constexpr long kUploadBuffer = 64 * 1024; // always room for whole blocks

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

} // namespace

size_t Ov_C_Ftp::Private::onReplyLine(char *buffer, size_t size, size_t nitems, void *userdata)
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

bool Ov_C_Ftp::Private::setServer(const QString &sServer)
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

QString Ov_C_Ftp::Private::absolute(const QString &remote) const
{
    if (remote.startsWith(u'/'))
        return remote;
    return (cwd.endsWith(u'/') ? cwd : cwd + u'/') + remote;
}

QByteArray Ov_C_Ftp::Private::urlOf(const QString &absolutePath, bool folder) const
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

void Ov_C_Ftp::Private::prepare(const QByteArray &url, bool passive)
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

CURLcode Ov_C_Ftp::Private::perform()
{
    busy = true;
    const CURLcode rc = curl_easy_perform(curl);
    busy = false;
    if (closeRequested)
        closeHandles();
    return rc;
}

void Ov_C_Ftp::Private::closeHandles()
{
    if (curl)
        curl_easy_cleanup(curl);
    curl = nullptr;
    connected = false;
    closeRequested = false;
}

void Ov_C_Ftp::Private::setLastErrorText(const QString &context, long code, const QString &message)
{
    setText(context + u" error code: "_s + QString::number(code) + u" Message: "_s + message);
}

void Ov_C_Ftp::Private::recordCode(const QString &context, CURLcode code)
{
    setLastErrorText(context, code, curlText(code));
}

void Ov_C_Ftp::Private::setLastError(const QString &context, CURLcode code)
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

void Ov_C_Ftp::Private::setText(QString text)
{
    // Never keep the password, should a reply or a message carry it.
    if (password.size() >= 3)
        text.replace(password, u"****"_s);
    lastError = text;
}

bool Ov_C_Ftp::Private::usable(const QString &context, bool record)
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

bool Ov_C_Ftp::Private::acceptable(const QString &context, const QString &name, bool record)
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

bool Ov_C_Ftp::Private::runCommands(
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

Transfer Ov_C_Ftp::Private::newTransfer(qint64 total, bool events)
{
    Transfer t;
    t.owner = q;
    t.closeRequested = &closeRequested;
    t.events = events;
    t.total = total;
    t.fullBlocksLeft = total / kBlock;
    return t;
}

bool Ov_C_Ftp::Private::putFile(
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

bool Ov_C_Ftp::Private::getFile(const QString &sLocal, const QString &sRemote, qint64 size,
    bool blockWise, const QString &context)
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

bool Ov_C_Ftp::Private::readListing(const QString &folder, QStringList &entries)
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

} // namespace OvObjects
