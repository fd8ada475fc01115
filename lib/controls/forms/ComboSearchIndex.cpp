#include "controls/forms/ComboSearchIndex.h"

#include <QAbstractItemModel>
#include <QComboBox>

#include <algorithm>
#include <numeric>

namespace OvControls {

ComboSearchIndex &ComboSearchIndex::of(QComboBox *combo)
{
    const QString name = QStringLiteral("qt_comboSearchIndex");
    if (auto *index = combo->findChild<ComboSearchIndex *>(name, Qt::FindDirectChildrenOnly))
        return *index;
    auto *index = new ComboSearchIndex(combo);
    index->setObjectName(name);
    return *index;
}

ComboSearchIndex::ComboSearchIndex(QComboBox *combo)
    : QObject(combo)
    , m_combo(combo)
{
    QAbstractItemModel *model = combo->model();
    const auto stale = [this] { m_dirty = true; };
    connect(model, &QAbstractItemModel::rowsInserted, this, stale);
    connect(model, &QAbstractItemModel::rowsRemoved, this, stale);
    connect(model, &QAbstractItemModel::rowsMoved, this, stale);
    connect(model, &QAbstractItemModel::modelReset, this, stale);
    connect(model, &QAbstractItemModel::dataChanged, this, stale);
    connect(model, &QAbstractItemModel::layoutChanged, this, stale);
}

void ComboSearchIndex::rebuild()
{
    const int count = m_combo->count();
    std::vector<QString> folded(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        folded[std::size_t(i)] = m_combo->itemText(i).toCaseFolded();
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
        [&folded](int a, int b) { return folded[std::size_t(a)] < folded[std::size_t(b)]; });
    m_folded.clear();
    m_rows = order;
    for (int row : order)
        m_folded.push_back(folded[std::size_t(row)]);
    m_lowest.assign(1, m_rows);
    for (std::size_t span = 1; span * 2 <= m_rows.size(); span *= 2) {
        const std::vector<int> &prev = m_lowest.back();
        std::vector<int> next(m_rows.size() - span * 2 + 1);
        for (std::size_t i = 0; i < next.size(); ++i)
            next[i] = std::min(prev[i], prev[i + span]);
        m_lowest.push_back(std::move(next));
    }
    m_dirty = false;
}

int ComboSearchIndex::lowestRow(std::size_t from, std::size_t to) const
{
    std::size_t level = 0;
    while ((std::size_t(2) << level) <= to - from)
        ++level;
    const std::size_t span = std::size_t(1) << level;
    return std::min(m_lowest[level][from], m_lowest[level][to - span]);
}

int ComboSearchIndex::find(const QString &prefix)
{
    if (m_dirty)
        rebuild();
    const QString key = prefix.toCaseFolded();
    const auto first = std::lower_bound(m_folded.begin(), m_folded.end(), key);
    const auto last = std::partition_point(
        first, m_folded.end(), [&key](const QString &text) { return text.startsWith(key); });
    if (first == last)
        return -1;
    return lowestRow(std::size_t(first - m_folded.begin()), std::size_t(last - m_folded.begin()));
}

} // namespace OvControls
