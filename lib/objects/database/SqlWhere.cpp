#include "objects/database/SqlWhere.h"

#include "platform/core/sql/SqlLexer.h"
#include "platform/core/sql/SqlQuote.h"

#include <QMetaType>

using namespace Qt::StringLiterals;

namespace OvObjects {

namespace {

// Whether the condition has an OR (or XOR) outside parentheses, quoted values, quoted names
// and comments: joined with AND as it stands, it would mean something else.
bool needsParentheses(const QString &condition)
{
    int depth = 0;
    for (const platform::sql::Segment &s : platform::sql::segments(condition)) {
        if (s.kind != platform::sql::Kind::Code)
            continue;
        const QString code = s.text(condition).toUpper();
        for (qsizetype i = 0; i < code.size(); ++i) {
            const QChar c = code.at(i);
            if (c == u'(') {
                ++depth;
            } else if (c == u')') {
                --depth;
            } else if (depth == 0 && (c == u'O' || c == u'X' || c == u'|')) {
                const auto word = [&](QStringView w) {
                    if (code.mid(i, w.size()) != w)
                        return false;
                    const bool startOk
                        = i == 0 || !(code.at(i - 1).isLetterOrNumber() || code.at(i - 1) == u'_');
                    const qsizetype after = i + w.size();
                    const bool endOk = after >= code.size()
                        || !(code.at(after).isLetterOrNumber() || code.at(after) == u'_');
                    return startOk && endOk;
                };
                if (word(u"OR") || word(u"XOR") || code.mid(i, 2) == u"||"_s)
                    return true;
            }
        }
    }
    return false;
}

QString literal(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return u"NULL"_s;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? u"1"_s : u"0"_s;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return v.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'g', 17);
    default:
        return platform::sql::quote(v.toString());
    }
}

} // namespace

SqlWhere::SqlWhere(const QString &condition, const QVariantList &values)
{
    add(condition, values);
}

SqlWhere &SqlWhere::add(const QString &condition, const QVariantList &values)
{
    const QString c = condition.trimmed();
    if (c.isEmpty())
        return *this;
    m_parts.append(c);
    m_values.append(values);
    return *this;
}

SqlWhere &SqlWhere::add(const SqlWhere &other)
{
    m_parts.append(other.m_parts);
    m_values.append(other.m_values);
    return *this;
}

void SqlWhere::clear()
{
    m_parts.clear();
    m_values.clear();
}

QString SqlWhere::text() const
{
    if (m_parts.size() == 1)
        return m_parts.constFirst();
    QStringList joined;
    for (const QString &p : m_parts)
        joined << (needsParentheses(p) ? u"("_s + p + u")"_s : p);
    return joined.join(u" AND "_s);
}

QString SqlWhere::clause() const
{
    return isEmpty() ? QString() : u" WHERE "_s + text();
}

QString SqlWhere::andClause() const
{
    if (isEmpty())
        return {};
    // After the caller's own condition a lone OR would take the caller's part with it.
    const QString t = text();
    return u" AND "_s + (m_parts.size() == 1 && needsParentheses(t) ? u"("_s + t + u")"_s : t);
}

QString SqlWhere::inlined() const
{
    const QString sql = text();
    QString out;
    qsizetype next = 0;
    for (const platform::sql::Segment &s : platform::sql::segments(sql)) {
        const QString part = s.text(sql);
        if (s.kind != platform::sql::Kind::Code) {
            out += part;
            continue;
        }
        for (const QChar c : part) {
            if (c == u'?' && next < m_values.size())
                out += literal(m_values.at(next++));
            else
                out += c;
        }
    }
    return out;
}

} // namespace OvObjects
