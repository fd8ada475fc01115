#include "controls/grid/GridBands.h"

namespace OvControls::GridBands {

namespace {

bool sameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

qint64 otherOf(qint64 color)
{
    return color == k3DLight ? k3DHighlight : k3DLight;
}

} // namespace

QList<qint64> bands(const QStringList &texts, qint32 firstRecord, State &state)
{
    QList<qint64> colors;
    if (texts.isEmpty())
        return colors;
    // The colour the first row keeps from the last draw, 0 when it has none to keep.
    qint64 start = 0;
    bool kept = false;
    if (firstRecord < state.firstRecord) {
        if (firstRecord == state.firstRecord - 1) {
            start = sameText(texts.first(), state.firstValue) ? state.firstColor
                                                              : otherOf(state.firstColor);
            kept = true;
        }
    } else if (firstRecord == state.firstRecord + 1) {
        // A new grid's first page counts as a move from nothing: its start is none yet.
        start = state.secondColor;
        kept = true;
    } else if (firstRecord == state.firstRecord && state.firstColor != 0) {
        start = sameText(texts.first(), state.firstValue) ? state.firstColor
                                                          : otherOf(state.firstColor);
        kept = true;
    }
    const qint64 a = start == k3DHighlight ? k3DHighlight : k3DLight;
    const qint64 b = otherOf(a);

    colors.reserve(texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString &text = texts.at(i);
        qint64 color = 0;
        if (i == 0 && kept)
            color = a;
        else if (!sameText(text, state.lastValue))
            color = state.lastColor == a ? b : a;
        else
            color = state.lastColor == a ? a : b;
        colors.append(color);
        state.lastValue = text;
        state.lastColor = color;
        if (i == 0) {
            state.firstRecord = firstRecord;
            state.firstColor = color;
            state.firstValue = text;
        } else if (i == 1) {
            state.secondColor = color;
        }
    }
    return colors;
}

} // namespace OvControls::GridBands
