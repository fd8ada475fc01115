#include "objects/ovshared/Ov_M_String.h"

#include "objects/ovshared/Ov_M_Array.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <QCoreApplication>

namespace OvObjects::Ov_M_String {

namespace {

// VB's Trim: blanks only.
QString trimBlanks(const QString &s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && s.at(end - 1) == QLatin1Char(' '))
        --end;
    return s.mid(begin, end - begin);
}

} // namespace

QString Str_SplitAndGet(const QString &sText, const QVariant &vDelimiter, qint16 nIndex)
{
    const QString fail = QStringLiteral("0");
    if (sText.isEmpty() || vb::IsNull(vDelimiter) || nIndex < 0)
        return fail;
    QString delimiter;
    try {
        delimiter = vb::CStr(vDelimiter);
    } catch (const OvError &) {
        return fail;
    }
    if (delimiter.isEmpty())
        return nIndex == 0 ? sText : fail;
    // Empty fields are kept and case counts (QString::split's defaults).
    const QStringList fields = sText.split(delimiter);
    return nIndex < fields.size() ? fields.at(nIndex) : fail;
}

void Str_SplitBidimensional(const QVariant &nIndex, const QVariant &sTextToParse,
    Ov_M_Array::Array2D &vArrayToLoad, const QVariant &sSeparator)
{
    const int column = vb::CLng(nIndex);
    const QString text = vb::CStr(sTextToParse);
    const QString separator = vb::CStr(sSeparator);
    const int length = int(text.size());
    int start = 0;
    int counter = 0;
    while (start <= length) {
        ++start;
        const int found = vb::InStr(start, text, separator);
        const int chunkLength = found > start ? found - start : length;
        const QString chunk = text.mid(start - 1, chunkLength);
        vArrayToLoad.at(column, counter) = trimBlanks(chunk);
        start += int(chunk.size());
        if (chunkLength == length)
            break;
        ++counter;
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }
}

QString Str_FixedLen(qint16 nSpaces, const QString &sText, bool bAlignRight)
{
    if (nSpaces < 0)
        vb::Raise(platform::errInvalidProcedureCall);
    if (sText.isEmpty())
        return QString(nSpaces, QLatin1Char(' '));
    if (sText.size() > nSpaces)
        return sText.left(nSpaces);
    return bAlignRight ? sText.rightJustified(nSpaces, QLatin1Char(' '))
                       : sText.leftJustified(nSpaces, QLatin1Char(' '));
}

QString Str_Trim(const QString &sText)
{
    qsizetype begin = 0;
    qsizetype end = sText.size();
    while (begin < end && sText.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && sText.at(end - 1).unicode() <= 32)
        --end;
    return sText.mid(begin, end - begin);
}

bool Str_EmailIsValid(const QString &sEMail)
{
    const qsizetype at = sEMail.indexOf(QLatin1Char('@'));
    if (at < 0)
        return false;
    if (!sEMail.contains(QLatin1Char('.')))
        return false;
    if (sEMail.size() < 6)
        return false;
    const QString domain = sEMail.mid(at + 1);
    if (domain.contains(QLatin1Char('@')) || domain.contains(QLatin1Char(' '))
        || !domain.contains(QLatin1Char('.')))
        return false;
    if (sEMail.contains(QLatin1Char('"')))
        return false;
    static const QString forbidden = QStringLiteral("!#$%^&*()=+{}[]|\\;:'/?>,< ");
    for (QChar c : forbidden) {
        if (sEMail.contains(c))
            return false;
    }
    return !sEMail.contains(QLatin1String(".."));
}

} // namespace OvObjects::Ov_M_String
