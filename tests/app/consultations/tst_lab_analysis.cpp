// The laboratory analysis page: its opening and closing, the panel choice, the grid's rows
// and their writes, the column widths by species, and its report.
#include "cns_test_support.h"

#include "CN_F_Datos.h"
#include "CN_F_TAnalisis.h"
#include "XX_F_Viewer.h"
#include "XX_M_General.h"
#include "XX_M_Informes.h"
#include "XX_M_Message.h"

#include "pdf_words.h"

#include "objects/database/Ov_C_Ado.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/FlexGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;
namespace ui = platform::ui;
using Kivora::CN_F;
using Kivora::CN_F_TAnalisis;
using Kivora::CN_M::current;

namespace {

Kivora::AA_M::State &g()
{
    return Kivora::AA_M::g();
}

// A panel of the test's own, so that the demo's stay as restored: three determinations, a
// cat (Nala), a dog (Kira) and a horse (Bruno).
void labFixture(testsupport::ScratchDatabase &db)
{
    db.exec(u"DELETE FROM tipoanalisisitem WHERE nIdTipoAnalisis=90"_s);
    db.exec(u"DELETE FROM tipoanalisis WHERE nIdTipoAnalisis=90"_s);
    db.exec(u"INSERT INTO tipoanalisis (nIdTipoAnalisis, sTipoAnalisis, bTecnica, bObservaciones)"
            u" VALUES (90, 'AAA Prueba', 0, 0)"_s);
    db.exec(u"INSERT INTO tipoanalisisitem (nIdTipoAnalisisItem, nIdTipoAnalisis, sDeterminacion,"
            u" sUnidades, sValorPerros, sValorGatos) VALUES"
            u" (9001, 90, 'Urea', 'mg/dl', '20-50', '30-60'),"
            u" (9002, 90, 'Calcio', 'mg/dl', '9-11', '8-10'),"
            u" (9003, 90, 'Sodio', 'mEq/l', '140-155', '145-158')"_s);
    db.exec(u"UPDATE paciente SET nIdTipoEspecie=1 WHERE nIdPaciente=910"_s);
    db.exec(u"UPDATE paciente SET nIdTipoEspecie=3 WHERE nIdPaciente=911"_s);
    db.exec(u"UPDATE paciente SET nIdTipoEspecie=2 WHERE nIdPaciente=912"_s);
}

} // namespace

class TstLabAnalysis : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m.start(), "no test server or no demo database"); }
    void init()
    {
        m.init();
        labFixture(m.demo->db);
        g().nIdUsuario = 3;
    }
    void cleanup() { m.cleanup(); }
    void widths_data();
    void widths();
    void openAndCloseWithoutPanel();
    void panelChoiceAndClose();
    void storedConsultationOpensOnItsPanel();
    void rows();
    void deleteRules();
    void failedRowChangesNothing();
    void report();

private:
    CN_F_TAnalisis *openNew(CN_F *w, qint32 patient, qint32 client);
    CN_F_TAnalisis *openStored(CN_F *w, qint32 id, int op);
    bool choosePanel(CN_F_TAnalisis *page, const QString &name);
    bool recOperation(CN_F_TAnalisis *page, OvControls::eRecOperation op);
    int rowOf(CN_F_TAnalisis *page, qint32 item);
    cnstest::Program m;
};

CN_F_TAnalisis *TstLabAnalysis::openNew(CN_F *w, qint32 patient, qint32 client)
{
    w->lblIdPaciente->setText(QString::number(patient));
    w->lblIdCliente->setText(QString::number(client));
    w->txtNombrePaciente_XX->setText(u"x"_s);
    w->reload();
    w->ab->click(u"bnNew"_s);
    cnstest::settle();
    auto *header = cnstest::loaded<Kivora::CN_F_Datos>();
    if (!header)
        return nullptr;
    header->opEsp[1]->click();
    header->cmdOK_Click();
    cnstest::settle();
    return cnstest::loaded<CN_F_TAnalisis>();
}

CN_F_TAnalisis *TstLabAnalysis::openStored(CN_F *w, qint32 id, int op)
{
    QVariant column = u"Id"_s;
    if (w->gd->FFO_Find(column, QString::number(id), true, false) <= 0)
        return nullptr;
    w->gd->DoAction(op == OvControls::rop_Edit ? OvControls::ga_edit : OvControls::ga_consult);
    cnstest::settle();
    return cnstest::loaded<CN_F_TAnalisis>();
}

bool TstLabAnalysis::choosePanel(CN_F_TAnalisis *page, const QString &name)
{
    const int index = page->cboTipoAnalisis_SC->findText(name);
    if (index < 0)
        return false;
    page->cboTipoAnalisis_SC->setCurrentIndex(index);
    page->cboTipoAnalisis_SC_Click();
    cnstest::settle();
    return true;
}

bool TstLabAnalysis::recOperation(CN_F_TAnalisis *page, OvControls::eRecOperation op)
{
    bool ok = false;
    qint32 row = page->gridAnalisis->row();
    qint32 col = 1;
    emit page->gd->evtRecOperation(op, row, col, ok);
    return ok;
}

int TstLabAnalysis::rowOf(CN_F_TAnalisis *page, qint32 item)
{
    for (int r = 1; r < page->gridAnalisis->rows(); ++r) {
        if (page->gridAnalisis->textMatrix(r, 1) == QString::number(item))
            return r;
    }
    return -1;
}

void TstLabAnalysis::widths_data()
{
    QTest::addColumn<bool>("t");
    QTest::addColumn<bool>("o");
    QTest::addColumn<QString>("species");
    QTest::addColumn<QString>("expected");
    const struct
    {
        bool t, o;
        const char *other, *one, *last;
    } pairs[] = {
        { true, true, "0,0,20,7,", ",15,15,35,8", ",15,15,24,8" },
        { true, false, "0,0,31,7,", ",26,28,0,8", ",20,23,0,8" },
        { false, true, "0,0,20,7,", ",0,20,45,8", ",0,20,34,8" },
        { false, false, "0,0,28,7,", ",0,57,0,8", ",0,46,0,8" },
    };
    for (const auto &p : pairs) {
        const QString first = QString::fromLatin1(p.other);
        const QString name = u"%1%2 "_s.arg(p.t ? 'T' : '-').arg(p.o ? 'O' : '-');
        QTest::newRow(qPrintable(name + u"Canina"_s))
            << p.t << p.o << u"Canina"_s << first + u"11,0"_s + QString::fromLatin1(p.last);
        QTest::newRow(qPrintable(name + u"Felina"_s))
            << p.t << p.o << u"Felina"_s << first + u"0,11"_s + QString::fromLatin1(p.last);
        // The English demo's word is the cats' too, for a Spanish user.
        QTest::newRow(qPrintable(name + u"Feline"_s))
            << p.t << p.o << u"Feline"_s << first + u"0,11"_s + QString::fromLatin1(p.last);
        QTest::newRow(qPrintable(name + u"Equina"_s))
            << p.t << p.o << u"Equina"_s << first + u"0,0"_s + QString::fromLatin1(p.one);
    }
}

void TstLabAnalysis::widths()
{
    QFETCH(bool, t);
    QFETCH(bool, o);
    QFETCH(QString, species);
    QFETCH(QString, expected);
    const QString w = CN_F_TAnalisis::columnWidths(t, o, CN_F_TAnalisis::speciesKind(species));
    QCOMPARE(w, expected);
    int sum = 0;
    for (const QString &width : w.split(u','))
        sum += width.toInt();
    QCOMPARE(sum, 100);
    // Letter case counts.
    QCOMPARE(CN_F_TAnalisis::speciesKind(u"felina"_s), CN_F_TAnalisis::Species::Other);
}

void TstLabAnalysis::openAndCloseWithoutPanel()
{
    CN_F *w = m.open();
    QVERIFY(w);
    const qint64 before = m.count(u"SELECT COUNT(*) FROM consulta"_s);
    CN_F_TAnalisis *page = openNew(w, 912, 900);
    QVERIFY(page);
    // Stored at the opening.
    const qint32 id = current().nCurrentConsultation;
    QVERIFY(id > 0);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM consulta"_s), before + 1);
    QVERIFY(page->cboTipoAnalisis_SC->isEnabled());
    QVERIFY(page->cboTipoAnalisis_SC->findText(u"Bioquímica"_s) >= 0);
    page->Unload();
    cnstest::settle();
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM consulta"_s), before);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM salaespera"_s), 0);
    QCOMPARE(m.count(u"SELECT dUltimaVisita FROM paciente WHERE nIdPaciente=912"_s), 20200101);
    // A stored consultation without result rows, consulted: nothing deleted, nothing written.
    m.demo->db.exec(u"DELETE FROM cnsanalisis WHERE nIdConsulta=1002"_s);
    w->clearFilters();
    w->reload();
    cnstest::settle();
    page = openStored(w, 1002, OvControls::rop_Consult);
    QVERIFY(page);
    QVERIFY(!page->editable());
    QVERIFY(!page->gd->Enabled());
    page->txtComentarios_TX->setPlainText(u"no se guarda"_s);
    page->Unload();
    cnstest::settle();
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM consulta WHERE nIdConsulta=1002"_s), 1);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM consulta WHERE nIdConsulta=1002"
                     u" AND IFNULL(mComentarios,'')='' AND IFNULL(rDetalle,'')=''"_s),
        1);
}

void TstLabAnalysis::panelChoiceAndClose()
{
    // Another workstation's rows waiting for their consultation are never taken.
    m.demo->db.exec(u"INSERT INTO cnsanalisis (nIdTipoAnalisisItem, nIdConsulta, bImprimir)"
                    u" VALUES (9001, NULL, 0), (9002, 0, 0)"_s);
    CN_F *w = m.open();
    QVERIFY(w);
    CN_F_TAnalisis *page = openNew(w, 912, 900);
    QVERIFY(page);
    const qint32 id = current().nCurrentConsultation;
    QVERIFY(choosePanel(page, u"AAA Prueba"_s));
    QVERIFY(!page->cboTipoAnalisis_SC->isEnabled());
    const QString own = u" FROM cnsanalisis WHERE nIdConsulta=%1"_s.arg(id);
    QCOMPARE(m.count(u"SELECT COUNT(*)"_s + own), 3);
    QCOMPARE(m.count(u"SELECT SUM(bImprimir)"_s + own), 0);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM cnsanalisis WHERE IFNULL(nIdConsulta,0)=0"_s), 2);
    QCOMPARE(page->gd->RecordsQy(), 3);
    // Cat: the cats' range shows, the dogs' is hidden; technique and notes are off.
    QCOMPARE(page->gd->ColsWidthPercent().replace(u';', u','), u"0,0,28,7,0,11,0,46,0,8"_s);
    // A comment ticks its print box; blank text clears it.
    page->txtComentarios_TX->setPlainText(u"  "_s);
    QVERIFY(!page->ckImprimirComentario_TX->isChecked());
    page->txtComentarios_TX->setPlainText(u"Ayuno de 12 h, \"sin\" agua\\"_s);
    QVERIFY(page->ckImprimirComentario_TX->isChecked());
    page->Unload();
    cnstest::settle();
    QCOMPARE(m.demo->db.value(u"SELECT sObservaciones FROM consulta WHERE nIdConsulta=%1"_s.arg(id))
                 .toString(),
        u"AAA Prueba"_s);
    QCOMPARE(m.demo->db.value(u"SELECT mComentarios FROM consulta WHERE nIdConsulta=%1"_s.arg(id))
                 .toString(),
        u"Ayuno de 12 h, \"sin\" agua\\"_s);
    QCOMPARE(m.count(u"SELECT COUNT(*)"_s + own), 3);
}

void TstLabAnalysis::storedConsultationOpensOnItsPanel()
{
    m.demo->db.exec(u"DELETE FROM cnsanalisis WHERE nIdConsulta=1002"_s);
    m.demo->db.exec(u"INSERT INTO cnsanalisis (nIdConsulta, nIdTipoAnalisisItem, bImprimir,"
                    u" sResultado) VALUES (1002, 9001, 1, '42'), (1002, 9002, 0, '9.5')"_s);
    m.demo->db.exec(u"UPDATE consulta SET mComentarios='guardado', rDetalle='{\\\\rtf1 a<comma> b}'"
                    u" WHERE nIdConsulta=1002"_s);
    CN_F *w = m.open();
    QVERIFY(w);
    CN_F_TAnalisis *page = openStored(w, 1002, OvControls::rop_Edit);
    QVERIFY(page);
    QCOMPARE(page->cboTipoAnalisis_SC->currentText(), u"AAA Prueba"_s);
    QVERIFY(!page->cboTipoAnalisis_SC->isEnabled());
    QCOMPARE(page->panelId(), 90);
    QCOMPARE(page->gd->RecordsQy(), 2);
    QCOMPARE(page->txtComentarios_TX->toPlainText(), u"guardado"_s);
    QVERIFY(page->txtDetalle_NR->toPlainText().contains(u"a, b"_s));
    page->Unload();
    cnstest::settle();
    // Stored observations stay; the detail is written back with its commas escaped.
    QCOMPARE(m.demo->db.value(u"SELECT sObservaciones FROM consulta WHERE nIdConsulta=1002"_s)
                 .toString(),
        u"a\\\\b control"_s.replace(u"\\\\"_s, u"\\"_s));
    const QString stored
        = m.demo->db.value(u"SELECT rDetalle FROM consulta WHERE nIdConsulta=1002"_s).toString();
    QVERIFY2(stored.contains(u"a<comma> b"_s), qPrintable(stored));
    QVERIFY(!stored.contains(u','));
}

void TstLabAnalysis::rows()
{
    CN_F *w = m.open();
    QVERIFY(w);
    CN_F_TAnalisis *page = openNew(w, 910, 900);
    QVERIFY(page);
    const qint32 id = current().nCurrentConsultation;
    QVERIFY(choosePanel(page, u"AAA Prueba"_s));
    // Dog: the dogs' range shows.
    QCOMPARE(page->gd->ColsWidthPercent().replace(u';', u','), u"0,0,28,7,11,0,0,46,0,8"_s);
    const QString no = Kivora::AA_M::oAdo().Translate(u"No"_s);
    const QString yes = Kivora::AA_M::oAdo().Translate(u"Sí"_s);
    // Insert: a typed row keeps every typed cell, quotes, commas and backslashes included.
    const int last = page->gridAnalisis->rows() - 1;
    page->gridAnalisis->setRow(last);
    const QStringList typed { {}, {}, u"Pot'asio, \\K"_s, u"mEq/l"_s, u"3,5-5"_s, u"4-5"_s,
        u"ISE"_s, u"4,1"_s, u"ok'"_s, yes };
    for (int c = 3; c <= 10; ++c)
        page->gd->setCellText(c, last, typed.at(c - 1));
    QVERIFY(recOperation(page, OvControls::rop_Insert));
    const qint32 item = page->gd->nId();
    QVERIFY(item > 0);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM tipoanalisisitem WHERE nIdTipoAnalisisItem=%1"
                     u" AND nIdTipoAnalisis=90 AND sDeterminacion='Pot''asio, \\\\K'"
                     u" AND sUnidades='mEq/l' AND sValorPerros='3,5-5' AND sValorGatos='4-5'"_s.arg(
                         item)),
        1);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM cnsanalisis WHERE nIdTipoAnalisisItem=%1"
                     u" AND nIdConsulta=%2 AND sTecnica='ISE' AND sResultado='4,1'"
                     u" AND sObservaciones='ok''' AND bImprimir=1"_s.arg(item)
                         .arg(id)),
        1);
    page->gd->SendData_Db_To_Grid();
    cnstest::settle();
    // Edit: both the result and the determination change.
    int r = rowOf(page, 9001);
    QVERIFY(r > 0);
    page->gridAnalisis->setRow(r);
    page->gd->setCellText(8, r, u"77"_s);
    page->gd->setCellText(10, r, yes);
    page->gd->setCellText(4, r, u"g/l"_s);
    QVERIFY(recOperation(page, OvControls::rop_Edit));
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM cnsanalisis WHERE nIdTipoAnalisisItem=9001"
                     u" AND nIdConsulta=%1 AND sResultado='77' AND bImprimir=1"_s.arg(id)),
        1);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM tipoanalisisitem WHERE nIdTipoAnalisisItem=9001"
                     u" AND sUnidades='g/l'"_s),
        1);
    // An unchanged commit inserts nothing.
    const qint64 rowsBefore = m.count(u"SELECT COUNT(*) FROM cnsanalisis"_s);
    QVERIFY(recOperation(page, OvControls::rop_Edit));
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM cnsanalisis"_s), rowsBefore);
    // A result removed elsewhere comes back with its print flag.
    m.demo->db.exec(
        u"DELETE FROM cnsanalisis WHERE nIdTipoAnalisisItem=9001 AND nIdConsulta=%1"_s.arg(id));
    QVERIFY(recOperation(page, OvControls::rop_Edit));
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM cnsanalisis WHERE nIdTipoAnalisisItem=9001"
                     u" AND nIdConsulta=%1 AND sResultado='77' AND bImprimir=1"_s.arg(id)),
        1);
    // The print flag's "No".
    page->gd->setCellText(10, r, no);
    QVERIFY(recOperation(page, OvControls::rop_Edit));
    QCOMPARE(m.count(u"SELECT bImprimir FROM cnsanalisis WHERE nIdTipoAnalisisItem=9001"
                     u" AND nIdConsulta=%1"_s.arg(id)),
        0);
    // The after-display write only when a hidden state changed.
    m.demo->db.exec(u"UPDATE tipoanalisis SET bTecnica=1 WHERE nIdTipoAnalisis=90"_s);
    page->gd->SendData_Db_To_Grid();
    cnstest::settle();
    QCOMPARE(m.count(u"SELECT bTecnica FROM tipoanalisis WHERE nIdTipoAnalisis=90"_s), 1);
    page->Unload();
    cnstest::settle();
}

void TstLabAnalysis::deleteRules()
{
    CN_F *w = m.open();
    QVERIFY(w);
    CN_F_TAnalisis *page = openNew(w, 910, 900);
    QVERIFY(page);
    QVERIFY(choosePanel(page, u"AAA Prueba"_s));
    // Another consultation's result of the same determination.
    m.demo->db.exec(
        u"INSERT INTO cnsanalisis (nIdConsulta, nIdTipoAnalisisItem) VALUES (1002, 9002)"_s);
    const int r = rowOf(page, 9002);
    QVERIFY(r > 0);
    page->gridAnalisis->setRow(r);
    const QString master = Kivora::XX_M_Message::messageText(108);
    const QString confirm = Kivora::XX_M_Message::messageText(144);
    // Outside the master group the tool and the grid's own key are both refused.
    g().nIdUsuarioGrupo = -1;
    ui::TestHook::clear();
    page->ab_ToolClick(u"bnDelete"_s);
    QVERIFY(!recOperation(page, OvControls::rop_Delete));
    QCOMPARE(shelltest::shownBoxes().count(master), 2);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM tipoanalisisitem WHERE nIdTipoAnalisisItem=9002"_s), 1);
    g().nIdUsuarioGrupo = qint32(
        m.count(u"SELECT nIdUsuarioGrupo FROM usuariogrupo WHERE sUsuarioGrupo='Master'"_s));
    QVERIFY(Kivora::XX_M_General::isMasterUser(false));
    // No keeps, Yes removes the determination and its results everywhere.
    ui::TestHook::clear();
    ui::TestHook::pushAnswer(ui::vbNo);
    QVERIFY(!recOperation(page, OvControls::rop_Delete));
    QVERIFY(shelltest::shownBoxes().contains(confirm));
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM tipoanalisisitem WHERE nIdTipoAnalisisItem=9002"_s), 1);
    ui::TestHook::pushAnswer(ui::vbYes);
    QVERIFY(recOperation(page, OvControls::rop_Delete));
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM tipoanalisisitem WHERE nIdTipoAnalisisItem=9002"_s), 0);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM cnsanalisis WHERE nIdTipoAnalisisItem=9002"_s), 0);
    // One row left: 145.
    m.demo->db.exec(u"DELETE FROM tipoanalisisitem WHERE nIdTipoAnalisisItem=9003"_s);
    page->gd->SendData_Db_To_Grid();
    cnstest::settle();
    QCOMPARE(page->gd->RecordsQy(), 1);
    ui::TestHook::clear();
    QVERIFY(!recOperation(page, OvControls::rop_Delete));
    QVERIFY(shelltest::shownBoxes().contains(Kivora::XX_M_Message::messageText(145)));
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM tipoanalisisitem WHERE nIdTipoAnalisis=90"_s), 1);
    page->Unload();
    cnstest::settle();
}

void TstLabAnalysis::failedRowChangesNothing()
{
    CN_F *w = m.open();
    QVERIFY(w);
    CN_F_TAnalisis *page = openNew(w, 910, 900);
    QVERIFY(page);
    QVERIFY(choosePanel(page, u"AAA Prueba"_s));
    m.demo->db.exec(u"CREATE TRIGGER kvt_fail BEFORE INSERT ON cnsanalisis FOR EACH ROW"
                    u" SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'"_s);
    const qint64 items = m.count(u"SELECT COUNT(*) FROM tipoanalisisitem"_s);
    const int last = page->gridAnalisis->rows() - 1;
    page->gridAnalisis->setRow(last);
    page->gd->setCellText(3, last, u"Magnesio"_s);
    ui::TestHook::clear();
    QVERIFY(!recOperation(page, OvControls::rop_Insert));
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM tipoanalisisitem"_s), items);
    QCOMPARE(page->gd->CellText(3, last), u"Magnesio"_s);
    QVERIFY(shelltest::shownBoxes().contains(u"Operación Cancelada"_s));
    m.demo->db.exec(u"DROP TRIGGER IF EXISTS kvt_fail"_s);
    page->Unload();
    cnstest::settle();
}

void TstLabAnalysis::report()
{
    for (const QString &lang : { u"es"_s, u"en"_s }) {
        shelltest::closeChildWindows();
        shelltest::resetProgram();
        m.inst = shelltest::installation(m.demo->db.name);
        const QString ini = m.inst->path(u"Data/Kivora.ini"_s);
        QByteArray text = testsupport::readBytes(ini);
        text.replace(QByteArray("Lang=es"), QByteArray("Lang=").append(lang.toLatin1()));
        testsupport::writeBytes(ini, text);
        const QString shipped = QStringLiteral(KIVORA_SOURCE_DIR) + u"/data/Data/Reports/"_s + lang;
        const QString reports = m.inst->path(u"Data/Reports/"_s + lang);
        QVERIFY(QDir().mkpath(reports));
        QVERIFY(QFile::copy(shipped + u"/CnsAnalysis.xml"_s, reports + u"/CnsAnalysis.xml"_s));
        Kivora::AA_M::setProgramFolder(m.inst->path(u"Exe"_s));
        QVERIFY(Kivora::AA_M::Init());
        g().nIdSucursal = 1;
        g().nIdEmpleado = 1;
        Kivora::AA_M::mainWindow().showMain();
        ui::TestHook::clear();
        QVERIFY(!Kivora::XX_M_Informes::CnsAnalisis(0, 90, u"Felina"_s, {}));
        m.demo->db.exec(u"DELETE FROM cnsanalisis WHERE nIdConsulta=1005"_s);
        m.demo->db.exec(u"INSERT INTO cnsanalisis (nIdConsulta, nIdTipoAnalisisItem, bImprimir,"
                        u" sResultado) VALUES (1005, 9001, 1, '41'), (1005, 9002, 0, '99')"_s);
        // The cats' range for a cat, in the species word of either language's data.
        const QString species = lang == u"es"_s ? u"Felina"_s : u"Feline"_s;
        QVERIFY(Kivora::XX_M_Informes::CnsAnalisis(1005, 90, species, u"Repetir en 7 días"_s));
        cnstest::settle();
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"lab.pdf"_s);
        QVERIFY(Kivora::XX_F_Viewer::instance().exportPdf(pdf));
        QString all;
        for (const testsupport::PdfPage &p : testsupport::readPdf(pdf))
            all += p.lines().join(u'\n');
        for (const QString &word : { u"Urea"_s, u"41"_s, u"30-60"_s, u"AAA Prueba"_s, u"Nala"_s,
                 u"Gómez, Eva"_s, u"Repetir en 7 días"_s })
            QVERIFY2(all.contains(word), qPrintable(word + u" in:\n"_s + all));
        for (const QString &word : { u"Calcio"_s, u"20-50"_s })
            QVERIFY2(!all.contains(word), qPrintable(word + u" in:\n"_s + all));
        Kivora::XX_F_Viewer::instance().Unload();
        cnstest::settle();
    }
}

QTEST_MAIN(TstLabAnalysis)
#include "tst_lab_analysis.moc"
