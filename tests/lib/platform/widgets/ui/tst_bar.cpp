// The ActiveBar: bands and tools by name, their properties, clicks, and docking on its window.
#include "platform/widgets/ui/Bar.h"

#include "platform/core/vb/OvError.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Keys.h"

#include "test_helpers.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include <memory>

using namespace Qt::StringLiterals;
using platform::BandKind;
using platform::Bar;
using platform::BarTool;
using testsupport::errorOf;

namespace {

// A window with the bands the main window has: a menu, a tool bar and a status bar.
struct Window
{
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    Bar *bar = new Bar(window.get());

    Window()
    {
        window->resize(400, 300);
        bar->setObjectName(u"ActiveBar1"_s);
        bar->addBand(u"MainMenu"_s, BandKind::Menu);
        bar->addTool(u"MainMenu"_s, u"mnuFile"_s, u"&File"_s);
        bar->addTool(u"MainMenu"_s, u"mnuHelp"_s, u"&Help"_s);
        bar->addBand(u"Tools"_s, BandKind::Toolbar);
        bar->addTool(u"Tools"_s, u"Save"_s, u"Save"_s, u"Save the record"_s);
        bar->addTool(u"Tools"_s, u"SysCustomize"_s, u"Customise"_s);
        bar->addBand(u"StatusBar"_s, BandKind::Status);
        bar->addTool(u"StatusBar"_s, u"Message"_s, u"Ready"_s);
        bar->addTool(u"StatusBar"_s, u"User"_s, u"ADMIN"_s);
    }

    bool show() const
    {
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }

    QWidget *band(const QString &name) const { return bar->bands(name).widget(); }
    QRect inWindow(const QWidget *w) const
    {
        return { w->mapTo(window.get(), QPoint(0, 0)), w->size() };
    }
};

// A window with menu titles opening pull-downs, a tool bar in groups and a status bar.
struct MenuWindow
{
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    Bar *bar = new Bar(window.get());

    MenuWindow()
    {
        window->resize(500, 300);
        bar->addBand(u"Menu"_s, BandKind::Menu);
        bar->addBand(u"puFile"_s, BandKind::Popup);
        bar->addBand(u"puHelp"_s, BandKind::Popup);
        bar->addTool(u"Menu"_s, u"mnFile"_s, u"File"_s).setSubBand(u"puFile"_s);
        bar->addTool(u"Menu"_s, u"mnHelp"_s, u"Help"_s).setSubBand(u"puHelp"_s);
        bar->addTool(u"puFile"_s, u"miOpen"_s, u"Open"_s);
        bar->addSeparator(u"puFile"_s);
        bar->addTool(u"puFile"_s, u"miSave"_s, u"Save"_s);
        bar->addTool(u"puFile"_s, u"miQuit"_s, u"Quit"_s);
        bar->addTool(u"puHelp"_s, u"miAbout"_s, u"About"_s);
        bar->addBand(u"Tools"_s, BandKind::Toolbar);
        bar->addTool(u"Tools"_s, u"miOpen"_s, u"Open"_s, u"Open"_s);
        bar->addSeparator(u"Tools"_s);
        bar->addTool(u"Tools"_s, u"miSave"_s, u"Save"_s, u"Save"_s);
        bar->addTool(u"Tools"_s, u"miQuit"_s, u"Quit"_s, u"Quit"_s);
        bar->addSeparator(u"Tools"_s);
        bar->addTool(u"Tools"_s, u"miAbout"_s, u"About"_s, u"About"_s);
        bar->addBand(u"Status"_s, BandKind::Status);
        bar->addTool(u"Status"_s, u"pnMessage"_s, u"Ready"_s);
        bar->addTool(u"Status"_s, u"pnUser"_s, u"ADMIN"_s);
    }

    bool show() const
    {
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get());
    }

    QMenu *menu(const QString &band) const
    {
        return qobject_cast<QMenu *>(bar->bands(band).widget());
    }
    QLabel *panel(const QString &name) const
    {
        return bar->bands(u"Status"_s).widget()->findChild<QLabel *>(u"qt_panel_"_s + name);
    }
    // The tool bar as it shows: visible tools by name, "|" for a visible separator.
    QString toolbarShown() const
    {
        QStringList out;
        const QList<QAction *> actions = bar->bands(u"Tools"_s).widget()->actions();
        for (const QAction *a : actions) {
            if (a->isVisible())
                out << (a->isSeparator() ? u"|"_s : a->objectName());
        }
        return out.join(u' ');
    }
};

} // namespace

class TstBar final : public QObject
{
    Q_OBJECT

private slots:
    void bandsAndToolsByName();
    void aControlOfItsWindow();
    void twoBarsOnOneWindow();
    void toolProperties_data();
    void toolProperties();
    void equalTextsChangeNothing();
    void missingBandsAndTools();
    void statusPanelsByIndex();
    void toolClick();
    void customizeCancelled_data();
    void customizeCancelled();
    void docksOnItsWindow();
    void bandsAndBarHidden();
    void pullDownsOpenedByTitles();
    void bandOpenAndClose_data();
    void bandOpenAndClose();
    void shortcutTexts_data();
    void shortcutTexts();
    void shortcutsReachTheEntries();
    void descriptionsInTheFirstPanel();
    void separatorsBetweenVisibleGroups();
    void noContextMenus();
};

void TstBar::bandsAndToolsByName()
{
    Window w;
    QCOMPARE(w.bar->bandNames(), QStringList({ u"MainMenu"_s, u"Tools"_s, u"StatusBar"_s }));
    QCOMPARE(w.bar->bands(u"mainmenu"_s).name(), u"MainMenu"_s);
    QCOMPARE(w.bar->bands(u"STATUSBAR"_s).kind(), BandKind::Status);
    QCOMPARE(w.bar->bands(u"Tools"_s).toolNames(), QStringList({ u"Save"_s, u"SysCustomize"_s }));
    QCOMPARE(w.bar->bands(u"tools"_s).tools(u"SAVE"_s).caption(), u"Save"_s);
    QCOMPARE(w.bar->tools(u"user"_s).caption(), u"ADMIN"_s);
    QVERIFY(qobject_cast<QToolBar *>(w.band(u"Tools"_s)));
    QCOMPARE(w.bar->bands(u"Tools"_s).tools(u"Save"_s).action()->objectName(), u"Save"_s);

    // Every caption and tooltip of every tool, as a translation walks them.
    QStringList captions;
    for (const QString &band : w.bar->bandNames()) {
        for (const QString &tool : w.bar->bands(band).toolNames())
            captions << w.bar->bands(band).tools(tool).caption();
    }
    QCOMPARE(captions,
        QStringList({ u"&File"_s, u"&Help"_s, u"Save"_s, u"Customise"_s, u"Ready"_s, u"ADMIN"_s }));
}

void TstBar::aControlOfItsWindow()
{
    Window w;
    auto *edit = new QLineEdit(w.window.get());
    edit->setObjectName(u"Text1"_s);
    QCOMPARE(platform::Control(w.bar).typeName(), u"ActiveBar3"_s);

    // Its bands and panels are not controls, nor are they when the Bar has no name. (Staying
    // on top, the Bar comes after the controls made later.)
    QStringList names;
    for (const platform::Control &c : platform::Controls(w.window.get()))
        names << c.name();
    QCOMPARE(names, QStringList({ u"Text1"_s, u"ActiveBar1"_s }));
    w.bar->setObjectName(QString());
    names.clear();
    for (const platform::Control &c : platform::Controls(w.window.get()))
        names << c.name();
    QCOMPARE(names, QStringList({ u"Text1"_s }));
}

void TstBar::twoBarsOnOneWindow()
{
    // Tools at the top and a status bar at the bottom, as record windows have them.
    QWidget window;
    window.resize(400, 300);
    auto *tools = new Bar(&window);
    tools->setObjectName(u"ab"_s);
    tools->addBand(u"tbBasic"_s, BandKind::Toolbar);
    tools->addTool(u"tbBasic"_s, u"bnSave"_s, u"Guardar"_s);
    auto *status = new Bar(&window);
    status->setObjectName(u"statusbar"_s);
    status->addBand(u"Status"_s, BandKind::Status);
    status->addTool(u"Status"_s, u"p0"_s, u"Listo"_s);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.resize(500, 320);
    QCoreApplication::processEvents();
    const QMargins room = window.contentsMargins();
    QCOMPARE(room.top(), tools->height());
    QVERIFY(room.top() > 0);
    QVERIFY(room.bottom() > 0);
    QCOMPARE(status->bands(u"Status"_s).widget()->geometry().bottom(), window.height() - 1);
}

void TstBar::toolProperties_data()
{
    QTest::addColumn<QString>("band");
    QTest::addColumn<QString>("tool");
    QTest::newRow("menu") << u"MainMenu"_s << u"mnuFile"_s;
    QTest::newRow("tool bar") << u"Tools"_s << u"Save"_s;
    QTest::newRow("status panel") << u"StatusBar"_s << u"User"_s;
}

void TstBar::toolProperties()
{
    QFETCH(QString, band);
    QFETCH(QString, tool);
    Window w;
    const BarTool t = w.bar->bands(band).tools(tool);
    QVERIFY(t.visible());
    QVERIFY(t.enabled());

    t.setCaption(u"Neu"_s);
    t.setToolTipText(u"Einen neuen anlegen"_s);
    t.setVisible(false);
    t.setEnabled(false);
    // Through another handle on the same tool.
    const BarTool again = w.bar->tools(tool);
    QCOMPARE(again.caption(), u"Neu"_s);
    QCOMPARE(again.toolTipText(), u"Einen neuen anlegen"_s);
    QVERIFY(!again.visible());
    QVERIFY(!again.enabled());

    t.setVisible(true);
    t.setToolTipText(QString());
    QVERIFY(again.visible());
    QCOMPARE(again.toolTipText(), QString());

    if (band == u"StatusBar"_s) {
        auto *panel = w.band(band)->findChild<QLabel *>(u"qt_panel_User"_s);
        QVERIFY(panel);
        QCOMPARE(panel->text(), u"Neu"_s);
        QVERIFY(!panel->isEnabled());
        QVERIFY(!panel->isHidden());
        t.setVisible(false);
        t.setToolTipText(u"Angemeldet"_s);
        QVERIFY(panel->isHidden());
        QCOMPARE(panel->toolTip(), u"Angemeldet"_s);
    }
}

void TstBar::equalTextsChangeNothing()
{
    Window w;
    const BarTool save = w.bar->tools(u"Save"_s);
    const BarTool message = w.bar->tools(u"Message"_s);
    // A tool without a tooltip of its own has none, whatever Qt shows for it.
    QCOMPARE(message.toolTipText(), QString());

    QSignalSpy saveChanged(save.action(), &QAction::changed);
    QSignalSpy messageChanged(message.action(), &QAction::changed);
    save.setCaption(u"Save"_s);
    save.setToolTipText(u"Save the record"_s);
    message.setCaption(u"Ready"_s);
    message.setToolTipText(QString());
    QCOMPARE(saveChanged.count(), 0);
    QCOMPARE(messageChanged.count(), 0);

    save.setCaption(u"Guardar"_s);
    QCOMPARE(saveChanged.count(), 1);
}

void TstBar::missingBandsAndTools()
{
    Window w;
    QCOMPARE(errorOf([&] { w.bar->bands(u"Nope"_s); }), 9L);
    QCOMPARE(errorOf([&] { w.bar->bands(u"Tools"_s).tools(u"Nope"_s); }), 9L);
    QCOMPARE(errorOf([&] { w.bar->bands(u"Tools"_s).tools(u"Message"_s); }), 9L); // another band's
    QCOMPARE(errorOf([&] { w.bar->bands(u"StatusBar"_s).tools(2); }), 9L);
    QCOMPARE(errorOf([&] { w.bar->bands(u"StatusBar"_s).tools(-1); }), 9L);
    QCOMPARE(errorOf([&] { w.bar->tools(u"Nope"_s); }), 9L);
    QCOMPARE(errorOf([&] { w.bar->click(u"Nope"_s); }), 9L);
    QCOMPARE(errorOf([&] { w.bar->addTool(u"Nope"_s, u"X"_s, u"X"_s); }), 9L);
    // A name taken already.
    QCOMPARE(errorOf([&] { w.bar->addBand(u"tools"_s, BandKind::Toolbar); }), 457L);
    QCOMPARE(errorOf([&] { w.bar->addTool(u"Tools"_s, u"save"_s, u"X"_s); }), 457L);
    QCOMPARE(w.bar->bandNames().size(), 3);
}

void TstBar::statusPanelsByIndex()
{
    Window w;
    QVERIFY(w.show());
    const platform::BarBand status = w.bar->bands(u"StatusBar"_s);
    QCOMPARE(status.count(), 2);
    QCOMPARE(status.tools(0).name(), u"Message"_s);
    QCOMPARE(status.tools(1).caption(), u"ADMIN"_s);
    status.tools(0).setCaption(u"Saved"_s);
    QCOMPARE(status.tools(u"message"_s).caption(), u"Saved"_s);

    // The first panel takes the room the others leave.
    auto *first = w.band(u"StatusBar"_s)->findChild<QLabel *>(u"qt_panel_Message"_s);
    auto *second = w.band(u"StatusBar"_s)->findChild<QLabel *>(u"qt_panel_User"_s);
    QVERIFY(first && second);
    QTRY_VERIFY(first->width() > 300);
    QVERIFY(first->x() < second->x());
    QCOMPARE(first->text(), u"Saved"_s);
}

void TstBar::toolClick()
{
    Window w;
    QVERIFY(w.show());
    QSignalSpy clicks(w.bar, &Bar::ToolClick);
    QList<bool> inside;
    connect(w.bar, &Bar::ToolClick, this, [&] { inside << platform::keys::insideInputEvent(); });

    w.bar->click(u"save"_s);
    auto *tools = static_cast<QToolBar *>(w.band(u"Tools"_s));
    QWidget *button = tools->widgetForAction(w.bar->tools(u"Save"_s).action());
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicks.count(), 2);
    QCOMPARE(clicks.at(0).at(0).toString(), u"Save"_s);
    QCOMPARE(clicks.at(1).at(0).toString(), u"Save"_s);
    // The user's click is handled inside its mouse event, the program's not.
    QCOMPARE(inside, QList<bool>({ false, true }));

    // A status panel is clicked where it shows.
    auto *panel = w.band(u"StatusBar"_s)->findChild<QLabel *>(u"qt_panel_User"_s);
    QVERIFY(panel);
    QTest::mouseClick(panel, Qt::LeftButton);
    QTest::mouseClick(panel, Qt::RightButton);
    QCOMPARE(clicks.count(), 3);
    QCOMPARE(clicks.at(2).at(0).toString(), u"User"_s);
    QCOMPARE(inside, QList<bool>({ false, true, true }));

    w.bar->tools(u"Save"_s).setEnabled(false);
    w.bar->tools(u"User"_s).setEnabled(false);
    w.bar->click(u"Save"_s);
    QTest::mouseClick(panel, Qt::LeftButton);
    QCOMPARE(clicks.count(), 3);
}

void TstBar::customizeCancelled_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<int>("clicks");
    QTest::newRow("cancelled") << u"SysCustomize"_s << true << 0;
    QTest::newRow("cancelled, other case") << u"syscustomize"_s << true << 0;
    QTest::newRow("not cancelled") << u"SysCustomize"_s << false << 1;
}

void TstBar::customizeCancelled()
{
    QFETCH(QString, tool);
    QFETCH(bool, cancel);
    Window w;
    // A tool by this name in any case is the customise tool.
    w.bar->bands(u"Tools"_s).tools(u"SysCustomize"_s).action()->setObjectName(tool);
    QStringList asked;
    connect(w.bar, &Bar::customizeRequested, this, [&](const QString &name, bool &c) {
        asked << name;
        c = cancel;
    });
    QSignalSpy clicks(w.bar, &Bar::ToolClick);

    w.bar->click(tool);
    QCOMPARE(asked, QStringList({ tool }));
    QTEST(int(clicks.count()), "clicks");

    // Other tools are not asked about.
    w.bar->click(u"Save"_s);
    QCOMPARE(asked.size(), 1);
}

void TstBar::docksOnItsWindow()
{
    Window w;
    QVERIFY(w.show());
    for (const QSize size : { QSize(400, 300), QSize(800, 600) }) {
        w.window->resize(size);
        const QString at = u"%1x%2"_s.arg(size.width()).arg(size.height());
        const QRect menu = w.inWindow(w.band(u"MainMenu"_s));
        const QRect tools = w.inWindow(w.band(u"Tools"_s));
        const QRect status = w.inWindow(w.band(u"StatusBar"_s));
        QVERIFY2(menu.height() > 0 && tools.height() > 0 && status.height() > 0, qPrintable(at));
        QCOMPARE(menu, QRect(0, 0, size.width(), menu.height()));
        QCOMPARE(tools, QRect(0, menu.height(), size.width(), tools.height()));
        QCOMPARE(w.bar->geometry(), QRect(0, 0, size.width(), menu.height() + tools.height()));
        QCOMPARE(status, QRect(0, size.height() - status.height(), size.width(), status.height()));
        QCOMPARE(w.window->contentsMargins(),
            QMargins(0, menu.height() + tools.height(), 0, status.height()));
    }

    // A control made later stays under the Bar.
    auto *late = new QLineEdit(w.window.get());
    late->show();
    const QObjectList children = w.window->children();
    QVERIFY(children.indexOf(late) < children.indexOf(w.bar));
    QVERIFY(children.indexOf(late) < children.indexOf(w.band(u"StatusBar"_s)));
}

void TstBar::bandsAndBarHidden()
{
    Window w;
    QVERIFY(w.show());
    const int menu = w.band(u"MainMenu"_s)->height();
    const int status = w.band(u"StatusBar"_s)->height();

    w.bar->bands(u"Tools"_s).setVisible(false);
    QVERIFY(!w.band(u"Tools"_s)->isVisible());
    QCOMPARE(w.bar->height(), menu);
    QCOMPARE(w.window->contentsMargins(), QMargins(0, menu, 0, status));

    w.bar->bands(u"StatusBar"_s).setVisible(false);
    QVERIFY(!w.band(u"StatusBar"_s)->isVisible());
    QCOMPARE(w.window->contentsMargins(), QMargins(0, menu, 0, 0));

    // The status band is the window's widget, yet it goes with the Bar.
    w.bar->bands(u"StatusBar"_s).setVisible(true);
    w.bar->hide();
    QVERIFY(!w.band(u"StatusBar"_s)->isVisible());
    QCOMPARE(w.window->contentsMargins(), QMargins());
    w.bar->show();
    QVERIFY(w.band(u"StatusBar"_s)->isVisible());
    QVERIFY(!w.band(u"Tools"_s)->isVisible());
    QCOMPARE(w.window->contentsMargins(), QMargins(0, menu, 0, status));
}

void TstBar::pullDownsOpenedByTitles()
{
    MenuWindow w;
    QVERIFY(w.show());
    // Separators are no tools: not named, not counted, not reached by index.
    QCOMPARE(w.bar->bands(u"puFile"_s).toolNames(),
        QStringList({ u"miOpen"_s, u"miSave"_s, u"miQuit"_s }));
    QCOMPARE(w.bar->bands(u"puFile"_s).count(), 3);
    QCOMPARE(w.bar->bands(u"puFile"_s).tools(1).name(), u"miSave"_s);
    QCOMPARE(w.bar->bands(u"Menu"_s).tools(u"mnFile"_s).subBand(), u"puFile"_s);
    // One key in two bands is two tools.
    w.bar->bands(u"Tools"_s).tools(u"miSave"_s).setCaption(u"Store"_s);
    QCOMPARE(w.bar->bands(u"puFile"_s).tools(u"miSave"_s).caption(), u"Save"_s);
    // A sub-band must be a pull-down of this Bar.
    const BarTool help = w.bar->tools(u"mnHelp"_s);
    QCOMPARE(errorOf([&] { help.setSubBand(u"puNope"_s); }), 9L);
    QCOMPARE(errorOf([&] { help.setSubBand(u"Tools"_s); }), 9L);
    QCOMPARE(help.subBand(), u"puHelp"_s);

    // A pull-down shows only while open, and the bar docks without it.
    QVERIFY(!w.menu(u"puFile"_s)->isVisible());
    QVERIFY(!w.bar->bands(u"puFile"_s).visible());
    QCOMPARE(w.bar->height(),
        w.bar->bands(u"Menu"_s).widget()->height() + w.bar->bands(u"Tools"_s).widget()->height());

    QSignalSpy clicks(w.bar, &Bar::ToolClick);
    // The title opens its pull-down and is no command, by code or by the mouse.
    w.bar->click(u"mnFile"_s);
    auto *menuBar = qobject_cast<QMenuBar *>(w.bar->bands(u"Menu"_s).widget());
    QTest::mouseClick(menuBar, Qt::LeftButton, {},
        menuBar->actionGeometry(w.bar->tools(u"mnFile"_s).action()).center());
    QTRY_VERIFY(w.menu(u"puFile"_s)->isVisible());
    QVERIFY(w.bar->bands(u"puFile"_s).visible());
    QCOMPARE(clicks.count(), 0);
    // An entry of the open pull-down is.
    QMenu *file = w.menu(u"puFile"_s);
    QTest::mouseClick(file, Qt::LeftButton, {},
        file->actionGeometry(w.bar->bands(u"puFile"_s).tools(u"miQuit"_s).action()).center());
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(0).toString(), u"miQuit"_s);
    QTRY_VERIFY(!file->isVisible());
}

void TstBar::bandOpenAndClose_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("opens") << false;
    QTest::newRow("refused") << true;
}

void TstBar::bandOpenAndClose()
{
    QFETCH(bool, cancel);
    MenuWindow w;
    QVERIFY(w.show());
    QStringList events;
    connect(w.bar, &Bar::BandOpen, this, [&](const QString &band, bool &c) {
        events << u"open "_s + band;
        c = cancel;
    });
    connect(
        w.bar, &Bar::BandClose, this, [&](const QString &band) { events << u"close "_s + band; });

    // Opened from its title, as a user opens it.
    w.bar->bands(u"puHelp"_s).setVisible(true);
    QCOMPARE(events, QStringList({ u"open puHelp"_s }));
    auto *menuBar = qobject_cast<QMenuBar *>(w.bar->bands(u"Menu"_s).widget());
    QCOMPARE(menuBar->activeAction(), w.bar->tools(u"mnHelp"_s).action());
    if (cancel) {
        // A refused band closes again at once, and says so.
        QTRY_VERIFY(!w.menu(u"puHelp"_s)->isVisible());
        QCOMPARE(events, QStringList({ u"open puHelp"_s, u"close puHelp"_s }));
        return;
    }
    QTRY_VERIFY(w.menu(u"puHelp"_s)->isVisible());
    QCoreApplication::processEvents();
    QVERIFY(w.menu(u"puHelp"_s)->isVisible());
    w.bar->bands(u"puHelp"_s).setVisible(false);
    QVERIFY(!w.menu(u"puHelp"_s)->isVisible());
    QCOMPARE(events, QStringList({ u"open puHelp"_s, u"close puHelp"_s }));
}

void TstBar::shortcutTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("keys"); // portable text; "error" for error 5
    QTest::newRow("function key") << u"F3"_s << u"F3"_s;
    QTest::newRow("F12") << u"F12"_s << u"F12"_s;
    QTest::newRow("alt") << u"Alt+P"_s << u"Alt+P"_s;
    QTest::newRow("control shift") << u"Control+Shift+U"_s << u"Ctrl+Shift+U"_s;
    QTest::newRow("any case, ctrl") << u"ctrl+shift+u"_s << u"Ctrl+Shift+U"_s;
    QTest::newRow("digit") << u"Alt+1"_s << u"Alt+1"_s;
    QTest::newRow("empty clears") << u""_s << u""_s;
    QTest::newRow("no key") << u"Alt+"_s << u"error"_s;
    QTest::newRow("two letters") << u"Alt+PQ"_s << u"error"_s;
    QTest::newRow("unknown modifier") << u"Hyper+P"_s << u"error"_s;
    QTest::newRow("modifier twice") << u"Alt+Alt+P"_s << u"error"_s;
    QTest::newRow("F0") << u"F0"_s << u"error"_s;
    QTest::newRow("F25") << u"F25"_s << u"error"_s;
    QTest::newRow("punctuation") << u"Alt+-"_s << u"error"_s;
}

void TstBar::shortcutTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, keys);
    MenuWindow w;
    const BarTool save = w.bar->bands(u"puFile"_s).tools(u"miSave"_s);
    save.setShortcut(u"F9"_s);
    if (keys == u"error"_s) {
        QCOMPARE(errorOf([&] { save.setShortcut(text); }), 5L);
        // A refused text changes nothing.
        QCOMPARE(save.shortcut(), u"F9"_s);
        QCOMPARE(save.action()->shortcut(), QKeySequence(Qt::Key_F9));
        return;
    }
    save.setShortcut(text);
    QCOMPARE(save.shortcut(), text);
    QCOMPARE(save.action()->shortcut().toString(QKeySequence::PortableText), keys);
}

void TstBar::shortcutsReachTheEntries()
{
    MenuWindow w;
    w.bar->bands(u"puFile"_s).tools(u"miOpen"_s).setShortcut(u"Alt+O"_s);
    w.bar->bands(u"puFile"_s).tools(u"miSave"_s).setShortcut(u"Control+Shift+S"_s);
    w.bar->bands(u"puFile"_s).tools(u"miQuit"_s).setShortcut(u"F3"_s);
    QVERIFY(w.show());
    // Reached with the tool bar hidden: the keys belong to the pull-down's entries.
    w.bar->bands(u"Tools"_s).setVisible(false);
    QSignalSpy clicks(w.bar, &Bar::ToolClick);
    QTest::keyClick(w.window.get(), Qt::Key_O, Qt::AltModifier);
    QTest::keyClick(w.window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(w.window.get(), Qt::Key_F3);
    QStringList names;
    for (const QList<QVariant> &c : clicks)
        names << c.at(0).toString();
    QCOMPARE(names, QStringList({ u"miOpen"_s, u"miSave"_s, u"miQuit"_s }));
    // A hidden entry's key does nothing.
    w.bar->bands(u"puFile"_s).tools(u"miQuit"_s).setVisible(false);
    QTest::keyClick(w.window.get(), Qt::Key_F3);
    QCOMPARE(clicks.count(), 3);
}

void TstBar::descriptionsInTheFirstPanel()
{
    MenuWindow w;
    QVERIFY(w.show());
    const BarTool button = w.bar->bands(u"Tools"_s).tools(u"miSave"_s);
    button.setDescription(u"Saves the record."_s);
    w.bar->bands(u"puFile"_s).tools(u"miSave"_s).setDescription(u"Saves it from the menu."_s);
    QCOMPARE(button.description(), u"Saves the record."_s);
    QCOMPARE(button.toolTipText(), u"Save"_s);
    QLabel *message = w.panel(u"pnMessage"_s);

    // The pointer rests on the tool bar's button.
    auto *tools = static_cast<QToolBar *>(w.bar->bands(u"Tools"_s).widget());
    QWidget *widget = tools->widgetForAction(button.action());
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(widget, &enter);
    QCOMPARE(message->text(), u"Saves the record."_s);
    QCOMPARE(w.panel(u"pnUser"_s)->text(), u"ADMIN"_s);
    // The panel's own text is kept under the description, and changes there.
    const BarTool panel = w.bar->tools(u"pnMessage"_s);
    QCOMPARE(panel.caption(), u"Ready"_s);
    panel.setCaption(u"Saved"_s);
    QCOMPARE(message->text(), u"Saves the record."_s);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget, &leave);
    QCOMPARE(message->text(), u"Saved"_s);

    // A menu title under the pointer.
    w.bar->tools(u"mnFile"_s).setDescription(u"The file menu."_s);
    auto *menuBar = qobject_cast<QMenuBar *>(w.bar->bands(u"Menu"_s).widget());
    const QPointF over = menuBar->actionGeometry(w.bar->tools(u"mnFile"_s).action()).center();
    QMouseEvent move(QEvent::MouseMove, over, menuBar->mapToGlobal(over), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(menuBar, &move);
    QCOMPARE(message->text(), u"The file menu."_s);
    QApplication::sendEvent(menuBar, &leave);
    QCOMPARE(message->text(), u"Saved"_s);

    // An entry of an open pull-down.
    w.bar->bands(u"puFile"_s).setVisible(true);
    QMenu *file = w.menu(u"puFile"_s);
    QTRY_VERIFY(file->isVisible());
    file->setActiveAction(w.bar->bands(u"puFile"_s).tools(u"miSave"_s).action());
    QCOMPARE(message->text(), u"Saves it from the menu."_s);
    file->hide();
    QCOMPARE(message->text(), u"Saved"_s);
}

void TstBar::separatorsBetweenVisibleGroups()
{
    MenuWindow w;
    QCOMPARE(w.toolbarShown(), u"miOpen | miSave miQuit | miAbout"_s);
    const platform::BarBand tools = w.bar->bands(u"Tools"_s);
    struct Step
    {
        const char16_t *tool;
        bool visible;
        const char16_t *shown;
    };
    // Hiding the tools of a group takes its line away, at the start, inside and at the end.
    const Step steps[] = {
        { u"miOpen", false, u"miSave miQuit | miAbout" },
        { u"miAbout", false, u"miSave miQuit" },
        { u"miOpen", true, u"miOpen | miSave miQuit" },
        { u"miSave", false, u"miOpen | miQuit" },
        { u"miQuit", false, u"miOpen" },
        { u"miAbout", true, u"miOpen | miAbout" },
        { u"miSave", true, u"miOpen | miSave | miAbout" },
        { u"miQuit", true, u"miOpen | miSave miQuit | miAbout" },
    };
    for (const Step &step : steps) {
        tools.tools(QString::fromUtf16(step.tool)).setVisible(step.visible);
        w.bar->RecalcLayout();
        QCOMPARE(w.toolbarShown(), QString::fromUtf16(step.shown));
    }
}

void TstBar::noContextMenus()
{
    MenuWindow w;
    QVERIFY(w.show());
    w.window->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *edit = new QLineEdit(w.window.get());
    edit->setContextMenuPolicy(Qt::NoContextMenu); // passes a right click on to its window
    edit->show();
    QSignalSpy asked(w.window.get(), &QWidget::customContextMenuRequested);
    auto rightClick = [](QWidget *target) {
        QContextMenuEvent e(
            QContextMenuEvent::Mouse, QPoint(2, 2), target->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(target, &e);
    };
    // The window's own control asks its window: the spy sees a context menu that reaches it.
    rightClick(edit);
    QCOMPARE(asked.count(), 1);
    auto *tools = static_cast<QToolBar *>(w.bar->bands(u"Tools"_s).widget());
    rightClick(tools);
    rightClick(tools->widgetForAction(w.bar->bands(u"Tools"_s).tools(u"miSave"_s).action()));
    rightClick(w.bar->bands(u"Menu"_s).widget());
    rightClick(w.bar);
    QCOMPARE(asked.count(), 1);
}

QTEST_MAIN(TstBar)
#include "tst_bar.moc"
