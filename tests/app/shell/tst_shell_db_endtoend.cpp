// The program from its start to the main window on the restored demo database, as a user
// drives it: the login shows, "admin" with no password and Enter.
#include "shell_fixture.h"

#include "AA_F.h"
#include "AA_F_Conexion.h"
#include "AA_M.h"

#include "controls/forms/Frm.h"
#include "objects/ovshared/Ov_M_File.h"
#include "platform/widgets/ui/Form.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

class TstShellDbEndToEnd final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void adminLogsIn();
};

void TstShellDbEndToEnd::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
}

void TstShellDbEndToEnd::adminLogsIn()
{
    shelltest::DemoDatabase demo;
    QVERIFY(demo.restored);
    auto inst = shelltest::installation(demo.db.name);
    shelltest::resetProgram();
    bool shown = false;
    int frame = -1;
    bool passwordFocused = false;
    shelltest::onLogin([&](Kivora::AA_F_Conexion &dialog) {
        shown = true;
        frame = dialog.frm()->GetFrame();
        passwordFocused = QApplication::focusWidget() == dialog.txtAccessPassword_TX;
        dialog.txtAccessUser_TX->selectAll();
        QTest::keyClicks(dialog.txtAccessUser_TX, u"admin"_s);
        QTest::keyClick(dialog.txtAccessPassword_TX, Qt::Key_Return);
    });
    shelltest::startProgram(*inst);
    QVERIFY(shown);
    QCOMPARE(frame, 0);
    QVERIFY(passwordFocused);
    QVERIFY2(shelltest::ends().isEmpty(), qPrintable(shelltest::shownBoxes()));
    QCOMPARE(shelltest::shownBoxes(), QString());
    Kivora::AA_F &main = Kivora::AA_M::mainWindow();
    QVERIFY(main.isVisible());
    QCOMPARE(main.Caption(), u"Kivora Windows - Clínica Kivora"_s);
    QCOMPARE(main.formState(), platform::FormState::Maximized);
    QCOMPARE(
        OvObjects::Ov_M_File::File_IniRead(inst->iniPath(), u"Console"_s, u"User"_s), u"admin"_s);
    const Kivora::AA_M::State &s = Kivora::AA_M::g();
    QCOMPARE(s.sUsuario, u"admin"_s);
    QCOMPARE(s.nIdUsuario, 1);
    QCOMPARE(s.nIdUsuarioGrupo, 1);
    QCOMPARE(s.sNombreEmpresa, u"Clínica Kivora"_s);
    QCOMPARE(s.sNombreSucursal, u"Central"_s);
    QVERIFY(s.dWorkDate > 20000101);
    // Closing the main window is the program's orderly end.
    main.close();
    QCOMPARE(shelltest::ends(), QList<int> { Kivora::AA_M::exitOk });
    shelltest::resetProgram();
}

QTEST_MAIN(TstShellDbEndToEnd)
#include "tst_shell_db_endtoend.moc"
