// The letters window on the restored demo database: which templates it lists, which file
// editing and deleting act on, letters merged from the patient statement and the company's
// data, new templates and the names refused for them, the message for a template never
// generated.
#include "shell_fixture.h"
#include "test_helpers.h"

#include "AA_F.h"
#include "AA_M.h"
#include "XX_F_Docs.h"
#include "XX_M_Docs.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_M.h"
#include "platform/core/os/Clock.h"
#include "platform/core/os/Desktop.h"
#include "platform/core/text/Rtf.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Form.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QUrl>

#include <memory>

using namespace Qt::StringLiterals;
using Kivora::AA_M::g;
using Kivora::AA_M::mainWindow;
namespace Docs = Kivora::XX_M_Docs;
namespace ui = platform::ui;

namespace {

const QString kStamp = u"202612291005"_s;

QStringList items(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// The entries of a folder, files and folders.
QStringList files(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TstShellDocs final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void listing_data();
    void listing();
    void templateKindOrder_data();
    void templateKindOrder();
    void patientLetter();
    void companyLetter();
    void generateWithoutSelection();
    void letterNotWritten();
    void statementRef_data();
    void statementRef();
    void createTemplate();
    void badNames_data();
    void badNames();
    void deleteTemplate_data();
    void deleteTemplate();
    void editNeedsTwin();
    void officeTemplates_data();
    void officeTemplates();

private:
    // The window open on the templates folder, listing kind listing for ref.
    Kivora::XX_F_Docs *openWindow(qint32 listing, const QString &ref = u"17"_s);
    void addFiles(const QStringList &names);
    bool select(const QString &title);

    std::unique_ptr<shelltest::DemoDatabase> m_demo;
    std::unique_ptr<testsupport::Installation> m_inst;
    QPointer<Kivora::XX_F_Docs> m_window;
    QList<QUrl> m_opened;
    // How the program ended during the test: not at all, unless the test says so.
    QList<int> m_ends;
    QString m_docs;
    QString m_export;
};

void TstShellDocs::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
    auto &db = m_demo->db;
    db.exec(u"INSERT INTO cliente (nIdCliente, bActivo, sCliente, sDomicilio, sPoblacion) "
            u"VALUES (9001, 1, 'José Núñez', 'C/ Mayor, 5', 'Łódź')"_s);
    db.exec(u"INSERT INTO paciente (nIdPaciente, nIdCliente, sPaciente, mNotas) VALUES "
            u"(17, 9001, 'Ñico \\\\ {Toby}', 'Línea 1\\r\\nLínea 2')"_s);
    db.exec(u"UPDATE sucursal SET sNombreEmpresa = 'Clínica \"Sur\"; {Cía}' WHERE bCentral = 1"_s);
    platform::desktop::setOpenUrlHandler([this](const QUrl &url) {
        m_opened << url;
        return true;
    });
}

void TstShellDocs::cleanupTestCase()
{
    platform::desktop::setOpenUrlHandler({});
    shelltest::resetProgram();
    platform::Clock::reset();
    m_demo.reset();
}

void TstShellDocs::init()
{
    shelltest::resetProgram();
    m_inst = shelltest::installation(m_demo->db.name);
    Kivora::AA_M::setProgramFolder(m_inst->path(u"Exe"_s));
    QVERIFY(Kivora::AA_M::Init());
    m_docs = g().sPathDocs;
    m_export = g().sPathExport;
    QVERIFY(QDir().mkpath(m_docs));
    platform::Clock::setFixed(QDateTime(QDate(2026, 12, 29), QTime(10, 5, 42)));
    Kivora::AA_F &main = mainWindow();
    main.Show();
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    m_opened.clear();
    ui::TestHook::clear();
}

void TstShellDocs::cleanup()
{
    shelltest::closeChildWindows();
    QCOMPARE(OvControls::Ov_M::state().nForms, 0);
    QCOMPARE(shelltest::ends(), m_ends);
    m_ends.clear();
    shelltest::resetProgram();
    platform::Clock::reset();
    m_inst.reset();
}

Kivora::XX_F_Docs *TstShellDocs::openWindow(qint32 listing, const QString &ref)
{
    m_window = new Kivora::XX_F_Docs;
    if (!mainWindow().frm()->FormChild(m_window))
        return nullptr;
    m_window->setup(listing, ref);
    return m_window;
}

void TstShellDocs::addFiles(const QStringList &names)
{
    for (const QString &name : names)
        testsupport::writeBytes(m_docs + u'/' + name, "{\\rtf1 \\'abId\\'bb}");
}

bool TstShellDocs::select(const QString &title)
{
    const QList<QListWidgetItem *> found = m_window->lst->findItems(title, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    m_window->lst->setCurrentItem(found.first());
    return true;
}

void TstShellDocs::listing_data()
{
    QTest::addColumn<int>("listing");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("patient letters") << 0 << QStringList { u"Carta"_s, u"Nueva"_s, u"Otra"_s };
    QTest::newRow("company letters") << 1 << QStringList { u"Carta"_s, u"Informe"_s };
    QTest::newRow("any other kind") << 2 << QStringList();
}

// Kind letters p and q only, the extension .doc or .rtf in any case, each title once; no kind
// letter, another extension, kinds x and c and a name without title are never listed.
void TstShellDocs::listing()
{
    QFETCH(int, listing);
    QFETCH(QStringList, titles);
    addFiles({ u"Carta.p.doc"_s, u"Carta.q.doc"_s, u"Carta.doc"_s, u"Carta.p.txt"_s,
        u"Carta.x.doc"_s, u"Carta.p.DOC"_s, u"Otra.p.DOC"_s, u"Informe.q.doc"_s, u".p.doc"_s,
        u"Nota.c.doc"_s, u"Carta.P.doc"_s, u"Carta.p.rtf"_s, u"Nueva.p.RTF"_s, u"Nota.p.rtfx"_s });
    Kivora::XX_F_Docs *w = openWindow(listing);
    QVERIFY(w);
    QCOMPARE(w->Caption(), u"Documentos"_s);
    QCOMPARE(items(w->lst), titles);
    QVERIFY(!w->frm()->F12Windows());
}

void TstShellDocs::templateKindOrder_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("chosen");
    const QString p = u"Carta.p.doc"_s;
    QTest::newRow("x first") << QStringList { u"Carta.x.doc"_s, u"Carta.c.doc"_s, p,
        u"Carta.q.doc"_s } << u"Carta.x.doc"_s;
    QTest::newRow("then c") << QStringList { u"Carta.c.doc"_s, p, u"Carta.q.doc"_s }
                            << u"Carta.c.doc"_s;
    QTest::newRow("then p") << QStringList { p, u"Carta.q.doc"_s } << p;
    QTest::newRow("p stored in capitals") << QStringList { u"Carta.p.DOC"_s } << u"Carta.p.DOC"_s;
    QTest::newRow("rtf before doc") << QStringList { p, u"Carta.p.rtf"_s } << u"Carta.p.rtf"_s;
}

void TstShellDocs::templateKindOrder()
{
    QFETCH(QStringList, present);
    QFETCH(QString, chosen);
    addFiles(present);
    Kivora::XX_F_Docs *w = openWindow(0);
    QVERIFY(w);
    QCOMPARE(w->templateFileName(), QString());
    QVERIFY(select(u"Carta"_s));
    QCOMPARE(w->templateFileName(), chosen);
}

// The demo patient's letter against the golden letter: accented values, RTF's own
// characters, a character outside the code page, an unknown field and placeholder kept.
void TstShellDocs::patientLetter()
{
    QFile::copy(testsupport::dataPath(u"merge/letter-template.rtf"_s), m_docs + u"/Carta.p.doc"_s);
    Kivora::XX_F_Docs *w = openWindow(0);
    QVERIFY(w);
    QVERIFY(select(u"Carta"_s));
    QTest::mouseClick(w->cmdGenerar, Qt::LeftButton);

    QCOMPARE(w->sSelected, u"Carta"_s);
    const QString letter = m_export + u"/Carta 17 "_s + kStamp + u".rtf"_s;
    QCOMPARE(testsupport::readBytes(letter),
        testsupport::readBytes(testsupport::dataPath(u"merge/letter-golden.rtf"_s)));
    QCOMPARE(m_opened, (QList<QUrl> { QUrl::fromLocalFile(letter) }));

    // The data twin: every field of the statement in order, the values in Windows-1252.
    const QByteArray twin = testsupport::readBytes(m_docs + u"/Carta.p.csv"_s);
    const qsizetype headerEnd = twin.indexOf("\r\n");
    QCOMPARE(twin.left(headerEnd),
        QByteArray("Id;Patient;Gender;Birth;Chip;Color;Passport;Notes;Raza;Species;Idc;Client;"
                   "Ssn;Tel1;Tel2;Fax;Payed;Balance;Invoiced;Address;PostalCode;City;State;"
                   "Email;LastMail;Mails;Veterinarian;License;Age"));
    QVERIFY2(twin.mid(headerEnd + 2)
                 .startsWith("17;\xd1ico \\ {Toby};;;;;;\"L\xednea 1\r\nL\xednea 2\";;;9001;"
                             "Jos\xe9 N\xfa\xf1"
                             "ez;"),
        twin.constData());
    QVERIFY(twin.endsWith("\r\n"));
    QVERIFY(ui::TestHook::shown().isEmpty());
}

void TstShellDocs::companyLetter()
{
    testsupport::writeBytes(m_docs + u"/Circular.q.doc"_s,
        "{\\rtf1\\ansi De: {\\field{\\*\\fldinst MERGEFIELD name}{\\fldrslt x}}\\par}");
    Kivora::XX_F_Docs *w = openWindow(1, u"17"_s);
    QVERIFY(w);
    QCOMPARE(w->mergeData(), u"dummy\tname\r\ndummy\tClínica \"Sur\"; {Cía}"_s);
    QVERIFY(select(u"Circular"_s));
    const QPoint at = w->lst->visualItemRect(w->lst->item(0)).center();
    QTest::mouseClick(w->lst->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(w->lst->viewport(), Qt::LeftButton, {}, at);

    const QString letter = m_export + u"/Circular "_s + kStamp + u".rtf"_s;
    QCOMPARE(testsupport::readBytes(letter),
        QByteArray("{\\rtf1\\ansi De: {Cl\\'ednica \"Sur\"; \\{C\\'eda\\}}\\par}"));
    QCOMPARE(testsupport::readBytes(m_docs + u"/Circular.q.csv"_s),
        QByteArray("dummy;name\r\ndummy;\"Cl\xednica \"\"Sur\"\"; {C\xed"
                   "a}\"\r\n"));
}

void TstShellDocs::generateWithoutSelection()
{
    addFiles({ u"Carta.p.doc"_s });
    Kivora::XX_F_Docs *w = openWindow(0);
    QVERIFY(w);
    w->lst->clearSelection();
    QTest::mouseClick(w->cmdGenerar, Qt::LeftButton);
    QVERIFY(files(m_export).isEmpty());
    QCOMPARE(files(m_docs), QStringList { u"Carta.p.doc"_s });
    QVERIFY(m_opened.isEmpty());
}

// A letter that cannot be written is reported under the button's handler, which ends the
// program; no data twin claims a letter was made.
void TstShellDocs::letterNotWritten()
{
    addFiles({ u"Carta.p.doc"_s });
    QDir(m_export).removeRecursively();
    testsupport::writeBytes(m_export, "a file where the folder should be");
    Kivora::XX_F_Docs *w = openWindow(0);
    QVERIFY(w);
    QVERIFY(select(u"Carta"_s));
    w->cmdGenerar_Click();

    QCOMPARE(shelltest::ends(), QList<int> { Kivora::AA_M::exitFailed });
    const QByteArray log = testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s));
    QVERIFY2(log.contains("XX_F_Docs::cmdGenerar_Click"), log.constData());
    QCOMPARE(files(m_docs), QStringList { u"Carta.p.doc"_s });
    QVERIFY(m_opened.isEmpty());
    m_ends = { Kivora::AA_M::exitFailed };
}

void TstShellDocs::statementRef_data()
{
    QTest::addColumn<QString>("ref");
    QTest::addColumn<QString>("end");
    QTest::newRow("id") << u"17"_s << u" WHERE paciente.nIdPaciente=17"_s;
    QTest::newRow("empty") << QString() << u" WHERE paciente.nIdPaciente=0"_s;
    QTest::newRow("zero") << u"0"_s << u" WHERE paciente.nIdPaciente=0"_s;
    QTest::newRow("text after the number") << u"12 OR 1=1"_s << u" WHERE paciente.nIdPaciente=12"_s;
    QTest::newRow("no number") << u"x'; DROP TABLE paciente"_s
                               << u" WHERE paciente.nIdPaciente=0"_s;
}

// The statement takes ref's number and nothing else of it.
void TstShellDocs::statementRef()
{
    QFETCH(QString, ref);
    QFETCH(QString, end);
    Kivora::XX_F_Docs *w = openWindow(0, ref);
    QVERIFY(w);
    const QString sql = w->mergeData();
    QVERIFY(sql.startsWith(u"SELECT DISTINCT  paciente.nIdPaciente AS [Id]"_s));
    QVERIFY2(sql.endsWith(end), qPrintable(sql));
}

// A new template: created as a skeleton listing the fields, merged, its twin written, and
// opened for editing; A.B is kind B and is not listed; a cancel does nothing.
void TstShellDocs::createTemplate()
{
    Kivora::XX_F_Docs *w = openWindow(0);
    QVERIFY(w);
    ui::TestHook::pushText(u"A.B"_s);
    ui::TestHook::pushText(u"Recordatorio"_s);
    ui::TestHook::pushCancel();
    w->abGrid->click(u"bnNew"_s);
    w->abGrid->click(u"bnNew"_s);
    w->abGrid->click(u"bnNew"_s);

    const QList<ui::Shown> shown = ui::TestHook::shown();
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown.at(0).kind, u"InputBox"_s);
    QCOMPARE(shown.at(0).prompt, u"Ingrese el nombre para la nueva plantilla a crear"_s);
    QCOMPARE(shown.at(0).title, u"Nombre"_s);
    QCOMPARE(files(m_docs),
        (QStringList {
            u"A.B.p.csv"_s, u"A.B.p.doc"_s, u"Recordatorio.p.csv"_s, u"Recordatorio.p.doc"_s }));
    QCOMPARE(items(w->lst), QStringList { u"Recordatorio"_s });

    const QByteArray skeleton = testsupport::readBytes(m_docs + u"/Recordatorio.p.doc"_s);
    QVERIFY(skeleton.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    QVERIFY(skeleton.contains("{\\b Recordatorio}"));
    QVERIFY(skeleton.contains("\\'abPatient\\'bb\\par\r\n\\'abGender\\'bb"));
    QVERIFY(skeleton.contains("\\'abAge\\'bb\\par\r\n}"));
    const QString letter = m_export + u"/Recordatorio 17 "_s + kStamp + u".rtf"_s;
    QVERIFY(
        testsupport::readBytes(letter).contains("\\par\r\n17\\par\r\n\\'d1ico \\\\ \\{Toby\\}"));
    QCOMPARE(files(m_export),
        (QStringList {
            u"A 17 "_s + kStamp + u".rtf"_s, u"Recordatorio 17 "_s + kStamp + u".rtf"_s }));
    // Each creation opens its letter, then the template for editing.
    QCOMPARE(m_opened,
        (QList<QUrl> { QUrl::fromLocalFile(m_export + u"/A 17 "_s + kStamp + u".rtf"_s),
            QUrl::fromLocalFile(m_docs + u"/A.B.p.doc"_s), QUrl::fromLocalFile(letter),
            QUrl::fromLocalFile(m_docs + u"/Recordatorio.p.doc"_s) }));
}

void TstShellDocs::badNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("up a folder") << u"../a"_s;
    QTest::newRow("a folder") << u"a/b"_s;
    QTest::newRow("leading dot") << u".x"_s;
    QTest::newRow("backslash") << u"a\\b"_s;
    QTest::newRow("two dots inside") << u"a..b"_s;
    QTest::newRow("control character") << u"a\tb"_s;
    QTest::newRow("wildcard") << u"*"_s;
    QTest::newRow("drive") << u"C:x"_s;
}

// A name that would leave the templates folder or is no file name there: message 191, and
// nothing is written or opened.
void TstShellDocs::badNames()
{
    QFETCH(QString, name);
    addFiles({ u"Carta.p.doc"_s });
    Kivora::XX_F_Docs *w = openWindow(0);
    QVERIFY(w);
    ui::TestHook::pushText(name);
    w->setTemplate(2);

    const QList<ui::Shown> shown = ui::TestHook::shown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(1).prompt, u"El valor ingresado no es válido."_s);
    QCOMPARE(files(m_docs), QStringList { u"Carta.p.doc"_s });
    QCOMPARE(files(QFileInfo(m_docs).absolutePath()), QStringList { QFileInfo(m_docs).fileName() });
    QVERIFY(files(m_export).isEmpty());
    QVERIFY(m_opened.isEmpty());
    QVERIFY(Docs::isValidTemplateName(u"A.B"_s));
}

void TstShellDocs::deleteTemplate_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("left");
    const QStringList set { u"Carta.p.csv"_s, u"Carta.p.doc"_s, u"Carta.p.txt"_s, u"Otra.p.txt"_s };
    QTest::newRow("yes") << set << true << QStringList { u"Carta.p.csv"_s, u"Otra.p.txt"_s };
    QTest::newRow("no") << set << false << set;
    QTest::newRow("kind x first") << QStringList { u"Carta.p.doc"_s, u"Carta.x.TXT"_s,
        u"Carta.x.doc"_s } << true << QStringList { u"Carta.p.doc"_s };
    QTest::newRow("no companion") << QStringList { u"Carta.p.DOC"_s } << true << QStringList();
}

// Yes removes the companion .txt and the template; the data twin stays.
void TstShellDocs::deleteTemplate()
{
    QFETCH(QStringList, present);
    QFETCH(bool, yes);
    QFETCH(QStringList, left);
    addFiles(present);
    Kivora::XX_F_Docs *w = openWindow(0);
    QVERIFY(w);
    QVERIFY(select(u"Carta"_s));
    ui::TestHook::pushAnswer(yes ? ui::vbYes : ui::vbNo);
    w->abGrid->click(u"bnDelete"_s);

    const QList<ui::Shown> shown = ui::TestHook::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).prompt, u"¿Está seguro de realizar la operación?"_s);
    QCOMPARE(files(m_docs), left);
    QCOMPARE(items(w->lst).contains(u"Carta"_s), left.contains(u"Carta.p.doc"_s));
}

// Editing opens a template only once its data twin exists; without one message 239, or
// nothing when the caller asks for no message.
void TstShellDocs::editNeedsTwin()
{
    addFiles({ u"Carta.p.doc"_s });
    Kivora::XX_F_Docs *w = openWindow(0);
    QVERIFY(w);
    QVERIFY(select(u"Carta"_s));
    w->abGrid->click(u"bnEdit"_s);
    QList<ui::Shown> shown = ui::TestHook::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).prompt, u"Debe generar primero el documento."_s);
    QCOMPARE(shown.at(0).style & 0x70, int(ui::vbInformation));
    QVERIFY(m_opened.isEmpty());

    ui::TestHook::clear();
    Docs::openDocument(m_docs + u"/Carta.p.doc"_s, false);
    QVERIFY(ui::TestHook::shown().isEmpty());
    QVERIFY(m_opened.isEmpty());

    testsupport::writeBytes(m_docs + u"/Carta.p.CSV"_s, "Id\r\n");
    QVERIFY(select(u"Carta"_s));
    w->abGrid->click(u"bnEdit"_s);
    QVERIFY(ui::TestHook::shown().isEmpty());
    QCOMPARE(m_opened, QList<QUrl> { QUrl::fromLocalFile(m_docs + u"/Carta.p.doc"_s) });
}

void TstShellDocs::officeTemplates_data()
{
    QTest::addColumn<QStringList>("stored"); // fixture > template name, in order
    QTest::addColumn<bool>("merged");
    const QString word97 = u"letter-word97.doc>Carta.p.doc"_s;
    QTest::newRow("Word 97 refused") << QStringList { word97 } << false;
    QTest::newRow(".docx under a .doc name refused")
        << QStringList { u"letter.docx>Carta.p.doc"_s } << false;
    QTest::newRow("RTF saved beside the Word 97 one wins")
        << QStringList { word97, u"letter-split.rtf>Carta.p.rtf"_s } << true;
}

// Templates a word processor saved: one that is no RTF merges nothing and says how to save
// it, and no letter is a copy of it; an RTF one with split placeholders is filled.
void TstShellDocs::officeTemplates()
{
    QFETCH(QStringList, stored);
    QFETCH(bool, merged);
    for (const QString &pair : stored) {
        QVERIFY(QFile::copy(testsupport::dataPath(u"merge/"_s + pair.section(u'>', 0, 0)),
            m_docs + u'/' + pair.section(u'>', 1, 1)));
    }
    Kivora::XX_F_Docs *w = openWindow(0);
    QVERIFY(w);
    QCOMPARE(items(w->lst), QStringList { u"Carta"_s });
    QVERIFY(select(u"Carta"_s));
    QTest::mouseClick(w->cmdGenerar, Qt::LeftButton);

    const QList<ui::Shown> shown = ui::TestHook::shown();
    if (!merged) {
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.at(0).prompt.endsWith(u"«Formato de texto enriquecido (.rtf)»."_s),
            qPrintable(shown.at(0).prompt));
        QVERIFY(files(m_export).isEmpty());
        QVERIFY(m_opened.isEmpty());
        QVERIFY(!QFileInfo::exists(m_docs + u"/Carta.p.csv"_s));
        return;
    }
    QVERIFY(shown.isEmpty());
    const QString letter = m_export + u"/Carta 17 "_s + kStamp + u".rtf"_s;
    QCOMPARE(m_opened, (QList<QUrl> { QUrl::fromLocalFile(letter) }));
    QTextDocument doc;
    platform::rtf::read(testsupport::readBytes(letter), doc);
    QVERIFY2(doc.toPlainText().startsWith(u"Estimado José Núñez:\nLe recordamos la vacuna de "
                                          u"Ñico \\ {Toby}, nacido el "_s),
        qPrintable(doc.toPlainText()));
    QVERIFY(!doc.toPlainText().contains(u'«'));
}

QTEST_MAIN(TstShellDocs)
#include "tst_shell_db_docs.moc"
