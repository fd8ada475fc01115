#include "controls/grid/GridFilters.h"

#include "objects/ovshared/Ov_M_Format.h"
#include "platform/core/sql/SqlQuote.h"
#include "platform/core/vb/Vb.h"

using namespace Qt::StringLiterals;
namespace vb = platform::vb;
namespace fmt = OvObjects::Ov_M_Format;

namespace OvControls::GridFilters {

namespace {

QString withoutDistinct(QString text)
{
    return text.remove(u"DISTINCT"_s, Qt::CaseSensitive);
}

QChar letterOf(const QString &field)
{
    const qsizetype dot = field.indexOf(u'.');
    const QString name = dot >= 0 ? field.mid(dot + 1) : field;
    return name.isEmpty() ? QChar() : name.at(0).toUpper();
}

} // namespace

QString orderBy(const QList<OrderRow> &rows)
{
    QString out;
    for (const OrderRow &row : rows) {
        if (row.field.isEmpty())
            continue;
        if (!out.isEmpty())
            out += u',';
        out += row.field;
        if (row.desc)
            out += u" DESC"_s;
    }
    return withoutDistinct(out);
}

QString bound(const QString &field, const QString &text)
{
    switch (letterOf(field).unicode()) {
    case 'N': {
        if (!vb::IsNumeric(text) || vb::Trim(text).isEmpty())
            return u"0"_s;
        const QString sql = fmt::Fmt_Nu(text, 0, true, false).toString();
        return sql.isEmpty() ? u"0"_s : sql;
    }
    case 'D': {
        const QVariant n = fmt::Fmt_DateTime(fmt::efd_Date_StrToNum, text);
        const qint64 number = qint64(vb::Val(n.toString()));
        return QString::number(number);
    }
    case 'B': {
        const QString upper = vb::Trim(text).toUpper();
        return upper == u"SI"_s || upper == u"SÍ"_s ? u"1"_s : u"0"_s;
    }
    default:
        return platform::sql::quote(text);
    }
}

QString where(const QList<FilterRow> &rows)
{
    QString out;
    for (const FilterRow &row : rows) {
        const QString field = vb::Trim(withoutDistinct(row.field));
        const bool hasFrom = !row.from.isEmpty();
        const bool hasTo = !row.to.isEmpty();
        if (field.isEmpty() || (!hasFrom && !hasTo))
            continue;
        if (!out.isEmpty())
            out += u" AND "_s;
        if (hasFrom && hasTo)
            out += u'(' + field + u" BETWEEN "_s + bound(field, row.from) + u" AND "_s
                + bound(field, row.to) + u')';
        else if (hasFrom)
            out += u'(' + field + u" >= "_s + bound(field, row.from) + u')';
        else
            out += u'(' + field + u" <= "_s + bound(field, row.to) + u')';
    }
    return out;
}

QString combined(const QString &hostWhere, const QString &filters)
{
    const QString host = vb::Trim(hostWhere);
    if (host.isEmpty())
        return filters;
    if (filters.isEmpty())
        return host;
    return u'(' + host + u") AND "_s + filters;
}

QString toolsToHide(const QString &options, bool editable, const QString &sql, qint32 records)
{
    const qsizetype top = sql.indexOf(u" TOP "_s, 0, Qt::CaseInsensitive);
    const double count = top >= 0 ? vb::Val(sql.mid(top + 5)) : 0;
    if (editable || (top >= 0 && count <= records)) {
        if (options == u"5"_s)
            return u"1,2,5"_s;
        if (options.isEmpty())
            return u"1,2"_s;
    }
    return options;
}

bool toolHidden(int i, const QString &options, const QString &sql)
{
    if (!options.isEmpty() && options.contains(QString::number(i)))
        return true;
    return i == 2 && sql.toUpper().contains(u"GROUP BY"_s);
}

} // namespace OvControls::GridFilters
