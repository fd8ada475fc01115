#pragma once

#include "platform/core/vb/Currency.h"

#include <QString>

#include <array>
#include <optional>

// The bulk changes of the catalogue's listed items: the list's own bound filter, evaluated
// again over its joins at the time of the change, selects and locks the rows; the new values
// are worked out exactly and written by id in batches, all in one transaction.
namespace Kivora {
class BulkChangeList;
}

namespace Kivora::PS_F_Precio_Bulk {

// The percentage of a box: two decimals (halves to even) in the workstation's convention,
// at most 100 either way. Nothing for an empty box, a text that is no number or one out of
// range.
std::optional<Currency> percentOf(const QString &text);

// The new base price: raised, nBi + nBi × p / 100; lowered, nBi − nBi × p / 100; the step at
// four decimals, halves to even.
Currency raised(Currency bi, Currency percent);
Currency lowered(Currency bi, Currency percent);

// The ids written in one statement.
inline constexpr int kBatch = 500;

// Raises or lowers the tariffs that have a percentage (an empty or 0 one is not touched) of
// the rows the list selected. The number of rows changed. Errors raise, after the rollback.
int changePrices(
    const BulkChangeList &list, const std::array<std::optional<Currency>, 3> &percents, bool raise);

// Sets the tax rate of the products among the rows the list selected. The number of rows
// changed. Errors raise, after the rollback.
int changeTaxes(const BulkChangeList &list, Currency rate);

} // namespace Kivora::PS_F_Precio_Bulk
