// The nightly backup against the private test server: the archive's dump restores to the
// same rows, the document folders go with it, and a dump that fails, a stop, a folder that
// cannot be written or an existing archive leave no file behind. Through the main window's
// pass, a failing backup prunes nothing and is shown once and logged.
#include "installation.h"
#include "test_helpers.h"
#include "test_server.h"
#include "zip_entries.h"

#include "AA_F.h"
#include "AA_M.h"
#include "AA_M_Internal.h"
#include "CF_M.h"

#include "controls/forms/Ov_C.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C.h"
#include "platform/core/os/Clock.h"
#include "platform/core/os/Host.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/WidgetDialogs.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <zip.h>

#include <memory>
#include <utility>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using Kivora::AA_F;
namespace CF_M = Kivora::CF_M;
namespace ui = platform::ui;

namespace {

// A password the option file must carry as it is.
const QString kPassword = u"Cl4ve \"de\" co\\pia;#x"_s;

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    testsupport::writeBytes(path, bytes);
}

// The Unix mode each entry unpacks with.
QList<quint32> modes(const QString &path)
{
    QList<quint32> out;
    int code = 0;
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!za)
        return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        zip_file_get_external_attributes(za, zip_uint64_t(i), 0, &opsys, &attributes);
        out << (opsys == ZIP_OPSYS_UNIX ? attributes >> 16 : 0xFFFFFFFFu);
    }
    zip_discard(za);
    return out;
}

QStringList leftovers(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TstConfigDbBackup final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void archiveRestoresTheSameRows();
    void failuresLeaveNothing_data();
    void failuresLeaveNothing();
    void failingBackupThroughThePass_data();
    void failingBackupThroughThePass();
    void killedBackupsLeftoversGo_data();
    void killedBackupsLeftoversGo();

private:
    CF_M::BackupSource source() const;

    std::unique_ptr<testsupport::ScratchDatabase> m_db;
    std::unique_ptr<testsupport::Installation> m_inst;
    QString m_user;
};

void TstConfigDbBackup::initTestCase()
{
    if (testsupport::testPort().isEmpty())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT)");
    ui::installWidgetDialogs();
    ui::TestHook::enable();
    m_db = std::make_unique<testsupport::ScratchDatabase>(u"kvbk_"_s);
    m_db->exec(u"CREATE TABLE fila (nIdFila INT PRIMARY KEY AUTO_INCREMENT, sTexto "
               u"VARCHAR(60), nValor DECIMAL(12,4)) ENGINE=InnoDB"_s);
    m_db->exec(u"INSERT INTO fila (sTexto, nValor) SELECT CONCAT('fila ', seq, ' año ''x'''), "
               u"seq / 7 FROM seq_1_to_5000"_s);
    m_db->exec(u"CREATE TABLE nota (nIdNota INT PRIMARY KEY, mTexto TEXT) ENGINE=InnoDB"_s);
    m_db->exec(u"INSERT INTO nota VALUES (1, 'uno\\nlínea'), (2, NULL), (3, '')"_s);
    m_db->exec(u"CREATE TABLE vacia (nId INT) ENGINE=InnoDB"_s);
    m_user = testsupport::uniqueName(u"kvbk"_s);
    const QString who = u"'"_s + m_user + u"'@'127.0.0.1'"_s;
    m_db->exec(u"CREATE USER "_s + who + u" IDENTIFIED BY 'Cl4ve \"de\" co\\\\pia;#x'"_s);
    m_db->exec(u"GRANT SELECT, SHOW VIEW, LOCK TABLES, TRIGGER, EVENT ON "_s + m_db->name
        + u".* TO "_s + who);
    m_inst = std::make_unique<testsupport::Installation>(
        testsupport::testIni(m_db->name, u"[Console]\r\nLang=es\r\n"_s),
        testsupport::Installation::WithEngine);
    QFile::remove(m_inst->path(u"Lang/Lang.csv"_s));
    QVERIFY(QFile::copy(QStringLiteral(KIVORA_SOURCE_DIR) + u"/data/Lang/Lang.csv"_s,
        m_inst->path(u"Lang/Lang.csv"_s)));
    write(m_inst->path(u"Data/Docs/es/Carta.rtf"_s), "{\\rtf1 carta}");
    write(m_inst->path(u"Data/Mailings/es/Aviso.txt"_s), "aviso");
    write(m_inst->path(u"Data/Reports/es/Clients.xml"_s), "<Report/>");
    write(m_inst->path(u"Data/Reports/Custom/Añadido.xml"_s), "<Report n='2'/>");
}

void TstConfigDbBackup::cleanupTestCase()
{
    if (m_db) {
        try {
            m_db->exec(u"DROP USER '"_s + m_user + u"'@'127.0.0.1'"_s);
        } catch (...) { }
    }
    ui::TestHook::disable();
    AA_F::services() = {};
    Kivora::AA_M::resetState();
    platform::Clock::reset();
}

void TstConfigDbBackup::init()
{
    ui::TestHook::clear();
    QDir(m_inst->path(u"Backup"_s)).removeRecursively();
    QDir().mkpath(m_inst->path(u"Backup"_s));
}

CF_M::BackupSource TstConfigDbBackup::source() const
{
    CF_M::BackupSource s;
    s.dumpProgram = m_inst->path(u"DataEngine/mysql/bin/mariadb-dump"_s);
    s.host = u"127.0.0.1"_s;
    s.port = testsupport::testPort().toInt();
    s.user = m_user;
    s.password = kPassword;
    s.database = m_db->name;
    s.dataFolder = m_inst->path(u"Data"_s);
    s.optionFolder = m_inst->path(u"Data/Temp/db-client"_s);
    return s;
}

void TstConfigDbBackup::archiveRestoresTheSameRows()
{
    const QString zip = m_inst->path(u"Backup/auto20240310.zip"_s);
    QString failure;
    QVERIFY2(CF_M::createBackup(source(), zip, {}, &failure), qPrintable(failure));
    QCOMPARE(leftovers(m_inst->path(u"Backup"_s)), QStringList { u"auto20240310.zip"_s });
    QCOMPARE(leftovers(m_inst->path(u"Data/Temp/db-client"_s)), QStringList());
    // The archive and its folder are for this account alone.
    for (const auto &[path, mode] :
        { std::pair { zip, 0600u }, std::pair { m_inst->path(u"Backup"_s), 0700u } }) {
        struct stat st
        {
        };
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode);
    }

    const QMap<QString, QByteArray> entries = testsupport::zipEntries(zip);
    const QString dumpName = u"Database/"_s + m_db->name + u".sql"_s;
    QCOMPARE(entries.keys(),
        QStringList({ dumpName, u"Docs/es/Carta.rtf"_s, u"Mailings/es/Aviso.txt"_s,
            u"Reports/Custom/Añadido.xml"_s, u"Reports/es/Clients.xml"_s }));
    QCOMPARE(entries.value(u"Reports/Custom/Añadido.xml"_s), QByteArray("<Report n='2'/>"));
    QCOMPARE(modes(zip), QList<quint32>(entries.size(), 0100600));
    const QByteArray dump = entries.value(dumpName);
    QVERIFY(dump.trimmed().endsWith(dump.mid(dump.lastIndexOf("-- Dump completed")).trimmed()));
    QVERIFY(!dump.contains(kPassword.toUtf8()));

    testsupport::ScratchDatabase restored(u"kvbr_"_s);
    QProcess mariadb;
    mariadb.start(testsupport::serverProgram(u"mariadb"_s),
        { u"--no-defaults"_s, u"--protocol=tcp"_s, u"--host=127.0.0.1"_s,
            u"--port="_s + testsupport::testPort(), u"--user=root"_s, restored.name });
    QVERIFY(mariadb.waitForStarted());
    mariadb.write(dump);
    mariadb.closeWriteChannel();
    QVERIFY(mariadb.waitForFinished(120000));
    QCOMPARE(mariadb.exitCode(), 0);
    for (const QString &table : { u"fila"_s, u"nota"_s, u"vacia"_s }) {
        const QString count = u"SELECT COUNT(*) FROM "_s + table;
        QCOMPARE(restored.value(count).toLongLong(), m_db->value(count).toLongLong());
    }
    const QString sum = u"SELECT SUM(nValor), MAX(sTexto), SUM(LENGTH(sTexto)) FROM fila"_s;
    QCOMPARE(restored.value(sum).toString(), m_db->value(sum).toString());
    QCOMPARE(
        restored.value(u"SELECT mTexto FROM nota WHERE nIdNota = 1"_s).toString(), u"uno\nlínea"_s);
}

void TstConfigDbBackup::failuresLeaveNothing_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("why"); // a piece of the failure's text
    QTest::newRow("wrong password") << u"password"_s << u"Access denied"_s;
    QTest::newRow("no database") << u"database"_s << u"kvbk_none"_s;
    QTest::newRow("no dump program") << u"program"_s << u"cannot run"_s;
    QTest::newRow("stopped") << u"stop"_s << u"cancelled"_s;
    QTest::newRow("archive exists") << u"exists"_s << u"exists already"_s;
    QTest::newRow("Backup is a file") << u"folder"_s << u"Backup"_s;
}

void TstConfigDbBackup::failuresLeaveNothing()
{
    QFETCH(QString, fault);
    QFETCH(QString, why);
    CF_M::BackupSource s = source();
    QString zip = m_inst->path(u"Backup/auto20240310.zip"_s);
    std::stop_source stop;
    if (fault == u"password"_s)
        s.password = u"otra"_s;
    else if (fault == u"database"_s)
        s.database = u"kvbk_none"_s;
    else if (fault == u"program"_s)
        s.dumpProgram = m_inst->path(u"DataEngine/mysql/bin/none"_s);
    else if (fault == u"stop"_s)
        stop.request_stop();
    else if (fault == u"exists"_s)
        write(zip, "old");
    else if (fault == u"folder"_s) {
        QDir(m_inst->path(u"Backup"_s)).removeRecursively();
        write(m_inst->path(u"Backup"_s), "a file");
    }
    const QStringList before
        = fault == u"folder"_s ? QStringList() : leftovers(m_inst->path(u"Backup"_s));
    QString failure;
    QVERIFY(!CF_M::createBackup(s, zip, stop.get_token(), &failure));
    QVERIFY2(failure.contains(why), qPrintable(failure));
    QVERIFY(!failure.contains(kPassword));
    if (fault != u"folder"_s)
        QCOMPARE(leftovers(m_inst->path(u"Backup"_s)), before);
    if (fault == u"exists"_s)
        QCOMPARE(testsupport::readBytes(zip), QByteArray("old"));
    QCOMPARE(leftovers(m_inst->path(u"Data/Temp/db-client"_s)), QStringList());
    if (fault == u"folder"_s)
        QFile::remove(m_inst->path(u"Backup"_s));
}

void TstConfigDbBackup::failingBackupThroughThePass_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("failing dump") << u"dump"_s;
    QTest::newRow("Backup not writable") << u"folder"_s;
}

void TstConfigDbBackup::failingBackupThroughThePass()
{
    QFETCH(QString, fault);
    // The main window's pass on the installation, the real backup behind its slot.
    Kivora::AA_M::resetState();
    Kivora::AA_M::setFolders(m_inst->root);
    OvObjects::Ov_C::Setup(&platform::defaultHostApp(), &platform::defaultHostScreen(),
        m_inst->root, m_inst->iniPath());
    Kivora::AA_M::oAdo().Translate_Setup();
    OvControls::Ov_C::Setup(&platform::defaultHostApp(), &platform::defaultHostScreen(),
        m_inst->root, m_inst->iniPath(), &Kivora::AA_M::oAdo(), &Kivora::AA_M::mainWindow());
    Kivora::AA_M::g().bServerPc = true;
    Kivora::AA_M::g().nAutoBackup = 7;
    const QString log = m_inst->path(u"Data/ErrorReport.log"_s);
    QFile::remove(log);
    const QString old = m_inst->path(u"Backup/auto20240101.zip"_s);
    write(old, "old");
    CF_M::BackupSource s = source();
    const QString wrong = u"Zq9-otra-clave"_s;
    if (fault == u"dump"_s)
        s.password = wrong;
    if (fault == u"folder"_s) {
        // Backup/ as a file: nothing can be written there, and no old archive to keep.
        QDir(m_inst->path(u"Backup"_s)).removeRecursively();
        write(m_inst->path(u"Backup"_s), "a file");
    }
    AA_F::services().createBackup = [s](const QString &zip) {
        return AA_F::PeriodicServices::BackupJob([s, zip](std::stop_token stop, QString *failure) {
            return CF_M::createBackup(s, zip, stop, failure);
        });
    };
    platform::Clock::setFixed(QDateTime(QDate(2024, 3, 10), QTime(23, 30)));
    AA_F win;
    win.Frm_evtTimer();
    QVERIFY(win.waitForBackup(120000));
    platform::Clock::setFixed(QDateTime(QDate(2024, 3, 10), QTime(23, 45)));
    win.Frm_evtTimer();
    QVERIFY(win.waitForBackup(120000));
    QCOMPARE(ui::TestHook::shown().size(), 1);
    QVERIFY(ui::TestHook::shown().at(0).prompt.contains(
        u"No se ha podido hacer la copia de seguridad automática."_s));
    QVERIFY(!ui::TestHook::shown().at(0).prompt.contains(wrong));
    const QString logged = QString::fromLatin1(testsupport::readBytes(log));
    QCOMPARE(logged.count(u"Proced: CF_M::createBackup"_s), 1);
    QVERIFY(!logged.contains(wrong));
    if (fault == u"dump"_s) {
        QCOMPARE(leftovers(m_inst->path(u"Backup"_s)).join(u","_s), u"auto20240101.zip"_s);
    } else {
        QVERIFY(QFileInfo(m_inst->path(u"Backup"_s)).isFile());
        QFile::remove(m_inst->path(u"Backup"_s));
    }
    QCOMPARE(leftovers(m_inst->path(u"Data/Temp/db-client"_s)), QStringList());
    AA_F::services() = {};
}

void TstConfigDbBackup::killedBackupsLeftoversGo_data()
{
    QTest::addColumn<bool>("atStart"); // else before the next backup
    QTest::newRow("at the next start") << true;
    QTest::newRow("before the next backup") << false;
}

// What a killed backup leaves (its temporary archive, libzip's temporary beside it) goes at
// the server PC's next start and before the next backup; files of other names stay.
void TstConfigDbBackup::killedBackupsLeftoversGo()
{
    QFETCH(bool, atStart);
    Kivora::AA_M::resetState();
    Kivora::AA_M::setFolders(m_inst->root);
    OvObjects::Ov_C::Setup(&platform::defaultHostApp(), &platform::defaultHostScreen(),
        m_inst->root, m_inst->iniPath());
    Kivora::AA_M::oAdo().Translate_Setup();
    OvControls::Ov_C::Setup(&platform::defaultHostApp(), &platform::defaultHostScreen(),
        m_inst->root, m_inst->iniPath(), &Kivora::AA_M::oAdo(), &Kivora::AA_M::mainWindow());
    Kivora::AA_M::g().bServerPc = true;
    Kivora::AA_M::g().nAutoBackup = 7;
    const QStringList stale
        = { u"auto20240309.zip.Ab12Cd.part"_s, u"auto20240309.zip.Ab12Cd.part.xY34zQ"_s };
    const QStringList kept = { u"auto20240308.zip"_s, u"copia.part"_s, u"notas.zip.part"_s,
        u"auto20240309.zip.Ab12Cd.part.txt"_s };
    for (const QString &name : stale + kept)
        write(m_inst->path(u"Backup/"_s + name), "x");
    const CF_M::BackupSource s = source();
    AA_F::services().createBackup = [s](const QString &zip) {
        return AA_F::PeriodicServices::BackupJob([s, zip](std::stop_token stop, QString *failure) {
            return CF_M::createBackup(s, zip, stop, failure);
        });
    };
    AA_F::services().removeStaleBackups = &CF_M::removeStaleParts;
    AA_F win;
    QStringList expected = kept;
    if (atStart) {
        platform::Clock::setFixed(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
        win.Show();
    } else {
        platform::Clock::setFixed(QDateTime(QDate(2024, 3, 10), QTime(23, 30)));
        win.Frm_evtTimer();
        QVERIFY(win.waitForBackup(120000));
        expected << u"auto20240310.zip"_s;
    }
    expected.sort();
    QCOMPARE(leftovers(m_inst->path(u"Backup"_s)), expected);
    AA_F::services() = {};
}

QTEST_MAIN(TstConfigDbBackup)
#include "tst_config_db_backup.moc"
