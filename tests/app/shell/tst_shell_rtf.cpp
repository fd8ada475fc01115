// The rich-text editor on a window of its own: the toolbar's tools on the text, the search,
// the print into the report preview, and the content kept in a blob table of the test
// server (those cases skip without one).
#include "installation.h"
#include "pdf_words.h"
#include "test_server.h"

#include "AA_M.h"
#include "XX_C_Rtf.h"

#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C.h"
#include "platform/core/os/Locale.h"
#include "platform/core/text/Rtf.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/print/ReportPrinter.h"
#include "platform/widgets/ui/Bar.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <memory>

using namespace Qt::StringLiterals;
using Kivora::XX_C_Rtf;
namespace ui = platform::ui;

namespace {

// A window with the editor's toolbar and rich text box, bound to an editor.
struct EditorWindow
{
    EditorWindow()
    {
        form.resize(640, 420);
        bar = new platform::Bar(&form);
        bar->addBand(u"tbStandard"_s, platform::BandKind::Toolbar);
        for (const QString &tool : { u"bnNew"_s, u"bnCut"_s, u"bnCopy"_s, u"bnPaste"_s, u"bnFont"_s,
                 u"bnBold"_s, u"bnItalic"_s, u"bnUnderline"_s, u"bnLeft"_s, u"bnJustify"_s,
                 u"bnRight"_s, u"bnSearch"_s })
            bar->addTool(u"tbStandard"_s, tool, tool.mid(2));
        box = new QTextEdit(&form);
        box->setObjectName(u"txtDetalle_NR"_s);
        box->setGeometry(10, 50, 620, 360);
        rtf.Init(&form, box, nullptr, bar);
    }

    // Selects [start, start + length) of the text.
    void select(int start, int length)
    {
        QTextCursor c(box->document());
        c.setPosition(start);
        c.setPosition(start + length, QTextCursor::KeepAnchor);
        box->setTextCursor(c);
    }
    void caretAt(int position) { select(position, 0); }
    bool pressed(const QString &tool) const { return bar->tools(tool).action()->isChecked(); }
    QTextCharFormat formatAt(int position) const
    {
        QTextCursor c(box->document());
        c.setPosition(position + 1);
        return c.charFormat();
    }

    QWidget form;
    platform::Bar *bar = nullptr;
    QTextEdit *box = nullptr;
    XX_C_Rtf rtf;
};

// x, then "abc" in bold, then y.
void boldInTheMiddle(QTextEdit *box)
{
    box->clear();
    QTextCursor c(box->document());
    c.insertText(u"x"_s, QTextCharFormat());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(u"abc"_s, bold);
    c.insertText(u"y"_s, QTextCharFormat());
}

} // namespace

class TstShellRtf final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void newShowsOrEmpties();
    void searchSelectsTheFirstMatch_data();
    void searchSelectsTheFirstMatch();
    void toggleAndToolState();
    void alignments_data();
    void alignments();
    void cutAndPasteLeaveTheFormatBehind();
    void fontOnlyOnAccept();
    void initLeavesTheClipboard();
    void printContentGivesAPdfOfTheText();
    void saveAndLoadThroughTheBlobTable();
    void loadWithNoRowKeepsTheText();
    void failedSaveKeepsTheStoredText();
    void unwritableFileIsTold();

private:
    bool connect();

    QList<int> m_ends;
    bool m_connected = false;
    std::unique_ptr<testsupport::ScratchDatabase> m_db;
    std::unique_ptr<testsupport::Installation> m_inst;
    std::unique_ptr<QTemporaryDir> m_temp; // each case's own Temp folder
};

void TstShellRtf::initTestCase()
{
    platform::UserLocale::setStorePath(QString());
    qputenv("KIVORA_DB_PASSWORD", QByteArray());
    Kivora::AA_M::setEndHandler([this](int status) { m_ends.append(status); });
    // The library set up on an installation (on the test server's scratch database when
    // there is one): messages are translated through it.
    const QString lang = u"[Console]\r\nLang=es\r\n"_s;
    if (!testsupport::testPort().isEmpty()) {
        m_db = std::make_unique<testsupport::ScratchDatabase>();
        m_inst
            = std::make_unique<testsupport::Installation>(testsupport::testIni(m_db->name, lang));
    } else {
        m_inst = std::make_unique<testsupport::Installation>(lang);
    }
    QFile::remove(m_inst->path(u"Lang/Lang.csv"_s));
    QVERIFY(QFile::copy(QStringLiteral(KIVORA_SOURCE_DIR) + u"/data/Lang/Lang.csv"_s,
        m_inst->path(u"Lang/Lang.csv"_s)));
    OvObjects::Ov_C::Setup(nullptr, nullptr, m_inst->root, m_inst->iniPath());
    Kivora::AA_M::oAdo().Translate_Setup();
}

void TstShellRtf::init()
{
    ui::TestHook::enable();
    ui::TestHook::clear();
    m_ends.clear();
    m_temp = std::make_unique<QTemporaryDir>();
    Kivora::AA_M::g().sPathTemp = m_temp->path();
}

void TstShellRtf::cleanup()
{
    ui::TestHook::clear();
    XX_C_Rtf::setPreview({});
}

// The test server's scratch database as the program's database, with a blob table.
bool TstShellRtf::connect()
{
    if (!m_db)
        return false;
    if (!m_connected) {
        if (!Kivora::AA_M::oAdo().Setup())
            return false;
        m_connected = true;
        m_db->exec(u"CREATE TABLE "_s + m_db->name
            + u".consultablob (nId INT NOT NULL, sName VARCHAR(15), oBlob LONGBLOB, KEY (nId))"
              u" ENGINE=InnoDB"_s);
    }
    m_db->exec(u"DELETE FROM "_s + m_db->name + u".consultablob"_s);
    return true;
}

void TstShellRtf::newShowsOrEmpties()
{
    EditorWindow w;
    w.form.show();
    w.box->setPlainText(u"Texto"_s);
    w.box->hide();
    w.bar->click(u"bnNew"_s);
    QVERIFY(!w.box->isHidden());
    QCOMPARE(w.box->toPlainText(), u"Texto"_s);
    w.bar->click(u"bnNew"_s);
    QCOMPARE(w.box->toPlainText(), QString());
}

void TstShellRtf::searchSelectsTheFirstMatch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed"); // "<cancel>" for a cancelled box
    QTest::addColumn<int>("start"); // -1: the selection stays
    QTest::addColumn<int>("length");
    QTest::newRow("without regard to case") << u"xabcx"_s << u"ABC"_s << 1 << 3;
    QTest::newRow("the first of two") << u"abc abc"_s << u"bc"_s << 1 << 2;
    QTest::newRow("over a paragraph end") << u"uno\ndos abc"_s << u"ABC"_s << 8 << 3;
    QTest::newRow("not found") << u"xabcx"_s << u"zz"_s << -1 << 0;
    QTest::newRow("nothing typed") << u"xabcx"_s << QString() << -1 << 0;
    QTest::newRow("cancelled") << u"xabcx"_s << u"<cancel>"_s << -1 << 0;
}

void TstShellRtf::searchSelectsTheFirstMatch()
{
    QFETCH(QString, text);
    QFETCH(QString, typed);
    QFETCH(int, start);
    QFETCH(int, length);
    EditorWindow w;
    w.form.show();
    w.box->setPlainText(text);
    w.select(0, 1);
    // Twice: every search starts from the beginning.
    for (int round = 0; round < 2; ++round) {
        if (typed == u"<cancel>"_s)
            ui::TestHook::pushCancel();
        else
            ui::TestHook::pushText(typed);
        w.bar->click(u"bnSearch"_s);
        const QTextCursor c = w.box->textCursor();
        QCOMPARE(c.selectionStart(), start < 0 ? 0 : start);
        QCOMPARE(c.selectionEnd() - c.selectionStart(), start < 0 ? 1 : length);
    }
    const QList<ui::Shown> shown = ui::TestHook::shown();
    QCOMPARE(shown.size(), 2); // the input boxes, and no message after them
    QCOMPARE(shown.at(0).prompt, u"Escriba aquí la palabra a buscar."_s);
    QCOMPARE(shown.at(0).title, u"Búsqueda"_s);
}

void TstShellRtf::toggleAndToolState()
{
    EditorWindow w;
    boldInTheMiddle(w.box);
    const bool before = w.pressed(u"bnBold"_s);

    // Nothing selected: the tool's state is inverted at each click, and twice is as before;
    // what is typed next follows the toggle.
    w.caretAt(0);
    w.bar->click(u"bnBold"_s);
    QCOMPARE(w.pressed(u"bnBold"_s), !before);
    QVERIFY(w.box->currentCharFormat().fontWeight() >= QFont::Bold);
    w.bar->click(u"bnBold"_s);
    QCOMPARE(w.pressed(u"bnBold"_s), before);
    QVERIFY(w.box->currentCharFormat().fontWeight() < QFont::Bold);

    // Mixed over the selection ("xab"): all bold; then all bold turns off. The tool's state
    // never moves while text is selected.
    w.select(0, 3);
    w.bar->click(u"bnBold"_s);
    for (int i = 0; i < 3; ++i)
        QVERIFY(w.formatAt(i).fontWeight() >= QFont::Bold);
    QCOMPARE(w.pressed(u"bnBold"_s), before);
    w.bar->click(u"bnBold"_s);
    for (int i = 0; i < 3; ++i)
        QVERIFY(w.formatAt(i).fontWeight() < QFont::Bold);
    QVERIFY(w.formatAt(3).fontWeight() >= QFont::Bold); // "c" was not selected
    QCOMPARE(w.pressed(u"bnBold"_s), before);

    w.bar->click(u"bnItalic"_s);
    w.bar->click(u"bnUnderline"_s);
    QVERIFY(w.formatAt(1).fontItalic());
    QVERIFY(w.formatAt(1).fontUnderline());
    QVERIFY(!w.formatAt(4).fontItalic());
}

void TstShellRtf::alignments_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<int>("alignment");
    QTest::newRow("left") << u"bnLeft"_s << int(Qt::AlignLeft);
    QTest::newRow("right") << u"bnRight"_s << int(Qt::AlignRight);
    QTest::newRow("justify centres") << u"bnJustify"_s << int(Qt::AlignHCenter);
}

void TstShellRtf::alignments()
{
    QFETCH(QString, tool);
    QFETCH(int, alignment);
    EditorWindow w;
    w.box->setPlainText(u"uno\ndos\ntres"_s);
    w.box->setAlignment(Qt::AlignJustify);
    w.caretAt(5); // in "dos"
    const bool before = w.pressed(tool);
    w.bar->click(tool);
    const QTextBlock dos = w.box->document()->findBlockByNumber(1);
    QCOMPARE(int(dos.blockFormat().alignment() & Qt::AlignHorizontal_Mask), alignment);
    QCOMPARE(w.pressed(tool), !before);
    // The stored text says so too.
    QTextDocument back;
    platform::rtf::read(w.rtf.getContent().toLatin1(), back);
    QCOMPARE(int(back.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask),
        alignment);
    QCOMPARE(int(back.findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHorizontal_Mask),
        int(Qt::AlignJustify));
}

void TstShellRtf::cutAndPasteLeaveTheFormatBehind()
{
    EditorWindow w;
    boldInTheMiddle(w.box);
    w.select(1, 3);
    w.bar->click(u"bnCut"_s);
    QCOMPARE(w.box->toPlainText(), u"xy"_s);
    QCOMPARE(QApplication::clipboard()->text(), u"abc"_s);
    w.caretAt(1);
    w.bar->click(u"bnPaste"_s);
    QCOMPARE(w.box->toPlainText(), u"xabcy"_s);
    for (int i = 1; i < 4; ++i)
        QVERIFY(w.formatAt(i).fontWeight() < QFont::Bold);

    // Copied with its formats (as the box's own copy puts it), pasted without them, in
    // place of the selection.
    boldInTheMiddle(w.box);
    w.select(1, 3);
    w.box->copy();
    QVERIFY(QApplication::clipboard()->mimeData()->hasHtml());
    w.select(4, 1);
    w.bar->click(u"bnPaste"_s);
    QCOMPARE(w.box->toPlainText(), u"xabcabc"_s);
    for (int i = 4; i < 7; ++i)
        QVERIFY(w.formatAt(i).fontWeight() < QFont::Bold);
    QVERIFY(w.formatAt(3).fontWeight() >= QFont::Bold);
    w.box->clear();
    w.caretAt(0);
    w.bar->click(u"bnPaste"_s);
    QCOMPARE(w.box->toPlainText(), u"abc"_s);
    QVERIFY(w.formatAt(0).fontWeight() < QFont::Bold);

    w.select(0, 2);
    w.bar->click(u"bnCopy"_s);
    QCOMPARE(QApplication::clipboard()->text(), u"ab"_s);
    QVERIFY(!QApplication::clipboard()->mimeData()->hasHtml());
    QCOMPARE(w.box->toPlainText(), u"abc"_s);
}

void TstShellRtf::fontOnlyOnAccept()
{
    EditorWindow w;
    w.box->setPlainText(u"uno dos"_s);
    w.select(0, 3);
    const QTextCharFormat before = w.formatAt(0);
    ui::TestHook::pushFont(std::nullopt);
    w.bar->click(u"bnFont"_s);
    QCOMPARE(w.formatAt(0), before);

    QFont courier(u"Courier New"_s, 14);
    courier.setBold(true);
    courier.setItalic(true);
    ui::TestHook::pushFont(courier);
    w.bar->click(u"bnFont"_s);
    const QTextCharFormat f = w.formatAt(1);
    QCOMPARE(f.fontFamilies().toStringList(), QStringList { u"Courier New"_s });
    QCOMPARE(f.fontPointSize(), 14.0);
    QVERIFY(f.fontWeight() >= QFont::Bold);
    QVERIFY(f.fontItalic());
    QVERIFY(w.formatAt(5).fontWeight() < QFont::Bold); // "dos" was not selected
    const QList<ui::Shown> shown = ui::TestHook::shown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(0).kind, u"Font"_s);
}

void TstShellRtf::initLeavesTheClipboard()
{
    QApplication::clipboard()->setText(u"del usuario"_s);
    EditorWindow w;
    QCOMPARE(QApplication::clipboard()->text(), u"del usuario"_s);
}

void TstShellRtf::printContentGivesAPdfOfTheText()
{
    platform::ReportPrinter vp;
    QStringList shownWith;
    XX_C_Rtf::setPreview(
        { [&vp] { return &vp; }, [&shownWith](const QString &types) { shownWith << types; } });
    EditorWindow w;
    boldInTheMiddle(w.box);
    QTextCursor c(w.box->document());
    c.movePosition(QTextCursor::End);
    c.insertBlock();
    c.insertText(u"Consulta de Rex: vacuna anual"_s);
    w.rtf.printContent();

    QCOMPARE(shownWith, QStringList { u"P"_s });
    QCOMPARE(vp.MarginLeft(), 820.0);
    QCOMPARE(vp.MarginTop(), 860.0);
    QCOMPARE(vp.FontName(), u"Times New Roman"_s);
    QCOMPARE(vp.FontSize(), 11.0);
    QCOMPARE(vp.Zoom(), 75);
    QVERIFY(!vp.IsDocOpen());
    const QString pdf = m_temp->filePath(u"print.pdf"_s);
    QVERIFY(vp.exportPdf(pdf));
    const QList<testsupport::PdfPage> pages = testsupport::readPdf(pdf);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.at(0).lines(), (QStringList { u"xabcy"_s, u"Consulta de Rex: vacuna anual"_s }));
    QVERIFY(qAbs(pages.at(0).find(u"Consulta"_s).box.left() - 820) < 45);
    QVERIFY(pages.at(0).find(u"xabcy"_s).box.top() >= 860 - 45);
}

void TstShellRtf::saveAndLoadThroughTheBlobTable()
{
    if (!connect())
        QSKIP("KIVORA_TEST_DB_PORT is not set: no test server");
    EditorWindow w;
    boldInTheMiddle(w.box);
    w.rtf.Blob_table = u"consultablob"_s;
    w.rtf.Blob_id = u"41"_s;
    QVERIFY(w.rtf.save());
    const QByteArray stored
        = m_db->value(u"SELECT oBlob FROM consultablob WHERE nId = 41"_s).toByteArray();
    QCOMPARE(stored, w.rtf.getContent().toLatin1());
    QVERIFY(stored.startsWith("{\\rtf1"));
    QCOMPARE(QDir(m_temp->path()).entryList(QDir::Files), QStringList()); // no file left

    // Through a file of the caller's naming, into another editor.
    EditorWindow other;
    other.box->setPlainText(u"anterior"_s);
    other.rtf.Blob_table = u"consultablob"_s;
    other.rtf.Blob_id = u"41"_s;
    other.rtf.FileName = m_temp->filePath(u"RTF000041"_s);
    other.rtf.load();
    QCOMPARE(other.box->toPlainText(), u"xabcy"_s);
    QVERIFY(other.formatAt(2).fontWeight() >= QFont::Bold);
    QVERIFY(!QFile::exists(other.rtf.FileName));
    QVERIFY(m_ends.isEmpty());
}

void TstShellRtf::loadWithNoRowKeepsTheText()
{
    if (!connect())
        QSKIP("KIVORA_TEST_DB_PORT is not set: no test server");
    EditorWindow w;
    w.box->setPlainText(u"sin guardar"_s);
    w.rtf.Blob_table = u"consultablob"_s;
    w.rtf.Blob_id = u"77"_s;
    // A file left at the path by an earlier failed save is no stored content.
    w.rtf.FileName = m_temp->filePath(u"RTF000077"_s);
    QFile leftover(w.rtf.FileName);
    QVERIFY(leftover.open(QIODevice::WriteOnly));
    leftover.write("{\\rtf1 viejo}");
    leftover.close();
    w.rtf.load();
    QCOMPARE(w.box->toPlainText(), u"sin guardar"_s);
    QVERIFY(ui::TestHook::shown().isEmpty());
    QVERIFY(m_ends.isEmpty());
}

void TstShellRtf::failedSaveKeepsTheStoredText()
{
    if (!connect())
        QSKIP("KIVORA_TEST_DB_PORT is not set: no test server");
    // The server refuses the new row once the old one is gone, inside the same change.
    m_db->exec(u"DROP TRIGGER IF EXISTS "_s + m_db->name + u".refuse_big"_s);
    m_db->exec(u"CREATE TRIGGER "_s + m_db->name + u".refuse_big BEFORE INSERT ON "_s + m_db->name
        + u".consultablob FOR EACH ROW BEGIN IF LENGTH(NEW.oBlob) > 400 THEN "
          u"SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'too big'; END IF; END"_s);
    EditorWindow w;
    w.rtf.Blob_table = u"consultablob"_s;
    w.rtf.Blob_id = u"5"_s;
    w.box->setPlainText(u"corto"_s);
    QVERIFY(w.rtf.save());
    const QByteArray first
        = m_db->value(u"SELECT oBlob FROM consultablob WHERE nId = 5"_s).toByteArray();

    w.box->setPlainText(QString(600, u'x'));
    w.rtf.FileName = m_temp->filePath(u"RTF000005"_s);
    QVERIFY(!w.rtf.save());
    QCOMPARE(
        m_db->column(u"SELECT oBlob FROM consultablob WHERE nId = 5"_s), QVariantList { first });
    QFile kept(w.rtf.FileName);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), w.rtf.getContent().toLatin1());
    QCOMPARE(w.box->toPlainText(), QString(600, u'x'));
    // The user is told what the server said, and the window goes on.
    const QList<ui::Shown> shown = ui::TestHook::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().prompt, u"too big"_s);
    QCOMPARE(shown.first().title, u"Operación Cancelada"_s);
    QVERIFY(m_ends.isEmpty());
    m_db->exec(u"DROP TRIGGER "_s + m_db->name + u".refuse_big"_s);
}

void TstShellRtf::unwritableFileIsTold()
{
    if (!connect())
        QSKIP("KIVORA_TEST_DB_PORT is not set: no test server");
    EditorWindow w;
    w.box->setPlainText(u"texto"_s);
    w.rtf.Blob_table = u"consultablob"_s;
    w.rtf.Blob_id = u"6"_s;
    w.rtf.FileName = m_temp->filePath(u"no/such/folder/RTF"_s);
    QVERIFY(!w.rtf.save());
    QVERIFY(m_ends.isEmpty());
    const QList<ui::Shown> shown = ui::TestHook::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().prompt, u"Path/File access error: "_s + w.rtf.FileName);
    QCOMPARE(w.box->toPlainText(), u"texto"_s);
    QVERIFY(!m_db->value(u"SELECT COUNT(*) FROM consultablob WHERE nId = 6"_s).toBool());
}

QTEST_MAIN(TstShellRtf)
#include "tst_shell_rtf.moc"
