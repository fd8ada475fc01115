// The patient record over the run's demo database with the test's own rows: the demo patient,
// the save and its one transaction, the kept typing, the sex word, the photo, the markings
// drawing, the weights, the toolbar's hand-overs, the read-only right and the prescription label.
#include "clients_program.h"
#include "patient_record_fixture.h"
#include "shell_fixture.h"
#include "test_helpers.h"

#include "AA_F.h"
#include "AA_M.h"
#include "CC_F.h"
#include "CC_F_Paciente.h"
#include "CC_F_PacientePresc.h"
#include "XX_F_Docs.h"
#include "XX_F_Selector.h"
#include "XX_M_Message.h"
#include "XX_M_Module.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_M.h"
#include "controls/grid/Ov_C_Grid.h"
#include "grid_probe.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/os/Clock.h"
#include "platform/core/os/Locale.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/FlexGrid.h"
#include "platform/widgets/ui/Form.h"
#include "platform/widgets/ui/PictureBox.h"
#include "platform/widgets/ui/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Kivora::CC_F;
using Kivora::CC_F_Paciente;
using Kivora::AA_M::g;
namespace ui = platform::ui;

using shelltest::settle;

class TstDbPatientRecord final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void demoPatient();
    void saveFlow_data();
    void saveFlow();
    void failedSaveLeavesNothing();
    void laterActivationKeepsTyping();
    void pickers();
    void fieldRules();
    void sexWord_data();
    void sexWord();
    void photo();
    void drawing();
    void weights();
    void weightNeedsDateAndWeight();
    void tools_data();
    void tools();
    void crematoryLabel();
    void seeClient();
    void readOnly();
    void prescription();

private:
    Kivora::XX_F_Selector *openPicker(CC_F_Paciente *rec, bool owner, const QString &search);
    CC_F *openList();
    CC_F_Paciente *openRecord(qint32 patient, qint32 client);
    void activate(CC_F_Paciente *rec);
    QVariant value(const QString &sql) { return m_demo->db.value(sql); }
    qint64 count(const QString &sql) { return value(sql).toLongLong(); }

    std::unique_ptr<shelltest::DemoDatabase> m_demo;
    std::unique_ptr<testsupport::Installation> m_inst;
    CC_F *m_list = nullptr;
    QStringList m_launched;
};

void TstDbPatientRecord::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
}

void TstDbPatientRecord::cleanupTestCase()
{
    shelltest::resetProgram();
    CC_F::patientRecordFactory() = {};
    m_demo.reset();
}

void TstDbPatientRecord::init()
{
    clientstest::patientFixture(m_demo->db);
    m_inst = clientstest::startProgram(m_demo->db.name);
    QVERIFY(m_inst);
    g().bCreacionTiposDesdeFichas = false;
    platform::Clock::setFixed(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
    Kivora::AA_M::mainWindow().showMain();
    Kivora::XX_M_Module::registerWindow(u"clientepaciente"_s, [] { return new CC_F(); });
    CC_F::patientRecordFactory() = [] { return new CC_F_Paciente(); };
    // The modules the toolbar hands the patient to record their parameter.
    m_launched.clear();
    for (const QString &key : { u"dietario"_s, u"consulta"_s, u"archivo"_s, u"imagenvideo"_s,
             u"presupuesto"_s, u"albaran"_s, u"factura"_s, u"vacunacion"_s, u"dosis"_s }) {
        Kivora::XX_M_Module::registerWindow(key, [this, key]() -> platform::Form * {
            m_launched << key + u" "_s + g().sModuleParam;
            return nullptr;
        });
    }
    ui::TestHook::clear();
    m_list = openList();
    QVERIFY(m_list);
}

void TstDbPatientRecord::cleanup()
{
    shelltest::closeChildWindows();
    settle();
    m_list = nullptr;
    QCOMPARE(OvControls::Ov_M::state().nForms, 0);
    QVERIFY2(shelltest::ends().isEmpty(),
        testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s)).right(600).constData());
    Kivora::XX_M_Module::clearWindows();
    platform::Clock::reset();
    shelltest::resetProgram();
    m_inst.reset();
}

CC_F *TstDbPatientRecord::openList()
{
    Kivora::XX_M_Module::ShellMod(u"clientepaciente"_s, {});
    settle();
    CC_F *w = shelltest::loadedForm<CC_F>();
    if (w)
        w->frm()->nUserPermission = OvControls::up_all;
    return w;
}

CC_F_Paciente *TstDbPatientRecord::openRecord(qint32 patient, qint32 client)
{
    g().nCurrentPatient = patient;
    g().nCurrentClient = client;
    auto *rec = new CC_F_Paciente();
    if (!m_list->frm()->FormChild(rec))
        return nullptr;
    settle();
    // Activation offscreen comes from the event loop.
    QDeadlineTimer deadline(10000);
    while (rec->frm()->FormCurrentState() != OvControls::fcs_Activated && !deadline.hasExpired())
        QTest::qWait(10);
    return rec->frm()->FormCurrentState() == OvControls::fcs_Activated ? rec : nullptr;
}

// The record becomes the active window again, as after a child window closed over it.
void TstDbPatientRecord::activate(CC_F_Paciente *rec)
{
    QMdiArea *area = Kivora::AA_M::mainWindow().area();
    area->setActiveSubWindow(nullptr);
    area->setActiveSubWindow(rec->subWindow());
    settle();
}

// The demo's patient 2 as the list opens it from its parameter.
void TstDbPatientRecord::demoPatient()
{
    shelltest::closeChildWindows();
    settle();
    Kivora::XX_M_Module::ShellMod(u"clientepaciente"_s, u"2"_s);
    settle();
    CC_F_Paciente *rec = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            rec = shelltest::activatedForm<CC_F_Paciente>();
            return rec != nullptr;
        }(),
        10000);
    QCOMPARE(rec->nPatientId, 2);
    QCOMPARE(rec->txtPaciente_TX->text(), u"Luna"_s);
    QCOMPARE(rec->txtNombreCliente_XX->text(), u" Marta Ruiz Escobar"_s);
    QVERIFY(rec->opSexo2_TX->isChecked());
    QCOMPARE(rec->lblSexo->text(), u"Hembra"_s);
    QCOMPARE(rec->txtNacimiento_LD->text(), u"22/09/2005"_s);
    QCOMPARE(
        rec->lblEdad->text(), u" "_s + Kivora::AA_M::oUniversal().Time_Elapsed(u"22/09/2005"_s));
    QVERIFY(rec->lblEdad->text().size() > 1);
    QCOMPARE(rec->Caption().startsWith(u"Paciente"_s), true);
    QVERIFY(!rec->tabGral->isTabVisible(3));
}

void TstDbPatientRecord::saveFlow_data()
{
    QTest::addColumn<qint32>("owner");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<QString>("species"); // chosen or typed
    QTest::addColumn<QString>("breed");
    QTest::addColumn<QString>("box"); // a shown box's text; empty for none
    QTest::addColumn<bool>("picker");
    QTest::addColumn<int>("rows"); // new patients
    QTest::addColumn<QString>("storedSpecies");
    QTest::addColumn<QString>("breedSpecies");
    QTest::newRow("no owner") << 0 << true << false << QString() << QString() << QString() << true
                              << 0 << QString() << QString();
    QTest::newRow("inactive owner, active")
        << 902 << true << false << QString() << QString()
        << u"No puede guardar un Paciente como Activo"_s << false << 0 << QString() << QString();
    QTest::newRow("inactive owner, inactive") << 902 << false << false << QString() << QString()
                                              << QString() << false << 1 << QString() << QString();
    QTest::newRow("new patient") << 901 << true << false << u"Especie Uno"_s << u"Raza Uno"_s
                                 << QString() << false << 1 << u"Especie Uno"_s << u"Especie Uno"_s;
    QTest::newRow("typed, flag on")
        << 901 << true << true << u"Zorro \"rojo\""_s << u"Gris \\ O\"Neil"_s << QString() << false
        << 1 << u"Zorro \"rojo\""_s << u"Zorro \"rojo\""_s;
    QTest::newRow("typed, flag off") << 901 << true << false << u"Zorro \"rojo\""_s << QString()
                                     << QString() << false << 1 << QString() << QString();
    QTest::newRow("breed moved") << 901 << true << false << u"Especie Dos"_s << u"Raza Uno"_s
                                 << QString() << false << 1 << u"Especie Dos"_s << u"Especie Dos"_s;
}

void TstDbPatientRecord::saveFlow()
{
    QFETCH(qint32, owner);
    QFETCH(bool, active);
    QFETCH(bool, flag);
    QFETCH(QString, species);
    QFETCH(QString, breed);
    QFETCH(QString, box);
    QFETCH(bool, picker);
    QFETCH(int, rows);
    QFETCH(QString, storedSpecies);
    QFETCH(QString, breedSpecies);
    g().bCreacionTiposDesdeFichas = flag;
    const qint64 before = count(u"SELECT COUNT(*) FROM paciente"_s);
    CC_F_Paciente *rec = openRecord(0, owner);
    QVERIFY(rec);
    QCOMPARE(rec->txtFechaAlta_LD->text(), u"15/06/2024"_s);
    QCOMPARE(rec->lblIdCliente->text(), QString::number(owner));
    rec->txtPaciente_TX->setText(u"Nuevo"_s);
    rec->ckActivo_TX->setChecked(active);
    // The breed first: choosing it shows its species, which the case may then change.
    for (auto [cb, t] :
        { std::pair { rec->cboRaza_SR, breed }, std::pair { rec->cboEspecie_SR, species } }) {
        if (t.isEmpty())
            continue;
        const int i = cb->findText(t, Qt::MatchFixedString);
        if (i >= 0) {
            cb->setCurrentIndex(i);
            if (cb == rec->cboRaza_SR)
                rec->cboRaza_SR_LostFocus();
        } else {
            cb->setEditText(t);
        }
    }
    QCOMPARE(rec->cboEspecie_SR->currentText(),
        flag || species.startsWith(u"Especie"_s) ? species : QString());
    ui::TestHook::clear();
    rec->fileSave();
    settle();
    const QString shown = shelltest::shownBoxes();
    if (box.isEmpty())
        QVERIFY2(!shown.contains(u"No puede"_s), qPrintable(shown));
    else
        QVERIFY2(shown.contains(box), qPrintable(shown));
    const bool pickerOpen = shelltest::loadedForm<Kivora::XX_F_Selector>() != nullptr;
    QCOMPARE(pickerOpen, picker);
    QCOMPARE(count(u"SELECT COUNT(*) FROM paciente"_s), before + rows);
    if (rows == 0) {
        QCOMPARE(rec->nPatientId, 0);
        return;
    }
    const QString id = QString::number(rec->nPatientId);
    QVERIFY(rec->nPatientId > 43);
    QCOMPARE(value(u"SELECT CONCAT(sPaciente, '|', nIdCliente, '|', bActivo, '|', sSexo, '|',"
                   u" bRecibeCorreo, '|', dAlta) FROM paciente WHERE nIdPaciente = "_s
                 + id)
                 .toString(),
        u"Nuevo|%1|%2|Macho|1|20240615"_s.arg(owner).arg(active ? 1 : 0));
    QCOMPARE(value(u"SELECT IFNULL(MAX(tipoespecie.sTipoEspecie), '') FROM paciente LEFT JOIN"
                   u" tipoespecie USING (nIdTipoEspecie) WHERE nIdPaciente = "_s
                 + id)
                 .toString(),
        storedSpecies);
    if (!breed.isEmpty())
        QCOMPARE(value(u"SELECT tipoespecie.sTipoEspecie FROM paciente JOIN tiporaza USING"
                       u" (nIdTipoRaza) JOIN tipoespecie ON tipoespecie.nIdTipoEspecie ="
                       u" tiporaza.nIdTipoEspecie WHERE nIdPaciente = "_s
                     + id)
                     .toString(),
            breedSpecies);
    if (flag)
        QCOMPARE(
            count(u"SELECT COUNT(*) FROM tiporaza WHERE sTipoRaza = 'Gris \\\\ O\"Neil'"_s), 1);
    else
        QCOMPARE(count(u"SELECT COUNT(*) FROM tipoespecie WHERE sTipoEspecie LIKE 'Zorro%'"_s), 0);
    QVERIFY(rec->gdPeso->Enabled());
    QVERIFY(shown.isEmpty() || !shown.contains(u"Error"_s));
}

// A save that fails stores nothing, keeps what was typed, and the next save stores one patient.
void TstDbPatientRecord::failedSaveLeavesNothing()
{
    m_demo->db.exec(u"CREATE TRIGGER paciente_falla BEFORE UPDATE ON paciente FOR EACH ROW"
                    u" BEGIN IF NEW.sPaciente = 'Falla' THEN SIGNAL SQLSTATE '45000'"
                    u" SET MESSAGE_TEXT = 'refused'; END IF; END"_s);
    g().bCreacionTiposDesdeFichas = true;
    const qint64 before = count(u"SELECT COUNT(*) FROM paciente"_s);
    CC_F_Paciente *rec = openRecord(0, 901);
    QVERIFY(rec);
    rec->txtPaciente_TX->setText(u"Falla"_s);
    rec->cboEspecie_SR->setEditText(u"Especie Nueva"_s);
    rec->cboRaza_SR->setEditText(u"Raza Nueva"_s);
    rec->txtChip_TX->setText(u"CHIP-1"_s);
    rec->fileSave();
    settle();
    QCOMPARE(count(u"SELECT COUNT(*) FROM paciente"_s), before);
    QCOMPARE(count(u"SELECT COUNT(*) FROM tipoespecie WHERE sTipoEspecie = 'Especie Nueva'"_s), 0);
    QCOMPARE(count(u"SELECT COUNT(*) FROM tiporaza WHERE sTipoRaza = 'Raza Nueva'"_s), 0);
    QCOMPARE(rec->nPatientId, 0);
    QCOMPARE(rec->txtPaciente_TX->text(), u"Falla"_s);
    QCOMPARE(rec->cboEspecie_SR->currentText(), u"Especie Nueva"_s);
    QCOMPARE(rec->cboRaza_SR->currentText(), u"Raza Nueva"_s);
    QCOMPARE(rec->txtChip_TX->text(), u"CHIP-1"_s);
    QCOMPARE(rec->cboEspecie_SR->findText(u"Especie Nueva"_s), -1);
    QVERIFY(!shelltest::shownBoxes().contains(u"Los datos han sido guardados."_s));

    rec->txtPaciente_TX->setText(u"Bien"_s);
    rec->fileSave();
    settle();
    QCOMPARE(count(u"SELECT COUNT(*) FROM paciente"_s), before + 1);
    QCOMPARE(count(u"SELECT COUNT(*) FROM paciente p JOIN tipoespecie e USING (nIdTipoEspecie)"
                   u" JOIN tiporaza r ON r.nIdTipoRaza = p.nIdTipoRaza AND r.nIdTipoEspecie ="
                   u" e.nIdTipoEspecie WHERE p.sPaciente = 'Bien' AND p.sChip = 'CHIP-1' AND"
                   u" e.sTipoEspecie = 'Especie Nueva' AND r.sTipoRaza = 'Raza Nueva'"_s),
        1);
    QCOMPARE(count(u"SELECT COUNT(*) FROM tipoespecie WHERE sTipoEspecie = 'Especie Nueva'"_s), 1);
}

// Typed values survive the owner pick-list closed without a pick; an untouched record shows
// what is stored when it becomes active again.
void TstDbPatientRecord::laterActivationKeepsTyping()
{
    CC_F_Paciente *rec = openRecord(42, 901);
    QVERIFY(rec);
    QCOMPARE(rec->lblUltimaVisita_LD->text(), u"10/03/2024"_s);
    m_demo->db.exec(u"UPDATE paciente SET sColor = 'Pardo' WHERE nIdPaciente = 42"_s);
    m_demo->db.exec(u"INSERT INTO consulta (nIdPaciente, dConsulta) VALUES (42, 20240501)"_s);
    activate(rec);
    QCOMPARE(rec->txtColor_TX->text(), u"Pardo"_s);
    QCOMPARE(rec->lblUltimaVisita_LD->text(), u"01/05/2024"_s);
    QCOMPARE(
        value(u"SELECT dUltimaVisita FROM paciente WHERE nIdPaciente = 42"_s).toInt(), 20240501);

    rec->txtChip_TX->setFocus();
    rec->txtChip_TX->selectAll();
    QTest::keyClicks(rec->txtChip_TX, u"B2"_s);
    QCOMPARE(rec->txtChip_TX->text(), u"B2"_s);
    rec->cmdClientePaciente_Click(0);
    settle();
    Kivora::XX_F_Selector *picker = shelltest::loadedForm<Kivora::XX_F_Selector>();
    QVERIFY(picker);
    QTRY_VERIFY_WITH_TIMEOUT(picker->frm()->FormCurrentState() == OvControls::fcs_Activated, 10000);
    picker->outerWidget()->close();
    settle();
    activate(rec);
    QCOMPARE(rec->txtChip_TX->text(), u"B2"_s);
    QCOMPARE(rec->lblIdCliente->text(), u"901"_s);
    QCOMPARE(value(u"SELECT nIdCliente FROM paciente WHERE nIdPaciente = 42"_s).toInt(), 901);
}

// The pick-list over the record, narrowed to the search text, its first row current.
Kivora::XX_F_Selector *TstDbPatientRecord::openPicker(
    CC_F_Paciente *rec, bool owner, const QString &search)
{
    if (owner)
        rec->cmdClientePaciente_Click(0);
    else
        rec->cmdCentro_Click(0);
    settle();
    Kivora::XX_F_Selector *picker = shelltest::loadedForm<Kivora::XX_F_Selector>();
    if (!picker)
        return nullptr;
    QDeadlineTimer deadline(10000);
    while (picker->frm()->FormCurrentState() != OvControls::fcs_Activated && !deadline.hasExpired())
        QTest::qWait(10);
    picker->txtBusqueda_TX->setText(search);
    picker->listLoad();
    return picker->gd() && picker->gd()->RecordsQy() == 1 ? picker : nullptr;
}

// The owner picked is stored at once; the centre picked waits for the save and survives the
// record's next activation.
void TstDbPatientRecord::pickers()
{
    CC_F_Paciente *rec = openRecord(43, 901);
    QVERIFY(rec);
    Kivora::XX_F_Selector *picker = openPicker(rec, true, u"Marta"_s);
    QVERIFY(picker);
    picker->itemChoose();
    settle();
    activate(rec);
    QCOMPARE(value(u"SELECT nIdCliente FROM paciente WHERE nIdPaciente = 43"_s).toInt(), 2);
    QCOMPARE(rec->lblIdCliente->text(), u"2"_s);
    QCOMPARE(rec->txtNombreCliente_XX->text().trimmed(), u"Marta Ruiz Escobar"_s);

    picker = openPicker(rec, false, u"Activo"_s);
    QVERIFY(picker);
    picker->itemChoose();
    settle();
    activate(rec);
    QCOMPARE(rec->lblIdReferente->text(), u"901"_s);
    QCOMPARE(rec->txtCentro_XX->text(), u"Activo, Ana"_s);
    QCOMPARE(
        value(u"SELECT IFNULL(nIdCeCliente, 0) FROM paciente WHERE nIdPaciente = 43"_s).toInt(), 0);
    rec->fileSave();
    settle();
    QCOMPARE(value(u"SELECT nIdCeCliente FROM paciente WHERE nIdPaciente = 43"_s).toInt(), 901);

    // A key in the owner box opens the picker with that key as its first search.
    int key = 'M';
    int shift = 0;
    rec->txtNombreCliente_XX_KeyDown(key, shift);
    QCOMPARE(g().sFormMessage, u"selector:M"_s);
    shelltest::closeChildWindows();
    settle();
    m_list = openList();
    rec = openRecord(43, 2);
    QVERIFY(rec);
    key = 46;
    rec->txtCentro_XX_KeyDown(key, shift);
    QCOMPARE(rec->lblIdReferente->text(), QString());
    QCOMPARE(rec->txtCentro_XX->text(), QString());
}

// The leaving date, the age, an empty date, and the equine page of an equine patient in any
// language.
void TstDbPatientRecord::fieldRules()
{
    m_demo->db.exec(u"UPDATE paciente SET nIdTipoEspecie = 903, dBaja = 20200101,"
                    u" sCausaBaja = 'Cambio' WHERE nIdPaciente = 43"_s);
    CC_F_Paciente *rec = openRecord(43, 901);
    QVERIFY(rec);
    QVERIFY(rec->tabGral->isTabVisible(3));
    rec->txtNacimiento_LD->setText(u"15/06/2020"_s);
    rec->txtNacimiento_LD_LostFocus();
    QCOMPARE(
        rec->lblEdad->text(), u" "_s + Kivora::AA_M::oUniversal().Time_Elapsed(u"15/06/2020"_s));
    rec->txtNacimiento_LD->clear();
    rec->txtNacimiento_LD_LostFocus();
    QCOMPARE(rec->lblEdad->text(), u" "_s);
    rec->txtFechaBaja_LD->setText(u"01/06/2024"_s);
    rec->txtFechaBaja_LD_LostFocus();
    QCOMPARE(rec->txtCausaBaja_TX->text(), u"Fallecimiento"_s);
    rec->txtFechaBaja_LD->clear();
    rec->fileSave();
    settle();
    // The birth date was empty when loaded and is empty again: it is not written.
    QCOMPARE(value(u"SELECT CONCAT(dBaja, '|', IFNULL(dNacimiento, 0), '|', sCausaBaja) FROM"
                   u" paciente WHERE nIdPaciente = 43"_s)
                 .toString(),
        u"0|0|Fallecimiento"_s);
    QVERIFY(rec->tabGral->isTabVisible(3));
    rec->cboEspecie_SR->setCurrentIndex(rec->cboEspecie_SR->findText(u"Especie Uno"_s));
    rec->fileSave();
    settle();
    QVERIFY(!rec->tabGral->isTabVisible(3));
}

void TstDbPatientRecord::sexWord_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("female");
    QTest::newRow("Hembra") << u"Hembra"_s << true;
    QTest::newRow("Female") << u"Female"_s << true;
    QTest::newRow("Fêmea") << u"Fêmea"_s << true;
    QTest::newRow("Macho") << u"Macho"_s << false;
    QTest::newRow("empty") << QString() << false;
}

void TstDbPatientRecord::sexWord()
{
    QFETCH(QString, stored);
    QFETCH(bool, female);
    m_demo->db.exec(u"UPDATE paciente SET sSexo = '"_s + stored + u"' WHERE nIdPaciente = 43"_s);
    CC_F_Paciente *rec = openRecord(43, 901);
    QVERIFY(rec);
    QCOMPARE(rec->opSexo2_TX->isChecked(), female);
    QCOMPARE(rec->opSexo1_TX->isChecked(), !female);
    QCOMPARE(rec->lblSexo->text(), female ? u"Hembra"_s : u"Macho"_s);
    rec->fileSave();
    settle();
    QCOMPARE(value(u"SELECT sSexo FROM paciente WHERE nIdPaciente = 43"_s).toString(),
        female ? u"Hembra"_s : u"Macho"_s);
}

void TstDbPatientRecord::photo()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString png = dir.filePath(u"foto.png"_s);
    QImage source(300, 200, QImage::Format_RGB32);
    source.fill(Qt::red);
    QVERIFY(source.save(png, "PNG"));
    const QString txt = dir.filePath(u"nota.txt"_s);
    testsupport::writeBytes(txt, "no soy una imagen");

    CC_F_Paciente *rec = openRecord(42, 901);
    QVERIFY(rec);
    const QString temp = g().sPathTemp + u"/MAS000042"_s;
    auto stored = [this] { return count(u"SELECT COUNT(*) FROM pacienteblob WHERE nId = 42"_s); };

    ui::TestHook::pushCancel();
    rec->imageOperations(0);
    QCOMPARE(stored(), 0);
    ui::TestHook::pushText(txt);
    rec->imageOperations(0);
    QVERIFY(shelltest::shownBoxes().contains(u"El archivo no es una imagen."_s));
    QCOMPARE(stored(), 0);
    QVERIFY(rec->imgFoto->pixmap().isNull());

    ui::TestHook::pushText(png);
    rec->imageOperations(0);
    QCOMPARE(stored(), 1);
    QVERIFY(!QFile::exists(temp));
    const QByteArray bytes
        = value(u"SELECT oBlob FROM pacienteblob WHERE nId = 42"_s).toByteArray();
    const QImage jpeg = QImage::fromData(bytes, "JPG");
    QVERIFY(!jpeg.isNull());
    QCOMPARE(jpeg.size(),
        twips::size(CC_F_Paciente::kPhotoWidthTwips, CC_F_Paciente::kPhotoHeightTwips));
    QVERIFY(!rec->imgFoto->pixmap().isNull());

    // Shown again by the next opening of the record.
    shelltest::closeChildWindows();
    settle();
    m_list = openList();
    rec = openRecord(42, 901);
    QVERIFY(rec);
    QVERIFY(!rec->imgFoto->pixmap().isNull());
    QVERIFY(!QFile::exists(temp));

    ui::TestHook::clear();
    ui::TestHook::pushAnswer(ui::vbNo);
    rec->imageOperations(2);
    QCOMPARE(stored(), 1);
    QVERIFY(shelltest::shownBoxes().contains(u"¿Está seguro de eliminar este registro?"_s));
    ui::TestHook::pushAnswer(ui::vbYes);
    rec->imageOperations(2);
    QCOMPARE(stored(), 0);
    QVERIFY(rec->imgFoto->pixmap().isNull());
}

void TstDbPatientRecord::drawing()
{
    const QString leftover = g().sPathTemp + u"/CC000043"_s;
    QVERIFY(QDir().mkpath(g().sPathTemp));
    QImage black(280, 136, QImage::Format_RGB32);
    black.fill(Qt::black);
    QVERIFY(black.save(leftover, "PNG"));
    CC_F_Paciente *other = openRecord(43, 901);
    QVERIFY(other);
    QCOMPARE(other->picDetail_DW->image().pixel(2, 2), QColor(Qt::white).rgb());
    QVERIFY(!QFile::exists(leftover));
    shelltest::closeChildWindows();
    settle();

    m_list = openList();
    CC_F_Paciente *rec = openRecord(42, 901);
    QVERIFY(rec);
    QCOMPARE(rec->drawingTempPath(), g().sPathTemp + u"/CC000042"_s);
    rec->fileSave();
    settle();
    QCOMPARE(count(u"SELECT COUNT(*) FROM pacientedescblob WHERE nId = 42"_s), 0);
    // A stroke of the left button in the pen of the first activation: red, 5 wide.
    platform::PictureBox *box = rec->picDetail_DW;
    auto mouse = [box](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent e(type, at, box->mapToGlobal(at),
            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &e);
    };
    mouse(QEvent::MouseButtonPress, QPoint(20, 20), Qt::LeftButton);
    for (int x = 30; x <= 200; x += 10)
        mouse(QEvent::MouseMove, QPoint(x, 20), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, QPoint(200, 20), Qt::NoButton);
    QVERIFY(box->linesDrawn());
    const QPoint onLine(100, 20);
    QCOMPARE(QColor(box->image().pixel(onLine)), QColor(Qt::red));
    QCOMPARE(QColor(box->image().pixel(onLine + QPoint(0, 2))), QColor(Qt::red));
    rec->fileSave();
    settle();
    QCOMPARE(count(u"SELECT COUNT(*) FROM pacientedescblob WHERE nId = 42"_s), 1);
    QVERIFY(!QFile::exists(rec->drawingTempPath()));
    QVERIFY(!rec->picDetail_DW->linesDrawn());

    shelltest::closeChildWindows();
    settle();
    m_list = openList();
    rec = openRecord(42, 901);
    QVERIFY(rec);
    QCOMPARE(QColor(rec->picDetail_DW->image().pixel(onLine)), QColor(Qt::red));
    QVERIFY(!rec->picDetail_DW->linesDrawn());
}

void TstDbPatientRecord::weights()
{
    CC_F_Paciente *rec = openRecord(42, 901);
    QVERIFY(rec);
    OvControls::Ov_C_Grid &gd = *rec->gdPeso;
    QVERIFY(gd.Enabled());
    // The page of the weights, as the user works on them.
    rec->tabGral->setCurrentIndex(1);
    settle();
    gd.SendData_Db_To_Grid();
    QCOMPARE(gd.RecordsQy(), 1);
    platform::FlexGrid &g2 = *rec->gridPeso;
    const int last = g2.rows() - 1;
    OvControls::GridProbe::selectRow(gd, last);
    g2.setTextMatrix(last, 2, u"01/06/2024"_s);
    g2.setTextMatrix(last, 3, u"13,250"_s);
    g2.setTextMatrix(last, 4, u"segunda"_s);
    OvControls::GridProbe::throwOperation(gd, OvControls::rop_Insert);
    settle();
    const qint32 id = value(
        u"SELECT MAX(nIdPeso) FROM peso WHERE nIdPaciente = 42 AND sObservaciones = 'segunda'"_s)
                          .toInt();
    QVERIFY(id > 2);
    QCOMPARE(value(u"SELECT CONCAT(dPeso, '|', nPeso) FROM peso WHERE nIdPeso = "_s
                 + QString::number(id))
                 .toString(),
        u"20240601|13.25"_s);
    QCOMPARE(gd.nId(), id);
    QCOMPARE(gd.RecordsQy(), 2);

    ui::TestHook::clear();
    ui::TestHook::pushAnswer(ui::vbNo);
    OvControls::GridProbe::throwOperation(gd, OvControls::rop_Delete);
    settle();
    QCOMPARE(count(u"SELECT COUNT(*) FROM peso"_s), 3);
    QVERIFY(shelltest::shownBoxes().contains(u"¿Está seguro de eliminar este registro?"_s));
    QCOMPARE(gd.nId(), id);
    ui::TestHook::pushAnswer(ui::vbYes);
    OvControls::GridProbe::throwOperation(gd, OvControls::rop_Delete);
    settle();
    QCOMPARE(count(u"SELECT COUNT(*) FROM peso WHERE nIdPeso = "_s + QString::number(id)), 0);
    QCOMPARE(count(u"SELECT COUNT(*) FROM peso"_s), 2);
    QCOMPARE(rec->weightsTitle(), u"Peso - Toby"_s);

    // A new patient has no weights until its first save.
    shelltest::closeChildWindows();
    settle();
    m_list = openList();
    rec = openRecord(0, 901);
    QVERIFY(rec);
    QVERIFY(!rec->gdPeso->Enabled());
}

// A new weight row typed in the grid is stored only with its date and its weight.
void TstDbPatientRecord::weightNeedsDateAndWeight()
{
    CC_F_Paciente *rec = openRecord(42, 901);
    QVERIFY(rec);
    rec->tabGral->setCurrentIndex(1);
    settle();
    QApplication::setActiveWindow(rec->outerWidget()->window());
    OvControls::Ov_C_Grid &gd = *rec->gdPeso;
    gd.Focus(true);
    auto stored = [this] { return count(u"SELECT COUNT(*) FROM peso WHERE nIdPaciente = 42"_s); };
    auto type = [&](const QString &text, Qt::Key key) {
        auto *editor = qobject_cast<QLineEdit *>(gd.ControlActive());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, key);
        settle();
    };
    const QString weight = u"4"_s + platform::UserLocale::decimalSeparator() + u"5"_s;
    rec->abPeso_ToolClick(u"bnNew"_s);
    settle();
    QVERIFY(gd.Editing());
    QCOMPARE(stored(), 1);
    type(u"01062024"_s, Qt::Key_Return);
    type(QString(), Qt::Key_Return);
    type(u"sin peso"_s, Qt::Key_Return);
    QCOMPARE(stored(), 1);

    rec->abPeso_ToolClick(u"bnNew"_s);
    settle();
    QVERIFY(gd.Editing());
    type(u"01062024"_s, Qt::Key_Return);
    type(weight, Qt::Key_Return);
    type(u"con peso"_s, Qt::Key_Return);
    QCOMPARE(stored(), 2);
    QCOMPARE(value(u"SELECT CONCAT(dPeso, '|', nPeso) FROM peso WHERE nIdPaciente = 42"
                   u" ORDER BY nIdPeso DESC LIMIT 1"_s)
                 .toString(),
        u"20240601|4.5"_s);
    QCOMPARE(count(u"SELECT COUNT(*) FROM peso WHERE sObservaciones = 'sin peso'"_s), 0);
}

void TstDbPatientRecord::tools_data()
{
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("launched");
    const struct
    {
        const char *tool;
        const char *saved;
        const char *unsaved;
    } rows[] = {
        { "bnAgenda", "dietario 42|901|901", "dietario 0|901|0" },
        { "bnConsultations", "consulta 42", "consulta 0" },
        { "bnArchive", "archivo 42", "archivo 0" },
        { "bnImagesVideos", "imagenvideo 42|0", "imagenvideo 0|0" },
        { "bnQuotation", "presupuesto 42|901|901", "presupuesto 0|901|0" },
        { "bnInvoice", "albaran 42|901|901", "albaran 0|901|0" },
        { "bnReceipt", "factura 42|901|901", "factura 0|901|0" },
        { "bnVaccinations", "vacunacion 42", "vacunacion 0" },
        { "bnDosage", "dosis 42|901", "dosis 0|901" },
        { "bnUnknown", "", "" },
    };
    for (const auto &r : rows) {
        QTest::addRow("%s, saved", r.tool)
            << true << QString::fromUtf8(r.tool) << QString::fromUtf8(r.saved);
        QTest::addRow("%s, new", r.tool)
            << false << QString::fromUtf8(r.tool) << QString::fromUtf8(r.unsaved);
    }
}

void TstDbPatientRecord::tools()
{
    QFETCH(bool, saved);
    QFETCH(QString, tool);
    QFETCH(QString, launched);
    CC_F_Paciente *rec = openRecord(saved ? 42 : 0, 901);
    QVERIFY(rec);
    if (saved)
        rec->cboEmpleado_TX->setCurrentIndex(rec->cboEmpleado_TX->findData(901));
    QCOMPARE(rec->selectedEmployeeId(), saved ? 901 : 0);
    ui::TestHook::clear();
    rec->ab_ToolClick(tool);
    settle();
    QCOMPARE(m_launched, launched.isEmpty() ? QStringList() : QStringList { launched });
    // None of these modules has a window here: the launcher says so.
    QCOMPARE(shelltest::shownBoxes().contains(Kivora::XX_M_Message::messageText(187)),
        !launched.isEmpty());
}

// The label takes the texts on screen, saved or not; no employee chosen gives no phone.
void TstDbPatientRecord::crematoryLabel()
{
    CC_F_Paciente *rec = openRecord(42, 901);
    QVERIFY(rec);
    rec->txtUrna_TX->setText(u"Urna azul"_s);
    rec->txtDomicilio_TX->setText(u"Calle Mayor 1"_s);
    rec->txtCP_TX->setText(u"28001"_s);
    CC_F_Paciente::CrematoryLabelTexts t = rec->crematoryLabelTexts();
    QCOMPARE(t.patient, u"Toby"_s);
    QCOMPARE(t.employee, QString());
    QCOMPARE(t.phone, QString());
    QCOMPARE(t.urn, u"Urna azul"_s);
    QCOMPARE(t.client, u"Activo, Ana"_s);
    QCOMPARE(t.address, u"Calle Mayor 1"_s);
    QCOMPARE(t.zip, u"28001"_s);
    rec->cboCeEmpleado_TX->setCurrentIndex(rec->cboCeEmpleado_TX->findData(901));
    t = rec->crematoryLabelTexts();
    QCOMPARE(t.employee, u"Enfermera Test"_s);
    QCOMPARE(t.phone, u"600900900"_s);
    // The boxes hold no more than their columns.
    QCOMPARE(rec->txtDomicilio_TX->maxLength(), 35);
    QCOMPARE(rec->txtCP_TX->maxLength(), 5);
    QCOMPARE(rec->txtPoblacion_TX->maxLength(), 25);
    QCOMPARE(rec->txtProvincia_TX->maxLength(), 20);
}

// "Ver Cliente" closes the record without its unsaved changes and hands over to the list, which
// opens the client record of its current row; the main window paints again once it shows.
void TstDbPatientRecord::seeClient()
{
    QStringList opened;
    CC_F::clientRecordFactory() = [&opened]() -> platform::Form * {
        opened << u"client %1"_s.arg(g().nCurrentClient);
        // The client record's first activation lets the main window paint again.
        Kivora::AA_M::oUniversal().App_LockWindow(&Kivora::AA_M::mainWindow(), false);
        return nullptr;
    };
    CC_F_Paciente *rec = openRecord(42, 901);
    QVERIFY(rec);
    QPointer<CC_F_Paciente> alive(rec);
    rec->txtChip_TX->setText(u"ZZ"_s);
    rec->ab_ToolClick(u"bnClient"_s);
    settle();
    CC_F::clientRecordFactory() = {};
    QVERIFY(!alive || !alive->isLoaded());
    QCOMPARE(opened.size(), 1);
    QVERIFY(Kivora::AA_M::mainWindow().updatesEnabled());
    QCOMPARE(value(u"SELECT sChip FROM paciente WHERE nIdPaciente = 42"_s).toString(), u"A1"_s);
}

// A consult-only right on the list: nothing of the record can be written.
void TstDbPatientRecord::readOnly()
{
    m_list->frm()->nUserPermission = OvControls::up_readonly;
    CC_F_Paciente *rec = openRecord(42, 901);
    QVERIFY(rec);
    QVERIFY(!rec->fullRights());
    const QList<QWidget *> writing { rec->txtPaciente_TX, rec->txtChip_TX, rec->cboEmpleado_TX,
        rec->txtUrna_TX, rec->equineTexts.first(), rec->ckEsterilizado_TX, rec->txtNotas_TX,
        rec->cmdFotoAdquirir, rec->cmdFotoBorrar, rec->cmdPictureClean, rec->picDetail_DW,
        rec->gridPeso, rec->cmdCentro };
    for (QWidget *w : writing)
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    QVERIFY(!rec->gdPeso->Enabled());
    const QString refused = Kivora::XX_M_Message::messageText(110);
    const qint64 before = count(u"SELECT COUNT(*) FROM paciente WHERE sChip = 'A1'"_s);
    rec->txtChip_TX->setText(u"Z9"_s);
    for (const std::function<void()> &action : std::initializer_list<std::function<void()>> {
             [&] { rec->fileSave(); }, [&] { rec->imageOperations(0); },
             [&] { rec->imageOperations(2); }, [&] { rec->abPeso_ToolClick(u"bnNew"_s); } }) {
        ui::TestHook::clear();
        action();
        settle();
        QCOMPARE(shelltest::shownBoxes().count(refused), 1);
    }
    QCOMPARE(count(u"SELECT COUNT(*) FROM paciente WHERE sChip = 'A1'"_s), before);
    bool ok = true;
    OvControls::eRecOperation op = OvControls::rop_Delete;
    qint32 row = 1;
    qint32 col = 1;
    emit rec->gdPeso->evtRecOperation(op, row, col, ok);
    QVERIFY(!ok);
    QCOMPARE(count(u"SELECT COUNT(*) FROM peso WHERE nIdPaciente = 42"_s), 1);
}

// The prescription label: active products only, for the patient current when the dialog
// opened. The letters open for the patient.
void TstDbPatientRecord::prescription()
{
    CC_F_Paciente *rec = openRecord(42, 901);
    QVERIFY(rec);
    rec->ab_ToolClick(u"bnPrescriptionLabel"_s);
    settle();
    Kivora::CC_F_PacientePresc *presc = shelltest::loadedForm<Kivora::CC_F_PacientePresc>();
    QVERIFY(presc);
    QTRY_VERIFY_WITH_TIMEOUT(presc->frm()->FormCurrentState() == OvControls::fcs_Activated, 10000);
    QCOMPARE(presc->Caption(), u"Etiqueta de Prescripción"_s);
    QCOMPARE(presc->patient(), 42);
    QCOMPARE(presc->txtFecha_LD->text(), u"15/06/2024"_s);
    QVERIFY(presc->cboProductoServicio_SN->findText(u"Amoxicilina Test"_s) >= 0);
    QCOMPARE(presc->cboProductoServicio_SN->findText(u"Consulta Test"_s), -1);
    QCOMPARE(presc->cboProductoServicio_SN->findText(u"Retirado Test"_s), -1);
    QCOMPARE(presc->productName(), QString());
    presc->cboProductoServicio_SN->setEditText(u"Amoxicilina Test"_s);
    QCOMPARE(presc->productName(), u"Amoxicilina Test"_s);
    g().nCurrentPatient = 2;
    QCOMPARE(presc->patient(), 42);
    shelltest::closeChildWindows();
    settle();

    // The letters about the patient.
    m_list = openList();
    rec = openRecord(42, 901);
    QVERIFY(rec);
    rec->ab_ToolClick(u"bnDocuments"_s);
    settle();
    const bool docs = shelltest::loadedForm<Kivora::XX_F_Docs>() != nullptr;
    QVERIFY(docs);
}

QTEST_MAIN(TstDbPatientRecord)
#include "tst_db_patient_record.moc"
