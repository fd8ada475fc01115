#include "platform/widgets/ui/WidgetDialogs.h"

#include "platform/core/os/Host.h"
#include "platform/core/ui/MsgBox.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

namespace ui = platform::ui;

class TstWidgetdialogs final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void messageBoxButtons_data();
    void messageBoxButtons();
    void messageBoxShowsTextAsWritten();
    void colorDialogAnswersOleColors();
    void fontDialogAnswersTheChosenFont();
    void hostScreenFollowsActiveWindow();
    void hostScreenResetsPointer();

private:
    // Runs action on the next message box once it is shown.
    void onNextBox(std::function<void(QMessageBox *)> action);
};

void TstWidgetdialogs::initTestCase()
{
    ui::TestHook::disable();
    ui::setConsoleMode(false);
    ui::installWidgetDialogs();
}

void TstWidgetdialogs::onNextBox(std::function<void(QMessageBox *)> action)
{
    auto *timer = new QTimer(this);
    timer->setInterval(10);
    connect(timer, &QTimer::timeout, this, [timer, action] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            action(box);
        }
    });
    timer->start();
}

void TstWidgetdialogs::messageBoxButtons_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("key"); // "Esc" or "Enter"
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("icon");

    QTest::newRow("OK by Enter") << int(ui::vbOKOnly) << "Enter" << int(ui::vbOK)
                                 << int(QMessageBox::NoIcon);
    QTest::newRow("OK alone answers Escape") << int(ui::vbOKOnly | ui::vbExclamation) << "Esc"
                                             << int(ui::vbOK) << int(QMessageBox::Warning);
    QTest::newRow("Yes/No second default")
        << int(ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2) << "Enter" << int(ui::vbNo)
        << int(QMessageBox::Question);
    QTest::newRow("Yes/No/Cancel Escape is Cancel")
        << int(ui::vbYesNoCancel | ui::vbInformation) << "Esc" << int(ui::vbCancel)
        << int(QMessageBox::Information);
    QTest::newRow("Abort/Retry/Ignore third default")
        << int(ui::vbAbortRetryIgnore | ui::vbCritical | ui::vbDefaultButton3) << "Enter"
        << int(ui::vbIgnore) << int(QMessageBox::Critical);
    QTest::newRow("Retry/Cancel") << int(ui::vbRetryCancel) << "Enter" << int(ui::vbRetry)
                                  << int(QMessageBox::NoIcon);
}

void TstWidgetdialogs::messageBoxButtons()
{
    QFETCH(int, style);
    QFETCH(QString, key);
    QFETCH(int, result);
    QFETCH(int, icon);

    int shownIcon = -1;
    onNextBox([&](QMessageBox *box) {
        shownIcon = box->icon();
        QTest::keyClick(box, key == QLatin1String("Esc") ? Qt::Key_Escape : Qt::Key_Return);
    });
    QCOMPARE(
        ui::MsgBox(QStringLiteral("¿Desea continuar?"), style, QStringLiteral("Kivora")), result);
    QCOMPARE(shownIcon, icon);
}

void TstWidgetdialogs::messageBoxShowsTextAsWritten()
{
    QString text;
    QString title;
    Qt::TextFormat format = Qt::AutoText;
    onNextBox([&](QMessageBox *box) {
        text = box->text();
        title = box->windowTitle();
        format = box->textFormat();
        box->button(QMessageBox::Ok)->click();
    });
    ui::MsgBox(QStringLiteral("<b>SQL=</b> a < b\r\nsegunda línea"), ui::vbOKOnly,
        QStringLiteral("Informe de Errores (20240131 0905)"));
    QCOMPARE(text, QStringLiteral("<b>SQL=</b> a < b\nsegunda línea"));
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(title, QStringLiteral("Informe de Errores (20240131 0905)"));
}

void TstWidgetdialogs::colorDialogAnswersOleColors()
{
    // Runs action on the next colour dialog once it is shown.
    const auto onNextDialog = [this](std::function<void(QColorDialog *)> action) {
        auto *timer = new QTimer(this);
        timer->setInterval(10);
        connect(timer, &QTimer::timeout, this, [timer, action] {
            if (auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget())) {
                timer->stop();
                timer->deleteLater();
                action(dialog);
            }
        });
        timer->start();
    };

    QColor offered;
    onNextDialog([&](QColorDialog *dialog) {
        offered = dialog->currentColor();
        dialog->setCurrentColor(QColor(10, 20, 30));
        dialog->accept();
    });
    QCOMPARE(ui::ChooseColor(0x0000FF), std::optional<qint64>(0x1E140A));
    QCOMPARE(offered, QColor(255, 0, 0));

    onNextDialog([](QColorDialog *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    QCOMPARE(ui::ChooseColor(0x1E140A), std::nullopt);
}

void TstWidgetdialogs::fontDialogAnswersTheChosenFont()
{
    const auto onNextDialog = [this](std::function<void(QFontDialog *)> action) {
        auto *timer = new QTimer(this);
        timer->setInterval(10);
        connect(timer, &QTimer::timeout, this, [timer, action] {
            if (auto *dialog = qobject_cast<QFontDialog *>(QApplication::activeModalWidget())) {
                timer->stop();
                timer->deleteLater();
                action(dialog);
            }
        });
        timer->start();
    };

    QFont offered;
    QFont chosen = QApplication::font();
    chosen.setPointSize(17);
    chosen.setItalic(true);
    onNextDialog([&](QFontDialog *dialog) {
        offered = dialog->currentFont();
        dialog->setCurrentFont(chosen);
        dialog->accept();
    });
    const QFont initial(QApplication::font().family(), 9);
    const std::optional<QFont> answer = ui::ChooseFont(initial);
    QVERIFY(answer.has_value());
    QCOMPARE(answer->pointSize(), 17);
    QVERIFY(answer->italic());
    QCOMPARE(offered.pointSize(), 9);

    onNextDialog([](QFontDialog *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    QCOMPARE(ui::ChooseFont(initial), std::nullopt);
}

void TstWidgetdialogs::hostScreenFollowsActiveWindow()
{
    platform::HostScreen &screen = platform::defaultHostScreen();
    QCOMPARE(screen.activeForm(), nullptr);
    QCOMPARE(screen.activeWindowHandle(), quintptr(0));

    QMainWindow main;
    auto *area = new QMdiArea(&main);
    main.setCentralWidget(area);
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("CC_F"));
    auto *name = new QLineEdit(form);
    name->setObjectName(QStringLiteral("txtNombre_TX"));
    auto *age = new QSpinBox(form);
    age->setObjectName(QStringLiteral("txtEdad_NU"));
    age->move(0, 40);
    area->addSubWindow(form)->show();
    main.show();
    QApplication::setActiveWindow(&main);
    QVERIFY(QTest::qWaitForWindowActive(&main));
    area->setActiveSubWindow(area->subWindowList().first());

    // The active MDI child is the host's active window, and the focused control its own.
    name->setFocus();
    QTRY_COMPARE(screen.activeForm(), form);
    QCOMPARE(screen.activeControlName(), QStringLiteral("txtNombre_TX"));
    QVERIFY(screen.activeWindowHandle() != 0);

    // A composite control answers with its own name, not its inner editor's.
    age->setFocus();
    QTRY_VERIFY(QApplication::focusWidget() != name);
    QCOMPARE(screen.activeControlName(), QStringLiteral("txtEdad_NU"));
}

void TstWidgetdialogs::hostScreenResetsPointer()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    platform::defaultHostScreen().setDefaultMousePointer();
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

QTEST_MAIN(TstWidgetdialogs)
#include "tst_widgetdialogs.moc"
