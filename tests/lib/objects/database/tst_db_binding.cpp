// Binding record windows to table rows: by column (Tag = column) and by key (Tag = setting).
#include "ado_fixture.h"
#include "objects/database/Ov_C_Ado.h"
#include "platform/core/os/Locale.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>

#include <QTest>
#include <functional>

using namespace Qt::StringLiterals;
using OvObjects::Ov_C_Ado;
using platform::Control;

namespace {

// Puts a control on a window: its kind by name, its name, its Tag.
QWidget *place(QWidget *parent, const QString &kind, const QString &name, const QString &tag)
{
    QWidget *w = nullptr;
    if (kind == u"text"_s)
        w = new QLineEdit(parent);
    else if (kind == u"memo"_s)
        w = new QPlainTextEdit(parent);
    else if (kind == u"label"_s)
        w = new QLabel(parent);
    else if (kind == u"check"_s)
        w = new QCheckBox(parent);
    else if (kind == u"option"_s)
        w = new QRadioButton(parent);
    else if (kind == u"frame"_s)
        w = new QGroupBox(parent);
    else if (kind == u"list box"_s)
        w = new QListWidget(parent);
    else if (kind == u"slider"_s) {
        auto *slider = new QSlider(parent);
        slider->setRange(0, 10);
        w = slider;
    } else {
        auto *combo = new QComboBox(parent);
        combo->setEditable(kind == u"combo"_s); // "list": a drop-down list
        w = combo;
    }
    w->setObjectName(name);
    Control(w).setTag(tag);
    return w;
}

// Items "text=ItemData" of a combo or list.
void fill(const Control &c, const QStringList &items)
{
    for (const QString &item : items) {
        c.addItem(item.section(QLatin1Char('='), 0, 0));
        c.setItemData(c.newIndex(), item.section(QLatin1Char('='), 1).toInt());
    }
}

// What a control shows: its default property as text.
QString shown(const Control &c)
{
    return vb::CStr(c.value());
}

QString errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const OvError &e) {
        return e.description;
    }
    return {};
}

} // namespace

class TstDbBinding final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void columnRoundTrip_data();
    void columnRoundTrip();
    void saveWritesTheSelectedRowsOrNone();
    void windowOrderTagsAndContainers();
    void comboLoading_data();
    void comboLoading();
    void keyValueRoundTrip();
    void keyValueConditions();
    void sliderSavesWhatWasLoaded_data();
    void sliderSavesWhatWasLoaded();

private:
    QVariant cell(const QString &sql) { return m_db->value(sql); }

    std::unique_ptr<testsupport::ScratchDatabase> m_db;
    std::unique_ptr<testsupport::Installation> m_inst;
    std::unique_ptr<Ov_C_Ado> m_ado;
};

void TstDbBinding::initTestCase()
{
    if (!dbtest::prepareAdoTests())
        QSKIP("KIVORA_TEST_DB_PORT is not set: no test server");
}

void TstDbBinding::init()
{
    m_db = std::make_unique<testsupport::ScratchDatabase>();
    m_db->exec(u"CREATE TABLE "_s + m_db->name
        + u".Ficha (nIdFicha INT AUTO_INCREMENT PRIMARY KEY, sNombre VARCHAR(100),"
          u" mNotas TEXT, nPeso DECIMAL(10,2), nIdRaza INT, nIdTipo INT, dAlta INT, hCita INT,"
          u" bActivo TINYINT, xOtro VARCHAR(10)) ENGINE=InnoDB"_s);
    m_db->exec(u"INSERT INTO "_s + m_db->name
        + u".Ficha (nIdFicha, sNombre, xOtro) VALUES (1, 'uno', 'x'), (2, 'dos', 'x'),"
          u" (3, 'tres', 'x')"_s);
    m_db->exec(u"CREATE TABLE "_s + m_db->name
        + u".Datos (nIdDato INT AUTO_INCREMENT PRIMARY KEY, nIdSucursal INT, sDato VARCHAR(50),"
          u" sValor VARCHAR(255)) ENGINE=InnoDB"_s);
    for (const QString &branch : { u"1"_s, u"2"_s }) {
        m_db->exec(u"INSERT INTO "_s + m_db->name + u".Datos (nIdSucursal, sDato, sValor) VALUES "_s
            + u"(%1, 'sClinica', 'c'), (%1, 'nIva', 'i'), (%1, 'dCierre', 'd'),"
              u" (%1, 'cfg.bAbierto', 'b'), (%1, 'nIdPais', 'p'), (%1, 'sMoneda', 'm'),"
              u" (%1, 'nAviso', 'a'), (%1, 'nIdSinElegir', 'x'), (%1, 'sMarco', 'f')"_s.arg(
                  branch));
    }
    m_inst = std::make_unique<testsupport::Installation>(testsupport::testIni(m_db->name));
    dbtest::setup(*m_inst);
    m_ado = std::make_unique<Ov_C_Ado>();
    QVERIFY(m_ado->Setup());
    m_ado->setLang(u"es"_s);
    platform::ui::TestHook::clear();
}

void TstDbBinding::cleanup()
{
    m_ado.reset();
    m_inst.reset();
    m_db.reset();
}

void TstDbBinding::columnRoundTrip_data()
{
    // A control on the window, what the user gives it (a text, or the item to choose), what
    // the row then holds, and what a fresh window shows after loading the row.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("loaded");

    const QStringList breeds { u"Perro=3"_s, u"Gato=7"_s };
    QTest::newRow("s: trimmed") << u"text"_s << u"sNombre"_s << QStringList()
                                << QVariant(u"  Toby  "_s) << u"Toby"_s << u"Toby"_s;
    QTest::newRow("s: quote, backslash, brackets and a comma kept as typed")
        << u"text"_s << u"sNombre"_s << QStringList() << QVariant(u"O'Brien \\ [x], {y}; --"_s)
        << u"O'Brien \\ [x], {y}; --"_s << u"O'Brien \\ [x], {y}; --"_s;
    QTest::newRow("m: several lines")
        << u"memo"_s << u"mNotas"_s << QStringList() << QVariant(u"línea 1\nlínea 2"_s)
        << u"línea 1\nlínea 2"_s << u"línea 1\nlínea 2"_s;
    QTest::newRow("n: a number") << u"text"_s << u"nPeso"_s << QStringList() << QVariant(u"12.5"_s)
                                 << u"12.50"_s << u"12.5"_s;
    QTest::newRow("n: not a number is 0")
        << u"text"_s << u"nPeso"_s << QStringList() << QVariant(u"abc"_s) << u"0.00"_s << u"0"_s;
    QTest::newRow("nid: the chosen item's data")
        << u"list"_s << u"nIdRaza"_s << breeds << QVariant(1) << u"7"_s << u"Gato"_s;
    QTest::newRow("nid: nothing chosen is 0")
        << u"list"_s << u"nIdRaza"_s << breeds << QVariant(-1) << u"0"_s << QString();
    QTest::newRow("nid: a text box's number")
        << u"text"_s << u"nIdTipo"_s << QStringList() << QVariant(u"42"_s) << u"42"_s << u"42"_s;
    QTest::newRow("d: a date") << u"text"_s << u"dAlta"_s << QStringList()
                               << QVariant(u"29/02/2024"_s) << u"20240229"_s << u"29/02/2024"_s;
    QTest::newRow("d: no date") << u"text"_s << u"dAlta"_s << QStringList() << QVariant(QString())
                                << u"0"_s << QString();
    QTest::newRow("h: a time") << u"text"_s << u"hCita"_s << QStringList() << QVariant(u"09:30"_s)
                               << u"930"_s << u"09:30"_s;
    QTest::newRow("b: checked") << u"check"_s << u"bActivo"_s << QStringList() << QVariant(1)
                                << u"1"_s << u"1"_s;
    QTest::newRow("b: greyed") << u"check"_s << u"bActivo"_s << QStringList() << QVariant(2)
                               << u"1"_s << u"1"_s;
    QTest::newRow("b: unchecked") << u"check"_s << u"bActivo"_s << QStringList() << QVariant(0)
                                  << u"0"_s << u"0"_s;
    QTest::newRow("b: an empty text box is 1")
        << u"text"_s << u"bActivo"_s << QStringList() << QVariant(QString()) << u"1"_s << u"1"_s;
    QTest::newRow("b: a text box saying no")
        << u"text"_s << u"bActivo"_s << QStringList() << QVariant(u"No"_s) << u"0"_s << u"0"_s;
    QTest::newRow("b: an option button off, never loaded")
        << u"option"_s << u"bActivo"_s << QStringList() << QVariant(false) << u"0"_s << u"False"_s;
}

void TstDbBinding::columnRoundTrip()
{
    QFETCH(QString, kind);
    QFETCH(QString, column);
    QFETCH(QStringList, items);
    QFETCH(QVariant, input);
    QFETCH(QString, stored);
    QFETCH(QString, loaded);

    const QString before
        = cell(u"SELECT CONCAT_WS('|', nIdFicha, sNombre, xOtro) FROM Ficha WHERE nIdFicha = 2"_s)
              .toString();
    QWidget window;
    const Control c(place(&window, kind, u"ctl"_s, column));
    fill(c, items);
    if (c.hasList())
        c.setListIndex(input.toInt());
    else
        c.setValue(input);
    QVERIFY(m_ado->SendData1_Frm_To_Db(&window, u"Ficha"_s, u"nIdFicha = 1"_s));
    QCOMPARE(
        cell(u"SELECT CAST("_s + column + u" AS CHAR) FROM Ficha WHERE nIdFicha = 1"_s).toString(),
        stored);
    // Only the selected row changes.
    QCOMPARE(
        cell(u"SELECT CONCAT_WS('|', nIdFicha, sNombre, xOtro) FROM Ficha WHERE nIdFicha = 2"_s)
            .toString(),
        before);

    QWidget fresh;
    const Control d(place(&fresh, kind, u"ctl"_s, column));
    fill(d, items);
    QVERIFY(m_ado->SendData1_Db_To_Frm(&fresh, u"Ficha"_s, u"nIdFicha = 1"_s));
    QCOMPARE(shown(d), loaded);
}

void TstDbBinding::sliderSavesWhatWasLoaded_data()
{
    // A 0..10 slider: the row's value, where the user then puts the slider (none: left
    // alone), the position it shows and what the row holds after the save.
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QList<int>>("moves");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("saved");

    QTest::newRow("in range") << u"nIdTipo"_s << u"5"_s << QList<int>() << 5 << u"5"_s;
    QTest::newRow("above the range") << u"nIdTipo"_s << u"500"_s << QList<int>() << 10 << u"500"_s;
    QTest::newRow("below the range") << u"nIdTipo"_s << u"-20"_s << QList<int>() << 0 << u"-20"_s;
    QTest::newRow("a fraction") << u"nPeso"_s << u"2.50"_s << QList<int>() << 2 << u"2.50"_s;
    QTest::newRow("moved") << u"nIdTipo"_s << u"500"_s << QList<int> { 3 } << 3 << u"3"_s;
    QTest::newRow("moved and back to the end")
        << u"nIdTipo"_s << u"500"_s << QList<int> { 4, 10 } << 10 << u"10"_s;
}

void TstDbBinding::sliderSavesWhatWasLoaded()
{
    QFETCH(QString, column);
    QFETCH(QString, stored);
    QFETCH(QList<int>, moves);
    QFETCH(int, position);
    QFETCH(QString, saved);

    m_db->exec(u"UPDATE "_s + m_db->name + u".Ficha SET "_s + column + u" = "_s + stored
        + u" WHERE nIdFicha = 1"_s);
    QWidget window;
    auto *slider = qobject_cast<QSlider *>(place(&window, u"slider"_s, u"sld"_s, column));
    QVERIFY(m_ado->SendData1_Db_To_Frm(&window, u"Ficha"_s, u"nIdFicha = 1"_s));
    for (const int to : std::as_const(moves))
        slider->setValue(to);
    QCOMPARE(slider->value(), position);
    QCOMPARE(slider->maximum(), 10);

    QVERIFY(m_ado->SendData1_Frm_To_Db(&window, u"Ficha"_s, u"nIdFicha = 1"_s));
    const QString sql = u"SELECT CAST("_s + column + u" AS CHAR) FROM Ficha WHERE nIdFicha = 1"_s;
    QCOMPARE(cell(sql).toString(), saved);
    // A second save of the untouched window writes the same again.
    QVERIFY(m_ado->SendData1_Frm_To_Db(&window, u"Ficha"_s, u"nIdFicha = 1"_s));
    QCOMPARE(cell(sql).toString(), saved);
}

void TstDbBinding::saveWritesTheSelectedRowsOrNone()
{
    QWidget window;
    const Control name(place(&window, u"text"_s, u"txtNombre"_s, u"sNombre"_s));
    const auto names = [&] {
        return cell(u"SELECT GROUP_CONCAT(sNombre ORDER BY nIdFicha) FROM Ficha"_s).toString();
    };

    // Several rows: each gets the values.
    name.setText(u"igual"_s);
    QVERIFY(m_ado->SendData1_Frm_To_Db(&window, u"Ficha"_s, u"nIdFicha >= 2"_s));
    QCOMPARE(names(), u"uno,igual,igual"_s);

    // No row: nothing written, no row added.
    name.setText(u"nadie"_s);
    QVERIFY(m_ado->SendData1_Frm_To_Db(&window, u"Ficha"_s, u"nIdFicha = 99"_s));
    QCOMPARE(names(), u"uno,igual,igual"_s);

    // No condition: refused, rather than every row taking this window's values.
    QCOMPARE(errorOf([&] { m_ado->SendData1_Frm_To_Db(&window, u"Ficha"_s, u" "_s); }),
        u"\r\nOv_C_Ado::SendData1_Frm_To_Db sWhere= (empty: nothing saved)"_s);
    QCOMPARE(names(), u"uno,igual,igual"_s);

    // A row that fails: the rows written before it go back too.
    m_db->exec(u"ALTER TABLE "_s + m_db->name
        + u".Ficha ADD CONSTRAINT ficha_guard CHECK (xOtro <> 'y' OR sNombre <> 'boom')"_s);
    m_db->exec(u"UPDATE "_s + m_db->name + u".Ficha SET xOtro = 'y' WHERE nIdFicha = 3"_s);
    name.setText(u"boom"_s);
    const QString trail
        = errorOf([&] { m_ado->SendData1_Frm_To_Db(&window, u"Ficha"_s, u"nIdFicha >= 2"_s); });
    QVERIFY2(
        trail.startsWith(u"\r\n4025 [23000] CONSTRAINT `ficha_guard` failed"_s), qPrintable(trail));
    QCOMPARE(dbtest::afterServerLine(trail),
        u"\r\nOv_C_Ado::SendData1_Frm_To_Db sFlds=sNombre\r\nsVals=boom\r\n"_s);
    QCOMPARE(names(), u"uno,igual,igual"_s);
    QVERIFY(!m_ado->TransactionOn());

    // Loading with no matching row leaves the window as it was.
    QVERIFY(m_ado->SendData1_Db_To_Frm(&window, u"Ficha"_s, u"nIdFicha = 99"_s));
    QCOMPARE(name.text(), u"boom"_s);
    // Without a condition the first row shows.
    QVERIFY(m_ado->SendData1_Db_To_Frm(&window, u"Ficha"_s));
    QCOMPARE(name.text(), u"uno"_s);
}

// The key column loads but is never written; tags match whole and without regard to case;
// two controls of one column are both bound; only the named container's controls are.
void TstDbBinding::windowOrderTagsAndContainers()
{
    QWidget window;
    const Control id(place(&window, u"label"_s, u"lblId"_s, u"nIdFicha"_s));
    const Control first(place(&window, u"text"_s, u"txtUno"_s, u"SNOMBRE"_s));
    const Control second(place(&window, u"text"_s, u"txtDos"_s, u"sNombre"_s));
    const Control blank(place(&window, u"text"_s, u"txtBlanco"_s, u"sNombre "_s));
    const Control other(place(&window, u"text"_s, u"txtOtro"_s, u"xOtro"_s));
    QWidget *frame0 = place(&window, u"frame"_s, u"fraDatos"_s, QString());
    QWidget *frame1 = place(&window, u"frame"_s, u"fraDatos"_s, QString());
    Control(frame0).setIndex(0);
    Control(frame1).setIndex(1);
    const Control inFrame0(place(frame0, u"text"_s, u"txtNotas"_s, u"mNotas"_s));
    const Control inFrame1(place(frame1, u"text"_s, u"txtNotas"_s, u"mNotas"_s));
    QWidget *nested = place(frame1, u"frame"_s, u"fraInterior"_s, QString());
    const Control deeper(place(nested, u"text"_s, u"txtHondo"_s, u"mNotas"_s));

    QVERIFY(m_ado->SendData1_Db_To_Frm(&window, u"Ficha"_s, u"nIdFicha = 2"_s));
    QCOMPARE((QStringList { id.caption(), first.text(), second.text(), blank.text(), other.text(),
                 inFrame0.text() }),
        (QStringList { u"2"_s, u"dos"_s, u"dos"_s, QString(), QString(), QString() }));

    id.setCaption(u"99"_s);
    first.setText(u"primero"_s);
    second.setText(u"segundo"_s);
    blank.setText(u"blanco"_s);
    other.setText(u"otro"_s);
    inFrame0.setText(u"en cero"_s);
    inFrame1.setText(u"en uno"_s);
    deeper.setText(u"hondo"_s);
    QVERIFY(m_ado->SendData1_Frm_To_Db(&window, u"Ficha"_s, u"nIdFicha = 2"_s));
    // The later of two controls of one column wins; the key, the blank tag and the tag of
    // no known kind write nothing.
    QCOMPARE(cell(u"SELECT CONCAT_WS('|', nIdFicha, sNombre, mNotas, xOtro) FROM Ficha"
                  u" WHERE nIdFicha = 2"_s)
                 .toString(),
        u"2|segundo|hondo|x"_s);

    // Only the controls placed directly on element 1 of the frame array.
    QVERIFY(
        m_ado->SendData1_Frm_To_Db(&window, u"Ficha"_s, u"nIdFicha = 3"_s, u"FRADATOS"_s, u"1"_s));
    QCOMPARE(
        cell(u"SELECT CONCAT_WS('|', sNombre, mNotas) FROM Ficha WHERE nIdFicha = 3"_s).toString(),
        u"tres|en uno"_s);
    inFrame0.setText(QString());
    inFrame1.setText(QString());
    deeper.setText(QString());
    QVERIFY(m_ado->SendData1_Db_To_Frm(&window, u"Ficha"_s, u"nIdFicha = 3"_s, u"fraDatos"_s));
    QCOMPARE((QStringList { inFrame0.text(), inFrame1.text(), deeper.text(), first.text() }),
        (QStringList { u"en uno"_s, u"en uno"_s, QString(), u"primero"_s }));
}

void TstDbBinding::comboLoading_data()
{
    QTest::addColumn<QString>("kind"); // "list": a drop-down list, "combo": a drop-down combo
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value"); // SQL
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("listIndex");
    QTest::addColumn<QString>("text");

    const QStringList breeds { u"Perro=3"_s, u"Gato=7"_s, u"Gato=7"_s };
    QTest::newRow("nid list: the last item of that id")
        << u"list"_s << u"nIdRaza"_s << u"7"_s << breeds << -1 << 2 << u"Gato"_s;
    QTest::newRow("nid list: an unknown id keeps the choice")
        << u"list"_s << u"nIdRaza"_s << u"99"_s << breeds << 0 << 0 << u"Perro"_s;
    QTest::newRow("nid combo: 0 clears it")
        << u"combo"_s << u"nIdRaza"_s << u"0"_s << breeds << 0 << -1 << QString();
    QTest::newRow("nid combo: an item whose data is 0")
        << u"combo"_s << u"nIdRaza"_s << u"0"_s << QStringList { u"Perro=3"_s, u"Ninguna=0"_s } << 0
        << 1 << u"Ninguna"_s;
    QTest::newRow("text list: by text, without regard to case")
        << u"list"_s << u"sNombre"_s << u"'gato'"_s << breeds << -1 << 2 << u"Gato"_s;
    QTest::newRow("number combo: 0 shows nothing")
        << u"combo"_s << u"nPeso"_s << u"0"_s << QStringList() << -1 << -1 << QString();
    QTest::newRow("text combo: the text itself")
        << u"combo"_s << u"sNombre"_s << u"'  Loro '"_s << breeds << 1 << -1 << u"Loro"_s;
}

void TstDbBinding::comboLoading()
{
    QFETCH(QString, kind);
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QStringList, items);
    QFETCH(int, before);
    QFETCH(int, listIndex);
    QFETCH(QString, text);

    m_db->exec(u"UPDATE "_s + m_db->name + u".Ficha SET "_s + column + u" = "_s + value
        + u" WHERE nIdFicha = 1"_s);
    QWidget window;
    const Control c(place(&window, kind, u"cbo"_s, column));
    fill(c, items);
    c.setListIndex(before);
    QVERIFY(m_ado->SendData1_Db_To_Frm(&window, u"Ficha"_s, u"nIdFicha=1"_s));
    QCOMPARE(c.listIndex(), listIndex);
    QCOMPARE(c.text(), text);
}

void TstDbBinding::keyValueRoundTrip()
{
    const auto window = std::make_unique<QWidget>();
    QWidget *w = window.get();
    const Control clinic(place(w, u"text"_s, u"txtClinica"_s, u"sClinica"_s));
    const Control vat(place(w, u"text"_s, u"txtIva"_s, u"nIva"_s));
    const Control closing(place(w, u"text"_s, u"txtCierre"_s, u"dCierre"_s));
    const Control open(place(w, u"label"_s, u"lblAbierto"_s, u"cfg.bAbierto"_s));
    const Control country(place(w, u"list"_s, u"cboPais"_s, u"nIdPais"_s));
    const Control currency(place(w, u"list"_s, u"cboMoneda"_s, u"sMoneda"_s));
    const Control notice(place(w, u"check"_s, u"chkAviso"_s, u"nAviso"_s));
    const Control unchosen(place(w, u"list"_s, u"cboSinElegir"_s, u"nIdSinElegir"_s));
    place(w, u"frame"_s, u"fraMarco"_s, u"sMarco"_s); // not a kind that binds
    place(w, u"list box"_s, u"lstFalta"_s, u"sNoExiste"_s); // nor is a list box
    const Control missing(place(w, u"text"_s, u"txtFalta"_s, u"sNoExiste"_s));
    fill(country, { u"España=34"_s, u"Portugal=351"_s });
    fill(currency, { u"EUR=0"_s, u"USD=0"_s });
    fill(unchosen, { u"A=1"_s, u"B=2"_s });

    clinic.setText(u" Clínica O'Neil \\ [Centro] "_s);
    vat.setText(u" 21 "_s);
    closing.setText(u"31/12/2023"_s);
    open.setCaption(u"Yes"_s);
    country.setListIndex(1);
    currency.setListIndex(1);
    notice.setValue(2);
    missing.setText(u"nada"_s);
    QVERIFY(m_ado->SendData2_Frm_To_Db(w, u"Datos"_s, u"nIdSucursal=1"_s));

    const auto settings = [&](int branch) {
        return cell(u"SELECT GROUP_CONCAT(CONCAT(sDato, '=', sValor) ORDER BY nIdDato"
                    u" SEPARATOR '|') FROM Datos WHERE nIdSucursal = "_s
            + QString::number(branch))
            .toString();
    };
    QCOMPARE(settings(1),
        u"sClinica=Clínica O'Neil \\ [Centro]|nIva= 21 |dCierre=20231231|cfg.bAbierto=1|"
        u"nIdPais=351|sMoneda=USD|nAviso=2|nIdSinElegir=|sMarco=f"_s);
    QCOMPARE(settings(2),
        u"sClinica=c|nIva=i|dCierre=d|cfg.bAbierto=b|nIdPais=p|sMoneda=m|nAviso=a|"
        u"nIdSinElegir=x|sMarco=f"_s);
    // The setting the table lacks: one warning, nothing written for it.
    const QList<platform::ui::Shown> boxes = platform::ui::TestHook::shown();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.at(0).prompt,
        u"sNoExiste -> El valor para esta variable no se encuentra en la tabla. "
        u"Variable/Tabla: sDato/Datos1"_s);
    QCOMPARE(boxes.at(0).title, u"Aviso"_s);

    // Loading into a fresh copy of the window shows the same values.
    for (const Control &c : platform::Controls(w)) {
        if (c.hasList())
            c.setListIndex(-1);
        else if (c.kind() == platform::ControlKind::CheckBox)
            c.setValue(0);
        else if (c.kind() == platform::ControlKind::Label)
            c.setCaption(QString());
        else if (c.kind() != platform::ControlKind::Frame)
            c.setText(u"?"_s);
    }
    QVERIFY(m_ado->SendData2_Db_To_Frm(w, u"Datos"_s, u"nIdSucursal=1"_s));
    QCOMPARE((QStringList { clinic.text(), vat.text(), closing.text(), open.caption(),
                 country.text(), currency.text(), shown(notice), unchosen.text(), missing.text() }),
        (QStringList { u"Clínica O'Neil \\ [Centro]"_s, u" 21 "_s, u"31/12/2023"_s, u"SI"_s,
            u"Portugal"_s, u"USD"_s, u"1"_s, QString(), QString() }));
}

void TstDbBinding::keyValueConditions()
{
    QWidget window;
    const Control clinic(place(&window, u"text"_s, u"txtClinica"_s, u"sClinica"_s));
    const Control vat(place(&window, u"text"_s, u"txtIva"_s, u"nIva"_s));
    const auto values = [&] {
        return cell(u"SELECT GROUP_CONCAT(sValor ORDER BY nIdDato SEPARATOR '|') FROM Datos"
                    u" WHERE sDato IN ('sClinica', 'nIva')"_s)
            .toString();
    };

    // A condition with OR selects its group, and each setting keeps its own row.
    clinic.setText(u"A"_s);
    vat.setText(u"10"_s);
    QVERIFY(m_ado->SendData2_Frm_To_Db(&window, u"Datos"_s, u"nIdSucursal=1 OR nIdSucursal=3"_s));
    QCOMPARE(values(), u"A|10|c|i"_s);

    // An empty condition is every row, and the caller gets that condition back.
    QString where;
    clinic.setText(u"B"_s);
    QVERIFY(m_ado->SendData2_Frm_To_Db(&window, u"Datos"_s, where));
    QCOMPARE(where, u"nIdDato>0"_s);
    QCOMPARE(values(), u"B|10|B|10"_s);

    QString loadWhere;
    clinic.setText(QString());
    QVERIFY(m_ado->SendData2_Db_To_Frm(&window, u"Datos"_s, loadWhere));
    QCOMPARE(loadWhere, u"nIdDato>0"_s);
    QCOMPARE(clinic.text(), u"B"_s);

    // A condition the server refuses goes through the trail with the statement.
    const QString trail
        = errorOf([&] { m_ado->SendData2_Frm_To_Db(&window, u"Datos"_s, u"nIdNada=1"_s); });
    QVERIFY2(dbtest::afterServerLine(trail).startsWith(
                 u"\r\nOv_C_Ado::SendData2_Frm_To_Db sSql=UPDATE Datos SET sValor=?"
                 u" WHERE (nIdNada=1) AND sDato=?"_s),
        qPrintable(trail));
    QCOMPARE(values(), u"B|10|B|10"_s);
}

QTEST_MAIN(TstDbBinding)
#include "tst_db_binding.moc"
