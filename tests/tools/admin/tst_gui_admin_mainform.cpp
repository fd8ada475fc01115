// The main window offscreen: the support unlock, the tabs, the buttons that need no database,
// and the buttons that reach the repairs, the index rebuild and the demo data on a scratch
// database of the test server.
#include "tool_fixture.h"

#include "L.h"
#include "window/MainForm.h"

#include "platform/core/files/TextFile.h"
#include "platform/core/ui/MsgBox.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
namespace ui = platform::ui;

class TstGuiAdminMainform final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void unlock_data();
    void unlock();
    void wrongPasswordsWait();
    void fixesWithNoneTicked();
    void stockDate_data();
    void stockDate();
    void fileButtons();
    void fixesReachTheRepairs_data();
    void fixesReachTheRepairs();
    void indexButton();
    void createDataButton();

private:
    QPushButton *cmdVer(int index) const;
    QPushButton *find(const QString &name) const { return m_form->findChild<QPushButton *>(name); }
    // A scratch database with these tables of the final schema, the tool's connection on it.
    void openDb(const QStringList &tables);
    QStringList texts(const QString &sql) const;

    std::unique_ptr<QTemporaryDir> m_tmp;
    std::unique_ptr<admintest::ScratchDb> m_db;
    std::unique_ptr<Admin::MainForm> m_form;
};

void TstGuiAdminMainform::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    const QString base = m_tmp->filePath(u"Kivora"_s);
    QDir().mkpath(base + u"/Data"_s);
    QDir().mkpath(base + u"/Exe"_s);
    Admin::L::setPaths(Admin::L::pathsFor(base));
    Admin::L::setCommandLine(QString());
    qunsetenv("KIVORA_SUPPORT_PASSWORD");
    ui::TestHook::enable();
    ui::TestHook::clear();
    Admin::MainForm::setPasswordWait([](int) {});
    m_form = std::make_unique<Admin::MainForm>();
    Admin::L::setStatusLabel(m_form->messageLabel());
    m_form->show();
}

void TstGuiAdminMainform::cleanup()
{
    m_form.reset();
    m_db.reset();
    ui::TestHook::disable();
    Admin::MainForm::setOpenHandler({});
    Admin::MainForm::setPasswordWait({});
    Admin::L::setPaths({});
    qunsetenv("KIVORA_SUPPORT_PASSWORD");
    m_tmp.reset();
}

void TstGuiAdminMainform::openDb(const QStringList &tables)
{
    m_db = std::make_unique<admintest::ScratchDb>();
    QVERIFY(m_db->opened);
    testsupport::createGoldenTables(*m_db, tables);
}

QStringList TstGuiAdminMainform::texts(const QString &sql) const
{
    QStringList out;
    for (const QVariant &v : m_db->column(sql))
        out.append(v.toString());
    return out;
}

QPushButton *TstGuiAdminMainform::cmdVer(int index) const
{
    for (QPushButton *b : m_form->findChildren<QPushButton *>(u"cmdVer"_s)) {
        if (b->property("Index").toInt() == index)
            return b;
    }
    return nullptr;
}

void TstGuiAdminMainform::unlock_data()
{
    QTest::addColumn<QString>("env");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("unlocked");

    QTest::newRow("built-in, mixed case") << QString() << QString() << u"TolVanek"_s << true;
    QTest::newRow("wrong") << QString() << QString() << u"tolvane"_s << false;
    QTest::newRow("cancelled") << QString() << QString() << QString() << false;
    QTest::newRow("from the settings") << QString() << u"Secret9"_s << u"secret9"_s << true;
    QTest::newRow("built-in no longer opens")
        << QString() << u"Secret9"_s << u"tolvanek"_s << false;
    QTest::newRow("environment first") << u"EnvPass"_s << u"Secret9"_s << u"ENVPASS"_s << true;
    QTest::newRow("settings ignored then") << u"EnvPass"_s << u"Secret9"_s << u"secret9"_s << false;
}

void TstGuiAdminMainform::unlock()
{
    QFETCH(QString, env);
    QFETCH(QString, setting);
    QFETCH(QString, typed);
    QFETCH(bool, unlocked);
    if (!env.isEmpty())
        qputenv("KIVORA_SUPPORT_PASSWORD", env.toUtf8());
    if (!setting.isEmpty())
        platform::text::writeAtomic(
            Admin::L::paths().settings, u"[Console]\r\nSupportPassword="_s + setting + u"\r\n"_s);

    QTabWidget *tabs = m_form->tabs();
    QCOMPARE(tabs->count(), 3);
    QVERIFY(tabs->isTabVisible(0));
    QVERIFY(!tabs->isTabVisible(1));
    QVERIFY(!tabs->isTabVisible(2));

    ui::TestHook::pushText(typed);
    QTest::mouseClick(cmdVer(3), Qt::LeftButton);
    const QList<ui::Shown> shown = ui::TestHook::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).kind, u"InputBox"_s);
    QCOMPARE(shown.at(0).prompt, u"Please type password"_s);
    QCOMPARE(shown.at(0).title, u"Admin"_s);

    QCOMPARE(tabs->isTabVisible(1), unlocked);
    QCOMPARE(tabs->isTabVisible(2), unlocked);
    QCOMPARE(m_form->messageLabel()->text(),
        unlocked ? u" Support features enabled. BE CAREFULL !!!"_s : u" Incorrect password"_s);
}

// Each wrong password makes the prompt wait, longer from the fifth in a row on; a click
// during the wait asks nothing, and the right password ends the row.
void TstGuiAdminMainform::wrongPasswordsWait()
{
    QList<int> waits;
    qsizetype askedDuringWait = 0;
    Admin::MainForm::setPasswordWait([&](int ms) {
        waits << ms;
        const qsizetype before = ui::TestHook::shown().size();
        QTest::mouseClick(cmdVer(3), Qt::LeftButton);
        askedDuringWait += ui::TestHook::shown().size() - before;
    });
    const auto attempt = [this](const QString &typed) {
        ui::TestHook::pushText(typed);
        QTest::mouseClick(cmdVer(3), Qt::LeftButton);
    };
    for (int i = 0; i < 6; ++i)
        attempt(u"wrong"_s);
    QCOMPARE(waits, (QList<int> { 1000, 1000, 1000, 1000, 30000, 30000 }));
    QCOMPARE(askedDuringWait, 0);
    QCOMPARE(ui::TestHook::shown().size(), 6);
    QVERIFY(!m_form->supportUnlocked());

    attempt(u"TOLVANEK"_s);
    QVERIFY(m_form->supportUnlocked());
    QCOMPARE(waits.size(), 6);
    attempt(u"wrong"_s);
    QCOMPARE(waits.size(), 7);
    QCOMPARE(waits.last(), 1000);

    // Prefixes, longer texts and case.
    QVERIFY(Admin::MainForm::samePassword(u"ÑanDú"_s, u"ñandú"_s));
    QVERIFY(!Admin::MainForm::samePassword(u"tolvane"_s, u"tolvanek"_s));
    QVERIFY(!Admin::MainForm::samePassword(u"tolvanekk"_s, u"tolvanek"_s));
    QVERIFY(!Admin::MainForm::samePassword(QString(), u"tolvanek"_s));
}

void TstGuiAdminMainform::fixesWithNoneTicked()
{
    find(u"cmdFix"_s)->click();
    QVERIFY(ui::TestHook::shown().isEmpty());
    QCOMPARE(m_form->messageLabel()->text(), u" Operation successful"_s);
}

void TstGuiAdminMainform::stockDate_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("prompt");

    QTest::newRow("too early") << u"20100100"_s << u"you should enter a valid date!"_s;
    QTest::newRow("not a number") << u"abc"_s << u"you should enter a valid date!"_s;
    QTest::newRow("too many digits") << u"201011220"_s << u"you should enter a valid date!"_s;
}

void TstGuiAdminMainform::stockDate()
{
    QFETCH(QString, date);
    QFETCH(QString, prompt);
    m_form->findChild<QCheckBox *>(u"chkRebuildStock"_s)->setChecked(true);
    m_form->findChild<QLineEdit *>(u"txtDateRebuildStock"_s)->setText(date);
    find(u"cmdSupportFix"_s)->click();
    const QList<ui::Shown> shown = ui::TestHook::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).prompt, prompt);
}

void TstGuiAdminMainform::fileButtons()
{
    QStringList opened;
    Admin::MainForm::setOpenHandler([&opened](const QString &path) {
        opened.append(path);
        return true;
    });
    // The error report does not exist yet: the box says so.
    cmdVer(2)->click();
    QCOMPARE(ui::TestHook::shown().size(), 1);
    QCOMPARE(ui::TestHook::shown().at(0).title, u"cmdVer"_s);
    QVERIFY(opened.isEmpty());

    ui::TestHook::clear();
    platform::text::writeAtomic(Admin::L::paths().settings, u"[Console]\r\n"_s);
    cmdVer(1)->click();
    cmdVer(0)->click();
    QVERIFY(ui::TestHook::shown().isEmpty());
    QCOMPARE(opened, QStringList({ Admin::L::paths().settings, Admin::L::paths().program }));
}

void TstGuiAdminMainform::fixesReachTheRepairs_data()
{
    QTest::addColumn<QList<int>>("boxes"); // their numbers in the frame
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("expected");

    const QString rights = u"SELECT CONCAT(COUNT(*), '/', SUM(nPermiso = 2)) FROM accesogrupo"_s;
    const QString counters = u"SELECT CONCAT(sId, '=', nContador) FROM contador"_s
                             u" ORDER BY nIdContador"_s;
    const QString rates = u"SELECT nPorcIpto FROM productoservicio ORDER BY nIdProductoServicio"_s;
    // The access rights start afresh: 47 keys with full right for each of the two groups.
    QTest::newRow("1: access") << QList<int> { 1 } << rights << QStringList { u"94/94"_s };
    QTest::newRow("2: counters") << QList<int> { 2 } << counters
                                 << QStringList { u"cnt_quo=7"_s, u"cnt_inv=1"_s, u"cnt_rec=1"_s };
    // Each tax box runs its own change only: 2012 alone leaves the rates of 2010 alone.
    QTest::newRow("10: taxes of 2012")
        << QList<int> { 10 } << rates << QStringList { u"7"_s, u"16"_s, u"21"_s, u"21"_s };
    QTest::newRow("7 and 10: both tax changes")
        << QList<int> { 7, 10 } << rates << QStringList { u"21"_s, u"21"_s, u"21"_s, u"21"_s };
}

void TstGuiAdminMainform::fixesReachTheRepairs()
{
    QFETCH(QList<int>, boxes);
    QFETCH(QString, query);
    QFETCH(QStringList, expected);
    if (testsupport::testPort().isEmpty())
        QSKIP("no test server (KIVORA_TEST_DB_PORT)");
    openDb({ u"acceso"_s, u"accesogrupo"_s, u"usuariogrupo"_s, u"contador"_s, u"productoservicio"_s,
        u"tipoproductoservicio"_s });
    m_db->exec(u"INSERT INTO usuariogrupo (nIdUsuarioGrupo) VALUES (1), (2)"_s);
    m_db->exec(u"INSERT INTO acceso (nIdAcceso, sAcceso) VALUES (1, 'Consulta')"_s);
    m_db->exec(
        u"INSERT INTO accesogrupo (nIdUsuarioGrupo, nIdAcceso, nPermiso) VALUES (1, 1, 0)"_s);
    m_db->exec(u"INSERT INTO contador (sId, nContador) VALUES ('cnt_quo', 7)"_s);
    m_db->exec(u"INSERT INTO tipoproductoservicio (nIdTipoProductoServicio, sTipoProductoServicio)"
               u" VALUES (1, 'Vacunas')"_s);
    m_db->exec(u"INSERT INTO productoservicio (nIdProductoServicio, nIdTipoProductoServicio,"
               u" nPorcIpto) VALUES (1, 1, 7), (2, 1, 16), (3, 1, 8), (4, 1, 18)"_s);

    const auto ticks = m_form->findChildren<QCheckBox *>(u"chkFix"_s);
    QCOMPARE(ticks.size(), 10);
    for (int box : boxes)
        ticks.at(box - 1)->setChecked(true);
    find(u"cmdFix"_s)->click();
    QVERIFY(ui::TestHook::shown().isEmpty());
    QCOMPARE(m_form->messageLabel()->text(), u" Operation successful"_s);
    QCOMPARE(texts(query), expected);
}

void TstGuiAdminMainform::indexButton()
{
    if (testsupport::testPort().isEmpty())
        QSKIP("no test server (KIVORA_TEST_DB_PORT)");
    openDb({ u"factura"_s });
    find(u"cmdIndex"_s)->click();
    QCOMPARE(m_form->messageLabel()->text(), u" ALL INDEX CREATED !!"_s);
    QCOMPARE(texts(u"SELECT DISTINCT index_name FROM information_schema.statistics WHERE"
                   u" table_schema = DATABASE() AND index_name <> 'PRIMARY' ORDER BY 1"_s),
        QStringList({ u"idx_factura_dfactura"_s, u"idx_factura_nidcliente"_s,
            u"idx_factura_nidfactura"_s }));
}

void TstGuiAdminMainform::createDataButton()
{
    if (testsupport::testPort().isEmpty())
        QSKIP("no test server (KIVORA_TEST_DB_PORT)");
    openDb({ u"tipoespecie"_s });
    m_db->exec(u"INSERT INTO tipoespecie (nIdTipoEspecie, sTipoEspecie) VALUES (3, 'Hurón')"_s);
    // An older file anyone could read is replaced by one only its owner can.
    const QString file = Admin::L::paths().data + u"/demo_es.kvd"_s;
    QVERIFY(platform::text::writeAtomicBytes(file, "old"));
    QVERIFY(QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::ReadOther));
    find(u"cmdCreateDataES"_s)->click();
    QCOMPARE(QFile::permissions(file) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    const QList<ui::Shown> shown = ui::TestHook::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).title, u"Operación Exitosa"_s);
    QVERIFY2(shown.at(0).prompt.contains(file), qPrintable(shown.at(0).prompt));
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    QVERIFY2(text.contains(u"@table tipoespecie"_s), qPrintable(text));
    QVERIFY2(text.contains(u"Hurón"_s), qPrintable(text));
}

QTEST_MAIN(TstGuiAdminMainform)
#include "tst_gui_admin_mainform.moc"
