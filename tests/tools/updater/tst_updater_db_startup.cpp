// The main program and the updater together: a database one version ahead makes the
// program start the updater and end, and the updater brings the new program up; the main
// menu's update on an installation that is up to date restarts the program.
#include "AA_F.h"
#include "AA_M.h"
#include "shell_fixture.h"
#include "updater_fixture.h"

#include "platform/widgets/ui/Bar.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

class TstUpdaterDbStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void databaseAheadStartsTheUpdater();
    void menuWhenUpToDate();
};

void TstUpdaterDbStartup::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test server or no demo database");
    QVERIFY(updatertest::packages().ok);
}

void TstUpdaterDbStartup::init()
{
    shelltest::resetProgram();
}

// The main window goes before the application does.
void TstUpdaterDbStartup::cleanupTestCase()
{
    shelltest::resetProgram();
}

void TstUpdaterDbStartup::databaseAheadStartsTheUpdater()
{
    shelltest::DemoDatabase demo;
    QVERIFY(demo.restored);
    demo.db.exec(u"INSERT INTO _actualizacion (nVersion) VALUES (707)"_s);
    auto inst = shelltest::installation(demo.db.name);
    updatertest::addOldVersion(*inst);
    updatertest::placePackage(*inst);
    shelltest::startProgram(*inst);
    QCOMPARE(shelltest::ends(), QList<int> { int(Kivora::AA_M::exitVersion) });
    QCOMPARE(shelltest::shownBoxes(),
        u"Kivora Windows | Debe actualizar la aplicación a la versión 7.0.7!"_s);
    QTRY_COMPARE_WITH_TIMEOUT(
        updatertest::standinStarts(*inst), QStringList { u"started 7.0.7 0"_s }, 60000);
    QCOMPARE(updatertest::replacedPlaces(updatertest::snapshot(inst->root)),
        updatertest::packageFiles(updatertest::packages().package()));
}

void TstUpdaterDbStartup::menuWhenUpToDate()
{
    shelltest::DemoDatabase demo;
    QVERIFY(demo.restored);
    auto inst = shelltest::installation(demo.db.name);
    updatertest::addOldVersion(*inst);
    const updatertest::Snapshot before = updatertest::snapshot(inst->root);
    QVERIFY(shelltest::logIn(*inst, 1, u"admin"_s));
    Kivora::AA_M::mainWindow().showMain();
    Kivora::AA_M::mainWindow()
        .ab()
        ->bands(u"puOpciones"_s)
        .tools(u"miActualizacion"_s)
        .action()
        ->trigger();
    QCOMPARE(shelltest::ends(), QList<int> { int(Kivora::AA_M::exitOk) });
    QTRY_COMPARE_WITH_TIMEOUT(
        updatertest::standinStarts(*inst), QStringList { u"started 7.0.6 0"_s }, 60000);
    QFile log(inst->path(u"Data/Update.log"_s));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromLatin1(log.readAll()).contains(u"Kivora ya est"_s));
    QCOMPARE(updatertest::snapshot(inst->root), before);
}

QTEST_MAIN(TstUpdaterDbStartup)
#include "tst_updater_db_startup.moc"
