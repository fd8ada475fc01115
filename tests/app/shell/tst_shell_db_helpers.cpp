// The shared form helpers on the restored demo database, logged in as cnavarro: counters
// (also from two workstations at once), the user-action log, the master-user test and the
// Ctrl+F1 check, window titles and sizes, and the pieces of list filters.
#include "shell_fixture.h"
#include "test_helpers.h"

#include "AA_F.h"
#include "AA_F_Conexion.h"
#include "AA_M.h"
#include "XX_M_General.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_M.h"
#include "objects/database/Ov_C_Ado.h"
#include "platform/core/os/Clock.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Form.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;
using Kivora::AA_M::g;
namespace General = Kivora::XX_M_General;
namespace ui = platform::ui;

namespace {

const char kWorker[] = "--counter-worker";
constexpr int kCalls = 200;

// A child window to size: named as the windows that get the wider rule, or not. It loads as
// a small window, so the resizer's minimum (its size at load) is below every size asked.
class SizedWindow final : public platform::Form
{
public:
    explicit SizedWindow(const QString &name)
    {
        setObjectName(name);
        setCaption(u"Paciente"_s);
        setBorderStyle(1);
        setMDIChild(true);
        frm = new OvControls::Frm(this);
    }
    OvControls::Frm *frm = nullptr;
};

// Logs in as the user of id on the installation's database, as the start-up leaves it.
bool logIn(const testsupport::Installation &inst, qint32 id, const QString &name)
{
    Kivora::AA_M::setProgramFolder(inst.path(u"Exe"_s));
    if (!Kivora::AA_M::Init())
        return false;
    g().nIdUsuario = id;
    Kivora::AA_M::Load_Gi_User(name);
    return !Kivora::AA_M::ending();
}

// Another workstation: logs in on the installation given, waits for a line on its input,
// then draws kCalls numbers of counter cnt_par and prints them one a line.
int counterWorker(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    shelltest::prepare();
    Kivora::AA_M::setEndHandler([](int status) { std::fprintf(stderr, "ended %d\n", status); });
    const QString root = QString::fromLocal8Bit(argv[2]);
    Kivora::AA_M::setProgramFolder(root + u"/Exe"_s);
    if (!Kivora::AA_M::Init()) {
        Kivora::AA_M::resetState();
        return 3;
    }
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    char line[16];
    if (!std::fgets(line, sizeof line, stdin))
        return 4;
    for (int i = 0; i < kCalls; ++i)
        std::printf("%d\n", General::increaseCounter(u"cnt_par"_s));
    std::fflush(stdout);
    const int status = Kivora::AA_M::ending() ? 5 : 0;
    // The windows and the connection go before the application does.
    Kivora::AA_M::resetState();
    return status;
}

} // namespace

class TstShellDbHelpers final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void increaseCounter_data();
    void increaseCounter();
    void counterFull();
    void twoWorkstations();
    void userAction();
    void isMasterUser_data();
    void isMasterUser();
    void ctrlF1ForMasterOnly();
    void likePattern_data();
    void likePattern();
    void formTitlebar_data();
    void formTitlebar();
    void formSizeSide_data();
    void formSizeSide();
    void setFormSize_data();
    void setFormSize();
    void toggleDateRange();
    void setUsaSystem();
    void videoTutorialAddress();

private:
    std::unique_ptr<shelltest::DemoDatabase> m_demo;
    std::unique_ptr<testsupport::Installation> m_inst;
};

void TstShellDbHelpers::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
    auto &db = m_demo->db;
    db.exec(u"INSERT INTO usuariogrupo (nIdUsuarioGrupo, sUsuarioGrupo) VALUES "
            u"(6, 'master'), (7, 'Master '), (8, NULL)"_s);
    db.exec(u"INSERT INTO cliente (nIdCliente, bActivo, sCliente) VALUES "
            u"(9001, 1, 'Fernández de la Vega Montes'), (9002, 1, 'Ruiz')"_s);
    db.exec(u"INSERT INTO paciente (nIdPaciente, nIdCliente, sPaciente) VALUES "
            u"(9001, 9001, 'Bartolomé Garrido'), (9002, 9002, ''), (9003, 9002, 'Tom')"_s);
}

void TstShellDbHelpers::cleanupTestCase()
{
    shelltest::resetProgram();
    platform::Clock::reset();
    m_demo.reset();
}

void TstShellDbHelpers::init()
{
    shelltest::resetProgram();
    m_inst = shelltest::installation(m_demo->db.name);
    QVERIFY(logIn(*m_inst, 3, u"cnavarro"_s));
    ui::TestHook::clear();
}

void TstShellDbHelpers::cleanup()
{
    // Children close as they would with the main window, so their slots of the window
    // stack are free for the next test's main window.
    shelltest::closeChildWindows();
    QCOMPARE(OvControls::Ov_M::state().nForms, 0);
    shelltest::resetProgram();
    platform::Clock::reset();
    m_inst.reset();
}

void TstShellDbHelpers::increaseCounter_data()
{
    QTest::addColumn<QString>("rows"); // contador rows, as VALUES lists
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("given");
    QTest::addColumn<QString>("stored"); // nContador of those rows afterwards
    const QString key = u"cnt_t"_s;
    QTest::newRow("41") << u"(9101, 'cnt_t', 41)"_s << key << 41 << u"42"_s;
    QTest::newRow("no row") << QString() << key << 0 << QString();
    QTest::newRow("another key's row") << u"(9101, 'cnt_u', 8)"_s << key << 0 << u"8"_s;
    QTest::newRow("NULL starts at 0") << u"(9101, 'cnt_t', NULL)"_s << key << 0 << u"1"_s;
    QTest::newRow("two rows: the lowest id")
        << u"(9102, 'cnt_t', 7), (9101, 'cnt_t', 3)"_s << key << 3 << u"4,7"_s;
    QTest::newRow("the key is a value")
        << u"(9101, 'cnt_t', 5)"_s << u"nada' OR sId = 'cnt_t"_s << 0 << u"5"_s;
}

void TstShellDbHelpers::increaseCounter()
{
    QFETCH(QString, rows);
    QFETCH(QString, key);
    QFETCH(int, given);
    QFETCH(QString, stored);
    auto &db = m_demo->db;
    db.exec(u"DELETE FROM contador WHERE nIdContador > 9000"_s);
    if (!rows.isEmpty())
        db.exec(u"INSERT INTO contador (nIdContador, sId, nContador) VALUES "_s + rows);
    const QVariant others = db.value(u"SELECT GROUP_CONCAT(nContador ORDER BY nIdContador) "
                                     u"FROM contador WHERE nIdContador < 9000"_s);
    QCOMPARE(General::increaseCounter(key), given);
    QVERIFY(shelltest::ends().isEmpty());
    QCOMPARE(db.value(u"SELECT IFNULL(GROUP_CONCAT(nContador ORDER BY nIdContador), '') "
                      u"FROM contador WHERE nIdContador > 9000"_s)
                 .toString(),
        stored);
    QCOMPARE(db.value(u"SELECT GROUP_CONCAT(nContador ORDER BY nIdContador) FROM contador "
                      u"WHERE nIdContador < 9000"_s),
        others);
}

// A full counter is an overflow: reported under the helper's name, the program ends, and the
// counter keeps its value.
void TstShellDbHelpers::counterFull()
{
    auto &db = m_demo->db;
    db.exec(u"DELETE FROM contador WHERE nIdContador > 9000"_s);
    db.exec(u"INSERT INTO contador (nIdContador, sId, nContador) VALUES "
            u"(9101, 'cnt_full', 2147483647)"_s);
    QCOMPARE(General::increaseCounter(u"cnt_full"_s), 0);
    QCOMPARE(shelltest::ends(), QList<int> { Kivora::AA_M::exitFailed });
    QCOMPARE(db.value(u"SELECT nContador FROM contador WHERE nIdContador = 9101"_s).toLongLong(),
        2147483647LL);
    const QByteArray log = testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s));
    QVERIFY2(log.contains("XX_M_General::increaseCounter"), log.constData());
    QVERIFY(log.contains("cnt_full"));
}

// Two workstations drawing from one counter at the same time never get the same number.
void TstShellDbHelpers::twoWorkstations()
{
    auto &db = m_demo->db;
    db.exec(u"DELETE FROM contador WHERE nIdContador > 9000"_s);
    db.exec(u"INSERT INTO contador (nIdContador, sId, nContador) VALUES (9101, 'cnt_par', 1000)"_s);
    std::unique_ptr<QProcess> workers[2];
    for (auto &w : workers) {
        w = std::make_unique<QProcess>();
        w->start(QCoreApplication::applicationFilePath(),
            { QString::fromLatin1(kWorker), m_inst->root });
        QVERIFY(w->waitForStarted(30000));
    }
    for (auto &w : workers) {
        while (!w->canReadLine() && w->state() == QProcess::Running)
            w->waitForReadyRead(1000);
        QCOMPARE(w->readLine(), QByteArray("ready\n"));
    }
    // Both go at once.
    for (auto &w : workers) {
        w->write("go\n");
        QVERIFY(w->waitForBytesWritten(10000));
    }
    QSet<int> numbers;
    for (auto &w : workers) {
        QVERIFY(w->waitForFinished(120000));
        QVERIFY2(w->exitCode() == 0, w->readAllStandardError().constData());
        const QList<QByteArray> lines = w->readAllStandardOutput().trimmed().split('\n');
        QCOMPARE(lines.size(), kCalls);
        for (const QByteArray &l : lines)
            numbers.insert(l.toInt());
    }
    QCOMPARE(numbers.size(), 2 * kCalls);
    QCOMPARE(*std::min_element(numbers.cbegin(), numbers.cend()), 1000);
    QCOMPARE(*std::max_element(numbers.cbegin(), numbers.cend()), 1000 + 2 * kCalls - 1);
    QCOMPARE(db.value(u"SELECT nContador FROM contador WHERE nIdContador = 9101"_s).toInt(),
        1000 + 2 * kCalls);
}

void TstShellDbHelpers::userAction()
{
    auto &db = m_demo->db;
    db.exec(u"DELETE FROM i_user_action"_s);
    platform::Clock::setFixed(QDateTime(QDate(2026, 3, 5), QTime(14, 37, 52)));
    General::userAction(u"elimina consulta 12 de O'Brien \\ 7"_s);
    QVERIFY(shelltest::ends().isEmpty());
    QCOMPARE(db.value(u"SELECT CONCAT_WS('|', iiUserAction, inUser, dtAction, txAction) "
                      u"FROM i_user_action"_s)
                 .toString(),
        u"000001|3|2026-03-05 14:37:00|elimina consulta 12 de O'Brien \\ 7"_s);

    // The next id follows the numbers, past six digits.
    db.exec(u"INSERT INTO i_user_action (iiUserAction, txAction) VALUES ('999999', 'a'), "
            u"('99999', 'b')"_s);
    General::userAction(u"desactiva sucursal"_s);
    General::userAction(u"desactiva sucursal"_s);
    QCOMPARE(db.column(u"SELECT iiUserAction FROM i_user_action ORDER BY "
                       u"CAST(iiUserAction AS UNSIGNED)"_s),
        QVariantList({ u"000001"_s, u"99999"_s, u"999999"_s, u"1000000"_s, u"1000001"_s }));
    QVERIFY(shelltest::ends().isEmpty());
}

void TstShellDbHelpers::isMasterUser_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<bool>("master");
    QTest::newRow("Master") << 1 << true;
    QTest::newRow("master") << 6 << false;
    QTest::newRow("Master and a blank") << 7 << false;
    QTest::newRow("Consultorio") << 2 << false;
    QTest::newRow("NULL") << 8 << false;
    QTest::newRow("no such group") << 99 << false;
}

void TstShellDbHelpers::isMasterUser()
{
    QFETCH(int, group);
    QFETCH(bool, master);
    g().nIdUsuarioGrupo = group;
    QCOMPARE(General::isMasterUser(false), master);
    QCOMPARE(shelltest::shownBoxes(), QString());
    QCOMPARE(General::isMasterUser(true), master);
    QCOMPARE(shelltest::shownBoxes(),
        master ? QString()
               : u"Aviso | Sólo los usuarios del grupo Maestro pueden acceder a esta opción."_s);
    QVERIFY(shelltest::ends().isEmpty());
}

// Ctrl+F1 asks nobody before the login; after it, the master group's test without a box.
void TstShellDbHelpers::ctrlF1ForMasterOnly()
{
    shelltest::resetProgram();
    QVERIFY(!OvControls::Ov_M::state().adminPermission);
    shelltest::onLogin([](Kivora::AA_F_Conexion &dialog) {
        dialog.txtAccessUser_TX->setText(u"admin"_s);
        dialog.txtAccessPassword_TX->clear();
        dialog.cmdOK_Click();
    });
    shelltest::startProgram(*m_inst);
    QVERIFY2(shelltest::ends().isEmpty(), qPrintable(shelltest::shownBoxes()));
    QCOMPARE(g().nIdUsuarioGrupo, 1);
    const auto check = OvControls::Ov_M::state().adminPermission;
    QVERIFY(check);
    QVERIFY(check());
    g().nIdUsuarioGrupo = 2;
    QVERIFY(!check());
    QCOMPARE(shelltest::shownBoxes(), QString());
    shelltest::resetProgram();
    QVERIFY(!OvControls::Ov_M::state().adminPermission);
}

void TstShellDbHelpers::likePattern_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("matches"); // a text the pattern matches
    QTest::addColumn<QString>("misses"); // one it does not
    QTest::newRow("starts with") << u"gar"_s << u"gar%"_s << u"García"_s << u"Algar"_s;
    QTest::newRow("star inside") << u"g*a"_s << u"g%a"_s << u"Gorila"_s << u"Gorilas"_s;
    QTest::newRow("brackets") << u"[ab]"_s << u"ab%"_s << u"abeto"_s << u"[ab]x"_s;
    QTest::newRow("stars only") << u"*to*"_s << u"%to%"_s << u"Pluto"_s << u"Plata"_s;
    QTest::newRow("apostrophe") << u"O'Br"_s << u"O'Br%"_s << u"O'Brien"_s << u"OBrien"_s;
    QTest::newRow("backslash itself") << u"a\\b"_s << u"a\\\\b%"_s << u"a\\bc"_s << u"ab"_s;
    QTest::newRow("percent keeps its meaning") << u"a%z"_s << u"a%z%"_s << u"abcz"_s << u"bz"_s;
    QTest::newRow("underscore keeps its meaning") << u"a_c"_s << u"a_c%"_s << u"abc"_s << u"ac"_s;
}

// The pattern, written back into the caller's text, and what it selects bound into LIKE.
void TstShellDbHelpers::likePattern()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(QString, matches);
    QFETCH(QString, misses);
    QString typed = text;
    QCOMPARE(General::likePattern(typed), pattern);
    QCOMPARE(typed, pattern);
    OvObjects::Ov_C_Ado &ado = Kivora::AA_M::oAdo();
    const auto like = [&](const QString &candidate) {
        return ado.GetValue(u"cliente"_s, u"? LIKE ?"_s, QVariantList { candidate, pattern },
                      u"COUNT(*)"_s)
                   .toInt()
            > 0;
    };
    QVERIFY(like(matches));
    QVERIFY(!like(misses));
}

void TstShellDbHelpers::formTitlebar_data()
{
    QTest::addColumn<int>("patient");
    QTest::addColumn<QString>("caption");
    QTest::newRow("cut at 30") << 9001 << u"Paciente - Bartolomé Garrido / Fernández "_s;
    QTest::newRow("short") << 9003 << u"Paciente - Tom / Ruiz"_s;
    QTest::newRow("no name") << 9002 << u"Paciente"_s;
    QTest::newRow("no patient") << 0 << u"Paciente"_s;
}

void TstShellDbHelpers::formTitlebar()
{
    QFETCH(int, patient);
    QFETCH(QString, caption);
    SizedWindow w(u"CC_F_Paciente"_s);
    General::FormTitlebar(&w, patient);
    QCOMPARE(w.Caption(), caption);
    General::FormTitlebar(nullptr, patient);
    QVERIFY(shelltest::ends().isEmpty());
}

void TstShellDbHelpers::formSizeSide_data()
{
    QTest::addColumn<int>("pct");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("standard");
    QTest::addColumn<int>("side");
    QTest::newRow("100 %") << 100 << 9600 << 9600 << 9600;
    QTest::newRow("125 % of the standard") << 125 << 9600 << 9600 << 12000;
    QTest::newRow("above 100 %: no more than of the standard") << 150 << 12000 << 9600 << 14400;
    QTest::newRow("above 100 % of a smaller size") << 125 << 8000 << 9600 << 10000;
    QTest::newRow("half down to even") << 50 << 9605 << 9600 << 4802;
    QTest::newRow("half up to even") << 50 << 9615 << 9600 << 4808;
    QTest::newRow("no half") << 33 << 7200 << 7200 << 2376;
    QTest::newRow("below 100 % of a larger size") << 90 << 20000 << 9600 << 18000;
}

void TstShellDbHelpers::formSizeSide()
{
    QFETCH(int, pct);
    QFETCH(int, stored);
    QFETCH(int, standard);
    QFETCH(int, side);
    QCOMPARE(General::formSizeSide(pct, stored, standard), side);
}

void TstShellDbHelpers::setFormSize_data()
{
    QTest::addColumn<QString>("settings"); // [Console] lines
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("mainWidth"); // 0: maximised
    QTest::addColumn<int>("pct"); // both percentages, given and read back
    QTest::addColumn<int>("pctAfter");
    QTest::addColumn<QSize>("size");
    QTest::newRow("keys absent") << QString() << u"CC_F"_s << 0 << 100 << 100 << QSize(9600, 7200);
    QTest::newRow("not numbers") << u"FormSizeW=abc\r\nFormSizeH=abc\r\n"_s << u"CC_F"_s << 0 << 100
                                 << 100 << QSize(9600, 7200);
    QTest::newRow("one key") << u"FormSizeW=12000\r\n"_s << u"CC_F"_s << 0 << 100 << 100
                             << QSize(12000, 7200);
    QTest::newRow("stored") << u"FormSizeW=10500\r\nFormSizeH=8400\r\n"_s << u"CC_F"_s << 0 << 100
                            << 100 << QSize(10500, 8400);
    QTest::newRow("diary on a wide main window")
        << u"FormSizeW=9600\r\n"_s << u"DI_F"_s << 14000 << 100 << 125 << QSize(12000, 9000);
    QTest::newRow("another window on a wide main window")
        << u"FormSizeW=9600\r\n"_s << u"CC_F"_s << 14000 << 100 << 100 << QSize(9600, 7200);
    QTest::newRow("diary on a narrow main window")
        << u"FormSizeW=9600\r\n"_s << u"DI_F"_s << 12000 << 100 << 100 << QSize(9600, 7200);
    QTest::newRow("diary stored wide")
        << u"FormSizeW=12000\r\n"_s << u"DI_F"_s << 14000 << 100 << 100 << QSize(12000, 7200);
}

void TstShellDbHelpers::setFormSize()
{
    QFETCH(QString, settings);
    QFETCH(QString, window);
    QFETCH(int, mainWidth);
    QFETCH(int, pct);
    QFETCH(int, pctAfter);
    QFETCH(QSize, size);
    shelltest::resetProgram();
    m_inst = shelltest::installation(m_demo->db.name, settings);
    QVERIFY(logIn(*m_inst, 3, u"cnavarro"_s));
    Kivora::AA_F &main = Kivora::AA_M::mainWindow();
    main.showMain();
    if (mainWidth > 0) {
        main.setFormState(platform::FormState::Normal);
        main.Move(0, 0, mainWidth, 12000);
        QVERIFY(qAbs(main.Width() - mainWidth) < 15); // whole pixels
    }
    auto *w = new SizedWindow(window);
    QVERIFY(main.frm()->FormChild(w));
    qint16 h = qint16(pct);
    qint16 wd = qint16(pct);
    General::setFormSize(w, h, wd);
    QCOMPARE(int(h), pctAfter);
    QCOMPARE(int(wd), pctAfter);
    QCOMPARE(QSize(w->Width(), w->Height()), size);
    QVERIFY(w->subWindow()->isVisible());
    // Centred over the main window.
    QVERIFY(qAbs(w->Left() - (main.Width() - w->Width()) / 2) <= 15);
    QVERIFY(shelltest::ends().isEmpty());
}

void TstShellDbHelpers::toggleDateRange()
{
    platform::Clock::setFixed(QDateTime(QDate(2024, 3, 31), QTime(9, 0)));
    QLineEdit from;
    QLineEdit to;
    General::toggleDateRange(&from, &to);
    QCOMPARE(from.text(), u"29/02/2024"_s);
    QCOMPARE(to.text(), u"31/03/2024"_s);
    General::toggleDateRange(&from, &to);
    QCOMPARE(from.text(), QString());
    QCOMPARE(to.text(), QString());
    // Either box with text empties both.
    to.setText(u"01/01/2024"_s);
    General::toggleDateRange(&from, &to);
    QCOMPARE(from.text(), QString());
    QCOMPARE(to.text(), QString());

    // In English, month first.
    shelltest::resetProgram();
    m_inst = std::make_unique<testsupport::Installation>(
        testsupport::testIni(m_demo->db.name, u"[Console]\r\nLang=en\r\n"_s));
    QVERIFY(logIn(*m_inst, 3, u"cnavarro"_s));
    General::toggleDateRange(&from, &to);
    QCOMPARE(from.text(), u"02/29/2024"_s);
    QCOMPARE(to.text(), u"03/31/2024"_s);
}

void TstShellDbHelpers::setUsaSystem()
{
    platform::Form w;
    auto *ab = new platform::Bar(&w);
    ab->addBand(u"tbBasic"_s, platform::BandKind::Toolbar);
    ab->addTool(u"tbBasic"_s, u"bnSave"_s, u"Guardar"_s);
    ab->addTool(u"tbBasic"_s, u"bnReceipt"_s, u"Ticket"_s);
    g().bSistemaUsa = false;
    General::setUsaSystem(ab, u"tbBasic"_s);
    QVERIFY(ab->tools(u"bnReceipt"_s).visible());
    g().bSistemaUsa = true;
    General::setUsaSystem(ab, u"tbBasic"_s);
    QVERIFY(!ab->tools(u"bnReceipt"_s).visible());
    QVERIFY(ab->tools(u"bnSave"_s).visible());
    QVERIFY(shelltest::ends().isEmpty());
}

void TstShellDbHelpers::videoTutorialAddress()
{
    QCOMPARE(General::videoTutorialAddress(u"cc-1"_s),
        u"https://videos.kivora.example/es/cc-1/cc-1.htm"_s);
    shelltest::resetProgram();
    m_inst = shelltest::installation(
        m_demo->db.name, u"VideoUrlEs=https://ayuda.example.net/v/\r\n"_s);
    QVERIFY(logIn(*m_inst, 3, u"cnavarro"_s));
    QCOMPARE(
        General::videoTutorialAddress(u"di-1"_s), u"https://ayuda.example.net/v/di-1/di-1.htm"_s);
    Kivora::AA_M::oAdo().setLang(u"en"_s);
    QCOMPARE(General::videoTutorialAddress(u"vc-1"_s),
        u"https://videos.kivora.example/en/vc-1/vc-1.htm"_s);
}

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], kWorker) == 0)
        return counterWorker(argc, argv);
    QApplication app(argc, argv);
    TstShellDbHelpers tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_shell_db_helpers.moc"
