// The blob store: files into blob rows and back, on a database of its own.
#include "tool_fixture.h"

#include "platform/core/ui/MsgBox.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
namespace Ado = Admin::L_Ado;

class TstDbAdminBlob final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void roundTrip_data();
    void roundTrip();
    void saveReplaces();
    void loadMissing();
    void remove();
    void failedSaveKeepsOldRow();
    void unknownAction();

private:
    QString file(const QString &name) const { return m_tmp.filePath(name); }
    void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    }
    QByteArray read(const QString &path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    int rows(const QString &where = {}) const
    {
        return m_db
            ->value(u"SELECT COUNT(*) FROM pacienteblob"_s
                + (where.isEmpty() ? QString() : u" WHERE "_s + where))
            .toInt();
    }

    QTemporaryDir m_tmp;
    std::unique_ptr<admintest::ScratchDb> m_db;
};

void TstDbAdminBlob::init()
{
    if (testsupport::testPort().isEmpty())
        QSKIP("no test server (KIVORA_TEST_DB_PORT)");
    m_db = std::make_unique<admintest::ScratchDb>();
    QVERIFY(m_db->opened);
    m_db->exec(u"CREATE TABLE pacienteblob (nId INT, sName VARCHAR(15), oBlob LONGBLOB) "
               u"ENGINE=InnoDB"_s);
    platform::ui::TestHook::enable();
    platform::ui::TestHook::clear();
}

void TstDbAdminBlob::cleanup()
{
    platform::ui::TestHook::disable();
    m_db.reset();
}

void TstDbAdminBlob::roundTrip_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("name");

    QByteArray big(20 * 1024 * 1024, Qt::Uninitialized);
    auto *words = reinterpret_cast<quint32 *>(big.data());
    QRandomGenerator(7).fillRange(words, big.size() / 4);
    QTest::newRow("20 MB") << big << u"photo"_s;
    QTest::newRow("every byte value") << [] {
        QByteArray all;
        for (int i = 0; i < 256; ++i)
            all.append(char(i));
        return all;
    }() << QString();
    QTest::newRow("empty file") << QByteArray() << u"empty"_s;
}

void TstDbAdminBlob::roundTrip()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, name);
    write(file(u"in.bin"_s), content);
    QVERIFY(Ado::Blob(Ado::ba_Save, u"PacienteBlob"_s, u"12"_s, name, file(u"in.bin"_s)));
    QVERIFY(Ado::Blob(Ado::ba_Load, u"PacienteBlob"_s, u"12"_s, name, file(u"out.bin"_s)));
    const QByteArray back = read(file(u"out.bin"_s));
    QCOMPARE(back.size(), content.size());
    QVERIFY(back == content);
    QVERIFY(platform::ui::TestHook::shown().isEmpty());
}

void TstDbAdminBlob::saveReplaces()
{
    write(file(u"a.bin"_s), "first");
    write(file(u"b.bin"_s), "second");
    QVERIFY(Ado::Blob(Ado::ba_Save, u"pacienteblob"_s, u"3"_s, u"x"_s, file(u"a.bin"_s)));
    QVERIFY(Ado::Blob(Ado::ba_Save, u"pacienteblob"_s, u"3"_s, u"x"_s, file(u"b.bin"_s)));
    QCOMPARE(rows(u"nId=3"_s), 1);
    // Loading over an existing file replaces it.
    write(file(u"out.bin"_s), "an older and longer content");
    QVERIFY(Ado::Blob(Ado::ba_Load, u"pacienteblob"_s, u"3"_s, u"x"_s, file(u"out.bin"_s)));
    QCOMPARE(read(file(u"out.bin"_s)), QByteArray("second"));

    // With no name the owner's rows are selected, and only one of them is replaced.
    QVERIFY(Ado::Blob(Ado::ba_Save, u"pacienteblob"_s, u"3"_s, u"y"_s, file(u"a.bin"_s)));
    QVERIFY(Ado::Blob(Ado::ba_Save, u"pacienteblob"_s, u"3"_s, QString(), file(u"b.bin"_s)));
    QCOMPARE(rows(u"nId=3"_s), 2);
}

void TstDbAdminBlob::loadMissing()
{
    QVERIFY(!Ado::Blob(Ado::ba_Load, u"pacienteblob"_s, u"99"_s, QString(), file(u"none.bin"_s)));
    QVERIFY(!QFileInfo::exists(file(u"none.bin"_s)));
    QVERIFY(
        !Ado::Blob(Ado::ba_Save, u"pacienteblob"_s, u"1"_s, QString(), file(u"no-such-file"_s)));
    QCOMPARE(rows(), 0);
}

void TstDbAdminBlob::remove()
{
    write(file(u"a.bin"_s), "a");
    QVERIFY(Ado::Blob(Ado::ba_Save, u"pacienteblob"_s, u"5"_s, u"one"_s, file(u"a.bin"_s)));
    QVERIFY(Ado::Blob(Ado::ba_Save, u"pacienteblob"_s, u"5"_s, u"two"_s, file(u"a.bin"_s)));
    QVERIFY(Ado::Blob(Ado::ba_Save, u"pacienteblob"_s, u"6"_s, u"one"_s, file(u"a.bin"_s)));
    // Every row of the owner goes, whatever its name; other owners stay.
    QVERIFY(Ado::Blob(Ado::ba_Delete, u"PacienteBlob"_s, u"5"_s, u"one"_s, QString()));
    QCOMPARE(rows(u"nId=5"_s), 0);
    QCOMPARE(rows(u"nId=6"_s), 1);
    QVERIFY(!Ado::Blob(Ado::ba_Delete, u"pacienteblob"_s, u"5"_s, QString(), QString()));
}

void TstDbAdminBlob::failedSaveKeepsOldRow()
{
    // A blob table whose row cannot take the new content: the old row stays.
    m_db->exec(u"CREATE TABLE smallblob (nId INT, sName VARCHAR(15), oBlob LONGBLOB NOT NULL, "
               u"CHECK (LENGTH(oBlob) < 10)) ENGINE=InnoDB"_s);
    m_db->exec(u"INSERT INTO smallblob VALUES (1, 'a', 'old')"_s);
    write(file(u"big.bin"_s), QByteArray(100, 'x'));
    QVERIFY(!Ado::Blob(Ado::ba_Save, u"smallblob"_s, u"1"_s, u"a"_s, file(u"big.bin"_s)));
    QCOMPARE(
        m_db->value(u"SELECT oBlob FROM smallblob WHERE nId=1"_s).toByteArray(), QByteArray("old"));
}

void TstDbAdminBlob::unknownAction()
{
    write(file(u"a.bin"_s), "a");
    QVERIFY(!Ado::Blob(3, u"pacienteblob"_s, u"1"_s, QString(), file(u"a.bin"_s)));
    QCOMPARE(rows(), 0);
}

QTEST_GUILESS_MAIN(TstDbAdminBlob)
#include "tst_db_admin_blob.moc"
