// The login and the connection dialog on the restored demo database: who gets in, what the
// login writes, the passwords kept as hashes, and the connection settings.
#include "shell_fixture.h"
#include "test_helpers.h"

#include "AA_F.h"
#include "AA_F_Conexion.h"
#include "AA_M.h"

#include "controls/forms/Frm.h"
#include "objects/ovshared/Ov_M_File.h"
#include "platform/core/crypto/PasswordHash.h"
#include "platform/core/ui/MsgBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Kivora::AA_M::g;
namespace ui = platform::ui;

namespace {

const QString kSecret = u"Zq9-Secreto-largo"_s;

QString ini(const testsupport::Installation &inst, const QString &section, const QString &key)
{
    return OvObjects::Ov_M_File::File_IniRead(inst.iniPath(), section, key, u"<absent>"_s);
}

} // namespace

class TstShellDbLogin final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void login_data();
    void login();
    void passwordsStayOutOfSight();
    void clearPasswordsBecomeHashes();
    void pointConnection_data();
    void pointConnection();
    void adminFrame();

private:
    // The program started as far as Init on the shared demo database, and the dialog loaded.
    void openDialog(const QString &tail = {});

    std::unique_ptr<shelltest::DemoDatabase> m_demo;
    std::unique_ptr<testsupport::Installation> m_inst;
    std::unique_ptr<Kivora::AA_F_Conexion> m_dialog;
};

void TstShellDbLogin::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
    auto &db = m_demo->db;
    db.exec(u"INSERT INTO usuario (bActivo, nIdSucursal, nIdUsuarioGrupo, sUsuario, sClave, "
            u"bClave) VALUES (1, 1, 2, 'mgarcia', '"_s
        + platform::PasswordHash::hash(u"Secreto"_s) + u"', 1)"_s);
    db.exec(u"INSERT INTO usuario (bActivo, nIdSucursal, nIdUsuarioGrupo, sUsuario, sClave, "
            u"bClave) VALUES (0, 1, 2, 'baja', '', 0)"_s);
    db.exec(u"INSERT INTO usuario (bActivo, nIdSucursal, nIdUsuarioGrupo, sUsuario, sClave, "
            u"bClave) VALUES (1, 1, 2, 'largo', '"_s
        + platform::PasswordHash::hash(kSecret) + u"', 1)"_s);
}

void TstShellDbLogin::cleanupTestCase()
{
    shelltest::resetProgram();
    m_demo.reset();
}

void TstShellDbLogin::init()
{
    shelltest::resetProgram();
}

void TstShellDbLogin::cleanup()
{
    m_dialog.reset();
    shelltest::resetProgram();
    m_inst.reset();
}

void TstShellDbLogin::openDialog(const QString &tail)
{
    m_inst = shelltest::installation(m_demo->db.name, {}, tail);
    Kivora::AA_M::setProgramFolder(m_inst->path(u"Exe"_s));
    QVERIFY(Kivora::AA_M::Init());
    m_dialog = std::make_unique<Kivora::AA_F_Conexion>();
    m_dialog->Show();
    m_dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    ui::TestHook::clear();
}

void TstShellDbLogin::login_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("date"); // the date box, "today" for what the dialog put there
    QTest::addColumn<QString>("refusal"); // the box shown, empty when the login passes
    const QString unknown = u"Operación Cancelada | Permiso Denegado. El usuario no existe."_s;
    const QString wrong = u"Operación Cancelada | La clave no es la correcta"_s;
    const QString today = u"today"_s;
    QTest::newRow("admin, none") << u"admin"_s << QString() << today << QString();
    QTest::newRow("admin, any") << u"admin"_s << u"x"_s << today << QString();
    QTest::newRow("lserrano, empty") << u"lserrano"_s << QString() << today << QString();
    QTest::newRow("lserrano, x") << u"lserrano"_s << u"x"_s << today << wrong;
    QTest::newRow("hash, right") << u"mgarcia"_s << u"Secreto"_s << today << QString();
    QTest::newRow("hash, case") << u"mgarcia"_s << u"secreto"_s << today << wrong;
    QTest::newRow("hash, empty") << u"mgarcia"_s << QString() << today << wrong;
    QTest::newRow("blanks and case") << u"  ADMIN  "_s << QString() << today << QString();
    QTest::newRow("unknown") << u"nadie"_s << QString() << today << unknown;
    QTest::newRow("quotes") << u"o'brien \"x\""_s << QString() << today << unknown;
    QTest::newRow("injection") << u"' OR '1'='1"_s << QString() << today << unknown;
    QTest::newRow("inactive") << u"baja"_s << QString() << today << unknown;
    QTest::newRow("empty date") << u"admin"_s << QString() << QString() << QString();
    QTest::newRow("no date")
        << u"admin"_s << QString() << u"31/02/2026"_s
        << u"Aviso | Escriba la nueva fecha.\r\nFormato de la fecha: xx/xx/xxxx\r\nEjemplo: "
           u"12/01/2050"_s;
}

void TstShellDbLogin::login()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, date);
    QFETCH(QString, refusal);
    openDialog();
    Kivora::AA_F_Conexion &d = *m_dialog;
    QCOMPARE(d.frm()->GetFrame(), quint8(0));
    QCOMPARE(d.txtAccessUser_TX->text(), QString()); // no [Console] User yet
    const qint32 today = g().dWorkDate;
    d.txtAccessUser_TX->setText(user);
    d.txtAccessPassword_TX->setText(password);
    g().sUsuario.clear();
    g().nIdUsuario = 0;
    if (date != u"today"_s) {
        // Typed, and Enter pressed in the box: the field never loses the focus.
        d.frm()->Focus(d.txtAccessDate_LD, true);
        d.txtAccessDate_LD->selectAll();
        QTest::keyClick(d.txtAccessDate_LD, Qt::Key_Delete);
        if (!date.isEmpty())
            QTest::keyClicks(d.txtAccessDate_LD, date);
        QCOMPARE(d.txtAccessDate_LD->text(), date);
        QTest::keyClick(d.txtAccessDate_LD, Qt::Key_Return);
    } else {
        d.cmdOK_Click();
    }
    QCOMPARE(shelltest::shownBoxes(), refusal);
    QCOMPARE(d.loggedIn(), refusal.isEmpty());
    QVERIFY(shelltest::ends().isEmpty());
    if (!refusal.isEmpty()) {
        QCOMPARE(g().nIdUsuario, 0);
        QCOMPARE(ini(*m_inst, u"Console"_s, u"User"_s), u"<absent>"_s);
        QCOMPARE(QApplication::focusWidget() == d.txtAccessDate_LD,
            !date.isEmpty() && date != u"today"_s);
        return;
    }
    // The name as typed; the user by his id, the lowest of his name.
    QCOMPARE(g().sUsuario, user);
    QVERIFY(testsupport::readBytes(m_inst->iniPath())
                .contains(QByteArray("User=" + user.toUtf8() + "\r\n")));
    const QVariant id = m_demo->db.value(u"SELECT MIN(nIdUsuario) FROM usuario WHERE "
                                         u"UPPER(TRIM(sUsuario)) = UPPER('"_s
        + user.trimmed() + u"')"_s);
    QCOMPARE(g().nIdUsuario, id.toInt());
    QCOMPARE(g().dWorkDate, today);
    Kivora::AA_M::Load_Gi_User(g().sUsuario);
    QVERIFY(shelltest::ends().isEmpty());
    QCOMPARE(g().nIdUsuario, id.toInt());
    QCOMPARE(g().sUsuario, user);
    QCOMPARE(int(g().nIdSucursal), 1);
    QCOMPARE(g().sNombreSucursal, u"Central"_s);
}

// Wrong passwords leave no trace of themselves: neither in the log nor in a box.
void TstShellDbLogin::passwordsStayOutOfSight()
{
    openDialog(u"[Console]\r\nDebug=2\r\n"_s);
    m_dialog->txtAccessUser_TX->setText(u"largo"_s);
    m_dialog->txtAccessPassword_TX->setText(kSecret + u"-no"_s);
    m_dialog->cmdOK_Click();
    QVERIFY(!m_dialog->loggedIn());
    m_dialog->txtAccessPassword_TX->setText(kSecret);
    m_dialog->cmdOK_Click();
    QVERIFY(m_dialog->loggedIn());
    const QByteArray log = testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s));
    QVERIFY(!log.contains(kSecret.toUtf8()));
    QVERIFY(!log.contains("$argon2id$"));
    QVERIFY(!shelltest::shownBoxes().contains(kSecret));
}

void TstShellDbLogin::clearPasswordsBecomeHashes()
{
    shelltest::DemoDatabase demo;
    QVERIFY(demo.restored);
    demo.db.exec(
        u"UPDATE usuario SET sClave = 'secreto', bClave = 1 WHERE sUsuario = 'cnavarro'"_s);
    auto inst = shelltest::installation(demo.db.name);
    auto start = [&](const QString &password) {
        shelltest::resetProgram();
        bool logged = false;
        shelltest::onLogin([&](Kivora::AA_F_Conexion &dialog) {
            dialog.txtAccessUser_TX->setText(u"cnavarro"_s);
            dialog.txtAccessPassword_TX->setText(password);
            dialog.cmdOK_Click();
            logged = dialog.loggedIn();
            if (!logged)
                dialog.Unload();
        });
        shelltest::startProgram(*inst);
        return logged;
    };
    QVERIFY(start(u"secreto"_s));
    const QString hash
        = demo.db.value(u"SELECT sClave FROM usuario WHERE sUsuario = 'cnavarro'"_s).toString();
    QVERIFY2(hash.startsWith(u"$argon2id$"_s), qPrintable(hash.left(10)));
    QVERIFY(platform::PasswordHash::verify(hash, u"secreto"_s));
    // Empty values stay empty; a second start writes nothing.
    QCOMPARE(demo.db.value(u"SELECT sClave FROM usuario WHERE sUsuario = 'admin'"_s).toString(),
        QString());
    QVERIFY(!start(u"otra"_s));
    QCOMPARE(demo.db.value(u"SELECT sClave FROM usuario WHERE sUsuario = 'cnavarro'"_s).toString(),
        hash);
    shelltest::resetProgram();
}

void TstShellDbLogin::pointConnection_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("serverPc"); // "Servidor" chosen
    QTest::addColumn<QString>("written"); // Server as written, empty when nothing is
    QTest::addColumn<QString>("boxes");
    const QString restart
        = u"Aviso | Deberá reiniciar la aplicación para su correcto funcionamiento."_s;
    QTest::newRow("network path") << u"\\\\10.0.0.5"_s << u"3311"_s << false << u"10.0.0.5"_s
                                  << restart;
    QTest::newRow("empty") << QString() << u"3311"_s << false << QString() << QString();
    QTest::newRow("no port: the default, without the key")
        << u"10.0.0.5"_s << QString() << false << u"10.0.0.5"_s << restart;
    QTest::newRow("port 0") << u"10.0.0.5"_s << u"0"_s << false << QString()
                            << u"Aviso | El valor ingresado no es válido."_s;
    QTest::newRow("port 70000") << u"10.0.0.5"_s << u"70000"_s << false << QString()
                                << u"Aviso | El valor ingresado no es válido."_s;
    QTest::newRow("port abc") << u"10.0.0.5"_s << u"abc"_s << false << QString()
                              << u"Aviso | El valor ingresado no es válido."_s;
    QTest::newRow("server without engine")
        << u"127.0.0.1"_s << QString() << true << QString()
        << u"Aviso | No se ha podido cambiar la conexión!\r\nMy-Sql no instalado."_s;
}

void TstShellDbLogin::pointConnection()
{
    QFETCH(QString, server);
    QFETCH(QString, port);
    QFETCH(bool, serverPc);
    QFETCH(QString, written);
    QFETCH(QString, boxes);
    openDialog();
    const QString before = ini(*m_inst, u"Database"_s, u"Server"_s);
    m_dialog->showFrame(2);
    m_dialog->txtConnServer_TX->setText(server);
    m_dialog->txtConnPort_TX->setText(port);
    m_dialog->txtConnDatabase_TX->setText(u"kivora_b"_s);
    m_dialog->txtConnUid_TX->setText(u"global"_s);
    const bool result = m_dialog->pointConnection(serverPc);
    QCOMPARE(result, !written.isEmpty());
    QCOMPARE(shelltest::shownBoxes(), boxes);
    if (written.isEmpty()) {
        QCOMPARE(ini(*m_inst, u"Database"_s, u"Server"_s), before);
        QVERIFY(shelltest::ends().isEmpty());
        return;
    }
    QCOMPARE(ini(*m_inst, u"Database"_s, u"Server"_s), written);
    // An empty key would be refused as no port.
    QCOMPARE(ini(*m_inst, u"Database"_s, u"Port"_s), port.isEmpty() ? u"<absent>"_s : port);
    QCOMPARE(ini(*m_inst, u"Database"_s, u"Database"_s), u"kivora_b"_s);
    QCOMPARE(ini(*m_inst, u"Database"_s, u"Uid"_s), u"global"_s);
    QCOMPARE(shelltest::ends(), QList<int> { Kivora::AA_M::exitOk });
}

// The red tool opens the administrator's frame; the right password leads to the connection
// settings, a wrong one back to the login.
void TstShellDbLogin::adminFrame()
{
    openDialog();
    Kivora::AA_F_Conexion &d = *m_dialog;
    d.ab_ToolClick(u"bnRed"_s);
    QCOMPARE(d.frm()->GetFrame(), quint8(3));
    d.txtAdminPassword_TX->setText(u"x"_s);
    d.cmdOK_Click();
    QCOMPARE(d.frm()->GetFrame(), quint8(0)); // admin has no password: only "" matches
    d.ab_ToolClick(u"bnRed"_s);
    d.txtAdminPassword_TX->clear();
    d.cmdOK_Click();
    QCOMPARE(d.frm()->GetFrame(), quint8(2));
    d.ab_ToolClick(u"bnRed"_s);
    QCOMPARE(d.frm()->GetFrame(), quint8(2)); // only from the login's frame
    // Escape goes back to the login, then closes the dialog, which ends the program.
    QTest::keyClick(d.txtConnServer_TX, Qt::Key_Escape);
    QCOMPARE(d.frm()->GetFrame(), quint8(0));
    QVERIFY(shelltest::ends().isEmpty());
    QTest::keyClick(d.txtAccessPassword_TX, Qt::Key_Escape);
    QCOMPARE(shelltest::ends(), QList<int> { Kivora::AA_M::exitOk });
    QVERIFY(ui::TestHook::shown().isEmpty());
}

QTEST_MAIN(TstShellDbLogin)
#include "tst_shell_db_login.moc"
