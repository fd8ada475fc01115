#pragma once

#include "platform/widgets/ui/Form.h"

#include <functional>

namespace platform {
class Bar;
}

namespace OvControls {
class Frm;
}

namespace Kivora {

// The main window: the MDI frame with its form manager and the status band. Its menus,
// tools and periodic tasks come with the main window's own code.
class AA_F final : public platform::MdiForm
{
    Q_OBJECT

public:
    AA_F();
    ~AA_F() override;

    OvControls::Frm *frm() const { return m_frm; }
    platform::Bar *ab() const { return m_ab; }

    // Shows the window maximised, captioned with the company's name.
    void showMain();

protected:
    void Form_Unload(int &Cancel) override;

private:
    platform::Bar *m_ab = nullptr;
    OvControls::Frm *m_frm = nullptr;

    // Menus, toolbar and commands
public:
    // Opens a module by its key with its parameter; nothing happens until the program sets it.
    std::function<void(const QString &sModuleKey, const QString &sParam)> launcher;
    // Run at every activation; empty until the reminders are built.
    std::function<void()> remindersCheck;
    // A pull-down of the bar is open.
    bool bMenuOpen = false;
    // A timer pass runs: the close waits for it, at most kTimerWaitSeconds.
    bool bTimerBusy = false;
    static constexpr int kTimerWaitSeconds = 30;

    // The entry's key decides: the window's own commands, else the module of the same key.
    void ab_ToolClick(const QString &tool);
    void toggleToolbar();
    // An entry's module key: its key without the first two characters, in lower case.
    static QString moduleKey(const QString &tool);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int &Cancel, int UnloadMode) override;

private:
    void buildBar();
    void dispatch(const QString &tool);
    void setPictures();
    void loadMenu();
    void setMenu(const QString &sBand, const QString &sTool, const QString &sShortcut,
        const QString &sDescription);
    void onBandOpen(const QString &band, bool &cancel);
    void onBandClose(const QString &band);
    void waitForTimerPass();
    bool closeChildren();
    void startUpdater();
    bool m_employeeChecked = false;
    bool m_closing = false;
};

} // namespace Kivora
