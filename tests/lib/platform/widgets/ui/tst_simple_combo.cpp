// The simple combo: an edit line over an always-shown list that the control model reads and
// fills as a combo box of Style 1.
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/SimpleCombo.h"

#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class TstSimpleCombo final : public QObject
{
    Q_OBJECT

private slots:
    void controlModelSeesAStyleOneCombo()
    {
        QWidget window;
        auto *cbo = new platform::SimpleCombo(&window);
        cbo->setObjectName(u"cboTmp_TX"_s);
        const platform::Control c(cbo);
        QCOMPARE(c.kind(), platform::ControlKind::ComboBox);
        QCOMPARE(c.style(), 1);
        c.addItem(u"Perro"_s);
        c.setItemData(c.newIndex(), 7);
        c.addItem(u"Gato"_s);
        c.setItemData(c.newIndex(), 12);
        // Filling chooses nothing and leaves the text alone.
        QCOMPARE(c.listIndex(), -1);
        QCOMPARE(c.text(), QString());
        QCOMPARE(c.listCount(), 2);
        QCOMPARE(cbo->listView()->model()->rowCount(), 2);
        c.setListIndex(1);
        QCOMPARE(c.text(), u"Gato"_s);
        QCOMPARE(c.itemData(c.listIndex()), 12);
        // Typed text that is no item.
        c.setText(u"Loro"_s);
        QCOMPARE(c.text(), u"Loro"_s);
        QCOMPARE(c.listIndex(), -1);
        c.clear();
        QCOMPARE(c.listCount(), 0);
        QCOMPARE(c.text(), QString());
    }

    void listIsShownAndClicksChoose()
    {
        QWidget window;
        window.resize(300, 300);
        auto *cbo = new platform::SimpleCombo(&window);
        cbo->setGeometry(10, 10, 200, 200);
        cbo->addItems({ u"Uno"_s, u"Dos"_s, u"Tres"_s });
        cbo->setCurrentIndex(-1);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QListView *list = cbo->listView();
        QVERIFY(list->isVisible());
        QVERIFY(cbo->lineEdit()->geometry().bottom() < list->geometry().top());
        QVERIFY(list->height() > cbo->lineEdit()->height());
        cbo->showPopup(); // no drop-down
        QSignalSpy dbl(cbo, &platform::SimpleCombo::DblClick);
        const QRect second = list->visualRect(list->model()->index(1, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(cbo->currentText(), u"Dos"_s);
        QCOMPARE(dbl.count(), 0);
        const QRect third = list->visualRect(list->model()->index(2, 0));
        // A double click starts with the press of its first click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, third.center());
        QCOMPARE(cbo->currentText(), u"Tres"_s);
        QCOMPARE(dbl.count(), 1);
        // Choosing in code moves the list's current row.
        cbo->setCurrentIndex(0);
        QCOMPARE(list->currentIndex().row(), 0);
    }
};

QTEST_MAIN(TstSimpleCombo)
#include "tst_simple_combo.moc"
