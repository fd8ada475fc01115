#pragma once

#include <QString>
#include <QVariant>

// Money amounts in words. The amount is a number, or text holding one; the currency is the
// singular name of the unit, whose plural is made by appending "s".
namespace OvObjects::Ov_M_Format {

// In the library language ("es", "pt" or "en", compared exactly); the empty text for any
// other language and before the library set-up.
QString Fmt_AmountToText(const QVariant &nAmount, QString &sCurrency);

// Spanish: "doce euros con cincuenta". sCurrency is lower-cased in place. Amounts of 10^12
// and more come back as digits. Text that is not a number raises error 13.
QString Fmt_AmountToTextEs(const QVariant &nAmount, QString &sCurrency);

// Portuguese: "doze euros e cinqüenta centavos"; the currency keeps its letter case. Zero,
// and anything that is not a number, gives the empty text.
QString Fmt_AmountToTextPt(const QVariant &nAmount, const QString &sCurrency);

// English: "twelve euros and fifty cents". Null and text that is not a number give the empty
// text. Whole amounts of 10^18 and more raise error 9 (error 6 when far larger still).
QString Fmt_AmountToTextEn(const QVariant &nAmount, const QString &sCurrency);

} // namespace OvObjects::Ov_M_Format
