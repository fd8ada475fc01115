#include "platform/core/files/TextFile.h"

#include "test_helpers.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace platform;
using namespace Qt::StringLiterals;
using testsupport::readBytes;
using testsupport::writeBytes;

class TstTextfile final : public QObject
{
    Q_OBJECT

private slots:
    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("Kivora 1.0") << QStringLiteral("Kivora 1.0");
        QTest::newRow("latin letters") << QByteArray("a\xF1o \xE9\xC7") << QStringLiteral("año éÇ");
        QTest::newRow("high table")
            << QByteArray("\x80\x85\x8A\x91\x92\x96\x99\x9F") << QStringLiteral("€…Š‘’–™Ÿ");
        QTest::newRow("undefined bytes") << QByteArray("\x81\x8D\x8F\x90\x9D")
                                         << QStringLiteral("\u0081\u008D\u008F\u0090\u009D");
        QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF"
                                                       "a\xC3\xB1o \xE2\x82\xAC")
                                         << QStringLiteral("año €");
        QTest::newRow("mark but not utf-8") << QByteArray("\xEF\xBB\xBF"
                                                          "a\xF1o")
                                            << QStringLiteral("ï»¿año");
        QTest::newRow("utf-8 without mark is 1252")
            << QByteArray("a\xC3\xB1o") << QStringLiteral("aÃ±o");
    }
    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(text::decode(bytes), text);
    }

    void encode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("latin and table") << QStringLiteral("Año €5 “x” — Œ")
                                         << QByteArray("A\xF1o \x80"
                                                       "5 \x93x\x94 \x97 \x8C");
        QTest::newRow("not in the code page") << QStringLiteral("Ωж日") << QByteArray("???");
        QTest::newRow("outside the basic plane is one character")
            << QStringLiteral("a😀b") << QByteArray("a?b");
        QTest::newRow("c1 control defined elsewhere")
            << QStringLiteral("\u0080") << QByteArray("?");
        QTest::newRow("line ends stay") << QStringLiteral("a\r\nb\n") << QByteArray("a\r\nb\n");
    }
    void encode()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(text::encode(text), bytes);
    }

    void everyByteRoundTrips()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        QCOMPARE(text::encode(text::decode(all)), all);
    }

    void splitLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("crlf") << QStringLiteral("a\r\nb\r\n") << QStringList { u"a"_s, u"b"_s };
        QTest::newRow("no final end") << QStringLiteral("a\r\nb") << QStringList { u"a"_s, u"b"_s };
        QTest::newRow("lone cr") << QStringLiteral("a\rb\r") << QStringList { u"a"_s, u"b"_s };
        QTest::newRow("lone lf stays inside")
            << QStringLiteral("a\nb\r\nc\n") << QStringList { u"a\nb"_s, u"c\n"_s };
        QTest::newRow("empty lines")
            << QStringLiteral("\r\n\r\nx") << QStringList { u""_s, u""_s, u"x"_s };
        QTest::newRow("cr cr lf") << QStringLiteral("a\r\r\nb")
                                  << QStringList { u"a"_s, u""_s, u"b"_s };
    }
    void splitLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(text::splitLines(text), lines);
    }

    void appendKeepsTheFilesEncoding_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("created") << QByteArray("<missing>") << QByteArray("a\xF1o\r\n\x80\r\n");
        QTest::newRow("1252") << QByteArray("x\r\n") << QByteArray("x\r\na\xF1o\r\n\x80\r\n");
        QTest::newRow("utf-8 with mark") << QByteArray(
            "\xEF\xBB\xBFx\r\n") << QByteArray("\xEF\xBB\xBFx\r\na\xC3\xB1o\r\n\xE2\x82\xAC\r\n");
    }
    void appendKeepsTheFilesEncoding()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("log.txt"));
        if (before != "<missing>")
            writeBytes(path, before);
        QVERIFY(text::appendLine(path, QStringLiteral("año")));
        QVERIFY(text::appendText(path, QStringLiteral("€\r\n")));
        QCOMPARE(readBytes(path), after);
        QStringList lines;
        QVERIFY(text::readLines(path, lines));
        QCOMPARE(lines.mid(lines.size() - 2), (QStringList { u"año"_s, u"€"_s }));
    }

    void writeAtomicReplacesTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.txt"));
        writeBytes(path, "old content\r\n");
        QFile reader(path);
        QVERIFY(reader.open(QIODevice::ReadOnly));

        QVERIFY(text::writeAtomic(path, QStringLiteral("nuevo\r\ntexto")));
        QCOMPARE(readBytes(path), QByteArray("nuevo\r\ntexto"));
        // A reader that had the old file open still reads it whole: the new file took its
        // place by a rename, it was not written over it.
        QCOMPARE(reader.readAll(), QByteArray("old content\r\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { u"out.txt"_s });
    }

    void writeAtomicFailsCleanly()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("missing/out.txt"));
        QVERIFY(!text::writeAtomic(path, QStringLiteral("x")));
        QVERIFY(!QFile::exists(path));
        QString text;
        QVERIFY(!text::readAll(path, text));
    }

    void newFilesAreForThisAccountAlone_data()
    {
        QTest::addColumn<int>("writer"); // 0 appendLine, 1 appendText, 2 writeAtomic
        QTest::newRow("a log's line") << 0;
        QTest::newRow("a log's text") << 1;
        QTest::newRow("a settings file or text export") << 2;
    }

    // The logs, the settings and the text exports hold personal data: a new one is 0600.
    void newFilesAreForThisAccountAlone()
    {
        QFETCH(int, writer);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ShopImport.log"));
        const QString line = QStringLiteral("Marta García, 600 123 456");
        QVERIFY(writer == 0   ? text::appendLine(path, line)
                : writer == 1 ? text::appendText(path, line)
                              : text::writeAtomic(path, line));
        struct stat st
        {
        };
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0600u);
    }
};

QTEST_APPLESS_MAIN(TstTextfile)
#include "tst_textfile.moc"
