#include "UpdateDownload.h"

#include <QFile>
#include <QUrl>

#include <curl/curl.h>

namespace Updater {

using namespace Qt::StringLiterals;

namespace {

struct Transfer
{
    QFile *out = nullptr;
    qint64 offset = 0;
    const std::function<bool(qint64, qint64)> *progress = nullptr;
    bool cancelled = false;
    bool writeFailed = false;
};

size_t writeBody(char *data, size_t size, size_t count, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    const qint64 n = qint64(size * count);
    if (t->out->write(data, n) != n) {
        t->writeFailed = true;
        return 0;
    }
    return size_t(n);
}

int onProgress(void *user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t)
{
    auto *t = static_cast<Transfer *>(user);
    if (*t->progress && !(*t->progress)(t->offset + now, total ? t->offset + total : 0)) {
        t->cancelled = true;
        return 1;
    }
    return 0;
}

void ensureGlobalInit()
{
    static const bool done = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(done)
}

} // namespace

bool isHttpsUrl(const QString &url)
{
    const QUrl u(url, QUrl::StrictMode);
    return u.isValid() && u.scheme() == u"https"_s && !u.host().isEmpty();
}

DownloadResult download(const QString &url, const QString &caFile, const QString &file,
    const std::function<bool(qint64, qint64)> &progress)
{
    if (!isHttpsUrl(url))
        return { DownloadResult::Refused, url };
    ensureGlobalInit();
    const QString partName = file + u".part"_s;
    for (int attempt = 0; attempt < 2; ++attempt) {
        QFile part(partName);
        if (!part.open(QIODevice::WriteOnly | QIODevice::Append))
            return { DownloadResult::WriteFailed, partName };
        Transfer t;
        t.out = &part;
        t.offset = part.size();
        t.progress = &progress;
        CURL *c = curl_easy_init();
        const QByteArray address = url.toUtf8();
        const QByteArray ca = QFile::encodeName(caFile);
        curl_easy_setopt(c, CURLOPT_URL, address.constData());
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
        curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!caFile.isEmpty())
            curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
        curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        // Bounded: a silent server gives up after a minute.
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
        curl_easy_setopt(c, CURLOPT_RESUME_FROM_LARGE, curl_off_t(t.offset));
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, writeBody);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
        char message[CURL_ERROR_SIZE] = {};
        curl_easy_setopt(c, CURLOPT_ERRORBUFFER, message);
        const CURLcode rc = curl_easy_perform(c);
        long status = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_cleanup(c);
        part.close();
        if (rc == CURLE_OK) {
            QFile::remove(file);
            if (!QFile::rename(partName, file))
                return { DownloadResult::WriteFailed, file };
            return {};
        }
        if (t.cancelled)
            return { DownloadResult::Cancelled, {} };
        if (t.writeFailed)
            return { DownloadResult::WriteFailed, partName };
        // A part the server cannot continue (no ranges, or nothing left past it): from the
        // start once more.
        if (t.offset > 0 && attempt == 0 && (rc == CURLE_RANGE_ERROR || status == 416)) {
            QFile::remove(partName);
            continue;
        }
        const QString why = QString::fromUtf8(message[0] ? message : curl_easy_strerror(rc));
        const bool refused = rc == CURLE_PEER_FAILED_VERIFICATION || rc == CURLE_SSL_CACERT_BADFILE
            || rc == CURLE_UNSUPPORTED_PROTOCOL || rc == CURLE_HTTP_RETURNED_ERROR;
        return { refused ? DownloadResult::Refused : DownloadResult::Cut, why };
    }
    return { DownloadResult::Cut, url };
}

} // namespace Updater
