// The main window offscreen: the support unlock, the tabs, and the buttons that need no database.
#include "L.h"
#include "MainForm.h"
#include "Operations.h"

#include "platform/core/files/TextFile.h"
#include "platform/core/ui/MsgBox.h"

#include <QCheckBox>
#include <QDir>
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
    void laterWork();
    void fixesWithNoneTicked();
    void stockDate_data();
    void stockDate();
    void fileButtons();

private:
    QPushButton *cmdVer(int index) const;
    QPushButton *find(const QString &name) const { return m_form->findChild<QPushButton *>(name); }

    std::unique_ptr<QTemporaryDir> m_tmp;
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
    m_form = std::make_unique<Admin::MainForm>();
    Admin::L::setStatusLabel(m_form->messageLabel());
    m_form->show();
}

void TstGuiAdminMainform::cleanup()
{
    m_form.reset();
    ui::TestHook::disable();
    Admin::MainForm::setOpenHandler({});
    Admin::L::setPaths({});
    qunsetenv("KIVORA_SUPPORT_PASSWORD");
    m_tmp.reset();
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

void TstGuiAdminMainform::laterWork()
{
    // Every operation of the window's buttons and the command line is built into this tool.
    // The other cases run with the empty table, so it is put back afterwards.
    const Admin::Operations::Table before = Admin::Operations::table();
    Admin::Operations::install();
    const Admin::Operations::Table t = Admin::Operations::table();
    Admin::Operations::table() = before;
    QVERIFY(t.postConnFixes);
    QVERIFY(t.reconstruirAcceso);
    QVERIFY(t.rebuildIndexes);
    QVERIFY(t.useData);
    QVERIFY(t.cleanTables);
    QVERIFY(t.createData);
    QVERIFY(t.rebuildStock);
}

void TstGuiAdminMainform::fixesWithNoneTicked()
{
    find(u"cmdFix"_s)->click();
    QVERIFY(ui::TestHook::shown().isEmpty());
    QCOMPARE(m_form->messageLabel()->text(), u" Operation successful"_s);

    // A repair this build does not hold is said so, and no success is claimed.
    m_form->setMessage(u"before"_s);
    const auto boxes = m_form->findChildren<QCheckBox *>(u"chkFix"_s);
    boxes.at(1)->setChecked(true);
    find(u"cmdFix"_s)->click();
    QCOMPARE(ui::TestHook::shown().size(), 1);
    QCOMPARE(ui::TestHook::shown().at(0).prompt, u"2. Reconstruct Counters: not available yet"_s);
    QCOMPARE(m_form->messageLabel()->text(), u"before"_s);
}

void TstGuiAdminMainform::stockDate_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("prompt");

    QTest::newRow("first valid day")
        << u"20100101"_s << u"Rebuild stock from date: not available yet"_s;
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

QTEST_MAIN(TstGuiAdminMainform)
#include "tst_gui_admin_mainform.moc"
