// The window order on a real display with a window manager: which window is in front and
// active, and where the focus is, after children open and close.
#include "frm_fixture.h"
#include "title_bar.h"

#include "controls/forms/Ov_F_Calendar.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QPushButton>

using namespace Qt::StringLiterals;
using frmtest::Window;
using OvControls::Frm;
using OvControls::Ov_M::state;

namespace {

// A window with a typed field and a tool, as the records and lists have.
class Record final : public Window
{
public:
    explicit Record(const QString &name, int borderStyle = 2)
        : Window(name)
    {
        setBorderStyle(borderStyle);
        resize(420, 300);
        field = new QLineEdit(this);
        field->setObjectName(u"txtNombre_TX"_s);
        field->setGeometry(20, 60, 200, 24);
        other = new QLineEdit(this);
        other->setObjectName(u"txtNotas_TX"_s);
        other->setGeometry(20, 100, 200, 24);
        tool = new QPushButton(u"Ficha"_s, this);
        tool->setObjectName(u"cmdFicha"_s);
        tool->setGeometry(20, 10, 120, 30);
        QObject::connect(tool, &QPushButton::clicked, tool, [this] { ++clicks; });
    }
    QLineEdit *field = nullptr;
    QLineEdit *other = nullptr;
    QPushButton *tool = nullptr;
    int clicks = 0;
};

QMdiArea *area(const frmtest::Library &lib)
{
    return lib.main->area();
}

// The window is the workspace's active one, its frame on top, and the program's window is
// the active one of the desktop.
bool inFront(const frmtest::Library &lib, const platform::Form *w)
{
    const QList<QMdiSubWindow *> order = area(lib)->subWindowList(QMdiArea::StackingOrder);
    return w->subWindow() && area(lib)->activeSubWindow() == w->subWindow() && !order.isEmpty()
        && order.constLast() == w->subWindow() && QApplication::activeWindow() == lib.main.get();
}

QPointer<Record> open(Frm *opener, const QString &name, int borderStyle = 2)
{
    QPointer<Record> child = new Record(name, borderStyle);
    opener->FormChild(child);
    return child;
}

// A click of the real pointer, through the window system, with a human's pause between
// press and release.
bool realClick(QWidget *w)
{
    const QPoint at = w->mapToGlobal(w->rect().center());
    return QProcess::execute(u"xdotool"_s,
               { u"mousemove"_s, QString::number(at.x()), QString::number(at.y()), u"sleep"_s,
                   u"0.3"_s, u"mousedown"_s, u"1"_s, u"sleep"_s, u"0.12"_s, u"mouseup"_s, u"1"_s })
        == 0;
}

bool xdotool(const QStringList &args)
{
    return QProcess::execute(u"xdotool"_s, args) == 0;
}

// The middle of the close box of a sub-window's title bar, in global coordinates.
QPoint closeBoxOf(QMdiSubWindow *sub)
{
    return sub->mapToGlobal(testsupport::closeBoxCentre(sub));
}

// The main window, active, with a list opened from it in front: where every case starts.
struct Desk
{
    Desk()
    {
        ready = QTest::qWaitForWindowActive(lib.main.get());
        list = open(&mainFrm, u"frmList"_s);
        ready = ready && QTest::qWaitFor([this] { return inFront(lib, list); }, 5000);
    }
    frmtest::Library lib;
    Frm mainFrm { lib.main.get() };
    QPointer<Record> list;
    bool ready = false;
};

} // namespace

class TstFrmDesktop : public QObject
{
    Q_OBJECT

private slots:
    void childCloseBringsTheOpenerBack_data();
    void childCloseBringsTheOpenerBack();
    void clickOnADisabledWindowBringsTheTop();
    void ownerWithAChildStays();
    void mainWindowClosesTheStack();
    void fixedBorderOverAMaximisedList();
    void firstClickOnANewWindowActs();
    void closeBoxUnderAStillPointer();
};

void TstFrmDesktop::childCloseBringsTheOpenerBack_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("record closed by code") << u"record"_s;
    QTest::newRow("record closed with the focus in its field") << u"typed"_s;
    QTest::newRow("picker closed by its close box") << u"picker"_s;
    QTest::newRow("pop-up calendar") << u"popup"_s;
}

void TstFrmDesktop::childCloseBringsTheOpenerBack()
{
    QFETCH(QString, kind);
    Desk desk;
    QVERIFY(desk.ready);
    frmtest::Library &lib = desk.lib;
    QPointer<Record> &list = desk.list;
    QVERIFY(list->frm->Focus(list->other, true));
    QTRY_COMPARE(QApplication::focusWidget(), list->other);

    if (kind == u"popup"_s) {
        QTimer::singleShot(300, list, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        list->frm->Show_Calendar(list->field);
    } else {
        QPointer<Record> child = open(list->frm, u"frmChild"_s);
        QTRY_VERIFY(inFront(lib, child));
        QVERIFY(!list->isEnabled());
        if (kind == u"typed"_s) {
            QVERIFY(child->frm->Focus(child->field, true));
            QTest::keyClicks(child->field, u"Ana"_s);
        }
        if (kind == u"picker"_s)
            child->subWindow()->close();
        else
            child->frm->FormUnload(false);
        QTRY_VERIFY(!child);
    }
    QVERIFY(list->isEnabled());
    QTRY_VERIFY(inFront(lib, list));
    QTRY_COMPARE(QApplication::focusWidget(), list->other);
}

void TstFrmDesktop::clickOnADisabledWindowBringsTheTop()
{
    Desk desk;
    QVERIFY(desk.ready);
    frmtest::Library &lib = desk.lib;
    QPointer<Record> a = desk.list;
    a->subWindow()->move(0, 0);
    QPointer<Record> b = open(a->frm, u"frmB"_s);
    b->subWindow()->move(450, 0);
    QPointer<Record> c = open(b->frm, u"frmC"_s);
    c->subWindow()->move(0, 400);
    QTRY_VERIFY(inFront(lib, c));
    QVERIFY(realClick(a));
    // A may come up for a moment; C ends in front.
    QTest::qWait(200);
    QTRY_VERIFY(inFront(lib, c));
    QVERIFY(!a->isEnabled());
}

void TstFrmDesktop::ownerWithAChildStays()
{
    Desk desk;
    QVERIFY(desk.ready);
    frmtest::Library &lib = desk.lib;
    QPointer<Record> a = desk.list;
    QPointer<Record> b = open(a->frm, u"frmB"_s);
    QTRY_VERIFY(inFront(lib, b));
    // Its close box, and code alike.
    a->subWindow()->close();
    QVERIFY(a && a->isLoaded());
    a->frm->FormUnload(false);
    QVERIFY(a && a->isLoaded());
    QTRY_VERIFY(inFront(lib, b));
    QCOMPARE(state().nForms, 2);
}

void TstFrmDesktop::mainWindowClosesTheStack()
{
    Desk desk;
    QVERIFY(desk.ready);
    frmtest::Library &lib = desk.lib;
    QPointer<Record> a = desk.list;
    QPointer<Record> b = open(a->frm, u"frmB"_s);
    QTRY_VERIFY(inFront(lib, b));
    QVERIFY(lib.main->close());
    QTRY_VERIFY(!a);
    QVERIFY(!b);
    QCOMPARE(state().nForms, 0);
}

void TstFrmDesktop::fixedBorderOverAMaximisedList()
{
    Desk desk;
    QVERIFY(desk.ready);
    frmtest::Library &lib = desk.lib;
    QPointer<Record> &list = desk.list;
    list->setFormState(platform::FormState::Maximized);
    QTRY_COMPARE(list->formState(), platform::FormState::Maximized);
    QPointer<Record> data = new Record(u"frmDatos"_s, 3);
    list->frm->FormChild(data);
    QTRY_VERIFY(inFront(lib, data));
    QCOMPARE(data->formState(), platform::FormState::Normal);
    // The form manager's size of a small dialog, not the workspace's.
    QCOMPARE(data->Width(), 4305);
    QCOMPARE(data->Height(), 4305);
    const Qt::WindowFlags flags = data->subWindow()->windowFlags();
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QCOMPARE(list->formState(), platform::FormState::Maximized);
    // Code cannot maximise it either.
    data->setFormState(platform::FormState::Maximized);
    QCOMPARE(data->formState(), platform::FormState::Normal);
}

void TstFrmDesktop::firstClickOnANewWindowActs()
{
    Desk desk;
    QVERIFY(desk.ready);
    frmtest::Library &lib = desk.lib;
    QPointer<Record> &list = desk.list;
    QPointer<Record> child = open(list->frm, u"frmChild"_s);
    QTRY_VERIFY(inFront(lib, child));
    QVERIFY(realClick(child->tool));
    QTRY_COMPARE(child->clicks, 1);
    // The window the closed child gives back takes its first click too.
    child->frm->FormUnload(false);
    QTRY_VERIFY(!child);
    QVERIFY(realClick(list->tool));
    QTRY_COMPARE(list->clicks, 1);
}

// A window that opens where the pointer already rests: one click on its close box closes it,
// though the pointer never moved over the box.
void TstFrmDesktop::closeBoxUnderAStillPointer()
{
    Desk desk;
    QVERIFY(desk.ready);
    frmtest::Library &lib = desk.lib;
    QPointer<Record> &list = desk.list;
    QPointer<Record> first = open(list->frm, u"frmChild"_s);
    QTRY_VERIFY(inFront(lib, first));
    const QPoint box = closeBoxOf(first->subWindow());
    const QPoint place = first->subWindow()->pos();
    first->frm->FormUnload(false);
    QTRY_VERIFY(!first);
    QVERIFY(xdotool({ u"mousemove"_s, QString::number(box.x()), QString::number(box.y()) }));
    QTest::qWait(200);
    QPointer<Record> second = new Record(u"frmChild"_s);
    list->frm->FormChild(second);
    QTRY_VERIFY(inFront(lib, second));
    second->subWindow()->move(place);
    QCOMPARE(closeBoxOf(second->subWindow()), box);
    QTest::qWait(300);
    QVERIFY(xdotool({ u"mousedown"_s, u"1"_s, u"sleep"_s, u"0.12"_s, u"mouseup"_s, u"1"_s }));
    QTRY_VERIFY(!second);
    QTRY_VERIFY(inFront(lib, list));
}

QTEST_MAIN(TstFrmDesktop)
#include "tst_frm_desktop.moc"
