// The general consultation page: the stored form of its rich text, the default template,
// the comment, its keys before and after the first save, the column's width, a failing save
// and the read-only page.
#include "general_test_support.h"

#include "CC_F_PacientePresc.h"
#include "CN_F_TGeneral_Tmp.h"
#include "XX_C_Rtf.h"
#include "XX_F_Viewer.h"
#include "XX_M_Informes.h"
#include "pdf_words.h"

#include "objects/database/Ov_C_Ado.h"
#include "platform/widgets/ui/Controls.h"

#include <QBuffer>
#include <QImage>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextImageFormat>

using namespace Qt::StringLiterals;
using cnstest::settle;
using gentest::openPage;
using Kivora::CN_F;
using Kivora::CN_F_TGeneral;
using Kivora::AA_M::g;
namespace ui = platform::ui;
namespace CN_M = Kivora::CN_M;

namespace {

// A document with a small picture, as our writer stores it.
QByteArray pictureRtf()
{
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 40));
    QTextDocument doc;
    doc.addResource(QTextDocument::ImageResource, QUrl(u"p"_s), image);
    QTextCursor cursor(&doc);
    cursor.insertText(u"Radiografía, lateral: "_s);
    QTextImageFormat f;
    f.setName(u"p"_s);
    f.setWidth(16);
    f.setHeight(12);
    cursor.insertImage(f);
    return platform::rtf::write(doc);
}

} // namespace

class TstGeneralDbPage final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m.start(), "no test server or no demo database"); }
    void init()
    {
        m.init();
        originalType = m.demo->db
                           .value(u"SELECT column_type FROM information_schema.columns"
                                  u" WHERE table_schema = DATABASE() AND table_name = 'consulta'"
                                  u" AND column_name = 'rDetalle'"_s)
                           .toString();
        m.demo->db.exec(u"DELETE FROM n_cns_template"_s);
        CN_F_TGeneral::prescriptionLabelFactory() = [] { return new Kivora::CC_F_PacientePresc(); };
    }
    void cleanup()
    {
        m.cleanup();
        m.demo->db.exec(u"ALTER TABLE consulta MODIFY rDetalle "_s + originalType + u" NULL"_s);
        Kivora::XX_C_Rtf::setPreview({ [] { return &Kivora::XX_F_Viewer::vp(); },
            [](const QString &types) {
                Kivora::XX_F_Viewer::instance().sExportTypes = types;
                Kivora::XX_F_Viewer::instance().Show();
            } });
    }

    void storedForm_data();
    void storedForm();
    void rowWithoutCommaMarksReadsTheSame();
    void defaultTemplate_data();
    void defaultTemplate();
    void commentLimit();
    void keysBeforeAndAfterTheFirstSave();
    void columnWidth();
    void failingSaveWritesNothing();
    void readOnlyPage_data();
    void readOnlyPage();

private:
    QString stored(qint64 id, const QString &column)
    {
        return m.demo->db
            .value(u"SELECT "_s + column + u" FROM consulta WHERE nIdConsulta = "_s
                + QString::number(id))
            .toString();
    }
    cnstest::Program m;
    QString originalType;
};

void TstGeneralDbPage::storedForm_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::newRow("commas") << QByteArray("{\\rtf1\\ansi Perro, gato, loro\\par}");
    QTest::newRow("apostrophes and backslashes")
        << QByteArray("{\\rtf1\\ansi O'Brien dijo: C:\\\\datos\\\\x y \\{llaves\\}\\par}");
    QTest::newRow("code page letters") << QByteArray("{\\rtf1\\ansi Cami\\'f3n, \\'e1rbol\\par}");
    QTest::newRow("unicode") << QByteArray("{\\rtf1\\ansi\\uc1 Dosis \\u8364? y \\u945?, "
                                           "\\b negrita\\b0\\par}");
    QTest::newRow("picture") << pictureRtf();
}

// The column holds our RTF with "<comma>" for every comma; reopening gives the same document,
// and our writer's output reads and writes back byte for byte. The comment's quote and
// backslash are kept as typed.
void TstGeneralDbPage::storedForm()
{
    QFETCH(QByteArray, rtf);
    CN_F *w = m.open();
    QVERIFY(w);
    CN_F_TGeneral *page = openPage(w, OvControls::rop_Edit);
    QVERIFY(page);
    gentest::setEditorRtf(page, rtf);
    const QString written = gentest::editorRtf(page);
    QCOMPARE(gentest::normalised(written.toLatin1()), written);
    page->txtComentarios->setPlainText(u"O'Brien \\ 50% _x_"_s);
    QVERIFY(page->fileSave());
    const QString column = stored(1001, u"rDetalle"_s);
    QVERIFY(!column.contains(u','));
    QCOMPARE(column, QString(written).replace(u","_s, u"<comma>"_s));
    QCOMPARE(stored(1001, u"mComentarios"_s), u"O'Brien \\ 50% _x_"_s);
    page->Unload();
    settle();
    page = openPage(w, OvControls::rop_Edit);
    QVERIFY(page);
    QCOMPARE(gentest::editorRtf(page), written);
    QCOMPARE(page->txtComentarios->toPlainText(), u"O'Brien \\ 50% _x_"_s);
    QCOMPARE(shelltest::shownBoxes(), QString());
}

// Rows stored with plain commas (the analysis page's) and malformed rows read as far as they
// can.
void TstGeneralDbPage::rowWithoutCommaMarksReadsTheSame()
{
    m.demo->db.exec(u"UPDATE consulta SET rDetalle = '{\\\\rtf1\\\\ansi uno, dos\\\\par}'"
                    u" WHERE nIdConsulta = 1001"_s);
    CN_F *w = m.open();
    QVERIFY(w);
    CN_F_TGeneral *page = openPage(w, OvControls::rop_Edit);
    QVERIFY(page);
    QCOMPARE(page->txtDetalle_NR->toPlainText(), u"uno, dos"_s);
    page->Unload();
    settle();
    m.demo->db.exec(u"UPDATE consulta SET rDetalle = '{\\\\rtf1\\\\ansi {\\\\b cortado<comma> "
                    u"\\\\bin999 x' WHERE nIdConsulta = 1001"_s);
    page = openPage(w, OvControls::rop_Edit);
    QVERIFY(page);
    QVERIFY(page->txtDetalle_NR->toPlainText().startsWith(u"cortado,"_s));
}

void TstGeneralDbPage::defaultTemplate_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<QString>("cnsTmp");
    QTest::addColumn<QString>("text");
    for (int op : { int(OvControls::rop_Insert), int(OvControls::rop_Edit) }) {
        const char *kind = op == OvControls::rop_Insert ? "new, " : "stored, ";
        QTest::newRow(QByteArray(kind).append("existing").constData())
            << op << u"Perro"_s << u"Plantilla, perro"_s;
        QTest::newRow(QByteArray(kind).append("blanks around").constData())
            << op << u"  Perro "_s << u"Plantilla, perro"_s;
        QTest::newRow(QByteArray(kind).append("missing").constData())
            << op << u"Caballo"_s << QString();
        QTest::newRow(QByteArray(kind).append("empty").constData()) << op << QString() << QString();
        QTest::newRow(QByteArray(kind).append("quote").constData())
            << op << u"Perro' OR '1'='1"_s << QString();
    }
}

// A consultation without text opens with [Console] CnsTmp's template: a new one, and a stored
// one whose text is empty; the save then stores the template's text.
void TstGeneralDbPage::defaultTemplate()
{
    QFETCH(int, op);
    QFETCH(QString, cnsTmp);
    QFETCH(QString, text);
    m.demo->db.exec(u"INSERT INTO n_cns_template (inCnsTemplate, txName, txContent) VALUES"
                    u" ('1', 'Perro', '{\\\\rtf1\\\\ansi Plantilla<comma> perro\\\\par}'),"
                    u" ('2', 'Gato', '{\\\\rtf1\\\\ansi Gato\\\\par}')"_s);
    QVERIFY(
        Kivora::AA_M::oUniversal().File_IniWrite(g().sPathIni, u"Console"_s, u"CnsTmp"_s, cnsTmp)
        != 0);
    CN_F *w = m.open();
    QVERIFY(w);
    CN_F_TGeneral *page = openPage(w, op);
    QVERIFY(page);
    QCOMPARE(page->txtDetalle_NR->toPlainText(), text);
    QVERIFY(page->fileSave());
    QCOMPARE(
        m.count(u"SELECT COUNT(*) FROM consulta WHERE rDetalle LIKE '%Plantilla<comma> perro%'"_s),
        text.isEmpty() ? 0 : 1);
    QCOMPARE(shelltest::shownBoxes(), QString());
}

// The comment's column holds 255 characters: no more can be typed or pasted.
void TstGeneralDbPage::commentLimit()
{
    CN_F *w = m.open();
    QVERIFY(w);
    CN_F_TGeneral *page = openPage(w, OvControls::rop_Edit);
    QVERIFY(page);
    page->txtComentarios->setPlainText(QString(300, u'x'));
    QCOMPARE(page->txtComentarios->toPlainText().size(), 255);
    page->txtComentarios->moveCursor(QTextCursor::End);
    QTest::keyClicks(page->txtComentarios, u"yz"_s);
    QCOMPARE(page->txtComentarios->toPlainText(), QString(255, u'x'));
}

// Before the first save the print keys and the pictures show 98 and do nothing else; after
// it the pictures get the patient and the consultation, the print with pictures prints the
// editor's unsaved text, and the label and the templates open as the page's children.
void TstGeneralDbPage::keysBeforeAndAfterTheFirstSave()
{
    QString asked;
    int launched = 0;
    Kivora::XX_M_Module::registerWindow(u"imagenvideo"_s, [&] {
        ++launched;
        asked = g().sModuleParam;
        auto *f = new platform::Form;
        f->setObjectName(u"imagenvideo"_s);
        f->setMDIChild(true);
        new OvControls::Frm(f);
        return f;
    });
    int printed = 0;
    Kivora::XX_C_Rtf::setPreview(
        { [] { return &Kivora::XX_F_Viewer::vp(); }, [&](const QString &) { ++printed; } });
    CN_F *w = m.open();
    QVERIFY(w);
    CN_F_TGeneral *page = openPage(w, OvControls::rop_Insert);
    QVERIFY(page);
    page->txtDetalle_NR->setPlainText(u"Primera versión"_s);
    for (const QString &tool : { u"bnPrint"_s, u"bnPrintWithImages"_s, u"bnImagesVideos"_s }) {
        page->frm()->Status_Clear();
        page->ab->click(tool);
        settle();
        QCOMPARE(page->frm()->Status_Panel_Get(0), Kivora::XX_M_Message::messageText(98));
    }
    QCOMPARE(launched, 0);
    QCOMPARE(printed, 0);
    QVERIFY(!Kivora::XX_F_Viewer::isLoadedNow());
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM consulta"_s), 8);

    page->ab->click(u"bnSave"_s);
    settle();
    const qint32 id = CN_M::current().nCurrentConsultation;
    QVERIFY(id != 0);
    page->ab->click(u"bnImagesVideos"_s);
    settle();
    QCOMPARE(launched, 1);
    QCOMPARE(asked, u"911|"_s + QString::number(id));
    if (platform::Form *f = cnstest::loadedNamed(u"imagenvideo"_s))
        f->Unload();
    settle();
    page->ab->click(u"bnPrint"_s);
    QCOMPARE(printed, 1);

    // The report's template from the installation's folder.
    const QString reports = g().sPathReports;
    QVERIFY(QDir().mkpath(reports));
    QFile::remove(reports + u"/CnsGeneral.xml"_s);
    QVERIFY(
        QFile::copy(QStringLiteral(KIVORA_SOURCE_DIR) + u"/data/Data/Reports/es/CnsGeneral.xml"_s,
            reports + u"/CnsGeneral.xml"_s));
    page->txtDetalle_NR->setPlainText(u"Segunda versión sin guardar"_s);
    page->ab->click(u"bnPrintWithImages"_s);
    settle();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"g.pdf"_s);
    QVERIFY(Kivora::XX_F_Viewer::instance().exportPdf(pdf));
    const QString all = testsupport::readPdf(pdf).value(0).lines().join(u'\n');
    QVERIFY2(all.contains(u"Segunda versión sin guardar"_s),
        qPrintable(all + shelltest::shownBoxes() + m.log().right(600)));
    QVERIFY(all.contains(u"Bruno"_s));
    Kivora::XX_F_Viewer::instance().Unload();
    settle();
    QVERIFY(stored(id, u"rDetalle"_s).contains(u"Primera versi"_s));

    page->ab->click(u"bnPrescriptionLabel"_s);
    settle();
    auto *label = cnstest::loaded<Kivora::CC_F_PacientePresc>();
    QVERIFY(label);
    QCOMPARE(label->frm()->FormOwner.data(), page);
    label->Unload();
    settle();
    page->ab->click(u"bnTemplate"_s);
    settle();
    auto *templates = cnstest::loaded<Kivora::CN_F_TGeneral_Tmp>();
    QVERIFY(templates);
    QCOMPARE(templates->frm()->FormOwner.data(), page);
    QVERIFY(templates->Unload());
    settle();
}

// After the fix a text of 3 MB is stored and read back whole; where the column is still TEXT
// 70,000 bytes are refused with nothing written, and the editor keeps them.
void TstGeneralDbPage::columnWidth()
{
    m.demo->db.exec(u"ALTER TABLE consulta MODIFY rDetalle MEDIUMTEXT NULL"_s);
    CN_F *w = m.open();
    QVERIFY(w);
    CN_F_TGeneral *page = openPage(w, OvControls::rop_Edit);
    QVERIFY(page);
    QString big;
    for (int i = 0; big.size() < 3'000'000; ++i)
        big += u"Línea %1, con comas, y acentos: ñandú.\n"_s.arg(i);
    page->txtDetalle_NR->setPlainText(big);
    const QString shown = page->txtDetalle_NR->toPlainText();
    const QString written = gentest::editorRtf(page);
    QVERIFY(page->fileSave());
    QCOMPARE(m.count(u"SELECT LENGTH(rDetalle) FROM consulta WHERE nIdConsulta = 1001"_s),
        QString(written).replace(u","_s, u"<comma>"_s).toUtf8().size());
    page->Unload();
    settle();
    page = openPage(w, OvControls::rop_Edit);
    QVERIFY(page);
    QVERIFY(page->txtDetalle_NR->toPlainText() == shown);
    page->Unload();
    settle();

    m.demo->db.exec(u"UPDATE consulta SET rDetalle = 'antes' WHERE nIdConsulta = 1001"_s);
    m.demo->db.exec(u"ALTER TABLE consulta MODIFY rDetalle TEXT NULL"_s);
    page = openPage(w, OvControls::rop_Edit);
    QVERIFY(page);
    const QString long70 = QString(70'000, u'a');
    page->txtDetalle_NR->setPlainText(long70);
    page->txtComentarios->setPlainText(u"no se guarda"_s);
    ui::TestHook::clear();
    QVERIFY(!page->fileSave());
    QCOMPARE(shelltest::shownBoxes().count(u"demasiado largo"_s), 1);
    QCOMPARE(stored(1001, u"rDetalle"_s), u"antes"_s);
    QVERIFY(stored(1001, u"mComentarios"_s).isEmpty());
    QCOMPARE(page->txtDetalle_NR->toPlainText(), long70);
}

// A trigger that fails the update: nothing written, the editor keeps its text, the new
// consultation's id returns to 0 and the page can save once the fault is gone.
void TstGeneralDbPage::failingSaveWritesNothing()
{
    m.demo->db.exec(u"CREATE TRIGGER kvt_fail BEFORE UPDATE ON consulta FOR EACH ROW"
                    u" SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'kvt fallo'"_s);
    CN_F *w = m.open();
    QVERIFY(w);
    CN_F_TGeneral *page = openPage(w, OvControls::rop_Insert);
    QVERIFY(page);
    page->txtDetalle_NR->setPlainText(u"Texto, que se conserva"_s);
    ui::TestHook::clear();
    QVERIFY(!page->fileSave());
    QVERIFY(shelltest::shownBoxes().contains(u"Operación Cancelada"_s));
    QCOMPARE(CN_M::current().nCurrentConsultation, 0);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM consulta"_s), 8);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM salaespera"_s), 0);
    QCOMPARE(page->txtDetalle_NR->toPlainText(), u"Texto, que se conserva"_s);
    m.demo->db.exec(u"DROP TRIGGER kvt_fail"_s);
    QVERIFY(page->fileSave());
    QCOMPARE(
        m.count(u"SELECT COUNT(*) FROM consulta WHERE rDetalle LIKE '%Texto<comma> que%'"_s), 1);
}

void TstGeneralDbPage::readOnlyPage_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<bool>("unalterable");
    QTest::addColumn<bool>("editable");
    QTest::newRow("edit") << int(OvControls::rop_Edit) << false << true;
    QTest::newRow("edit, unalterable") << int(OvControls::rop_Edit) << true << false;
    QTest::newRow("consult") << int(OvControls::rop_Consult) << false << false;
}

// A page that may not write: the editor, the comment, bnSave and bnTemplate disabled, and
// nothing stored.
void TstGeneralDbPage::readOnlyPage()
{
    QFETCH(int, op);
    QFETCH(bool, unalterable);
    QFETCH(bool, editable);
    g().bConsultasInalterables = unalterable;
    m.demo->db.exec(u"UPDATE consulta SET rDetalle = '{\\\\rtf1 guardado\\\\par}'"
                    u" WHERE nIdConsulta = 1001"_s);
    CN_F *w = m.open();
    QVERIFY(w);
    CN_F_TGeneral *page = openPage(w, op);
    QVERIFY(page);
    QCOMPARE(page->txtDetalle_NR->isEnabled(), editable);
    QCOMPARE(page->txtComentarios->isEnabled(), editable);
    QCOMPARE(page->ab->tools(u"bnSave"_s).enabled(), editable);
    QCOMPARE(page->ab->tools(u"bnTemplate"_s).enabled(), editable);
    QVERIFY(page->ab->tools(u"bnPrint"_s).enabled());
    QCOMPARE(page->txtDetalle_NR->toPlainText(), u"guardado"_s);
    page->txtDetalle_NR->setPlainText(u"cambiado"_s);
    ui::TestHook::clear();
    page->fileSave();
    QCOMPARE(stored(1001, u"rDetalle"_s).contains(u"cambiado"_s), editable);
}

QTEST_MAIN(TstGeneralDbPage)
#include "tst_general_db_page.moc"
