#include "objects/utility/Ov_C_Ftp_Transfer.h"

#include "objects/utility/Ov_C_Ftp.h"
#include "platform/core/vb/OvError.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>

#include <curl/curl.h>

using namespace Qt::StringLiterals;

namespace OvObjects::FtpTransfer {

namespace {

void processPendingEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace

bool Transfer::blockDone()
{
    --fullBlocksLeft;
    if (!events) {
        count += kBlock;
        return true;
    }
    try {
        processPendingEvents();
        count += kBlock;
        Q_EMIT owner->Progress(count, total);
    } catch (...) {
        handlerError = std::current_exception();
        return false;
    }
    if (*closeRequested && dataLeft()) {
        closedByHost = true;
        return false;
    }
    return true;
}

size_t readBlocks(char *buffer, size_t size, size_t nitems, void *userdata)
{
    auto &t = *static_cast<Transfer *>(userdata);
    t.started = true;
    if (*t.closeRequested && (t.fullBlocksLeft > 0 || t.tailLeft > 0)) {
        t.closedByHost = true;
        return CURL_READFUNC_ABORT;
    }
    const qint64 room = qint64(size * nitems);
    qint64 filled = 0;
    while (t.fullBlocksLeft > 0 && room - filled >= kBlock) {
        if (t.in->read(buffer + filled, kBlock) != kBlock) {
            t.localFailure(platform::errBadFileNameOrNumber, u"Input past end of file"_s);
            return CURL_READFUNC_ABORT;
        }
        filled += kBlock;
        if (!t.blockDone())
            return t.handlerError ? CURL_READFUNC_ABORT : size_t(filled);
    }
    if (t.fullBlocksLeft == 0 && t.tailLeft > 0 && room - filled >= t.tailLeft) {
        if (t.in->read(buffer + filled, t.tailLeft) != t.tailLeft) {
            t.localFailure(platform::errBadFileNameOrNumber, u"Input past end of file"_s);
            return CURL_READFUNC_ABORT;
        }
        filled += t.tailLeft;
        t.tailLeft = 0;
    }
    if (filled == 0 && (t.fullBlocksLeft > 0 || t.tailLeft > 0))
        return CURL_READFUNC_ABORT; // no room for a block: never send a short file
    return size_t(filled);
}

size_t writeBlocks(char *data, size_t size, size_t nmemb, void *userdata)
{
    auto &t = *static_cast<Transfer *>(userdata);
    const qint64 n = qint64(size * nmemb);
    auto put = [&t](const char *bytes, qint64 length) {
        if (t.out->write(bytes, length) == length)
            return true;
        t.localFailure(57, u"Device I/O error"_s);
        return false;
    };
    t.started = true;
    if (*t.closeRequested && t.dataLeft()) {
        t.closedByHost = true;
        return 0;
    }
    t.received += n;
    if (t.exactSize && t.received > t.total) {
        t.tooLong = true;
        return 0;
    }
    if (!t.events)
        return put(data, n) ? size * nmemb : 0;
    t.pending.append(data, n);
    qint64 done = 0;
    for (; t.fullBlocksLeft > 0 && t.pending.size() - done >= kBlock; done += kBlock) {
        if (!put(t.pending.constData() + done, kBlock) || !t.blockDone())
            return 0;
    }
    t.pending.remove(0, done);
    // A text-mode download may be longer than the listed size: the rest goes straight on.
    if (t.fullBlocksLeft == 0 && !t.exactSize && !t.pending.isEmpty()) {
        if (!put(t.pending.constData(), t.pending.size()))
            return 0;
        t.pending.clear();
    }
    return size * nmemb;
}

// libcurl repeats its header lines of a size query as data.
size_t discard(char *, size_t size, size_t nmemb, void *)
{
    return size * nmemb;
}

size_t collect(char *data, size_t size, size_t nmemb, void *userdata)
{
    static_cast<QByteArray *>(userdata)->append(data, qsizetype(size * nmemb));
    return size * nmemb;
}

// One line of a directory listing: the name, with "/" for a folder; "" for none.
QString mlsdEntry(const QString &line)
{
    const qsizetype space = line.indexOf(u' ');
    if (space < 0)
        return {};
    const QString name = line.mid(space + 1);
    QString type;
    for (const QString &fact : line.left(space).split(u';', Qt::SkipEmptyParts)) {
        if (fact.startsWith(u"type="_s, Qt::CaseInsensitive))
            type = fact.mid(5).toLower();
    }
    if (type == u"cdir"_s || type == u"pdir"_s || name == u"."_s || name == u".."_s)
        return {};
    return type == u"dir"_s ? name + u'/' : name;
}

QString listEntry(const QString &line)
{
    // Unix: "drwxr-xr-x 2 owner group 4096 Jan 01 12:00 name" (the group may be missing).
    static const QRegularExpression unixLine(
        uR"(^([\-a-z])[\-rwxsStTlL]{9}\S*\s+\d+\s+\S+\s+(?:\S+\s+)?)"
        uR"(\d+\s+\S+\s+\S+\s+\S+\s(.+)$)"_s);
    // Windows servers: "01-31-24  12:00PM       <DIR>          name".
    static const QRegularExpression dos(
        uR"(^\d{2}-\d{2}-\d{2,4}\s+\d{1,2}:\d{2}(?:[AaPp][Mm])?\s+(<DIR>|\d+)\s+(.+)$)"_s);
    QString name;
    bool folder = false;
    if (const auto m = unixLine.match(line); m.hasMatch()) {
        name = m.captured(2);
        folder = m.captured(1) == u"d"_s;
        if (m.captured(1) == u"l"_s)
            name = name.section(u" -> "_s, 0, 0);
    } else if (const auto w = dos.match(line); w.hasMatch()) {
        name = w.captured(2);
        folder = w.captured(1).compare(u"<DIR>"_s, Qt::CaseInsensitive) == 0;
    }
    if (name.isEmpty() || name == u"."_s || name == u".."_s)
        return {};
    return folder ? name + u'/' : name;
}

} // namespace OvObjects::FtpTransfer
