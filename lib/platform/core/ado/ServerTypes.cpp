#include "platform/core/ado/ServerTypes.h"

#include <algorithm>

namespace platform::ado {

namespace {

struct TypeWord
{
    const char *word;
    int signedType;
    int unsignedType;
    long size; // -1: the length written in the definition
};

constexpr TypeWord kTypes[] = {
    { "tinyint", adTinyInt, adUnsignedTinyInt, 1 },
    { "smallint", adSmallInt, adUnsignedSmallInt, 2 },
    { "mediumint", adInteger, adUnsignedInt, 4 },
    { "int", adInteger, adUnsignedInt, 4 },
    { "integer", adInteger, adUnsignedInt, 4 },
    { "bigint", adBigInt, adUnsignedBigInt, 8 },
    { "float", adSingle, adSingle, 4 },
    { "double", adDouble, adDouble, 8 },
    { "real", adDouble, adDouble, 8 },
    { "decimal", adNumeric, adNumeric, -1 },
    { "numeric", adNumeric, adNumeric, -1 },
    { "bit", adBoolean, adBoolean, 2 },
    { "year", adUnsignedSmallInt, adUnsignedSmallInt, 2 },
    { "char", adWChar, adWChar, -1 },
    { "varchar", adVarWChar, adVarWChar, -1 },
    { "tinytext", adLongVarWChar, adLongVarWChar, 255 },
    { "text", adLongVarWChar, adLongVarWChar, 65535 },
    { "mediumtext", adLongVarWChar, adLongVarWChar, 16777215 },
    { "longtext", adLongVarWChar, adLongVarWChar, 1073741823 },
    { "json", adLongVarWChar, adLongVarWChar, 1073741823 },
    { "binary", adBinary, adBinary, -1 },
    { "varbinary", adVarBinary, adVarBinary, -1 },
    { "tinyblob", adLongVarBinary, adLongVarBinary, 255 },
    { "blob", adLongVarBinary, adLongVarBinary, 65535 },
    { "mediumblob", adLongVarBinary, adLongVarBinary, 16777215 },
    { "longblob", adLongVarBinary, adLongVarBinary, 2147483647 },
    { "date", adDBDate, adDBDate, 6 },
    { "time", adDBTime, adDBTime, 6 },
    { "datetime", adDBTimeStamp, adDBTimeStamp, 16 },
    { "timestamp", adDBTimeStamp, adDBTimeStamp, 16 },
};

QString sized(const char *word, long size)
{
    return QLatin1String(word) + QLatin1Char('(') + QString::number(std::max<long>(size, 1))
        + QLatin1Char(')');
}

QString bySize(long size, const char *tiny, const char *normal, const char *medium, const char *big)
{
    const char *word = size <= 255 ? tiny
        : size <= 65535            ? normal
        : size <= 16777215         ? medium
                                   : big;
    return QLatin1String(word);
}

// TIME and DATETIME keep their fractions of a second, up to the server's 6 digits.
QString withFraction(const char *word, int scale)
{
    if (scale <= 0)
        return QLatin1String(word);
    return QLatin1String(word) + QLatin1Char('(') + QString::number(std::min(scale, 6))
        + QLatin1Char(')');
}

} // namespace

TypeFamily typeFamily(int adoType)
{
    switch (adoType) {
    case adTinyInt:
    case adSmallInt:
    case adInteger:
    case adBigInt:
    case adUnsignedTinyInt:
    case adUnsignedSmallInt:
    case adUnsignedInt:
    case adUnsignedBigInt:
        return TypeFamily::Integer;
    case adSingle:
    case adDouble:
    case adCurrency:
    case adDecimal:
    case adNumeric:
    case adVarNumeric:
        return TypeFamily::Fraction;
    case adBoolean:
        return TypeFamily::Boolean;
    case adBSTR:
    case adChar:
    case adWChar:
    case adVarChar:
    case adLongVarChar:
    case adVarWChar:
    case adLongVarWChar:
        return TypeFamily::Text;
    case adBinary:
    case adVarBinary:
    case adLongVarBinary:
        return TypeFamily::Binary;
    case adDate:
    case adDBDate:
        return TypeFamily::Date;
    case adDBTime:
        return TypeFamily::Time;
    case adDBTimeStamp:
        return TypeFamily::Timestamp;
    default:
        return TypeFamily::Other;
    }
}

int adoTypeForColumnType(const QString &columnType, long *definedSize)
{
    const QString t = columnType.trimmed().toLower();
    qsizetype end = 0;
    while (end < t.size() && t[end].isLetter())
        ++end;
    const QString word = t.left(end);
    const bool isUnsigned = t.contains(QLatin1String(" unsigned"));
    long length = 0;
    const qsizetype open = t.indexOf(QLatin1Char('('));
    if (word == QLatin1String("enum") || word == QLatin1String("set")) {
        // The longest member, as the driver reports the column.
        const qsizetype close = t.lastIndexOf(QLatin1Char(')'));
        const QStringList members
            = columnType.mid(open + 1, close - open - 1).split(QLatin1Char(','));
        for (const QString &mbr : members)
            length = std::max<long>(length, long(mbr.trimmed().size()) - 2);
        if (definedSize)
            *definedSize = length;
        return adWChar;
    }
    if (open > 0)
        length = t.mid(open + 1)
                     .section(QLatin1Char(')'), 0, 0)
                     .section(QLatin1Char(','), 0, 0)
                     .toLong();
    for (const TypeWord &tw : kTypes) {
        if (word == QLatin1String(tw.word)) {
            if (definedSize)
                *definedSize = tw.size < 0 ? length : tw.size;
            return isUnsigned ? tw.unsignedType : tw.signedType;
        }
    }
    if (definedSize)
        *definedSize = length;
    return adVarWChar;
}

QString columnTypeFor(const FieldInfo &f)
{
    const long size = f.definedSize;
    switch (f.type) {
    case adSmallInt:
        return QStringLiteral("SMALLINT");
    case adInteger:
        return QStringLiteral("INT");
    case adDouble:
        return QStringLiteral("DOUBLE");
    case adBoolean:
        return QStringLiteral("BIT");
    case adNumeric:
    case adDecimal: {
        const int precision = std::clamp(f.precision, 1, 65);
        const int scale = std::clamp(f.numericScale, 0, std::min(30, precision));
        return QStringLiteral("DECIMAL(%1,%2)").arg(precision).arg(scale);
    }
    case adVarWChar:
        return size <= 255 ? sized("CHAR", size) : sized("VARCHAR", size);
    case adLongVarWChar:
        return bySize(size, "TINYTEXT", "TEXT", "MEDIUMTEXT", "LONGTEXT");
    case adWChar:
        return sized("CHAR", std::min<long>(size, 255));
    case adSingle:
        return QStringLiteral("FLOAT");
    case adTinyInt:
        return QStringLiteral("TINYINT");
    case adUnsignedTinyInt: // the driver reports some signed TINYINTs so: room for both
        return QStringLiteral("SMALLINT");
    case adUnsignedSmallInt:
        return QStringLiteral("SMALLINT UNSIGNED");
    case adUnsignedInt:
        return QStringLiteral("INT UNSIGNED");
    case adBigInt:
        return QStringLiteral("BIGINT");
    case adUnsignedBigInt:
        return QStringLiteral("BIGINT UNSIGNED");
    case adCurrency:
        return QStringLiteral("DECIMAL(19,4)");
    case adDBDate:
        return QStringLiteral("DATE");
    case adDBTime:
        return withFraction("TIME", f.numericScale);
    case adDBTimeStamp:
        return withFraction("DATETIME", f.numericScale);
    case adBinary:
        return sized("BINARY", std::min<long>(size, 255));
    case adVarBinary:
        return sized("VARBINARY", size);
    case adLongVarBinary:
        return bySize(size, "TINYBLOB", "BLOB", "MEDIUMBLOB", "LONGBLOB");
    default:
        return {};
    }
}

} // namespace platform::ado
