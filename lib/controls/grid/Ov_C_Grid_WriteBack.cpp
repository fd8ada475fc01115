#include "controls/grid/Ov_C_Grid.h"

#include "controls/IDatabase.h"
#include "controls/forms/Ov_M.h"
#include "controls/grid/GridCells.h"
#include "objects/ovshared/Ov_M_Array.h"
#include "objects/ovshared/Ov_M_Format.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/os/Locale.h"
#include "platform/core/sql/SqlLexer.h"
#include "platform/core/sql/SqlQuote.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/FlexGrid.h"

#include <QRegularExpression>

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;
namespace vb = platform::vb;
namespace fmt = OvObjects::Ov_M_Format;

namespace OvControls {

namespace {

[[noreturn]] void refuse(const QString &why)
{
    platform::Err::raise(platform::errInvalidProcedureCall, why);
}

bool plainName(const QString &name)
{
    static const QRegularExpression re(u"^[A-Za-z0-9_$]+$"_s);
    return re.match(name).hasMatch() && name.compare(u"null"_s, Qt::CaseInsensitive) != 0;
}

// A number as the server should store it: whole numbers as integers.
QVariant numberValue(double n)
{
    if (std::floor(n) == n && std::fabs(n) < 9.0e15)
        return qlonglong(n);
    return n;
}

std::optional<double> decimalPointNumber(const QString &text)
{
    static const QRegularExpression re(u"^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)\\s*$"_s);
    if (!re.match(text).hasMatch())
        return std::nullopt;
    return text.trimmed().toDouble();
}

// The value of one quoted literal, its quotes and escapes undone.
QString literalValue(const QString &literal)
{
    const QChar q = literal.at(0);
    const QString inside = literal.mid(1, literal.size() - 2);
    QString out;
    for (qsizetype i = 0; i < inside.size(); ++i) {
        const QChar c = inside.at(i);
        if (c == q && i + 1 < inside.size() && inside.at(i + 1) == q) {
            out += q;
            ++i;
        } else if (c == u'\\' && i + 1 < inside.size()) {
            const QChar e = inside.at(++i);
            switch (e.unicode()) {
            case '0':
                out += QChar(0);
                break;
            case 'n':
                out += u'\n';
                break;
            case 'r':
                out += u'\r';
                break;
            case 't':
                out += u'\t';
                break;
            case 'b':
                out += u'\b';
                break;
            case 'Z':
                out += QChar(26);
                break;
            case '%':
            case '_':
                out += u'\\';
                out += e;
                break;
            default:
                out += e;
            }
        } else {
            out += c;
        }
    }
    return out;
}

// One value written in statement text: a number or one quoted literal, blanks around.
std::optional<QVariant> literal(const QString &text)
{
    const QList<platform::sql::Segment> segs = platform::sql::segments(text);
    QList<platform::sql::Segment> solid;
    for (const platform::sql::Segment &s : segs) {
        if (s.kind == platform::sql::Kind::Code && s.text(text).trimmed().isEmpty())
            continue;
        solid << s;
    }
    if (solid.size() != 1)
        return std::nullopt;
    const platform::sql::Segment &s = solid.constFirst();
    const QString piece = s.text(text);
    if (s.kind == platform::sql::Kind::Literal) {
        if (piece.size() < 2 || piece.back() != piece.front())
            return std::nullopt;
        return QVariant(literalValue(piece));
    }
    if (s.kind == platform::sql::Kind::Code) {
        if (const std::optional<double> n = decimalPointNumber(piece))
            return numberValue(*n);
    }
    return std::nullopt;
}

// A comma list of literals, the commas inside quotes not counting.
std::optional<QVariantList> literalList(const QString &text)
{
    QStringList items;
    qsizetype from = 0;
    for (const platform::sql::Segment &s : platform::sql::segments(text)) {
        if (s.kind != platform::sql::Kind::Code)
            continue;
        for (qsizetype i = s.start; i < s.end(); ++i) {
            if (text.at(i) == u',') {
                items << text.mid(from, i - from);
                from = i + 1;
            }
        }
    }
    items << text.mid(from);
    QVariantList values;
    for (const QString &item : std::as_const(items)) {
        const std::optional<QVariant> v = literal(item);
        if (!v)
            return std::nullopt;
        values << *v;
    }
    return values;
}

QString shownValue(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QString)
        return platform::sql::quote(v.toString());
    return vb::CStr(v);
}

struct KeyCondition
{
    QString column;
    QVariant value;
};

// "<column> = <a number or one quoted literal>", nothing more.
std::optional<KeyCondition> keyCondition(const QString &where)
{
    static const QRegularExpression re(
        u"^\\s*([A-Za-z0-9_$]+)\\s*=(.*)$"_s, QRegularExpression::DotMatchesEverythingOption);
    for (const platform::sql::Segment &s : platform::sql::segments(where)) {
        if (s.isComment() || s.kind == platform::sql::Kind::Identifier)
            return std::nullopt;
    }
    const QRegularExpressionMatch m = re.match(where);
    if (!m.hasMatch())
        return std::nullopt;
    const std::optional<QVariant> value = literal(m.captured(2));
    if (!value)
        return std::nullopt;
    return KeyCondition { m.captured(1), *value };
}

bool readsAsLocaleNumber(const QString &text)
{
    if (vb::IsNumeric(text))
        return true;
    return platform::UserLocale::decimalSeparator() == u','
        && vb::IsNumeric(QString(text).replace(u'.', u','));
}

bool readsAsTime(const QString &text)
{
    static const QRegularExpression re(u"^([0-9]{2}):([0-9]{2})?$"_s);
    const QRegularExpressionMatch m = re.match(text);
    return m.hasMatch() && m.captured(1).toInt() < 24
        && (m.captured(2).isEmpty() ? text.size() == 3 : m.captured(2).toInt() < 60);
}

// The cell's text as its field's first letter writes it.
QVariant converted(QChar letter, const QString &v, const QString &sNo, const QString &field)
{
    const auto unreadable = [&field, &v] {
        refuse(u"The cell of "_s + field + u" does not read as its field's kind: "_s + v);
    };
    switch (letter.toLower().unicode()) {
    case 's':
    case 't':
        return v;
    case 'm': {
        if (!v.isEmpty() && !readsAsLocaleNumber(v))
            unreadable();
        return numberValue(vb::CStr(fmt::Fmt_Nu(v, 0, true)).toDouble());
    }
    case 'n': {
        if (v.isEmpty())
            return qlonglong(0);
        const std::optional<double> n = decimalPointNumber(QString(v).replace(u',', u'.'));
        if (!n)
            unreadable();
        return numberValue(*n);
    }
    case 'b':
        return qlonglong(v.compare(sNo, Qt::CaseInsensitive) == 0 ? 0 : 1);
    case 'd': {
        if (v.isEmpty())
            return qlonglong(0);
        const double n = vb::Val(vb::CStr(fmt::Fmt_DateTime(fmt::efd_Date_StrToNum, v)));
        if (n == 0)
            unreadable();
        return numberValue(n);
    }
    case 'h': {
        if (v.isEmpty())
            return qlonglong(0);
        if (!readsAsTime(v))
            unreadable();
        return numberValue(vb::Val(vb::CStr(fmt::Fmt_DateTime(fmt::efd_Time_StrToNum, v))));
    }
    default:
        return v;
    }
}

} // namespace

// The current row into one INSERT (no condition) or one UPDATE of the record the condition
// names by its key. Every value is bound; a row that cannot be written as it stands is refused
// whole, before anything reaches the table.
qint32 Ov_C_Grid::SendData_GridRow_To_Db(const QString &sTable, const QString &sWhere,
    const QString &sOtherFlds, const QString &sOtherVals, const QString &sExcludedFlds)
{
    Ov_M::CallScope scope;
    QStringList flds;
    QStringList shown;
    QVariantList values;
    QStringList vWhere = sWhere.split(u'|');
    while (vWhere.size() < 2)
        vWhere << QString();
    try {
        IDatabase *oDb = db();
        platform::FlexGrid &g = fg();
        platform::ado::Recordset &rs = *m_rs;
        if (m_vColsDbFlds.isEmpty())
            ColsDbFlds_AutoSet();
        const QStringList fields = m_vColsDbFlds;
        if (!m_bDbFldsUsable || fields.size() != g.cols() - 1)
            refuse(u"The analysed fields do not match the grid's columns"_s);
        const int row = g.row();
        const bool update = !vWhere.at(0).isEmpty();

        std::optional<KeyCondition> key;
        if (update) {
            key = keyCondition(vWhere.at(0));
            const QVariantList columns = oDb->GetColumnProperties(sTable).toList();
            const QString first
                = columns.isEmpty() ? QString() : columns.constFirst().toList().value(0).toString();
            if (!key || first.isEmpty() || key->column.compare(first, Qt::CaseInsensitive) != 0)
                refuse(u"The condition does not name one record by the table's key"_s);
            key->column = first;
        }

        QVariantList excluded;
        if (!sExcludedFlds.isEmpty()) {
            for (const QString &e : sExcludedFlds.split(u','))
                excluded << e;
        }

        // What the page display made of the stored values, for an update's comparison.
        const qint32 record = g.rowData(row);
        const bool compare = update && record >= 1 && record <= rs.RecordCount();
        const long saved = rs.AbsolutePosition();
        if (compare)
            rs.setAbsolutePosition(record);
        const bool monthFirst = compare && oDb->Lang() == u"en"_s;

        for (int i = 0; i < fields.size(); ++i) {
            QString field = fields.at(i).trimmed();
            const QString v = g.textMatrix(row, i + 1);
            QVariant probe = field;
            if (!excluded.isEmpty() && OvObjects::Ov_M_Array::Arr_SearchIn(excluded, probe) >= 0)
                continue;
            if (i == 0)
                continue;
            QString table;
            const qsizetype dot = field.indexOf(u'.');
            if (dot >= 0) {
                table = field.left(dot);
                field = field.mid(dot + 1);
            }
            if (!plainName(field) || (!table.isEmpty() && !plainName(table)))
                refuse(u"The column is no plain field of a table: "_s + fields.at(i));
            if (compare) {
                const GridCells::Rendered was = GridCells::renderCell(
                    typeCodeOf(i + 1), rs.Fields(i).Value(), renderContext(i + 1, monthFirst));
                if (was.write && was.text == v)
                    continue;
                if (!was.write && v.isEmpty())
                    continue;
            }
            QVariant value = converted(field.at(0), v, m_sNo, field);
            if (!table.isEmpty() && table.compare(sTable, Qt::CaseInsensitive) != 0) {
                // A joined table's column: its record's key is what this table stores.
                QString where = field + u" = ?"_s;
                if (!vWhere.at(1).isEmpty())
                    where += u" AND "_s + vWhere.at(1);
                platform::ado::Recordset found;
                oDb->GetRs(u"SELECT * FROM "_s + table + u" WHERE "_s + where, { value }, found);
                if (found.Eof())
                    refuse(u"No record of "_s + table + u" has "_s + field + u" = "_s
                        + shownValue(value));
                field = found.Fields(0).Name();
                const QVariant id = found.Fields(0).Value();
                value = numberValue(vb::Val(vb::IsNull(id) ? QString() : vb::CStr(id)));
            }
            flds << field;
            shown << shownValue(value);
            values << value;
        }
        if (compare && saved >= 1 && saved <= rs.RecordCount())
            rs.setAbsolutePosition(saved);

        if (!update) {
            QString names = flds.join(u", "_s);
            if (!sOtherFlds.isEmpty()) {
                const std::optional<QVariantList> others = literalList(sOtherVals);
                if (!others || others->size() != sOtherFlds.split(u',').size())
                    refuse(u"The other values are not one literal for each other field"_s);
                names += u","_s + sOtherFlds;
                for (const QVariant &o : *others) {
                    shown << shownValue(o);
                    values << o;
                }
            }
            return oDb->RecInsert(sTable, names, values);
        }
        if (flds.isEmpty())
            return 0;
        if (oDb->RecUpdate(
                sTable, flds.join(u", "_s), values, key->column + u" = ?"_s, { key->value })
            == 0)
            refuse(u"No record of "_s + sTable + u" has "_s + key->column + u" = "_s
                + shownValue(key->value));
        return 0;
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::SendData_GridRow_To_Db"_s,
            u"sTable: "_s + sTable + vb::vbCrLf + u"sLineNewFlds: "_s + flds.join(u", "_s)
                + vb::vbCrLf + u"sLineNewVals: "_s + shown.join(u", "_s) + vb::vbCrLf
                + u"vWhere: "_s + vWhere.at(0));
    }
}

} // namespace OvControls
