// The branch's sealed passwords on the restored demo database: a start with and without the
// installation's key, the one write of a password, and the modes of the files the program
// writes with personal data.
#include "shell_fixture.h"
#include "test_helpers.h"

#include "AA_F_Conexion.h"
#include "AA_M.h"
#include "XX_M_Docs.h"
#include "XX_M_Message.h"
#include "XX_M_Secrets.h"

#include "objects/database/Ov_C_Ado.h"
#include "platform/core/crypto/Secret.h"
#include "platform/core/os/Desktop.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using platform::Secret;
namespace Secrets = Kivora::XX_M_Secrets;

namespace {

const QByteArray kKey(Secret::kKeyBytes, '\x2a');
const QString kMail = u"kzt5731"_s;
const QString kSms = u"sms-Cl4ve"_s;

unsigned mode(const QString &path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

bool writeKey(const testsupport::Installation &inst)
{
    QFile f(inst.path(u"Data/Kivora.key"_s));
    return f.open(QIODevice::WriteOnly) && f.write(kKey) == kKey.size();
}

QString stored(testsupport::ScratchDatabase &db, const QString &column)
{
    return db.value(u"SELECT "_s + column + u" FROM sucursal WHERE nIdSucursal = 1"_s).toString();
}

} // namespace

class TstShellDbSecrets final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void start_data();
    void start();
    void setBranchPassword_data();
    void setBranchPassword();
    void modes_data();
    void modes();
};

void TstShellDbSecrets::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
}

void TstShellDbSecrets::cleanupTestCase()
{
    platform::desktop::setOpenUrlHandler({});
    shelltest::resetProgram();
}

void TstShellDbSecrets::init()
{
    shelltest::resetProgram();
}

void TstShellDbSecrets::start_data()
{
    QTest::addColumn<bool>("sealedBefore"); // the branch's passwords sealed under kKey
    QTest::addColumn<bool>("key"); // the installation holds kKey
    QTest::addColumn<bool>("told"); // the box and the log line of a PC without the key
    QTest::newRow("client PC without the key, sealed values") << true << false << true;
    QTest::newRow("without the key, clear values") << false << false << false;
    QTest::newRow("with the key, clear values are sealed") << false << true << false;
    QTest::newRow("with the key, sealed values") << true << true << false;
}

// A PC without the key starts, says so once before the login and changes nothing; one with
// the key seals what is in the clear. No value reaches a box or the log.
void TstShellDbSecrets::start()
{
    QFETCH(bool, sealedBefore);
    QFETCH(bool, key);
    QFETCH(bool, told);
    shelltest::DemoDatabase demo;
    QVERIFY(demo.restored);
    demo.db.exec(u"UPDATE sucursal SET sEmailPwd = '"_s
        + (sealedBefore ? Secret::seal(kMail, kKey) : kMail) + u"', sSmsPwd = '"_s
        + (sealedBefore ? Secret::seal(kSms, kKey) : kSms) + u"' WHERE nIdSucursal = 1"_s);
    const QString mailBefore = stored(demo.db, u"sEmailPwd"_s);
    const QString smsBefore = stored(demo.db, u"sSmsPwd"_s);
    auto inst = shelltest::installation(demo.db.name);
    if (key)
        QVERIFY(writeKey(*inst));
    bool reached = false;
    shelltest::onLogin([&reached](Kivora::AA_F_Conexion &dialog) {
        reached = true;
        dialog.Unload();
    });
    shelltest::startProgram(*inst);
    QVERIFY(reached);
    const QString boxes = shelltest::shownBoxes();
    QCOMPARE(boxes,
        told ? u"Kivora Windows | "_s + Kivora::XX_M_Message::messageSource(525) : QString());
    const QByteArray log = testsupport::readBytes(inst->path(u"Data/ErrorReport.log"_s));
    QCOMPARE(log.count("Data/Kivora.key is missing"), told ? 1 : 0);
    for (const QString &clear : { kMail, kSms }) {
        QVERIFY(!log.contains(clear.toUtf8()));
        QVERIFY(!boxes.contains(clear));
    }
    const QString mail = stored(demo.db, u"sEmailPwd"_s);
    const QString sms = stored(demo.db, u"sSmsPwd"_s);
    if (!key || sealedBefore) {
        QCOMPARE(mail, mailBefore);
        QCOMPARE(sms, smsBefore);
    } else {
        QCOMPARE(Secret::open(mail, kKey), std::optional<QString>(kMail));
        QCOMPARE(Secret::open(sms, kKey), std::optional<QString>(kSms));
    }
}

void TstShellDbSecrets::setBranchPassword_data()
{
    QTest::addColumn<QString>("clear");
    QTest::addColumn<bool>("key");
    QTest::addColumn<int>("refusal"); // the message shown, 0 when stored
    QTest::newRow("100 characters") << u"aZ9-%_'\\"_s.repeated(13).left(100) << true << 0;
    QTest::newRow("empty") << QString() << true << 0;
    // 200 bytes in UTF-8: sealed, more than the column's 255 characters.
    QTest::newRow("100 accented characters") << QString(100, u'ñ') << true << 524;
    QTest::newRow("no key") << u"nueva"_s << false << 525;
}

// A password is stored only sealed, and only whole: what does not fit is refused before the
// write, with the row as it was.
void TstShellDbSecrets::setBranchPassword()
{
    QFETCH(QString, clear);
    QFETCH(bool, key);
    QFETCH(int, refusal);
    shelltest::DemoDatabase demo;
    QVERIFY(demo.restored);
    const QString before = stored(demo.db, u"sEmailPwd"_s);
    auto inst = shelltest::installation(demo.db.name);
    if (key)
        QVERIFY(writeKey(*inst));
    Kivora::AA_M::setProgramFolder(inst->path(u"Exe"_s));
    QVERIFY(Kivora::AA_M::Init());
    platform::ui::TestHook::clear();
    QCOMPARE(Secrets::setBranchPassword(u"sEmailPwd"_s, 1, clear), refusal == 0);
    if (refusal == 0) {
        const QString sealed = stored(demo.db, u"sEmailPwd"_s);
        QCOMPARE(Secret::isSealed(sealed), !clear.isEmpty());
        QCOMPARE(Secret::open(sealed, kKey).value_or(QString()), clear);
        QCOMPARE(shelltest::shownBoxes(), QString());
    } else {
        QCOMPARE(stored(demo.db, u"sEmailPwd"_s), before);
        QVERIFY2(shelltest::shownBoxes().endsWith(Kivora::XX_M_Message::messageSource(refusal)),
            qPrintable(shelltest::shownBoxes()));
    }
    // Only a password column's name reaches the statement.
    QVERIFY_THROWS_EXCEPTION(
        platform::OvError, Secrets::setBranchPassword(u"sEmailPwd = 'x', sEmailUsr"_s, 1, clear));
}

void TstShellDbSecrets::modes_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("paths"); // relative to the installation, each with its mode
    QTest::addColumn<QList<unsigned>>("modes");
    QTest::newRow("start") << u"start"_s
                           << QStringList { u"Data/Kivora.ini"_s, u"Data"_s, u"Data/Temp"_s }
                           << QList<unsigned> { 0600, 0700, 0700 };
    QTest::newRow("error log") << u"log"_s << QStringList { u"Data/ErrorReport.log"_s }
                               << QList<unsigned> { 0600 };
    QTest::newRow("letter") << u"letter"_s << QStringList { u"Export"_s, u"Export/letter"_s }
                            << QList<unsigned> { 0700, 0600 };
    QTest::newRow("temporary photo")
        << u"photo"_s << QStringList { u"Data/Temp/MAS000001"_s } << QList<unsigned> { 0600 };
}

// Each file and folder with personal data after the action that writes it, in an
// installation laid out as others' would be (0644 files, 0755 folders).
void TstShellDbSecrets::modes()
{
    QFETCH(QString, action);
    QFETCH(QStringList, paths);
    QFETCH(QList<unsigned>, modes);
    shelltest::DemoDatabase demo;
    QVERIFY(demo.restored);
    auto inst = shelltest::installation(demo.db.name);
    for (const QString &folder : { u"Data"_s, u"Data/Temp"_s, u"Export"_s }) {
        QVERIFY(QDir().mkpath(inst->path(folder)));
        QVERIFY(::chmod(QFile::encodeName(inst->path(folder)).constData(), 0755) == 0);
    }
    QVERIFY(::chmod(QFile::encodeName(inst->iniPath()).constData(), 0644) == 0);
    Kivora::AA_M::setProgramFolder(inst->path(u"Exe"_s));
    QVERIFY(Kivora::AA_M::Init());
    QString letter;
    if (action == u"log"_s) {
        demo.db.exec(u"UPDATE sucursal SET sSmsPwd = 'kvs1:AAAA' WHERE bCentral = 1"_s);
        QCOMPARE(Secrets::branchPassword(u"sSmsPwd"_s, true), QString());
    } else if (action == u"letter"_s) {
        platform::desktop::setOpenUrlHandler([](const QUrl &) { return true; });
        const QString docs = Kivora::AA_M::g().sPathDocs;
        QVERIFY(QDir().mkpath(docs));
        letter = Kivora::XX_M_Docs::Mail_MergeLetter(
            u"Id\tNombre\r\n17\tToby"_s, docs + u"/Carta.p.rtf"_s);
        QVERIFY(QFile::exists(letter));
    } else if (action == u"photo"_s) {
        demo.db.exec(u"DELETE FROM pacienteblob WHERE nId = 1"_s);
        demo.db.exec(u"INSERT INTO pacienteblob (nId, oBlob) VALUES (1, 'foto')"_s);
        QVERIFY(Kivora::AA_M::oAdo().Blob(OvObjects::blb_Load, u"pacienteblob"_s, u"1"_s, QString(),
            inst->path(u"Data/Temp/MAS000001"_s)));
    }
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString path = paths[i] == u"Export/letter"_s ? letter : inst->path(paths.at(i));
        QCOMPARE(u"%1 %2"_s.arg(paths.at(i)).arg(mode(path), 0, 8),
            u"%1 %2"_s.arg(paths.at(i)).arg(modes.at(i), 0, 8));
    }
}

QTEST_MAIN(TstShellDbSecrets)
#include "tst_shell_db_secrets.moc"
