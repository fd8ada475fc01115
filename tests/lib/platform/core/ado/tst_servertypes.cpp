// The map between the server's column types and ADO's type codes, both ways.
#include "platform/core/ado/ServerTypes.h"

#include <QTest>

using namespace platform::ado;
using namespace Qt::StringLiterals;

class TstServerTypes final : public QObject
{
    Q_OBJECT

private slots:
    void fromColumnType_data();
    void fromColumnType();
    void copiedColumns_data();
    void copiedColumns();
};

void TstServerTypes::fromColumnType_data()
{
    QTest::addColumn<QString>("columnType");
    QTest::addColumn<int>("type");
    QTest::addColumn<long>("size");
    QTest::addColumn<int>("family");
    const int integer = int(TypeFamily::Integer);
    const int text = int(TypeFamily::Text);

    QTest::newRow("int with display width") << u"int(11)"_s << int(adInteger) << 4L << integer;
    QTest::newRow("unsigned") << u"int(10) unsigned"_s << int(adUnsignedInt) << 4L << integer;
    QTest::newRow("tinyint(1) stays a number")
        << u"tinyint(1)"_s << int(adTinyInt) << 1L << integer;
    QTest::newRow("year") << u"year(4)"_s << int(adUnsignedSmallInt) << 2L << integer;
    QTest::newRow("decimal: its precision")
        << u"decimal(10,2)"_s << int(adNumeric) << 10L << int(TypeFamily::Fraction);
    QTest::newRow("bit") << u"bit(1)"_s << int(adBoolean) << 2L << int(TypeFamily::Boolean);
    QTest::newRow("varchar, any case") << u" VARCHAR(40) "_s << int(adVarWChar) << 40L << text;
    QTest::newRow("enum: its longest member")
        << u"enum('perro','gato','conejo')"_s << int(adWChar) << 6L << text;
    QTest::newRow("mediumtext") << u"mediumtext"_s << int(adLongVarWChar) << 16777215L << text;
    QTest::newRow("longblob") << u"longblob"_s << int(adLongVarBinary) << 2147483647L
                              << int(TypeFamily::Binary);
    QTest::newRow("varbinary") << u"varbinary(16)"_s << int(adVarBinary) << 16L
                               << int(TypeFamily::Binary);
    QTest::newRow("date") << u"date"_s << int(adDBDate) << 6L << int(TypeFamily::Date);
    QTest::newRow("time with fractions")
        << u"time(3)"_s << int(adDBTime) << 6L << int(TypeFamily::Time);
    QTest::newRow("timestamp") << u"timestamp"_s << int(adDBTimeStamp) << 16L
                               << int(TypeFamily::Timestamp);
    QTest::newRow("unknown reads as text") << u"point"_s << int(adVarWChar) << 0L << text;
}

void TstServerTypes::fromColumnType()
{
    QFETCH(QString, columnType);
    QFETCH(int, type);
    QFETCH(long, size);
    QFETCH(int, family);
    long got = -1;
    QCOMPARE(adoTypeForColumnType(columnType, &got), type);
    QCOMPARE(got, size);
    QCOMPARE(int(typeFamily(type)), family);
}

void TstServerTypes::copiedColumns_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<long>("size");
    QTest::addColumn<int>("precision");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QString>("columnType");
    QTest::addColumn<int>("copyType"); // what the copied column reads as

    QTest::newRow("short text as CHAR")
        << int(adVarWChar) << 40L << 0 << 0 << u"CHAR(40)"_s << int(adWChar);
    QTest::newRow("longer text as VARCHAR")
        << int(adVarWChar) << 300L << 0 << 0 << u"VARCHAR(300)"_s << int(adVarWChar);
    QTest::newRow("long text by its size")
        << int(adLongVarWChar) << 70000L << 0 << 0 << u"MEDIUMTEXT"_s << int(adLongVarWChar);
    QTest::newRow("picture by its size")
        << int(adLongVarBinary) << 2147483647L << 0 << 0 << u"LONGBLOB"_s << int(adLongVarBinary);
    QTest::newRow("unsigned tinyint gets room for a sign")
        << int(adUnsignedTinyInt) << 1L << 0 << 0 << u"SMALLINT"_s << int(adSmallInt);
    QTest::newRow("unsigned bigint")
        << int(adUnsignedBigInt) << 8L << 0 << 0 << u"BIGINT UNSIGNED"_s << int(adUnsignedBigInt);
    QTest::newRow("decimal keeps its scale")
        << int(adNumeric) << 12L << 12 << 2 << u"DECIMAL(12,2)"_s << int(adNumeric);
    QTest::newRow("decimal within the server's limits")
        << int(adDecimal) << 0L << 80 << 40 << u"DECIMAL(65,30)"_s << int(adNumeric);
    QTest::newRow("currency") << int(adCurrency) << 8L << 0 << 0 << u"DECIMAL(19,4)"_s
                              << int(adNumeric);
    QTest::newRow("double stays double")
        << int(adDouble) << 8L << 0 << 0 << u"DOUBLE"_s << int(adDouble);
    QTest::newRow("time keeps its fractions")
        << int(adDBTime) << 6L << 0 << 3 << u"TIME(3)"_s << int(adDBTime);
    QTest::newRow("datetime fractions up to six")
        << int(adDBTimeStamp) << 16L << 0 << 9 << u"DATETIME(6)"_s << int(adDBTimeStamp);
    QTest::newRow("no type for a GUID") << int(adGUID) << 16L << 0 << 0 << QString() << -1;
}

void TstServerTypes::copiedColumns()
{
    QFETCH(int, type);
    QFETCH(long, size);
    QFETCH(int, precision);
    QFETCH(int, scale);
    QFETCH(QString, columnType);
    QFETCH(int, copyType);
    FieldInfo f;
    f.type = type;
    f.definedSize = size;
    f.precision = precision;
    f.numericScale = scale;
    QCOMPARE(columnTypeFor(f), columnType);
    if (copyType >= 0)
        QCOMPARE(adoTypeForColumnType(columnType), copyType);
}

QTEST_APPLESS_MAIN(TstServerTypes)
#include "tst_servertypes.moc"
