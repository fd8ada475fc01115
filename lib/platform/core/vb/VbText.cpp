// VB's text functions: comparing, searching and trimming.

#include "platform/core/vb/Vb.h"

namespace platform::vb {

int StrCompText(const QString &a, const QString &b)
{
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int InStr(int start, const QString &text, const QString &find, bool textCompare)
{
    if (start < 1)
        Raise(5);
    if (start > text.size())
        return 0;
    if (find.isEmpty())
        return start;
    const qsizetype at
        = text.indexOf(find, start - 1, textCompare ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return at < 0 ? 0 : static_cast<int>(at + 1);
}

int InStrRev(const QString &text, const QString &find, int start, bool textCompare)
{
    if (start == 0 || start < -1)
        Raise(5);
    const int len = static_cast<int>(text.size());
    if (start == -1)
        start = len;
    if (start > len)
        return 0;
    if (find.isEmpty())
        return start;
    const int from = start - static_cast<int>(find.size());
    if (from < 0)
        return 0;
    const qsizetype at
        = text.lastIndexOf(find, from, textCompare ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return at < 0 ? 0 : static_cast<int>(at + 1);
}

QString Trim(const QString &text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && text.at(e - 1) == QLatin1Char(' '))
        --e;
    return text.mid(b, e - b);
}

} // namespace platform::vb
