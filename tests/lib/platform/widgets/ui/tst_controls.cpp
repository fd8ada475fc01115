// The VB control model over Qt widgets: kinds, the Controls collection, lists and values.
#include "platform/core/vb/OvError.h"
#include "platform/widgets/ui/Controls.h"

#include "test_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using platform::Control;
using platform::ControlKind;
using testsupport::errorOf;

namespace {

using Factory = std::function<QWidget *(QWidget *parent)>;

template <typename W> Factory make(const std::function<void(W *)> &prepare = {})
{
    return [prepare](QWidget *parent) {
        auto *w = new W(parent);
        if (prepare)
            prepare(w);
        return w;
    };
}

QWidget *named(QWidget *w, const QString &name, const QString &tag = {})
{
    w->setObjectName(name);
    if (!tag.isEmpty())
        Control(w).setTag(tag);
    return w;
}

QStringList namesOf(const QList<Control> &controls)
{
    QStringList names;
    for (const Control &c : controls)
        names << c.name() + (c.index() ? u"("_s + QString::number(*c.index()) + u")"_s : QString());
    return names;
}

} // namespace

Q_DECLARE_METATYPE(Factory)
Q_DECLARE_METATYPE(ControlKind)

class TstControls final : public QObject
{
    Q_OBJECT

private slots:
    void kindsAndTypeNames_data();
    void kindsAndTypeNames();
    void collectionFollowsTheWidgetTree();
    void listItems_data();
    void listItems();
    void checkBoxListTicks();
    void textsAndValues_data();
    void textsAndValues();
    void membersAKindLacks();
    void stateOfAControl();
    void tabIndexAndSelection();
};

void TstControls::kindsAndTypeNames_data()
{
    QTest::addColumn<Factory>("factory");
    QTest::addColumn<ControlKind>("kind");
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<bool>("container");

    QTest::newRow("line edit") << make<QLineEdit>() << ControlKind::TextBox << u"TextBox"_s
                               << false;
    QTest::newRow("multi-line") << make<QPlainTextEdit>() << ControlKind::TextBox << u"TextBox"_s
                                << false;
    QTest::newRow("rich text") << make<QTextEdit>() << ControlKind::RichTextBox << u"RichTextBox"_s
                               << false;
    QTest::newRow("combo") << make<QComboBox>() << ControlKind::ComboBox << u"ComboBox"_s << false;
    QTest::newRow("list") << make<QListWidget>() << ControlKind::ListBox << u"ListBox"_s << false;
    QTest::newRow("check") << make<QCheckBox>() << ControlKind::CheckBox << u"CheckBox"_s << false;
    QTest::newRow("option") << make<QRadioButton>() << ControlKind::OptionButton
                            << u"OptionButton"_s << false;
    QTest::newRow("label") << make<QLabel>() << ControlKind::Label << u"Label"_s << false;
    QTest::newRow("date") << make<QDateEdit>() << ControlKind::DateField << u"DTPicker"_s << false;
    QTest::newRow("group box") << make<QGroupBox>() << ControlKind::Frame << u"Frame"_s << true;
    QTest::newRow("plain frame") << make<QFrame>() << ControlKind::Frame << u"Frame"_s << true;
    QTest::newRow("tabs") << make<QTabWidget>() << ControlKind::TabControl << u"SSTab"_s << true;
    QTest::newRow("button") << make<QPushButton>() << ControlKind::CommandButton
                            << u"CommandButton"_s << false;
    QTest::newRow("slider") << make<QSlider>() << ControlKind::Slider << u"Slider"_s << false;
    QTest::newRow("other widget: its class")
        << make<QDialog>([](QDialog *d) { d->setWindowFlags(Qt::Widget); }) << ControlKind::Other
        << u"QDialog"_s << false;
    QTest::newRow("type name set on the widget")
        << make<QTextEdit>([](QTextEdit *e) { e->setProperty("TypeName", u"MSFlexGrid"_s); })
        << ControlKind::RichTextBox << u"MSFlexGrid"_s << false;
}

void TstControls::kindsAndTypeNames()
{
    QFETCH(Factory, factory);
    QFETCH(ControlKind, kind);
    QFETCH(QString, typeName);
    QFETCH(bool, container);

    QWidget window;
    const Control c(named(factory(&window), u"ctl"_s));
    QCOMPARE(c.kind(), kind);
    QCOMPARE(c.typeName(), typeName);
    QCOMPARE(c.isContainer(), container);
    QCOMPARE(Control(&window).kind(), ControlKind::Form);
}

// Controls come in tree order, containers before their contents; a combo box's own edit
// field, unnamed layout widgets, tab pages and other windows are not controls.
void TstControls::collectionFollowsTheWidgetTree()
{
    QWidget window;
    window.setObjectName(u"frmTest"_s);
    auto *layout = new QVBoxLayout(&window);
    auto *txt = named(new QLineEdit, u"txtNombre_TX"_s, u"sNombre"_s);
    layout->addWidget(txt);
    auto *holder = new QWidget; // a layout helper with Designer's kind of name
    holder->setObjectName(u"widget"_s);
    layout->addWidget(holder);
    auto *cbo = named(new QComboBox(holder), u"cboRaza_SR"_s);
    qobject_cast<QComboBox *>(cbo)->setEditable(true);
    auto *fra = named(new QGroupBox(holder), u"fraDatos"_s);
    fra->setProperty("Index", 0);
    auto *inFrame = named(new QCheckBox(fra), u"chkActivo"_s);
    auto *inner = named(new QFrame(fra), u"fraInner"_s);
    auto *deep = named(new QLabel(inner), u"lblDeep"_s);
    auto *fra1 = named(new QGroupBox(holder), u"fraDatos"_s);
    fra1->setProperty("Index", 1);
    auto *opt = named(new QRadioButton(fra1), u"optSexo"_s);
    opt->setProperty("Index", 0);
    auto *opt1 = named(new QRadioButton(fra1), u"optSexo"_s);
    opt1->setProperty("Index", 1);
    auto *tabs = qobject_cast<QTabWidget *>(named(new QTabWidget, u"tabFicha"_s));
    layout->addWidget(tabs);
    auto *page = new QWidget;
    page->setObjectName(u"tab"_s);
    tabs->addTab(page, u"Uno"_s);
    auto *onPage = named(new QTextEdit(page), u"txtNotas"_s);
    new QLabel(&window); // no name: not a control
    named(new QDialog(&window), u"dlgOther"_s);
    auto *otherWindow = named(new QLabel(&window), u"lblOwnWindow"_s);
    otherWindow->setWindowFlags(Qt::Window);

    const QList<Control> all = platform::Controls(&window);
    QCOMPARE(namesOf(all),
        (QStringList { u"txtNombre_TX"_s, u"cboRaza_SR"_s, u"fraDatos(0)"_s, u"chkActivo"_s,
            u"fraInner"_s, u"lblDeep"_s, u"fraDatos(1)"_s, u"optSexo(0)"_s, u"optSexo(1)"_s,
            u"tabFicha"_s, u"txtNotas"_s }));

    // The immediate container: the window, a frame (even inside another frame), the tabs.
    const QList<std::pair<QWidget *, QWidget *>> containers { { txt, &window }, { cbo, &window },
        { fra, &window }, { inFrame, fra }, { deep, inner }, { opt1, fra1 }, { onPage, tabs },
        { tabs, &window } };
    for (const auto &[ctl, expected] : containers)
        QCOMPARE(Control(ctl).container().widget(), expected);
    QVERIFY(Control(&window).container().isNull());

    QCOMPARE(Control(opt1).container().index(), std::optional<int>(1));
    QCOMPARE(Control(txt).index(), std::nullopt);
    QCOMPARE(Control(txt).tag(), u"sNombre"_s);

    QCOMPARE(platform::findControl(&window, u"TXTNOTAS"_s).widget(), onPage);
    QCOMPARE(platform::findControl(&window, u"optSexo"_s, 1).widget(), opt1);
    QVERIFY(platform::findControl(&window, u"optSexo"_s, 2).isNull());
    QVERIFY(platform::findControl(&window, u"dlgOther"_s).isNull());
}

void TstControls::listItems_data()
{
    QTest::addColumn<Factory>("factory");
    QTest::addColumn<int>("style");

    QTest::newRow("drop-down list")
        << make<QComboBox>([](QComboBox *c) { c->setEditable(false); }) << 2;
    QTest::newRow("drop-down combo")
        << make<QComboBox>([](QComboBox *c) { c->setEditable(true); }) << 0;
    QTest::newRow("list box") << make<QListWidget>() << 0;
}

void TstControls::listItems()
{
    QFETCH(Factory, factory);
    QFETCH(int, style);

    QWidget window;
    Control c(factory(&window));
    QVERIFY(c.hasList());
    QCOMPARE(c.style(), style);
    QCOMPARE(c.newIndex(), -1);

    // Filling an empty list chooses nothing.
    c.addItem(u"Perro"_s);
    c.setItemData(c.newIndex(), 7);
    c.addItem(u"Gato"_s);
    c.setItemData(c.newIndex(), -3);
    c.addItem(u"Pez"_s, 0);
    QCOMPARE(c.newIndex(), 0);
    QCOMPARE(c.listCount(), 3);
    QCOMPARE(c.listIndex(), -1);
    QCOMPARE(c.text(), QString());
    QCOMPARE((QStringList { c.list(0), c.list(1), c.list(2), c.list(3), c.list(-1) }),
        (QStringList { u"Pez"_s, u"Perro"_s, u"Gato"_s, QString(), QString() }));
    QCOMPARE((QList<qint32> { c.itemData(0), c.itemData(1), c.itemData(2) }),
        (QList<qint32> { 0, 7, -3 }));

    c.setListIndex(2);
    QCOMPARE(c.text(), u"Gato"_s);
    c.addItem(u"Loro"_s, 0); // an insertion above keeps the chosen item
    QCOMPARE(c.listIndex(), 3);
    QCOMPARE(c.text(), u"Gato"_s);

    // Text chooses the item of that text, without regard to case.
    c.setText(u"perro"_s);
    QCOMPARE(c.listIndex(), 2);
    QCOMPARE(c.itemData(c.listIndex()), 7);

    c.setListIndex(-1);
    QCOMPARE(c.listIndex(), -1);
    QCOMPARE(c.text(), QString());

    QCOMPARE(errorOf([&] { c.setListIndex(4); }), platform::vberr::InvalidPropertyValue);
    QCOMPARE(errorOf([&] { c.itemData(4); }), platform::vberr::InvalidPropertyArrayIndex);
    QCOMPARE(errorOf([&] { c.setItemData(-1, 1); }), platform::vberr::InvalidPropertyArrayIndex);

    c.removeItem(0);
    QCOMPARE(c.list(0), u"Pez"_s);
    c.setListIndex(1);
    c.clear();
    QCOMPARE(c.listCount(), 0);
    QCOMPARE(c.listIndex(), -1);
    QCOMPARE(c.text(), QString());
    QCOMPARE(c.newIndex(), -1);
}

// A list box of Style 1: items come unticked, Selected is the tick, and a tick given by code
// is a change of the item as a user's is.
void TstControls::checkBoxListTicks()
{
    QWidget window;
    auto *l = new QListWidget(&window);
    l->setProperty("Style", 1);
    const Control c(l);
    c.addItem(u"Clínica"_s);
    c.addItem(u"Personal"_s);
    QCOMPARE(l->item(0)->checkState(), Qt::Unchecked);
    QVERIFY(l->item(1)->data(Qt::CheckStateRole).isValid());
    int changes = 0;
    QObject::connect(l, &QListWidget::itemChanged, l, [&changes] { ++changes; });
    c.setSelected(1, true);
    QVERIFY(c.selected(1));
    QVERIFY(!c.selected(0));
    QCOMPARE(l->item(1)->checkState(), Qt::Checked);
    QVERIFY(!l->item(1)->isSelected()); // the tick, not the highlight
    QCOMPARE(changes, 1);
    // An ordinary list box keeps its selection.
    auto *plain = new QListWidget(&window);
    plain->setSelectionMode(QAbstractItemView::MultiSelection);
    const Control p(plain);
    p.addItem(u"Uno"_s);
    QVERIFY(!plain->item(0)->data(Qt::CheckStateRole).isValid()); // no check box shown
    p.setSelected(0, true);
    QVERIFY(plain->item(0)->isSelected());
    QVERIFY(p.selected(0));
}

void TstControls::textsAndValues_data()
{
    // The value set, what the default property then reads as text, and the error (0: none).
    QTest::addColumn<Factory>("factory");
    QTest::addColumn<QVariant>("set");
    QTest::addColumn<QString>("read");
    QTest::addColumn<long>("error");

    const auto check = make<QCheckBox>();
    QTest::newRow("check box checked") << check << QVariant(1) << u"1"_s << 0L;
    QTest::newRow("check box greyed") << check << QVariant(u"2"_s) << u"2"_s << 0L;
    QTest::newRow("check box out of range") << check << QVariant(3) << u"0"_s << 380L;
    QTest::newRow("text box") << make<QLineEdit>() << QVariant(u" Toby "_s) << u" Toby "_s << 0L;
    QTest::newRow("multi-line text")
        << make<QPlainTextEdit>() << QVariant(u"a\nb"_s) << u"a\nb"_s << 0L;
    QTest::newRow("label") << make<QLabel>() << QVariant(12) << u"12"_s << 0L;
    QTest::newRow("slider") << make<QSlider>() << QVariant(u"5"_s) << u"5"_s << 0L;
    const auto list = make<QComboBox>([](QComboBox *c) { c->addItems({ u"Uno"_s, u"Dos"_s }); });
    QTest::newRow("drop-down list: an item") << list << QVariant(u"DOS"_s) << u"Dos"_s << 0L;
    QTest::newRow("drop-down list: no such item")
        << list << QVariant(u"Tres"_s) << u"Uno"_s << 383L;
    const auto combo = make<QComboBox>([](QComboBox *c) {
        c->setEditable(true);
        c->addItems({ u"Uno"_s, u"Dos"_s });
    });
    QTest::newRow("drop-down combo: free text") << combo << QVariant(u"Tres"_s) << u"Tres"_s << 0L;
    QTest::newRow("date field") << make<QDateEdit>(
        [](QDateEdit *d) { d->setDisplayFormat(u"dd/MM/yyyy"_s); })
                                << QVariant(u"29/02/2024"_s) << u"29/02/2024"_s << 0L;
    QTest::newRow("date field: not a date") << make<QDateEdit>([](QDateEdit *d) {
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
        d->setDate(QDate(2001, 2, 3));
    }) << QVariant(u"31/02/2024"_s) << u"03/02/2001"_s
                                            << 380L;
}

void TstControls::textsAndValues()
{
    QFETCH(Factory, factory);
    QFETCH(QVariant, set);
    QFETCH(QString, read);
    QFETCH(long, error);

    QWidget window;
    Control c(factory(&window));
    QCOMPARE(errorOf([&] { c.setValue(set); }), error);
    const QVariant v = c.value();
    QCOMPARE(
        v.typeId() == QMetaType::QDate ? v.toDate().toString(u"dd/MM/yyyy"_s) : v.toString(), read);
}

void TstControls::membersAKindLacks()
{
    QWidget window;
    const Control label(new QLabel(&window));
    QCOMPARE(errorOf([&] { label.text(); }), platform::vberr::NotSupported);
    QCOMPARE(errorOf([&] { label.listCount(); }), platform::vberr::NotSupported);
    QCOMPARE(errorOf([&] { Control(new QLineEdit(&window)).addItem(u"x"_s); }),
        platform::vberr::NotSupported);

    // Option buttons of one group: code may clear the chosen one, as VB allows.
    auto *a = new QRadioButton(&window);
    auto *b = new QRadioButton(&window);
    Control(a).setValue(true);
    Control(b).setValue(u"True"_s);
    QCOMPARE(Control(a).value(), QVariant(false));
    Control(b).setValue(0);
    QCOMPARE(Control(b).value(), QVariant(false));
    QVERIFY(b->autoExclusive());
}

void TstControls::stateOfAControl()
{
    QWidget window;
    auto *frame = new QGroupBox(&window);
    frame->setObjectName(u"fra"_s);
    auto *edit = new QLineEdit(frame);
    edit->setObjectName(u"txt"_s);
    const Control c(edit);
    // Its own settings, whatever its container's.
    frame->setEnabled(false);
    frame->hide();
    QVERIFY(c.enabled());
    QVERIFY(c.visible());
    c.setEnabled(false);
    QVERIFY(!c.enabled());
    c.setLocked(true);
    QVERIFY(edit->isReadOnly());
    c.setTabStop(false);
    QVERIFY(!c.tabStop());
    QCOMPARE(edit->focusPolicy(), Qt::ClickFocus); // a click still focuses it
    c.setMaxLength(5);
    QCOMPARE(c.maxLength(), 5);
    c.setMaxLength(0);
    QCOMPARE(c.maxLength(), 0);
    QCOMPARE(errorOf([&] { c.setMaxLength(-1); }), platform::vberr::InvalidPropertyValue);
    c.setAlignment(platform::TextAlignment::Right);
    QCOMPARE(c.alignment(), platform::TextAlignment::Right);
    QVERIFY(!c.multiLine());
    QVERIFY(Control(new QPlainTextEdit(&window)).multiLine());
    c.setBackColor(0x0000FF); // &HBBGGRR: red
    QCOMPARE(edit->palette().color(QPalette::Base), QColor(255, 0, 0));
    QCOMPARE(c.backColor(), 0x0000FF);
    c.setFontUnderline(true);
    QVERIFY(c.fontUnderline());
    QCOMPARE(errorOf([&] { Control(new QPushButton(&window)).setLocked(true); }),
        platform::vberr::NotSupported);
}

void TstControls::tabIndexAndSelection()
{
    QWidget window;
    auto *a = new QLineEdit(&window);
    a->setObjectName(u"txtA"_s);
    auto *b = new QLineEdit(&window);
    b->setObjectName(u"txtB"_s);
    auto *c = new QLineEdit(&window);
    c->setObjectName(u"txtC"_s);
    auto *unnamed = new QLineEdit(&window); // not a control: it takes no place
    auto *d = new QLineEdit(&window);
    d->setObjectName(u"txtD"_s);
    Q_UNUSED(unnamed)
    // The place in the focus chain, unless the window gives one.
    QCOMPARE(Control(a).tabIndex(), 0);
    QCOMPARE(Control(c).tabIndex(), 2);
    QCOMPARE(Control(d).tabIndex(), 3);
    Control(d).setTabIndex(0);
    QCOMPARE(Control(d).tabIndex(), 0);

    const Control text(a);
    text.setText(u"Kivora clinic"_s);
    text.setSelStart(7);
    text.setSelLength(6);
    QCOMPARE(text.selText(), u"clinic"_s);
    QCOMPARE(text.selStart(), 7);
    text.setSelText(u"vets"_s);
    QCOMPARE(text.text(), u"Kivora vets"_s);
    text.setSelLength(99); // past the end: to the end
    QCOMPARE(text.selLength(), 0);
    QCOMPARE(text.selStart(), 11);
}

QTEST_MAIN(TstControls)
#include "tst_controls.moc"
