#pragma once

#include "controls/OvControlsExport.h"
#include "controls/forms/CalculatorEngine.h"
#include "platform/widgets/ui/Form.h"

#include <QPointer>

class QLabel;
class QPushButton;

namespace OvControls {

class Frm;

// The calculator a money or decimal field opens: it starts from the field's text and writes
// the result back with two decimals. The opener loads it, calls Setup, shows it modally and
// releases it once it has closed.
class OVCONTROLS_EXPORT Ov_F_Calculator final : public platform::Form
{
    Q_OBJECT

public:
    Ov_F_Calculator();
    ~Ov_F_Calculator() override;

    // The text box that receives the result; its text starts the display.
    void Setup(QWidget *tbx);

    void Clear();
    void Equals();
    void BackSpace();

    const CalculatorEngine &engine() const { return m_engine; }
    Frm *frm() const { return m_frm; }

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    QPushButton *addButton(const QString &name, const QString &caption, int column, int row,
        int columns = 1, int index = -1);
    void build();
    // Runs a key of the engine and shows its outcome; the focus goes back to the hidden
    // button after the keys that give it back.
    template <typename Key> void press(Key key, bool giveFocusBack = true);
    void refresh();
    void refocus();
    void onKeyDown(int &keyCode, int &shift);
    void onKeyPress(int &keyAscii);
    void onTool(const QString &tool);
    void askVatRate();
    void insertResult();

    CalculatorEngine m_engine;
    Frm *m_frm = nullptr;
    QPointer<QWidget> m_target;
    QLabel *m_screen = nullptr;
    QLabel *m_mem = nullptr;
    QPushButton *m_focusEqual = nullptr;
    int m_top = 0; // twips: where the toolbar ends
};

} // namespace OvControls
