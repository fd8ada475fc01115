// The form manager: the load (size, place, translated captions), the tick, the keys, the
// status panels and the alternative frames.
#include "frm_fixture.h"

#include "screen_144.h"

#include "controls/forms/ChartBox.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Keys.h"
#include "test_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using frmtest::Window;
using OvControls::Frm;

namespace {

template <typename W> W *add(QWidget *parent, const QString &name, int left, int top)
{
    auto *w = new W(parent);
    w->setObjectName(name);
    w->setGeometry(twips::rect(left, top, 1500, 300));
    return w;
}

// A window of the shape the program's windows have: labels, text boxes, a frame, a tab
// control with two pages, a tree and a status bar.
class RecordWindow final : public Window
{
public:
    explicit RecordWindow(const QString &name = u"frmRecord"_s)
        : Window(name)
    {
        auto *label = add<QLabel>(this, u"lblNombre"_s, 120, 120);
        label->setText(u"Nombre"_s);
        label->setToolTip(u"Ayuda"_s);
        add<QLineEdit>(this, u"txtNombre_TX"_s, 1800, 120)->setToolTip(u"Nombre"_s);
        auto *frame = add<QGroupBox>(this, u"fraDatos"_s, 120, 600);
        frame->setTitle(u"Datos"_s);
        tabs = add<QTabWidget>(this, u"SSTab1"_s, 120, 1200);
        auto *page1 = new QWidget;
        auto *page2 = new QWidget;
        tabs->addTab(page1, u"Ficha"_s);
        tabs->addTab(page2, u"Notas"_s);
        tabs->setCurrentIndex(1);
        tree = add<QTreeWidget>(this, u"tvDatos"_s, 120, 2000);
        auto *node = new QTreeWidgetItem(tree, QStringList(u"Datos"_s));
        new QTreeWidgetItem(node, QStringList(u"Notas"_s));
        bar = new platform::Bar(this);
        bar->setObjectName(u"statusbar"_s);
        bar->addBand(u"Status"_s, platform::BandKind::Status);
        bar->addTool(u"Status"_s, u"p0"_s, {});
        bar->addTool(u"Status"_s, u"p1"_s, {});
        bar->addBand(u"tbBasic"_s, platform::BandKind::Toolbar);
        bar->addTool(u"tbBasic"_s, u"bnSave"_s, u"Aceptar"_s, u"Guardado"_s);
    }
    QTabWidget *tabs = nullptr;
    QTreeWidget *tree = nullptr;
    platform::Bar *bar = nullptr;
};

// A small dialog with the frame array "Fr" and its button "cmdOK".
class FramesWindow final : public Window
{
public:
    explicit FramesWindow(int frames = 3, bool gap = false)
        : Window(u"frmOptions"_s)
    {
        setBorderStyle(3);
        for (int i = 0; i < frames; ++i) {
            auto *fr = add<QGroupBox>(this, u"Fr"_s, 300 * i, 500);
            fr->setProperty("Index", gap && i == frames - 1 ? i + 1 : i);
        }
        add<QPushButton>(this, u"cmdOK"_s, 2000, 2000);
    }
};

QWidget *frameOf(QWidget *window, int index)
{
    return platform::findControl(window, u"Fr"_s, index).widget();
}

void pressCtrlF1(QWidget *w, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(w, Qt::Key_F1, modifiers);
}

} // namespace

class TstFrm : public QObject
{
    Q_OBJECT

private slots:
    void sizeRules_data();
    void sizeRules();
    void startPositions_data();
    void startPositions();
    void captionsAreTranslated();
    void unnamedTextsAreTranslated();
    void frameTags_data();
    void frameTags();
    void evtTimerPacing();
    void disabledWindowWaits();
    void escapeGoesBackToFrameZeroFirst();
    void adminToolKey_data();
    void adminToolKey();
    void ctrlMIsNoEnter();
    void statusPanels();
    void setFrame();
    void setFrameWithBadNames();
    void showChartOnAChartOfTheWindow();
};

void TstFrm::sizeRules_data()
{
    QTest::addColumn<int>("borderStyle");
    QTest::addColumn<int>("designWidth");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("sizable") << 2 << 6000 << 9700 << 7500;
    QTest::newRow("fixed dialog") << 3 << 6000 << 4300 << 4300;
    QTest::newRow("sizable, designed 4305 wide") << 2 << 4305 << 4300 << 4300;
}

void TstFrm::sizeRules()
{
    QFETCH(int, borderStyle);
    QFETCH(int, designWidth);
    QFETCH(int, width);
    QFETCH(int, height);
    frmtest::Library lib;
    Window w(u"frmSized"_s);
    w.setBorderStyle(borderStyle);
    w.setWidth(designWidth);
    w.Show();
    QCOMPARE(w.Width(), width);
    QCOMPARE(w.Height(), height);
}

void TstFrm::startPositions_data()
{
    QTest::addColumn<int>("position");
    QTest::newRow("centred over the main window") << int(OvControls::sp_centerabsolute);
    QTest::newRow("centred over the opener") << int(OvControls::sp_centerrelative);
    QTest::newRow("left where designed") << int(OvControls::sp_userdefined);
}

void TstFrm::startPositions()
{
    QFETCH(int, position);
    frmtest::Library lib;
    Frm mainFrm(lib.main.get());
    QPointer<Window> opener = new Window(u"frmOpener"_s);
    opener->setBorderStyle(3);
    opener->frm->setStartupPosition(OvControls::sp_userdefined);
    opener->setLeft(1500);
    mainFrm.FormChild(opener);
    QCOMPARE(opener->Left(), 1500);

    QPointer<Window> child = new Window(u"frmChild"_s);
    child->setBorderStyle(3);
    child->frm->setStartupPosition(OvControls::eStartupPosition(position));
    child->Move(300, 450);
    opener->frm->FormChild(child);
    const int w = child->Width();
    const int h = child->Height();
    if (position == OvControls::sp_centerabsolute) {
        // To the pixel, which is all a screen keeps of a place in twips.
        QCOMPARE(twips::px(child->Left()), twips::px((lib.main->Width() - w) / 2));
        QCOMPARE(twips::px(child->Top()), twips::px(int((0.86 * lib.main->Height() - h) / 2)));
    } else if (position == OvControls::sp_centerrelative) {
        QCOMPARE(twips::px(child->Left()), twips::px(opener->Left() + (opener->Width() - w) / 2));
        QCOMPARE(twips::px(child->Top()), twips::px(opener->Top() + (opener->Height() - h) / 2));
    } else {
        QCOMPARE(child->Left(), 300);
        QCOMPARE(child->Top(), 450);
    }
}

void TstFrm::captionsAreTranslated()
{
    frmtest::Library lib;
    auto *w = new RecordWindow;
    w->Show();
    QCOMPARE(w->Caption(), u"Clients"_s);
    QCOMPARE(platform::findControl(w, u"lblNombre"_s).caption(), u"Name"_s);
    QCOMPARE(platform::findControl(w, u"lblNombre"_s).toolTipText(), u"Help"_s);
    QCOMPARE(platform::findControl(w, u"txtNombre_TX"_s).toolTipText(), u"Name"_s);
    QCOMPARE(platform::findControl(w, u"fraDatos"_s).caption(), u"Data"_s);
    QCOMPARE(w->tabs->tabText(0), u"Record"_s);
    QCOMPARE(w->tabs->tabText(1), u"Notes"_s);
    QCOMPARE(w->tabs->currentIndex(), 0);
    QCOMPARE(w->tabs->focusPolicy(), Qt::NoFocus);
    QCOMPARE(w->tree->topLevelItem(0)->text(0), u"Data"_s);
    QCOMPARE(w->tree->topLevelItem(0)->child(0)->text(0), u"Notes"_s);
    QCOMPARE(w->bar->tools(u"bnSave"_s).caption(), u"OK"_s);
    QCOMPARE(w->bar->tools(u"bnSave"_s).toolTipText(), u"Saved"_s);
    // The toolbars cannot be customised.
    bool cancel = false;
    emit w->bar->customizeRequested(u"SysCustomize"_s, cancel);
    QVERIFY(cancel);
    delete w;
}

// Labels and boxes made without a control name show their texts translated too; a text
// inside a compound control stays its own.
void TstFrm::unnamedTextsAreTranslated()
{
    frmtest::Library lib;
    auto *w = new RecordWindow;
    auto *label = new QLabel(u"Nombre"_s, w);
    auto *spaced = new QLabel(u" Notas"_s, w);
    auto *onPage = new QLabel(u"Datos"_s, w->tabs->widget(0));
    label->setToolTip(u"Ayuda"_s);
    auto *inFrame = new QLabel(u"Notas"_s, platform::findControl(w, u"fraDatos"_s).widget());
    auto *check = new QCheckBox(u"Datos"_s, w);
    auto *group = new QGroupBox(u"Ficha"_s, w);
    auto *combo = new QComboBox(w);
    combo->setEditable(true);
    auto *inCombo = new QLabel(u"Nombre"_s, combo);
    w->Show();
    QCOMPARE(label->text(), u"Name"_s);
    QCOMPARE(label->toolTip(), u"Help"_s);
    QCOMPARE(spaced->text(), u" Notes"_s);
    QCOMPARE(onPage->text(), u"Data"_s);
    QCOMPARE(inFrame->text(), u"Notes"_s);
    QCOMPARE(check->text(), u"Data"_s);
    QCOMPARE(group->title(), u"Record"_s);
    QCOMPARE(inCombo->text(), u"Nombre"_s);
    delete w;
}

void TstFrm::frameTags_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("10|20") << u"10|20"_s << 3300 << 1800;
    QTest::newRow("10, no height") << u"10"_s << 3300 << 1500;
    QTest::newRow("abc") << u"abc"_s << 3000 << 1500;
    QTest::newRow("empty") << QString() << 3000 << 1500;
    QTest::newRow("above 1000") << u"1500|20"_s << 3000 << 1800;
}

void TstFrm::frameTags()
{
    QFETCH(QString, tag);
    QFETCH(int, width);
    QFETCH(int, height);
    frmtest::Library lib;
    auto *w = new Window(u"frmFrames"_s);
    w->frm->setResizeCtlsExcepted(u"fraGrow"_s);
    auto *frame = new QGroupBox(w);
    frame->setObjectName(u"fraGrow"_s);
    frame->setProperty("Tag", tag);
    frame->setGeometry(twips::rect(150, 150, 3000, 1500));
    auto *inside = add<QLineEdit>(frame, u"txtInside"_s, 150, 300);
    auto *outside = add<QLineEdit>(w, u"txtOutside"_s, 150, 3000);
    w->Show();
    QVERIFY(QTest::qWaitForWindowActive(lib.main.get()));
    const platform::Control fra(frame);
    inside->setFocus();
    QTRY_VERIFY(fra.width() == width && fra.height() == height);
    outside->setFocus();
    QTRY_VERIFY(fra.width() == 3000 && fra.height() == 1500);
    delete w;
}

void TstFrm::evtTimerPacing()
{
    frmtest::Library lib;
    Window w(u"frmTimer"_s);
    frmtest::stopTicks(w.frm);
    // Only the test moves the clock between ticks, however slowly the machine runs.
    platform::Clock::freezeMonotonic();
    const auto unfreeze = qScopeGuard([] { platform::Clock::reset(); });
    int timers = 0;
    connect(w.frm, &Frm::evtTimer, this, [&timers] { ++timers; });
    w.frm->tick();
    QCOMPARE(timers, 1); // the first tick raises it
    platform::Clock::advanceMonotonicMs(300);
    w.frm->tick();
    QCOMPARE(timers, 1); // not more than 300 ms yet
    platform::Clock::advanceMonotonicMs(1);
    w.frm->tick();
    QCOMPARE(timers, 2);
    w.frm->setTimerInterval(0);
    platform::Clock::advanceMonotonicMs(1000);
    w.frm->tick();
    QCOMPARE(timers, 2);
}

void TstFrm::disabledWindowWaits()
{
    frmtest::Library lib;
    auto *w = new RecordWindow;
    frmtest::stopTicks(w->frm);
    w->Show();
    int timers = 0;
    connect(w->frm, &Frm::evtTimer, this, [&timers] { ++timers; });
    w->frm->Status_Panel(1, u"Nombre"_s, 200);
    QCOMPARE(w->frm->Status_Panel_Get(1), u"Name"_s);
    for (int i = 0; i < 150; ++i)
        w->frm->tick();
    w->setEnabled(false); // a child is open
    platform::Clock::advanceMonotonicMs(1000);
    for (int i = 0; i < 500; ++i)
        w->frm->tick();
    QCOMPARE(w->frm->Status_Panel_Get(1), u"Name"_s);
    const int whileDisabled = timers;
    w->setEnabled(true);
    for (int i = 0; i < 49; ++i)
        w->frm->tick();
    QCOMPARE(w->frm->Status_Panel_Get(1), u"Name"_s);
    w->frm->tick(); // the 200th tick of the window enabled
    QCOMPARE(w->frm->Status_Panel_Get(1), QString());
    QVERIFY(timers > whileDisabled);
    delete w;
}

void TstFrm::escapeGoesBackToFrameZeroFirst()
{
    frmtest::Library lib;
    QPointer<FramesWindow> w = new FramesWindow;
    w->Show();
    QVERIFY(QTest::qWaitForWindowActive(lib.main.get()));
    w->frm->SetFrame(2);
    QTest::keyClick(w.data(), Qt::Key_Escape);
    QCOMPARE(w->frm->GetFrame(), quint8(0));
    QVERIFY(frameOf(w, 0)->isVisibleTo(w));
    QVERIFY(w->isLoaded());
    QTest::keyClick(w.data(), Qt::Key_Escape);
    QTRY_VERIFY(w.isNull());
}

void TstFrm::adminToolKey_data()
{
    QTest::addColumn<bool>("permitted");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("started");
    QTest::newRow("Ctrl+F1, permitted") << true << int(Qt::ControlModifier) << true;
    QTest::newRow("Ctrl+F1, not permitted") << false << int(Qt::ControlModifier) << false;
    QTest::newRow("Ctrl+Shift+F1") << true << int(Qt::ControlModifier | Qt::ShiftModifier) << false;
}

void TstFrm::adminToolKey()
{
    QFETCH(bool, permitted);
    QFETCH(int, modifiers);
    QFETCH(bool, started);
    frmtest::Library lib;
    const QString mark = lib.inst.path(u"admin-started"_s);
    const QString tool = lib.inst.path(u"Exe/kivora-admin"_s);
    QDir().mkpath(lib.inst.path(u"Exe"_s));
    testsupport::writeBytes(tool, "#!/bin/sh\ntouch \"" + mark.toUtf8() + "\"\n");
    QFile::setPermissions(
        tool, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    OvControls::Ov_C::setAdminPermission([permitted] { return permitted; });
    Window w(u"frmKeys"_s);
    int keyDowns = 0;
    connect(w.frm, &Frm::evtKeyDown, this, [&keyDowns](int &keyCode, int &shift) {
        if (keyCode == 112)
            ++keyDowns;
        Q_UNUSED(shift)
    });
    w.Show();
    pressCtrlF1(&w, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(keyDowns, 1);
    if (started)
        QTRY_VERIFY(QFile::exists(mark));
    else
        QVERIFY(!QFile::exists(mark));
    OvControls::Ov_C::setAdminPermission({});
}

void TstFrm::ctrlMIsNoEnter()
{
    frmtest::Library lib;
    Window w(u"frmKeys"_s);
    auto *memo = new QPlainTextEdit(&w);
    memo->setObjectName(u"txtMemo"_s);
    w.Show();
    memo->setFocus();
    platform::keys::setDown(77, true); // M is down: the Enter is Ctrl+M
    QTest::keyClick(memo, Qt::Key_Return);
    QCOMPARE(memo->toPlainText(), QString());
    platform::keys::setDown(77, false);
    QTest::keyClick(memo, Qt::Key_Return);
    QCOMPARE(memo->toPlainText(), u"\n"_s);
}

void TstFrm::statusPanels()
{
    frmtest::Library lib;
    Window bare(u"frmBare"_s);
    bare.Show();
    QCOMPARE(bare.frm->Status_Panel_Get(0), u"NO STATUSBAR"_s);
    bare.frm->Status_Panel(0, u"x"_s); // nothing to write into, nothing raised
    auto *w = new RecordWindow;
    frmtest::stopTicks(w->frm);
    w->Show();
    w->frm->Status_Panel(0, u"Guardado"_s);
    for (int i = 0; i < 1000; ++i)
        w->frm->tick();
    QCOMPARE(w->frm->Status_Panel_Get(0), u"Saved"_s); // no countdown: it stays
    w->frm->Status_Panel(0, u"Datos"_s, 3);
    w->frm->tick();
    w->frm->tick();
    QCOMPARE(w->frm->Status_Panel_Get(0), u"Data"_s);
    w->frm->tick();
    QCOMPARE(w->frm->Status_Panel_Get(0), QString());
    w->frm->Status_Panel(0, u"Datos"_s);
    w->frm->Status_Clear();
    QCOMPARE(w->frm->Status_Panel_Get(0), QString());
    delete w;
}

void TstFrm::setFrame()
{
    frmtest::Library lib;
    auto *w = new FramesWindow;
    w->Show();
    w->frm->SetFrame(2);
    QCOMPARE(w->frm->GetFrame(), quint8(2));
    const platform::Control fr2(frameOf(w, 2));
    QCOMPARE(fr2.top(), 390);
    QCOMPARE(fr2.left(), 0);
    QCOMPARE(fr2.width(), 4230);
    QCOMPARE(w->Width(), 4300);
    QCOMPARE(w->Height(), 4300);
    const platform::Control ok = platform::findControl(w, u"cmdOK"_s);
    QCOMPARE(ok.left(), 0);
    QCOMPARE(ok.top(), 3470);
    QVERIFY(fr2.visible());
    QVERIFY(!platform::Control(frameOf(w, 0)).visible());
    QVERIFY(!platform::Control(frameOf(w, 1)).visible());
    delete w;
}

void TstFrm::setFrameWithBadNames()
{
    frmtest::Library lib;
    auto *w = new FramesWindow(3, true); // indices 0, 1 and 3
    w->Show();
    w->frm->SetFrame(1);
    const QList<platform::ui::Shown> shown = platform::ui::TestHook::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).prompt, u"Check the names of the frames and buttons."_s);
    QCOMPARE(shown.at(0).title, u"ERROR in Frm::SetFrame"_s);
    QCOMPARE(w->frm->GetFrame(), quint8(1));
    delete w;
}

void TstFrm::showChartOnAChartOfTheWindow()
{
    frmtest::Library lib;
    Window w(u"frmStats"_s);
    auto *chart = new OvControls::ChartBox(&w);
    w.Show();
    w.frm->Show_Chart(u"Ene,Feb,Mar"_s, u"10,20.5,30"_s, u"Ventas"_s, 1, chart);
    QCOMPARE(chart->chartData().size(), 3);
    QCOMPARE(chart->chartData().at(1).label, u"Feb"_s);
    QCOMPARE(chart->chartData().at(1).value, 20.5);
    // One label draws nothing; lists of unequal length are the caller's error.
    w.frm->Show_Chart(u"Ene"_s, u"1"_s, {}, 1, chart);
    QCOMPARE(chart->chartData().size(), 3);
    QCOMPARE(testsupport::errorOf([&] { w.frm->Show_Chart(u"a,b"_s, u"1"_s, {}, 1, chart); }), 5L);
}

KIVORA_TEST_MAIN_144DPI(TstFrm)
#include "tst_frm.moc"
