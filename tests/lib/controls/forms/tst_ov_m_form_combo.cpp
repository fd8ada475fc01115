// The combo helpers: the search while typing, reading and choosing items, the open list's size.
#include "controls/forms/Ov_M_Form_Combo.h"

#include "controls/forms/ComboSearchIndex.h"

#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Keys.h"
#include "platform/widgets/ui/Twips.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QWidget>

#include <memory>

using namespace Qt::StringLiterals;
using platform::Control;
namespace Ov_M_Form = OvControls::Ov_M_Form;
namespace keys = platform::keys;

namespace {

struct Item
{
    QString text;
    qint32 data;
};

// A window with one drop-down combo (editable) or drop-down list holding the items.
struct ComboWindow
{
    explicit ComboWindow(const QList<Item> &items, bool editable = true)
        : window(std::make_unique<QWidget>())
        , combo(new QComboBox(window.get()))
    {
        combo->setObjectName(u"cboEspecie_SR"_s);
        combo->setEditable(editable);
        if (editable)
            combo->setCompleter(nullptr);
        for (const Item &item : items) {
            ctl.addItem(item.text);
            ctl.setItemData(ctl.newIndex(), item.data);
        }
    }

    std::unique_ptr<QWidget> window;
    QComboBox *combo;
    Control ctl { combo };
};

const QList<Item> kPets { { u"Gato"_s, 1 }, { u"Perro"_s, 2 }, { u"Pez"_s, 3 } };

} // namespace

class TstOvMFormCombo final : public QObject
{
    Q_OBJECT

private slots:
    void searchIndexFindsTheFirstItemOfAPrefix();
    void initTestCase();
    void incrementalSearch_data();
    void incrementalSearch();
    void keysLeftToTheControl_data();
    void keysLeftToTheControl();
    void getItemData_data();
    void getItemData();
    void getItemDataOfAListBox();
    void selectItem_data();
    void selectItem();
    void setHeight_data();
    void setHeight();
    void setWidthWidensTheOpenList();
};

void TstOvMFormCombo::initTestCase()
{
    // The list opens at once, not over an animation.
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
}

void TstOvMFormCombo::incrementalSearch_data()
{
    // Each step: the key, then the combo's text, its selected text, the result and ListIndex.
    QTest::addColumn<bool>("freeText");
    QTest::addColumn<QStringList>("steps");
    const QStringList prefix { u"p>Perro|erro|1|1"_s, u"e>Perro|rro|1|1"_s, u"z>Pez||1|2"_s };
    QTest::newRow("SR: a further key gives free text")
        << true << (prefix + QStringList { u"x>Pezx||0|-1"_s });
    QTest::newRow("SN: a further key has no effect")
        << false << (prefix + QStringList { u"x>Pez||0|2"_s });
    QTest::newRow("SN: an unknown key keeps the match and its rest")
        << false << QStringList { u"p>Perro|erro|1|1"_s, u"x>Perro|erro|0|1"_s };
    QTest::newRow("SR: an unknown key after a match")
        << true << QStringList { u"p>Perro|erro|1|1"_s, u"x>Px||0|-1"_s, u"e>Pxe||0|-1"_s };
    QTest::newRow("any case, from the first item")
        << false << QStringList { u"G>Gato|ato|1|0"_s, u"A>Gato|to|1|0"_s };
}

void TstOvMFormCombo::incrementalSearch()
{
    QFETCH(bool, freeText);
    QFETCH(QStringList, steps);
    ComboWindow w(kPets);
    for (const QString &step : steps) {
        const QString key = step.section(u'>', 0, 0);
        const QStringList want = step.section(u'>', 1).split(u'|');
        int keyAscii = key.at(0).unicode();
        const bool found = Ov_M_Form::Cb_IncrementalSearch(w.ctl, keyAscii, freeText);
        QCOMPARE(keyAscii, 0);
        QCOMPARE(w.ctl.text(), want.at(0));
        QCOMPARE(w.ctl.selText(), want.at(1));
        QCOMPARE(found, want.at(2) == u"1"_s);
        QCOMPARE(w.ctl.listIndex(), want.at(3).toInt());
        // The caret stays behind what was typed, so the next key continues it.
        if (want.at(1).isEmpty())
            QCOMPARE(w.combo->lineEdit()->cursorPosition(), int(want.at(0).size()));
    }
}

void TstOvMFormCombo::keysLeftToTheControl_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("result");
    QTest::newRow("Backspace") << int(keys::vbKeyBack) << true;
    QTest::newRow("Esc") << int(keys::vbKeyEscape) << true;
    QTest::newRow("Enter") << int(keys::vbKeyReturn) << true;
    QTest::newRow("a swallowed key") << 0 << false;
    QTest::newRow("Tab moves on, found nothing") << int(keys::vbKeyTab) << false;
}

void TstOvMFormCombo::keysLeftToTheControl()
{
    QFETCH(int, key);
    QFETCH(bool, result);
    ComboWindow w(kPets);
    w.ctl.setText(u"Pe"_s);
    for (const bool freeText : { true, false }) {
        int keyAscii = key;
        QCOMPARE(Ov_M_Form::Cb_IncrementalSearch(w.ctl, keyAscii, freeText), result);
        QCOMPARE(keyAscii, key);
        QCOMPARE(w.ctl.text(), u"Pe"_s);
    }
}

void TstOvMFormCombo::getItemData_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<qint32>("data");
    QTest::newRow("no choice: the last item of that text") << u"Gato"_s << -1 << 30;
    QTest::newRow("no choice: case counts") << u"gato"_s << -1 << 0;
    QTest::newRow("no choice: spaces count") << u"Gato "_s << -1 << 0;
    QTest::newRow("the chosen item") << QString() << 1 << 20;
    // The user edits the text after a choice: the choice no longer counts.
    QTest::newRow("edited after the choice") << u"Gato"_s << 1 << 30;
    QTest::newRow("edited into no item") << u"Perr"_s << 1 << 0;
}

void TstOvMFormCombo::getItemData()
{
    QFETCH(QString, text);
    QFETCH(int, chosen);
    QFETCH(qint32, data);
    ComboWindow w({ { u"Gato"_s, 10 }, { u"Perro"_s, 20 }, { u"Gato"_s, 30 } });
    if (chosen >= 0)
        w.ctl.setListIndex(chosen);
    if (!text.isEmpty())
        w.combo->lineEdit()->setText(text);
    QCOMPARE(Ov_M_Form::Cb_GetItemData(w.ctl), data);
}

void TstOvMFormCombo::getItemDataOfAListBox()
{
    QWidget window;
    auto *list = new QListWidget(&window);
    list->setObjectName(u"lstRaza"_s);
    const Control lb(list);
    for (const Item &item : kPets) {
        lb.addItem(item.text);
        lb.setItemData(lb.newIndex(), item.data);
    }
    QCOMPARE(Ov_M_Form::Cb_GetItemData(lb), 0);
    lb.setListIndex(2);
    QCOMPARE(Ov_M_Form::Cb_GetItemData(lb), 3);
}

void TstOvMFormCombo::selectItem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("chosen");
    // The combo starts with item 3 chosen.
    QTest::newRow("a number is item data, not text") << u"12"_s << true << 1;
    QTest::newRow("text trimmed, any case") << u"  GATO "_s << true << 2;
    QTest::newRow("empty: the first item") << QString() << false << 0;
    QTest::newRow("no such text: the choice stays") << u"Pez"_s << false << 3;
    QTest::newRow("no such item data: the choice stays") << u"99"_s << false << 3;
}

void TstOvMFormCombo::selectItem()
{
    QFETCH(QString, text);
    QFETCH(bool, found);
    QFETCH(int, chosen);
    for (const bool editable : { true, false }) {
        ComboWindow w(
            { { u"12"_s, 5 }, { u"Perro"_s, 12 }, { u" gato"_s, 7 }, { u"Loro"_s, 8 } }, editable);
        w.ctl.setListIndex(3);
        QCOMPARE(Ov_M_Form::Cb_SelectItem(w.ctl, text), found);
        QCOMPARE(w.ctl.listIndex(), chosen);
    }

    // An empty list: nothing to choose.
    ComboWindow empty({});
    QVERIFY(!Ov_M_Form::Cb_SelectItem(empty.ctl, text));
    QCOMPARE(empty.ctl.listIndex(), -1);
}

void TstOvMFormCombo::setHeight_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("room"); // rows between the combo's bottom and nBottom
    QTest::addColumn<int>("rows");
    QTest::newRow("fewer items than room") << 3 << 10 << 3;
    QTest::newRow("more items than room") << 50 << 10 << 10;
    QTest::newRow("no room: one row") << 50 << 0 << 1;
    QTest::newRow("an empty list: one row") << 0 << 10 << 1;
}

void TstOvMFormCombo::setHeight()
{
    QFETCH(int, items);
    QFETCH(int, room);
    QFETCH(int, rows);
    QList<Item> list;
    for (int i = 0; i < items; ++i)
        list << Item { u"Item %1"_s.arg(i, 2, 10, QChar(u'0')), i + 1 };
    ComboWindow w(list);
    w.ctl.move(600, 900, 2400, 360);
    // A row is the combo less 8 pixels; half a row more does not make another.
    const int row = twips::toTwips(twips::px(w.ctl.height()) - 8);
    const int bottom = w.ctl.top() + w.ctl.height() + room * row + row / 2;
    Ov_M_Form::Cb_SetHeight(w.ctl, bottom);
    QCOMPARE(w.combo->maxVisibleItems(), rows);

    Ov_M_Form::Cb_SetHeight(Control(), bottom); // nothing to size
}

void TstOvMFormCombo::setWidthWidensTheOpenList()
{
    ComboWindow w(kPets);
    w.window->resize(600, 400);
    w.combo->setGeometry(10, 10, 80, 24);
    w.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));

    Ov_M_Form::Cb_SetWidth(w.ctl, 300);
    Ov_M_Form::Cb_ShowDropDown(w.ctl);
    QVERIFY(w.combo->view()->isVisible());
    QVERIFY(w.combo->view()->width() >= 300);
    w.combo->hidePopup();
}

void TstOvMFormCombo::searchIndexFindsTheFirstItemOfAPrefix()
{
    QComboBox combo;
    // Out of alphabetical order, with equal prefixes in other capitals.
    combo.addItems({ u"Perro"_s, u"gato"_s, u"Pez"_s, u"GATITO"_s, u"pato"_s, u"Gato"_s });
    OvControls::ComboSearchIndex &index = OvControls::ComboSearchIndex::of(&combo);
    QCOMPARE(index.find(u"p"_s), 0);
    QCOMPARE(index.find(u"PE"_s), 0);
    QCOMPARE(index.find(u"pez"_s), 2);
    QCOMPARE(index.find(u"ga"_s), 1);
    QCOMPARE(index.find(u"gati"_s), 3);
    QCOMPARE(index.find(u"x"_s), -1);
    QCOMPARE(index.find(QString()), 0);
    // A changed list is searched as it is now.
    combo.insertItem(0, u"Gallo"_s);
    QCOMPARE(index.find(u"ga"_s), 0);
    combo.removeItem(0);
    combo.setItemText(1, u"Zorro"_s);
    QCOMPARE(index.find(u"ga"_s), 3);
    combo.clear();
    QCOMPARE(index.find(u"p"_s), -1);
}

QTEST_MAIN(TstOvMFormCombo)
#include "tst_ov_m_form_combo.moc"
