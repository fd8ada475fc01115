#pragma once

#include "platform/core/ado/OdbcRecordset.h"

#include <QString>

// The one map between the server's column types and ADO's type codes: the code the catalog
// reports for a column type, the column type a copy of a field is made with, and what kind
// of value each code holds.
namespace platform::ado {

enum class TypeFamily {
    Integer, // the whole-number codes, signed or not
    Fraction, // single, double, currency, decimal and numeric
    Boolean,
    Text,
    Binary,
    Date, // adDate and adDBDate
    Time,
    Timestamp,
    Other, // adEmpty, adVariant, adFileTime, adGUID
};

TypeFamily typeFamily(int adoType);
inline bool isNumericType(int adoType)
{
    const TypeFamily f = typeFamily(adoType);
    return f == TypeFamily::Integer || f == TypeFamily::Fraction;
}

// The DataTypeEnum code and defined size of a column type as information_schema writes it
// ("int(11) unsigned", "varchar(40)", "enum('a','bc')"), as the database layer has always
// seen them from the driver. An unknown type reads as adVarWChar.
int adoTypeForColumnType(const QString &columnType, long *definedSize = nullptr);

// The column type a copy of the field gets, keeping its range and precision: a copied amount
// keeps its decimals, a double stays a double, a long text or picture is not cut. Empty for
// a code the server has no type for.
QString columnTypeFor(const FieldInfo &field);

} // namespace platform::ado
