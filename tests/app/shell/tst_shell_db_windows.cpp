// The connections box of the main window's status bar, on the restored demo database.
#include "shell_fixture.h"

#include "AA_F.h"
#include "AA_M.h"

#include "objects/database/Ov_C_Ado.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/ui/MsgBox.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
namespace ui = platform::ui;

class TstShellDbWindows final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void connections();

private:
    std::unique_ptr<shelltest::DemoDatabase> m_demo;
};

void TstShellDbWindows::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
}

void TstShellDbWindows::cleanupTestCase()
{
    shelltest::resetProgram();
    m_demo.reset();
}

void TstShellDbWindows::connections()
{
    shelltest::resetProgram();
    const auto inst = shelltest::installation(m_demo->db.name);
    Kivora::AA_M::setProgramFolder(inst->path(u"Exe"_s));
    QVERIFY(Kivora::AA_M::Init());
    platform::ado::Recordset rs;
    QVERIFY(Kivora::AA_M::oAdo().GetRs(
        u"SELECT HOST FROM information_schema.PROCESSLIST WHERE ID = CONNECTION_ID()"_s, rs));
    const QString own = rs.Fields(0).Value().toString();
    rs.Close();
    QVERIFY(own.startsWith(u"127.0.0.1:"_s));
    ui::TestHook::clear();

    Kivora::AA_M::mainWindow().showConnections();

    const QList<ui::Shown> shown = ui::TestHook::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).title, u"Conexiones"_s);
    QCOMPARE(shown.at(0).style & 0x70, int(ui::vbInformation));
    // One line per session of the server, each ended by a line break: this program's own
    // and the test's are among them.
    const QString text = shown.at(0).prompt;
    QVERIFY(text.endsWith(u"\r\n"_s));
    const QStringList lines = text.chopped(2).split(u"\r\n"_s);
    QVERIFY2(lines.contains(own), qPrintable(text));
    QVERIFY(lines.size() >= 2);
    QVERIFY(shelltest::ends().isEmpty());
}

QTEST_MAIN(TstShellDbWindows)
#include "tst_shell_db_windows.moc"
