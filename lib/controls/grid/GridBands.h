#pragma once

#include "controls/OvControlsExport.h"

#include <QList>
#include <QString>
#include <QStringList>

// The bands of a grid page: runs of equal texts in the colour column, alternating between two
// desktop colours, the start taken from the page drawn before. No widget, no grid.
namespace OvControls::GridBands {

inline constexpr qint64 k3DLight = 0x80000016;
inline constexpr qint64 k3DHighlight = 0x80000014;

// What a draw leaves for the next one. A colour of 0 and an empty text stand for "none yet",
// as a new grid has.
struct State
{
    QString lastValue; // the colour column's text in the last row painted
    qint64 lastColor = 0; // the colour of that row
    qint32 firstRecord = 0; // the record shown first on the page last drawn
    QString firstValue; // its text
    qint64 firstColor = 0; // its colour
    qint64 secondColor = 0; // the colour of the second row then
};

// The colour of each row for the texts of the rows painted (row 1 first), on a page whose first
// row shows record firstRecord (1-based). Texts that differ only in letter case are one band.
// A page moved by one record from the last draw, or drawn again where it was, keeps the colours
// its rows had; after a longer jump the first row starts from the last row painted before.
// state is read and then left as the next draw needs it.
OVCONTROLS_EXPORT QList<qint64> bands(const QStringList &texts, qint32 firstRecord, State &state);

} // namespace OvControls::GridBands
