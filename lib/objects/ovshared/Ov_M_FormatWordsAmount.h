#pragma once

// Internal to the amounts in words: reading the amount, shared by the languages'
// sources (Ov_M_FormatWordsEs.cpp, ...Pt.cpp, ...En.cpp).

#include <QVariant>

#include <cstdint>

namespace OvObjects::Ov_M_Format::amounts {

bool isText(const QVariant &v);
bool isCurrency(const QVariant &v);

struct Amount
{
    bool negative = false;
    std::int64_t raw = 0; // magnitude in ten-thousandths
};

// The amount as the normaliser reads it, with its sign held on its own: the magnitude is
// normalised, so a large negative amount meets the same cap as a positive one. Text goes to
// the normaliser as text, which reads a decimal point on a comma workstation too.
Amount normalisedAmount(const QVariant &v);

} // namespace OvObjects::Ov_M_Format::amounts
