// The proportional resizer: layout rules by class and suffix, exceptions, the minimum size,
// tab controls and their pages, wide windows and late controls.
#include "controls/forms/Ov_C_Resizer.h"

#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Form.h"
#include "platform/widgets/ui/Twips.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using OvControls::Ov_C_Resizer;
using platform::Control;

namespace {

using Factory = std::function<QWidget *(QWidget *parent)>;

template <typename W> Factory make()
{
    return [](QWidget *parent) { return new W(parent); };
}

// Left, top, width and height in twips.
using Geometry = QList<int>;

Geometry geometryOf(const Control &c)
{
    return { c.left(), c.top(), c.width(), c.height() };
}

QWidget *place(QWidget *w, const QString &name, const Geometry &g)
{
    w->setObjectName(name);
    Control(w).move(g[0], g[1], g[2], g[3]);
    return w;
}

// Sizes are whole pixels at 15 twips each, so that doubled values stay exact.
constexpr int kInnerW = 6000;
constexpr int kInnerH = 4500;

} // namespace

Q_DECLARE_METATYPE(Factory)

class TstOvCResizer final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void doublingTheWindow_data();
    void doublingTheWindow();
    void exceptionsAreExactNames();
    void controlsALayoutPlacesAreLeftToIt();
    void keepsTheMinimumSizeOfANormalWindow();
    void aMaximisedWindowIsNotHeldToItsMinimum();
    void tabControlsAndTheirPages();
    void aWindowWiderThan16Bits();
    void lateControlsAndAMinimisedWindow();

private:
    // A loaded window, not shown, of the inner size given.
    platform::Form *newForm(int innerW = kInnerW, int innerH = kInnerH);
    void setInner(int innerW, int innerH) { m_form->resize(twips::size(innerW, innerH)); }

    std::unique_ptr<platform::Form> m_form;
    std::unique_ptr<Ov_C_Resizer> m_resizer;
};

platform::Form *TstOvCResizer::newForm(int innerW, int innerH)
{
    m_form = std::make_unique<platform::Form>();
    m_form->setObjectName(u"frmTest"_s);
    setInner(innerW, innerH);
    m_form->Load();
    return m_form.get();
}

void TstOvCResizer::init()
{
    m_resizer = std::make_unique<Ov_C_Resizer>();
}

void TstOvCResizer::cleanup()
{
    m_resizer.reset();
    m_form.reset();
}

void TstOvCResizer::doublingTheWindow_data()
{
    QTest::addColumn<Factory>("factory");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("inFrame");
    QTest::addColumn<Geometry>("before");
    QTest::addColumn<Geometry>("after");

    const Geometry g { 600, 300, 1200, 450 };
    const auto button = make<QPushButton>();
    QTest::newRow("button") << button << u"btnOk"_s << false << g
                            << Geometry { 1200, 600, 2400, 450 };
    QTest::newRow("button _RT") << button << u"btnOk_RT"_s << false << g
                                << Geometry { 1200, 600, 2400, 900 };
    QTest::newRow("button _NR") << button << u"btnOk_NR"_s << false << g
                                << Geometry { 1200, 600, 1200, 450 };
    QTest::newRow("button _NN") << button << u"btnOk_NN"_s << false << g << g;
    // The window's outer width grew by its inner 6000 twips.
    QTest::newRow("button _NA") << button << u"btnOk_NA"_s << false << g
                                << Geometry { 6600, 300, 1200, 450 };
    QTest::newRow("suffix is case-sensitive")
        << button << u"btnOk_rt"_s << false << g << Geometry { 1200, 600, 2400, 450 };
    QTest::newRow("check box") << make<QCheckBox>() << u"chkAll"_s << false << g
                               << Geometry { 1200, 600, 2400, 450 };
    QTest::newRow("combo box _NA")
        << make<QComboBox>() << u"cboKind_NA"_s << false << g << Geometry { 6600, 300, 1200, 450 };
    QTest::newRow("label _RT") << make<QLabel>() << u"lblName_RT"_s << false << g
                               << Geometry { 1200, 600, 2400, 900 };
    QTest::newRow("single-line text box")
        << make<QLineEdit>() << u"txtName_RT"_s << false << g << Geometry { 1200, 600, 2400, 450 };
    QTest::newRow("multi-line text box") << make<QPlainTextEdit>() << u"txtNotes"_s << false << g
                                         << Geometry { 1200, 600, 2400, 900 };
    const auto frame = make<QGroupBox>();
    QTest::newRow("frame fr") << frame << u"fr"_s << false << g << Geometry { 0, 0, 2400, 900 };
    QTest::newRow("frame FR is not fr")
        << frame << u"FR"_s << false << g << Geometry { 1200, 600, 2400, 900 };
    QTest::newRow("frame") << frame << u"fraData"_s << false << g
                           << Geometry { 1200, 600, 2400, 900 };
    QTest::newRow("frame _FR") << frame << u"fraData_FR"_s << false << g
                               << Geometry { 1200, 600, 2400, 450 };
    QTest::newRow("frame _NH") << frame << u"fraData_NH"_s << false << g
                               << Geometry { 1200, 600, 1200, 900 };
    QTest::newRow("frame _DW") << frame << u"fraData_DW"_s << false << g
                               << Geometry { 1200, 600, 1200, 450 };
    QTest::newRow("frame _NA") << frame << u"fraData_NA"_s << false << g
                               << Geometry { 6600, 300, 1200, 450 };
    QTest::newRow("frame _NN") << frame << u"fraData_NN"_s << false << g << g;
    QTest::newRow("vertical scroll bar")
        << Factory([](QWidget *p) { return new QScrollBar(Qt::Vertical, p); }) << u"vsbRows"_s
        << false << g << Geometry { 1200, 600, 1200, 900 };
    QTest::newRow("horizontal scroll bar")
        << Factory([](QWidget *p) { return new QScrollBar(Qt::Horizontal, p); }) << u"hsbCols_RT"_s
        << false << g << Geometry { 1200, 600, 2400, 450 };
    QTest::newRow("date field") << make<QDateEdit>() << u"dtpFrom"_s << false << g
                                << Geometry { 1200, 600, 2400, 900 };
    QTest::newRow("date field _NN") << make<QDateEdit>() << u"dtpFrom_NN"_s << false << g << g;
    QTest::newRow("calendar _NA") << make<QCalendarWidget>() << u"calDay_NA"_s << false
                                  << Geometry { 600, 300, 3000, 2400 }
                                  << Geometry { 1200, 600, 6000, 4800 };
    QTest::newRow("other class _NN") << make<QTreeWidget>() << u"tvwItems_NN"_s << false << g
                                     << Geometry { 1200, 600, 2400, 900 };
    // Inside a frame the place is the frame's own, and scales by the window's factors.
    QTest::newRow("button in a frame")
        << button << u"btnIn"_s << true << g << Geometry { 1200, 600, 2400, 450 };
}

void TstOvCResizer::doublingTheWindow()
{
    QFETCH(Factory, factory);
    QFETCH(QString, name);
    QFETCH(bool, inFrame);
    QFETCH(Geometry, before);
    QFETCH(Geometry, after);

    platform::Form *form = newForm();
    QWidget *parent = form;
    if (inFrame)
        parent = place(new QGroupBox(form), u"fraHolder"_s, { 0, 0, 3000, 2250 });
    QWidget *w = place(factory(parent), name, before);
    QCOMPARE(geometryOf(w), before);

    m_resizer->Setup(form, {});
    setInner(2 * kInnerW, 2 * kInnerH);
    m_resizer->resizeNow();
    QCOMPARE(geometryOf(w), after);
}

void TstOvCResizer::exceptionsAreExactNames()
{
    platform::Form *form = newForm();
    const Geometry g { 600, 300, 1200, 450 };
    const Geometry doubled { 1200, 600, 2400, 450 };
    QWidget *keep = place(new QPushButton(form), u"btnKeep"_s, g);
    QWidget *otherCase = place(new QPushButton(form), u"btnkeep"_s, g);
    QWidget *holder = place(new QGroupBox(form), u"fraKeep_NN"_s, { 3000, 0, 3000, 3000 });
    QWidget *held = place(new QPushButton(holder), u"btnHeld"_s, g);
    QWidget *near = place(new QGroupBox(form), u"frakeep_NN"_s, { 0, 1500, 3000, 3000 });
    QWidget *nearHeld = place(new QPushButton(near), u"btnNear"_s, g);

    m_resizer->Setup(form, u"btnKeep,fraKeep_NN"_s);
    setInner(2 * kInnerW, 2 * kInnerH);
    m_resizer->resizeNow();
    QCOMPARE(geometryOf(keep), g);
    QCOMPARE(geometryOf(held), g);
    QCOMPARE(geometryOf(otherCase), doubled);
    QCOMPARE(geometryOf(nearHeld), doubled);
}

// What a layout places, directly or in a nested layout, stays where the layout puts it.
void TstOvCResizer::controlsALayoutPlacesAreLeftToIt()
{
    platform::Form *form = newForm();
    QWidget *frame = place(new QGroupBox(form), u"fraLayout_NN"_s, { 0, 0, 3000, 1500 });
    auto *rows = new QVBoxLayout(frame);
    auto *inner = new QHBoxLayout;
    rows->addLayout(inner);
    auto *direct = new QLineEdit(frame);
    direct->setObjectName(u"txtDirect_TX"_s);
    rows->addWidget(direct);
    auto *nested = new QLineEdit(frame);
    nested->setObjectName(u"txtNested_TX"_s);
    inner->addWidget(nested);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));

    rows->activate();
    const QRect laidOut[] = { direct->geometry(), nested->geometry() };
    m_resizer->Setup(form, {});
    setInner(2 * kInnerW, 2 * kInnerH);
    m_resizer->resizeNow();
    QCOMPARE(direct->geometry(), laidOut[0]);
    QCOMPARE(nested->geometry(), laidOut[1]);
}

void TstOvCResizer::keepsTheMinimumSizeOfANormalWindow()
{
    platform::Form *form = newForm();
    QWidget *button = place(new QPushButton(form), u"btnOk"_s, { 600, 300, 1200, 450 });
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    m_resizer->Setup(form, {});
    const int minW = form->Width();
    const int minH = form->Height();

    // The window's own resize runs the resizer: too narrow gets its width back...
    setInner(kInnerW / 2, kInnerH);
    QCOMPARE(form->Width(), minW);
    QCOMPARE(form->ScaleWidth(), kInnerW);
    QCOMPARE(geometryOf(button), Geometry({ 600, 300, 1200, 450 }));
    // ...too low its height, and both at once both, the width first.
    setInner(kInnerW, kInnerH / 3);
    QCOMPARE(form->Height(), minH);
    setInner(kInnerW / 2, kInnerH / 3);
    QCOMPARE(form->Width(), minW);
    QCOMPARE(form->Height(), minH);
    // Larger is free.
    setInner(2 * kInnerW, kInnerH);
    QCOMPARE(form->ScaleWidth(), 2 * kInnerW);
    QCOMPARE(geometryOf(button), Geometry({ 1200, 300, 2400, 450 }));
}

void TstOvCResizer::aMaximisedWindowIsNotHeldToItsMinimum()
{
    // Larger than the screen, so that maximising makes it smaller.
    const QSize screen = QApplication::primaryScreen()->availableGeometry().size();
    const int innerW = twips::toTwips(screen.width() + 100);
    const int innerH = twips::toTwips(screen.height() + 100);
    platform::Form *form = newForm(innerW, innerH);
    QWidget *button = place(new QPushButton(form), u"btnOk"_s, { 600, 300, 1200, 450 });
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    m_resizer->Setup(form, {});
    const int minW = form->Width();

    form->setFormState(platform::FormState::Maximized);
    // The platform gives the maximised size with a later event.
    QTRY_VERIFY(form->Width() < minW);
    QCOMPARE(form->formState(), platform::FormState::Maximized);
    // ...and laid out to that size.
    QCOMPARE(button->x(), twips::px(int(std::nearbyint(600.0 * form->ScaleWidth() / innerW))));
}

void TstOvCResizer::tabControlsAndTheirPages()
{
    platform::Form *form = newForm();
    auto *hiddenTabs = static_cast<QTabWidget *>(
        place(new QTabWidget(form), u"tabHidden"_s, { 0, 0, 3000, 1500 }));
    hiddenTabs->addTab(new QWidget, u"One"_s);
    hiddenTabs->hide();
    auto *tabs = static_cast<QTabWidget *>(
        place(new QTabWidget(form), u"tabMain"_s, { 0, 1500, 3000, 3000 }));
    auto *first = new QWidget;
    auto *second = new QWidget;
    tabs->addTab(first, u"First"_s);
    tabs->addTab(second, u"Second"_s);
    QWidget *onShown = place(new QPushButton(first), u"btnFirst"_s, { 300, 150, 900, 450 });
    QWidget *onHidden = place(new QPushButton(second), u"btnSecond"_s, { 600, 300, 1200, 450 });
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    m_resizer->Setup(form, {});

    setInner(2 * kInnerW, 2 * kInnerH);
    QVERIFY(hiddenTabs->isHidden());
    QVERIFY(!tabs->isHidden());
    QVERIFY(form->updatesEnabled());
    QCOMPARE(geometryOf(tabs), Geometry({ 0, 3000, 6000, 6000 }));
    QCOMPARE(geometryOf(onShown), Geometry({ 600, 300, 1800, 450 }));
    tabs->setCurrentIndex(1);
    QVERIFY(onHidden->isVisible());
    QCOMPARE(geometryOf(onHidden), Geometry({ 1200, 600, 2400, 450 }));
}

void TstOvCResizer::aWindowWiderThan16Bits()
{
    platform::Form *form = newForm(20010, kInnerH);
    QWidget *far = place(new QPushButton(form), u"btnFar"_s, { 18000, 300, 900, 450 });
    QWidget *wide = place(new QLabel(form), u"lblWide"_s, { 0, 900, 19500, 450 });
    m_resizer->Setup(form, {});
    setInner(40020, kInnerH);
    m_resizer->resizeNow();
    QCOMPARE(geometryOf(far), Geometry({ 36000, 300, 1800, 450 }));
    QCOMPARE(geometryOf(wide), Geometry({ 0, 900, 39000, 450 }));
}

void TstOvCResizer::lateControlsAndAMinimisedWindow()
{
    platform::Form *form = newForm();
    const Geometry g { 600, 300, 1200, 450 };
    QWidget *early = place(new QPushButton(form), u"btnEarly"_s, g);
    m_resizer->Setup(form, {});
    QWidget *late = place(new QPushButton(form), u"btnLate"_s, g);

    form->setFormState(platform::FormState::Minimized);
    setInner(kInnerW / 2, kInnerH / 2);
    m_resizer->resizeNow();
    QCOMPARE(form->ScaleWidth(), kInnerW / 2); // no minimum either
    QCOMPARE(geometryOf(early), g);

    form->setFormState(platform::FormState::Normal);
    setInner(2 * kInnerW, 2 * kInnerH);
    m_resizer->resizeNow();
    QCOMPARE(geometryOf(early), Geometry({ 1200, 600, 2400, 450 }));
    QCOMPARE(geometryOf(late), g);
}

QTEST_MAIN(TstOvCResizer)
#include "tst_ov_c_resizer.moc"
