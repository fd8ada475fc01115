// The consultations list: what each filter lists, the width sets, the refused load, the
// module parameter, the read-only right, the road of a new consultation to its stored rows,
// a save that fails halfway, deletion, the header dialog and billing.
#include "cns_test_support.h"

#include "CN_F_Datos.h"
#include "CN_F_Items.h"
#include "CN_F_TCardiologia.h"
#include "XX_F_Selector.h"
#include "XX_F_Viewer.h"

#include "platform/widgets/print/ReportPrinter.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/FlexGrid.h"
#include "platform/widgets/ui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;
using cnstest::listed;
using cnstest::settle;
using Kivora::CN_F;
using Kivora::AA_M::g;
namespace ui = platform::ui;

namespace {

const QString kNoRight = u"No tiene permiso para realizar esta operación."_s;

bool selectRow(CN_F *w, qint64 id)
{
    QVariant col = u"Id"_s;
    return w->gd->FFO_Find(col, QString::number(id), true, false) > 0 && w->gd->nId() == id;
}

} // namespace

class TstConsultationsDbList final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m.start(), "no test server or no demo database"); }
    void init() { m.init(); }
    void cleanup() { m.cleanup(); }
    void conditions_data();
    void conditions();
    void widthSets();
    void refusedWithoutCriterion();
    void parameter_data();
    void parameter();
    void demoPatient();
    void readOnlyOnlyConsults();
    void newConsultationRoad();
    void failedSaveKeepsEverything();
    void deletion_data();
    void deletion();
    void deletionRefusedOrFailing();
    void headerOfNewAndStored();
    void billing();
    void billingFailsWhole();
    void printsAndHandsOnThePatient();

private:
    cnstest::Program m;
};

void TstConsultationsDbList::conditions_data()
{
    QTest::addColumn<QStringList>("set");
    QTest::addColumn<QList<qint64>>("ids");
    auto row = [](const char *name, QStringList set, QList<qint64> ids) {
        QTest::newRow(name) << set << ids;
    };
    row("none", {}, { 1008, 1007, 1006, 1005, 1004, 1003, 1002, 1001 });
    row("client", { u"lblIdCliente=900"_s }, { 1007, 1006, 1005, 1002, 1001 });
    row("patient", { u"lblIdPaciente=911"_s }, { 1008, 1004, 1003 });
    row("client and patient", { u"lblIdCliente=900"_s, u"lblIdPaciente=912"_s }, { 1006, 1005 });
    row("type", { u"cboTipo_TX=Cardiología"_s }, { 1004 });
    row("type General", { u"cboTipo_TX=General"_s }, { 1001 });
    row("from", { u"txtDesde_LD=01/02/2024"_s }, { 1008, 1007, 1006, 1005 });
    row("to", { u"txtHasta_LD=15/01/2024"_s }, { 1003, 1002, 1001 });
    row("range", { u"txtDesde_LD=10/01/2024"_s, u"txtHasta_LD=01/02/2024"_s },
        { 1005, 1004, 1003, 1002 });
    row("a box without a date", { u"txtDesde_LD=abc"_s },
        { 1008, 1007, 1006, 1005, 1004, 1003, 1002, 1001 });
    row("employee", { u"cboEmpleado_SN=Berto Sin Usuario"_s }, { 1008, 1006, 1002 });
    row("observation starts", { u"txtObservaciones_TX=obr"_s }, { 1008 });
    row("observation a*c", { u"txtObservaciones_TX=a*c"_s }, { 1006 });
    row("observation O'Brien", { u"txtObservaciones_TX=O'Brien"_s }, { 1001 });
    row("observation a\\b", { u"txtObservaciones_TX=a\\b"_s }, { 1002 });
    row("observation [x]", { u"txtObservaciones_TX=[x]"_s }, { 1005 });
    row("observation 100%", { u"txtObservaciones_TX=100%"_s }, { 1007, 1004 });
    row("type and patient", { u"cboTipo_TX=Idexx"_s, u"lblIdPaciente=911"_s }, { 1008 });
}

void TstConsultationsDbList::conditions()
{
    QFETCH(QStringList, set);
    QFETCH(QList<qint64>, ids);
    CN_F *w = m.open();
    QVERIFY(w);
    for (const QString &item : set) {
        const QString name = item.section(u'=', 0, 0);
        const QString value = item.section(u'=', 1);
        if (auto *lbl = w->findChild<QLabel *>(name))
            lbl->setText(value);
        else if (auto *tx = w->findChild<QLineEdit *>(name))
            tx->setText(value);
        else if (auto *cb = w->findChild<QComboBox *>(name))
            cb->isEditable() ? cb->setEditText(value) : cb->setCurrentText(value);
        else
            QFAIL(qPrintable(name));
    }
    w->reload();
    QCOMPARE(listed(w), ids);
}

void TstConsultationsDbList::widthSets()
{
    CN_F *w = m.open();
    QVERIFY(w);
    auto widths = [w] { return w->gd->ColsWidthPercent().replace(u';', u','); };
    QCOMPARE(widths(), u"0,5,11,6,0,0,12,0,25,14,27"_s);
    w->lblIdPaciente->setText(u"910"_s);
    w->reload();
    QCOMPARE(widths(), u"0,5,11,6,20,0,0,0,0,14,44"_s);
    w->lblIdPaciente->setText(u"0"_s);
    w->lblIdCliente->setText(u"900"_s);
    w->reload();
    QCOMPARE(widths(), u"0,5,11,6,0,0,12,0,25,14,27"_s);
}

void TstConsultationsDbList::refusedWithoutCriterion()
{
    g().bListarAlInicio = false;
    CN_F *w = m.open();
    QVERIFY(w);
    QVERIFY(listed(w).isEmpty());
    QCOMPARE(w->gd->Cols() > 10, true);
    const QString message = u"Por favor, ingrese un criterio de búsqueda"_s;
    for (const QString &box : { u"cboEmpleado_SN"_s, u"txtObservaciones_TX"_s }) {
        ui::TestHook::clear();
        if (box == u"cboEmpleado_SN"_s) {
            w->cboEmpleado_SN->setEditText(u"Ana Vet"_s);
            w->txtObservaciones_TX->clear();
        } else {
            w->cboEmpleado_SN->setEditText({});
            w->txtObservaciones_TX->setText(u"a"_s);
        }
        w->reload();
        QVERIFY2(shelltest::shownBoxes().contains(message), qPrintable(box));
        QVERIFY(listed(w).isEmpty());
    }
    // A type is a criterion.
    ui::TestHook::clear();
    w->txtObservaciones_TX->clear();
    w->cboTipo_TX->setCurrentText(u"General"_s);
    w->reload();
    QCOMPARE(shelltest::shownBoxes(), QString());
    QCOMPARE(listed(w), QList<qint64> { 1001 });
}

void TstConsultationsDbList::parameter_data()
{
    QTest::addColumn<QString>("param");
    QTest::addColumn<qint32>("patient");
    QTest::addColumn<QString>("names");
    QTest::newRow("empty") << QString() << 0 << u"/"_s;
    QTest::newRow("a patient") << u"910"_s << 910 << u"Gómez, Eva/Kira"_s;
    QTest::newRow("patient and consultation") << u"911|1004"_s << 911 << u"Prieto, Luis/Bruno"_s;
    QTest::newRow("no number") << u"abc"_s << 0 << u"/"_s;
    QTest::newRow("only a bar") << u"|"_s << 0 << u"/"_s;
    QTest::newRow("a missing patient") << u"999999"_s << 0 << u"/"_s;
}

void TstConsultationsDbList::parameter()
{
    QFETCH(QString, param);
    QFETCH(qint32, patient);
    QFETCH(QString, names);
    g().bListarAlInicio = false;
    CN_F *w = m.open(param);
    QVERIFY(w);
    QCOMPARE(g().nCurrentPatient, patient);
    QCOMPARE(w->txtNombreCliente_XX->text() + u"/"_s + w->txtNombrePaciente_XX->text(), names);
    // Columns and no rows until a load.
    QVERIFY(listed(w).isEmpty());
    if (patient > 0) {
        w->reload();
        QVERIFY(!listed(w).isEmpty());
        for (qint64 id : listed(w))
            QCOMPARE(m.count(u"SELECT nIdPaciente FROM consulta WHERE nIdConsulta=%1"_s.arg(id)),
                qint64(patient));
    }
}

void TstConsultationsDbList::demoPatient()
{
    CN_F *w = m.open(u"2"_s);
    QVERIFY(w);
    QCOMPARE(w->txtNombrePaciente_XX->text(), u"Luna"_s);
    QCOMPARE(w->txtNombreCliente_XX->text(), u"Marta Ruiz Escobar"_s);
}

void TstConsultationsDbList::readOnlyOnlyConsults()
{
    CN_F *w = m.open();
    QVERIFY(w);
    w->frm()->nUserPermission = OvControls::up_readonly;
    w->lblIdPaciente->setText(u"911"_s);
    w->reload();
    QVERIFY(selectRow(w, 1004));
    auto refused = [](const char *what) {
        QVERIFY2(shelltest::shownBoxes().contains(kNoRight), what);
        QVERIFY2(!cnstest::loaded<Kivora::CN_F_Datos>(), what);
        QVERIFY2(!cnstest::loaded<Kivora::CN_F_TCardiologia>(), what);
        ui::TestHook::clear();
    };
    for (const QString &tool : { u"bnNew"_s, u"bnEdit"_s, u"bnDelete"_s }) {
        // The insert moves to the empty last row.
        QVERIFY(selectRow(w, 1004));
        w->ab->click(tool);
        settle();
        refused(qPrintable(tool));
    }
    QVERIFY(selectRow(w, 1004));
    w->gridConsultas->setFocus();
    QTest::keyClick(w->gridConsultas, Qt::Key_Delete);
    settle();
    refused("Delete key");
    QVERIFY(selectRow(w, 1004));
    const int height = w->gridConsultas->cellHeight();
    const QPoint at(platform::twips::px(w->gridConsultas->colWidth(0) + 600),
        platform::twips::px(height + height / 2));
    QTest::mouseClick(w->gridConsultas, Qt::LeftButton, {}, at);
    QTest::mouseDClick(w->gridConsultas, Qt::LeftButton, {}, at);
    QTest::mouseRelease(w->gridConsultas, Qt::LeftButton, {}, at);
    settle();
    refused("double click");
    QVERIFY(selectRow(w, 1004));
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM consulta"_s), 8);
    // Consulting opens the page, read-only.
    QVERIFY(selectRow(w, 1004));
    QTest::keyClick(w->gridConsultas, Qt::Key_Space, Qt::ControlModifier);
    settle();
    auto *page = cnstest::loaded<Kivora::CN_F_TCardiologia>();
    QVERIFY(page);
    QVERIFY(!page->editable());
    QCOMPARE(page->cboTos_TX->currentText(), u"Seca"_s);
    QVERIFY(!page->cboTos_TX->isEnabled());
    // Its close writes nothing.
    page->Unload();
    settle();
    QCOMPARE(m.count(u"SELECT dUltimaVisita FROM paciente WHERE nIdPaciente=911"_s), 20200101);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM salaespera"_s), 0);
    QCOMPARE(Kivora::CN_M::current().nCurrentConsultation, 0);
}

void TstConsultationsDbList::newConsultationRoad()
{
    CN_F *w = m.open();
    QVERIFY(w);
    // Without a patient the picker comes first; its pick asks for the insert again.
    w->ab->click(u"bnNew"_s);
    settle();
    platform::Form *picker = cnstest::loadedNamed(u"XX_F_Selector"_s);
    QVERIFY(picker);
    QVERIFY(!cnstest::loaded<Kivora::CN_F_Datos>());
    w->lblIdPaciente->setText(u"912"_s);
    w->txtNombrePaciente_XX->setText(u"Nala"_s);
    w->lblIdCliente->setText(u"900"_s);
    w->txtNombreCliente_XX->setText(u"Gómez, Eva"_s);
    picker->Unload();
    settle();
    auto *header = cnstest::loaded<Kivora::CN_F_Datos>();
    QVERIFY(header);
    QVERIFY(header->opEsp[0]->isChecked());
    QVERIFY(header->cboEmpleado_SN->currentText().isEmpty());
    header->opEsp[3]->click();
    header->txtFecha_LD->setText(u"28/02/2024"_s);
    header->txtHora_HR->setText(u"16:45"_s);
    header->cboEmpleado_SN->setCurrentText(u"Berto Sin Usuario"_s);
    header->txtObservaciones_TX->setPlainText(u"O'Brien, [revisión] \\ 100%"_s);
    header->cmdOK_Click();
    settle();
    // The header stored nothing; the page of the chosen type opened.
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM consulta"_s), 8);
    auto *page = cnstest::loaded<Kivora::CN_F_TCardiologia>();
    QVERIFY(page);
    QVERIFY(page->editable());
    // One distinct value per field of the sheet.
    QStringList expected;
    int n = 0;
    for (QWidget *c : page->findChildren<QWidget *>()) {
        const QString tag = c->property("Tag").toString();
        if (tag.isEmpty())
            continue;
        ++n;
        if (auto *ck = qobject_cast<QCheckBox *>(c)) {
            ck->setChecked(true);
            expected << tag + u"=1"_s;
            continue;
        }
        const QString value = u"v%1, [%2]"_s.arg(n).arg(tag);
        if (auto *tx = qobject_cast<QLineEdit *>(c))
            tx->setText(value);
        else if (auto *cb = qobject_cast<QComboBox *>(c))
            cb->setEditText(value);
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(c))
            memo->setPlainText(value);
        else
            QFAIL(qPrintable(tag));
        expected << tag + u"="_s + value;
    }
    QCOMPARE(n, 41);
    page->ab->click(u"bnSave"_s);
    settle();
    const qint64 id = Kivora::CN_M::current().nCurrentConsultation;
    QVERIFY(id > 0);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM consulta"_s), 9);
    QCOMPARE(m.demo->db
                 .value(u"SELECT CONCAT_WS('|', nIdTipoConsulta, dConsulta, hConsulta,"
                        u" nIdEmpleado, nIdPaciente, nIdCliente, sObservaciones) FROM consulta"
                        u" WHERE nIdConsulta=%1"_s.arg(id))
                 .toString(),
        u"3|20240228|1645|2|912|900|O`Brien, [revisión] \\ 100%"_s);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM cnscardiologia WHERE nIdConsulta=%1"_s.arg(id)), 1);
    for (const QString &e : expected) {
        const QString column = e.section(u'=', 0, 0);
        QCOMPARE(
            m.demo->db
                .value(u"SELECT %1 FROM cnscardiologia WHERE nIdConsulta=%2"_s.arg(column).arg(id))
                .toString(),
            e.section(u'=', 1));
    }
    QCOMPARE(m.count(u"SELECT dUltimaVisita FROM paciente WHERE nIdPaciente=912"_s), 20240301);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM salaespera WHERE nIdPaciente=912 AND dAsunto=20240228"
                     u" AND hAsunto=1645 AND nIdCliente=900"_s),
        1);
    // A second save inserts nothing.
    page->ab->click(u"bnSave"_s);
    settle();
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM consulta"_s), 9);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM cnscardiologia WHERE nIdConsulta=%1"_s.arg(id)), 1);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM salaespera"_s), 1);
    // The close finds the new row.
    page->Unload();
    settle();
    QVERIFY(!cnstest::loaded<Kivora::CN_F_TCardiologia>());
    QCOMPARE(qint64(w->gd->nId()), id);
    QCOMPARE(listed(w).first(), id);
    QCOMPARE(Kivora::CN_M::current().nCurrentConsultation, 0);
    QCOMPARE(shelltest::shownBoxes(), QString());
}

void TstConsultationsDbList::failedSaveKeepsEverything()
{
    g().bCreacionSeDesdeCn = true;
    m.demo->db.exec(u"CREATE TRIGGER kvt_fail BEFORE INSERT ON salaespera FOR EACH ROW"
                    u" SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'sala cerrada'"_s);
    CN_F *w = m.open();
    QVERIFY(w);
    w->lblIdPaciente->setText(u"910"_s);
    w->lblIdCliente->setText(u"900"_s);
    w->txtNombrePaciente_XX->setText(u"Kira"_s);
    w->reload();
    w->ab->click(u"bnNew"_s);
    settle();
    auto *header = cnstest::loaded<Kivora::CN_F_Datos>();
    QVERIFY(header);
    header->opEsp[3]->click();
    header->txtObservaciones_TX->setPlainText(u"control"_s);
    header->cmdOK_Click();
    settle();
    auto *page = cnstest::loaded<Kivora::CN_F_TCardiologia>();
    QVERIFY(page);
    page->txtEdemas_TX->setText(u"leves"_s);
    page->cboTos_TX->setEditText(u"Húmeda"_s);
    ui::TestHook::clear();
    page->ab->click(u"bnSave"_s);
    settle();

    QVERIFY(shelltest::shownBoxes().contains(u"Operación Cancelada"_s));
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM consulta"_s), 8);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM cnscardiologia"_s), 1);
    QCOMPARE(m.count(u"SELECT dUltimaVisita FROM paciente WHERE nIdPaciente=910"_s), 20200101);
    QCOMPARE(Kivora::CN_M::current().nCurrentConsultation, 0);
    QCOMPARE(page->txtEdemas_TX->text(), u"leves"_s);
    QCOMPARE(page->cboTos_TX->currentText(), u"Húmeda"_s);
    // The next save stores one of each.
    m.demo->db.exec(u"DROP TRIGGER kvt_fail"_s);
    ui::TestHook::clear();
    page->ab->click(u"bnSave"_s);
    settle();
    QCOMPARE(shelltest::shownBoxes(), QString());
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM consulta"_s), 9);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM cnscardiologia WHERE sEdemas='leves'"_s), 1);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM salaespera WHERE nIdPaciente=910"_s), 1);
    QCOMPARE(m.count(u"SELECT dUltimaVisita FROM paciente WHERE nIdPaciente=910"_s), 20240301);
}

void TstConsultationsDbList::deletion_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QStringList>("gone");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("general") << qint64(1001) << QStringList { u"cnsgeneralblob:nId"_s }
                             << QStringList {};
    QTest::newRow("analysis") << qint64(1002) << QStringList { u"cnsanalisis:nIdConsulta"_s }
                              << QStringList {};
    QTest::newRow("stay") << qint64(1003) << QStringList { u"cnshosp:nIdConsulta"_s }
                          << QStringList { u"cnshospitem:nIdConsulta"_s };
    QTest::newRow("cardiology") << qint64(1004) << QStringList { u"cnscardiologia:nIdConsulta"_s }
                                << QStringList {};
    QTest::newRow("dermatology") << qint64(1005) << QStringList { u"cnsdermatologia:nIdConsulta"_s }
                                 << QStringList {};
    QTest::newRow("dentistry") << qint64(1006) << QStringList { u"cnsodontologia:nIdConsulta"_s }
                               << QStringList {};
    QTest::newRow("ophthalmology")
        << qint64(1007) << QStringList { u"cnsoftalmologia:nIdConsulta"_s } << QStringList {};
    QTest::newRow("analyser") << qint64(1008) << QStringList { u"cnsanalisisidexx:nIdConsulta"_s }
                              << QStringList {};
}

void TstConsultationsDbList::deletion()
{
    QFETCH(qint64, id);
    QFETCH(QStringList, gone);
    QFETCH(QStringList, kept);
    CN_F *w = m.open();
    QVERIFY(w);
    QVERIFY(selectRow(w, id));
    ui::TestHook::pushAnswer(ui::vbYes);
    w->ab->click(u"bnDelete"_s);
    settle();
    QVERIFY(shelltest::shownBoxes().contains(u"¿Está seguro de realizar la operación?"_s));
    auto rows = [&](const QString &entry) {
        return m.count(u"SELECT COUNT(*) FROM %1 WHERE %2=%3"_s.arg(
            entry.section(u':', 0, 0), entry.section(u':', 1), QString::number(id)));
    };
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM consulta WHERE nIdConsulta=%1"_s.arg(id)), 0);
    QCOMPARE(rows(u"consultablob:nId"_s), 0);
    for (const QString &entry : gone)
        QCOMPARE(rows(entry), 0);
    for (const QString &entry : kept)
        QVERIFY(rows(entry) > 0);
    // The others stay whole, and the audit row names the deleted one.
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM consulta"_s), 7);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM consultablob"_s), 7);
    QCOMPARE(
        m.count(
            u"SELECT COUNT(*) FROM i_user_action WHERE txAction LIKE 'elimina consulta %1 %'"_s.arg(
                id)),
        1);
    QVERIFY(!listed(w).contains(id));
}

void TstConsultationsDbList::deletionRefusedOrFailing()
{
    CN_F *w = m.open();
    QVERIFY(w);
    // No to the question keeps the row.
    QVERIFY(selectRow(w, 1004));
    ui::TestHook::pushAnswer(ui::vbNo);
    w->ab->click(u"bnDelete"_s);
    settle();
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM consulta WHERE nIdConsulta=1004"_s), 1);
    // Unalterable consultations are never deleted.
    g().bConsultasInalterables = true;
    ui::TestHook::clear();
    w->ab->click(u"bnDelete"_s);
    settle();
    QVERIFY(shelltest::shownBoxes().contains(u"Operación no permitida."_s));
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM consulta WHERE nIdConsulta=1004"_s), 1);
    g().bConsultasInalterables = false;
    // A row already gone elsewhere: its pictures and the row's remains go, as for type 0.
    m.demo->db.exec(u"DELETE FROM consulta WHERE nIdConsulta=1006"_s);
    QVERIFY(selectRow(w, 1006));
    ui::TestHook::clear();
    ui::TestHook::pushAnswer(ui::vbYes);
    w->ab->click(u"bnDelete"_s);
    settle();
    QVERIFY(!shelltest::shownBoxes().contains(u"Operación Cancelada"_s));
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM consultablob WHERE nId=1006"_s), 0);
    // A failing last step keeps everything.
    m.demo->db.exec(u"CREATE TRIGGER kvt_fail BEFORE DELETE ON consulta FOR EACH ROW"
                    u" SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'no se borra'"_s);
    w->reload();
    QVERIFY(selectRow(w, 1004));
    ui::TestHook::clear();
    ui::TestHook::pushAnswer(ui::vbYes);
    w->ab->click(u"bnDelete"_s);
    settle();
    QVERIFY(shelltest::shownBoxes().contains(u"Operación Cancelada"_s));
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM consulta WHERE nIdConsulta=1004"_s), 1);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM cnscardiologia WHERE nIdConsulta=1004"_s), 1);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM consultablob WHERE nId=1004"_s), 1);
    // The audit row of the failed delete stays.
    QCOMPARE(
        m.count(
            u"SELECT COUNT(*) FROM i_user_action WHERE txAction LIKE 'elimina consulta 1004 %'"_s),
        1);
}

void TstConsultationsDbList::headerOfNewAndStored()
{
    CN_F *w = m.open();
    QVERIFY(w);
    // A stored consultation: the type shown and fixed, five columns rewritten.
    QVERIFY(selectRow(w, 1004));
    w->ab->click(u"bnData"_s);
    settle();
    auto *header = cnstest::loaded<Kivora::CN_F_Datos>();
    QVERIFY(header);
    QVERIFY(header->opEsp[3]->isChecked());
    for (QToolButton *op : header->opEsp)
        QVERIFY(!op->isEnabled());
    QCOMPARE(header->txtFecha_LD->text(), u"20/01/2024"_s);
    QCOMPARE(header->txtObservaciones_TX->toPlainText(), u"100% bien"_s);
    header->txtFecha_LD->setText(u"21/01/2024"_s);
    header->txtHora_HR->setText(u"08:05"_s);
    header->cboEmpleado_SN->setCurrentText(u"Ana Vet"_s);
    header->txtObservaciones_TX->setPlainText(u"Dueño 'Ruiz' [nota]"_s);
    header->cmdOK_Click();
    settle();
    QVERIFY(!cnstest::loaded<Kivora::CN_F_Datos>());
    QCOMPARE(m.demo->db
                 .value(u"SELECT CONCAT_WS('|', dConsulta, hConsulta, nIdTipoConsulta,"
                        u" nIdEmpleado, sObservaciones) FROM consulta WHERE nIdConsulta=1004"_s)
                 .toString(),
        u"20240121|805|3|1|Dueño `Ruiz` [nota]"_s);
    QCOMPARE(qint64(w->gd->nId()), 1004);
    // A date box without a date refuses.
    Kivora::CN_M::current().nCurrentConsultation = 0;
    QVERIFY(selectRow(w, 1008));
    w->ab->click(u"bnData"_s);
    settle();
    header = cnstest::loaded<Kivora::CN_F_Datos>();
    QVERIFY(header);
    QVERIFY(header->opEsp[7]->isChecked());
    QCOMPARE(Kivora::CN_M::current().nCurrentConsultationType, 7);
    header->txtFecha_LD->setText(u"nunca"_s);
    ui::TestHook::clear();
    header->cmdOK_Click();
    settle();
    QVERIFY(shelltest::shownBoxes().contains(u"Escriba la nueva fecha."_s));
    QVERIFY(cnstest::loaded<Kivora::CN_F_Datos>());
    header->Unload();
    settle();
    QCOMPARE(m.count(u"SELECT nIdTipoConsulta FROM consulta WHERE nIdConsulta=1008"_s), 7);
    // Stored consultations that may not change: shown only.
    g().bConsultasInalterables = true;
    QVERIFY(selectRow(w, 1001));
    w->ab->click(u"bnData"_s);
    settle();
    header = cnstest::loaded<Kivora::CN_F_Datos>();
    QVERIFY(header && header->readOnly());
    QVERIFY(!header->txtObservaciones_TX->isEnabled());
    header->cmdOK_Click();
    settle();
    QCOMPARE(m.demo->db.value(u"SELECT sObservaciones FROM consulta WHERE nIdConsulta=1001"_s)
                 .toString(),
        u"O`Brien visita"_s);
    g().bConsultasInalterables = false;
    // So is it from a read-only list.
    w->frm()->nUserPermission = OvControls::up_readonly;
    w->ab->click(u"bnData"_s);
    settle();
    header = cnstest::loaded<Kivora::CN_F_Datos>();
    QVERIFY(header && header->readOnly());
    header->txtObservaciones_TX->setPlainText(u"cambio"_s);
    header->cmdOK_Click();
    settle();
    QVERIFY(!cnstest::loaded<Kivora::CN_F_Datos>());
    QCOMPARE(m.demo->db.value(u"SELECT sObservaciones FROM consulta WHERE nIdConsulta=1001"_s)
                 .toString(),
        u"O`Brien visita"_s);
    w->frm()->nUserPermission = OvControls::up_all;
    // A new one: General, today and now; the analyser without a port gives 72 and General.
    platform::Clock::setFixed(QDateTime(QDate(2024, 3, 1), QTime(9, 7)));
    w->lblIdPaciente->setText(u"910"_s);
    w->reload();
    w->ab->click(u"bnNew"_s);
    settle();
    header = cnstest::loaded<Kivora::CN_F_Datos>();
    QVERIFY(header);
    QVERIFY(header->opEsp[0]->isChecked());
    QCOMPARE(header->txtFecha_LD->text(), u"01/03/2024"_s);
    QCOMPARE(header->txtHora_HR->text(), u"09:07"_s);
    g().nIdexxPort = 0;
    ui::TestHook::clear();
    header->opEsp[7]->click();
    QVERIFY(shelltest::shownBoxes().contains(u"No se puede abrir el puerto serial"_s));
    QVERIFY(header->opEsp[0]->isChecked());
    QCOMPARE(Kivora::CN_M::current().nCurrentConsultationType, 0);
    header->cboEmpleado_SN->setEditText({});
    header->cmdOK_Click();
    settle();
    QCOMPARE(Kivora::CN_M::current().dCurrentConsultation, 20240301);
    QCOMPARE(Kivora::CN_M::current().hCurrentConsultation, 907);
    QCOMPARE(Kivora::CN_M::current().nCurrentConsultationEmployee, 0);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM consulta"_s), 8);
}

void TstConsultationsDbList::billing()
{
    CN_F *w = m.open();
    QVERIFY(w);
    // The page of a stored cardiology consultation asks for an invoice.
    QVERIFY(selectRow(w, 1004));
    w->ab->click(u"bnEdit"_s);
    settle();
    auto *page = cnstest::loaded<Kivora::CN_F_TCardiologia>();
    QVERIFY(page);
    // The list's current row is another consultation's: the lines take the consultation's.
    g().nCurrentPatient = 911;
    g().nCurrentClient = 901;
    // The handler itself: the tool is disabled while the registry has no window for its key.
    page->ab_ToolClick(u"bnReceipt"_s);
    settle();
    auto *items = cnstest::loaded<Kivora::CN_F_Items>();
    QVERIFY(items);
    QCOMPARE(items->frm()->sParam, u"cnsrec"_s);
    QCOMPARE(items->cboGrupo_TX->count(), 3); // empty, Otros, Pruebas
    QCOMPARE(items->lsItems_TX->count(), 3);
    items->cboGrupo_TX->setCurrentText(u"Otros"_s);
    QCOMPARE(items->lsItems_TX->count(), 1);
    items->cboGrupo_TX->setCurrentIndex(0);
    QCOMPARE(items->lsItems_TX->count(), 3);
    items->ckSeleccionarTodos_TX->click();
    for (int i = 0; i < items->lsItems_TX->count(); ++i)
        QCOMPARE(items->lsItems_TX->item(i)->checkState(), Qt::Checked);
    items->lsItems_TX->setCurrentRow(0);
    ui::TestHook::clear();
    items->cmdAddCancel_Click(1);
    settle();
    QVERIFY(!cnstest::loaded<Kivora::CN_F_Items>());
    // The deleted product gives no line; the one without a price a line of 0.
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM facturaitem"_s), 2);
    QCOMPARE(m.demo->db
                 .value(u"SELECT CONCAT_WS('|', nIdCliente, nIdPaciente, nUnidades, nPvp,"
                        u" nBaseImp, nPorcIpto, nImpuestos, nTotal) FROM facturaitem"
                        u" WHERE nIdProductoServicio=801"_s)
                 .toString(),
        u"901|911|1|10|10|21|2.1|12.1"_s);
    QCOMPARE(m.demo->db
                 .value(u"SELECT CONCAT_WS('|', nPvp, nImpuestos, nTotal) FROM facturaitem"
                        u" WHERE nIdProductoServicio=802"_s)
                 .toString(),
        u"0|0|0"_s);
    // Then the invoice module, which has no window here.
    QCOMPARE(g().sModuleParam, u"911|901|1"_s);
    QVERIFY(shelltest::shownBoxes().contains(u"No disponible en esta versión"_s));
    // A type without items goes to the module at once; a read-only list writes none.
    w->frm()->nUserPermission = OvControls::up_readonly;
    ui::TestHook::clear();
    Kivora::CN_M::current().nCurrentConsultationType = 3;
    w->autoInvoicing_inv();
    settle();
    QVERIFY(shelltest::shownBoxes().contains(kNoRight));
    QVERIFY(!cnstest::loaded<Kivora::CN_F_Items>());
    w->frm()->nUserPermission = OvControls::up_all;
    Kivora::CN_M::current().nCurrentConsultationType = 5;
    g().sModuleParam.clear();
    w->autoInvoicing_inv();
    settle();
    QVERIFY(!cnstest::loaded<Kivora::CN_F_Items>());
    QCOMPARE(g().sModuleParam, u"911|901|1"_s);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM albaranitem"_s), 0);
}

void TstConsultationsDbList::billingFailsWhole()
{
    m.demo->db.exec(u"CREATE TRIGGER kvt_fail BEFORE INSERT ON albaranitem FOR EACH ROW"
                    u" BEGIN IF NEW.nIdProductoServicio = 802 THEN"
                    u" SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'sin stock'; END IF; END"_s);
    CN_F *w = m.open();
    QVERIFY(w);
    Kivora::CN_M::current().nCurrentConsultationType = 3;
    g().nCurrentPatient = 911;
    g().nCurrentClient = 901;
    w->autoInvoicing_inv();
    settle();
    auto *items = cnstest::loaded<Kivora::CN_F_Items>();
    QVERIFY(items);
    for (int i = 0; i < items->lsItems_TX->count(); ++i)
        items->lsItems_TX->item(i)->setCheckState(Qt::Checked);
    items->lsItems_TX->setCurrentRow(1);
    ui::TestHook::clear();
    g().sModuleParam.clear();
    items->cmdAddCancel_Click(1);
    settle();
    QVERIFY(shelltest::shownBoxes().contains(u"Operación Cancelada"_s));
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM albaranitem"_s), 0);
    // The dialog stays with its ticks, and the module is not asked.
    QVERIFY(cnstest::loaded<Kivora::CN_F_Items>());
    QCOMPARE(items->lsItems_TX->item(0)->checkState(), Qt::Checked);
    QVERIFY(g().sModuleParam.isEmpty());
    // Cancelling with a current item writes nothing, yet the module is asked.
    items->cmdAddCancel_Click(0);
    settle();
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM albaranitem"_s), 0);
    QCOMPARE(g().sModuleParam, u"911|901|1"_s);
}

void TstConsultationsDbList::printsAndHandsOnThePatient()
{
    CN_F *w = m.open();
    QVERIFY(w);
    w->lblIdCliente->setText(u"900"_s);
    w->reload();
    w->ab->click(u"bnList"_s);
    settle();
    QVERIFY(Kivora::XX_F_Viewer::isLoadedNow());
    QCOMPARE(Kivora::XX_F_Viewer::vp().PageCount(), 1);
    Kivora::XX_F_Viewer::instance().Unload();
    settle();
    // The chosen patient, else the current row's; after clearing the filters, "0".
    QVERIFY(selectRow(w, 1005));
    // The handler itself: the tool is disabled while the registry has no window for its key.
    w->ab_ToolClick(u"bnImagesVideos"_s);
    QCOMPARE(g().sModuleParam, u"912|1005"_s);
    w->clearFilters();
    settle();
    w->ab_ToolClick(u"bnPatient"_s);
    QCOMPARE(g().sModuleParam, u"0"_s);
}

QTEST_MAIN(TstConsultationsDbList)
#include "tst_consultations_db_list.moc"
