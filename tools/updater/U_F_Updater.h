#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace Updater {

class UpdaterRun;

// The updater's window: what the run is doing, its progress and Cancel. After a refusal the
// button closes the window; the program ends with the run's status when it closes.
class U_F_Updater final : public QWidget
{
    Q_OBJECT

public:
    explicit U_F_Updater(UpdaterRun &run, QWidget *parent = nullptr);

    // Shows the run's end: the message stays on screen, Cancel becomes Close.
    void finished(int status);

    QLabel *statusLabel() const { return m_status; }
    QProgressBar *progressBar() const { return m_progress; }
    QPushButton *button() const { return m_button; }

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    UpdaterRun &m_run;
    QLabel *m_status = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_button = nullptr;
    bool m_finished = false;
};

// The program: --version, the window, the run; the exit status.
int runProgram(int argc, char **argv);

} // namespace Updater
