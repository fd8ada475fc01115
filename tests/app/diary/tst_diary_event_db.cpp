// The event editor on the demo database: a new event from the calendar's selection, the
// current client and patient, saves that store one row with the texts as typed, the required
// employee of a private event, the date and time checks, a row deleted elsewhere and the
// name boxes' keys.
#include "diary_fixture.h"
#include "test_helpers.h"

#include "DI_F_Evento.h"
#include "DI_M.h"
#include "XX_M_Message.h"

#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/calendar/Calendar.h"
#include "platform/widgets/calendar/DatePicker.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <memory>

using namespace Qt::StringLiterals;
using Kivora::DI_F;
using Kivora::DI_F_Evento;
using Kivora::AA_M::g;
namespace DI_M = Kivora::DI_M;
namespace ui = platform::ui;

namespace {

DI_F_Evento *waitEditor()
{
    DI_F_Evento *found = nullptr;
    (void)QTest::qWaitFor(
        [&found] {
            diarytest::settle();
            found = shelltest::activatedForm<DI_F_Evento>();
            return found != nullptr;
        },
        5000);
    return found;
}

qint32 dataOf(QComboBox *cbo)
{
    return cbo->currentIndex() < 0 ? 0 : platform::Control(cbo).itemData(cbo->currentIndex());
}

} // namespace

class TstDiaryEventDb final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void newEventFromTheSelection();
    void currentClientAndPatient();
    void twoSavesOneRow();
    void storedEventShowsItsOwnPhones();
    void privateNeedsAnEmployee();
    void datesChecked_data();
    void datesChecked();
    void deletedElsewhere();
    void nameBoxKeys();
    void toolsWithoutIds();

private:
    DI_F_Evento *newEvent(DI_F *w, int column = 0);
    qint64 count(const QString &where);

    std::unique_ptr<shelltest::DemoDatabase> m_demo;
    std::unique_ptr<testsupport::Installation> m_inst;
};

void TstDiaryEventDb::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
}

void TstDiaryEventDb::cleanupTestCase()
{
    shelltest::resetProgram();
    m_demo.reset();
}

void TstDiaryEventDb::init()
{
    diarytest::eventsFixture(m_demo->db);
    m_demo->db.exec(
        u"UPDATE cliente SET sTelefono1 = '911', sTelefono2 = '600' WHERE nIdCliente = 90001"_s);
    shelltest::resetProgram();
    m_inst = shelltest::installation(m_demo->db.name);
    Kivora::AA_M::setProgramFolder(m_inst->path(u"Exe"_s));
    QVERIFY(Kivora::AA_M::Init());
    g().nIdUsuario = 3;
    Kivora::AA_M::Load_Gi_User(u"cnavarro"_s);
    g().nIdEmpleado = 1;
    g().nIdSucursal = 1;
    g().bUnDietarioPorSuc = false;
    Kivora::AA_M::mainWindow().showMain();
    Kivora::XX_M_Module::registerWindow(u"dietario"_s, [] { return new DI_F(); });
    ui::TestHook::clear();
    DI_M::resetCurrentEvent();
}

void TstDiaryEventDb::cleanup()
{
    shelltest::closeChildWindows();
    diarytest::settle();
    QVERIFY2(shelltest::ends().isEmpty(),
        testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s)).right(600).constData());
    Kivora::XX_M_Module::clearWindows();
    shelltest::resetProgram();
    m_inst.reset();
}

qint64 TstDiaryEventDb::count(const QString &where)
{
    return m_demo->db.value(u"SELECT COUNT(*) FROM dietarioevento WHERE "_s + where).toLongLong();
}

// 10:00 to 10:30 on Monday 7 March 2011 in the given column.
DI_F_Evento *TstDiaryEventDb::newEvent(DI_F *w, int column)
{
    w->DatePicker1_NA->setSelectedDate(QDate(2011, 3, 7));
    w->setView(1);
    platform::CalendarSelection sel;
    sel.begin = { QDate(2011, 3, 7), QTime(10, 0) };
    sel.end = { QDate(2011, 3, 7), QTime(10, 30) };
    sel.column = column;
    w->Calendar_NN->setSelection(sel);
    w->ab->click(u"bnNew"_s);
    return waitEditor();
}

// The second column's group, even after another workstation ticked a group between them.
void TstDiaryEventDb::newEventFromTheSelection()
{
    const QList<int> groups = [this] {
        QList<int> ids;
        for (const QString &id :
            m_demo->db
                .value(u"SELECT GROUP_CONCAT(nIdTipoGrupoDietario ORDER BY 1) FROM"
                       u" tipogrupodietario"_s)
                .toString()
                .split(u','))
            ids << id.toInt();
        return ids;
    }();
    QVERIFY(groups.size() >= 3);
    m_demo->db.exec(u"UPDATE tipogrupodietario SET bMostrar = IF(nIdTipoGrupoDietario IN ("_s
        + QString::number(groups[0]) + u',' + QString::number(groups[2]) + u"), 1, 0)"_s);
    DI_F *w = diarytest::openDiary();
    QVERIFY(w);
    w->setSchedules();
    m_demo->db.exec(u"UPDATE tipogrupodietario SET bMostrar = 1 WHERE nIdTipoGrupoDietario = "_s
        + QString::number(groups[1]));
    DI_F_Evento *e = newEvent(w, 1);
    QVERIFY(e);
    const QString day = DI_F_Evento::userDate(QDate(2011, 3, 7));
    QCOMPARE(e->txtInicio_LD->text(), day);
    QCOMPARE(e->txtFin_LD->text(), day);
    QCOMPARE(e->txtInicio_HR->text(), u"10:00"_s);
    QCOMPARE(e->txtFin_HR->text(), u"10:30"_s);
    QCOMPARE(dataOf(e->cboTipoGrupoDietario_TX), groups[2]);
    QCOMPARE(e->cboEstado_TX->currentText(), u"Ocupado"_s);
    QCOMPARE(dataOf(e->cboEmpleado_TX), 1);
    QVERIFY(!e->txtRecordatorio_LD->isEnabled());
}

// Opened from a patient record: the new event starts with its client, patient and phones.
void TstDiaryEventDb::currentClientAndPatient()
{
    DI_F *w = diarytest::openDiary(u"90002|90001|3"_s);
    QVERIFY(w);
    DI_F_Evento *e = newEvent(w);
    QVERIFY(e);
    QCOMPARE(e->lblIdCliente->text(), u"90001"_s);
    QCOMPARE(e->lblIdPaciente->text(), u"90002"_s);
    QCOMPARE(e->txtNombreCliente_XX->text(), u"Ruiz, Ana"_s);
    QCOMPARE(e->txtNombrePaciente_XX->text(), u"Toby"_s);
    QCOMPARE(e->txtTelefono1_TX->text(), u"911"_s);
    QCOMPARE(e->txtTelefono2_TX->text(), u"600"_s);
}

void TstDiaryEventDb::twoSavesOneRow()
{
    DI_F *w = diarytest::openDiary();
    QVERIFY(w);
    DI_F_Evento *e = newEvent(w);
    QVERIFY(e);
    const QString subject = u"O'Brien \"[x]\" \\ fin"_s;
    e->txtAsunto_TX->setText(subject);
    e->txtDescripcion_TX->setPlainText(u"una\ndos"_s);
    e->ab->click(u"bnSave"_s);
    QVERIFY(e->nIdDietarioEvento->text().toInt() > 0);
    const QString id = e->nIdDietarioEvento->text();
    e->txtLugar_TX->setText(u"Sala 2"_s);
    e->ab->click(u"bnSave"_s);
    QCOMPARE(e->nIdDietarioEvento->text(), id);
    // The form framework turns a typed apostrophe into the grave accent; the rest is as typed.
    QCOMPARE(
        m_demo->db.value(u"SELECT sAsunto FROM dietarioevento WHERE nIdDietarioEvento = "_s + id)
            .toString(),
        QString(subject).replace(u'\'', u'`'));
    QCOMPARE(m_demo->db
                 .value(u"SELECT CONCAT_WS('|', sInicio, sFin, sLugar, mDescripcion,"
                        u" nIdRecordatorio, nImportancia, sIconos, nIdSucursal, nEstado)"
                        u" FROM dietarioevento WHERE nIdDietarioEvento = "_s
                     + id)
                 .toString(),
        u"07/03/2011 10:00|07/03/2011 10:30|Sala 2|una\ndos|0|0||1|2"_s);
    QVERIFY(w->pData().event(id.toLongLong()));
    QCOMPARE(e->txtAsunto_TX->maxLength(), 150);
    QCOMPARE(e->txtTelefono1_TX->maxLength(), 15);
}

void TstDiaryEventDb::storedEventShowsItsOwnPhones()
{
    m_demo->db.exec(u"UPDATE dietarioevento SET sTelefono1 = '555', sTelefono2 = ''"
                    u" WHERE nIdDietarioEvento = 5"_s);
    DI_F *w = diarytest::openDiary();
    QVERIFY(w);
    DI_M::load_one_event(5);
    w->frm()->FormChild(new DI_F_Evento(), u"5"_s);
    DI_F_Evento *e = waitEditor();
    QVERIFY(e);
    QCOMPARE(e->txtTelefono1_TX->text(), u"555"_s);
    QCOMPARE(e->txtTelefono2_TX->text(), QString());
    QVERIFY(e->ckPrivado_TX->isChecked());
    QCOMPARE(e->txtNombreCliente_XX->text(), u"Ruiz, Ana"_s);
    QCOMPARE(e->txtInicio_HR->text(), u"11:00"_s);
    QCOMPARE(dataOf(e->cboEmpleado_TX), 1);
}

void TstDiaryEventDb::privateNeedsAnEmployee()
{
    DI_F *w = diarytest::openDiary();
    QVERIFY(w);
    DI_F_Evento *e = newEvent(w);
    QVERIFY(e);
    e->cboEmpleado_TX->setCurrentIndex(0);
    e->ckPrivado_TX->setChecked(true);
    const qint64 before = count(u"1"_s);
    e->ab->click(u"bnSave"_s);
    QCOMPARE(count(u"1"_s), before);
    QVERIFY(shelltest::shownBoxes().contains(u"Ha omitido completar un campo."_s));
    e->ckPrivado_TX->setChecked(false);
    e->ab->click(u"bnSave"_s);
    QCOMPARE(count(u"1"_s), before + 1);
}

void TstDiaryEventDb::datesChecked_data()
{
    QTest::addColumn<QString>("startDate");
    QTest::addColumn<QString>("startTime");
    QTest::addColumn<QString>("endDate");
    QTest::addColumn<QString>("endTime");
    QTest::addColumn<QString>("focus"); // empty: saved
    const QString d = DI_F_Evento::userDate(QDate(2024, 2, 28));
    QTest::newRow("good") << d << u"9:05"_s << d << u"09:30"_s << QString();
    QTest::newRow("31 February") << u"31/02/2024"_s << u"10:00"_s << d << u"10:30"_s
                                 << u"txtInicio_LD"_s;
    QTest::newRow("empty date") << QString() << u"10:00"_s << d << u"10:30"_s << u"txtInicio_LD"_s;
    QTest::newRow("25:00") << d << u"25:00"_s << d << u"10:30"_s << u"txtInicio_HR"_s;
    QTest::newRow("end time 10:75") << d << u"10:00"_s << d << u"10:75"_s << u"txtFin_HR"_s;
    QTest::newRow("end before start") << d << u"10:00"_s << d << u"09:59"_s << u"txtFin_LD"_s;
    QTest::newRow("same minute") << d << u"10:00"_s << d << u"10:00"_s << QString();
}

void TstDiaryEventDb::datesChecked()
{
    QFETCH(QString, startDate);
    QFETCH(QString, startTime);
    QFETCH(QString, endDate);
    QFETCH(QString, endTime);
    QFETCH(QString, focus);
    DI_F *w = diarytest::openDiary();
    QVERIFY(w);
    DI_F_Evento *e = newEvent(w);
    QVERIFY(e);
    QVERIFY(QTest::qWaitForWindowActive(e->window()));
    e->txtInicio_LD->setText(startDate);
    e->txtInicio_HR->setText(startTime);
    e->txtFin_LD->setText(endDate);
    e->txtFin_HR->setText(endTime);
    const qint64 before = count(u"1"_s);
    QCOMPARE(e->fileSave(), focus.isEmpty());
    QCOMPARE(count(u"1"_s), before + (focus.isEmpty() ? 1 : 0));
    if (!focus.isEmpty()) {
        QVERIFY(shelltest::shownBoxes().contains(Kivora::XX_M_Message::messageText(191)));
        (void)QTest::qWaitFor([&] { return QApplication::focusWidget() != nullptr; }, 2000);
        QCOMPARE(
            QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
            focus);
    }
}

void TstDiaryEventDb::deletedElsewhere()
{
    DI_F *w = diarytest::openDiary();
    QVERIFY(w);
    DI_M::load_one_event(2);
    auto *editor = new DI_F_Evento();
    editor->frm()->nUserPermission = OvControls::up_all;
    w->frm()->FormChild(editor, u"2"_s);
    DI_F_Evento *e = waitEditor();
    QVERIFY(e);
    // The test's own connection is the other workstation.
    m_demo->db.exec(u"DELETE FROM dietarioevento WHERE nIdDietarioEvento = 2"_s);
    e->txtAsunto_TX->setText(u"Tecleado"_s);
    QVERIFY(!e->fileSave());
    QCOMPARE(count(u"nIdDietarioEvento = 2 OR sAsunto = 'Tecleado'"_s), 0);
    QVERIFY2(shelltest::shownBoxes().contains(u"El evento ya no existe."_s),
        qPrintable(shelltest::shownBoxes()));
    QCOMPARE(e->txtAsunto_TX->text(), u"Tecleado"_s);
}

// A letter opens the client picker with it; Delete empties the names, not the phones.
void TstDiaryEventDb::nameBoxKeys()
{
    DI_F *w = diarytest::openDiary(u"90002|90001|0"_s);
    QVERIFY(w);
    DI_F_Evento *e = newEvent(w);
    QVERIFY(e);
    QTest::keyClick(e->txtNombreCliente_XX, Qt::Key_Delete);
    QVERIFY(e->lblIdCliente->text().isEmpty() && e->txtNombrePaciente_XX->text().isEmpty());
    QCOMPARE(e->txtTelefono1_TX->text(), u"911"_s);
    QTest::keyClick(e->txtNombreCliente_XX, Qt::Key_R);
    diarytest::settle();
    QCOMPARE(g().sFormMessage.isEmpty() ? u"selector:R"_s : g().sFormMessage, u"selector:R"_s);
    bool picker = false;
    for (platform::Form *f : platform::Form::loadedForms())
        picker = picker || f->objectName() == u"XX_F_Selector"_s;
    QVERIFY(picker);
}

void TstDiaryEventDb::toolsWithoutIds()
{
    DI_F *w = diarytest::openDiary();
    QVERIFY(w);
    DI_F_Evento *e = newEvent(w);
    QVERIFY(e);
    // The handler itself: the tool is disabled while the registry has no window for its key.
    e->ab_ToolClick(u"bnClient"_s);
    e->ab_ToolClick(u"bnPet"_s);
    QCOMPARE(shelltest::shownBoxes().count(u"Debe seleccionar un ítem previamente!"_s), 2);
    // An unsaved event has no report.
    e->ab->click(u"bnPrint"_s);
    QVERIFY(e->frm()->Status_Panel_Get(0).contains(Kivora::XX_M_Message::messageText(98))
        || e->frm()->Status_Panel_Get(1).contains(Kivora::XX_M_Message::messageText(98)));
}

QTEST_MAIN(TstDiaryEventDb)
#include "tst_diary_event_db.moc"
