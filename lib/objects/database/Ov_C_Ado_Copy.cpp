// Copy of the rows a SELECT returns into the same table, as new rows.
#include "objects/database/Ov_C_Ado.h"

#include "objects/database/Ov_M.h"
#include "objects/ovshared/Ov_M_Format.h"
#include "platform/core/sql/SqlQuote.h"
#include "platform/core/vb/Currency.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

namespace OvObjects {

using namespace Qt::StringLiterals;
namespace ado = platform::ado;

namespace {

bool plainNumber(const QString &text)
{
    static const QRegularExpression number(u"^-?[0-9]+(\\.[0-9]+)?([eE][-+]?[0-9]+)?$"_s);
    return number.match(text).hasMatch();
}

// A column whose name says nothing of its kind keeps the value's own type, so that a date,
// a fraction, bytes or a NULL arrive as they were read and no text reaches the statement
// unquoted.
QString ownLiteral(const QVariant &v)
{
    if (vb::IsNull(v))
        return u"NULL"_s;
    switch (vb::integerKind(v)) {
    case vb::IntegerKind::Signed:
        return QString::number(v.toLongLong());
    case vb::IntegerKind::Unsigned:
        return QString::number(v.toULongLong());
    case vb::IntegerKind::None:
        break;
    }
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return v.toBool() ? u"true"_s : u"false"_s;
    case QMetaType::Float:
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 17);
    case QMetaType::QByteArray:
        return u"X'"_s + QString::fromLatin1(v.toByteArray().toHex()) + QLatin1Char('\'');
    case QMetaType::QDate:
        return QLatin1Char('\'') + v.toDate().toString(Qt::ISODate) + QLatin1Char('\'');
    case QMetaType::QTime:
        return QLatin1Char('\'') + v.toTime().toString(u"HH:mm:ss.zzz"_s) + QLatin1Char('\'');
    case QMetaType::QDateTime:
        return QLatin1Char('\'') + v.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss.zzz"_s)
            + QLatin1Char('\'');
    default:
        break;
    }
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().toString(QLatin1Char('.'));
    const QString text = v.toString();
    return plainNumber(text) ? text : platform::sql::quote(text);
}

// The value-list item of one field, by the first letter of its name.
QString valueItem(const QString &name, const QString &text, const QVariant &value, bool replaced)
{
    switch (name.isEmpty() ? char16_t(0) : name.at(0).toUpper().unicode()) {
    case 'S':
    case 'M':
        return platform::sql::quote(text);
    case 'B':
        return vb::CBool(text.isEmpty() ? u"0"_s : text) ? u"true"_s : u"false"_s;
    case 'N':
    case 'D':
        return Ov_M_Format::Fmt_Nu(text, 0, true, false).toString();
    default:
        if (!replaced)
            return ownLiteral(value);
        return plainNumber(text) ? text : platform::sql::quote(text);
    }
}

} // namespace

qint32 Ov_C_Ado::SendData_Rs_To_Db(
    const QString &sSql, const QString &svFldsToChange, const QString &svValsToChange)
{
    Ov_M::CallScope scope;
    int n = 0;
    QString sThisVal;
    bool begun = false;
    try {
        QStringList names;
        QStringList values;
        if (!svFldsToChange.isEmpty()) {
            names = svFldsToChange.toUpper().split(QLatin1Char(','));
            values
                = svValsToChange.isEmpty() ? QStringList() : svValsToChange.split(QLatin1Char(','));
        }
        // Every copy or none: a failing row takes the rows copied before it away again.
        Transaction(db_BeginTrans);
        begun = true;
        qint32 result = 0;
        ado::Recordset rs;
        if (GetRs(sSql, rs)) {
            const QString table = vb::Trim(SQL_GetPart(sSql, sp_From));
            while (!rs.Eof()) {
                QStringList flds;
                QStringList vals;
                for (n = 0; n < rs.FieldCount(); ++n) {
                    const ado::Field f = rs.Fields(n);
                    if (f.isAutoIncrement())
                        continue;
                    const QString name = f.Name();
                    const QVariant value = f.Value();
                    sThisVal = vb::IsNull(value) ? QString() : vb::CStr(value);
                    bool replaced = false;
                    for (qsizetype k = 0; k < names.size(); ++k) {
                        if (names.at(k) != name.toUpper())
                            continue;
                        if (k >= values.size())
                            vb::Raise(platform::errSubscriptOutOfRange);
                        sThisVal = values.at(k);
                        replaced = true;
                    }
                    flds.append(name);
                    vals.append(valueItem(name, sThisVal, value, replaced));
                }
                result = RecInsert(table, flds.join(QLatin1Char(',')), vals.join(QLatin1Char(',')));
                rs.MoveNext();
            }
        }
        if (rs.State() & ado::adStateOpen)
            rs.Close();
        Transaction(db_CommitTrans);
        return result;
    } catch (const OvError &e) {
        if (begun) {
            try {
                Transaction(db_RollbackTrans);
            } catch (const OvError &) {
                // the failure that brought us here is the one to report
            }
        }
        Ov_M::Err_Raise(e, u"Vezadoraro::SendData_Rs_To_Db"_s,
            u"n: "_s + QString::number(n) + u"  sThisVal="_s + sThisVal + u"\r\nSQL="_s + sSql);
    }
}

} // namespace OvObjects
