#include "U_F_Updater.h"

#include "UpdaterRun.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace Updater {

using namespace Qt::StringLiterals;

U_F_Updater::U_F_Updater(UpdaterRun &run, QWidget *parent)
    : QWidget(parent)
    , m_run(run)
{
    setObjectName(u"U_F_Updater"_s);
    setWindowTitle(u"Kivora - "_s + run.tr(u"Actualización"_s));
    m_status = new QLabel(this);
    m_status->setObjectName(u"lblEstado"_s);
    m_status->setWordWrap(true);
    m_status->setMinimumHeight(64);
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(u"pbProgreso"_s);
    m_progress->setRange(0, 1000);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_button = new QPushButton(run.tr(u"Cancelar"_s), this);
    m_button->setObjectName(u"cmdCancelar"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_button);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);
    setFixedSize(520, 170);

    connect(&run, &UpdaterRun::statusChanged, this,
        [this](const QString &text) { m_status->setText(text); });
    connect(&run, &UpdaterRun::progressChanged, this, [this](qint64 done, qint64 total) {
        if (total <= 0) {
            m_progress->setRange(0, 0);
            return;
        }
        m_progress->setRange(0, 1000);
        m_progress->setValue(int(done * 1000 / total));
    });
    connect(&run, &UpdaterRun::cancelAllowed, this,
        [this](bool allowed) { m_button->setEnabled(allowed || m_finished); });
    connect(m_button, &QPushButton::clicked, this, [this] {
        if (m_finished)
            close();
        else
            m_run.cancel();
    });
}

void U_F_Updater::finished(int status)
{
    m_finished = true;
    m_progress->setRange(0, 1000);
    m_progress->setValue(status == exitUpdated ? 1000 : 0);
    m_button->setText(m_run.tr(u"Cerrar"_s));
    m_button->setEnabled(true);
    m_button->setFocus();
}

// Escape cancels, or closes once the run has ended; Enter closes then too.
void U_F_Updater::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape || (m_finished && (key == Qt::Key_Return || key == Qt::Key_Enter))) {
        if (m_button->isEnabled())
            m_button->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void U_F_Updater::closeEvent(QCloseEvent *event)
{
    if (!m_finished) {
        // Closing the window asks for a cancel; the run ends itself.
        m_run.cancel();
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}

int runProgram(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--version") == 0) {
            std::printf("kivora-updater\n");
            return 0;
        }
    }
    const QByteArray platformName = qgetenv("QT_QPA_PLATFORM");
    if ((platformName.isEmpty() || platformName.startsWith("xcb")) && qgetenv("DISPLAY").isEmpty()
        && qgetenv("WAYLAND_DISPLAY").isEmpty()) {
        std::fputs("kivora-updater: no display to show its window on.\n", stderr);
        return exitRefused;
    }
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"kivora-updater"_s);
    // Through a link the program stands in the installation's Exe folder: that one counts.
    const QString start = argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString();
    const QString folder = start.contains(u'/') ? QFileInfo(start).absolutePath()
                                                : QCoreApplication::applicationDirPath();
    UpdaterRun run(findRoot(folder));
    U_F_Updater window(run);
    window.show();
    int status = exitRefused;
    QTimer::singleShot(0, &window, [&] {
        status = run.exec();
        window.finished(status);
        if (status == exitRefused) {
            QObject::connect(&window, &U_F_Updater::closed, &app, &QCoreApplication::quit);
            return;
        }
        // The outcome stays readable for a moment; the program has been started already.
        QTimer::singleShot(2000, &app, &QCoreApplication::quit);
    });
    app.exec();
    return status;
}

} // namespace Updater
