// Growing frames: the timer and labels they add, growth while the focus is inside, the
// percentages, pinning, and the window's resize.
#include "controls/forms/Ov_C_Frame.h"

#include "screen_144.h"

#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Form.h"
#include "platform/widgets/ui/Twips.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;
using OvControls::Ov_C_Frame;
using platform::Control;

namespace {

QWidget *place(QWidget *w, const QString &name, int left, int top, int width, int height)
{
    w->setObjectName(name);
    Control(w).move(left, top, width, height);
    return w;
}

QSize sizeOf(QWidget *w)
{
    const Control c(w);
    return { c.width(), c.height() };
}

} // namespace

class TstOvCFrame final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void setupAddsATimerAndTwoLabels();
    void growsWhileItsOwnControlHasTheFocus();
    void membersOfAFrameArrayGrowApart();
    void percentages();
    void pinAndRelease();
    void aResizedWindowShowsThePinAgain();

private:
    QLabel *label(const QString &which) const
    {
        return m_frame->findChild<QLabel *>(which + u"_fraData"_s);
    }
    void focus(QWidget *w);

    std::unique_ptr<platform::Form> m_form;
    QGroupBox *m_frame = nullptr;
    QWidget *m_inside = nullptr;
    QWidget *m_nested = nullptr;
    QWidget *m_outside = nullptr;
    std::unique_ptr<Ov_C_Frame> m_grower;
};

void TstOvCFrame::initTestCase()
{
    // Ten twips a pixel: the sizes below are whole pixels, so they read back exactly.
    QCOMPARE(twips::perPixel(), 10.0);
}

void TstOvCFrame::init()
{
    m_form = std::make_unique<platform::Form>();
    m_form->setObjectName(u"frmFrames"_s);
    m_form->resize(twips::size(9000, 6000));
    m_outside = place(new QLineEdit(m_form.get()), u"txtOutside"_s, 4000, 300, 1500, 300);
    m_frame = static_cast<QGroupBox *>(
        place(new QGroupBox(m_form.get()), u"fraData"_s, 300, 300, 3000, 2000));
    m_inside = place(new QLineEdit(m_frame), u"txtInside"_s, 200, 400, 1200, 300);
    QWidget *inner = place(new QGroupBox(m_frame), u"fraInner"_s, 200, 1000, 2000, 800);
    m_nested = place(new QLineEdit(inner), u"txtNested"_s, 100, 300, 1200, 300);
    m_form->Show();
    QApplication::setActiveWindow(m_form.get());
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    focus(m_outside);

    m_grower = std::make_unique<Ov_C_Frame>();
    m_grower->Setup(m_frame);
}

void TstOvCFrame::cleanup()
{
    m_grower.reset();
    m_form.reset();
}

void TstOvCFrame::focus(QWidget *w)
{
    w->setFocus();
    QCOMPARE(m_form->ActiveControl(), w);
}

void TstOvCFrame::setupAddsATimerAndTwoLabels()
{
    auto *timer = m_frame->findChild<QTimer *>(u"Timer_fraData"_s, Qt::FindDirectChildrenOnly);
    QVERIFY(timer);
    QCOMPARE(timer->interval(), 50);
    QVERIFY(timer->isActive());
    for (const QString &which : { u"Lbl1"_s, u"Lbl2"_s }) {
        QLabel *l = label(which);
        QVERIFY2(l, qPrintable(which));
        QVERIFY(Control(l).container() == Control(m_frame));
        QCOMPARE(Control(l).left(), 0);
        QCOMPARE(Control(l).top(), 40);
        QCOMPARE(sizeOf(l), QSize(100, 100));
        QCOMPARE(l->frameShape(), QFrame::Box);
        QVERIFY(l->text().isEmpty());
        QVERIFY(l->isHidden()); // no growth asked yet
    }
    QCOMPARE(Control(label(u"Lbl2"_s)).backColor(), 0x6A6A6A);
    QVERIFY(Control(label(u"Lbl1"_s)).backColor() != 0x6A6A6A);
    // The labels are controls of the window; the timer is not a widget.
    QVERIFY(platform::findControl(m_form.get(), u"Lbl1_fraData"_s).widget() == label(u"Lbl1"_s));
    QVERIFY(platform::findControl(m_form.get(), u"Timer_fraData"_s).isNull());
}

void TstOvCFrame::growsWhileItsOwnControlHasTheFocus()
{
    m_grower->setExtensibleWidth(20);
    m_grower->setExtensibleHeight(50);
    QVERIFY(!label(u"Lbl1"_s)->isHidden());
    QVERIFY(label(u"Lbl2"_s)->isHidden());

    // The timer itself sees the focus come in.
    focus(m_inside);
    QTRY_COMPARE(sizeOf(m_frame), QSize(3600, 3000));
    QVERIFY(m_grower->isGrown());
    QVERIFY(label(u"Lbl1"_s)->isHidden());
    QVERIFY(!label(u"Lbl2"_s)->isHidden());
    QCOMPARE(Control(m_frame).left(), 300);
    QCOMPARE(Control(m_frame).top(), 300);

    m_grower->tick(); // still inside: it does not grow again
    QCOMPARE(sizeOf(m_frame), QSize(3600, 3000));

    focus(m_outside);
    m_grower->tick();
    QCOMPARE(sizeOf(m_frame), QSize(3000, 2000));
    QVERIFY(!m_grower->isGrown());
    QVERIFY(!label(u"Lbl1"_s)->isHidden());

    // A control of a frame inside it is not its own.
    focus(m_nested);
    m_grower->tick();
    QCOMPARE(sizeOf(m_frame), QSize(3000, 2000));
    focus(m_inside);
    m_grower->tick();
    focus(m_nested);
    m_grower->tick();
    QCOMPARE(sizeOf(m_frame), QSize(3000, 2000));
}

void TstOvCFrame::membersOfAFrameArrayGrowApart()
{
    QWidget *members[2];
    QWidget *boxes[2];
    std::unique_ptr<Ov_C_Frame> growers[2];
    for (int i = 0; i < 2; ++i) {
        members[i]
            = place(new QGroupBox(m_form.get()), u"fraArr"_s, 300 + 3000 * i, 3000, 2000, 2000);
        Control(members[i]).setIndex(i);
        boxes[i] = place(new QLineEdit(members[i]), u"txtArr"_s, 200, 400, 1200, 300);
        members[i]->show();
        growers[i] = std::make_unique<Ov_C_Frame>();
        growers[i]->Setup(members[i]);
        growers[i]->setExtensibleWidth(50);
    }
    QCOMPARE(Control(members[1]->findChild<QLabel *>(u"Lbl1_fraArr"_s)).index(), 1);

    focus(boxes[1]);
    growers[0]->tick();
    growers[1]->tick();
    QCOMPARE(sizeOf(members[0]), QSize(2000, 2000));
    QCOMPARE(sizeOf(members[1]), QSize(3000, 2000));
}

void TstOvCFrame::percentages()
{
    m_grower->setExtensibleWidth(1500);
    QCOMPARE(m_grower->ExtensibleWidth(), 0);
    m_grower->setExtensibleHeight(1000);
    QCOMPARE(m_grower->ExtensibleHeight(), 1000);
    QVERIFY(!label(u"Lbl1"_s)->isHidden());

    // With no growth the frame keeps its size and shows no labels, but still follows the focus.
    m_grower->setExtensibleHeight(0);
    QVERIFY(label(u"Lbl1"_s)->isHidden());
    focus(m_inside);
    m_grower->tick();
    QVERIFY(m_grower->isGrown());
    QCOMPARE(sizeOf(m_frame), QSize(3000, 2000));
    QVERIFY(label(u"Lbl1"_s)->isHidden());
    QVERIFY(label(u"Lbl2"_s)->isHidden());
    focus(m_outside);
    m_grower->tick();
    QVERIFY(!m_grower->isGrown());
    QCOMPARE(sizeOf(m_frame), QSize(3000, 2000));
}

void TstOvCFrame::pinAndRelease()
{
    m_grower->setExtensibleWidth(20);
    m_grower->setExtensibleHeight(50);

    QTest::mouseClick(label(u"Lbl1"_s), Qt::LeftButton);
    QVERIFY(m_grower->isPinned());
    QCOMPARE(sizeOf(m_frame), QSize(3600, 3000));
    focus(m_nested);
    m_grower->tick();
    focus(m_outside);
    m_grower->tick();
    QCOMPARE(sizeOf(m_frame), QSize(3600, 3000));

    // A right click is no click of the button.
    QTest::mouseClick(label(u"Lbl2"_s), Qt::RightButton);
    QCOMPARE(sizeOf(m_frame), QSize(3600, 3000));
    QTest::mouseClick(label(u"Lbl2"_s), Qt::LeftButton);
    QVERIFY(!m_grower->isPinned());
    QCOMPARE(sizeOf(m_frame), QSize(3000, 2000));
    QVERIFY(!label(u"Lbl1"_s)->isHidden());
    QVERIFY(label(u"Lbl2"_s)->isHidden());
}

void TstOvCFrame::aResizedWindowShowsThePinAgain()
{
    m_grower->setExtensibleWidth(20);
    focus(m_inside);
    m_grower->tick();
    QVERIFY(m_grower->isGrown());

    m_form->resize(twips::size(12000, 8000));
    QVERIFY(!m_grower->isGrown());
    QVERIFY(!label(u"Lbl1"_s)->isHidden());
    QVERIFY(label(u"Lbl2"_s)->isHidden());

    // Pinned stays pinned through a resize.
    QTest::mouseClick(label(u"Lbl1"_s), Qt::LeftButton);
    m_form->resize(twips::size(9000, 6000));
    QVERIFY(m_grower->isPinned());
    QVERIFY(!m_grower->isGrown());
}

KIVORA_TEST_MAIN_144DPI(TstOvCFrame)
#include "tst_ov_c_frame.moc"
