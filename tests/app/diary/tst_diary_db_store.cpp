// The event store on the demo database: what each view loads with and without the branch
// limit, what the calendar is given, saves with texts that must arrive unchanged, and a drag
// that keeps another workstation's edit.
#include "diary_fixture.h"
#include "test_helpers.h"

#include "DI_M.h"

#include "platform/core/os/Clock.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/calendar/Calendar.h"
#include "platform/widgets/calendar/DatePicker.h"
#include "platform/widgets/ui/Bar.h"

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;
using Kivora::DI_F;
using Kivora::AA_M::g;
namespace DI_M = Kivora::DI_M;

namespace {

QList<qint64> loadedIds(DI_F *w)
{
    QList<qint64> ids;
    for (const platform::CalendarEvent &e : w->pData().events())
        ids << e.id;
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

class TstDiaryDbStore final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void loadsPerView_data();
    void loadsPerView();
    void whatTheCalendarShows();
    void unreadableRowLoggedOnce();
    void savesOneRowWithItsTexts();
    void newIdIsTheServers();
    void dragKeepsAnotherEdit();
    void deletionGoesAtOnce();
    void lockStopsDrags();
    void parameterSetsTheGlobals();

private:
    std::unique_ptr<shelltest::DemoDatabase> m_demo;
    std::unique_ptr<testsupport::Installation> m_inst;
};

void TstDiaryDbStore::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
}

void TstDiaryDbStore::cleanupTestCase()
{
    shelltest::resetProgram();
    m_demo.reset();
}

void TstDiaryDbStore::init()
{
    diarytest::eventsFixture(m_demo->db);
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
    platform::ui::TestHook::clear();
    DI_M::resetCurrentEvent();
}

void TstDiaryDbStore::cleanup()
{
    shelltest::closeChildWindows();
    diarytest::settle();
    QVERIFY2(shelltest::ends().isEmpty(),
        testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s)).right(600).constData());
    Kivora::XX_M_Module::clearWindows();
    platform::Clock::reset();
    shelltest::resetProgram();
    m_inst.reset();
}

void TstDiaryDbStore::loadsPerView_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<QDate>("picked");
    QTest::addColumn<bool>("branchOnly");
    QTest::addColumn<QList<qint64>>("ids");
    const QDate monday(2011, 3, 7);
    const QList<qint64> week { 1, 2, 3, 4, 5, 6 };
    const QList<qint64> weekOwnBranch { 1, 2, 3, 4, 5 };
    for (const bool branch : { false, true }) {
        const char *b = branch ? " own branch" : " every branch";
        const QList<qint64> &w = branch ? weekOwnBranch : week;
        auto row = [&](const char *name, int days, QDate picked, QList<qint64> ids) {
            QTest::newRow(qPrintable(QString::fromUtf8(name) + QString::fromUtf8(b)))
                << days << picked << branch << ids;
        };
        row("day", 1, monday, w);
        row("work week", 5, monday.addDays(2), w);
        row("week", 7, monday.addDays(3), w);
        // The month grid from Monday 28 February: its 42 days.
        QList<qint64> month = w;
        month << 10;
        row("month", 31, monday, month);
        row("day after", 1, monday.addDays(1), { 4 });
        // Years later the multi-day event is loaded still.
        row("a week of 2024", 5, QDate(2024, 3, 4), { 4, 9 });
    }
}

void TstDiaryDbStore::loadsPerView()
{
    QFETCH(int, days);
    QFETCH(QDate, picked);
    QFETCH(bool, branchOnly);
    QFETCH(QList<qint64>, ids);
    g().bUnDietarioPorSuc = branchOnly;
    DI_F *w = diarytest::openDiary();
    QVERIFY(w);
    w->DatePicker1_NA->setSelectedDate(picked);
    w->setView(days);
    QCOMPARE(loadedIds(w), ids);
    QCOMPARE(shelltest::shownBoxes(), QString());
}

void TstDiaryDbStore::whatTheCalendarShows()
{
    DI_F *w = diarytest::openDiary();
    QVERIFY(w);
    w->DatePicker1_NA->setSelectedDate(QDate(2011, 3, 7));
    w->setView(7);
    const platform::CalendarData &d = w->pData();
    QVERIFY(d.event(1) && d.event(2) && d.event(3) && d.event(5));
    QCOMPARE(d.event(1)->startTime, (platform::CalendarTime { QDate(2011, 3, 7), QTime(0, 0) }));
    QCOMPARE(d.event(1)->endTime.time, QTime(23, 59));
    QCOMPARE(d.event(2)->startTime.time, QTime(9, 30));
    QCOMPARE(d.event(3)->startTime.time, QTime(0, 0));
    QCOMPARE(d.event(3)->endTime.time, QTime(0, 0));
    // A private event shows the prefix of its client and patient, never its description.
    QCOMPARE(d.event(5)->body, u"(Ruiz, Ana/Toby)\r\n"_s);
    QVERIFY(d.event(5)->privateFlag);
    QCOMPARE(d.event(2)->body, u"d2"_s);
    QCOMPARE(d.event(2)->label, 2);
    QCOMPARE(d.event(2)->scheduleId, 1);
    // One column for the one shown group; the hidden group's events are in none.
    QCOMPARE(w->Calendar_NN->columnCount(), 1);
}

void TstDiaryDbStore::unreadableRowLoggedOnce()
{
    // A row no earlier load of this run has met.
    m_demo->db.exec(u"INSERT INTO dietarioevento (nIdDietarioEvento, sInicio, sFin) VALUES"
                    u" (11, '07/03/2011 10:00', '07/03/2011 1O:30')"_s);
    DI_F *w = diarytest::openDiary();
    QVERIFY(w);
    w->DatePicker1_NA->setSelectedDate(QDate(2011, 3, 7));
    w->setView(5);
    w->setView(7);
    QVERIFY(!w->pData().event(11));
    QVERIFY(!w->pData().event(8));
    QVERIFY(!w->pData().event(7));
    QVERIFY(w->pData().event(2));
    const QByteArray log = testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s));
    QCOMPARE(log.count("dietarioevento 11 "), 1);
    QVERIFY(!log.contains("dietarioevento 7 "));
}

void TstDiaryDbStore::savesOneRowWithItsTexts()
{
    DI_F *w = diarytest::openDiary();
    QVERIFY(w);
    const QString subject = u"O'Brien \\ [urgente]"_s;
    const QString description = u"línea 1\r\nit's \\n [x]"_s;
    DI_M::EventRecord &r = DI_M::currentEvent();
    r.nIdCliente = u"90001"_s;
    r.nIdPaciente = u"90002"_s;
    r.sCliente = u"Ruiz, Ana"_s;
    r.sPaciente = u"Toby"_s;
    r.sInicio = u"08/03/2011 10:00"_s;
    r.sFin = u"08/03/2011 10:30"_s;
    r.sAsunto = subject;
    r.mDescripcion = u"(Ruiz, Ana/Toby)\r\n"_s + description;
    r.sLugar = u"Sala [2]"_s;
    r.nIdTipoGrupoDietario = u"1"_s;
    qint32 id = 0;
    const qint32 first = DI_M::save_one_event(id);
    QVERIFY(first > 0);
    QCOMPARE(id, first);
    r.sAsunto = subject + u" bis"_s;
    QCOMPARE(DI_M::save_one_event(id), first);
    auto &db = m_demo->db;
    QCOMPARE(
        db.value(u"SELECT COUNT(*) FROM dietarioevento WHERE sAsunto LIKE 'O''Brien%'"_s).toInt(),
        1);
    const QString where
        = u" FROM dietarioevento WHERE nIdDietarioEvento = "_s + QString::number(id);
    QCOMPARE(db.value(u"SELECT sAsunto"_s + where).toString(), subject + u" bis"_s);
    QCOMPARE(db.value(u"SELECT mDescripcion"_s + where).toString(), description);
    QCOMPARE(db.value(u"SELECT sLugar"_s + where).toString(), u"Sala [2]"_s);
    QCOMPARE(db.value(u"SELECT nIdSucursal"_s + where).toInt(), 1);
    QCOMPARE(db.value(u"SELECT nIdCliente"_s + where).toInt(), 90001);
    // Loaded back, the record holds what was written.
    DI_M::resetCurrentEvent();
    DI_M::load_one_event(id);
    QCOMPARE(DI_M::currentEvent().sAsunto, subject + u" bis"_s);
    QCOMPARE(DI_M::currentEvent().mDescripcion, description);
    // An id without a row changes nothing.
    DI_M::load_one_event(99999);
    QCOMPARE(DI_M::currentEvent().sAsunto, subject + u" bis"_s);
}

// The id handed back is the row this save made, whatever other rows appear meanwhile.
void TstDiaryDbStore::newIdIsTheServers()
{
    DI_F *w = diarytest::openDiary();
    QVERIFY(w);
    auto &db = m_demo->db;
    // Another workstation's rows, above and below.
    db.exec(u"INSERT INTO dietarioevento (nIdDietarioEvento, sInicio, sFin, sAsunto) VALUES"
            u" (500, '09/03/2011 10:00', '09/03/2011 11:00', 'Otra')"_s);
    DI_M::EventRecord &r = DI_M::currentEvent();
    r.sInicio = u"09/03/2011 12:00"_s;
    r.sFin = u"09/03/2011 12:30"_s;
    r.sAsunto = u"Mía"_s;
    qint32 id = 0;
    DI_M::save_one_event(id);
    db.exec(u"INSERT INTO dietarioevento (nIdDietarioEvento, sInicio, sFin, sAsunto) VALUES"
            u" (900, '09/03/2011 10:00', '09/03/2011 11:00', 'Después')"_s);
    QCOMPARE(db.value(u"SELECT sAsunto FROM dietarioevento WHERE nIdDietarioEvento = "_s
                   + QString::number(id))
                 .toString(),
        u"Mía"_s);
    QVERIFY(id > 500 && id < 900);
}

void TstDiaryDbStore::dragKeepsAnotherEdit()
{
    DI_F *w = diarytest::openDiary();
    QVERIFY(w);
    w->DatePicker1_NA->setSelectedDate(QDate(2011, 3, 7));
    w->setView(7);
    QVERIFY(w->pData().event(5));
    platform::CalendarEvent moved = *w->pData().event(5);
    // Another workstation changes the subject after this one loaded the week.
    m_demo->db.exec(
        u"UPDATE dietarioevento SET sAsunto = 'Cambiada', sLugar = 'Sala 3' WHERE nIdDietarioEvento = 5"_s);
    moved.startTime = { QDate(2011, 3, 8), QTime(0, 0) };
    moved.endTime = { QDate(2011, 3, 8), QTime(9, 30) };
    moved.scheduleId = 2;
    moved.subject = u"Privada"_s;
    g().nIdSucursal = 2;
    DI_M::modify_one_event(moved);
    auto &db = m_demo->db;
    const QString where = u" FROM dietarioevento WHERE nIdDietarioEvento = 5"_s;
    QCOMPARE(db.value(u"SELECT sInicio"_s + where).toString(), u"08/03/2011"_s);
    QCOMPARE(db.value(u"SELECT sFin"_s + where).toString(), u"08/03/2011 9:30:00"_s);
    QCOMPARE(db.value(u"SELECT sAsunto"_s + where).toString(), u"Cambiada"_s);
    QCOMPARE(db.value(u"SELECT sLugar"_s + where).toString(), u"Sala 3"_s);
    QCOMPARE(db.value(u"SELECT mDescripcion"_s + where).toString(), u"secreto"_s);
    QCOMPARE(db.value(u"SELECT nIdTipoGrupoDietario"_s + where).toInt(), 2);
    QCOMPARE(db.value(u"SELECT nIdSucursal"_s + where).toInt(), 2);
    QCOMPARE(db.value(u"SELECT nIdCliente"_s + where).toInt(), 90001);
    // The week was loaded again: the calendar holds the new times.
    QVERIFY(w->pData().event(5));
    QCOMPARE(w->pData().event(5)->startTime.date, QDate(2011, 3, 8));
    // A row deleted elsewhere is not made again by a drag.
    m_demo->db.exec(u"DELETE FROM dietarioevento WHERE nIdDietarioEvento = 2"_s);
    platform::CalendarEvent gone = *w->pData().event(2);
    gone.startTime.time = QTime(10, 0);
    DI_M::modify_one_event(gone);
    QCOMPARE(
        db.value(u"SELECT COUNT(*) FROM dietarioevento WHERE nIdDietarioEvento = 2"_s).toInt(), 0);
    QVERIFY(!w->pData().event(2));
}

void TstDiaryDbStore::deletionGoesAtOnce()
{
    DI_F *w = diarytest::openDiary();
    QVERIFY(w);
    w->DatePicker1_NA->setSelectedDate(QDate(2011, 3, 7));
    w->setView(7);
    QVERIFY(w->pData().event(2));
    DI_M::delete_one_event(*w->pData().event(2));
    QCOMPARE(m_demo->db.value(u"SELECT COUNT(*) FROM dietarioevento WHERE nIdDietarioEvento = 2"_s)
                 .toInt(),
        0);
    QVERIFY(!w->pData().event(2));
    QVERIFY(w->pData().event(1));
}

// While bnLock is down a drag does nothing; released, the status panel says so and a drag
// writes the new times at once.
void TstDiaryDbStore::lockStopsDrags()
{
    DI_F *w = diarytest::openDiary();
    QVERIFY(w);
    w->DatePicker1_NA->setSelectedDate(QDate(2011, 3, 7));
    w->setView(1);
    platform::Calendar *c = w->Calendar_NN;
    c->scrollToTime(QTime(9, 0));
    diarytest::settle();
    auto drag = [c] {
        const QRect box = c->eventRects(2).value(0);
        QVERIFY(!box.isEmpty());
        const QPoint from = box.center();
        const QPoint to = c->slotRect(QDate(2011, 3, 7), 0, QTime(11, 0)).center();
        QVERIFY(c->viewport()->rect().contains(to));
        QTest::mousePress(c->viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(c->viewport(), from + QPoint(0, 15));
        QTest::mouseMove(c->viewport(), to);
        QTest::mouseRelease(c->viewport(), Qt::LeftButton, {}, to);
    };
    auto start = [this] {
        return m_demo->db.value(u"SELECT sInicio FROM dietarioevento WHERE nIdDietarioEvento = 2"_s)
            .toString();
    };
    drag();
    QCOMPARE(start(), u"07/03/2011 9:30:00"_s);
    QCOMPARE(w->pData().event(2)->startTime.time, QTime(9, 30));

    w->ab->click(u"bnLock"_s);
    QVERIFY(w->frm()->Status_Panel_Get(0).contains(u"Ahora puede arrastrar citas"_s)
        || w->frm()->Status_Panel_Get(1).contains(u"Ahora puede arrastrar citas"_s));
    drag();
    const platform::CalendarEvent *moved = w->pData().event(2);
    QVERIFY(moved);
    QVERIFY(moved->startTime.time > QTime(10, 0));
    QCOMPARE(start(), DI_M::storedText(moved->startTime.date, moved->startTime.time));
    QVERIFY(start().endsWith(u":00"_s));
    QCOMPARE(shelltest::shownBoxes(), QString());
}

void TstDiaryDbStore::parameterSetsTheGlobals()
{
    g().nCurrentPatient = 1;
    g().nCurrentClient = 1;
    DI_F *w = diarytest::openDiary(u"12|7|3"_s);
    QVERIFY(w);
    QCOMPARE(g().nCurrentPatient, 12);
    QCOMPARE(g().nCurrentClient, 7);
    QCOMPARE(g().nCurrentEmployee, 3);
    shelltest::closeChildWindows();
    diarytest::settle();
    QVERIFY(diarytest::openDiary());
    QCOMPARE(g().nCurrentPatient, 0);
    QCOMPARE(g().nCurrentClient, 0);
    QCOMPARE(g().nCurrentEmployee, 0);
}

QTEST_MAIN(TstDiaryDbStore)
#include "tst_diary_db_store.moc"
