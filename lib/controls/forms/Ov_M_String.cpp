#include "controls/forms/Ov_M_String.h"

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace OvControls::Ov_M_String {

namespace {

// Case of one character, never more: VB's UCase keeps the length of the text.
QString upperEach(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = c.toUpper();
    return out;
}

// Lower-case and upper-case Windows-1252 codes of ñ and the vowels with an acute accent.
constexpr std::array<std::pair<int, int>, 6> kAccentedPairs { {
    { 241, 209 }, // ñ Ñ
    { 225, 193 }, // á Á
    { 233, 201 }, // é É
    { 237, 205 }, // í Í
    { 243, 211 }, // ó Ó
    { 250, 218 }, // ú Ú
} };

} // namespace

QString Str_ProperCase(const QString &sText)
{
    QString result;
    result.reserve(sText.size());
    bool capital = true;
    for (const QChar c : sText) {
        result += capital ? c.toUpper() : c.toLower();
        // No events are handled here: a box's focus-out proper-cases its text while the click
        // that moved the focus is still on its way, and its window may be closing.
        capital = c == u' ' || c == u'.';
    }
    static const std::array<std::pair<QString, QString>, 6> smallWords { {
        { u" Y "_s, u" y "_s },
        { u" A "_s, u" a "_s },
        { u" De "_s, u" de "_s },
        { u" Con "_s, u" con "_s },
        { u" En "_s, u" en "_s },
        { u" Por "_s, u" por "_s },
    } };
    for (const auto &[from, to] : smallWords)
        result.replace(from, to, Qt::CaseSensitive);
    return result;
}

QString Str_AccentsOut(QString &sText, bool bUCase)
{
    static const std::array<std::pair<QChar, QChar>, 10> accents { {
        { QChar(u'á'), u'a' },
        { QChar(u'é'), u'e' },
        { QChar(u'í'), u'i' },
        { QChar(u'ó'), u'o' },
        { QChar(u'ú'), u'u' },
        { QChar(u'Á'), u'A' },
        { QChar(u'É'), u'E' },
        { QChar(u'Í'), u'I' },
        { QChar(u'Ó'), u'O' },
        { QChar(u'Ú'), u'U' },
    } };
    QString text = sText;
    for (const auto &[from, to] : accents)
        text.replace(from, to, Qt::CaseSensitive);
    if (bUCase)
        text = upperEach(text);
    sText = text;
    return text;
}

void Str_CaseKey(int &nKeyAscii, bool bUpper)
{
    if (bUpper) {
        if (nKeyAscii >= 97 && nKeyAscii <= 122) {
            nKeyAscii -= 32;
            return;
        }
        for (const auto &[lower, upper] : kAccentedPairs) {
            if (nKeyAscii == lower) {
                nKeyAscii = upper;
                return;
            }
        }
    } else {
        if (nKeyAscii >= 65 && nKeyAscii <= 90) {
            nKeyAscii += 32;
            return;
        }
        for (const auto &[lower, upper] : kAccentedPairs) {
            if (nKeyAscii == upper) {
                nKeyAscii = lower;
                return;
            }
        }
    }
}

} // namespace OvControls::Ov_M_String
