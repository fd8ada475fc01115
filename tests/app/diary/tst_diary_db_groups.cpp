// The diary's groups: the check-box list and the calendar's columns, the ticks a user gives
// and the one refused, the ticks the window sets itself, and a practice without groups.
#include "diary_fixture.h"
#include "test_helpers.h"

#include "AB_F.h"

#include "platform/core/os/Clock.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/calendar/Calendar.h"
#include "platform/widgets/ui/Bar.h"

#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <memory>

using namespace Qt::StringLiterals;
using Kivora::DI_F;
using Kivora::AA_M::g;

namespace {

QStringList ticked(DI_F *w)
{
    QStringList out;
    for (int i = 0; i < w->lstGrupo_NN->count(); ++i) {
        if (w->lstGrupo_NN->item(i)->checkState() == Qt::Checked)
            out << w->lstGrupo_NN->item(i)->text();
    }
    return out;
}

QStringList columns(DI_F *w)
{
    QStringList out;
    for (const platform::CalendarResource &r : w->Calendar_NN->resources())
        out << r.name + u"="_s + QString::number(r.scheduleIds.value(0));
    return out;
}

// A tick as the user gives it: on an enabled list, the item's check state.
void tick(DI_F *w, const QString &group, bool on)
{
    const auto found = w->lstGrupo_NN->findItems(group, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    found.first()->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

} // namespace

class TstDiaryDbGroups final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void shownGroupIsTheOneColumn();
    void tickAddsAColumnInIdOrder();
    void lastUntickRefused();
    void windowTicksWriteNothing();
    void noGroupsDisablesTheWindow();

private:
    int updates();

    std::unique_ptr<shelltest::DemoDatabase> m_demo;
    std::unique_ptr<testsupport::Installation> m_inst;
};

void TstDiaryDbGroups::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
    // Every write on the groups leaves a line.
    m_demo->db.exec(u"CREATE TABLE grupo_escrito (nId INT)"_s);
    m_demo->db.exec(u"CREATE TRIGGER grupo_escrito_tr AFTER UPDATE ON tipogrupodietario FOR EACH"
                    u" ROW INSERT INTO grupo_escrito VALUES (NEW.nIdTipoGrupoDietario)"_s);
}

void TstDiaryDbGroups::cleanupTestCase()
{
    shelltest::resetProgram();
    m_demo.reset();
}

void TstDiaryDbGroups::init()
{
    diarytest::eventsFixture(m_demo->db);
    m_demo->db.exec(u"DELETE FROM grupo_escrito"_s);
    shelltest::resetProgram();
    m_inst = shelltest::installation(m_demo->db.name);
    Kivora::AA_M::setProgramFolder(m_inst->path(u"Exe"_s));
    QVERIFY(Kivora::AA_M::Init());
    g().nIdUsuario = 3;
    Kivora::AA_M::Load_Gi_User(u"cnavarro"_s);
    g().nIdEmpleado = 1;
    g().nIdSucursal = 1;
    Kivora::AA_M::mainWindow().showMain();
    Kivora::XX_M_Module::registerWindow(u"dietario"_s, [] { return new DI_F(); });
    Kivora::XX_M_Module::registerWindow(u"acercade"_s, [] { return new Kivora::AB_F(); });
    platform::ui::TestHook::clear();
}

void TstDiaryDbGroups::cleanup()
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

int TstDiaryDbGroups::updates()
{
    return m_demo->db.value(u"SELECT COUNT(*) FROM grupo_escrito"_s).toInt();
}

void TstDiaryDbGroups::shownGroupIsTheOneColumn()
{
    DI_F *w = diarytest::openDiary();
    QVERIFY(w);
    QCOMPARE(w->lstGrupo_NN->count(), 7);
    QCOMPARE(w->lstGrupo_NN->item(0)->text(), u"Clínica"_s);
    QCOMPARE(w->lstGrupo_NN->item(1)->text(), u"Personal"_s);
    QCOMPARE(ticked(w), QStringList { u"Clínica"_s });
    QCOMPARE(columns(w), QStringList { u"Clínica=1"_s });
    QCOMPARE(w->Calendar_NN->columnCount(), 1);
    QCOMPARE(shelltest::shownBoxes(), QString());
}

void TstDiaryDbGroups::tickAddsAColumnInIdOrder()
{
    // The server's order of rows is not the groups' order.
    m_demo->db.exec(u"UPDATE tipogrupodietario SET bMostrar = 1 WHERE nIdTipoGrupoDietario = 5"_s);
    DI_F *w = diarytest::openDiary();
    QVERIFY(w);
    m_demo->db.exec(u"DELETE FROM grupo_escrito"_s);
    tick(w, u"Personal"_s, true);
    QCOMPARE(m_demo->db
                 .value(u"SELECT bMostrar FROM tipogrupodietario WHERE"
                        u" nIdTipoGrupoDietario = 2"_s)
                 .toInt(),
        1);
    QCOMPARE(columns(w), (QStringList { u"Clínica=1"_s, u"Personal=2"_s, u"Peluquería=5"_s }));
    QCOMPARE(w->Calendar_NN->columnCount(), 3);
    // The events of a group now shown are in its column.
    w->DatePicker1_NA->setSelectedDate(QDate(2024, 3, 4));
    w->setView(5);
    QVERIFY(w->pData().event(9));
    QVERIFY(!w->Calendar_NN->eventRects(9).isEmpty());
    tick(w, u"Personal"_s, false);
    QCOMPARE(m_demo->db
                 .value(u"SELECT bMostrar FROM tipogrupodietario WHERE"
                        u" nIdTipoGrupoDietario = 2"_s)
                 .toInt(),
        0);
    QCOMPARE(columns(w), (QStringList { u"Clínica=1"_s, u"Peluquería=5"_s }));
    QVERIFY(w->Calendar_NN->eventRects(9).isEmpty());
}

void TstDiaryDbGroups::lastUntickRefused()
{
    DI_F *w = diarytest::openDiary();
    QVERIFY(w);
    tick(w, u"Clínica"_s, false);
    QCOMPARE(shelltest::shownBoxes().count(u"Debe existir al menos un ítem"_s), 1);
    QCOMPARE(ticked(w), QStringList { u"Clínica"_s });
    QCOMPARE(m_demo->db
                 .value(u"SELECT bMostrar FROM tipogrupodietario WHERE"
                        u" nIdTipoGrupoDietario = 1"_s)
                 .toInt(),
        1);
    QCOMPARE(columns(w), QStringList { u"Clínica=1"_s });
}

void TstDiaryDbGroups::windowTicksWriteNothing()
{
    DI_F *w = diarytest::openDiary();
    QVERIFY(w);
    // Another workstation shows a group: the list ticks it at the next activation.
    m_demo->db.exec(u"UPDATE tipogrupodietario SET bMostrar = 1 WHERE nIdTipoGrupoDietario = 3"_s);
    m_demo->db.exec(u"DELETE FROM grupo_escrito"_s);
    w->fillGroups();
    w->ListUpdate();
    QCOMPARE(ticked(w), (QStringList { u"Clínica"_s, u"Visitas"_s }));
    QCOMPARE(updates(), 0);
    // The columns follow at the next rebuild.
    QCOMPARE(columns(w), QStringList { u"Clínica=1"_s });
    w->ab->click(u"bnMultiShedule"_s);
    QCOMPARE(columns(w), (QStringList { u"Clínica=1"_s, u"Visitas=3"_s }));
    QCOMPARE(updates(), 0);
}

void TstDiaryDbGroups::noGroupsDisablesTheWindow()
{
    m_demo->db.exec(u"DELETE FROM tipogrupodietario"_s);
    DI_F *w = diarytest::openDiary();
    QVERIFY(w);
    QCOMPARE(shelltest::shownBoxes().count(u"No hay grupos creados!"_s), 1);
    QVERIFY(!w->Calendar_NN->isEnabled());
    QVERIFY(!w->ab->isEnabled());
    QCOMPARE(w->Calendar_NN->columnCount(), 1); // no column of a group: one for every event
    QVERIFY(w->Calendar_NN->resources().isEmpty());
    // Every activation says it again.
    Kivora::XX_M_Module::ShellMod(u"acercade"_s, {});
    diarytest::settle();
    QMdiArea *area = Kivora::AA_M::mainWindow().area();
    QVERIFY(area);
    area->setActiveSubWindow(w->subWindow());
    QTRY_COMPARE(shelltest::shownBoxes().count(u"No hay grupos creados!"_s), 2);
}

QTEST_MAIN(TstDiaryDbGroups)
#include "tst_diary_db_groups.moc"
