#include "objects/utility/Ov_C_Ftp.h"

#include "platform/core/vb/OvError.h"

#include "test_helpers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using OvObjects::Ov_C_Ftp;

using Events = QList<QPair<qint64, qint64>>;

namespace {

const QString kUser = u"backup"_s;
const QString kPassword = u"S3cret-Pass"_s;

// A private FTP server (pyftpdlib) on a free port of 127.0.0.1, ended with the test.
class FtpServer
{
public:
    explicit FtpServer(bool withMlsd = true)
    {
        if (!m_home.isValid() || !m_logDir.isValid())
            return;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"FTP_TEST_PASSWORD"_s, kPassword);
        if (!withMlsd)
            env.insert(u"FTP_TEST_NO_MLSD"_s, u"1"_s);
        m_process.setProcessEnvironment(env);
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(u"/usr/bin/python3"_s,
            { testsupport::dataPath(u"ftp/ftp_server.py"_s), m_home.path(), kUser, logPath() });
        QElapsedTimer waited;
        waited.start();
        QByteArray out;
        while (!out.contains('\n') && waited.elapsed() < 15000
            && m_process.state() != QProcess::NotRunning) {
            m_process.waitForReadyRead(500);
            out += m_process.readAllStandardOutput();
        }
        if (out.startsWith("PORT "))
            m_port = out.mid(5).trimmed().toInt();
    }

    ~FtpServer()
    {
        m_process.closeWriteChannel(); // the server ends when its input closes
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    bool running() const { return m_port > 0; }
    QString address() const { return u"127.0.0.1:%1"_s.arg(m_port); }
    QString home(const QString &name = {}) const { return m_home.filePath(name); }
    QString logPath() const { return m_logDir.filePath(u"commands.log"_s); }

    // The commands the server received since the last call.
    QStringList takeCommands()
    {
        QFile log(logPath());
        if (!log.open(QIODevice::ReadWrite))
            return {};
        const QStringList lines = QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
        log.resize(0);
        return lines;
    }

private:
    QTemporaryDir m_home;
    QTemporaryDir m_logDir;
    QProcess m_process;
    int m_port = 0;
};

// Stands for the list control the listing fills, reached by member name.
class ListBox final : public QObject
{
    Q_OBJECT

public:
    QStringList items;
    Q_INVOKABLE void Clear() { items.clear(); }
    Q_INVOKABLE void AddItem(const QString &item) { items.append(item); }
};

QByteArray someBytes(qint64 size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        data[i] = char(QRandomGenerator::global()->bounded(256));
    if (size > 4)
        data.replace(0, 4, QByteArray("\r\n\0\n", 4)); // survives only a binary transfer
    return data;
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace

class TstOvCFtp final : public QObject
{
    Q_OBJECT

private:
    FtpServer *m_server = nullptr;

    bool open(Ov_C_Ftp &ftp) { return ftp.connectionOpen(m_server->address(), kUser, kPassword); }

    static void recordProgress(Ov_C_Ftp &ftp, Events &events)
    {
        QObject::connect(&ftp, &Ov_C_Ftp::Progress, &ftp, [&events](qint64 current, qint64 total) {
            events.append({ current, total });
        });
    }

    static void sizes()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<Events>("expected"); // empty: only the end and the order are checked
        QTest::newRow("one block and a short one") << 300 << Events { { 255, 300 }, { 300, 300 } };
        QTest::newRow("two whole blocks")
            << 510 << Events { { 255, 510 }, { 510, 510 }, { 510, 510 } };
        QTest::newRow("three blocks and a short one")
            << 1000 << Events { { 255, 1000 }, { 510, 1000 }, { 765, 1000 }, { 1000, 1000 } };
        QTest::newRow("larger than libcurl's buffers") << 1000003 << Events {};
    }

    static void checkEvents(const Events &events, const Events &expected, qint64 size)
    {
        if (!expected.isEmpty()) {
            QCOMPARE(events, expected);
            return;
        }
        QVERIFY(events.size() > 2);
        QCOMPARE(events.last(), qMakePair(size, size));
        for (qsizetype i = 1; i < events.size(); ++i) {
            QVERIFY(events[i].first >= events[i - 1].first);
            QCOMPARE(events[i].second, size);
        }
    }

private slots:
    void initTestCase()
    {
        m_server = new FtpServer;
        QVERIFY2(m_server->running(), "the test FTP server did not start");
    }

    void cleanupTestCase() { delete m_server; }

    void upload_data()
    {
        sizes();
        QTest::newRow("empty file") << 0 << Events { { 0, 0 } };
    }

    void upload()
    {
        QFETCH(int, size);
        QFETCH(Events, expected);
        QTemporaryDir local;
        const QString name = u"B%1.zip"_s.arg(size);
        const QByteArray data = someBytes(size);
        QVERIFY(writeFile(local.filePath(name), data));

        Ov_C_Ftp ftp;
        Events events;
        recordProgress(ftp, events);
        QVERIFY(open(ftp));
        QString sLocal = u"  "_s + local.filePath(name) + u" "_s;
        QString sRemote;
        QVERIFY2(ftp.fileTransfer(OvObjects::tf_upload, sLocal, sRemote),
            qPrintable(ftp.getLastErrorMessage()));
        QCOMPARE(sLocal, local.filePath(name));
        QCOMPARE(sRemote, name);
        checkEvents(events, expected, size);
        QCOMPARE(testsupport::readBytes(m_server->home(name)), data);
        QCOMPARE(ftp.getFileSize(name), qint64(size));
    }

    void download_data() { sizes(); }

    void download()
    {
        QFETCH(int, size);
        QFETCH(Events, expected);
        const QString name = u"D%1.zip"_s.arg(size);
        const QByteArray data = someBytes(size);
        QVERIFY(writeFile(m_server->home(name), data));
        QTemporaryDir local;
        QVERIFY(writeFile(local.filePath(u"copy.zip"_s), "an older copy"));

        Ov_C_Ftp ftp;
        Events events;
        recordProgress(ftp, events);
        QVERIFY(open(ftp));
        QVERIFY2(ftp.fileTransfer(OvObjects::tf_download, local.filePath(u"copy.zip"_s), name),
            qPrintable(ftp.getLastErrorMessage()));
        checkEvents(events, expected, size);
        QCOMPARE(testsupport::readBytes(local.filePath(u"copy.zip"_s)), data);
        QCOMPARE(QDir(local.path()).entryList(QDir::Files), QStringList { u"copy.zip"_s });
    }

    void refusedConnection_data()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString closedPort = u"127.0.0.1:%1"_s.arg(closed.serverPort());
        closed.close();

        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("expectedStart");
        QTest::newRow("wrong password") << QString() << kUser << u"Wr0ng-Guess"_s << u"530 "_s;
        QTest::newRow("unknown user") << QString() << u"nobody"_s << u"Wr0ng-Guess"_s << u"530 "_s;
        QTest::newRow("nothing listening")
            << closedPort << kUser << u"Wr0ng-Guess"_s << u"InternetConnect error code: 7 "_s;
        QTest::newRow("credentials in the server name")
            << u"backup:Wr0ng-Guess@127.0.0.1"_s << kUser << u"Wr0ng-Guess"_s
            << u"InternetConnect error code: 3 "_s;
    }

    void refusedConnection()
    {
        QFETCH(QString, server);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, expectedStart);
        Ov_C_Ftp ftp;
        QVERIFY(
            !ftp.connectionOpen(server.isEmpty() ? m_server->address() : server, user, password));
        const QString text = ftp.getLastErrorMessage();
        QVERIFY2(text.startsWith(expectedStart), qPrintable(text));
        QVERIFY2(!text.contains(password), qPrintable(text));
        // Later calls fail quietly.
        QCOMPARE(ftp.getFileSize(u"anything.zip"_s), qint64(-2));
        QVERIFY(ftp.getLastErrorMessage().startsWith(u"FtpFindFirstFile error code: "_s));
        QCOMPARE(ftp.getDirectory(), QString());
    }

    void missingRemoteFile()
    {
        QTemporaryDir local;
        const QString target = local.filePath(u"kept.zip"_s);
        QVERIFY(writeFile(target, "local copy"));
        Ov_C_Ftp ftp;
        QVERIFY(open(ftp));
        QVERIFY(!ftp.setDirectory(u"no-such-folder"_s)); // leaves a text to keep
        const QString earlier = ftp.getLastErrorMessage();
        QVERIFY2(earlier.startsWith(u"550 "_s), qPrintable(earlier));

        QCOMPARE(ftp.getFileSize(u"missing.zip"_s), qint64(-1));
        QString sLocal = target;
        QString sRemote = u"missing.zip"_s;
        QVERIFY(!ftp.fileTransfer(OvObjects::tf_download, sLocal, sRemote));
        QCOMPARE(ftp.getLastErrorMessage(), earlier);
        QCOMPARE(testsupport::readBytes(target), QByteArray("local copy"));

        QVERIFY(!ftp.simpleGetFile(target, u"missing.zip"_s));
        QVERIFY2(
            ftp.getLastErrorMessage().startsWith(u"550 "_s), qPrintable(ftp.getLastErrorMessage()));
        QCOMPARE(testsupport::readBytes(target), QByteArray("local copy"));
        QCOMPARE(QDir(local.path()).entryList(QDir::Files), QStringList { u"kept.zip"_s });

        QVERIFY(!ftp.fileDelete(u"missing.zip"_s));
        QVERIFY(ftp.getLastErrorMessage().startsWith(u"550 "_s));
    }

    void closeFromProgress_data()
    {
        QTest::addColumn<int>("op");
        QTest::newRow("upload") << int(OvObjects::tf_upload);
        QTest::newRow("download") << int(OvObjects::tf_download);
    }

    void closeFromProgress()
    {
        QFETCH(int, op);
        const auto direction = OvObjects::efileTransfer(op);
        const QByteArray data = someBytes(100000);
        QVERIFY(writeFile(m_server->home(u"remote-close.zip"_s), data));
        QTemporaryDir local;
        const QString localFile = local.filePath(u"local-close.zip"_s);
        QVERIFY(writeFile(localFile, direction == OvObjects::tf_upload ? data : "older"));

        Ov_C_Ftp ftp;
        Events events;
        connect(&ftp, &Ov_C_Ftp::Progress, &ftp, [&](qint64 current, qint64 total) {
            events.append({ current, total });
            ftp.connectionClose();
        });
        QVERIFY(open(ftp));
        QString sLocal = localFile;
        QString sRemote = u"remote-close.zip"_s;
        QVERIFY(!ftp.fileTransfer(direction, sLocal, sRemote));
        QCOMPARE(events, (Events { { 255, 100000 } }));
        const QString context
            = direction == OvObjects::tf_upload ? u"InternetWriteFile"_s : u"InternetReadFile"_s;
        QVERIFY2(ftp.getLastErrorMessage().startsWith(context + u" error code: 42 "_s),
            qPrintable(ftp.getLastErrorMessage()));
        QCOMPARE(ftp.getFileSize(sRemote), qint64(-2)); // closed
        if (direction == OvObjects::tf_download) {
            QCOMPARE(testsupport::readBytes(localFile), QByteArray("older"));
            QCOMPARE(
                QDir(local.path()).entryList(QDir::Files), QStringList { u"local-close.zip"_s });
        }
    }

    void folders()
    {
        Ov_C_Ftp ftp;
        QVERIFY(open(ftp));
        QCOMPARE(ftp.getDirectory(), u"/"_s);
        QVERIFY(ftp.directoryCreate(u"Clinica Sol"_s));
        QVERIFY(!ftp.directoryCreate(u"Clinica Sol"_s));
        QCOMPARE(ftp.getLastErrorMessage(), QString()); // no text for a folder that exists
        QVERIFY(ftp.setDirectory(u"Clinica Sol"_s));
        QCOMPARE(ftp.getDirectory(), u"/Clinica Sol"_s);

        QTemporaryDir local;
        QVERIFY(writeFile(local.filePath(u"my file.zip"_s), "12345"));
        QVERIFY(ftp.simplePutFile(local.filePath(u"my file.zip"_s), u"my file.zip"_s));
        QCOMPARE(testsupport::readBytes(m_server->home(u"Clinica Sol/my file.zip"_s)),
            QByteArray("12345"));
        QCOMPARE(ftp.getFileSize(u"my file.zip"_s), qint64(5));
        QCOMPARE(ftp.getFileSize(u"my?file.zip"_s), qint64(-1)); // names are not patterns

        QVERIFY(ftp.fileRename(u"my file.zip"_s, u"/Clinica Sol/renamed.zip"_s));
        QVERIFY(ftp.simpleGetFile(local.filePath(u"back.zip"_s), u"renamed.zip"_s));
        QCOMPARE(testsupport::readBytes(local.filePath(u"back.zip"_s)), QByteArray("12345"));

        QVERIFY(ftp.setDirectory(u".."_s));
        QCOMPARE(ftp.getDirectory(), u"/"_s);
        QVERIFY(!ftp.directoryRemove(u"Clinica Sol"_s)); // not empty
        QVERIFY(ftp.getLastErrorMessage().startsWith(u"550 "_s));
        QVERIFY(ftp.fileDelete(u"Clinica Sol/renamed.zip"_s));
        QVERIFY(ftp.directoryRemove(u"Clinica Sol"_s));
        QVERIFY(!QFileInfo::exists(m_server->home(u"Clinica Sol"_s)));
    }

    void listing_data()
    {
        QTest::addColumn<bool>("withMlsd");
        QTest::newRow("machine-readable listing") << true;
        QTest::newRow("server without MLSD") << false;
    }

    void listing()
    {
        QFETCH(bool, withMlsd);
        FtpServer server(withMlsd);
        QVERIFY(server.running());
        QVERIFY(QDir(server.home()).mkpath(u"pub/docs"_s));
        QVERIFY(QDir(server.home()).mkpath(u"pub/old files"_s));
        QVERIFY(writeFile(server.home(u"pub/a.txt"_s), "a"));
        QVERIFY(writeFile(server.home(u"pub/b c.zip"_s), "bc"));
        QVERIFY(writeFile(server.home(u"top.txt"_s), "t"));

        Ov_C_Ftp ftp;
        QVERIFY(ftp.connectionOpen(server.address(), kUser, kPassword));
        ListBox list;
        list.items = QStringList { u"stale"_s };
        ftp.getDirectoryContents(&list);
        list.items.sort(); // the root has no ".."
        QCOMPARE(list.items, (QStringList { u"pub/"_s, u"top.txt"_s }));

        QVERIFY(ftp.setDirectory(u"/pub"_s));
        ftp.getDirectoryContents(&list);
        QVERIFY(!list.items.isEmpty());
        QCOMPARE(list.items.first(), u".."_s);
        QStringList rest = list.items.mid(1);
        rest.sort();
        QCOMPARE(rest, (QStringList { u"a.txt"_s, u"b c.zip"_s, u"docs/"_s, u"old files/"_s }));
    }

    void passiveModeLastsOneOpen()
    {
        QTemporaryDir local;
        QVERIFY(writeFile(local.filePath(u"mode.zip"_s), "mode"));
        auto dataCommand = [&](Ov_C_Ftp &ftp) -> QString {
            m_server->takeCommands();
            if (!ftp.simplePutFile(local.filePath(u"mode.zip"_s), u"mode.zip"_s))
                return u"failed: "_s + ftp.getLastErrorMessage();
            for (const QString &command : m_server->takeCommands()) {
                if (command.startsWith(u"EPSV"_s) || command.startsWith(u"PASV"_s))
                    return u"passive"_s;
                if (command.startsWith(u"EPRT"_s) || command.startsWith(u"PORT"_s))
                    return u"active"_s;
            }
            return u"none"_s;
        };
        Ov_C_Ftp ftp;
        QVERIFY(open(ftp));
        QCOMPARE(dataCommand(ftp), u"active"_s); // active by default
        ftp.setModePassive();
        QVERIFY(!ftp.connectionOpen(m_server->address(), kUser, u"Wr0ng-Guess"_s));
        QVERIFY(open(ftp)); // still passive after the failed open
        QCOMPARE(dataCommand(ftp), u"passive"_s);
        QVERIFY(open(ftp)); // one successful open used it up
        QCOMPARE(dataCommand(ftp), u"active"_s);
    }

    void withoutConnection()
    {
        QTemporaryDir local;
        QVERIFY(writeFile(local.filePath(u"x.zip"_s), "x"));
        Ov_C_Ftp ftp;
        QCOMPARE(ftp.getFileSize(u"x.zip"_s), qint64(-2));
        QVERIFY(ftp.getLastErrorMessage().startsWith(u"FtpFindFirstFile error code: "_s));
        QCOMPARE(ftp.getDirectory(), QString());
        QVERIFY(ftp.getLastErrorMessage().startsWith(u"FtpGetCurrentDirectory error code: "_s));
        QVERIFY(!ftp.fileTransfer(OvObjects::tf_upload, local.filePath(u"x.zip"_s)));
        QVERIFY(ftp.getLastErrorMessage().startsWith(u"FtpOpenFile:PutFile error code: "_s));
        QVERIFY(!ftp.directoryCreate(u"x"_s));
        QVERIFY(ftp.getLastErrorMessage().startsWith(u"FtpOpenFile:PutFile"_s));
    }

    void emptyNamesFailWithoutText()
    {
        Ov_C_Ftp ftp;
        QVERIFY(open(ftp));
        QString sLocal = u"   "_s;
        QString sRemote;
        QVERIFY(!ftp.fileTransfer(OvObjects::tf_upload, sLocal, sRemote));
        QString noFolder = u"B202401011230.zip"_s; // no folder: no name to derive
        QVERIFY(!ftp.fileTransfer(OvObjects::tf_upload, noFolder, sRemote));
        QVERIFY(!ftp.fileTransfer(OvObjects::tf_download, u"x.zip"_s, u" "_s));
        QCOMPARE(ftp.getLastErrorMessage(), QString());
    }

    void localFileErrorsRaise()
    {
        QTemporaryDir local;
        QVERIFY(writeFile(m_server->home(u"here.zip"_s), "here"));
        Ov_C_Ftp ftp;
        QVERIFY(open(ftp));
        try {
            ftp.fileTransfer(OvObjects::tf_upload, local.filePath(u"absent.zip"_s), u"a.zip"_s);
            QFAIL("a missing local file must raise");
        } catch (const OvError &e) {
            QCOMPARE(e.number, 53L);
        }
        QVERIFY_THROWS_EXCEPTION(OvError,
            ftp.fileTransfer(OvObjects::tf_download, local.filePath(u"no/such/folder/here.zip"_s),
                u"here.zip"_s));
        QCOMPARE(ftp.getFileSize(u"here.zip"_s), qint64(4)); // the session is still usable
    }

    void lineBreakInNameIsRefused()
    {
        QVERIFY(writeFile(m_server->home(u"victim.zip"_s), "v"));
        Ov_C_Ftp ftp;
        QVERIFY(open(ftp));
        QVERIFY(!ftp.fileDelete(u"none.zip\r\nDELE /victim.zip"_s));
        QVERIFY(ftp.getLastErrorMessage().startsWith(u"fileDelete error code: 3 "_s));
        QVERIFY(!ftp.directoryCreate(u"x\nDELE /victim.zip"_s));
        QVERIFY(QFileInfo::exists(m_server->home(u"victim.zip"_s)));
    }

    void waitsAreBounded()
    {
        QTcpServer silent; // accepts connections and never greets
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        Ov_C_Ftp ftp;
        ftp.setTimeout(1);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!ftp.connectionOpen(u"127.0.0.1:%1"_s.arg(silent.serverPort()), kUser, kPassword));
        QVERIFY(clock.elapsed() < 10000);
        QVERIFY2(ftp.getLastErrorMessage().startsWith(u"InternetConnect error code: 28 "_s),
            qPrintable(ftp.getLastErrorMessage()));
    }
};

QTEST_GUILESS_MAIN(TstOvCFtp)
#include "tst_ov_c_ftp.moc"
