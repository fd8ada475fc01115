// The text templates of the general page (numbers, names, the master group, the delete
// question, loading) and the general consultation's report with its pictures.
#include "general_test_support.h"

#include "CN_F_TGeneral_Tmp.h"
#include "XX_F_Viewer.h"
#include "XX_M_Informes.h"
#include "pdf_words.h"

#include "platform/widgets/ui/SimpleCombo.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using cnstest::settle;
using gentest::openPage;
using Kivora::CN_F;
using Kivora::CN_F_TGeneral;
using Kivora::CN_F_TGeneral_Tmp;
using Kivora::AA_M::g;
namespace ui = platform::ui;

namespace {

QByteArray jpeg(const QColor &colour)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 95);
    return bytes;
}

} // namespace

class TstGeneralDbTemplates final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m.start(), "no test server or no demo database"); }
    void init()
    {
        m.init();
        m.demo->db.exec(u"DELETE FROM n_cns_template"_s);
        logged = g().nIdUsuarioGrupo;
        g().nIdUsuarioGrupo
            = m.demo->db
                  .value(
                      u"SELECT nIdUsuarioGrupo FROM usuariogrupo WHERE sUsuarioGrupo = 'Master'"_s)
                  .toInt();
        QVERIFY(g().nIdUsuarioGrupo != 0);
    }
    void cleanup()
    {
        g().nIdUsuarioGrupo = logged;
        m.cleanup();
    }

    void numbers_data();
    void numbers();
    void existingNames();
    void outsideTheMasterGroup();
    void deleteAsks();
    void loadReplacesAndCloses();
    void twoConnectionsTakeTwoNumbers();
    void report();

private:
    CN_F_TGeneral_Tmp *openTemplates(CN_F_TGeneral **pageOut = nullptr)
    {
        CN_F *w = m.open();
        if (!w)
            return nullptr;
        CN_F_TGeneral *page = openPage(w, OvControls::rop_Edit);
        if (!page)
            return nullptr;
        if (pageOut)
            *pageOut = page;
        page->ab->click(u"bnTemplate"_s);
        settle();
        return cnstest::loaded<CN_F_TGeneral_Tmp>();
    }
    void type(CN_F_TGeneral_Tmp *t, const QString &name) { t->cboTmp_TX->setEditText(name); }
    QStringList listed(CN_F_TGeneral_Tmp *t)
    {
        QStringList names;
        for (int i = 0; i < t->cboTmp_TX->count(); ++i)
            names << t->cboTmp_TX->itemText(i);
        return names;
    }
    cnstest::Program m;
    qint32 logged = 0;
};

void TstGeneralDbTemplates::numbers_data()
{
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QString>("number");
    QTest::newRow("empty table") << QString() << u"1"_s;
    QTest::newRow("after 9") << u"('9', 'Nueve', '')"_s << u"10"_s;
    QTest::newRow("10 and abc")
        << u"('9', 'Nueve', ''), ('10', 'Diez', ''), ('abc', 'Letras', '')"_s << u"11"_s;
    QTest::newRow("beyond 16 bits") << u"('40000', 'Grande', '')"_s << u"40001"_s;
}

// The new number is the highest one, compared as a number, plus 1; the name is stored
// trimmed with the page's text, and the list shows it.
void TstGeneralDbTemplates::numbers()
{
    QFETCH(QString, existing);
    QFETCH(QString, number);
    if (!existing.isEmpty())
        m.demo->db.exec(
            u"INSERT INTO n_cns_template (inCnsTemplate, txName, txContent) VALUES "_s + existing);
    CN_F_TGeneral *page = nullptr;
    CN_F_TGeneral_Tmp *t = openTemplates(&page);
    QVERIFY(t);
    page->txtDetalle_NR->setPlainText(u"Vacuna, desparasitación"_s);
    type(t, u"  Control anual "_s);
    t->cmdSave->click();
    settle();
    QCOMPARE(
        m.demo->db
            .value(u"SELECT inCnsTemplate FROM n_cns_template WHERE txName = 'Control anual'"_s)
            .toString()
            .trimmed(),
        number);
    QVERIFY(
        m.demo->db.value(u"SELECT txContent FROM n_cns_template WHERE txName = 'Control anual'"_s)
            .toString()
            .contains(u"Vacuna<comma> desparasitaci"_s));
    QVERIFY(listed(t).contains(u"Control anual"_s));
    QCOMPARE(t->cboTmp_TX->currentText(), QString());
    QCOMPARE(shelltest::shownBoxes(), QString());
}

// "Item existe" for the name as typed and with blanks around it; nothing is added. An empty
// or blank name does nothing at all.
void TstGeneralDbTemplates::existingNames()
{
    m.demo->db.exec(u"INSERT INTO n_cns_template VALUES ('1', 'Perro', 'x')"_s);
    CN_F_TGeneral_Tmp *t = openTemplates();
    QVERIFY(t);
    QCOMPARE(listed(t), QStringList { u"Perro"_s });
    for (const QString &name : { u"Perro"_s, u"  Perro  "_s }) {
        ui::TestHook::clear();
        type(t, name);
        t->cmdSave->click();
        settle();
        QCOMPARE(shelltest::shownBoxes().count(u"Item existe"_s), 1);
    }
    for (const QString &name : { QString(), u"   "_s }) {
        ui::TestHook::clear();
        type(t, name);
        t->cmdSave->click();
        t->cmdDel->click();
        t->cmdLoad->click();
        settle();
        QCOMPARE(shelltest::shownBoxes(), QString());
    }
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM n_cns_template"_s), 1);
    QVERIFY(cnstest::loaded<CN_F_TGeneral_Tmp>());
}

// A user outside the master group sees 108 once on a save and once on a delete, with
// nothing changed, and may still load.
void TstGeneralDbTemplates::outsideTheMasterGroup()
{
    m.demo->db.exec(
        u"INSERT INTO n_cns_template VALUES ('1', 'Perro', '{\\\\rtf1 perro\\\\par}')"_s);
    CN_F_TGeneral *page = nullptr;
    CN_F_TGeneral_Tmp *t = openTemplates(&page);
    QVERIFY(t);
    g().nIdUsuarioGrupo = 987654;
    const QString m108 = Kivora::XX_M_Message::messageText(108);
    ui::TestHook::clear();
    type(t, u"Gato"_s);
    t->cmdSave->click();
    settle();
    QCOMPARE(shelltest::shownBoxes().count(m108), 1);
    ui::TestHook::clear();
    type(t, u"Perro"_s);
    t->cmdDel->click();
    settle();
    QCOMPARE(shelltest::shownBoxes().count(m108), 1);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM n_cns_template"_s), 1);
    t->cmdLoad->click();
    settle();
    QCOMPARE(page->txtDetalle_NR->toPlainText(), u"perro"_s);
}

// Deleting asks 144: No keeps, Yes removes every template of the name (typed with blanks, or
// with a quote, which the text box turns into a grave accent as everywhere).
void TstGeneralDbTemplates::deleteAsks()
{
    m.demo->db.exec(u"INSERT INTO n_cns_template VALUES ('1', 'Perro', 'a'), ('2', 'Perro', 'b'),"
                    u" ('3', 'O`Brien \\\\ gato', 'c'), ('4', '', 'vacío')"_s);
    CN_F_TGeneral_Tmp *t = openTemplates();
    QVERIFY(t);
    const QString m144 = Kivora::XX_M_Message::messageText(144);
    ui::TestHook::clear();
    ui::TestHook::pushAnswer(ui::vbNo);
    type(t, u"Perro"_s);
    t->cmdDel->click();
    settle();
    QCOMPARE(shelltest::shownBoxes().count(m144), 1);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM n_cns_template"_s), 4);
    for (const QString &name : { u" Perro "_s, u"O'Brien \\ gato"_s }) {
        ui::TestHook::clear();
        ui::TestHook::pushAnswer(ui::vbYes);
        type(t, name);
        t->cmdDel->click();
        settle();
    }
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM n_cns_template"_s), 1);
    QVERIFY(!listed(t).contains(u"Perro"_s));
}

// Loading (the key or a double click on the list) replaces the page's whole text and closes
// the window; a name with a quote saves, loads and deletes.
void TstGeneralDbTemplates::loadReplacesAndCloses()
{
    CN_F_TGeneral *page = nullptr;
    CN_F_TGeneral_Tmp *t = openTemplates(&page);
    QVERIFY(t);
    page->txtDetalle_NR->setPlainText(u"D'Artagnan, C:\\gatos"_s);
    type(t, u"O'Brien"_s);
    t->cmdSave->click();
    settle();
    // The text box turns the quote into a grave accent, as every box of the program does.
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM n_cns_template WHERE txName = 'O`Brien'"_s), 1);
    page->txtDetalle_NR->setPlainText(u"otro texto"_s);
    type(t, u"O'Brien"_s);
    t->cmdLoad->click();
    settle();
    QCOMPARE(page->txtDetalle_NR->toPlainText(), u"D'Artagnan, C:\\gatos"_s);
    QVERIFY(!cnstest::loaded<CN_F_TGeneral_Tmp>());

    page->txtDetalle_NR->setPlainText(u"otro texto"_s);
    page->ab->click(u"bnTemplate"_s);
    settle();
    t = cnstest::loaded<CN_F_TGeneral_Tmp>();
    QVERIFY(t);
    t->resize(300, 260);
    t->show();
    QListView *list = t->cboTmp_TX->listView();
    QVERIFY(QTest::qWaitForWindowExposed(t));
    const QRect first = list->visualRect(list->model()->index(0, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first.center());
    settle();
    QCOMPARE(page->txtDetalle_NR->toPlainText(), u"D'Artagnan, C:\\gatos"_s);
    QVERIFY(!cnstest::loaded<CN_F_TGeneral_Tmp>());

    page->ab->click(u"bnTemplate"_s);
    settle();
    t = cnstest::loaded<CN_F_TGeneral_Tmp>();
    QVERIFY(t);
    ui::TestHook::clear();
    ui::TestHook::pushAnswer(ui::vbYes);
    type(t, u"O'Brien"_s);
    t->cmdDel->click();
    settle();
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM n_cns_template"_s), 0);
}

// A number another workstation took meanwhile makes the save take the next one.
void TstGeneralDbTemplates::twoConnectionsTakeTwoNumbers()
{
    CN_F_TGeneral *page = nullptr;
    CN_F_TGeneral_Tmp *t = openTemplates(&page);
    QVERIFY(t);
    // The first attempt meets a duplicate key, as when another workstation took the same
    // number at the same moment; the second one goes in.
    m.demo->db.exec(u"CREATE TRIGGER kvt_fail BEFORE INSERT ON n_cns_template FOR EACH ROW"
                    u" BEGIN IF @kvt_taken IS NULL THEN SET @kvt_taken = 1;"
                    u" SIGNAL SQLSTATE '23000' SET MESSAGE_TEXT = 'Duplicate entry for key',"
                    u" MYSQL_ERRNO = 1062; END IF; END"_s);
    ui::TestHook::clear();
    type(t, u"Mía"_s);
    t->cmdSave->click();
    settle();
    QCOMPARE(shelltest::shownBoxes(), QString());
    QCOMPARE(m.demo->db.value(u"SELECT inCnsTemplate FROM n_cns_template WHERE txName = 'Mía'"_s)
                 .toString()
                 .trimmed(),
        u"1"_s);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM n_cns_template"_s), 1);
}

// The report: the consultation, the given text, and its pictures by date then id, each drawn;
// a missing or unreadable picture is skipped and logged, and no temporary file is left.
void TstGeneralDbTemplates::report()
{
    m.demo->db.exec(u"DELETE FROM imagenvideo WHERE nIdConsulta = 1001"_s);
    m.demo->db.exec(u"DELETE FROM imagenvideoblob WHERE nId >= 9000"_s);
    m.demo->db.exec(u"INSERT INTO imagenvideo (nIdImagenVideo, nIdPaciente, dImagenVideo,"
                    u" sImagenVideo, bImagen, nIdConsulta) VALUES"
                    u" (9003, 910, 20240101, 'Primera foto', 1, 1001),"
                    u" (9001, 910, 20240102, 'Segunda foto', 1, 1001),"
                    u" (9002, 910, 20240102, 'Tercera foto', 1, 1001),"
                    u" (9004, 910, 20240103, 'Sin imagen', 1, 1001),"
                    u" (9005, 910, 20240103, 'Rota', 1, 1001),"
                    u" (9006, 910, 20240103, 'Un video', 0, 1001)"_s);
    testsupport::ScratchDatabase &db = m.demo->db;
    const QList<std::pair<int, QColor>> blobs { { 9003, QColor(220, 20, 20) },
        { 9001, QColor(20, 200, 20) }, { 9002, QColor(20, 20, 220) }, { 9006, QColor(0, 0, 0) } };
    for (const auto &[id, colour] : blobs)
        db.exec(
            u"INSERT INTO imagenvideoblob (nId, sName, oBlob) VALUES (%1, '', 0x%2)"_s.arg(id).arg(
                QString::fromLatin1(jpeg(colour).toHex())));
    db.exec(u"INSERT INTO imagenvideoblob (nId, sName, oBlob) VALUES (9005, '', 'no es jpeg')"_s);
    const QString reports = g().sPathReports;
    QVERIFY(QDir().mkpath(reports));
    QVERIFY(
        QFile::copy(QStringLiteral(KIVORA_SOURCE_DIR) + u"/data/Data/Reports/es/CnsGeneral.xml"_s,
            reports + u"/CnsGeneral.xml"_s));
    QVERIFY(QDir().mkpath(g().sPathTemp));
    const QStringList before
        = QDir(g().sPathTemp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    ui::TestHook::clear();
    QVERIFY(!Kivora::XX_M_Informes::CnsGeneral(0, {}));
    QVERIFY(Kivora::XX_M_Informes::CnsGeneral(
        1001, u"{\\rtf1\\ansi Texto del informe, con coma\\par}"_s));
    settle();
    QCOMPARE(QDir(g().sPathTemp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"g.pdf"_s);
    QVERIFY(Kivora::XX_F_Viewer::instance().exportPdf(pdf));
    QStringList lines;
    for (const testsupport::PdfPage &p : testsupport::readPdf(pdf))
        lines << p.lines();
    const QString all = lines.join(u'\n');
    QVERIFY2(all.contains(u"Texto del informe, con coma"_s), qPrintable(all));
    QVERIFY(all.contains(u"Kira"_s));
    QVERIFY(all.contains(u"Gómez, Eva"_s));
    const qsizetype first = all.indexOf(u"Primera foto"_s);
    const qsizetype second = all.indexOf(u"Segunda foto"_s);
    const qsizetype third = all.indexOf(u"Tercera foto"_s);
    QVERIFY(first > 0 && first < second && second < third);
    QVERIFY(!all.contains(u"Sin imagen"_s));
    QVERIFY(!all.contains(u"Rota"_s));
    QVERIFY(!all.contains(u"Un video"_s));
    const QString log = m.log();
    QVERIFY(log.contains(u"picture 9004 skipped"_s));
    QVERIFY(log.contains(u"picture 9005 skipped"_s));
    QFile::remove(m.inst->path(u"Data/ErrorReport.log"_s));

    // The first picture is drawn: red where the first picture's box is.
    QProcess toPng;
    toPng.start(u"pdftoppm"_s,
        { u"-r"_s, u"50"_s, u"-png"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, u"-singlefile"_s, pdf,
            dir.filePath(u"p"_s) });
    QVERIFY(toPng.waitForFinished(60000));
    QCOMPARE(toPng.exitCode(), 0);
    const QImage page(dir.filePath(u"p.png"_s));
    QVERIFY(!page.isNull());
    int red = 0;
    for (int y = 0; y < page.height(); y += 2) {
        for (int x = 0; x < page.width(); x += 2) {
            const QColor c = page.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 80 && c.blue() < 80)
                ++red;
        }
    }
    QVERIFY2(red > 100, qPrintable(QString::number(red)));
    QCOMPARE(shelltest::shownBoxes(), QString());
}

QTEST_MAIN(TstGeneralDbTemplates)
#include "tst_general_db_templates.moc"
