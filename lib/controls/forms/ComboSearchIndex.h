#pragma once

#include "controls/OvControlsExport.h"

#include <QObject>
#include <QString>

#include <vector>

class QComboBox;

namespace OvControls {

// The first item of a combo whose text begins with a prefix, without regard to case, found
// in logarithmic time: the folded texts sorted, with the lowest row over any run of them. The
// index lives in the combo and is rebuilt when its list changes.
class OVCONTROLS_EXPORT ComboSearchIndex final : public QObject
{
    Q_OBJECT

public:
    // The index of the combo, made on first use.
    static ComboSearchIndex &of(QComboBox *combo);

    // The row of the first item that begins with prefix; -1 when none.
    int find(const QString &prefix);

private:
    explicit ComboSearchIndex(QComboBox *combo);
    void rebuild();
    int lowestRow(std::size_t from, std::size_t to) const;

    QComboBox *m_combo;
    bool m_dirty = true;
    std::vector<QString> m_folded; // sorted
    std::vector<int> m_rows; // the row of each sorted text
    std::vector<std::vector<int>> m_lowest; // m_lowest[k][i]: lowest row of m_rows[i, i + 2^k)
};

} // namespace OvControls
