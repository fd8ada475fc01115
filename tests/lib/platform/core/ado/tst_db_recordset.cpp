// The client-side recordset against the private test server: field types and values as the
// database layer reads them, navigation, Find, GetRows/GetString, long values fetched in
// pieces, asynchronous fetch, XML persistence and in-memory records.

#include "platform/core/ado/OdbcConnection.h"

#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include "test_helpers.h"
#include "test_server.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace platform::ado;
using namespace Qt::StringLiterals;
using testsupport::errorOf;

namespace {

QByteArray pattern(qsizetype n, int seed)
{
    QByteArray b(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        b[i] = char((i * 31 + seed) & 0xff);
    return b;
}

} // namespace

class TstDbRecordset final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void fieldTypesAndValues_data();
    void fieldTypesAndValues();
    void fieldsByNameAndIndex();
    void fieldsByNameInAWideRecordset();
    void navigation_data();
    void navigation();
    void emptyRecordset();
    void find_data();
    void find();
    void findRejectsBadCriteria_data();
    void findRejectsBadCriteria();
    void getRowsAndGetString();
    void longValuesAcrossBlocks();
    void rowsOverEveryRowset_data();
    void rowsOverEveryRowset();
    void asyncFetchReportsProgress();
    void closeDuringAsyncDropsTheResult();
    void xmlRoundTrip();
    void inMemoryRecords();

private:
    std::unique_ptr<testsupport::ScratchDatabase> m_scratch;
    std::unique_ptr<Connection> m_cn;
};

void TstDbRecordset::initTestCase()
{
    if (testsupport::testPort().isEmpty())
        QSKIP("KIVORA_TEST_DB_PORT is not set");
    m_scratch = std::make_unique<testsupport::ScratchDatabase>(u"kvt_rs_"_s);
    m_cn = std::make_unique<Connection>();
    m_cn->Open(testsupport::testServer(m_scratch->name).toConnectionString());
    m_cn->executeNoRecords(u"CREATE TABLE pac (nIdPaciente INT PRIMARY KEY, sNombre VARCHAR(40), "
                           "nPeso DOUBLE, dNacimiento DATE, bActivo TINYINT(1))"_s);
    m_cn->executeNoRecords(
        u"INSERT INTO pac VALUES (1,'Toby',12.5,'2019-05-01',1), (2,'tobías',3,'2020-01-02',0),"
        "(3,'Luna',NULL,'2018-07-15',1), (4,'O''Brien',25.25,NULL,1), (5,'Bobby',8,'2021-11-30',0)"_s);
}

void TstDbRecordset::cleanupTestCase()
{
    m_cn.reset();
    m_scratch.reset();
}

void TstDbRecordset::fieldTypesAndValues_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("literal");
    QTest::addColumn<int>("type");
    QTest::addColumn<long>("definedSize");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("int") << u"INT"_s << u"-7"_s << int(adInteger) << 4L << QVariant(-7);
    QTest::newRow("int unsigned") << u"INT UNSIGNED"_s << u"4000000000"_s << int(adUnsignedInt)
                                  << 4L << QVariant(4000000000u);
    QTest::newRow("tinyint keeps its sign")
        << u"TINYINT"_s << u"-5"_s << int(adTinyInt) << 1L << QVariant(-5);
    QTest::newRow("tinyint(1) flag")
        << u"TINYINT(1)"_s << u"1"_s << int(adTinyInt) << 1L << QVariant(1);
    QTest::newRow("tinyint unsigned")
        << u"TINYINT UNSIGNED"_s << u"250"_s << int(adUnsignedTinyInt) << 1L << QVariant(250);
    QTest::newRow("bit(1)") << u"BIT(1)"_s << u"b'1'"_s << int(adBoolean) << 2L << QVariant(true);
    QTest::newRow("smallint") << u"SMALLINT"_s << u"-300"_s << int(adSmallInt) << 2L
                              << QVariant(-300);
    QTest::newRow("bigint") << u"BIGINT"_s << u"-9000000000"_s << int(adBigInt) << 8L
                            << QVariant(qlonglong(-9000000000LL));
    QTest::newRow("bigint unsigned")
        << u"BIGINT UNSIGNED"_s << u"18000000000000000000"_s << int(adUnsignedBigInt) << 8L
        << QVariant(qulonglong(18000000000000000000ULL));
    QTest::newRow("float reads as written")
        << u"FLOAT"_s << u"1.1"_s << int(adSingle) << 4L << QVariant(1.1);
    QTest::newRow("double") << u"DOUBLE"_s << u"2.2"_s << int(adDouble) << 8L << QVariant(2.2);
    QTest::newRow("decimal") << u"DECIMAL(10,2)"_s << u"-12.50"_s << int(adNumeric) << 10L
                             << QVariant(-12.5);
    QTest::newRow("char") << u"CHAR(10)"_s << u"'ab'"_s << int(adWChar) << 10L << QVariant(u"ab"_s);
    QTest::newRow("varchar utf8mb4")
        << u"VARCHAR(50)"_s << u"'Año 🐈 €'"_s << int(adVarWChar) << 50L << QVariant(u"Año 🐈 €"_s);
    QTest::newRow("text") << u"TEXT"_s << u"'nota'"_s << int(adLongVarWChar) << 65535L
                          << QVariant(u"nota"_s);
    QTest::newRow("longblob") << u"LONGBLOB"_s << u"x'00ff10'"_s << int(adLongVarBinary)
                              << 2147483647L << QVariant(QByteArray("\x00\xff\x10", 3));
    QTest::newRow("varbinary") << u"VARBINARY(20)"_s << u"x'0001'"_s << int(adVarBinary) << 20L
                               << QVariant(QByteArray("\x00\x01", 2));
    QTest::newRow("date") << u"DATE"_s << u"'2024-02-29'"_s << int(adDBDate) << 6L
                          << QVariant(QDate(2024, 2, 29));
    QTest::newRow("zero date is null")
        << u"DATE"_s << u"'0000-00-00'"_s << int(adDBDate) << 6L << vb::Null();
    QTest::newRow("time") << u"TIME"_s << u"'09:30:15'"_s << int(adDBTime) << 6L
                          << QVariant(QTime(9, 30, 15));
    QTest::newRow("time past a day")
        << u"TIME"_s << u"'25:30:00'"_s << int(adDBTime) << 6L << QVariant(u"25:30:00"_s);
    QTest::newRow("datetime in a DST gap")
        << u"DATETIME"_s << u"'2024-03-31 02:30:00'"_s << int(adDBTimeStamp) << 16L
        << QVariant(QDateTime(QDate(2024, 3, 31), QTime(2, 30), Qt::UTC));
    QTest::newRow("null") << u"INT"_s << u"NULL"_s << int(adInteger) << 4L << vb::Null();
}

void TstDbRecordset::fieldTypesAndValues()
{
    QFETCH(QString, column);
    QFETCH(QString, literal);
    QFETCH(int, type);
    QFETCH(long, definedSize);
    QFETCH(QVariant, value);
    m_cn->executeNoRecords(u"DROP TABLE IF EXISTS ty"_s);
    m_cn->executeNoRecords(u"CREATE TABLE ty (v "_s + column + u")"_s);
    m_cn->executeNoRecords(u"INSERT INTO ty VALUES ("_s + literal + u")"_s);
    // Both the text protocol and the prepared one give the same fields and values.
    for (const bool prepared : { false, true }) {
        auto rs = prepared ? m_cn->Execute(u"SELECT v FROM ty WHERE ? = 1"_s, { 1 })
                           : m_cn->Execute(u"SELECT v FROM ty"_s);
        QCOMPARE(rs->RecordCount(), 1L);
        const Field f = rs->Fields(0);
        QCOMPARE(f.Name(), u"v"_s);
        QCOMPARE(f.Type(), type);
        QCOMPARE(f.DefinedSize(), definedSize);
        const QVariant got = f.Value();
        QCOMPARE(vb::IsNull(got), vb::IsNull(value));
        if (!vb::IsNull(value)) {
            QCOMPARE(got.metaType(), value.metaType());
            QCOMPARE(got, value);
        }
    }
}

void TstDbRecordset::fieldsByNameAndIndex()
{
    auto rs = m_cn->Execute(u"SELECT nIdPaciente, sNombre AS `Teléfono móvil`, nPeso FROM pac"_s);
    QCOMPARE(rs->FieldCount(), 3);
    QCOMPARE(rs->Fields(1).Name(), u"Teléfono móvil"_s);
    QCOMPARE(rs->Fields(u"TELÉFONO MÓVIL"_s).index(), 1);
    QCOMPARE(rs->Fields(u"[nidpaciente]"_s).Value().toInt(), 1);
    QCOMPARE(rs->fieldIndex(u"nada"_s), -1);
    QCOMPARE(errorOf([&] { rs->Fields(u"nada"_s); }), err::adErrItemNotFound);
    QCOMPARE(errorOf([&] { rs->Fields(3); }), err::adErrItemNotFound);
    QCOMPARE(rs->Fields(0).info().baseTable, u"pac"_s);
    rs->Close();
    QCOMPARE(errorOf([&] { rs->Fields(0); }), err::adErrObjectClosed);
    QCOMPARE(errorOf([&] { rs->Close(); }), err::adErrObjectClosed);
}

// A wide recordset looks its names up in an index, with the same rules as a narrow one.
void TstDbRecordset::fieldsByNameInAWideRecordset()
{
    auto rs = m_cn->Execute(u"SELECT 1 AS uno, 2 AS `Año`, 3 AS tres, 4 AS `AÑO`, 5 AS cinco,"
                            " 6 AS seis, 7 AS siete, 8 AS ocho, 9 AS nueve, 10 AS diez"_s);
    QCOMPARE(rs->FieldCount(), 10);
    QCOMPARE(rs->Fields(u"año"_s).index(), 1); // the first of that name
    QCOMPARE(rs->Fields(u" [DIEZ] "_s).Value().toInt(), 10);
    QCOMPARE(rs->fieldIndex(u"once"_s), -1);
    QCOMPARE(rs->Fields(3).Name(), u"AÑO"_s);
}

void TstDbRecordset::navigation_data()
{
    // Steps: F first, L last, N next, P previous, +n/-n Move, =n set AbsolutePosition.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<long>("position");
    QTest::addColumn<long>("error"); // of the last step
    QTest::newRow("opens on the first") << QStringList() << 1L << 0L;
    QTest::newRow("next twice") << QStringList({ u"N"_s, u"N"_s }) << 3L << 0L;
    QTest::newRow("past the end") << QStringList({ u"L"_s, u"N"_s }) << long(adPosEOF) << 0L;
    QTest::newRow("next at EOF") << QStringList({ u"L"_s, u"N"_s, u"N"_s }) << long(adPosEOF)
                                 << err::adErrNoCurrentRecord;
    QTest::newRow("before the first") << QStringList({ u"P"_s }) << long(adPosBOF) << 0L;
    QTest::newRow("previous at BOF")
        << QStringList({ u"P"_s, u"P"_s }) << long(adPosBOF) << err::adErrNoCurrentRecord;
    QTest::newRow("from BOF forward") << QStringList({ u"P"_s, u"N"_s }) << 1L << 0L;
    QTest::newRow("move forward") << QStringList({ u"F"_s, u"+3"_s }) << 4L << 0L;
    QTest::newRow("move beyond stops at EOF")
        << QStringList({ u"F"_s, u"+5"_s }) << long(adPosEOF) << 0L;
    QTest::newRow("move back beyond stops at BOF")
        << QStringList({ u"=2"_s, u"-4"_s }) << long(adPosBOF) << 0L;
    QTest::newRow("move on from EOF")
        << QStringList({ u"L"_s, u"N"_s, u"+1"_s }) << long(adPosEOF) << err::adErrNoCurrentRecord;
    QTest::newRow("set position") << QStringList({ u"=4"_s, u"P"_s }) << 3L << 0L;
    QTest::newRow("set position out of range")
        << QStringList({ u"=2"_s, u"=6"_s }) << 2L << err::adErrInvalidArgument;
}

void TstDbRecordset::navigation()
{
    QFETCH(QStringList, steps);
    QFETCH(long, position);
    QFETCH(long, error);
    auto rs = m_cn->Execute(u"SELECT * FROM pac ORDER BY nIdPaciente"_s);
    long last = 0;
    for (const QString &s : steps) {
        last = errorOf([&] {
            const QChar c = s[0];
            if (c == u'F')
                rs->MoveFirst();
            else if (c == u'L')
                rs->MoveLast();
            else if (c == u'N')
                rs->MoveNext();
            else if (c == u'P')
                rs->MovePrevious();
            else if (c == u'=')
                rs->setAbsolutePosition(s.mid(1).toLong());
            else
                rs->Move(s.toLong());
        });
    }
    QCOMPARE(last, error);
    QCOMPARE(rs->AbsolutePosition(), position);
    QCOMPARE(rs->Eof(), position == adPosEOF);
    QCOMPARE(rs->Bof(), position == adPosBOF);
    if (position > 0)
        QCOMPARE(rs->Fields(u"nIdPaciente"_s).Value().toLongLong(), qlonglong(position));
    else
        QCOMPARE(errorOf([&] { rs->Fields(0).Value(); }), err::adErrNoCurrentRecord);
}

void TstDbRecordset::emptyRecordset()
{
    auto rs = m_cn->Execute(u"SELECT * FROM pac WHERE nIdPaciente < 0"_s);
    QCOMPARE(rs->State(), int(adStateOpen));
    QCOMPARE(rs->RecordCount(), 0L);
    QVERIFY(rs->Bof() && rs->Eof());
    QCOMPARE(rs->AbsolutePosition(), long(adPosUnknown));
    QCOMPARE(rs->FieldCount(), 5);
    QCOMPARE(rs->Fields(1).Type(), int(adVarWChar)); // types are known without rows
    QCOMPARE(errorOf([&] { rs->MoveFirst(); }), err::adErrNoCurrentRecord);
    QCOMPARE(errorOf([&] { rs->GetRows(); }), err::adErrNoCurrentRecord);
    QCOMPARE(errorOf([&] { rs->GetString(); }), err::adErrNoCurrentRecord);
    QVERIFY(!rs->Find(u"nIdPaciente = 1"_s));
}

void TstDbRecordset::find_data()
{
    QTest::addColumn<QString>("criteria");
    QTest::addColumn<long>("from"); // position before the search
    QTest::addColumn<long>("skip");
    QTest::addColumn<int>("direction");
    QTest::addColumn<long>("found"); // position after; EOF/BOF when none
    const int fwd = adSearchForward, back = adSearchBackward;
    QTest::newRow("begins with, any case") << u"[sNombre] LIKE 'TOB%'"_s << 1L << 0L << fwd << 1L;
    QTest::newRow("skip the current one") << u"[sNombre] LIKE 'TOB%'"_s << 1L << 1L << fwd << 2L;
    QTest::newRow("star wildcard, contains") << u"sNombre like '*OB*'"_s << 3L << 0L << fwd << 5L;
    QTest::newRow("complete word") << u"[sNombre] LIKE 'LUNA'"_s << 1L << 0L << fwd << 3L;
    QTest::newRow("quote in the value") << u"sNombre = 'o''brien'"_s << 1L << 0L << fwd << 4L;
    QTest::newRow("number equal") << u"[nIdPaciente] = 3"_s << 1L << 0L << fwd << 3L;
    QTest::newRow("decimal number") << u"nPeso >= 12.5"_s << 2L << 0L << fwd << 4L;
    QTest::newRow("not equal skips nulls") << u"nPeso <> 3"_s << 2L << 0L << fwd << 4L;
    QTest::newRow("null") << u"nPeso = NULL"_s << 1L << 0L << fwd << 3L;
    QTest::newRow("flag") << u"[bActivo] = 0"_s << 3L << 0L << fwd << 5L;
    QTest::newRow("date") << u"dNacimiento < #2019-01-01#"_s << 1L << 0L << fwd << 3L;
    QTest::newRow("backward") << u"[sNombre] LIKE 'tob%'"_s << 5L << 0L << back << 2L;
    QTest::newRow("none forward ends at EOF")
        << u"sNombre = 'Rex'"_s << 1L << 0L << fwd << long(adPosEOF);
    QTest::newRow("none backward ends at BOF")
        << u"sNombre = 'Bobby'"_s << 3L << 1L << back << long(adPosBOF);
    QTest::newRow("from EOF forward finds nothing")
        << u"nIdPaciente > 0"_s << long(adPosEOF) << 0L << fwd << long(adPosEOF);
}

void TstDbRecordset::find()
{
    QFETCH(QString, criteria);
    QFETCH(long, from);
    QFETCH(long, skip);
    QFETCH(int, direction);
    QFETCH(long, found);
    auto rs = m_cn->Execute(u"SELECT * FROM pac ORDER BY nIdPaciente"_s);
    if (from == adPosEOF)
        rs->Move(5);
    else
        rs->setAbsolutePosition(from);
    QCOMPARE(rs->Find(criteria, skip, direction), found > 0);
    QCOMPARE(rs->AbsolutePosition(), found);
}

void TstDbRecordset::findRejectsBadCriteria_data()
{
    QTest::addColumn<QString>("criteria");
    QTest::addColumn<long>("error");
    QTest::newRow("unknown column") << u"[nada] = 1"_s << err::adErrItemNotFound;
    QTest::newRow("no operator") << u"sNombre 'x'"_s << err::adErrInvalidArgument;
    QTest::newRow("unclosed quote") << u"sNombre = 'x"_s << err::adErrInvalidArgument;
    QTest::newRow("text for a number") << u"nPeso = 'abc'"_s << err::adErrInvalidArgument;
    QTest::newRow("two criteria") << u"nPeso = 1 AND nIdPaciente = 2"_s
                                  << err::adErrInvalidArgument;
}

void TstDbRecordset::findRejectsBadCriteria()
{
    QFETCH(QString, criteria);
    QFETCH(long, error);
    auto rs = m_cn->Execute(u"SELECT * FROM pac"_s);
    QCOMPARE(errorOf([&] { rs->Find(criteria); }), error);
}

void TstDbRecordset::getRowsAndGetString()
{
    auto rs = m_cn->Execute(u"SELECT nIdPaciente, sNombre, nPeso FROM pac ORDER BY 1"_s);
    rs->MoveNext();
    const RowsArray two = rs->GetRows(2, {}, { u"sNombre"_s, 0 });
    QCOMPARE(two.size(), 2); // fields
    QCOMPARE(two[0], QVariantList({ u"tobías"_s, u"Luna"_s }));
    QCOMPARE(two[1], QVariantList({ 2, 3 }));
    QCOMPARE(rs->AbsolutePosition(), 4L);
    const RowsArray rest = rs->GetRows();
    QCOMPARE(rest.size(), 3);
    QCOMPARE(rest[0].size(), 2);
    QVERIFY(rs->Eof());

    rs->MoveFirst();
    rs->Move(2);
    const QString text = rs->GetString(adClipString, 2, u"|"_s, u"\n"_s, u"(null)"_s);
    QCOMPARE(text, u"3|Luna|(null)\n4|O'Brien|"_s + vb::CStr(25.25) + u"\n"_s);
    QCOMPARE(rs->AbsolutePosition(), 5L);
}

void TstDbRecordset::longValuesAcrossBlocks()
{
    // Long cells among short ones, over more than one fetch block: each long cell is read in
    // pieces and lands on its own row.
    m_cn->executeNoRecords(u"DROP TABLE IF EXISTS big"_s);
    m_cn->executeNoRecords(u"CREATE TABLE big (n INT PRIMARY KEY, memo LONGTEXT, pic LONGBLOB, "
                           "tail VARCHAR(10))"_s);
    const QList<int> longRows = { 0, 999, 1000, 1700 };
    const QString longText = QString(70000, u'ñ') + u"fin"_s;
    for (int n = 0; n < 1800; n += 300) {
        QString sql = u"INSERT INTO big VALUES "_s;
        for (int i = n; i < n + 300; ++i)
            sql += QString::asprintf(
                "%s(%d, 'corto %d', x'0a0b', 't%d')", i > n ? "," : "", i, i, i);
        m_cn->executeNoRecords(sql);
    }
    for (int i : longRows)
        m_cn->executeNoRecords(u"UPDATE big SET memo = ?, pic = ? WHERE n = ?"_s,
            { QVariant(longText + QString::number(i)), QVariant(pattern(3 * 1024 * 1024 + i, i)),
                QVariant(i) });
    m_cn->executeNoRecords(u"UPDATE big SET memo = NULL, pic = NULL WHERE n = 1001"_s);
    auto rs = m_cn->Execute(u"SELECT * FROM big ORDER BY n"_s);
    QCOMPARE(rs->RecordCount(), 1800L);
    for (; !rs->Eof(); rs->MoveNext()) {
        const int n = rs->Fields(0).Value().toInt();
        if (longRows.contains(n)) {
            QCOMPARE(rs->Fields(1).Value().toString(), longText + QString::number(n));
            QCOMPARE(rs->Fields(2).Value().toByteArray(), pattern(3 * 1024 * 1024 + n, n));
            QCOMPARE(rs->Fields(2).ActualSize(), long(3 * 1024 * 1024 + n));
        } else if (n == 1001) {
            QVERIFY(rs->Fields(1).isNull() && rs->Fields(2).isNull());
        } else {
            QCOMPARE(rs->Fields(1).Value().toString(), u"corto "_s + QString::number(n));
            QCOMPARE(rs->Fields(2).Value().toByteArray(), QByteArray("\x0a\x0b"));
        }
        QCOMPARE(rs->Fields(3).Value().toString(), u"t"_s + QString::number(n));
    }
}

// Short results come in one short rowset, longer ones in rowsets of growing size: every row
// arrives once, in order, whichever rowset it came in.
void TstDbRecordset::rowsOverEveryRowset_data()
{
    QTest::addColumn<int>("rows");
    for (const int n : { 0, 1, 15, 16, 17, 1016, 1017, 2600 })
        QTest::newRow(qPrintable(QString::number(n))) << n;
}

void TstDbRecordset::rowsOverEveryRowset()
{
    QFETCH(int, rows);
    const QString sql = rows == 0
        ? u"SELECT seq, CONCAT('fila ', seq) FROM seq_1_to_10 WHERE seq > 10"_s
        : u"SELECT seq, CONCAT('fila ', seq) FROM seq_1_to_%1 ORDER BY seq"_s.arg(rows);
    auto rs = m_cn->Execute(sql);
    QCOMPARE(rs->RecordCount(), long(rows));
    int expected = 1;
    for (; !rs->Eof(); rs->MoveNext(), ++expected) {
        QCOMPARE(rs->Fields(0).Value().toInt(), expected);
        QCOMPARE(rs->Fields(1).Value().toString(), u"fila %1"_s.arg(expected));
    }
    QCOMPARE(expected, rows + 1);
}

void TstDbRecordset::asyncFetchReportsProgress()
{
    m_cn->executeNoRecords(u"DROP TABLE IF EXISTS many"_s);
    m_cn->executeNoRecords(u"CREATE TABLE many (n INT PRIMARY KEY, s VARCHAR(20))"_s);
    m_cn->executeNoRecords(
        u"INSERT INTO many SELECT seq, CONCAT('fila ', seq) FROM seq_1_to_5000"_s);
    Recordset rs;
    QSignalSpy progress(&rs, &Recordset::FetchProgress);
    QSignalSpy complete(&rs, &Recordset::FetchComplete);
    QSignalSpy executed(m_cn.get(), &Connection::ExecuteComplete);
    rs.Open(u"SELECT * FROM many ORDER BY n"_s, m_cn.get(), adOpenStatic, adLockReadOnly,
        adAsyncExecute | adAsyncFetch);
    QCOMPARE(rs.State(), int(adStateOpen | adStateExecuting));
    QCOMPARE(rs.RecordCount(), -1L);
    QCOMPARE(errorOf([&] { rs.MoveFirst(); }), err::adErrStillExecuting);
    QVERIFY(rs.waitForCompletion(20000));
    QCOMPARE(complete.size(), 1);
    QCOMPARE(complete.first().at(1).toInt(), int(adStatusOK));
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last().at(0).value<long>(), 5000L);
    QVERIFY(m_cn->waitForIdle(5000));
    QCOMPARE(executed.size(), 1);
    QCOMPARE(executed.first().at(3).value<Recordset *>(), &rs);
    QCOMPARE(rs.RecordCount(), 5000L);
    rs.MoveLast();
    QCOMPARE(rs.Fields(1).Value().toString(), u"fila 5000"_s);
}

void TstDbRecordset::closeDuringAsyncDropsTheResult()
{
    Recordset rs;
    QSignalSpy complete(&rs, &Recordset::FetchComplete);
    rs.Open(u"SELECT SLEEP(0.3), 1"_s, m_cn.get(), adOpenStatic, adLockReadOnly, adAsyncExecute);
    rs.Close();
    QCOMPARE(rs.State(), int(adStateClosed));
    QVERIFY(m_cn->waitForIdle(10000));
    QCOMPARE(complete.size(), 0);
    QCOMPARE(rs.State(), int(adStateClosed));
    // The recordset can be opened again at once.
    rs.Open(u"SELECT 2"_s, m_cn.get());
    QCOMPARE(rs.Fields(0).Value().toInt(), 2);
}

void TstDbRecordset::xmlRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"pac.xml"_s);
    auto rs = m_cn->Execute(u"SELECT nIdPaciente, sNombre, nPeso, dNacimiento, bActivo, "
                            "CAST(nPeso AS DECIMAL(8,2)) AS `peso kg`, "
                            "TIMESTAMP('2024-01-02 03:04:05') AS alta, x'00ff' AS pic "
                            "FROM pac ORDER BY 1"_s);
    rs->Save(path);
    Recordset back;
    back.Open(path, nullptr, adOpenForwardOnly, adLockReadOnly, adCmdFile);
    QCOMPARE(back.FieldCount(), rs->FieldCount());
    QCOMPARE(back.RecordCount(), rs->RecordCount());
    for (int i = 0; i < rs->FieldCount(); ++i) {
        QCOMPARE(back.Fields(i).Name(), rs->Fields(i).Name());
        QCOMPARE(back.Fields(i).Type(), rs->Fields(i).Type());
        QCOMPARE(back.Fields(i).DefinedSize(), rs->Fields(i).DefinedSize());
    }
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext(), back.MoveNext())
        for (int i = 0; i < rs->FieldCount(); ++i)
            QCOMPARE(back.Fields(i).Value(), rs->Fields(i).Value());
    QVERIFY(back.Eof());
}

void TstDbRecordset::inMemoryRecords()
{
    auto ro = m_cn->Execute(u"SELECT * FROM pac"_s);
    QCOMPARE(errorOf([&] { ro->Fields(1).setValue(u"x"_s); }), err::adErrFeatureNotAvailable);
    QCOMPARE(errorOf([&] { ro->AddNew(); }), err::adErrFeatureNotAvailable);

    Recordset rs;
    FieldInfo id;
    id.name = u"nId"_s;
    id.type = adInteger;
    FieldInfo name;
    name.name = u"sNombre"_s;
    name.type = adVarWChar;
    name.definedSize = 20;
    rs.appendField(id);
    rs.appendField(name);
    rs.openLocal();
    QVERIFY(rs.Eof() && rs.Bof());
    QCOMPARE(errorOf([&] { rs.appendField(id); }), err::adErrObjectOpen);
    for (int i = 1; i <= 3; ++i) {
        rs.AddNew();
        rs.Fields(0).setValue(i);
        rs.Fields(u"sNombre"_s).setValue(u"n%1"_s.arg(i));
        rs.Update();
    }
    QCOMPARE(errorOf([&] { rs.Fields(0).setValue(u"not a number"_s); }), err::DB_E_ERRORSOCCURRED);
    QCOMPARE(rs.Fields(0).Value(), QVariant(3)); // a refused value changes nothing
    rs.setAbsolutePosition(2);
    rs.Delete();
    rs.MoveNext();
    QCOMPARE(rs.Fields(0).Value(), QVariant(3));
    QCOMPARE(rs.RecordCount(), 2L);
    rs.MoveFirst();
    QVERIFY(rs.Find(u"sNombre = 'N3'"_s));
    QCOMPARE(rs.AbsolutePosition(), 2L);
}

QTEST_GUILESS_MAIN(TstDbRecordset)
#include "tst_db_recordset.moc"
