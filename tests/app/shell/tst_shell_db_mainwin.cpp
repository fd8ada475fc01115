// The main window after a real login on the restored demo database: the branch's flags and
// the user's employee as the database holds them, the manual, and the close.
#include "shell_fixture.h"

#include "AA_F.h"
#include "AA_F_Conexion.h"
#include "AA_M.h"
#include "XX_M_Message.h"

#include "objects/ovshared/Ov_M_Application.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/Bar.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace Qt::StringLiterals;
namespace ui = platform::ui;

class TstShellDbMainwin final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void afterLogin();

private:
    std::unique_ptr<shelltest::DemoDatabase> m_demo;
};

void TstShellDbMainwin::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
    // The branches bill the American way and limit results; admin is nobody's employee.
    m_demo->db.exec(u"UPDATE sucursal SET bSistemaUsa = 1, bResultadosLimitados = 1"_s);
    m_demo->db.exec(u"UPDATE empleado SET nIdUsuario = 0 WHERE nIdUsuario = 1"_s);
}

void TstShellDbMainwin::cleanupTestCase()
{
    OvObjects::Ov_M_Application::setOpenUrlHandler({});
    shelltest::resetProgram();
}

void TstShellDbMainwin::afterLogin()
{
    auto inst = shelltest::installation(m_demo->db.name, u"Toolbar=1\r\n"_s);
    QDir().mkpath(inst->path(u"Help"_s));
    QFile help(inst->path(u"Help/Ayuda.chm"_s));
    QVERIFY(help.open(QIODevice::WriteOnly));
    help.close();
    QStringList opened;
    OvObjects::Ov_M_Application::setOpenUrlHandler([&](const QUrl &url) {
        opened << url.toString();
        return true;
    });
    shelltest::resetProgram();
    shelltest::onLogin([](Kivora::AA_F_Conexion &dialog) {
        dialog.txtAccessUser_TX->selectAll();
        QTest::keyClicks(dialog.txtAccessUser_TX, u"admin"_s);
        QTest::keyClick(dialog.txtAccessPassword_TX, Qt::Key_Return);
    });
    shelltest::startProgram(*inst);
    QVERIFY2(shelltest::ends().isEmpty(), qPrintable(shelltest::shownBoxes()));
    Kivora::AA_F &main = Kivora::AA_M::mainWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QCOMPARE(Kivora::AA_M::g().nIdEmpleado, 0);

    // One warning about the missing employee, at the first activation.
    auto warnings = [] {
        int n = 0;
        for (const ui::Shown &box : ui::TestHook::shown()) {
            if (box.prompt == Kivora::XX_M_Message::messageText(220))
                ++n;
        }
        return n;
    };
    QTRY_COMPARE(warnings(), 1);
    const platform::Bar *bar = main.ab();
    for (const auto &[band, tool] : { std::pair { u"puFacturacion"_s, u"miFactura"_s },
             std::pair { u"tbMain"_s, u"miFactura"_s },
             std::pair { u"puClinica"_s, u"miBusquedaRapida"_s },
             std::pair { u"tbMain"_s, u"miBusquedaRapida"_s } })
        QVERIFY2(!bar->bands(band).tools(tool).visible(), qPrintable(band + u" "_s + tool));
    QVERIFY(bar->bands(u"tbMain"_s).widget()->isVisible());

    // The manual from its key: the compiled help of the user's language.
    QVERIFY(bar->bands(u"puAyuda"_s).tools(u"miAyudaManual"_s).visible());
    QTest::keyClick(&main, Qt::Key_F1);
    QCOMPARE(opened.size(), 1);
    QVERIFY2(opened.at(0).endsWith(u"/Help/Ayuda.chm"_s), qPrintable(opened.at(0)));

    // No to the question keeps the program; Yes ends it in order.
    ui::TestHook::clear();
    ui::TestHook::pushAnswer(ui::vbNo);
    QVERIFY(!main.close());
    QVERIFY(shelltest::ends().isEmpty());
    ui::TestHook::pushAnswer(ui::vbYes);
    QVERIFY(main.close());
    QCOMPARE(shelltest::ends(), QList<int> { Kivora::AA_M::exitOk });
    const QList<ui::Shown> shown = ui::TestHook::shown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(0).prompt, Kivora::XX_M_Message::messageText(69));
    QCOMPARE(shown.at(1).prompt, Kivora::XX_M_Message::messageText(69));
}

QTEST_MAIN(TstShellDbMainwin)
#include "tst_shell_db_mainwin.moc"
