#pragma once

#include "AA_Shell.h"

#include "platform/widgets/ui/Form.h"

#include <functional>
#include <stop_token>

namespace Kivora {

// The main window: the MDI frame with its form manager and the status band. Its menus,
// tools and periodic tasks come with the main window's own code.
class AA_F final : public platform::MdiForm, public Shell
{
    Q_OBJECT

public:
    AA_F();
    ~AA_F() override;

    platform::Form *mainWidget() override { return this; }
    OvControls::Frm *frm() const override { return m_frm; }
    platform::Bar *ab() const override { return m_ab; }

    // Shows the window maximised, captioned with the company's name.
    void showMain();

    // Status bar and periodic tasks
public:
    // What the periodic tasks use of later subsystems: app/main fills the slots, tests fill
    // them with fakes. An empty slot does nothing.
    enum class ShopImport { Imported, Failed, Busy, Cancelled };
    struct PeriodicServices
    {
        // Made on the UI thread for the archive zipFile, run on a worker thread; gives up
        // when stop is requested, and says why it failed.
        using BackupJob = std::function<bool(std::stop_token stop, QString *failure)>;
        std::function<BackupJob(const QString &zipFile)> createBackup;
        std::function<ShopImport()> importMovements;
        // Removes what killed backups left in the backup folder.
        std::function<void(const QString &folder)> removeStaleBackups;
        // The generic client's id, 0 for none; empty: the database's.
        std::function<qint64()> genericClient;
    };
    static PeriodicServices &services();

    void setStatusBar();
    // One pass of the 10-second timer; a pass never starts inside another.
    void Frm_evtTimer();
    bool timerBusy() const { return bTimerBusy; }
    // A timer pass runs (the close waits for it).
    bool bTimerBusy = false;
    bool backupRunning() const { return m_backup != nullptr; }
    // Waits at most timeoutMs for a running backup to end, the event loop running; true when
    // none runs any more.
    bool waitForBackup(int timeoutMs);
    // At the end of the program: no further pass, a running backup cancelled (its file
    // removed) and waited for.
    void stopPeriodicTasks();
    // A band of the bar is open: the status refresh waits.
    bool bMenuOpen = false;

private:
    class BackupRun;
    // The timer stays off until the window's load sets it; its ticks run the pass.
    void initPeriodicTasks();
    void checkStatus();
    void autoBackup();
    void clearStaleBackups();
    void checkShopImport();
    void backupEnded(qint32 day, bool ok, bool cancelled, const QString &failure);
    void pruneBackups(qint32 day);
    bool m_periodicStopped = false;
    BackupRun *m_backup = nullptr;
    qint32 m_backupFailedDay = 0; // the night whose backup failed: not tried again
    bool m_importOff = false; // a rename failed: the folder is not offered again

public:
    // Child windows: the open-window questions and the loading announcement
    // A loaded window, this one included, has exactly that name (letter case counts).
    bool isOpenedChild(const QString &name) const override;
    // The loaded windows besides this one.
    int getChildQuantity() const;
    // Every window calls it at the start of its load (bLoading) and at the end of each
    // activation: the hourglass and the loading text, then both taken away.
    void loadingModule(QWidget *form, bool bLoading) override;

protected:
    void Form_Unload(int &Cancel) override;

private:
    platform::Bar *m_ab = nullptr;
    OvControls::Frm *m_frm = nullptr;

    // Background, window arrangement and the information boxes
public:
    // The picture sFile of the Background folder behind the child windows (none when there
    // is no such file); an empty sFile stretches the current picture to the window again.
    void setBackground(const QString &sFile);
    // The picture named by [Console] Background, as the window loads.
    void loadBackground();
    void chooseBackground();
    // 0 cascade, 1 close every child window, 2 centre them, 3 the standard size.
    void arrangeWindows(int nMode);
    void showConnections();
    void showPublicIp();
    void Frm_evtAfterChild(QString &sParam, bool &bCancelled);
    void MDIForm_Resize();
    // The address a public-address page gives; empty when it gives none.
    static QString publicAddressOf(const QString &page);
    // This PC's own address on its network.
    static QString localAddress();

private:
    class Windows;
    void initWindows();
    Windows *m_windows = nullptr;
    // Reminders and the mail control
public:
    // The first due reminder of the user, claimed and then shown or mailed; every activation
    // of the main window asks.
    void showReminders();
    // Marks the reminder delivered; false when another workstation already had.
    static bool claimReminder(qint32 nIdRecordatorio);
    // The mail control of the program: the reminders and the documents sent by e-mail.
    platform::SmtpMail &mailControl() override;

private:
    void mailControl_Progress(int percent);
    void mailControl_StatusText(const QString &text);
    void mailControl_Message(const QString &text);
    void mailControl_Sent();
    platform::SmtpMail *m_mailControl = nullptr;
    // Menus, toolbar and commands
public:
    // Opens a module by its key with its parameter; nothing happens until the program sets it.
    std::function<void(const QString &sModuleKey, const QString &sParam)> launcher;
    // Run at every activation; empty until the reminders are built.
    std::function<void()> remindersCheck;
    // The close waits for a running timer pass at most so long.
    static constexpr int kTimerWaitSeconds = 30;

    // The entry's key decides: the window's own commands, else the module of the same key.
    void ab_ToolClick(const QString &tool);
    void toggleToolbar();
    // An entry's module key: its key without the first two characters, in lower case.
    static QString moduleKey(const QString &tool);
    // The entries of the pull-downs that open a module by key, in display order.
    static QStringList launcherTools();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int &Cancel, int UnloadMode) override;

private:
    void buildBar();
    void dispatch(const QString &tool);
    void setPictures();
    void loadMenu();
    void markUnavailable();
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
