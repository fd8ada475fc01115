// Files kept in a blob table: saved, loaded back, replaced and deleted.
#include "ado_fixture.h"

#include "objects/database/DbError.h"
#include "test_helpers.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace OvObjects;

class TstDbBlob final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void roundTrip_data();
    void roundTrip();
    void saveReplacesOnlyItsOwnName();
    void failedReplacementKeepsTheOldFile_data();
    void failedReplacementKeepsTheOldFile();
    void loadOfAMissingName();
    void deleteTakesEveryFileOfTheOwner();
    void refusedCalls_data();
    void refusedCalls();

private:
    QString file(const QString &name, const QByteArray &bytes);
    QString rows(qint64 id = 7);

    std::unique_ptr<dbtest::AdoOnScratch> m_f;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstDbBlob::initTestCase()
{
    if (!dbtest::prepareAdoTests())
        QSKIP("KIVORA_TEST_DB_PORT is not set: no test server");
}

void TstDbBlob::init()
{
    m_f = std::make_unique<dbtest::AdoOnScratch>();
    QVERIFY(m_f->opened);
    m_dir = std::make_unique<QTemporaryDir>();
    m_f->db.exec(u"CREATE TABLE "_s + m_f->db.name
        + u".consultablob (nId INT NOT NULL, sName VARCHAR(15), oBlob LONGBLOB, KEY (nId))"
          u" ENGINE=InnoDB"_s);
    platform::ui::TestHook::clear();
}

void TstDbBlob::cleanup()
{
    m_f.reset();
    m_dir.reset();
}

QString TstDbBlob::file(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir->filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    f.write(bytes);
    return path;
}

// The owner's rows as "name=content" in name order; contents are short texts in these tests.
QString TstDbBlob::rows(qint64 id)
{
    return m_f->db
        .value(u"SELECT IFNULL(GROUP_CONCAT(CONCAT(IFNULL(sName, '(null)'), '=', oBlob)"
               u" ORDER BY sName SEPARATOR '|'), '') FROM consultablob WHERE nId = "_s
            + QString::number(id))
        .toString();
}

void TstDbBlob::roundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");

    QByteArray every;
    for (int i = 0; i < 256; ++i)
        every.append(char(i));
    QByteArray photo(300 * 1024, Qt::Uninitialized); // beyond a BLOB's 64 KB
    QRandomGenerator gen(42);
    for (char &c : photo)
        c = char(gen.bounded(256));

    QTest::newRow("every byte value") << every << u"a"_s;
    QTest::newRow("a photo larger than 64 KB") << photo << QString();
    QTest::newRow("an empty file") << QByteArray() << u"b"_s;
    QTest::newRow("a name with a quote") << QByteArray("x") << u"o'k\\"_s;
}

void TstDbBlob::roundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);

    QVERIFY(m_f->ado->Blob(blb_Save, u"ConsultaBlob"_s, u"7"_s, name, file(u"in"_s, bytes)));
    const QString out = m_dir->filePath(u"out"_s);
    QVERIFY(m_f->ado->Blob(blb_Load, u"consultablob"_s, u"7"_s, name, out));
    QCOMPARE(testsupport::readBytes(out), bytes);
}

void TstDbBlob::saveReplacesOnlyItsOwnName()
{
    for (const char *n : { "a", "b", "" })
        QVERIFY(m_f->ado->Blob(blb_Save, u"consultablob"_s, u"7"_s, QString::fromLatin1(n),
            file(u"f"_s, QByteArray("old ") + n)));
    QVERIFY(m_f->ado->Blob(blb_Save, u"consultablob"_s, u"8"_s, u"a"_s, file(u"f"_s, "other")));

    QVERIFY(m_f->ado->Blob(blb_Save, u"consultablob"_s, u"7"_s, u"a"_s, file(u"f"_s, "new a")));
    QVERIFY(m_f->ado->Blob(blb_Save, u"consultablob"_s, u"7"_s, QString(), file(u"f"_s, "new")));
    QCOMPARE(rows(), u"=new|a=new a|b=old b"_s);
    QCOMPARE(rows(8), u"a=other"_s);
}

void TstDbBlob::failedReplacementKeepsTheOldFile_data()
{
    // How the server refuses the new file, and what it says.
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("told");

    QTest::newRow("a constraint refuses it")
        << u"ALTER TABLE consultablob ADD CONSTRAINT small CHECK (LENGTH(oBlob) < 100)"_s
        << u"CONSTRAINT `small` failed"_s;
    QTest::newRow("too long for the session")
        << u"SET SESSION sql_mode = 'STRICT_ALL_TABLES'"_s << u"Data too long for column"_s;
}

// A store the server refuses raises to the caller, who tells it; the old file stays.
void TstDbBlob::failedReplacementKeepsTheOldFile()
{
    QFETCH(QString, refusal);
    QFETCH(QString, told);

    const QString name = u"a"_s;
    QVERIFY(m_f->ado->Blob(blb_Save, u"consultablob"_s, u"7"_s, name, file(u"f"_s, "old")));
    m_f->ado->Execute(refusal);
    platform::ui::TestHook::clear();

    // 200 bytes break the constraint; under strict mode a 20-character name is too long,
    // so that case saves under a name that cannot be stored.
    const QString newName = told.startsWith(u"Data"_s) ? u"a-name-too-long-here"_s : name;
    try {
        m_f->ado->Blob(
            blb_Save, u"consultablob"_s, u"7"_s, newName, file(u"f"_s, QByteArray(200, 'n')));
        QFAIL("a refused store must raise");
    } catch (const OvError &e) {
        QVERIFY2(serverText(e).contains(told), qPrintable(e.description));
        QVERIFY2(e.description.contains(u"\r\nOv_C_Ado::Blob Table=consultablob Id=7"_s),
            qPrintable(e.description));
    }
    QCOMPARE(rows(), u"a=old"_s);
    QVERIFY(!m_f->ado->TransactionOn());
    QVERIFY(platform::ui::TestHook::shown().isEmpty());
}

void TstDbBlob::loadOfAMissingName()
{
    QVERIFY(m_f->ado->Blob(blb_Save, u"consultablob"_s, u"7"_s, u"b"_s, file(u"f"_s, "b")));
    const QString target = file(u"target"_s, "untouched");
    QVERIFY(!m_f->ado->Blob(blb_Load, u"consultablob"_s, u"7"_s, u"a"_s, target));
    QVERIFY(!m_f->ado->Blob(blb_Load, u"consultablob"_s, u"9"_s, QString(), target));
    QCOMPARE(testsupport::readBytes(target), QByteArray("untouched"));

    m_f->db.exec(u"INSERT INTO "_s + m_f->db.name + u".consultablob VALUES (5, 'n', NULL)"_s);
    QVERIFY(!m_f->ado->Blob(blb_Load, u"consultablob"_s, u"5"_s, u"n"_s, target));
    QCOMPARE(testsupport::readBytes(target), QByteArray("untouched"));
}

void TstDbBlob::deleteTakesEveryFileOfTheOwner()
{
    for (const char *n : { "a", "b" })
        QVERIFY(m_f->ado->Blob(
            blb_Save, u"consultablob"_s, u"7"_s, QString::fromLatin1(n), file(u"f"_s, n)));
    QVERIFY(m_f->ado->Blob(blb_Save, u"consultablob"_s, u"8"_s, u"a"_s, file(u"f"_s, "8")));

    // A name the owner lacks deletes nothing.
    QVERIFY(!m_f->ado->Blob(blb_Delete, u"consultablob"_s, u"7"_s, u"c"_s, QString()));
    QCOMPARE(rows(), u"a=a|b=b"_s);

    QVERIFY(m_f->ado->Blob(blb_Delete, u"ConsultaBlob"_s, u"7"_s, u"a"_s, QString()));
    QCOMPARE(rows(), QString());
    QCOMPARE(rows(8), u"a=8"_s);
}

void TstDbBlob::refusedCalls_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("missingFile");

    QTest::newRow("unknown operation") << 3 << u"7"_s << false;
    QTest::newRow("an id that is no number") << int(blb_Delete) << u"7 OR 1=1"_s << false;
    QTest::newRow("save of a missing file") << int(blb_Save) << u"7"_s << true;
}

void TstDbBlob::refusedCalls()
{
    QFETCH(int, op);
    QFETCH(QString, id);
    QFETCH(bool, missingFile);

    QVERIFY(m_f->ado->Blob(blb_Save, u"consultablob"_s, u"7"_s, u"a"_s, file(u"f"_s, "kept")));
    const QString path = missingFile ? m_dir->filePath(u"nothing"_s) : file(u"f"_s, "new");
    QVERIFY(!m_f->ado->Blob(op, u"consultablob"_s, id, u"a"_s, path));
    QCOMPARE(rows(), u"a=kept"_s);
}

QTEST_GUILESS_MAIN(TstDbBlob)
#include "tst_db_blob.moc"
