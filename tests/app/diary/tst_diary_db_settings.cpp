// The calendar's settings in [Agenda] and the options dialog that changes them: a fresh
// workstation, the eight keys there and back, values that do not convert, and what
// "Aceptar" stores or refuses.
#include "diary_fixture.h"
#include "test_helpers.h"

#include "DI_F_Opcion.h"

#include "platform/core/os/Clock.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/calendar/Calendar.h"
#include "platform/widgets/ui/Bar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include <memory>

using namespace Qt::StringLiterals;
using Kivora::DI_F;
using Kivora::DI_F_Opcion;
using Kivora::AA_M::g;

namespace {

// The [Agenda] keys of the workstation's ini as "key=value", in the file's order.
QStringList agenda(const QString &ini)
{
    QStringList out;
    bool inside = false;
    for (const QByteArray &raw : testsupport::readBytes(ini).split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        if (line.startsWith(u'['))
            inside = line.compare(u"[Agenda]"_s, Qt::CaseInsensitive) == 0;
        else if (inside && !line.isEmpty())
            out << line;
    }
    return out;
}

DI_F_Opcion *openOptions(DI_F *w)
{
    w->ab->click(u"bnSettings"_s);
    diarytest::settle();
    return shelltest::loadedForm<DI_F_Opcion>();
}

} // namespace

class TstDiaryDbSettings final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void freshWorkstation();
    void eightKeysRoundTrip();
    void badValues_data();
    void badValues();
    void optionsStore();
    void optionsRefuse_data();
    void optionsRefuse();
    void printHoursLastWhileOpen();
    void printHoursClickedThroughStayEmpty();

private:
    void start(const QString &agendaSection);
    QString ini() const { return g().sPathIni; }

    std::unique_ptr<shelltest::DemoDatabase> m_demo;
    std::unique_ptr<testsupport::Installation> m_inst;
};

void TstDiaryDbSettings::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
    diarytest::eventsFixture(m_demo->db);
}

void TstDiaryDbSettings::cleanupTestCase()
{
    shelltest::resetProgram();
    m_demo.reset();
}

void TstDiaryDbSettings::start(const QString &agendaSection)
{
    shelltest::resetProgram();
    m_inst = shelltest::installation(m_demo->db.name, agendaSection);
    Kivora::AA_M::setProgramFolder(m_inst->path(u"Exe"_s));
    QVERIFY(Kivora::AA_M::Init());
    g().nIdUsuario = 3;
    Kivora::AA_M::Load_Gi_User(u"cnavarro"_s);
    g().nIdEmpleado = 1;
    g().nIdSucursal = 1;
    Kivora::AA_M::mainWindow().showMain();
    Kivora::XX_M_Module::registerWindow(u"dietario"_s, [] { return new DI_F(); });
    platform::ui::TestHook::clear();
}

void TstDiaryDbSettings::cleanup()
{
    shelltest::closeChildWindows();
    diarytest::settle();
    if (m_inst)
        QVERIFY2(shelltest::ends().isEmpty(),
            testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s)).right(600).constData());
    Kivora::XX_M_Module::clearWindows();
    platform::Clock::reset();
    shelltest::resetProgram();
    m_inst.reset();
}

void TstDiaryDbSettings::freshWorkstation()
{
    start({});
    DI_F *w = diarytest::openDiary();
    QVERIFY(w);
    const platform::Calendar &c = *w->Calendar_NN;
    QCOMPARE(c.workWeekMask(), 0);
    QVERIFY(!c.printLandscape());
    QCOMPARE(c.firstDayOfTheWeek(), 2);
    QCOMPARE(c.timeScale(), 30);
    QCOMPARE(c.viewType(), 1);
    // Mask 0 is drawn as Monday to Friday.
    w->DatePicker1_NA->setSelectedDate(QDate(2011, 3, 9));
    const QList<QDate> days = c.shownDays();
    QCOMPARE(days.size(), 5);
    QCOMPARE(days.first(), QDate(2011, 3, 7));
    QCOMPARE(days.last(), QDate(2011, 3, 11));
    QVERIFY(agenda(ini()).isEmpty());
}

void TstDiaryDbSettings::eightKeysRoundTrip()
{
    const QStringList keys { u"WorkWeekMask=42"_s, u"FirstDayOfTheWeek=1"_s, u"TimeScale=15"_s,
        u"WorkDayStartTime=8:00:00"_s, u"WorkDayEndTime=19:30:00"_s, u"TimeScaleMinTime=7:00:00"_s,
        u"TimeScaleMaxTime=21:00:00"_s, u"Landscape=1"_s };
    start(u"[Agenda]\r\n"_s + keys.join(u"\r\n"_s) + u"\r\n"_s);
    DI_F *w = diarytest::openDiary();
    QVERIFY(w);
    const platform::Calendar &c = *w->Calendar_NN;
    QCOMPARE(c.workWeekMask(), 42);
    QCOMPARE(c.firstDayOfTheWeek(), 1);
    QCOMPARE(c.timeScale(), 15);
    QCOMPARE(c.workDayStartTime(), QTime(8, 0));
    QCOMPARE(c.workDayEndTime(), QTime(19, 30));
    QCOMPARE(c.timeScaleMinTime(), QTime(7, 0));
    QCOMPARE(c.timeScaleMaxTime(), QTime(21, 0));
    QVERIFY(c.printLandscape());
    // Written back from the calendar, in the order of the keys.
    platform::Calendar &cal = *w->Calendar_NN;
    cal.setWorkWeekMask(62);
    cal.setFirstDayOfTheWeek(2);
    cal.setTimeScale(10);
    cal.setWorkDayStartTime(QTime(9, 5));
    cal.setWorkDayEndTime(QTime(20, 0));
    cal.setTimeScaleMinTime(QTime(0, 0));
    cal.setTimeScaleMaxTime(QTime(23, 59));
    cal.setPrintLandscape(false);
    w->settingsSave();
    QCOMPARE(agenda(ini()),
        (QStringList { u"WorkWeekMask=62"_s, u"FirstDayOfTheWeek=2"_s, u"TimeScale=10"_s,
            u"WorkDayStartTime=9:05:00"_s, u"WorkDayEndTime=20:00:00"_s,
            u"TimeScaleMinTime=0:00:00"_s, u"TimeScaleMaxTime=23:59:00"_s, u"Landscape=0"_s }));
}

void TstDiaryDbSettings::badValues_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("logged");
    auto row = [](const char *name, const char *line, const char *setting, bool logged) {
        QTest::newRow(name) << QString::fromUtf8(line) << QString::fromUtf8(setting) << logged;
    };
    row("mask not a number", "WorkWeekMask=abc", "mask 0", true);
    row("mask of 300", "WorkWeekMask=300", "mask 44", false);
    row("first day 9", "FirstDayOfTheWeek=9", "first 2", true);
    row("scale 7", "TimeScale=7", "scale 30", true);
    row("scale text", "TimeScale=abc", "scale 30", true);
    row("start 25:00:00", "WorkDayStartTime=25:00:00", "start 09:00", true);
    row("end a word", "WorkDayEndTime=tarde", "end 20:00", true);
    row("landscape 2", "Landscape=2", "landscape 0", false);
    row("landscape x", "Landscape=x", "landscape 0", false);
    row("landscape 1", "Landscape=1", "landscape 1", false);
}

void TstDiaryDbSettings::badValues()
{
    QFETCH(QString, line);
    QFETCH(QString, setting);
    QFETCH(bool, logged);
    start(u"[Agenda]\r\n"_s + line + u"\r\n"_s);
    DI_F *w = diarytest::openDiary();
    QVERIFY(w);
    const platform::Calendar &c = *w->Calendar_NN;
    const QString got
        = u"mask %1|first %2|scale %3|start %4|end %5|landscape %6"_s.arg(c.workWeekMask())
              .arg(c.firstDayOfTheWeek())
              .arg(c.timeScale())
              .arg(c.workDayStartTime().toString(u"HH:mm"_s),
                  c.workDayEndTime().toString(u"HH:mm"_s))
              .arg(int(c.printLandscape()));
    QVERIFY2(got.split(u'|').contains(setting), qPrintable(got));
    const QString key = line.section(u'=', 0, 0);
    const QByteArray log = testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s));
    QCOMPARE(log.contains((u"[Agenda] "_s + key + u"="_s).toUtf8()), logged);
    QCOMPARE(shelltest::shownBoxes(), QString());
}

void TstDiaryDbSettings::optionsStore()
{
    start({});
    DI_F *w = diarytest::openDiary();
    QVERIFY(w);
    w->ab->click(u"bnDays7"_s);
    QCOMPARE(w->Calendar_NN->viewType(), 2);
    DI_F_Opcion *o = openOptions(w);
    QVERIFY(o);
    // A fresh calendar: no day ticked, Monday chosen, 30 minutes, the calendar's hours.
    for (QCheckBox *ck : o->chkWorkDay)
        QVERIFY(!ck->isChecked());
    QCOMPARE(o->cmbFirstDayOfWeek_TX->currentIndex(), 1);
    QCOMPARE(o->cmbTimeScale_TX->currentText(), u"30 '"_s);
    QCOMPARE(o->txtInicio_HR->text(), u"09:00"_s);
    QCOMPARE(o->txtMax_HR->text(), u"23:59"_s);
    QCOMPARE(o->txtImpresionInicio_HR->text(), QString());
    for (int i = 1; i <= 5; ++i)
        o->chkWorkDay.at(i)->setChecked(true);
    o->cmbFirstDayOfWeek_TX->setCurrentIndex(1);
    o->cmbTimeScale_TX->setCurrentIndex(3);
    o->txtMin_HR->setText(u"07:30"_s);
    QTest::mouseClick(o->cmdOK, Qt::LeftButton);
    diarytest::settle();
    const QStringList stored = agenda(ini());
    QCOMPARE(stored.size(), 8);
    QVERIFY(stored.contains(u"WorkWeekMask=62"_s));
    QVERIFY(stored.contains(u"FirstDayOfTheWeek=2"_s));
    QVERIFY(stored.contains(u"TimeScale=15"_s));
    QVERIFY(stored.contains(u"TimeScaleMinTime=7:30:00"_s));
    QVERIFY(stored.contains(u"Landscape=0"_s));
    QCOMPARE(w->Calendar_NN->viewType(), 2);
    QVERIFY(!platform::Form::loadedForms().contains(o));

    // No day ticked stores 0.
    o = openOptions(w);
    QVERIFY(o);
    QCOMPARE(o->cmbTimeScale_TX->currentText(), u"15 '"_s);
    for (QCheckBox *ck : o->chkWorkDay)
        ck->setChecked(false);
    QTest::mouseClick(o->cmdOK, Qt::LeftButton);
    diarytest::settle();
    QVERIFY(agenda(ini()).contains(u"WorkWeekMask=0"_s));
    QCOMPARE(shelltest::shownBoxes(), QString());
}

void TstDiaryDbSettings::optionsRefuse_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::newRow("no time") << u"txtInicio_HR"_s << u"25:00"_s;
    QTest::newRow("a word") << u"txtMax_HR"_s << u"tarde"_s;
    QTest::newRow("day ends before it starts") << u"txtFin_HR"_s << u"08:00"_s;
    QTest::newRow("last shown before first") << u"txtMin_HR"_s << u"23:59"_s;
    QTest::newRow("one print hour") << u"txtImpresionInicio_HR"_s << u"10:00"_s;
}

void TstDiaryDbSettings::optionsRefuse()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    start({});
    DI_F *w = diarytest::openDiary();
    QVERIFY(w);
    DI_F_Opcion *o = openOptions(w);
    QVERIFY(o);
    o->chkWorkDay.at(3)->setChecked(true);
    o->cmbTimeScale_TX->setCurrentIndex(0);
    auto *edit = o->findChild<QLineEdit *>(box);
    QVERIFY(edit);
    edit->setText(text);
    o->cmdOK_Click();
    diarytest::settle();
    QCOMPARE(shelltest::shownBoxes().count(u"El valor ingresado no es válido."_s), 1);
    QVERIFY(platform::Form::loadedForms().contains(o));
    // Nothing changed: neither the calendar nor the ini.
    QCOMPARE(w->Calendar_NN->workWeekMask(), 0);
    QCOMPARE(w->Calendar_NN->timeScale(), 30);
    QVERIFY(agenda(ini()).isEmpty());
}

void TstDiaryDbSettings::printHoursLastWhileOpen()
{
    start({});
    DI_F *w = diarytest::openDiary();
    QVERIFY(w);
    DI_F_Opcion *o = openOptions(w);
    QVERIFY(o);
    o->txtImpresionInicio_HR->setText(u"08:00"_s);
    o->txtImpresionFin_HR->setText(u"14:00"_s);
    o->chkLandscape->setChecked(true);
    o->cmdOK_Click();
    diarytest::settle();
    QCOMPARE(w->Calendar_NN->printStartTime(), QTime(8, 0));
    QCOMPARE(w->Calendar_NN->printEndTime(), QTime(14, 0));
    o = openOptions(w);
    QVERIFY(o);
    QCOMPARE(o->txtImpresionFin_HR->text(), u"14:00"_s);
    o->frm()->FormUnload();
    diarytest::settle();
    // Closed and opened again: the print hours are gone, the landscape setting is stored.
    shelltest::closeChildWindows();
    diarytest::settle();
    w = diarytest::openDiary();
    QVERIFY(w);
    QVERIFY(!w->Calendar_NN->printStartTime().isValid());
    QVERIFY(w->Calendar_NN->printLandscape());
    o = openOptions(w);
    QVERIFY(o);
    QCOMPARE(o->txtImpresionInicio_HR->text(), QString());
    QVERIFY(o->chkLandscape->isChecked());
}

// Through both empty print hours and on to the button: neither fills with a midnight, and the
// options are accepted without them.
void TstDiaryDbSettings::printHoursClickedThroughStayEmpty()
{
    start({});
    DI_F *w = diarytest::openDiary();
    QVERIFY(w);
    DI_F_Opcion *o = openOptions(w);
    QVERIFY(o);
    o->tabGral->setCurrentIndex(1);
    QVERIFY(o->frm()->Focus(o->txtImpresionInicio_HR, true));
    QVERIFY(o->frm()->Focus(o->txtImpresionFin_HR, true));
    QVERIFY(o->frm()->Focus(o->chkLandscape, true));
    QCOMPARE(o->txtImpresionInicio_HR->text(), QString());
    QCOMPARE(o->txtImpresionFin_HR->text(), QString());
    // A time typed and rubbed out again still reads as midnight, as a typed field does.
    o->tabGral->setCurrentIndex(0);
    o->frm()->Focus(o->txtInicio_HR, true);
    o->txtInicio_HR->setText(QString());
    o->frm()->Focus(o->txtFin_HR, true);
    QCOMPARE(o->txtInicio_HR->text(), u"00:00"_s);
    o->txtInicio_HR->setText(u"09:00"_s);
    o->cmdOK_Click();
    diarytest::settle();
    QCOMPARE(shelltest::shownBoxes(), QString());
    QVERIFY(!platform::Form::loadedForms().contains(o));
    QVERIFY(!w->Calendar_NN->printStartTime().isValid());
    QVERIFY(!w->Calendar_NN->printEndTime().isValid());
}

QTEST_MAIN(TstDiaryDbSettings)
#include "tst_diary_db_settings.moc"
