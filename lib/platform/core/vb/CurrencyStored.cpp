// A stored amount read as money: apart from Currency itself, since it reads values the way the
// VB helpers do and they in turn compute with Currency.
#include "platform/core/vb/Currency.h"

#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <QVariant>

#include <cstdint>

namespace platform {

Currency Currency::fromStored(const QVariant &value)
{
    if (vb::IsEmpty(value) || vb::IsNull(value))
        return {};
    if (value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>();
    switch (vb::integerKind(value)) {
    case vb::IntegerKind::Signed:
        return whole(value.toLongLong());
    case vb::IntegerKind::Unsigned:
        if (value.toULongLong() > static_cast<std::uint64_t>(MaxWhole))
            platform::Err::raise(platform::errOverflow, QStringLiteral("Overflow"));
        return whole(static_cast<std::int64_t>(value.toULongLong()));
    case vb::IntegerKind::None:
        break;
    }
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return whole(value.toBool() ? -1 : 0);
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble());
    case QMetaType::QString:
    case QMetaType::QByteArray:
        break;
    default:
        platform::Err::raise(platform::errTypeMismatch, QStringLiteral("Type mismatch"));
    }
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return {};
    bool ok = false;
    const Currency exact = fromText(text, QLatin1Char('.'), &ok);
    if (ok)
        return exact;
    const double d = text.toDouble(&ok);
    if (!ok)
        platform::Err::raise(platform::errTypeMismatch, QStringLiteral("Type mismatch"));
    return fromDouble(d);
}

} // namespace platform
