// A typed text becomes a new row of the combo's table, on the test server.
#include "combo_fixture.h"

#include "controls/forms/Ov_M_Form_Combo.h"
#include "platform/core/vb/OvError.h"
#include "test_helpers.h"

#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using combotest::ComboOnScratch;
using testsupport::errorOf;
namespace Ov_M_Form = OvControls::Ov_M_Form;

class TstOvMFormComboNewItem final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void storesTheTypedText_data();
    void storesTheTypedText();
    void aTextOfTheListOrNoneChangesNothing_data();
    void aTextOfTheListOrNoneChangesNothing();
    void aRefusedInsertKeepsTheText_data();
    void aRefusedInsertKeepsTheText();
};

void TstOvMFormComboNewItem::initTestCase()
{
    if (!combotest::prepare())
        QSKIP("KIVORA_TEST_DB_PORT is not set: no test server");
}

void TstOvMFormComboNewItem::storesTheTypedText_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("activo");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // A typed field has already turned every "'" into "`".
    QTest::newRow("backslash and grave accent")
        << u"TipoProducto"_s << false << uR"(Caja\Lote `B`)"_s << uR"(Caja\Lote `B`)"_s;
    QTest::newRow("a quote from elsewhere")
        << u"TipoProducto"_s << false << u"O'Brien"_s << u"O'Brien"_s;
    QTest::newRow("trimmed as the list shows it")
        << u"TipoProducto"_s << false << u"  Loro "_s << u"Loro"_s;
    // Case counts: the new row is chosen, not the item that reads the same in capitals.
    QTest::newRow("an item's text in another case")
        << u"TipoProducto"_s << false << u"gato"_s << u"gato"_s;
    QTest::newRow("a table with bActivo")
        << u"Remitido"_s << true << u"Clinica Norte"_s << u"Clinica Norte"_s;
}

void TstOvMFormComboNewItem::storesTheTypedText()
{
    QFETCH(QString, table);
    QFETCH(bool, activo);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    ComboOnScratch f;
    QVERIFY(f.opened);
    f.fill(table);
    f.combo->lineEdit()->setText(typed);

    Ov_M_Form::Cb_NewItem(f.ctl, table, u"nId"_s + table, u"s"_s + table, activo);

    const QVariant id = f.db.value(u"SELECT MAX(nId"_s + table + u") FROM "_s + table);
    const QString row = u" FROM "_s + table + u" WHERE nId"_s + table + u"="_s + id.toString();
    QCOMPARE(f.db.value(u"SELECT s"_s + table + row).toString(), stored);
    if (activo) {
        QCOMPARE(f.db.value(u"SELECT bActivo"_s + row).toInt(), 1);
    }
    // Refilled from the table, in its order, with the new row chosen.
    QCOMPARE(f.ctl.listCount(), f.db.value(u"SELECT COUNT(*) FROM "_s + table).toInt());
    QCOMPARE(f.ctl.text(), stored);
    QCOMPARE(f.ctl.itemData(f.ctl.listIndex()), id.toInt());
    QCOMPARE(Ov_M_Form::Cb_GetItemData(f.ctl), id.toInt());
    QStringList sorted = f.items();
    std::sort(sorted.begin(), sorted.end(),
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QCOMPARE(f.items(), sorted);
}

void TstOvMFormComboNewItem::aTextOfTheListOrNoneChangesNothing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("the text of an item") << u"Perro"_s;
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << u"   "_s;
}

void TstOvMFormComboNewItem::aTextOfTheListOrNoneChangesNothing()
{
    QFETCH(QString, typed);
    ComboOnScratch f;
    QVERIFY(f.opened);
    f.fill(u"TipoProducto"_s);
    const QStringList before = f.items();
    f.combo->lineEdit()->setText(typed);

    Ov_M_Form::Cb_NewItem(
        f.ctl, u"TipoProducto"_s, u"nIdTipoProducto"_s, u"sTipoProducto"_s, false);

    QCOMPARE(f.db.value(u"SELECT COUNT(*) FROM TipoProducto"_s).toInt(), 2);
    QCOMPARE(f.items(), before);
    QCOMPARE(f.ctl.text(), typed);
}

void TstOvMFormComboNewItem::aRefusedInsertKeepsTheText_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("idField");
    QTest::addColumn<QString>("textField");
    QTest::addColumn<long>("error"); // 0: any error the server gives
    QTest::newRow("a table that does not exist")
        << u"NoHayTabla"_s << u"nIdNoHayTabla"_s << u"sNoHayTabla"_s << 0L;
    QTest::newRow("a table name with more than a name")
        << u"TipoProducto;DROP TABLE Remitido"_s << u"nIdTipoProducto"_s << u"sTipoProducto"_s
        << 5L;
    QTest::newRow("an id column with more than a name")
        << u"TipoProducto"_s << u"nIdTipoProducto FROM Remitido --"_s << u"sTipoProducto"_s << 5L;
    QTest::newRow("a text column with more than a name")
        << u"TipoProducto"_s << u"nIdTipoProducto"_s << u"sTipoProducto)"_s << 5L;
}

void TstOvMFormComboNewItem::aRefusedInsertKeepsTheText()
{
    QFETCH(QString, table);
    QFETCH(QString, idField);
    QFETCH(QString, textField);
    QFETCH(long, error);
    ComboOnScratch f;
    QVERIFY(f.opened);
    f.fill(u"TipoProducto"_s);
    const QStringList before = f.items();
    f.combo->lineEdit()->setText(u"Loro"_s);

    const long raised
        = errorOf([&] { Ov_M_Form::Cb_NewItem(f.ctl, table, idField, textField, false); });
    if (error != 0)
        QCOMPARE(raised, error);
    else
        QVERIFY(raised != 0);

    QCOMPARE(f.ctl.text(), u"Loro"_s);
    QCOMPARE(f.items(), before);
    QCOMPARE(f.db.value(u"SELECT COUNT(*) FROM TipoProducto"_s).toInt(), 2);
    QCOMPARE(f.db.value(u"SELECT COUNT(*) FROM Remitido"_s).toInt(), 1);
}

QTEST_MAIN(TstOvMFormComboNewItem)
#include "tst_ov_m_form_combo_new_item.moc"
