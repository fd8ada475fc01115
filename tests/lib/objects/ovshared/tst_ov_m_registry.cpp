#include "objects/ovshared/Ov_M_Registry.h"

#include "platform/core/os/Locale.h"
#include "platform/core/os/Registry.h"
#include "platform/core/vb/OvError.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace OvObjects::Ov_M_Registry;
using platform::Registry;
using namespace Qt::StringLiterals;

namespace {
const QString kKey = u"Software\\Kivora\\Settings"_s;
}

class TstOvMRegistry final : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_file;

    QByteArray fileBytes() const
    {
        QFile f(m_file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        platform::UserLocale::setStorePath(QString());
        platform::UserLocale::set(platform::LOCALE_SDECIMAL, u"."_s);
        platform::UserLocale::set(platform::LOCALE_STHOUSAND, u","_s);
    }

    void init()
    {
        m_file = m_dir.filePath(u"Registry.reg"_s);
        QFile::remove(m_file);
        Registry::setStorePath(m_file);
    }

    // What is written comes back as a number when it reads as one, else as a trimmed text.
    void valueRoundTrip_data()
    {
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QVariant>("read");
        QTest::newRow("text with blanks") << QVariant(u"  ab  "_s) << QVariant(u"ab"_s);
        QTest::newRow("number") << QVariant(7) << QVariant(qint32(7));
        QTest::newRow("text of a number") << QVariant(u"7"_s) << QVariant(qint32(7));
        QTest::newRow("text of a number with blanks")
            << QVariant(u" 25 "_s) << QVariant(qint32(25));
        QTest::newRow("half rounds to even up") << QVariant(u"7.5"_s) << QVariant(qint32(8));
        QTest::newRow("half rounds to even down") << QVariant(2.5) << QVariant(qint32(2));
        QTest::newRow("negative") << QVariant(-40000) << QVariant(qint32(-40000));
        QTest::newRow("true is -1") << QVariant(true) << QVariant(qint32(-1));
        QTest::newRow("path text")
            << QVariant(u"C:\\Kivora\\Data"_s) << QVariant(u"C:\\Kivora\\Data"_s);
        QTest::newRow("empty text") << QVariant(QString()) << QVariant(QString());
        QTest::newRow("number and letters") << QVariant(u"12abc"_s) << QVariant(u"12abc"_s);
    }
    void valueRoundTrip()
    {
        QFETCH(QVariant, written);
        QFETCH(QVariant, read);
        Reg_CreateKeyValue(HKEY_CURRENT_USER, kKey, u"Value"_s, written);
        const QVariant back = Reg_QueryKey(HKEY_CURRENT_USER, kKey, u"Value"_s);
        QCOMPARE(back.typeId(), read.typeId());
        QCOMPARE(back, read);
        // Overwriting with another kind replaces the kind as well.
        Reg_CreateKeyValue(HKEY_CURRENT_USER, kKey, u"Value"_s, u"x"_s);
        QCOMPARE(Reg_QueryKey(HKEY_CURRENT_USER, kKey, u"Value"_s), QVariant(u"x"_s));
    }

    // The number is converted before anything is written: no key is left behind.
    void overflowRaisesAndWritesNothing()
    {
        try {
            Reg_CreateKeyValue(HKEY_CURRENT_USER, kKey, u"Big"_s, u"3000000000"_s);
            QFAIL("no error raised");
        } catch (const OvError &e) {
            QCOMPARE(e.number, long(platform::errOverflow));
        }
        QVERIFY(!Reg_DoesKeyExist(HKEY_CURRENT_USER, kKey));
    }

    // Anything but a text or a number reads as the empty text, as do missing keys and values.
    void otherKindsAndMissingValuesReadEmpty_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("data");
        QTest::addColumn<QString>("askedName");
        QTest::newRow("bytes") << int(Registry::Binary) << QVariant(QByteArray("\x01\x02", 2))
                               << u"v"_s;
        QTest::newRow("expandable text")
            << int(Registry::ExpandString) << QVariant(u"%TMP%"_s) << u"v"_s;
        QTest::newRow("several texts")
            << int(Registry::MultiString) << QVariant(QStringList { u"a"_s, u"b"_s }) << u"v"_s;
        QTest::newRow("missing value") << int(Registry::String) << QVariant(u"a"_s) << u"other"_s;
    }
    void otherKindsAndMissingValuesReadEmpty()
    {
        QFETCH(int, kind);
        QFETCH(QVariant, data);
        QFETCH(QString, askedName);
        Reg_CreateKey(HKEY_LOCAL_MACHINE, kKey);
        QVERIFY(Registry::setValue(
            Registry::LocalMachine, kKey, u"v"_s, { static_cast<Registry::Kind>(kind), data }));
        const QVariant back = Reg_QueryKey(HKEY_LOCAL_MACHINE, kKey, askedName);
        QCOMPARE(back.typeId(), QMetaType::QString);
        QCOMPARE(back.toString(), QString());
        QCOMPARE(Reg_QueryKey(HKEY_LOCAL_MACHINE, u"Software\\Nowhere"_s, u"v"_s), QVariant(u""_s));
        // The roots are separate.
        QCOMPARE(Reg_QueryKey(HKEY_CURRENT_USER, kKey, u"v"_s), QVariant(u""_s));
    }

    void keysAreCreatedWithEveryLevelAndDeletedOneByOne()
    {
        Reg_CreateKey(HKEY_CURRENT_USER, u"Software\\Kivora\\A\\B"_s);
        QVERIFY(Reg_DoesKeyExist(HKEY_CURRENT_USER, u"Software\\Kivora"_s));
        QVERIFY(Reg_DoesKeyExist(HKEY_CURRENT_USER, u"software\\kivora\\a\\b"_s));

        // A subkey with subkeys stays.
        QVERIFY(!Reg_DeleteKey(HKEY_CURRENT_USER, u"Software\\Kivora"_s, u"A"_s));
        QVERIFY(Reg_DeleteKey(HKEY_CURRENT_USER, u"Software\\Kivora\\A"_s, u"B"_s));
        QVERIFY(Reg_DeleteKey(HKEY_CURRENT_USER, u"Software\\Kivora"_s, u"A"_s));
        QVERIFY(!Reg_DoesKeyExist(HKEY_CURRENT_USER, u"Software\\Kivora\\A"_s));
        QVERIFY(Reg_DoesKeyExist(HKEY_CURRENT_USER, u"Software\\Kivora"_s));
    }

    void deletingWhatIsAbsentTouchesNothing()
    {
        Reg_CreateKeyValue(HKEY_CURRENT_USER, kKey, u"Keep"_s, 1);
        const QByteArray before = fileBytes();
        QVERIFY(!Reg_DeleteKey(HKEY_CURRENT_USER, u"Software\\Absent"_s, u"X"_s));
        QVERIFY(!Reg_DeleteKey(HKEY_CURRENT_USER, kKey, u"Absent"_s));
        Reg_DeleteSubKey(HKEY_CURRENT_USER, u"Software\\Absent"_s, u"Keep"_s);
        Reg_DeleteSubKey(HKEY_CURRENT_USER, kKey, u"Absent"_s);
        QCOMPARE(fileBytes(), before);
        QVERIFY(!Reg_DoesKeyExist(HKEY_CURRENT_USER, u"Software\\Absent"_s));
    }

    void deleteSubKeyDeletesTheValueOnly()
    {
        Reg_CreateKeyValue(HKEY_CURRENT_USER, kKey, u"Gone"_s, u"x"_s);
        Reg_CreateKeyValue(HKEY_CURRENT_USER, kKey, u"Kept"_s, 3);
        Reg_DeleteSubKey(HKEY_CURRENT_USER, kKey, u"GONE"_s);
        QCOMPARE(Reg_QueryKey(HKEY_CURRENT_USER, kKey, u"Gone"_s), QVariant(u""_s));
        QCOMPARE(Reg_QueryKey(HKEY_CURRENT_USER, kKey, u"Kept"_s), QVariant(qint32(3)));
        QVERIFY(Reg_DoesKeyExist(HKEY_CURRENT_USER, kKey));
    }
};

QTEST_APPLESS_MAIN(TstOvMRegistry)
#include "tst_ov_m_registry.moc"
