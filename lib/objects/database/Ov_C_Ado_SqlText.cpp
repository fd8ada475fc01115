// Text work on SQL: a SELECT split into its clauses, display expressions for the stored
// dates, times and amounts, and the split of a comma list of SQL values.
#include "objects/database/Ov_C_Ado.h"

#include "objects/database/Ov_M.h"
#include "platform/core/sql/SqlLexer.h"
#include "platform/core/sql/SqlQuote.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <algorithm>

namespace OvObjects {

using namespace Qt::StringLiterals;

namespace {

struct Mark
{
    qsizetype pos;
    int keyword; // index into kKeywords
};

const QString kKeywords[] = { u"FROM"_s, u"WHERE"_s, u"GROUP BY"_s, u"ORDER BY"_s };

// Where the clause keywords stand in the statement text itself: a keyword inside a quoted
// value or a comment belongs to that value, not a clause of the statement.
QList<Mark> clauseMarks(const QString &sql)
{
    QList<Mark> marks;
    for (const platform::sql::Segment &seg : platform::sql::segments(sql)) {
        if (seg.kind != platform::sql::Kind::Code)
            continue;
        const QString code = sql.mid(seg.start, seg.length);
        for (int k = 0; k < 4; ++k) {
            for (qsizetype at = code.indexOf(kKeywords[k]); at >= 0;
                 at = code.indexOf(kKeywords[k], at + kKeywords[k].size()))
                marks.append({ seg.start + at, k });
        }
    }
    std::sort(
        marks.begin(), marks.end(), [](const Mark &a, const Mark &b) { return a.pos < b.pos; });
    return marks;
}

// The text with every occurrence of the keyword in its statement text removed.
QString withoutKeyword(const QString &text, const QString &keyword)
{
    QString out;
    for (const platform::sql::Segment &seg : platform::sql::segments(text)) {
        QString run = text.mid(seg.start, seg.length);
        if (seg.kind == platform::sql::Kind::Code)
            run.remove(keyword);
        out += run;
    }
    return out;
}

} // namespace

QString Ov_C_Ado::SQL_GetPart(const QString &sSQL_Treated, int PartToGet)
{
    Ov_M::CallScope scope;
    try {
        if (sSQL_Treated.isEmpty())
            return {};
        const QString sql = vb::Trim(sSQL_Treated);
        const QList<Mark> marks = clauseMarks(sql);

        // Chunks between the marks, numbered from 0 (the text before the first mark).
        QStringList chunks;
        qsizetype from = 0;
        for (const Mark &m : marks) {
            chunks.append(sql.mid(from, m.pos - from));
            from = m.pos;
        }
        chunks.append(sql.mid(from));
        const auto has = [&](int keyword) {
            return std::any_of(
                marks.cbegin(), marks.cend(), [&](const Mark &m) { return m.keyword == keyword; });
        };
        const auto chunk = [&](int i) {
            if (i >= chunks.size())
                platform::Err::raise(platform::errSubscriptOutOfRange, u"Subscript out of range"_s);
            return chunks.at(i);
        };

        const QString selectClause = withoutKeyword(chunk(0), u"SELECT"_s);
        const QString fromClause = withoutKeyword(chunk(1), kKeywords[0]);
        int next = 2;
        QString whereClause;
        QString groupClause;
        QString orderClause;
        if (has(1))
            whereClause = withoutKeyword(chunk(next++), kKeywords[1]);
        if (has(2))
            groupClause = withoutKeyword(chunk(next++), kKeywords[2]);
        if (has(3))
            orderClause = withoutKeyword(chunk(next++), kKeywords[3]);

        switch (PartToGet) {
        case sp_Select:
            return selectClause;
        case sp_From:
            return fromClause;
        case sp_Where:
            return whereClause;
        case sp_Group:
            return groupClause;
        case sp_Order:
            return orderClause;
        default:
            return {};
        }
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::SQL_GetPart"_s, QString());
    }
}

QString Ov_C_Ado::FormatField_Date(const QString &sYYYYMMDD)
{
    const QString &f = sYYYYMMDD;
    const bool monthFirst = Lang() == u"en"_s;
    const QString first = monthFirst ? u",5,2)"_s : u",7,2)"_s;
    const QString second = monthFirst ? u",7,2)"_s : u",5,2)"_s;
    return u" cast(concat(mid("_s + f + first + u",'-',mid("_s + f + second + u",'-',mid("_s + f
        + u",1,4)) AS CHAR(10)) "_s;
}

QString Ov_C_Ado::FormatField_Time(const QString &sHHMM)
{
    const QString &f = sHHMM;
    return u" cast( concat(mid(LPAD("_s + f + u",4,'0'),1,2),':',mid(LPAD("_s + f
        + u",4,'0'),3,4)) AS CHAR(5)) "_s;
}

// Whole years, else whole months, else days, as a calendar counts them: a patient born in
// December is 0 years old in January, and 1 year old only from the birthday on.
QString Ov_C_Ado::FormatField_Age(const QString &sBirthdayYYYYMMDD)
{
    const QString born = u"cast("_s + sBirthdayYYYYMMDD + u" as date)"_s;
    const QString years = u"timestampdiff(year, "_s + born + u", curdate())"_s;
    const QString months = u"timestampdiff(month, "_s + born + u", curdate())"_s;
    const QString days = u"datediff(curdate(), "_s + born + u")"_s;
    const auto unit = [this](const QString &spanish) -> QString {
        return u", ' "_s + platform::sql::escape(Translate(spanish)) + u"')"_s;
    };
    return u" if("_s + years + u" > 0, concat("_s + years + unit(u"año/s"_s) + u", if("_s + months
        + u" > 0, concat("_s + months + unit(u"mes/es"_s) + u", concat("_s + days + unit(u"día/s"_s)
        + u")) "_s;
}

QString Ov_C_Ado::FormatField_RoundMoney(const QString &sValue)
{
    return u"replace(if(abs("_s + sValue + u")<0.1, 0, "_s + sValue + u"),',','')"_s;
}

// Items of a comma list of SQL values (or names), trimmed of blanks. A comma inside a quoted
// value, a comment or parentheses (a function's arguments) does not end an item.
QStringList Ov_C_Ado::SplitLocal(const QString &sList)
{
    QStringList items;
    QString current;
    int depth = 0;
    for (const platform::sql::Segment &seg : platform::sql::segments(sList)) {
        const QString run = sList.mid(seg.start, seg.length);
        if (seg.kind != platform::sql::Kind::Code) {
            current += run;
            continue;
        }
        for (const QChar c : run) {
            if (c == QLatin1Char('(')) {
                ++depth;
            } else if (c == QLatin1Char(')')) {
                depth = std::max(0, depth - 1);
            } else if (c == QLatin1Char(',') && depth == 0) {
                items.append(vb::Trim(current));
                current.clear();
                continue;
            }
            current += c;
        }
    }
    items.append(vb::Trim(current));
    return items;
}

} // namespace OvObjects
