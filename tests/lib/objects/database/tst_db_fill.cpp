// Filling combo and list boxes from queries and from fixed lists of texts.
#include "ado_fixture.h"
#include "objects/database/Ov_C_Ado.h"
#include "platform/core/os/Locale.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/widgets/ui/Controls.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using OvObjects::Ov_C_Ado;
using platform::Control;

namespace {

// The items as "text=ItemData", in order.
QStringList itemsOf(const Control &c)
{
    QStringList items;
    for (int i = 0; i < c.listCount(); ++i)
        items << c.list(i) + QLatin1Char('=') + QString::number(c.itemData(i));
    return items;
}

QWidget *listWidget(const QString &kind, QWidget *parent)
{
    QWidget *w = nullptr;
    if (kind == u"list box"_s) {
        w = new QListWidget(parent);
    } else {
        auto *combo = new QComboBox(parent);
        combo->setEditable(kind == u"drop-down combo"_s);
        w = combo;
    }
    w->setObjectName(u"cboRaza"_s);
    return w;
}

} // namespace

class TstDbFill final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void fillFromTheFirstColumn_data();
    void fillFromTheFirstColumn();
    void fillWithItemData_data();
    void fillWithItemData();
    void failuresKeepTheItemsAdded_data();
    void failuresKeepTheItemsAdded();
    void fillWithTranslatedTexts();

private:
    std::unique_ptr<testsupport::ScratchDatabase> m_db;
    std::unique_ptr<testsupport::Installation> m_inst;
    std::unique_ptr<Ov_C_Ado> m_ado;
    std::unique_ptr<QWidget> m_window;
};

void TstDbFill::initTestCase()
{
    if (!dbtest::prepareAdoTests())
        QSKIP("KIVORA_TEST_DB_PORT is not set: no test server");
}

void TstDbFill::init()
{
    m_db = std::make_unique<testsupport::ScratchDatabase>();
    m_db->exec(u"CREATE TABLE "_s + m_db->name
        + u".Raza (nIdRaza INT PRIMARY KEY, sRaza VARCHAR(40) NULL, sGrupo VARCHAR(40) NULL,"
          u" sCodigo VARCHAR(20) NULL)"_s);
    m_db->exec(u"INSERT INTO "_s + m_db->name
        + u".Raza VALUES (1, 'Perro', 'Canino', '12'), (2, NULL, 'Canino', '2'),"
          u" (3, '', 'Felino', '3'), (4, '  Gato ', 'Felino', '(9) 8-7'),"
          u" (5, 'Pez', NULL, '12 abc')"_s);
    m_inst = std::make_unique<testsupport::Installation>(testsupport::testIni(m_db->name));
    m_inst->writeLang(u"Nombre;Name;Nome;Nom\r\nApellidos;Surname;Sobrenome;Cognoms\r\n"_s);
    dbtest::setup(*m_inst);
    m_ado = std::make_unique<Ov_C_Ado>();
    QVERIFY(m_ado->Setup());
    m_window = std::make_unique<QWidget>();
}

void TstDbFill::cleanup()
{
    m_window.reset();
    m_ado.reset();
    m_inst.reset();
    m_db.reset();
}

void TstDbFill::fillFromTheFirstColumn_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("flags"); // 1 choose the first item, 2 clear first, 4 empty item first
    QTest::addColumn<QString>("rewritten");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("listIndex");

    const QString all = u"SELECT sRaza FROM Raza ORDER BY nIdRaza"_s;
    const QString lowered = u"select sraza from raza order by nidraza"_s;
    const QStringList found { u"Viejo"_s, u"Perro"_s, u"Gato"_s, u"Pez"_s };
    QTest::newRow("Null and empty skipped, every row counted")
        << u"drop-down list"_s << all << 0 << lowered << 5 << found << -1;
    QTest::newRow("cleared first, first item chosen")
        << u"drop-down combo"_s << all << 3 << lowered << 5 << found.mid(1) << 0;
    QTest::newRow("list box") << u"list box"_s << all << 2 << lowered << 5 << found.mid(1) << -1;
    QTest::newRow("no rows: only the empty item, chosen")
        << u"drop-down list"_s << u"SELECT sRaza FROM Raza WHERE sGrupo = [Ave]"_s << 7
        << u"select sraza from raza where sgrupo = 'ave'"_s << 0 << QStringList { QString() } << 0;
    QTest::newRow("values keep their case")
        << u"list box"_s << u"SELECT 'Perro [Rex]' FROM Raza WHERE nIdRaza = 1"_s << 2
        << u"select 'Perro [Rex]' from raza where nidraza = 1"_s << 1
        << QStringList { u"Perro [Rex]"_s } << -1;
}

void TstDbFill::fillFromTheFirstColumn()
{
    QFETCH(QString, kind);
    QFETCH(QString, sql);
    QFETCH(int, flags);
    QFETCH(QString, rewritten);
    QFETCH(int, result);
    QFETCH(QStringList, items);
    QFETCH(int, listIndex);

    QWidget *w = listWidget(kind, m_window.get());
    const Control c(w);
    c.addItem(u"Viejo"_s);
    QCOMPARE(m_ado->FillControl(w, sql, flags & 1, flags & 2, flags & 4), result);
    QCOMPARE(sql, rewritten);
    QStringList texts;
    for (int i = 0; i < c.listCount(); ++i)
        texts << c.list(i);
    QCOMPARE(texts, items);
    QCOMPARE(c.listIndex(), listIndex);
}

void TstDbFill::fillWithItemData_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("show");
    QTest::addColumn<QString>("itemData");
    QTest::addColumn<bool>("idInText");
    QTest::addColumn<QString>("choose"); // "first", or the item data or text to choose
    QTest::addColumn<bool>("emptyFirst");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("listIndex");

    const QString sql = u"SELECT * FROM Raza ORDER BY nIdRaza"_s;
    const QStringList byName { u"Perro=1"_s, u"Gato=4"_s, u"Pez=5"_s };
    QTest::newRow("one field, rows without a text skipped")
        << sql << u"sRaza"_s << u"nIdRaza"_s << false << QString() << false << byName << -1;
    QTest::newRow("several fields joined by a tab, no row skipped")
        << sql << u"sRaza,sGrupo"_s << u"nIdRaza"_s << false << QString() << false
        << QStringList { u"Perro\tCanino=1"_s, u"\tCanino=2"_s, u"\tFelino=3"_s,
               u"Gato \tFelino=4"_s, u"Pez\t=5"_s }
        << -1;
    QTest::newRow("item data in the text")
        << sql << u"sRaza"_s << u"nIdRaza"_s << true << QString() << false
        << QStringList { u"1) Perro=1"_s, u"4)   Gato =4"_s, u"5) Pez=5"_s } << -1;
    QTest::newRow("item value: the number a code begins with, signs and brackets dropped")
        << sql << u"sRaza"_s << u"sCodigo"_s << false << QString() << false
        << QStringList { u"Perro=12"_s, u"Gato=987"_s, u"Pez=12"_s } << -1;
    QTest::newRow("an empty first item carries 0; first chosen")
        << sql << u"sRaza"_s << u"nIdRaza"_s << false << u"first"_s << true
        << (QStringList { u"=0"_s } + byName) << 0;
    QTest::newRow("chosen by item data")
        << sql << u"sRaza"_s << u"nIdRaza"_s << false << u" 5 "_s << false << byName << 2;
    QTest::newRow("chosen by text, trimmed, without regard to case")
        << sql << u"sRaza"_s << u"nIdRaza"_s << false << u" gato"_s << false << byName << 1;
    QTest::newRow("no such item: nothing chosen")
        << sql << u"sRaza"_s << u"nIdRaza"_s << false << u"99"_s << false << byName << -1;
    QTest::newRow("a table name lists its rows")
        << u"Raza"_s << u"sGrupo"_s << u"nIdRaza"_s << false << QString() << false
        << QStringList { u"Canino=1"_s, u"Canino=2"_s, u"Felino=3"_s, u"Felino=4"_s } << -1;
}

void TstDbFill::fillWithItemData()
{
    QFETCH(QString, sql);
    QFETCH(QString, show);
    QFETCH(QString, itemData);
    QFETCH(bool, idInText);
    QFETCH(QString, choose);
    QFETCH(bool, emptyFirst);
    QFETCH(QStringList, items);
    QFETCH(int, listIndex);

    for (const QString &kind : { u"drop-down list"_s, u"list box"_s }) {
        QWidget *w = listWidget(kind, m_window.get());
        const Control c(w);
        c.addItem(u"Viejo"_s);
        QString s = sql;
        const bool first = choose == u"first"_s;
        QCOMPARE(m_ado->FillControl2(w, s, show, itemData, idInText, first,
                     first ? QString() : choose, true, emptyFirst),
            5);
        QVERIFY(s.startsWith(u"select "_s));
        QCOMPARE(itemsOf(c), items);
        QCOMPARE(c.listIndex(), listIndex);
    }
}

void TstDbFill::failuresKeepTheItemsAdded_data()
{
    QTest::addColumn<QString>("itemData");
    QTest::addColumn<long>("number");
    QTest::addColumn<QString>("trail");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("item value beyond 32 bits")
        << u"sCodigo"_s << long(platform::errOverflow)
        << u"\r\nOv_C_Ado::FillControl2 Control: cboRaza\r\nSQL=select * from raza order by nidraza"_s
        << QStringList { u"Perro=12"_s, u"Gato=987"_s, u"Pez=0"_s };
    QTest::newRow("a field the statement does not return")
        << u"nIdNada"_s << long(platform::ado::err::adErrItemNotFound)
        << u"\r\nOv_C_Ado::FillControl2 Control: cboRaza\r\nSQL=select * from raza order by nidraza"_s
        << QStringList { u"Perro=0"_s };
}

void TstDbFill::failuresKeepTheItemsAdded()
{
    QFETCH(QString, itemData);
    QFETCH(long, number);
    QFETCH(QString, trail);
    QFETCH(QStringList, items);

    m_db->exec(u"UPDATE "_s + m_db->name + u".Raza SET sCodigo = '4294967296' WHERE nIdRaza = 5"_s);
    QWidget *w = listWidget(u"drop-down list"_s, m_window.get());
    try {
        m_ado->FillControl2(w, u"SELECT * FROM Raza ORDER BY nIdRaza"_s, u"sRaza"_s, itemData);
        QFAIL("the filling should fail");
    } catch (const OvError &e) {
        QCOMPARE(e.number, number);
        QCOMPARE(e.description, trail);
    }
    QCOMPARE(itemsOf(Control(w)), items);

    // A statement the server refuses: the server's words, then the statement's own line.
    try {
        m_ado->FillControl(w, u"SELECT nada FROM Raza"_s);
        QFAIL("the filling should fail");
    } catch (const OvError &e) {
        QCOMPARE(e.description,
            u"\r\n1054 [42S22] Unknown column 'nada' in 'SELECT'"
            u"\r\nOv_C_Ado::FillControl Control: cboRaza\r\nSQL=select nada from raza"_s);
    }
}

void TstDbFill::fillWithTranslatedTexts()
{
    m_ado->setLang(u"en"_s);
    QWidget *w = listWidget(u"drop-down combo"_s, m_window.get());
    const Control c(w);
    c.addItem(u"Viejo"_s);
    const QVariant none = m_ado->FillControl3(
        w, u" surname "_s, QVariantList { u"&Nombre"_s, u"&Apellidos"_s, u"Sin traducir"_s });
    QVERIFY(!none.isValid());
    QCOMPARE(itemsOf(c), (QStringList { u"Name=0"_s, u"Surname=0"_s, u"Sin traducir=0"_s }));
    QCOMPARE(c.listIndex(), 1);

    // Without a match nothing is chosen.
    m_ado->FillControl3(w, u"Apellidos"_s, QVariantList { u"&Nombre"_s });
    QCOMPARE(c.listIndex(), -1);
}

QTEST_MAIN(TstDbFill)
#include "tst_db_fill.moc"
