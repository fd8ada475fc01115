#include "platform/core/sql/SqlQuote.h"

namespace platform::sql {

QString escape(const QString &value)
{
    QString out;
    out.reserve(value.size() + 8);
    for (const QChar c : value) {
        if (c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        else if (c == QLatin1Char('\''))
            out += QLatin1Char('\'');
        out += c;
    }
    return out;
}

QString quote(const QString &value)
{
    return QLatin1Char('\'') + escape(value) + QLatin1Char('\'');
}

QString quoteName(const QString &name)
{
    QString out = name;
    out.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + out + QLatin1Char('`');
}

QString likePattern(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString likePattern(const QString &text, LikeMode mode)
{
    if (mode == LikeMode::Itself)
        return likePattern(text);
    QString out;
    out.reserve(text.size() + 8);
    bool wildcard = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('[') || c == QLatin1Char(']'))
            continue;
        if (c == QLatin1Char('*')) {
            out += QLatin1Char('%');
            wildcard = true;
            continue;
        }
        if (c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    if (!wildcard)
        out += QLatin1Char('%');
    return out;
}

} // namespace platform::sql
