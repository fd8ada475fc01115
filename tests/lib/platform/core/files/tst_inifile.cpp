#include "platform/core/files/IniFile.h"

#include "test_helpers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace platform;
using namespace Qt::StringLiterals;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

const QByteArray kSample = "; Kivora workstation\r\n"
                           "[Console]\r\n"
                           "  Lang = es  \r\n"
                           "Debug=2\r\n"
                           "Quoted=\"  a b \"\r\n"
                           "Single='x'\r\n"
                           "Half=\"x\r\n"
                           "Empty=\r\n"
                           "Eq=a=b\r\n"
                           ";Hidden=1\r\n"
                           "Debug=9\r\n"
                           "\r\n"
                           "[ Database ]\n"
                           "Server=pc1\n"
                           "[console]\r\n"
                           "Lang=pt\r\n"
                           "Latin=a\xF1o\r\n"
                           "[Last]\r\n"
                           "Long=0123456789";

const QString kNull = QStringLiteral("<null>");

QString orNull(const QString &s)
{
    return s == kNull ? QString() : s;
}

QString readKey(const QString &file, const QString &section, const QString &key, int size = 500)
{
    QString out;
    ini::getPrivateProfileString(section, key, QStringLiteral("<def>"), out, size, file);
    return out;
}

} // namespace

class TstInifile final : public QObject
{
    Q_OBJECT

private slots:
    void read_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("count");
        const QByteArray s = kSample;
        QTest::newRow("blanks dropped") << s << u"Console"_s << u"Lang"_s << 500 << u"es"_s << 2;
        QTest::newRow("case-blind") << s << u"CONSOLE"_s << u"lang"_s << 500 << u"es"_s << 2;
        QTest::newRow("double quotes")
            << s << u"Console"_s << u"Quoted"_s << 500 << u"  a b "_s << 6;
        QTest::newRow("single quotes") << s << u"Console"_s << u"Single"_s << 500 << u"x"_s << 1;
        QTest::newRow("unmatched quote kept")
            << s << u"Console"_s << u"Half"_s << 500 << u"\"x"_s << 2;
        QTest::newRow("empty value") << s << u"Console"_s << u"Empty"_s << 500 << u""_s << 0;
        QTest::newRow("equals inside value")
            << s << u"Console"_s << u"Eq"_s << 500 << u"a=b"_s << 3;
        QTest::newRow("comment is no key")
            << s << u"Console"_s << u";Hidden"_s << 500 << u"<def>"_s << 5;
        QTest::newRow("first of two keys") << s << u"Console"_s << u"Debug"_s << 500 << u"2"_s << 1;
        QTest::newRow("first of two sections")
            << s << u"Console"_s << u"Latin"_s << 500 << u"<def>"_s << 5;
        QTest::newRow("blanks in header, lf ends")
            << s << u"Database"_s << u"Server"_s << 500 << u"pc1"_s << 3;
        QTest::newRow("missing key") << s << u"Database"_s << u"Port"_s << 500 << u"<def>"_s << 5;
        QTest::newRow("missing section")
            << s << u"Printers"_s << u"Lang"_s << 500 << u"<def>"_s << 5;
        QTest::newRow("last line without end")
            << s << u"Last"_s << u"Long"_s << 500 << u"0123456789"_s << 10;
        QTest::newRow("cut at size") << s << u"Last"_s << u"Long"_s << 5 << u"0123"_s << 4;
        QTest::newRow("default cut too") << s << u"Last"_s << u"None"_s << 3 << u"<d"_s << 2;
        QTest::newRow("size one") << s << u"Last"_s << u"Long"_s << 1 << u""_s << 0;
        QTest::newRow("1252 bytes")
            << QByteArray("[A]\r\nK=a\xF1o \x80\r\n") << u"A"_s << u"K"_s << 500 << u"año €"_s << 5;
        QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF[A]\r\nK=a\xC3\xB1o\r\n")
                                         << u"a"_s << u"k"_s << 500 << u"año"_s << 3;
        // Unlike VB's Trim, the reader drops tabs around names and values too.
        QTest::newRow("tabs dropped like blanks") << QByteArray("[\tA ]\r\n\tK \t=\t v w\t \r\n")
                                                  << u"A"_s << u"K"_s << 500 << u"v w"_s << 3;
        QTest::newRow("key before any section")
            << QByteArray("K=1\r\n[A]\r\n") << u""_s << u"K"_s << 500 << u"<def>"_s << 5;
    }
    void read()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(int, size);
        QFETCH(QString, value);
        QFETCH(int, count);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Kivora.ini"));
        writeBytes(path, content);
        QString out = QStringLiteral("garbage");
        QCOMPARE(
            ini::getPrivateProfileString(section, key, QStringLiteral("<def>"), out, size, path),
            count);
        QCOMPARE(out, value);
    }

    void readMissingFile()
    {
        QTemporaryDir dir;
        QCOMPARE(readKey(dir.filePath(QStringLiteral("none.ini")), QStringLiteral("A"),
                     QStringLiteral("B")),
            QStringLiteral("<def>"));
    }

    void write_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        const QByteArray base = "; head\r\n"
                                "[Console]\r\n"
                                "Lang=es   ; note\r\n"
                                "Debug = 1\n"
                                "\r\n"
                                "; Database settings\r\n"
                                "[Database]\r\n"
                                "Server=pc1";
        QTest::newRow("file created") << QByteArray("<missing>") << u"Console"_s << u"Lang"_s
                                      << u"en"_s << QByteArray("[Console]\r\nLang=en\r\n");
        QTest::newRow("value replaced, name kept")
            << base << u"CONSOLE"_s << u"debug"_s << u"2"_s
            << QByteArray("; head\r\n[Console]\r\nLang=es   ; note\r\nDebug=2\n\r\n"
                          "; Database settings\r\n[Database]\r\nServer=pc1");
        QTest::newRow("key added after the last key")
            << base << u"Console"_s << u"Toolbar"_s << u"1"_s
            << QByteArray("; head\r\n[Console]\r\nLang=es   ; note\r\nDebug = 1\nToolbar=1\r\n"
                          "\r\n; Database settings\r\n[Database]\r\nServer=pc1");
        QTest::newRow("key added to a last line without end")
            << base << u"Database"_s << u"Port"_s << u"3311"_s
            << QByteArray("; head\r\n[Console]\r\nLang=es   ; note\r\nDebug = 1\n\r\n"
                          "; Database settings\r\n[Database]\r\nServer=pc1\r\nPort=3311\r\n");
        QTest::newRow("section added at the end")
            << base << u"Agenda"_s << u"Start"_s << u"08:00"_s
            << QByteArray("; head\r\n[Console]\r\nLang=es   ; note\r\nDebug = 1\n\r\n"
                          "; Database settings\r\n[Database]\r\nServer=pc1\r\n[Agenda]\r\n"
                          "Start=08:00\r\n");
        QTest::newRow("empty value written") << QByteArray("[A]\r\nK=1\r\n") << u"A"_s << u"K"_s
                                             << u""_s << QByteArray("[A]\r\nK=\r\n");
        QTest::newRow("key deleted") << base << u"Console"_s << u"LANG"_s << kNull
                                     << QByteArray("; head\r\n[Console]\r\nDebug = 1\n\r\n"
                                                   "; Database settings\r\n[Database]\r\n"
                                                   "Server=pc1");
        QTest::newRow("section deleted") << base << u"console"_s << kNull << kNull
                                         << QByteArray("; head\r\n[Database]\r\nServer=pc1");
        QTest::newRow("missing key deleted") << base << u"Console"_s << u"None"_s << kNull << base;
        QTest::newRow("same value leaves the file alone")
            << base << u"Database"_s << u"Server"_s << u"pc1"_s << base;
        QTest::newRow("section added to an empty header")
            << QByteArray("[A]\r\n[B]\r\n") << u"a"_s << u"K"_s << u"v"_s
            << QByteArray("[A]\r\nK=v\r\n[B]\r\n");
        QTest::newRow("1252 value") << QByteArray("[A]\r\n") << u"A"_s << u"K"_s << u"año €"_s
                                    << QByteArray("[A]\r\nK=a\xF1o \x80\r\n");
        QTest::newRow("utf-8 file stays utf-8")
            << QByteArray("\xEF\xBB\xBF[A]\r\nX=\xC3\xB1\r\n") << u"A"_s << u"K"_s << u"año"_s
            << QByteArray("\xEF\xBB\xBF[A]\r\nX=\xC3\xB1\r\nK=a\xC3\xB1o\r\n");
        QTest::newRow("line ends in a value cannot add keys")
            << QByteArray("[A]\r\n") << u"A"_s << u"K"_s << u"x\r\n[Database]\r\nServer=evil"_s
            << QByteArray("[A]\r\nK=x  [Database]  Server=evil\r\n");
    }
    void write()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Kivora.ini"));
        if (before != "<missing>")
            writeBytes(path, before);
        QVERIFY(ini::writePrivateProfileString(section, orNull(key), orNull(value), path));
        QCOMPARE(readBytes(path), after);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList { u"Kivora.ini"_s });
    }

    void writeFails_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::newRow("folder missing") << QStringLiteral("none/Kivora.ini");
        QTest::newRow("path is a folder") << QStringLiteral("folder");
    }
    void writeFails()
    {
        QFETCH(QString, relative);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        const QString path = dir.filePath(relative);
        QVERIFY(!ini::writePrivateProfileString(
            QStringLiteral("A"), QStringLiteral("K"), QStringLiteral("v"), path));
        QCOMPARE(readKey(path, QStringLiteral("A"), QStringLiteral("K")), QStringLiteral("<def>"));
    }

    void readsNeverStale()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Kivora.ini"));
        writeBytes(path, "[A]\r\nK=1\r\n");
        QCOMPARE(readKey(path, QStringLiteral("A"), QStringLiteral("K")), QStringLiteral("1"));

        // Written through the module: the next read sees it.
        QVERIFY(ini::writePrivateProfileString(
            QStringLiteral("A"), QStringLiteral("K"), QStringLiteral("2"), path));
        QCOMPARE(readKey(path, QStringLiteral("A"), QStringLiteral("K")), QStringLiteral("2"));

        // Changed behind the module's back, same size and the old modification time.
        const QDateTime stamp = QFileInfo(path).lastModified();
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.seek(7));
            f.write("3");
            QVERIFY(f.setFileTime(stamp, QFileDevice::FileModificationTime));
        }
        QCOMPARE(readKey(path, QStringLiteral("A"), QStringLiteral("K")), QStringLiteral("3"));

        // Replaced by another file under the same name.
        const QString other = dir.filePath(QStringLiteral("other.ini"));
        writeBytes(other, "[A]\r\nK=4\r\n");
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::rename(other, path));
        QCOMPARE(readKey(path, QStringLiteral("A"), QStringLiteral("K")), QStringLiteral("4"));

        QVERIFY(QFile::remove(path));
        QCOMPARE(readKey(path, QStringLiteral("A"), QStringLiteral("K")), QStringLiteral("<def>"));
    }
};

QTEST_APPLESS_MAIN(TstInifile)
#include "tst_inifile.moc"
