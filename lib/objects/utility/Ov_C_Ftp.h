#pragma once

#include "objects/OvObjectsExport.h"

#include <QObject>
#include <QString>

#include <memory>

namespace OvObjects {

enum efileTransfer { tf_upload = 0, tf_download = 1 };

// The library's FTP client over libcurl. One object holds at most one FTP session.
//
// Failures of the FTP side are never raised: the member returns its failure value and
// leaves a text in getLastErrorMessage(). The text is "<context> error code: <n> Message:
// <text>" with libcurl's code and text, or the server's reply alone when the server refused
// the request. A local file that cannot be opened, read or written raises an OvError.
//
// Sizes are 64-bit. Every wait is bounded (setTimeout). During a block-wise transfer
// pending events are processed after every block of 255 bytes and Progress is emitted, so a
// handler may call back in: connectionClose() then ends the transfer with False at its next
// block; other members fail while the transfer runs. Do not delete the object from inside
// its own Progress handler (deleteLater is fine).
//
// sServer may carry a port ("host:port"); the default is 21. The remote working folder is
// kept by the client; every remote name is sent to the server as an absolute path.
class OVOBJECTS_EXPORT Ov_C_Ftp final : public QObject
{
    Q_OBJECT

public:
    explicit Ov_C_Ftp(QObject *parent = nullptr);
    ~Ov_C_Ftp() override;

    QString getLastErrorMessage() const;

    bool connectionOpen(const QString &sServer, const QString &sUser, const QString &sPassword);
    void connectionClose();

    bool simplePutFile(const QString &sLocal, const QString &sRemote);
    bool fileRename(const QString &sExisting, const QString &sNewName);
    bool directoryCreate(const QString &sDirectory);
    bool directoryRemove(const QString &sDirectory);
    bool fileDelete(const QString &sRemote);

    // Block-wise upload or download with Progress. Both names are trimmed and written back;
    // an empty sRemote of an upload becomes the local file's name. A download goes to a
    // temporary file beside sLocal that replaces sLocal only when it is complete.
    bool fileTransfer(efileTransfer op, QString &sLocal, QString &sRemote);
    bool fileTransfer(efileTransfer op, const QString &sLocal, const QString &sRemote = {});

    bool simpleGetFile(const QString &sLocal, const QString &sRemote);

    QString getDirectory();
    bool setDirectory(const QString &sDir);
    // The size of a remote file, -1 when there is none, -2 on failure.
    qint64 getFileSize(const QString &sFile);

    void setTransferASCII();
    void setTransferBinary();
    void setModeActive();
    void setModePassive();

    // Lists the remote working folder into lst, an object with the invokable methods
    // Clear() and AddItem(QString). Folders end in "/"; ".." leads unless the folder is "/".
    void getDirectoryContents(QObject *lst);

    static QString StripNull(const QString &item);

    // The bound of every wait (connect, server reply, stalled transfer), in seconds.
    void setTimeout(int seconds);
    int timeout() const;

Q_SIGNALS:
    void Progress(qint64 nCurrentBytes, qint64 nTotalBytes);

private:
    struct Private;

    bool fileUpload(QString &sLocal, QString &sRemote);
    bool fileDownload(QString &sLocal, QString &sRemote);
    QString getDirectoryForListing();

    std::unique_ptr<Private> d;
};

} // namespace OvObjects
