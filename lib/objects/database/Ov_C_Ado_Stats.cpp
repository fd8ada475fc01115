// Column statistics: every figure of every column from one SELECT.
#include "objects/database/Ov_C_Ado.h"

#include "objects/database/DbError.h"
#include "objects/database/Ov_M.h"
#include "objects/database/SqlText.h"
#include "objects/ovshared/Ov_M_Application.h"
#include "objects/ovshared/Ov_M_Array.h"
#include "objects/ovshared/Ov_M_Format.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

namespace OvObjects {

using namespace Qt::StringLiterals;
namespace ado = platform::ado;

namespace {

enum Stat : int { statMax = 0, statMin = 1, statSum = 2, statCnt = 3 };

// The column texts of vColsDbFlds; anything but a list is a type mismatch.
QStringList columnList(const QVariant &v)
{
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList();
    if (v.typeId() != QMetaType::QVariantList)
        platform::Err::raise(platform::errTypeMismatch, u"Type mismatch"_s);
    QStringList out;
    for (const QVariant &item : v.toList())
        out.append(vb::CStr(item));
    return out;
}

// The column number an alias ends with ("max_col_07" gives 7); -1 when there is none.
int columnOfAlias(const QString &name)
{
    const qsizetype bar = name.lastIndexOf(QLatin1Char('_'));
    bool ok = false;
    const int n = name.mid(bar + 1).toInt(&ok);
    return bar >= 0 && ok ? n : -1;
}

} // namespace

QVariant Ov_C_Ado::GetStats(const QString &sTable, const QString &sWhere,
    const QVariant &vColsDbFlds, Ov_M_Array::Array2D &vColStats)
{
    return getStats(sTable, sWhere, nullptr, vColsDbFlds, vColStats);
}

QVariant Ov_C_Ado::GetStats(const QString &sTable, const QString &sWhere,
    const QVariantList &vValues, const QVariant &vColsDbFlds, Ov_M_Array::Array2D &vColStats)
{
    return getStats(sTable, sWhere, &vValues, vColsDbFlds, vColStats);
}

// Without values the statement goes as text, so a "?" in it stays what it was.
QVariant Ov_C_Ado::getStats(const QString &sTable, const QString &sWhere,
    const QVariantList *values, const QVariant &vColsDbFlds, Ov_M_Array::Array2D &vColStats)
{
    Ov_M::CallScope scope;
    int nPaso = 0;
    QString sFldName;
    try {
        const QString table = sTable.toLower();
        const QStringList cols = columnList(vColsDbFlds);
        if (cols.isEmpty())
            platform::Err::raise(platform::errSubscriptOutOfRange, u"Subscript out of range"_s);
        vColStats = Ov_M_Array::Array2D(int(cols.size()), 4);

        QString items;
        for (qsizetype i = 0; i < cols.size(); ++i) {
            nPaso = 1;
            const QString &c = cols[i];
            const qsizetype dot = c.indexOf(QLatin1Char('.'));
            sFldName = dot >= 0 ? c.mid(dot + 1) : c;
            const QString key = sFldName.left(1).toUpper();
            // Two digits at least; a longer list simply gets longer numbers.
            const QString nn = QString::number(i).rightJustified(2, QLatin1Char('0'));
            nPaso = 2;
            if (key == u"N"_s) {
                if (i != 0)
                    items += u","_s;
                items += u" SUM("_s + c + u") AS [Sum_Col_"_s + nn + u"],"_s + u" MIN("_s + c
                    + u") AS [Min_Col_"_s + nn + u"],"_s + u" MAX("_s + c + u") AS [Max_Col_"_s + nn
                    + u"]"_s;
            } else if (key == u"B"_s || key == u"D"_s) {
                if (i != 0)
                    items += u","_s;
                items += u" MIN("_s + c + u") AS [Min_Col_"_s + nn + u"],"_s + u" MAX("_s + c
                    + u") AS [Max_Col_"_s + nn + u"]"_s;
            }
            nPaso = 3;
            if (!items.isEmpty() && !items.endsWith(QLatin1Char(',')))
                items += u","_s;
            items += u" COUNT('"_s + c + u"') AS [Cnt_NotNull_Col_"_s + nn + u"]"_s;
        }

        nPaso = 4;
        QString sql = u"SELECT "_s + items + u" FROM "_s + table;
        if (!sWhere.isEmpty())
            sql += u" WHERE "_s + sWhere;
        // Lower case for the statement, never for a quoted value in the condition.
        m_sSql = SqlText::lowerOutsideLiterals(sql);

        ado::Recordset rs;
        if (values ? GetRs(m_sSql, *values, rs) : GetRs(m_sSql, rs)) {
            nPaso = 5;
            for (int f = 0; f < rs.FieldCount(); ++f) {
                const ado::Field field = rs.Fields(f);
                sFldName = field.Name();
                const QString kind = sFldName.left(3).toUpper();
                const int stat = kind == u"MAX"_s ? statMax
                    : kind == u"MIN"_s            ? statMin
                    : kind == u"SUM"_s            ? statSum
                    : kind == u"CNT"_s            ? statCnt
                                                  : -1;
                const int col = columnOfAlias(sFldName);
                if (stat < 0 || col < 0 || col >= cols.size())
                    continue;
                const QVariant value = field.Value();
                const QString text = vb::IsNull(value) ? QString() : vb::CStr(value);
                vColStats(col, stat) = Ov_M_Format::Fmt_Nu(text, 0, false, false);
            }
        }
        if (rs.State() & ado::adStateOpen)
            rs.Close();
    } catch (const OvError &raised) {
        const OvError e = dbError(raised);
        platform::Err::set(e);
        // The report is written here, but the caller still gets the whole trail.
        const QString trail = errorTrail();
        Ov_M_Application::App_ErrorReport(u"Ov_C_Ado::GetStats"_s,
            u"nPaso="_s + QString::number(nPaso) + u" sFldName="_s + sFldName + u"\r\n"_s
                + QString::number(e.number) + u"-"_s + e.description + u"\r\n"_s + u"SQL="_s
                + m_sSql);
        errorTrail() = trail;
        Ov_M::Err_Raise(e, u"Ov_C_Ado::GetStats"_s, QString());
    }
    return {};
}

} // namespace OvObjects
