#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <exception>

class QFile;
class QSaveFile;

// The block-wise side of the FTP client: the state libcurl's callbacks share with it, the
// callbacks themselves, and the reading of directory listings.
namespace OvObjects {

class Ov_C_Ftp;

namespace FtpTransfer {

constexpr qint64 kBlock = 255;

// One block-wise or whole-file transfer, shared with libcurl's callbacks. Nothing may leave
// a callback as an exception: failures are kept here and acted on after the request.
struct Transfer
{
    Ov_C_Ftp *owner = nullptr;
    const bool *closeRequested = nullptr;
    bool upload = false;
    bool events = false; // Progress after every full block
    bool exactSize = false; // a download must bring exactly `total` bytes
    qint64 total = 0;
    qint64 count = 0;
    qint64 fullBlocksLeft = 0;
    qint64 tailLeft = 0; // upload: the last, short block, not yet handed over
    qint64 received = 0;
    bool started = false;
    bool closedByHost = false;
    bool tooLong = false;
    QFile *in = nullptr;
    QSaveFile *out = nullptr;
    QByteArray pending;
    long localErrorNumber = 0;
    QString localError;
    std::exception_ptr handlerError;

    // Whether blocks remain after the current one: a host that closes the connection in
    // the last block's event still gets its complete file.
    bool dataLeft() const
    {
        return fullBlocksLeft > 0 || (upload ? tailLeft > 0 : total % kBlock != 0);
    }

    // A full block has been handed over: let the host run, then tell it. False stops the
    // transfer (a handler failed, or the host closed the connection with data still to go).
    bool blockDone();

    void localFailure(long number, const QString &text)
    {
        localErrorNumber = number;
        localError = text;
    }
};

// libcurl's read callback of an upload and write callback of a download.
size_t readBlocks(char *buffer, size_t size, size_t nitems, void *userdata);
size_t writeBlocks(char *data, size_t size, size_t nmemb, void *userdata);
// Write callbacks that drop the data, or collect it into the QByteArray given.
size_t discard(char *, size_t size, size_t nmemb, void *);
size_t collect(char *data, size_t size, size_t nmemb, void *userdata);

// One line of a directory listing, MLSD or LIST form: the name, with "/" for a folder;
// "" for a line that names no entry (".", "..", totals).
QString mlsdEntry(const QString &line);
QString listEntry(const QString &line);

} // namespace FtpTransfer
} // namespace OvObjects
