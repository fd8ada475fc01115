#include "objects/ovshared/Ov_M_File.h"

#include "objects/ovshared/Ov_M_Library.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include "test_helpers.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace OvObjects;
using namespace OvObjects::Ov_M_File;
using namespace Qt::StringLiterals;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

class BracketTranslator final : public ITranslator
{
public:
    QString Translate(const QString &text) override { return u"["_s + text + u"]"_s; }
};

// Files ("name") and folders ("name/") under root.
void makeTree(const QString &root, const QStringList &entries)
{
    for (const QString &e : entries) {
        if (e.endsWith(u'/'))
            QVERIFY(QDir(root).mkpath(e));
        else
            writeBytes(root + u'/' + e, "x");
    }
}

// The sort the module's result must equal: selection by text comparison, as written.
QStringList selectionSorted(QStringList v)
{
    for (qsizetype i = 0; i + 1 < v.size(); ++i) {
        qsizetype c = i;
        for (qsizetype j = i + 1; j < v.size(); ++j) {
            if (vb::StrCompText(v.at(j), v.at(c)) < 0)
                c = j;
        }
        v.swapItemsAt(i, c);
    }
    return v;
}

} // namespace

class TstOvMFile final : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        platform::ui::TestHook::clear();
        platform::ui::TestHook::disable();
        registerDatabaseObject(nullptr);
    }

    void iniRead_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("def");
        QTest::addColumn<QString>("value");
        const QByteArray ini
            = "[Console]\r\nLang=\r\nDebug=2\r\nZero=0\r\nLong=" + QByteArray(600, 'a') + "b\r\n";
        QTest::newRow("value") << ini << u"Debug"_s << u"5"_s << u"2"_s;
        QTest::newRow("empty value, no default") << ini << u"Lang"_s << QString() << u"0"_s;
        QTest::newRow("empty value, default") << ini << u"Lang"_s << u"es"_s << u"es"_s;
        QTest::newRow("missing key, no default") << ini << u"None"_s << QString() << u"0"_s;
        QTest::newRow("missing key, default") << ini << u"None"_s << u"x"_s << u"x"_s;
        QTest::newRow("a stored 0 is a value") << ini << u"Zero"_s << u"9"_s << u"0"_s;
        QTest::newRow("longest value read") << ini << u"Long"_s << QString() << QString(498, u'a');
        QTest::newRow("missing file, default")
            << QByteArray("<missing>") << u"Lang"_s << u"en"_s << u"en"_s;
        QTest::newRow("missing file, no default")
            << QByteArray("<missing>") << u"Lang"_s << QString() << u"0"_s;
    }
    void iniRead()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, key);
        QFETCH(QString, def);
        QFETCH(QString, value);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Kivora.ini"_s);
        if (content != "<missing>")
            writeBytes(path, content);
        QCOMPARE(File_IniRead(path, u"console"_s, key, def), value);
    }

    void iniWrite()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Data\\Kivora.ini"_s).replace(u'\\', u'/');
        QVERIFY(QDir(dir.path()).mkdir(u"Data"_s));
        QCOMPARE(File_IniWrite(path, u"Console"_s, u"Lang"_s, u"pt"_s), qint16(1));
        QCOMPARE(File_IniWrite(path, u"Console"_s, u"Debug"_s, u"1"_s), qint16(1));
        QCOMPARE(File_IniRead(path, u"CONSOLE"_s, u"lang"_s), u"pt"_s);
        // Neither an empty nor a null text removes the key: both write an empty value.
        QCOMPARE(File_IniWrite(path, u"Console"_s, u"Lang"_s, u""_s), qint16(1));
        QCOMPARE(File_IniWrite(path, u"Console"_s, u"Debug"_s, QString()), qint16(1));
        QCOMPARE(readBytes(path), QByteArray("[Console]\r\nLang=\r\nDebug=\r\n"));
        QCOMPARE(File_IniRead(path, u"Console"_s, u"Lang"_s, u"es"_s), u"es"_s);
        QCOMPARE(
            File_IniWrite(dir.filePath(u"none/Kivora.ini"_s), u"A"_s, u"B"_s, u"c"_s), qint16(0));
    }

    void iniPathSeparators_data()
    {
        QTest::addColumn<QString>("form");
        QTest::newRow("backslashes") << u"\\"_s;
        QTest::newRow("mixed") << u"mixed"_s;
    }
    void iniPathSeparators()
    {
        QFETCH(QString, form);
        QTemporaryDir dir;
        QTemporaryDir cwd;
        QVERIFY(QDir(dir.path()).mkdir(u"Data"_s));
        const QString file = dir.filePath(u"Data/Kivora.ini"_s);
        writeBytes(file, "[Console]\r\nLang=pt\r\n");
        QString path = file;
        if (form == u"mixed"_s)
            path.replace(path.lastIndexOf(u'/'), 1, u"\\"_s);
        else
            path.replace(u'/', u'\\');

        // A path taken as written would name a file "\tmp\...\Kivora.ini" in the current folder.
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(cwd.path()));
        const QString lang = File_IniRead(path, u"Console"_s, u"Lang"_s, u"es"_s);
        const qint16 written = File_IniWrite(path, u"Console"_s, u"Debug"_s, u"3"_s);
        QVERIFY(QDir::setCurrent(before));

        QCOMPARE(lang, u"pt"_s);
        QCOMPARE(written, qint16(1));
        QCOMPARE(readBytes(file), QByteArray("[Console]\r\nLang=pt\r\nDebug=3\r\n"));
        QCOMPARE(QDir(cwd.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList());
    }

    void dirUp_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("dir");
        QTest::addColumn<QString>("result");
        QTest::newRow("installation root")
            << u"C:\\Program Files\\Kivora\\Exe"_s << u"kivora"_s << u"C:/Program Files/Kivora"_s;
        QTest::newRow("last occurrence, cut after it")
            << u"C:\\a\\KivoraOld\\b"_s << u"Kivora"_s << u"C:/a/KivoraO"_s;
        QTest::newRow("not found: as many characters as the name")
            << u"C:\\a\\b"_s << u"xyz"_s << u"C:"_s;
        QTest::newRow("not found, short name") << u"ab/cd"_s << u"Zzz"_s << u"ab"_s;
        QTest::newRow("forward slashes")
            << u"/opt/Kivora/Exe/bin"_s << u"KIVORA"_s << u"/opt/Kivora"_s;
        QTest::newRow("name with a separator")
            << u"/opt/Kivora/Exe/bin"_s << u"Kivora\\Exe"_s << u"/opt/Kivora/Exe"_s;
        QTest::newRow("match at the end") << u"/opt/Kivora"_s << u"kivora"_s << u"/opt/Kivora"_s;
    }
    void dirUp()
    {
        QFETCH(QString, path);
        QFETCH(QString, dir);
        QFETCH(QString, result);
        QCOMPARE(File_DirUp(path, dir), result);
    }

    void dirsUp_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("levels");
        QTest::addColumn<QString>("result");
        QTest::newRow("one") << u"C:\\a\\b\\c"_s << 1 << u"C:/a/b"_s;
        QTest::newRow("two") << u"C:\\a\\b\\c"_s << 2 << u"C:/a"_s;
        QTest::newRow("more than there are") << u"C:\\a\\b\\c"_s << 5 << u"C:"_s;
        QTest::newRow("nothing to cut") << u"C:"_s << 1 << u"C:"_s;
        QTest::newRow("zero cuts all") << u"C:/a/b"_s << 0 << u"C:"_s;
        QTest::newRow("mixed separators") << u"/srv\\kivora/Data\\Temp"_s << 2 << u"/srv/kivora"_s;
        QTest::newRow("trailing separator counts") << u"C:\\a\\b\\"_s << 1 << u"C:/a/b"_s;
        QTest::newRow("doubled separator") << u"C:\\a\\\\b"_s << 1 << u"C:/a"_s;
    }
    void dirsUp()
    {
        QFETCH(QString, path);
        QFETCH(int, levels);
        QFETCH(QString, result);
        QCOMPARE(File_DirsUp(path, levels), result);
    }

    void findPathAndName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::newRow("windows") << u"C:\\x\\f.txt"_s << u"C:/x"_s << u"f.txt"_s;
        QTest::newRow("unix") << u"/srv/a b/f.tar.gz"_s << u"/srv/a b"_s << u"f.tar.gz"_s;
        QTest::newRow("mixed, last wins") << u"/srv\\x/y\\f"_s << u"/srv/x/y"_s << u"f"_s;
        QTest::newRow("name alone") << u"f.txt"_s << QString() << QString();
        QTest::newRow("folder only") << u"C:\\x\\"_s << u"C:/x"_s << QString();
    }
    void findPathAndName()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QCOMPARE(File_FindPath(path), folder);
        QCOMPARE(File_FindName(path), name);
    }

    void exists_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("mask");
        QTest::addColumn<bool>("found");
        QTest::newRow("file") << u"Data\\Kivora.ini"_s << 0 << true;
        QTest::newRow("file, archive mask") << u"Data/Kivora.ini"_s << 32 << true;
        QTest::newRow("missing file") << u"Data/Other.ini"_s << 0 << false;
        QTest::newRow("name case counts") << u"Data/kivora.INI"_s << 0 << false;
        QTest::newRow("folder, default mask") << u"Data"_s << 0 << false;
        QTest::newRow("folder, folder mask") << u"Data"_s << 16 << true;
        QTest::newRow("file, folder mask") << u"Data/Kivora.ini"_s << 16 << true;
        QTest::newRow("hidden file") << u"Data/.lock"_s << 0 << false;
        QTest::newRow("hidden file, hidden mask") << u"Data/.lock"_s << 2 << true;
        QTest::newRow("hidden folder, folder mask") << u".cache"_s << 16 << false;
        QTest::newRow("hidden folder, both") << u".cache"_s << 18 << true;
        QTest::newRow("star") << u"Data\\*.ini"_s << 0 << true;
        QTest::newRow("star, no match") << u"Data/*.csv"_s << 0 << false;
        QTest::newRow("question mark") << u"Data/Kivora.in?"_s << 0 << true;
        QTest::newRow("question mark needs a character") << u"Data/Kivora.ini?"_s << 0 << false;
        QTest::newRow("star dot star") << u"Data/Temp/*.*"_s << 0 << true;
        QTest::newRow("wildcard meets only a folder") << u"Da*"_s << 0 << false;
        QTest::newRow("wildcard meets the folder") << u"Da*"_s << 16 << true;
        QTest::newRow("wildcard skips hidden") << u"Data/.*"_s << 0 << false;
        QTest::newRow("trailing separator: anything inside") << u"Data/Temp/"_s << 0 << true;
        QTest::newRow("empty folder") << u"Empty/"_s << 16 << false;
        QTest::newRow("missing folder") << u"None/*.ini"_s << 0 << false;
        QTest::newRow("empty name") << QString() << 16 << false;
    }
    void exists()
    {
        QFETCH(QString, name);
        QFETCH(int, mask);
        QFETCH(bool, found);
        QTemporaryDir dir;
        makeTree(dir.path(),
            { u"Data/"_s, u"Data/Kivora.ini"_s, u"Data/.lock"_s, u"Data/Temp/"_s,
                u"Data/Temp/README"_s, u".cache/"_s, u"Empty/"_s });
        platform::ui::TestHook::enable();
        const QString full = name.isEmpty() ? name : dir.path() + u'/' + name;
        QCOMPARE(File_Exists(full, mask, true), found);
        QVERIFY(platform::ui::TestHook::shown().isEmpty());
    }

    void existsOnAShareRoot()
    {
        BracketTranslator db;
        registerDatabaseObject(&db);
        platform::ui::TestHook::enable();
        QVERIFY(!File_Exists(u"\\\\server\\kivora"_s, 0, true));
        const auto shown = platform::ui::TestHook::shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).prompt,
            u"\\\\server\\kivora\r\n[es una unidad conectada directamente a red, por favor "
            u"elija una subcarpeta dentro de la misma. Gracias.]"_s);
        QCOMPARE(shown.at(0).title, u"[Aviso]"_s);
        QCOMPARE(shown.at(0).style, int(platform::ui::vbCritical));

        platform::ui::TestHook::clear();
        QVERIFY(!File_Exists(u"//server/kivora"_s, 16, false));
        QVERIFY(platform::ui::TestHook::shown().isEmpty());

        // Without a database object the warning cannot be translated: that is raised.
        registerDatabaseObject(nullptr);
        QVERIFY_THROWS_EXCEPTION(OvError, File_Exists(u"//server/kivora"_s));
        QVERIFY(platform::ui::TestHook::shown().isEmpty());
    }

    void kill_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("left");
        const QStringList all { u".h.xml"_s, u"a.xml"_s, u"b.xml"_s, u"c.txt"_s, u"ro.xml"_s,
            u"sub"_s };
        QTest::newRow("one file") << u"a.xml"_s << true
                                  << QStringList { u".h.xml"_s, u"b.xml"_s, u"c.txt"_s, u"ro.xml"_s,
                                         u"sub"_s };
        QTest::newRow("wildcard: every match goes")
            << u"?.xml"_s << true << QStringList { u".h.xml"_s, u"c.txt"_s, u"ro.xml"_s, u"sub"_s };
        QTest::newRow("wildcard: the read-only one stays")
            << u"*.xml"_s << false
            << QStringList { u".h.xml"_s, u"c.txt"_s, u"ro.xml"_s, u"sub"_s };
        QTest::newRow("brackets are plain characters") << u"[ab].xml"_s << false << all;
        QTest::newRow("folder is no file") << u"sub"_s << false << all;
        QTest::newRow("hidden file is not found") << u".h.xml"_s << false << all;
        QTest::newRow("missing") << u"z.xml"_s << false << all;
    }
    void kill()
    {
        QFETCH(QString, name);
        QFETCH(bool, result);
        QFETCH(QStringList, left);
        QTemporaryDir dir;
        makeTree(dir.path(),
            { u"a.xml"_s, u"b.xml"_s, u"c.txt"_s, u".h.xml"_s, u"ro.xml"_s, u"sub/"_s });
        QFile::setPermissions(dir.filePath(u"ro.xml"_s), QFileDevice::ReadOwner);
        QCOMPARE(File_Kill(dir.path() + u'\\' + name), result);
        QCOMPARE(QDir(dir.path())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
            left);
    }

    void size()
    {
        QTemporaryDir dir;
        makeTree(dir.path(), { u"sub/"_s });
        writeBytes(dir.filePath(u"f.bin"_s), QByteArray(1234, 'z'));
        writeBytes(dir.filePath(u"empty"_s), QByteArray());
        QCOMPARE(File_Size(dir.filePath(u"f.bin"_s)), 1234);
        QCOMPARE(File_Size(dir.filePath(u"empty"_s)), 0);
        QCOMPARE(File_Size(dir.filePath(u"none"_s)), -1);
        QCOMPARE(File_Size(dir.filePath(u"sub"_s)), -1);
    }

    void last_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("result");
        const QStringList backups { u"B0101011200.zip"_s, u"B0512312359.zip"_s,
            u"C0612010000.zip"_s };
        QTest::newRow("largest with the prefix") << backups << u"B"_s << 512312359;
        QTest::newRow("other prefix") << backups << u"C"_s << 612010000;
        QTest::newRow("prefix case counts") << backups << u"b"_s << 0;
        QTest::newRow("longer prefix never matches") << backups << u"B0"_s << 0;
        QTest::newRow("below the floor") << QStringList { u"B5.zip"_s } << u"B"_s << 0;
        QTest::newRow("exactly the floor")
            << QStringList { u"B0101011200.zip"_s } << u"B"_s << 101011200;
        QTest::newRow("half rounds to even")
            << QStringList { u"B200000000.5"_s, u"B200000001.5x"_s } << u"B"_s << 200000002;
        QTest::newRow("folders ignored")
            << QStringList { u"B900000000/"_s, u"B0101011200.zip"_s } << u"B"_s << 101011200;
        QTest::newRow("beyond the long range gives 0")
            << QStringList { u"B0512312359.zip"_s, u"B99999999999.zip"_s } << u"B"_s << 0;
        QTest::newRow("empty folder") << QStringList() << u"B"_s << 0;
    }
    void last()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, prefix);
        QFETCH(int, result);
        QTemporaryDir dir;
        makeTree(dir.path(), files);
        QCOMPARE(File_Last(dir.path(), prefix), result);
        QCOMPARE(File_Last(dir.filePath(u"missing"_s), prefix), 0);
    }

    void sortLines_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("count");
        QTest::newRow("ascending")
            << QByteArray("b\r\nA\r\na\r\n") << true << QByteArray("A\r\na\r\nb\r\n") << 3;
        QTest::newRow("descending")
            << QByteArray("b\r\nA\r\na\r\n") << false << QByteArray("b\r\na\r\nA\r\n") << 3;
        // The selection's swap moves "B" behind "b": the order is not a stable one.
        QTest::newRow("equal lines move with the swaps")
            << QByteArray("B\r\nb\r\na") << true << QByteArray("a\r\nb\r\nB\r\n") << 3;
        QTest::newRow("blanks trimmed, lf inside")
            << QByteArray("  z  \r\n y\nx \r\n") << true << QByteArray("y\nx\r\nz\r\n") << 2;
        QTest::newRow("empty") << QByteArray() << true << QByteArray() << 0;
        QTest::newRow("empty lines first")
            << QByteArray("b\r\n\r\na\r\n") << true << QByteArray("\r\na\r\nb\r\n") << 3;
    }
    void sortLines()
    {
        QFETCH(QByteArray, input);
        QFETCH(bool, ascending);
        QFETCH(QByteArray, output);
        QFETCH(int, count);
        QTemporaryDir dir;
        writeBytes(dir.filePath(u"in.txt"_s), input);
        writeBytes(dir.filePath(u"out.txt"_s), "old\r\n");
        QCOMPARE(File_SortLines(dir.filePath(u"in.txt"_s), dir.filePath(u"out.txt"_s), ascending),
            count);
        QCOMPARE(readBytes(dir.filePath(u"out.txt"_s)), output);
    }

    void sortLinesKeepsTheSelectionOrder()
    {
        QRandomGenerator rng(20240131);
        const QStringList words { u"ana"_s, u"Ana"_s, u"ANA"_s, u"bea"_s, u"Bea"_s, u"carla"_s,
            u"Ñu"_s, u"ñu"_s, u"zoe"_s };
        QStringList lines;
        for (int i = 0; i < 400; ++i)
            lines.append(words.at(rng.bounded(int(words.size()))));
        QTemporaryDir dir;
        writeBytes(dir.filePath(u"in.txt"_s), lines.join(u"\r\n"_s).toLatin1());
        QCOMPARE(File_SortLines(dir.filePath(u"in.txt"_s), dir.filePath(u"out.txt"_s), true), 400);
        QString text = QString::fromLatin1(readBytes(dir.filePath(u"out.txt"_s)));
        text.chop(2);
        QCOMPARE(text.split(u"\r\n"_s), selectionSorted(lines));
    }

    void sortLinesErrors_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<long>("error");
        QTest::newRow("missing input") << -1 << long(platform::errFileNotFound);
        QTest::newRow("more than 32767 lines") << 32768 << long(platform::errOverflow);
    }
    void sortLinesErrors()
    {
        QFETCH(int, lines);
        QFETCH(long, error);
        QTemporaryDir dir;
        if (lines >= 0) {
            QByteArray bytes;
            for (int i = 0; i < lines; ++i)
                bytes += "x\r\n";
            writeBytes(dir.filePath(u"in.txt"_s), bytes);
        }
        try {
            File_SortLines(dir.filePath(u"in.txt"_s), dir.filePath(u"out.txt"_s), true);
            QFAIL("no error raised");
        } catch (const OvError &e) {
            QCOMPARE(e.number, error);
        }
        QVERIFY(!QFile::exists(dir.filePath(u"out.txt"_s)));
    }

    void lineRead_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("lines");
        const QStringList before { u"p"_s, u"q"_s, u"r"_s, u"s"_s, u"t"_s };
        QTest::newRow("three lines replace five") << QByteArray(
            "  uno \r\n\tdos\r\ntres  ") << true << QStringList { u"uno"_s, u"\tdos"_s, u"tres"_s };
        QTest::newRow("lone lf stays")
            << QByteArray("a\nb\r\nc") << true << QStringList { u"a\nb"_s, u"c"_s };
        QTest::newRow("cp1252") << QByteArray("a\xF1o\r\n") << true << QStringList { u"año"_s };
        QTest::newRow("empty file keeps the array") << QByteArray() << true << before;
        QTest::newRow("missing file") << QByteArray("<missing>") << false << before;
    }
    void lineRead()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, result);
        QFETCH(QStringList, lines);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"in.txt"_s);
        if (content != "<missing>")
            writeBytes(path, content);
        QStringList array { u"p"_s, u"q"_s, u"r"_s, u"s"_s, u"t"_s };
        QCOMPARE(File_LineRead(path, array), result);
        QCOMPARE(array, lines);
    }

    void lineWriteAndContent()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"log.txt"_s);
        QVERIFY(File_LineWrite(path, u"año"_s));
        const QString windowsPath = QString(path).replace(u'/', u'\\');
        QVERIFY(File_LineWrite(windowsPath, u"€ 5"_s));
        QCOMPARE(readBytes(dir.filePath(u"log.txt"_s)), QByteArray("a\xF1o\r\n\x80 5\r\n"));
        QCOMPARE(File_GetContent(path), u"año€ 5"_s);
        QVERIFY(!File_LineWrite(dir.filePath(u"none/log.txt"_s), u"x"_s));
        QCOMPARE(File_GetContent(dir.filePath(u"none.txt"_s)), QString());

        File_SetContent(path, u"uno\r\ndos"_s);
        QCOMPARE(readBytes(dir.filePath(u"log.txt"_s)), QByteArray("uno\r\ndos\r\n"));
        File_SetContent(dir.filePath(u"none/x.txt"_s), u"x"_s);
        QCOMPARE(
            QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { u"log.txt"_s });
    }

    void getShortPath()
    {
        QCOMPARE(File_GetShortPath(u"C:\\Program Files\\Kivora\\Data"_s),
            u"C:\\Program Files\\Kivora\\Data"_s);
    }

    void browseForFolder_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("result");
        QTest::newRow("chosen") << u"D:\\Copias\\Kivora"_s << u"D:/Copias/Kivora"_s;
        QTest::newRow("cancelled") << QString() << QString();
    }
    void browseForFolder()
    {
        QFETCH(QString, answer);
        QFETCH(QString, result);
        platform::ui::TestHook::enable();
        platform::ui::TestHook::pushText(answer);
        QWidget owner;
        QCOMPARE(File_BrowseForFolder(&owner, u"Carpeta de copias"_s), result);
        const auto shown = platform::ui::TestHook::shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).kind, u"Folder"_s);
        QCOMPARE(shown.at(0).title, u"Carpeta de copias"_s);
    }

    void browseForFolderNeedsAWindow()
    {
        platform::ui::TestHook::enable();
        QObject notAWindow;
        try {
            File_BrowseForFolder(&notAWindow, u"t"_s);
            QFAIL("no error raised");
        } catch (const OvError &e) {
            QCOMPARE(e.number, long(platform::errTypeMismatch));
        }
        QVERIFY(platform::ui::TestHook::shown().isEmpty());
    }

    void textToWord()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"carta.doc"_s);
        File_TextToWord(u"Sr. {Pérez}\r\nC:\\x\tfin\n€"_s, path, true);
        QCOMPARE(readBytes(path),
            QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
                       "\\f0\\fs24 Sr. \\{P\\u233?rez\\}\\par\r\nC:\\\\x\\tab fin\\par\r\n"
                       "\\u8364?}\r\n"));
        File_TextToWord(u"x"_s, dir.filePath(u"none/carta.doc"_s));
    }
};

QTEST_MAIN(TstOvMFile)
#include "tst_ov_m_file.moc"
