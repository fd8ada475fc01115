#pragma once

// Internal to the FTP client: its session over libcurl (Ov_C_Ftp_Session.cpp), which the
// members (Ov_C_Ftp.cpp) work through.

#include "objects/utility/Ov_C_Ftp.h"
#include "objects/utility/Ov_C_Ftp_Transfer.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <curl/curl.h>

namespace OvObjects {

inline constexpr long kTransferAscii = 1;
inline constexpr long kTransferBinary = 2;
inline constexpr long kFlagPassive = 0x08000000;

// The source of the errors the client raises.
QString vbSource();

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
    QString cwd = QStringLiteral("/");
    int timeoutSeconds = 30;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    QList<QByteArray> replies; // complete replies of the current request
    QByteArray reply; // the reply being read
    QByteArray multiLineCode; // "nnn" while a multi-line reply is open

    static size_t onReplyLine(char *buffer, size_t size, size_t nitems, void *userdata);

    int lastReplyCode() const { return replies.isEmpty() ? 0 : replies.last().left(3).toInt(); }

    bool setServer(const QString &sServer);

    // The absolute remote path of a name given relative to the working folder.
    QString absolute(const QString &remote) const;

    // "%2F" keeps the path absolute; every segment is percent-encoded.
    QByteArray urlOf(const QString &absolutePath, bool folder = false) const;

    void prepare(const QByteArray &url, bool passive);

    CURLcode perform();

    void closeHandles();

    void setLastErrorText(const QString &context, long code, const QString &message);

    void recordCode(const QString &context, CURLcode code);

    void setLastError(const QString &context, CURLcode code);

    void setText(QString text);

    bool usable(const QString &context, bool record);

    // A line break in a name would end the FTP command and start another.
    bool acceptable(const QString &context, const QString &name, bool record);

    bool runCommands(
        const QString &context, const QStringList &names, const QStringList &commands, bool record);

    FtpTransfer::Transfer newTransfer(qint64 total, bool events);

    bool putFile(
        const QString &sLocal, const QString &sRemote, bool blockWise, const QString &context);

    // size < 0: not known beforehand (a whole-file get).
    bool getFile(const QString &sLocal, const QString &sRemote, qint64 size, bool blockWise,
        const QString &context);

    bool readListing(const QString &folder, QStringList &entries);
};

} // namespace OvObjects
