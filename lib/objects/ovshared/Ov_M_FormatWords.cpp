#include "objects/ovshared/Ov_M_FormatWords.h"

#include "objects/ovshared/Ov_M_Format.h"
#include "objects/ovshared/Ov_M_FormatWordsAmount.h"
#include "objects/ovshared/Ov_M_Library.h"
#include "platform/core/vb/Currency.h"
#include "platform/core/vb/Vb.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace OvObjects::Ov_M_Format {

namespace amounts {

bool isText(const QVariant &v)
{
    return v.metaType().id() == QMetaType::QString;
}

bool isCurrency(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<Currency>();
}

namespace {

bool isFloating(const QVariant &v)
{
    const int id = v.metaType().id();
    return id == QMetaType::Double || id == QMetaType::Float;
}

// The normaliser's currency result; its failure result (a plain 0) and anything else is 0.
std::int64_t normalise(const QVariant &v)
{
    const QVariant r = Fmt_Nu(v);
    return isCurrency(r) ? r.value<Currency>().raw() : 0;
}

} // namespace

Amount normalisedAmount(const QVariant &v)
{
    Amount a;
    if (isText(v)) {
        if (!vb::IsNumeric(v))
            return a;
        QString t = v.toString().trimmed();
        if (t.startsWith(QLatin1Char('-'))) {
            a.negative = true;
            t.remove(0, 1);
        }
        a.raw = normalise(t);
    } else if (isCurrency(v)) {
        const std::int64_t raw = v.value<Currency>().raw();
        a.negative = raw < 0;
        a.raw = raw == std::numeric_limits<std::int64_t>::min()
            ? normalise(-v.value<Currency>().toDouble())
            : normalise(QVariant::fromValue(Currency::fromRaw(raw < 0 ? -raw : raw)));
    } else if (isFloating(v)) {
        const double d = v.toDouble();
        a.negative = d < 0;
        a.raw = normalise(std::fabs(d));
    } else if (vb::isInteger(v) && v.metaType().id() != QMetaType::ULongLong) {
        const qlonglong n = v.toLongLong();
        a.negative = n < 0;
        a.raw = n == std::numeric_limits<qlonglong>::min() ? normalise(-static_cast<double>(n))
                                                           : normalise(n < 0 ? -n : n);
    } else {
        a.raw = normalise(v);
    }
    if (a.raw < 0) {
        a.negative = !a.negative;
        a.raw = -a.raw;
    }
    if (a.raw == 0)
        a.negative = false;
    return a;
}

} // namespace amounts

QString Fmt_AmountToText(const QVariant &nAmount, QString &sCurrency)
{
    const QString &lang = librarySettings().lang;
    if (lang == QLatin1String("es"))
        return Fmt_AmountToTextEs(nAmount, sCurrency);
    if (lang == QLatin1String("pt"))
        return Fmt_AmountToTextPt(nAmount, sCurrency);
    if (lang == QLatin1String("en"))
        return Fmt_AmountToTextEn(nAmount, sCurrency);
    return {};
}

} // namespace OvObjects::Ov_M_Format
