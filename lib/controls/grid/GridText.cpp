#include "controls/grid/GridText.h"

#include "platform/core/sql/SqlLexer.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <array>

using namespace Qt::StringLiterals;

namespace OvControls::GridText {

namespace {

constexpr auto kCi = Qt::CaseInsensitive;

// The text as its statement code: every character of a quoted value, a quoted name or a
// comment becomes NUL, so that searches and counts see only the statement itself. The
// positions stay those of the text.
QString codeOnly(const QString &text)
{
    QString out = text;
    for (const platform::sql::Segment &seg : platform::sql::segments(text)) {
        if (seg.kind == platform::sql::Kind::Code)
            continue;
        for (qsizetype i = seg.start; i < seg.end(); ++i)
            out[i] = QChar(u'\0');
    }
    return out;
}

// Per position of a code text, how deep it stands inside ( ) and [ ] (the opening and the
// closing character stand outside; more closing than opening characters count as 0).
QList<int> depths(const QString &code)
{
    QList<int> d(code.size(), 0);
    int depth = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == u'(' || c == u'[') {
            d[i] = depth++;
        } else {
            if ((c == u')' || c == u']') && depth > 0)
                --depth;
            d[i] = depth;
        }
    }
    return d;
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// The first find at or after from that stands outside parentheses and brackets; a word also
// needs no letter, digit or "_" on either side. -1 when none.
qsizetype findTop(
    const QString &code, const QList<int> &depth, const QString &find, qsizetype from, bool word)
{
    for (qsizetype at = code.indexOf(find, from, kCi); at >= 0;
         at = code.indexOf(find, at + 1, kCi)) {
        if (depth.at(at) != 0)
            continue;
        if (word) {
            const qsizetype end = at + find.size();
            if ((at > 0 && isWordChar(code.at(at - 1)))
                || (end < code.size() && isWordChar(code.at(end))))
                continue;
        }
        return at;
    }
    return -1;
}

// The text without every whole word w that stands in its statement code.
QString withoutWord(const QString &text, const QString &w)
{
    QString out = text;
    for (;;) {
        const QString code = codeOnly(out);
        const qsizetype at = findTop(code, QList<int>(code.size(), 0), w, 0, true);
        if (at < 0)
            return out;
        out.remove(at, w.size());
    }
}

// The SELECT list of a statement: after SELECT (after the TOP count when there is one), up
// to FROM, DISTINCTROW and DISTINCT removed.
QString selectList(const QString &sql)
{
    const QString code = codeOnly(sql);
    const QList<int> depth = depths(code);
    const qsizetype select = findTop(code, depth, u"SELECT"_s, 0, true);
    if (select < 0)
        return {};
    qsizetype start = select + 6;
    qsizetype from = findTop(code, depth, u"FROM"_s, start, true);
    if (from < 0)
        from = sql.size();
    const qsizetype top = code.indexOf(u" TOP "_s, start - 1, kCi);
    if (top >= 0 && top < from && depth.at(top) == 0) {
        // The blank after the count: at or after 4 characters past "TOP".
        const qsizetype blank = code.indexOf(u' ', top + 1 + 4);
        start = blank < 0 || blank >= from ? from : blank + 1;
    }
    QString list = sql.mid(start, from - start);
    list = withoutWord(list, u"DISTINCTROW"_s);
    return withoutWord(list, u"DISTINCT"_s);
}

// The list cut at the commas outside parentheses, brackets, quotes and comments. A blank
// list has no items.
QStringList items(const QString &list)
{
    if (list.trimmed().isEmpty())
        return {};
    const QString code = codeOnly(list);
    const QList<int> depth = depths(code);
    QStringList out;
    qsizetype from = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        if (code.at(i) == u',' && depth.at(i) == 0) {
            out.append(list.mid(from, i - from));
            from = i + 1;
        }
    }
    out.append(list.mid(from));
    return out;
}

QString withoutBlanks(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (!c.isSpace())
            out.append(c);
    }
    return out;
}

const std::array<QString, 7> kFunctions
    = { u"IF("_s, u"CSTR("_s, u"FORMAT("_s, u"RIGHT("_s, u"LEFT("_s, u"VAL("_s, u"SUM("_s };

// Where the earliest of the functions begins in the code of an expression; -1 when none.
qsizetype firstFunction(const QString &code)
{
    qsizetype first = -1;
    for (const QString &f : kFunctions) {
        const qsizetype at = code.indexOf(f, 0, kCi);
        if (at >= 0 && (first < 0 || at < first))
            first = at;
    }
    return first;
}

// Mid(text, start, length) of VB, from 0, a negative length counting as none.
QString midOf(const QString &text, qsizetype start, qsizetype length)
{
    return text.mid(start, length < 0 ? 0 : length);
}

} // namespace

QString SQL_CutBetween(
    QString &sSource, const QString &sFrom, const QString &sTo, const QString &sInsert, bool bOnce)
{
    sSource = vb::Trim(sSource);
    if (sFrom.isEmpty())
        return sSource;
    // An insert that holds sFrom itself would be found again for ever: the search then goes
    // on after it.
    const bool insertHoldsFrom = sInsert.contains(sFrom, kCi);
    qsizetype searchFrom = 0;
    for (;;) {
        const qsizetype p = sSource.indexOf(sFrom, searchFrom, kCi);
        if (p < 0)
            break;
        const qsizetype a = sTo.isEmpty() ? -1 : sSource.indexOf(sTo, p + sFrom.size(), kCi);
        if (a >= 0)
            sSource = sSource.left(p) + sInsert + sSource.mid(a + 1);
        else
            sSource = sSource.left(p);
        if (bOnce || a < 0)
            break;
        searchFrom = insertHoldsFrom ? p + sInsert.size() : 0;
    }
    return sSource;
}

DbFields dbFields(const QString &sql, const QString &replaceList)
{
    DbFields out;
    if (isCrosstab(sql)) {
        out.transform = true;
        return out;
    }
    const QStringList entries
        = replaceList.isEmpty() ? QStringList() : replaceList.split(QLatin1Char(','));
    qsizetype next = 0;
    for (const QString &item : items(selectList(vb::Trim(sql)))) {
        const QString code = codeOnly(item);
        const qsizetype as = findTop(code, depths(code), u" AS "_s, 0, false);
        const QString expr = as < 0 ? item : item.left(as);
        const QString exprCode = code.left(expr.size());
        const qsizetype fn = firstFunction(exprCode);
        QString field;
        if (fn >= 0 && next < entries.size()) {
            const QString entry = entries.at(next++).trimmed();
            if (entry.isEmpty())
                out.incompleteReplace = true;
            else
                field = withoutBlanks(expr.left(fn) + entry).toUpper();
        } else if (exprCode.contains(u"IF("_s, kCi)) {
            field = u"null"_s;
        } else {
            field = withoutBlanks(expr).toUpper();
        }
        out.fields.append(field);
    }
    return out;
}

QStringList aliases(const QString &selectPart, const Translator &translate)
{
    if (selectPart.isEmpty())
        return {};
    QStringList pieces = selectPart.split(u" AS "_s, Qt::KeepEmptyParts, kCi);
    qsizetype stored = 0;
    for (const QString &piece : QStringList(pieces)) {
        const qsizetype p = piece.indexOf(QLatin1Char('['));
        if (p < 0)
            continue;
        const qsizetype q = vb::Trim(piece).indexOf(QLatin1Char(']')) + 1; // from 1, 0: none
        const QString alias = vb::Trim(midOf(piece, p + 1, q - 2));
        QString title = translate ? translate(alias) : alias;
        title.remove(QLatin1Char('&'));
        pieces[stored++] = title;
    }
    pieces.removeLast();
    return pieces;
}

QString withTitles(const QString &sql, const QStringList &titles, bool *ok)
{
    if (ok)
        *ok = false;
    QStringList found;
    for (qsizetype from = 0;;) {
        const qsizetype open = sql.indexOf(QLatin1Char('['), from);
        if (open < 0)
            break;
        const qsizetype close = sql.indexOf(QLatin1Char(']'), open);
        if (close < 0)
            return sql;
        found.append(sql.mid(open + 1, close - open - 1));
        from = close + 1;
    }
    if (titles.size() > found.size())
        return sql;
    QString out = sql;
    for (qsizetype d = 0; d < titles.size(); ++d)
        out.replace(u'[' + found.at(d) + u']', u'[' + titles.at(d) + u']', kCi);
    if (ok)
        *ok = true;
    return out;
}

QString build(const QString &sql, const QString &selectTop, const QString &where, QString &orderBy,
    const GetPart &getPart)
{
    const QString s = vb::Trim(sql);
    QString list = getPart(s, 0);
    const QString fromPart = getPart(s, 1);
    const QString wherePart = getPart(s, 2);
    const QString orderPart = getPart(s, 3);
    const QString groupPart = getPart(s, 4);

    if (!s.contains(u" TOP "_s, kCi)) {
        list = selectTop + u' ' + list;
    } else if (!selectTop.isEmpty()) {
        const QString trimmed = vb::Trim(list);
        const qsizetype blank = trimmed.indexOf(QLatin1Char(' '), 4); // position 5 from 1
        list = selectTop + u' ' + (blank < 0 ? QString() : trimmed.mid(blank));
    }

    const auto present = [](const QString &part) { return !vb::Trim(part).isEmpty(); };
    QString wherePiece;
    if (present(where))
        wherePiece = u" WHERE "_s + where;
    else if (present(wherePart))
        wherePiece = u" WHERE "_s + wherePart;
    const QString groupPiece = present(groupPart) ? u" GROUP BY "_s + groupPart : QString();

    if (orderBy.contains(QLatin1Char('(')))
        orderBy.clear();
    QString orderPiece;
    if (present(orderBy))
        orderPiece = u" ORDER BY "_s + orderBy;
    else if (present(orderPart))
        orderPiece = u" ORDER BY "_s + orderPart;
    orderPiece.remove(u"DISTINCTROW"_s, kCi);
    orderPiece.remove(u"DISTINCT"_s, kCi);

    return u"SELECT "_s + list + u" FROM "_s + fromPart + u' ' + wherePiece + u' ' + groupPiece
        + u' ' + orderPiece;
}

QString monthTitle(const QString &title)
{
    static const std::array<QString, 12> kMonths = { u"Ene"_s, u"Feb"_s, u"Mar"_s, u"Abr"_s,
        u"May"_s, u"Jun"_s, u"Jul"_s, u"Ago"_s, u"Sep"_s, u"Oct"_s, u"Nov"_s, u"Dic"_s };
    double value = 0;
    try {
        value = vb::Val(title);
    } catch (const platform::OvError &) {
        return title;
    }
    for (int m = 1; m <= 12; ++m) {
        if (value == m)
            return kMonths.at(m - 1);
    }
    return title;
}

bool isCrosstab(const QString &sql)
{
    return sql.contains(u"TRANSFORM"_s, kCi);
}

qsizetype markerCount(const QString &sql)
{
    qsizetype n = 0;
    for (const platform::sql::Segment &seg : platform::sql::segments(sql)) {
        if (seg.kind == platform::sql::Kind::Code)
            n += seg.text(sql).count(u'?');
    }
    return n;
}

} // namespace OvControls::GridText
