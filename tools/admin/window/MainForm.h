#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;

namespace Admin {

// The tool's one window: schema update, SQL files, repairs, indexes and the server
// shutdown; behind the support password the console, the stock rebuild and the demo data.
class MainForm final : public QWidget
{
    Q_OBJECT

public:
    explicit MainForm(QWidget *parent = nullptr);
    ~MainForm() override;

    QLabel *messageLabel() const { return m_lblMessage; }
    QTabWidget *tabs() const { return m_SSTab1; }
    void setMessage(const QString &text);

    // KIVORA_SUPPORT_PASSWORD, else [Console] SupportPassword, else the built-in one.
    static QString supportPassword();
    bool supportUnlocked() const { return m_supportUnlocked; }
    bool shuttingDown() const { return m_bShuttingDown; }
    int shutdownAttempts() const { return m_attempts; }
    static constexpr int kMaxShutdownAttempts = 15;

    // How files and folders are handed to the desktop (tests replace it).
    using OpenHandler = std::function<bool(const QString &path)>;
    static void setOpenHandler(OpenHandler handler);

    // After a wrong support password the prompt waits: 1 s, and 30 s from the fifth wrong one
    // in a row on. The wait keeps the window painting; tests replace it (empty: the real one).
    using PasswordWait = std::function<void(int ms)>;
    static void setPasswordWait(PasswordWait wait);
    static constexpr int kWrongPasswordWaitMs = 1000;
    static constexpr int kManyWrongPasswordsWaitMs = 30000;
    static constexpr int kWrongPasswordsInARow = 5;
    // The typed text against the password, without regard to case, in a time that does not
    // depend on where they differ.
    static bool samePassword(const QString &typed, const QString &password);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildClientTab(QWidget *page);
    void buildSupportFixesTab(QWidget *page);
    void buildSupportDataTab(QWidget *page);
    QPushButton *button(QWidget *parent, const QString &name, const QString &caption,
        const QRect &geometry, void (MainForm::*handler)());

    // Runs an operation on the database: not at all over a connection that is gone, and only
    // up to the first statement that finds it gone; either way the window says so. False
    // then.
    bool withDatabase(const std::function<void()> &operation);
    void connectionLostNotice();

    void cmdVer_Click(int index);
    void openPath(const QString &path);
    void cmdVerError();
    void askSupportPassword();
    void printScreen();
    void cmdCleanUpdates_Click();
    void cmdUpdate_Click();
    void cmdUpdateFromFile_Click();
    void cmdFix_Click();
    void cmdIndex_Click();
    void cmdShutdown_Click();
    void cmdQuery_Click();
    void cmdSupportFix_Click();
    void createData(const QString &lang);
    void cmdClean_Click();
    void useData(const QString &lang);
    void Timer1_Timer();

    QList<QPushButton *> m_cmdVer;
    QTabWidget *m_SSTab1 = nullptr;
    QTabWidget *m_SSTab2 = nullptr;
    QList<QCheckBox *> m_chkFix;
    QCheckBox *m_chkRebuildStock = nullptr;
    QCheckBox *m_chkCleanStock = nullptr;
    QLineEdit *m_txtDateRebuildStock = nullptr;
    QLineEdit *m_txtnIdAlbaran = nullptr;
    QLineEdit *m_txtnIdFactura = nullptr;
    QLineEdit *m_txtnIdProveedorAlbaranItem = nullptr;
    QLabel *m_lblMessage = nullptr;
    QTimer *m_Timer1 = nullptr;

    bool m_bShuttingDown = false;
    bool m_inTick = false;
    int m_attempts = 0;
    bool m_supportUnlocked = false;
    int m_wrongPasswords = 0; // in a row
    bool m_passwordWaiting = false;
};

} // namespace Admin
