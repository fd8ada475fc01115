#pragma once

#include <QString>
#include <QVariant>

namespace OvObjects::Ov_M_Array {
class Array2D;
}

// Parameter strings, fixed-width texts, trimming and the e-mail address check.
namespace OvObjects::Ov_M_String {

// Field nIndex (from 0) of sText cut at every vDelimiter; "0" when there is no such field
// (an empty text has none) or the delimiter is Null.
QString Str_SplitAndGet(const QString &sText, const QVariant &vDelimiter, qint16 nIndex);

// Splits sTextToParse at the one-character sSeparator into cells (nIndex, 0), (nIndex, 1) ...
// of vArrayToLoad, each chunk without surrounding blanks. Two separators in a row, or one at
// the start, end the splitting: the rest of the text becomes the last chunk. A chunk beyond
// the array's rows, or nIndex outside its columns, raises error 9 (chunks stored stay).
void Str_SplitBidimensional(const QVariant &nIndex, const QVariant &sTextToParse,
    Ov_M_Array::Array2D &vArrayToLoad, const QVariant &sSeparator);

// sText cut or padded with blanks to nSpaces characters (on the left with bAlignRight).
// A negative nSpaces raises error 5.
QString Str_FixedLen(qint16 nSpaces, const QString &sText = {}, bool bAlignRight = false);

// sText without the blanks and control characters (codes up to 32) at both ends.
QString Str_Trim(const QString &sText);

// The e-mail address check of the record windows.
bool Str_EmailIsValid(const QString &sEMail);

} // namespace OvObjects::Ov_M_String
