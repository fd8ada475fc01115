#include "platform/core/os/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <thread>
#include <vector>

using platform::Registry;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Registry::Value)

class TstRegistry final : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_file;

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_file = m_dir.filePath(QStringLiteral("sub/Registry.reg"));
        QFile::remove(m_file);
        Registry::setStorePath(m_file);
    }

    // Every kind survives the file, including texts that need escaping in it.
    void valueKindsRoundTripThroughTheFile_data()
    {
        QTest::addColumn<Registry::Value>("value");
        QTest::newRow("text") << Registry::Value { Registry::String, QStringLiteral("C:\\Kivora") };
        QTest::newRow("text with quotes and lines")
            << Registry::Value { Registry::String, QStringLiteral("say \"hi\"\r\nñandú ;[x]=y") };
        QTest::newRow("empty text") << Registry::Value { Registry::String, QString() };
        QTest::newRow("negative number") << Registry::Value { Registry::Dword, qint32(-7) };
        QTest::newRow("largest number") << Registry::Value { Registry::Dword, qint32(2147483647) };
        QTest::newRow("bytes") << Registry::Value { Registry::Binary,
            QByteArray::fromHex("00ff10") };
        QTest::newRow("expandable text")
            << Registry::Value { Registry::ExpandString, QStringLiteral("%TEMP%\\x") };
        QTest::newRow("several texts") << Registry::Value { Registry::MultiString,
            QStringList { QStringLiteral("a"), QStringLiteral("b c") } };
    }
    void valueKindsRoundTripThroughTheFile()
    {
        QFETCH(Registry::Value, value);
        const QString key = QStringLiteral("Software\\Kivora\\Test");
        QVERIFY(Registry::createKey(Registry::CurrentUser, key));
        QVERIFY(Registry::setValue(Registry::CurrentUser, key, QStringLiteral("v"), value));
        QVERIFY(Registry::setValue(
            Registry::CurrentUser, key, QStringLiteral("after"), { Registry::Dword, 1 }));

        const auto back = Registry::value(Registry::CurrentUser, key, QStringLiteral("V"));
        QVERIFY(back.has_value());
        QCOMPARE(back->kind, value.kind);
        QCOMPARE(back->data, value.data);
        // The value after it was not swallowed by a broken line.
        QCOMPARE(Registry::value(Registry::CurrentUser, key, QStringLiteral("after"))->data,
            QVariant(qint32(1)));
    }

    void keysAreCaseInsensitiveAndKeepTheirCase()
    {
        QVERIFY(Registry::createKey(Registry::LocalMachine, QStringLiteral("Software\\Vet\\Sub")));
        QVERIFY(Registry::keyExists(Registry::LocalMachine, QStringLiteral("SOFTWARE\\vet")));
        QVERIFY(Registry::keyExists(Registry::LocalMachine, QStringLiteral("software\\VET\\sub")));
        QVERIFY(!Registry::keyExists(Registry::CurrentUser, QStringLiteral("Software\\Vet")));
        QCOMPARE(Registry::subkeys(Registry::LocalMachine, QStringLiteral("software")),
            QStringList { QStringLiteral("Vet") });

        QVERIFY(Registry::setValue(Registry::LocalMachine, QStringLiteral("software\\vet"),
            QStringLiteral("Path"), { Registry::String, u"a"_s }));
        QVERIFY(Registry::setValue(Registry::LocalMachine, QStringLiteral("SOFTWARE\\VET"),
            QStringLiteral("PATH"), { Registry::String, u"b"_s }));
        QCOMPARE(Registry::valueNames(Registry::LocalMachine, QStringLiteral("Software\\Vet")),
            QStringList { QStringLiteral("Path") });
        QCOMPARE(Registry::value(Registry::LocalMachine, QStringLiteral("Software\\Vet"),
                     QStringLiteral("path"))
                     ->data,
            QVariant(u"b"_s));
    }

    void missingKeysAndRootsRefuse()
    {
        QVERIFY(!Registry::setValue(Registry::CurrentUser, QStringLiteral("No\\Such"),
            QStringLiteral("x"), { Registry::Dword, 1 }));
        QVERIFY(!Registry::value(Registry::CurrentUser, QStringLiteral("No\\Such"), {}));
        QVERIFY(!Registry::createKey(0x12345678u, QStringLiteral("Software")));
        QVERIFY(!Registry::keyExists(0x12345678u, QString()));
        QVERIFY(Registry::keyExists(Registry::Users, QString()));
        QVERIFY(!QFile::exists(m_file));
    }

    void deleteKeyLeavesKeysWithSubkeys()
    {
        QVERIFY(Registry::createKey(Registry::CurrentUser, QStringLiteral("A\\B\\C")));
        QVERIFY(Registry::createKey(Registry::CurrentUser, QStringLiteral("A\\BB")));
        QVERIFY(!Registry::deleteKey(Registry::CurrentUser, QStringLiteral("A"), u"B"_s));
        QVERIFY(!Registry::deleteKey(Registry::CurrentUser, QStringLiteral("A"), u"Z"_s));
        QVERIFY(!Registry::deleteKey(Registry::CurrentUser, QStringLiteral("A"), QString()));
        QVERIFY(Registry::deleteKey(Registry::CurrentUser, QStringLiteral("A"), u"b\\c"_s));
        QVERIFY(Registry::deleteKey(Registry::CurrentUser, QStringLiteral("A"), u"B"_s));
        QVERIFY(!Registry::keyExists(Registry::CurrentUser, QStringLiteral("A\\B")));
        // A key whose name starts like the deleted one is another key.
        QVERIFY(Registry::keyExists(Registry::CurrentUser, QStringLiteral("A\\BB")));
    }

    // Writers of several programs (here threads) must not lose each other's values.
    void concurrentWritersKeepEveryValue()
    {
        QVERIFY(Registry::createKey(Registry::CurrentUser, QStringLiteral("Shared")));
        std::vector<std::thread> writers;
        for (int t = 0; t < 4; ++t) {
            writers.emplace_back([t] {
                for (int i = 0; i < 15; ++i) {
                    Registry::setValue(Registry::CurrentUser, QStringLiteral("Shared"),
                        QStringLiteral("w%1_%2").arg(t).arg(i), { Registry::Dword, t * 100 + i });
                }
            });
        }
        for (std::thread &w : writers)
            w.join();
        for (int t = 0; t < 4; ++t) {
            for (int i = 0; i < 15; ++i) {
                const auto v = Registry::value(Registry::CurrentUser, QStringLiteral("Shared"),
                    QStringLiteral("w%1_%2").arg(t).arg(i));
                QVERIFY2(v.has_value(), qPrintable(QStringLiteral("w%1_%2").arg(t).arg(i)));
                QCOMPARE(v->data.toInt(), t * 100 + i);
            }
        }
    }

    // A file written by hand in the .reg form reads as it says.
    void readsTheRegTextForm()
    {
        QDir().mkpath(QFileInfo(m_file).absolutePath());
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Windows Registry Editor Version 5.00\r\n\r\n"
                   "[HKEY_CURRENT_USER\\Software\\Hand]\r\n"
                   "@=\"default\"\r\n"
                   "\"Count\"=dword:0000001a\r\n"
                   "\"Blob\"=hex:01,02,\\\r\n  03\r\n"
                   "broken line\r\n"
                   "\"Name\"=\"x\\\\y\"\r\n");
        file.close();
        const QString key = QStringLiteral("Software\\Hand");
        QCOMPARE(
            Registry::value(Registry::CurrentUser, key, QString())->data, QVariant(u"default"_s));
        QCOMPARE(
            Registry::value(Registry::CurrentUser, key, u"count"_s)->data, QVariant(qint32(26)));
        QCOMPARE(Registry::value(Registry::CurrentUser, key, u"Blob"_s)->data,
            QVariant(QByteArray::fromHex("010203")));
        QCOMPARE(Registry::value(Registry::CurrentUser, key, u"Name"_s)->data, QVariant(u"x\\y"_s));
    }
};

QTEST_APPLESS_MAIN(TstRegistry)
#include "tst_registry.moc"
