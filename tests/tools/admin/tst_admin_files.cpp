// The tool's own file, settings-file and date helpers, inside a temporary installation.
#include "L.h"
#include "Ov_M_File.h"
#include "Ov_M_Time.h"

#include "platform/core/files/IniFile.h"
#include "platform/core/files/TextFile.h"
#include "platform/core/os/Clock.h"
#include "platform/core/vb/OvError.h"

#include "installation.h"
#include "tool_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
namespace File = Admin::Ov_M_File;

class TstAdminFiles final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rename_data();
    void rename();
    void mkDir_data();
    void mkDir();
    void replaceText_data();
    void replaceText();
    void replaceTextRaises();
    void startLeavesSettings_data();
    void startLeavesSettings();
    void dirDelete();
    void dirDeleteStaysInside_data();
    void dirDeleteStaysInside();
    void iniDelete();
    void linesRemove();
    void today();

private:
    QString in(const QString &rel) const { return m_tmp->filePath(u"Kivora/"_s + rel); }
    QString out(const QString &rel) const { return m_tmp->filePath(u"outside/"_s + rel); }
    // "in:" a path inside the installation, "out:" one beside it; empty stays empty.
    QString where(const QString &place) const
    {
        if (place.isEmpty())
            return QString();
        return place.startsWith(u"in:"_s) ? in(place.mid(3)) : out(place.mid(4));
    }
    static void touch(const QString &path, const QByteArray &bytes = "x")
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray bytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::unique_ptr<QTemporaryDir> m_tmp;
};

void TstAdminFiles::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    QDir().mkpath(in(u"Data"_s));
    QDir().mkpath(out(QString()));
    Admin::L::setPaths(Admin::L::pathsFor(m_tmp->filePath(u"Kivora"_s)));
}

void TstAdminFiles::cleanup()
{
    Admin::L::setPaths({});
    platform::Clock::reset();
    m_tmp.reset();
}

void TstAdminFiles::rename_data()
{
    QTest::addColumn<QStringList>("files"); // made first; a name ending in "/" is a folder
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("renamed");

    QTest::newRow("file") << QStringList { u"in:Data/a.txt"_s } << u"in:Data/a.txt"_s
                          << u"in:Data/b.txt"_s << true;
    QTest::newRow("folder, backslashes") << QStringList { u"in:Update/old/"_s }
                                         << u"in:Update\\old"_s << u"in:Update\\new"_s << true;
    QTest::newRow("new name taken") << QStringList { u"in:Update/old/"_s, u"in:Update/new/"_s }
                                    << u"in:Update/old"_s << u"in:Update/new"_s << false;
    QTest::newRow("old one missing")
        << QStringList() << u"in:Data/a.txt"_s << u"in:Data/b.txt"_s << false;
    QTest::newRow("old one empty") << QStringList() << QString() << u"in:Data/b.txt"_s << false;
    QTest::newRow("from outside") << QStringList { u"out:a.txt"_s } << u"out:a.txt"_s
                                  << u"in:Data/a.txt"_s << false;
}

void TstAdminFiles::rename()
{
    QFETCH(QStringList, files);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, renamed);
    for (const QString &f : files) {
        if (f.endsWith(QLatin1Char('/')))
            QVERIFY(QDir().mkpath(where(f)));
        else
            touch(where(f));
    }
    QCOMPARE(File::File_Rename(where(from), where(to)), renamed);
    if (from.isEmpty())
        return;
    const QString src = where(from).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString dst = where(to).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (renamed) {
        QVERIFY(!QFileInfo::exists(src));
        QVERIFY(QFileInfo::exists(dst));
    } else {
        // Nothing changed: what was there is still there, what was not is still not.
        QCOMPARE(QFileInfo::exists(src), files.contains(from) || files.contains(from + u"/"_s));
    }
}

void TstAdminFiles::mkDir_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<bool>("created");

    QTest::newRow("new") << u"in:Data/Mailings"_s << true;
    QTest::newRow("exists") << u"in:Data"_s << false;
    QTest::newRow("parent missing") << u"in:Data/a/b"_s << false;
    QTest::newRow("a file of that name") << u"in:Data/file"_s << false;
    QTest::newRow("outside") << u"out:new"_s << false;
}

void TstAdminFiles::mkDir()
{
    QFETCH(QString, place);
    QFETCH(bool, created);
    const QString folder = where(place);
    touch(in(u"Data/file"_s));
    const bool existed = QFileInfo::exists(folder);
    QCOMPARE(File::File_MkDir(folder), created);
    QCOMPARE(QFileInfo(folder).isDir(), created || (existed && QFileInfo(folder).isDir()));
}

void TstAdminFiles::replaceText_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replace");
    QTest::addColumn<int>("changed");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("two lines change")
        << QByteArray("[CC_F_grid]\r\nColGrid=1\r\nColGridX=2\r\nother\r\n") << u"ColGrid"_s
        << u"Grid"_s << 2 << QByteArray("[CC_F_grid]\r\nGrid=1\r\nGridX=2\r\nother\r\n");
    QTest::newRow("exact case only")
        << QByteArray("abc\r\nABC\r\n") << u"abc"_s << u"x"_s << 1 << QByteArray("x\r\nABC\r\n");
    QTest::newRow("no occurrence, nothing written")
        << QByteArray("a\r\nb\nc") << u"zz"_s << u"y"_s << 0 << QByteArray("a\r\nb\nc");
    QTest::newRow("UTF-8 with its mark and LF stays so")
        << QByteArray("\xEF\xBB\xBFk=\xCE\xA9 DataPath\nz") << u"DataPath"_s << u"Data"_s << 1
        << QByteArray("\xEF\xBB\xBFk=\xCE\xA9 Data\nz");
    QTest::newRow("UTF-8 without a mark stays so") << QByteArray("k=Espa\xC3\xB1"
                                                                 "a DataPath\r\n")
                                                   << u"DataPath"_s << u"Data"_s << 1
                                                   << QByteArray("k=Espa\xC3\xB1"
                                                                 "a Data\r\n");
    QTest::newRow("Windows-1252 stays so") << QByteArray("k=Espa\xF1"
                                                         "a DataPath\r\n")
                                           << u"DataPath"_s << u"Data"_s << 1
                                           << QByteArray("k=Espa\xF1"
                                                         "a Data\r\n");
}

void TstAdminFiles::replaceText()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, find);
    QFETCH(QString, replace);
    QFETCH(int, changed);
    QFETCH(QByteArray, expected);
    const QString file = in(u"Data/Kivora.ini"_s);
    touch(file, content);
    QCOMPARE(File::File_ReplaceText(file, find, replace), changed);
    QCOMPARE(bytes(file), expected);
}

void TstAdminFiles::replaceTextRaises()
{
    QVERIFY_THROWS_EXCEPTION(
        OvError, File::File_ReplaceText(in(u"Data/none.ini"_s), u"a"_s, u"b"_s));
    touch(out(u"x.ini"_s), "a\r\n");
    QVERIFY_THROWS_EXCEPTION(OvError, File::File_ReplaceText(out(u"x.ini"_s), u"a"_s, u"b"_s));
    QCOMPARE(bytes(out(u"x.ini"_s)), QByteArray("a\r\n"));
    // A link inside that leads out is never written through.
    QVERIFY(QFile::link(out(u"x.ini"_s), in(u"Data/link.ini"_s)));
    QVERIFY_THROWS_EXCEPTION(
        OvError, File::File_ReplaceText(in(u"Data/link.ini"_s), u"a"_s, u"b"_s));
    QCOMPARE(bytes(out(u"x.ini"_s)), QByteArray("a\r\n"));
    QVERIFY(QFileInfo(in(u"Data/link.ini"_s)).isSymLink());
}

void TstAdminFiles::startLeavesSettings_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("link"); // Data/Kivora.ini a link to a file beside the installation
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("expected"); // empty: the bytes as they were

    const int rw = 0644;
    QTest::newRow("UTF-8 with its mark, beyond Windows-1252") << QByteArray(
        "\xEF\xBB\xBF[Console]\r\nNota=\xCE\xA9mega \xE2\x9C\x93\r\n[Database]\r\n"
        "Server=localhost\r\n") << false << rw << QByteArray();
    QTest::newRow("LF only") << QByteArray("[Console]\nLang=es\n[Database]\nServer=localhost\n")
                             << false << rw << QByteArray();
    QTest::newRow("Windows-1252") << QByteArray(
        "[Console]\r\nNota=Espa\xF1\x61\r\n[Database]\r\nServer=localhost\r\n")
                                  << false << rw << QByteArray();
    QTest::newRow("a link out of the installation")
        << QByteArray("[Database]\r\nServer=localhost\r\n") << true << rw << QByteArray();
    QTest::newRow("0600, another user's")
        << QByteArray("[Database]\r\nServer=localhost\r\n") << false << 0600 << QByteArray();
    QTest::newRow("a change keeps the mark, the mode and the owner")
        << QByteArray("\xEF\xBB\xBF[Database]\nServer=localhost\nDataPath=D:\\k\nNota=\xCE\xA9\n")
        << false << 0600
        << QByteArray("\xEF\xBB\xBF[Database]\nServer=localhost\nData=D:\\k\nNota=\xCE\xA9\n");
}

// The program started with a command line it refuses: the settings file is rewritten only
// when a value changes, and then as it was.
void TstAdminFiles::startLeavesSettings()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, link);
    QFETCH(int, mode);
    QFETCH(QByteArray, expected);
    const testsupport::Installation inst;
    inst.linkAdminTool(QStringLiteral(KIVORA_ADMIN_EXE));
    QTemporaryDir beside;
    const QString file = link ? beside.filePath(u"Kivora.ini"_s) : inst.iniPath();
    QFile::remove(inst.iniPath());
    touch(file, content);
    if (link)
        QVERIFY(QFile::link(file, inst.iniPath()));
    QVERIFY(::chmod(QFile::encodeName(file).constData(), mode_t(mode)) == 0);
    // Another user's file, where the test may give it away.
    const bool root = ::geteuid() == 0;
    if (root)
        QVERIFY(::chown(QFile::encodeName(file).constData(), 1234, 1234) == 0);
    struct stat before
    {
    };
    QVERIFY(::stat(QFile::encodeName(file).constData(), &before) == 0);

    QProcess p;
    p.setProcessEnvironment(admintest::silentRunEnvironment());
    p.start(inst.path(u"Exe/kivora-admin"_s), { u"refused"_s });
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), int(Admin::L::exitRefused));

    QCOMPARE(bytes(file), expected.isEmpty() ? content : expected);
    QCOMPARE(QFileInfo(inst.iniPath()).isSymLink(), link);
    struct stat after
    {
    };
    QVERIFY(::stat(QFile::encodeName(file).constData(), &after) == 0);
    QCOMPARE(after.st_mode & 07777, before.st_mode & 07777);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    if (expected.isEmpty())
        QCOMPARE(after.st_ino, before.st_ino);
}

void TstAdminFiles::dirDelete()
{
    const QString folder = in(u"Data/Temp"_s);
    touch(folder + u"/a.txt"_s);
    touch(folder + u"/.hidden"_s);
    touch(folder + u"/sub/deeper/b.txt"_s);
    QFile::setPermissions(folder + u"/a.txt"_s, QFileDevice::ReadOwner);
    QFile::setPermissions(
        folder + u"/sub/deeper"_s, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    touch(out(u"keep/kept.txt"_s));
    QVERIFY(QFile::link(out(u"keep"_s), folder + u"/sub/link"_s));

    File::File_DirDelete(folder);
    QVERIFY(!QFileInfo::exists(folder));
    // The link went, never what it leads to.
    QVERIFY(QFileInfo::exists(out(u"keep/kept.txt"_s)));
    File::File_DirDelete(folder); // a missing folder is no error
}

void TstAdminFiles::dirDeleteStaysInside_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("survivorSpec");

    QTest::newRow("outside") << u"out:keep"_s << u"out:keep/kept.txt"_s;
    QTest::newRow("the installation itself") << u"in:"_s << u"in:Data/kept.txt"_s;
    QTest::newRow("climbing out") << u"in:Data/../../outside/keep"_s << u"out:keep/kept.txt"_s;
    QTest::newRow("through a link") << u"in:Data/link/keep"_s << u"out:keep/kept.txt"_s;
}

void TstAdminFiles::dirDeleteStaysInside()
{
    QFETCH(QString, place);
    QFETCH(QString, survivorSpec);
    const QString folder = where(place);
    const QString survivor = where(survivorSpec);
    touch(out(u"keep/kept.txt"_s));
    touch(in(u"Data/kept.txt"_s));
    QVERIFY(QFile::link(out(QString()), in(u"Data/link"_s)));
    File::File_DirDelete(folder);
    QVERIFY(QFileInfo::exists(survivor));
}

void TstAdminFiles::iniDelete()
{
    const QString ini = in(u"Data/Kivora.ini"_s);
    QVERIFY(platform::text::writeAtomic(
        ini, u"[Console]\r\nDebug=0\r\nLang=es\r\n[CC_F_grid]\r\nCol1=10\r\nCol2=20\r\n"_s));
    QVERIFY(File::File_IniDeleteKey(ini, u"console"_s, u"DEBUG"_s) != 0);
    QVERIFY(File::File_IniDeleteSection(ini, u"cc_f_grid"_s) != 0);
    QVERIFY(File::File_IniDeleteKey(ini, u"None"_s, u"None"_s) != 0);
    QCOMPARE(bytes(ini), QByteArray("[Console]\r\nLang=es\r\n"));
    QVERIFY(File::File_IniDeleteSection(in(u"Data/missing.ini"_s), u"Any"_s) != 0);
}

void TstAdminFiles::linesRemove()
{
    const QString file = in(u"Data/update.sql"_s);
    touch(file, "SELECT 1;\r\nselect 2; -- note\r\n/* block */\r\nSELECT 3;\r\n");
    File::File_LinesRemove(file, u"--, /*"_s);
    QCOMPARE(bytes(file), QByteArray("SELECT 1;\r\nSELECT 3;\r\n"));
}

void TstAdminFiles::today()
{
    platform::Clock::setFixed(QDateTime(QDate(2012, 3, 5), QTime(23, 59)));
    QCOMPARE(Admin::Ov_M_Time::Time_Today(true), u"20120305"_s);
}

QTEST_GUILESS_MAIN(TstAdminFiles)
#include "tst_admin_files.moc"
