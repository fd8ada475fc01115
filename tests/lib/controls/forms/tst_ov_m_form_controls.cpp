// The helpers on one control, the keys and the window's place.
#include "controls/forms/Ov_M_Form.h"
#include "form_fixture.h"
#include "platform/widgets/ui/Keys.h"

#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Form.h"
#include <QCoreApplication>

#include "test_helpers.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;
using platform::Control;
using testsupport::errorOf;
namespace Ov_M_Form = OvControls::Ov_M_Form;
namespace keys = platform::keys;

namespace {

using formtest::add;
using formtest::newForm;

// Records what Pb_Draw asks of its picture box.
class RecordingCanvas final : public Ov_M_Form::PbCanvas
{
public:
    void setDrawWidth(int nDrawWidth) override { width = nDrawWidth; }
    void point(float X, float Y, qint64 nColor) override
    {
        calls << u"point %1,%2 %3 w%4"_s.arg(X).arg(Y).arg(nColor).arg(width);
    }
    void line(float X1, float Y1, float X2, float Y2, qint64 nColor) override
    {
        calls << u"line %1,%2-%3,%4 %5 w%6"_s.arg(X1).arg(Y1).arg(X2).arg(Y2).arg(nColor).arg(
            width);
    }
    int width = 0;
    QStringList calls;
};

// The leftmost column of dark ink in a row of the list's picture.
int firstInkColumn(QListWidget *list, int row)
{
    QImage picture(list->viewport()->size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    list->viewport()->render(&picture);
    const QRect item = list->visualItemRect(list->item(row));
    for (int x = item.left(); x <= item.right(); ++x) {
        for (int y = item.top(); y <= item.bottom(); ++y) {
            if (qGray(picture.pixel(x, y)) < 100)
                return x;
        }
    }
    return -1;
}

} // namespace

class TstOvMFormControls final : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { keys::reset(); }

    void focus_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<bool>("buttonDown");
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("given");
        QTest::newRow("button up") << false << false << false << false << true;
        QTest::newRow("button down") << false << false << true << false << false;
        QTest::newRow("button down, forced") << false << false << true << true << true;
        QTest::newRow("hidden, forced") << true << false << false << true << false;
        QTest::newRow("disabled, forced") << false << true << false << true << false;
    }
    void focus()
    {
        QFETCH(bool, hidden);
        QFETCH(bool, disabled);
        QFETCH(bool, buttonDown);
        QFETCH(bool, force);
        QFETCH(bool, given);
        auto form = newForm();
        auto *first = add<QLineEdit>(form.get(), u"txtFirst"_s);
        auto *box = add<QLineEdit>(form.get(), u"txtName"_s);
        box->setHidden(hidden);
        box->setDisabled(disabled);
        form->show();
        first->setFocus();
        keys::setDown(keys::vbKeyLButton, buttonDown);
        QCOMPARE(Ov_M_Form::Focus(box, force), given);
        QCOMPARE(form->focusWidget(), given ? box : first);
    }

    void focusOnAHiddenContainerRaises()
    {
        auto form = newForm();
        auto *fra = add<QGroupBox>(form.get(), u"fraData"_s);
        auto *box = new QLineEdit(fra);
        box->setObjectName(u"txtName"_s);
        form->show();
        fra->hide();
        QCOMPARE(errorOf([&] { Ov_M_Form::Focus(box, true); }), 5L);
        QCOMPARE(errorOf([&] { Ov_M_Form::Ctl_FindNext(box, u"x"_s); }), 5L);
    }

    void selectText()
    {
        auto form = newForm();
        auto *box = add<QLineEdit>(form.get(), u"txtName"_s);
        QVERIFY(Ov_M_Form::SelectText(box, u"Rex"_s));
        QCOMPARE(box->text(), u"Rex"_s);
        QCOMPARE(box->selectedText(), u"Rex"_s);

        // The value becomes the list's own item, whose case differs: not found.
        auto *list = add<QComboBox>(form.get(), u"cboKind"_s);
        list->addItems({ u"Cat"_s, u"Dog"_s });
        QVERIFY(!Ov_M_Form::SelectText(list, u"dog"_s));
        QCOMPARE(list->currentText(), u"Dog"_s);

        box->setText(u"old"_s);
        box->setEnabled(false);
        QVERIFY(!Ov_M_Form::SelectText(box, u"new"_s));
        QCOMPARE(box->text(), u"old"_s);
    }

    void findNext_data()
    {
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("find");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        // "One two one two": the search starts one past the caret.
        QTest::newRow("from the start skips the first") << 0 << u"ONE"_s << true << 8 << 3;
        QTest::newRow("the next one, any case") << 1 << u"TWO"_s << true << 4 << 3;
        QTest::newRow("past the last") << 8 << u"one"_s << false << 0 << 0;
        QTest::newRow("not there") << 0 << u"three"_s << false << 0 << 0;
    }
    void findNext()
    {
        QFETCH(int, caret);
        QFETCH(QString, find);
        QFETCH(bool, found);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        auto form = newForm();
        add<QLineEdit>(form.get(), u"txtFirst"_s)->setFocus();
        auto *box = add<QLineEdit>(form.get(), u"txtNotes"_s);
        box->setText(u"One two one two"_s);
        box->setCursorPosition(caret);
        form->show();
        QCOMPARE(Ov_M_Form::Ctl_FindNext(box, find), found);
        QCOMPARE(Control(box).selStart(), selStart);
        QCOMPARE(Control(box).selLength(), selLength);
        QCOMPARE(form->focusWidget(), box);
    }

    void limitLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        const QStringList ten = { u"line0"_s, u"line1"_s, u"line2"_s, u"line3"_s, u"line4"_s,
            u"line5"_s, u"line6"_s, u"line7"_s, u"line8"_s, u"line9"_s };
        // 59 characters over 10 lines: round(5.9) of them stay.
        QTest::newRow("a paste of ten lines") << ten.join(u'\n') << u"line0\n"_s;
        QTest::newRow("a fourth line opened") << u"a\nb\nc\n"_s << u"a\nb\nc"_s;
        QTest::newRow("a character on a fourth line") << u"a\nb\nc\nd"_s << u"a\nb\nc"_s;
        QTest::newRow("within the limit") << u"a\nb\nc"_s << u"a\nb\nc"_s;
    }
    void limitLines()
    {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        auto form = newForm();
        auto *box = add<QPlainTextEdit>(form.get(), u"txtNotes"_s);
        form->resize(400, 300);
        form->show();
        box->setPlainText(text);
        QCOMPARE(Ov_M_Form::Tb_LimitLines(box, 3), 1);
        QCOMPARE(box->toPlainText(), kept);
        if (kept != text)
            QCOMPARE(box->textCursor().position(), kept.size());
    }

    void lineCountTakesWrappedLines()
    {
        auto form = newForm();
        auto *box = add<QPlainTextEdit>(form.get(), u"txtNotes"_s);
        form->resize(200, 300);
        form->show();
        const QString paragraph(200, u'w');
        box->setPlainText(paragraph);
        const int wrapped = Ov_M_Form::Tb_LimitLines(box, 0);
        QVERIFY2(wrapped > 1, qPrintable(QString::number(wrapped)));
        // Paragraphs scrolled out of sight count their lines too.
        box->setPlainText(QStringList(40, paragraph).join(u'\n'));
        QCOMPARE(Ov_M_Form::Tb_LimitLines(box, 0), 40 * wrapped);
        box->setLineWrapMode(QPlainTextEdit::NoWrap);
        QCOMPARE(Ov_M_Form::Tb_LimitLines(box, 0), 40);
        QCOMPARE(Ov_M_Form::Tb_LimitLines(Control(), 3), 0);
    }

    void listSelectAllAndExtent()
    {
        auto form = newForm();
        auto *list = add<QListWidget>(form.get(), u"lstItems"_s);
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        list->addItems({ u"a"_s, u"b"_s, u"c"_s });
        list->setFixedSize(120, 100);
        form->show();
        Ov_M_Form::Lb_SelectAll(list);
        QCOMPARE(list->selectedItems().size(), 3);

        Ov_M_Form::Lb_HorizontalScrollBar(list, 500);
        QScrollBar *bar = list->horizontalScrollBar();
        QVERIFY2(qAbs(bar->maximum() - (500 - list->viewport()->width())) <= 4,
            qPrintable(QString::number(bar->maximum())));
        Ov_M_Form::Lb_HorizontalScrollBar(list, 0);
        QCOMPARE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }

    void listTabStops_data()
    {
        QTest::addColumn<QString>("stops");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("units"); // where the ink starts, in dialog units
        QTest::newRow("one stop") << u"60"_s << u"\tX"_s << 60;
        QTest::newRow("every 60") << u"60"_s << u"\t\tX"_s << 120;
        QTest::newRow("two stops") << u"40,100"_s << u"\t\tX"_s << 100;
        // It stands at 0, which no tab goes to.
        QTest::newRow("a piece that is no number") << u"x,100"_s << u"\tX"_s << 100;
    }
    void listTabStops()
    {
        QFETCH(QString, stops);
        QFETCH(QString, text);
        QFETCH(int, units);
        auto form = newForm();
        auto *list = add<QListWidget>(form.get(), u"lstItems"_s);
        list->addItems({ u"X"_s, text });
        list->setFixedSize(400, 100);
        form->show();
        Ov_M_Form::Lb_TabStops(list, stops);
        const QFontMetrics fm(list->font());
        const double unit
            = ((fm.horizontalAdvance(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"_s) / 26
                   + 1)
                  / 2)
            / 4.0;
        const int moved = firstInkColumn(list, 1) - firstInkColumn(list, 0);
        QVERIFY2(qAbs(moved - units * unit) <= 2,
            qPrintable(u"%1 px for %2 units of %3"_s.arg(moved).arg(units).arg(unit)));
    }

    void wizardStyle()
    {
        auto form = newForm();
        auto *tabs = add<QTabWidget>(form.get(), u"SSTab1"_s);
        for (const QString &page : { u"Uno"_s, u"Dos"_s, u"Tres"_s })
            tabs->addTab(new QWidget, page);
        Ov_M_Form::SSTab_WizardStyle(tabs, 1, u"Paso 2"_s);
        QCOMPARE(tabs->currentIndex(), 1);
        QVERIFY(!tabs->isTabVisible(0) && tabs->isTabVisible(1) && !tabs->isTabVisible(2));
        QCOMPARE(tabs->tabText(1), u"Paso 2"_s);
        QVERIFY(!Control(tabs).tabStop());
        QVERIFY(!(tabs->tabBar()->focusPolicy() & Qt::TabFocus));

        Ov_M_Form::SSTab_WizardStyle(tabs, 2, {});
        QCOMPARE(tabs->currentIndex(), 2);
        QVERIFY(!tabs->isTabVisible(1));
        QCOMPARE(tabs->tabText(2), u"Tres"_s);
        QCOMPARE(errorOf([&] { Ov_M_Form::SSTab_WizardStyle(tabs, 3, {}); }),
            platform::vberr::InvalidPropertyValue);
    }

    void drawingPad()
    {
        RecordingCanvas pad;
        Ov_M_Form::Pb_Draw(pad, 100, 200, 3, 255, false);
        Ov_M_Form::Pb_Draw(pad, 150, 210, 3, 255, false);
        Ov_M_Form::Pb_Draw(pad, 160, 220, 2, 0, true);
        QCOMPARE(pad.width, 2);
        Ov_M_Form::Pb_Draw(pad, 170, 230, 2, 0, false);
        QCOMPARE(pad.calls,
            (QStringList { u"point 100,200 255 w3"_s, u"line 100,200-150,210 255 w3"_s,
                u"point 170,230 0 w2"_s }));
        Ov_M_Form::Pb_Draw(pad, 0, 0, 2, 0, true);
    }

    void enterToTab_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<int>("keyAfter");
        QTest::addColumn<QString>("focused");
        QTest::newRow("Enter") << 13 << false << 0 << u"txtC"_s;
        QTest::newRow("Shift+Enter") << 13 << true << 0 << u"txtA"_s;
        QTest::newRow("a letter") << 65 << false << 65 << u"txtB"_s;
        QTest::newRow("Tab itself") << 9 << false << 9 << u"txtB"_s;
    }
    void enterToTab()
    {
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(int, keyAfter);
        QFETCH(QString, focused);
        auto form = newForm();
        add<QLineEdit>(form.get(), u"txtA"_s);
        auto *b = add<QLineEdit>(form.get(), u"txtB"_s);
        add<QLineEdit>(form.get(), u"txtC"_s);
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        b->setFocus();
        keys::setDown(keys::vbKeyShift, shift);

        auto keyCode = static_cast<qint16>(key);
        Ov_M_Form::Key_EnterToTab(keyCode);
        QCOMPARE(keyCode, keyAfter);
        QCOMPARE(QApplication::focusWidget(), b); // the Tab comes after the handler
        QCoreApplication::sendPostedEvents(qApp, QEvent::MetaCall);
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
    }

    void userInput()
    {
        QCOMPARE(Ov_M_Form::UserInput(), 0);
        keys::setDown(0x11, true); // Ctrl
        keys::setDown(0x41, true); // A
        QCOMPARE(Ov_M_Form::UserInput(), 0x41);

        auto form = newForm();
        auto *active = add<QLineEdit>(form.get(), u"txtA"_s);
        auto *same = add<QLineEdit>(form.get(), u"txtSame"_s);
        auto *other = add<QLineEdit>(form.get(), u"txtOther"_s);
        active->setText(u"rex"_s);
        same->setText(u"REX"_s);
        other->setText(u"tom"_s);
        form->show();
        QCOMPARE(Ov_M_Form::UserInput(same), 0); // no active control yet
        active->setFocus();
        QCOMPARE(Ov_M_Form::UserInput(same), 0x41);
        QCOMPARE(Ov_M_Form::UserInput(other), 0);
    }

    void keyWaitRelease()
    {
        constexpr int vk = 0x20;
        keys::setDown(vk, true);
        QElapsedTimer clock;
        clock.start();
        {
            const keys::InputScope inKeyEvent;
            Ov_M_Form::Key_WaitRelease(vk);
        }
        QVERIFY(clock.elapsed() < 5000);

        bool released = false;
        QTimer::singleShot(0, qApp, [&] {
            keys::setDown(vk, false);
            released = true;
        });
        Ov_M_Form::Key_WaitRelease(vk);
        QVERIFY(released);

        // Held for good: the wait ends after its 10 s.
        keys::setDown(vk, true);
        clock.restart();
        Ov_M_Form::Key_WaitRelease(vk);
        QVERIFY2(clock.elapsed() >= 10000 && clock.elapsed() < 30000,
            qPrintable(QString::number(clock.elapsed())));
    }

    void onTop()
    {
        auto form = newForm();
        form->setGeometry(120, 80, 300, 200);
        form->show();
        const QRect before = form->geometry();
        Ov_M_Form::FormOnTop(form.get(), true);
        QVERIFY(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(form->isVisible());
        QCOMPARE(form->geometry(), before);
        Ov_M_Form::FormOnTop(form.get(), false);
        QVERIFY(!form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(form->geometry(), before);
    }

    void centreOverAnOrdinaryWindow_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("moves");
        QTest::newRow("normal") << int(platform::FormState::Normal) << true;
        QTest::newRow("maximised") << int(platform::FormState::Maximized) << false;
        QTest::newRow("minimised") << int(platform::FormState::Minimized) << false;
    }
    void centreOverAnOrdinaryWindow()
    {
        QFETCH(int, state);
        QFETCH(bool, moves);
        auto owner = newForm();
        owner->Move(1500, 750, 9000, 6000);
        auto form = newForm();
        form->Move(0, 0, 3000, 1500);
        form->setFormState(platform::FormState(state));
        const QPoint before = form->pos();

        Ov_M_Form::FormCenter(form.get(), owner.get());
        if (!moves) {
            QCOMPARE(form->pos(), before);
            return;
        }
        QVERIFY(qAbs(form->Left() - (1500 + (9000 - 3000) / 2)) <= 15);
        QVERIFY(qAbs(form->Top() - (750 + (6000 - 1500) / 2)) <= 15);

        Ov_M_Form::FormCenter(form.get(), nullptr);
        QVERIFY(qAbs(form->Left() - 4500) <= 15);
    }

    void centreInsideTheMainWindow()
    {
        platform::MdiForm main;
        main.setObjectName(u"frmMain"_s);
        main.Move(0, 0, 12000, 9000);
        main.show();
        auto *child = new platform::Form;
        child->setObjectName(u"frmChild"_s);
        child->setMDIChild(true);
        child->Move(0, 0, 4500, 3000);
        child->Show();
        QVERIFY(child->subWindow());

        Ov_M_Form::FormCenter(child, &main);
        const double left = (main.Width() - child->Width()) / 2.0;
        const double top = (0.86 * main.Height() - child->Height()) / 2.0;
        QVERIFY2(qAbs(child->Left() - left) <= 15, qPrintable(QString::number(child->Left())));
        QVERIFY2(qAbs(child->Top() - top) <= 15, qPrintable(QString::number(child->Top())));
        child->Unload();
    }

    void controlByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("found");
        QTest::newRow("as written") << u"txtName"_s << u"txtName"_s;
        QTest::newRow("upper case") << u"TXTNAME"_s << u"txtName"_s;
        QTest::newRow("first of an array") << u"optkind"_s << u"optKind0"_s;
        QTest::newRow("none") << u"txtNone"_s << QString();
    }
    void controlByName()
    {
        QFETCH(QString, name);
        QFETCH(QString, found);
        auto form = newForm();
        add<QLineEdit>(form.get(), u"txtName"_s);
        add<QLineEdit>(form.get(), u"optKind"_s, 0);
        add<QLineEdit>(form.get(), u"optKind"_s, 1);
        const Control c = Ov_M_Form::Ctl_GetByName(form.get(), name);
        QCOMPARE(c.name() + (c.index() ? QString::number(*c.index()) : QString()), found);
    }
};

QTEST_MAIN(TstOvMFormControls)
#include "tst_ov_m_form_controls.moc"
