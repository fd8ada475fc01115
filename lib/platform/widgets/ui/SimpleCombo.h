#pragma once

#include <QComboBox>

class QListView;

namespace platform {

// A combo box whose list is always shown (VB's Style 1, "simple combo"): an edit line over
// the list of its items. It is a QComboBox, so the control model reads and fills it as any
// editable combo box (Text, List, ItemData, ListIndex, AddItem, Clear); its Style is 1.
// Choosing an item in the list puts its text in the edit line; a double click on an item
// chooses it and raises DblClick.
class SimpleCombo final : public QComboBox
{
    Q_OBJECT

public:
    explicit SimpleCombo(QWidget *parent = nullptr);

    QListView *listView() const { return m_list; }

    // No drop-down: the list is already there.
    void showPopup() override { }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void DblClick();

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    void placeParts();

    QListView *m_list = nullptr;
};

} // namespace platform
