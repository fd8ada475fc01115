#pragma once

#include <QString>

#include <functional>

// One file fetched over https only (libcurl), the server's certificate verified against the
// system's store or a practice's own authority, into file.part first: a transfer that was
// cut or cancelled resumes from what the part holds at the next try.
namespace Updater {

struct DownloadResult
{
    enum Kind { Ok, Refused, Cut, Cancelled, WriteFailed } kind = Ok;
    QString error;
};

// progress(done, total) is called as bytes arrive (total 0 while unknown); false cancels.
DownloadResult download(const QString &url, const QString &caFile, const QString &file,
    const std::function<bool(qint64 done, qint64 total)> &progress);

// Whether the address is one the updater may fetch from: https, with a host.
bool isHttpsUrl(const QString &url);

} // namespace Updater
