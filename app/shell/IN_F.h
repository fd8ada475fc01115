#pragma once

#include "platform/widgets/ui/Form.h"

#include <QStringList>

class QFrame;
class QLabel;
class QLineEdit;

namespace OvControls {
class Frm;
}

namespace platform {
class Bar;
}

namespace Kivora {

// "Navegador Internet": an address bar with back, forward, stop and refresh. The program has
// no web engine of its own: every page opens in the desktop's browser, and the window keeps
// the addresses it handed over, which back and forward walk again. Only web addresses
// (http, https) are handed on; the window itself stays on its blank page.
class IN_F final : public platform::Form
{
    Q_OBJECT

public:
    IN_F();
    ~IN_F() override;

    OvControls::Frm *frm() const { return m_frm; }
    QLineEdit *txAddress() const { return m_address; }
    // The addresses handed over, oldest first, and the one shown now (-1 before the first).
    QStringList history() const { return m_history; }
    int historyIndex() const { return m_current; }

    void ab_ToolClick(const QString &tool);
    void ab_ToolGotFocus(const QString &tool);
    void ab_ToolLostFocus(const QString &tool);
    // Hands the address to the desktop's browser; an empty one leaves the blank page. False
    // when nothing was handed over.
    bool Navigate(const QString &address);

    // The search text of an "encode:" parameter as it goes into a web address.
    static QString encodeSearchText(const QString &text);
    // The address the desktop's browser would get for a typed one; empty for an address that
    // is not a web address. A bare host gets "https://".
    static QString webAddress(const QString &typed);

    // Part 0 of the module parameter while the window loads.
    static QString sBrowserUrl;

    platform::Bar *ab = nullptr;
    QFrame *fr = nullptr;
    QLabel *browser = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int &Cancel, int UnloadMode) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool hand(const QString &address);
    void showPage(const QString &address);
    void placeBrowser();

    OvControls::Frm *m_frm = nullptr;
    QLineEdit *m_address = nullptr;
    QStringList m_history;
    int m_current = -1;
    bool m_closing = false;
};

} // namespace Kivora
