#pragma once

#include "controls/OvControlsExport.h"
#include "platform/widgets/ui/Form.h"

#include <QPointer>

#include <array>

class QLabel;
class QPlainTextEdit;

namespace OvControls {

class Frm;

// The stock texts of the workstation, six to a page, numbered 00 to 101: the user edits them
// in place and appends one to a text field. Edits are saved when the page changes and when
// the window closes. The opener loads it, calls Setup, shows it modally and releases it.
class OVCONTROLS_EXPORT Ov_F_Macro final : public platform::Form
{
    Q_OBJECT

public:
    static constexpr int kPerPage = 6;
    static constexpr int kLastNumber = 101;
    static constexpr int kLastFirst = 96; // the first number of the last page

    Ov_F_Macro();
    ~Ov_F_Macro() override;

    // The text box or combo box that receives the chosen macro.
    void Setup(QWidget *Ctl);

    void PageMove(bool back);
    // Appends macro n of the page to the target and closes the window.
    void InsertMacro(int n);

    int firstNumber() const { return m_first; }
    Frm *frm() const { return m_frm; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &Cancel) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void LoadMacros();
    void SaveMacros();
    QString keyOf(int i) const;
    void focusFirst();
    void onKeyUp(int &keyCode, int &shift);

    Frm *m_frm = nullptr;
    QPointer<QWidget> m_tb;
    QPointer<QWidget> m_cb;
    qint16 m_first = 0;
    QString m_ini;
    std::array<QPlainTextEdit *, kPerPage> m_macros {};
    std::array<QLabel *, kPerPage> m_numbers {};
};

} // namespace OvControls
