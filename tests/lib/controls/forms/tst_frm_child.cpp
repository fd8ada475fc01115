// The stack of child windows and the results they hand back.
#include "frm_fixture.h"

#include "screen_144.h"

#include <QMdiSubWindow>
#include <QPointer>

using namespace Qt::StringLiterals;
using frmtest::Window;
using OvControls::Frm;
using OvControls::Ov_M::state;

namespace {

struct AfterChild
{
    QString param;
    bool cancelled = false;
    int count = 0;
};

void listen(Frm *frm, AfterChild *seen)
{
    QObject::connect(frm, &Frm::evtAfterChild, frm, [seen](QString &param, bool &cancelled) {
        seen->param = param;
        seen->cancelled = cancelled;
        ++seen->count;
    });
}

// Opens a child of the opener's form manager and lets it be activated.
QPointer<Window> open(Frm *opener, const QString &name, const QString &param = {})
{
    QPointer<Window> child = new Window(name);
    opener->FormChild(child, param);
    return child;
}

} // namespace

class TstFrmChild : public QObject
{
    Q_OBJECT

private slots:
    void resultAndCancelFlag_data();
    void resultAndCancelFlag();
    void parameterFromTheFirstActivation();
    void shownAfterTheOpener();
    void tenChildrenAtMost();
    void nestedChildrenEnableOnlyTheNewTop();
    void closedBelowTheTopKeepsTheTop();
    void neverActivatedWindow();
    void noWindow();
    void notAnMdiChild();
};

void TstFrmChild::resultAndCancelFlag_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("code, with a result") << u"code"_s << u"42"_s << u"42"_s << false;
    QTest::newRow("close box, no result") << u"box"_s << QString() << u"frmChild"_s << true;
    QTest::newRow("close posted by the api") << u"api"_s << u"7"_s << u"7"_s << true;
    QTest::newRow("Esc") << u"esc"_s << u"9"_s << u"9"_s << true;
}

void TstFrmChild::resultAndCancelFlag()
{
    QFETCH(QString, how);
    QFETCH(QString, result);
    QFETCH(QString, expected);
    QFETCH(bool, cancelled);
    frmtest::Library lib;
    Frm mainFrm(lib.main.get());
    QPointer<Window> opener = open(&mainFrm, u"frmOpener"_s);
    opener->frm->sParam = u"opener's own"_s;
    AfterChild seen;
    listen(opener->frm, &seen);
    QPointer<Window> child = open(opener->frm, u"frmChild"_s, u"p"_s);
    QCOMPARE(state().nForms, 2);
    QVERIFY(!opener->isEnabled());
    child->frm->sParam = result;
    if (how == u"code"_s) {
        child->frm->FormUnload(false);
    } else if (how == u"box"_s) {
        child->subWindow()->close();
    } else if (how == u"api"_s) {
        child->frm->FormUnload(true);
        QTRY_COMPARE(seen.count, 1);
    } else {
        QTest::keyClick(child.data(), Qt::Key_Escape);
    }
    QCOMPARE(seen.count, 1);
    QCOMPARE(seen.param, expected);
    QCOMPARE(seen.cancelled, cancelled);
    // The opener keeps the child's result in place of its own parameter.
    QCOMPARE(opener->frm->sParam, result);
    QCOMPARE(state().nForms, 1);
    QVERIFY(opener->isEnabled());
    QTRY_VERIFY(child.isNull());
}

void TstFrmChild::parameterFromTheFirstActivation()
{
    frmtest::Library lib;
    Frm mainFrm(lib.main.get());
    QPointer<Window> child = open(&mainFrm, u"frmChild"_s, u"the parameter"_s);
    QCOMPARE(child->paramInLoad, QString());
    QCOMPARE(child->frm->sParam, u"the parameter"_s);
    QCOMPARE(child->frm->FormOwner.data(), lib.main.get());
    QCOMPARE(child->activations, 1);
    QCOMPARE(child->stateInFirstActivate, u"loaded"_s);
    QCOMPARE(child->frm->FormCurrentState(), OvControls::fcs_Activated);
    QVERIFY(lib.main->isEnabled()); // the main window is never disabled
}

// A child that asks for it is shown, and first activated, once the opener's handler has
// returned; one released before then is never shown.
void TstFrmChild::shownAfterTheOpener()
{
    frmtest::Library lib;
    Frm mainFrm(lib.main.get());
    QPointer<Window> child = new Window(u"frmPicker"_s);
    child->frm->setShowAfterOpener(true);
    QVERIFY(mainFrm.FormChild(child, u"p"_s));
    QCOMPARE(child->activations, 0);
    QVERIFY(!child->isVisible());
    QCOMPARE(state().nForms, 1);
    QCoreApplication::processEvents();
    QCOMPARE(child->activations, 1);
    QCOMPARE(child->stateInFirstActivate, u"loaded"_s);
    QVERIFY(child->isVisible());
    child->frm->FormUnload(false);
    QCOMPARE(state().nForms, 0);

    QPointer<Window> released = new Window(u"frmReleased"_s);
    released->frm->setShowAfterOpener(true);
    QVERIFY(mainFrm.FormChild(released));
    delete released.data();
    QCoreApplication::processEvents(); // nothing left to show
    QVERIFY(released.isNull());
}

void TstFrmChild::tenChildrenAtMost()
{
    frmtest::Library lib;
    Frm mainFrm(lib.main.get());
    QList<QPointer<Window>> children;
    for (int i = 0; i < 10; ++i)
        children.append(open(&mainFrm, u"frmChild%1"_s.arg(i)));
    QCOMPARE(state().nForms, 10);
    QPointer<Window> eleventh = new Window(u"frmEleventh"_s);
    QVERIFY(!mainFrm.FormChild(eleventh));
    QVERIFY(!eleventh->isLoaded());
    QTRY_VERIFY(eleventh.isNull()); // a refused child is released
    QCOMPARE(state().nForms, 10);
    children.last()->frm->FormUnload(false);
    QCOMPARE(state().nForms, 9);
    QPointer<Window> again = new Window(u"frmAgain"_s);
    QVERIFY(mainFrm.FormChild(again));
    QCOMPARE(state().aForms[10].data(), again.data());
}

void TstFrmChild::nestedChildrenEnableOnlyTheNewTop()
{
    frmtest::Library lib;
    Frm mainFrm(lib.main.get());
    QPointer<Window> a = open(&mainFrm, u"frmA"_s);
    QPointer<Window> b = open(a->frm, u"frmB"_s);
    QPointer<Window> c = open(b->frm, u"frmC"_s);
    QVERIFY(!a->isEnabled());
    QVERIFY(!b->isEnabled());
    QVERIFY(c->isEnabled());
    c->frm->FormUnload(false);
    QVERIFY(b->isEnabled());
    QVERIFY(!a->isEnabled());
    QCOMPARE(state().nForms, 2);
}

void TstFrmChild::closedBelowTheTopKeepsTheTop()
{
    frmtest::Library lib;
    Frm mainFrm(lib.main.get());
    QPointer<Window> a = open(&mainFrm, u"frmA"_s);
    QPointer<Window> b = open(a->frm, u"frmB"_s);
    QPointer<Window> d = open(&mainFrm, u"frmD"_s); // another module, from the main window
    // An owner with its child open refuses, by code too; the child stays on top.
    a->frm->FormUnload(false);
    QVERIFY(a->isLoaded());
    QCOMPARE(state().nForms, 3);
    b->frm->FormUnload(false); // by code: the user cannot, it is disabled
    QCOMPARE(state().nForms, 2);
    QCOMPARE(state().aForms[1].data(), a.data());
    QCOMPARE(state().aForms[2].data(), d.data());
    QVERIFY(d->isEnabled());
    QVERIFY(!a->isEnabled());
    d->frm->FormUnload(false);
    QCOMPARE(state().nForms, 1);
    QVERIFY(a->isEnabled());
}

void TstFrmChild::neverActivatedWindow()
{
    frmtest::Library lib;
    QPointer<Window> w = new Window(u"frmQuiet"_s);
    w->Load(); // loaded, never shown
    w->frm->FormUnload(false);
    QVERIFY(w->isLoaded());
    w->close();
    QVERIFY(w->isLoaded());
    // The main window closing closes it all the same.
    QVERIFY(lib.main->close());
    QVERIFY(!w->isLoaded());
    delete w; // never shown, so no sub-window releases it
}

void TstFrmChild::noWindow()
{
    frmtest::Library lib;
    Frm mainFrm(lib.main.get());
    try {
        mainFrm.FormChild(nullptr);
        QFAIL("no error");
    } catch (const OvError &e) {
        QCOMPARE(e.number, 91L);
        QVERIFY(e.description.endsWith(u"\r\nFrm::FormChild "_s));
    }
    QCOMPARE(state().nForms, 0);
}

void TstFrmChild::notAnMdiChild()
{
    frmtest::Library lib;
    Frm mainFrm(lib.main.get());
    QPointer<Window> top = new Window(u"frmTop"_s, u"Clientes"_s, false);
    QVERIFY(mainFrm.FormChild(top, u"p"_s));
    const QList<platform::ui::Shown> shown = platform::ui::TestHook::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).prompt, u"frmTop must be MdiChild."_s);
    QCOMPARE(shown.at(0).title, u"Frm:FormChild"_s);
    QCOMPARE(top->frm->sParam, QString());
    QVERIFY(QTest::qWaitForWindowActive(top));
    // It still frees its slot when it closes.
    top->frm->FormUnload(false);
    QCOMPARE(state().nForms, 0);
    delete top;
}

KIVORA_TEST_MAIN_144DPI(TstFrmChild)
#include "tst_frm_child.moc"
