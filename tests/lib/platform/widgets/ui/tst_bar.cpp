// The ActiveBar: bands and tools by name, their properties, clicks, and docking on its window.
#include "platform/widgets/ui/Bar.h"

#include "platform/core/vb/OvError.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Keys.h"

#include "test_helpers.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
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

} // namespace

class TstBar final : public QObject
{
    Q_OBJECT

private slots:
    void bandsAndToolsByName();
    void aControlOfItsWindow();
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

    w.bar->tools(u"Save"_s).setEnabled(false);
    w.bar->click(u"Save"_s);
    QCOMPARE(clicks.count(), 2);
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

QTEST_MAIN(TstBar)
#include "tst_bar.moc"
