#include "objects/utility/Ov_C_Universal.h"

#include "objects/ovshared/Ov_M_Array.h"
#include "objects/ovshared/Ov_M_Library.h"
#include "objects/utility/Ov_C.h"
#include "platform/core/files/TextFile.h"
#include "platform/core/os/Host.h"
#include "platform/core/os/Locale.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <memory>

using OvObjects::Ov_C;
using OvObjects::Ov_C_Universal;
using OvObjects::Universal;
using OvObjects::Ov_M_Array::Array2D;
using platform::ui::TestHook;

namespace {

class TestApp final : public platform::HostApp
{
};

class TestScreen final : public platform::HostScreen
{
};

// The sort of lines is kept for the library's own use, out of the host's reach.
template <typename T>
concept HostCanSortLines = requires(T u, QString s)
{
    u.File_SortLines(s, s, true);
};
template <typename T>
concept HostCanSearch = requires(T u, Array2D a, QVariant v)
{
    u.Arr_SearchIn2(a, v);
};
static_assert(!HostCanSortLines<Ov_C_Universal>);
static_assert(HostCanSearch<Ov_C_Universal>);

// A copy of sleep(1) under a name of our own, so the test can find and end exactly it. The
// name is longer than the kernel's 15-character command name, so an ended process that waits
// to be reaped no longer answers to it.
QString makeSleeper(const QTemporaryDir &dir, const QString &name)
{
    const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    const QString copy = dir.filePath(name);
    if (sleep.isEmpty() || !QFile::copy(sleep, copy))
        return {};
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return copy;
}

// A process name of this test program's own: a test suite running beside this one starts
// and ends processes of the same test under the same base name.
QString ownName(const QString &base)
{
    return base + QLatin1Char('_') + QString::number(QCoreApplication::applicationPid());
}

using Call = std::function<QVariant(Ov_C_Universal &)>;

} // namespace

Q_DECLARE_METATYPE(Call)

class TstOvCUniversal final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void oneInstanceForTheHost();
    void appColorGivesTheOleColour_data();
    void appColorGivesTheOleColour();
    void fmtNuRoundsAndNeverCuts_data();
    void fmtNuRoundsAndNeverCuts();
    void amountToTextFollowsTheLibraryLanguage_data();
    void amountToTextFollowsTheLibraryLanguage();
    void arrSearchIn2LooksInColumnZeroOnly_data();
    void arrSearchIn2LooksInColumnZeroOnly();
    void processNamesAreAlwaysExact_data();
    void processNamesAreAlwaysExact();
    void windowTitlesAreAlwaysSearched_data();
    void windowTitlesAreAlwaysSearched();
    void membersWithoutResultAnswerEmpty_data();
    void membersWithoutResultAnswerEmpty();
    void setContentAnswersTheEmptyText_data();
    void setContentAnswersTheEmptyText();
    void browseForFolderNeedsAHostWindow_data();
    void browseForFolderNeedsAHostWindow();
    void displayPropertiesStartsWithoutWaiting();
    void displayPropertiesRaisesWhenItCannotStart();
    void appKillEndsOnlyThatName_data();
    void appKillEndsOnlyThatName();

private:
    void setUpLibrary(const QString &lang);

    std::unique_ptr<QTemporaryDir> m_dir;
    TestApp m_app;
    TestScreen m_screen;
};

void TstOvCUniversal::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    platform::UserLocale::setStorePath(QString());
    platform::UserLocale::reset();
    TestHook::enable();
    TestHook::clear();
    setUpLibrary(QStringLiteral("es"));
}

void TstOvCUniversal::cleanup()
{
    Ov_C_Universal::setDisplaySettingsCommand(QString());
    TestHook::clear();
    TestHook::disable();
    platform::UserLocale::reset();
    m_dir.reset();
}

void TstOvCUniversal::setUpLibrary(const QString &lang)
{
    const QString root = m_dir->filePath(QStringLiteral("Kivora"));
    QVERIFY(QDir().mkpath(root + QStringLiteral("/Data")));
    const QString ini = root + QStringLiteral("/Data/Kivora.ini");
    QVERIFY(platform::text::writeAtomic(
        ini, QStringLiteral("[Console]\r\nDebug=2\r\nLang=") + lang + QStringLiteral("\r\n")));
    Ov_C::Setup(&m_app, &m_screen, root, ini);
    QCOMPARE(Ov_C::Settings().lang, lang);
}

void TstOvCUniversal::oneInstanceForTheHost()
{
    Ov_C_Universal &first = Universal();
    QCOMPARE(&Universal(), &first);
    // Any instance answers as the host's one does: the class keeps nothing of its own.
    Ov_C_Universal own;
    QCOMPARE(own.Str_SplitAndGet(QStringLiteral("a|b|c"), QStringLiteral("|"), 1),
        first.Str_SplitAndGet(QStringLiteral("a|b|c"), QStringLiteral("|"), 1));
}

void TstOvCUniversal::appColorGivesTheOleColour_data()
{
    QTest::addColumn<int>("color");
    QTest::addColumn<qint32>("expected");
    QTest::addColumn<quint32>("ole");

    QTest::newRow("GrisClaro") << int(OvObjects::GrisClaro) << 14737632 << 0xE0E0E0u;
    QTest::newRow("Gris") << int(OvObjects::Gris) << -2147483638 << 0x8000000Au;
    QTest::newRow("AmarilloDorado") << int(OvObjects::AmarilloDorado) << 49344 << 0x00C0C0u;
    QTest::newRow("AmarilloClaro") << int(OvObjects::AmarilloClaro) << 12648447 << 0xC0FFFFu;
    QTest::newRow("Blanco") << int(OvObjects::Blanco) << -2147483643 << 0x80000005u;
    QTest::newRow("Celeste") << int(OvObjects::Celeste) << -32645 << 0xFFFF807Bu;
    QTest::newRow("RojoOscuro") << int(OvObjects::RojoOscuro) << 192 << 0x0000C0u;
}

void TstOvCUniversal::appColorGivesTheOleColour()
{
    QFETCH(int, color);
    QFETCH(qint32, expected);
    QFETCH(quint32, ole);

    const qint32 result = Universal().App_Color(static_cast<OvObjects::eColor>(color));
    QCOMPARE(result, expected);
    QCOMPARE(static_cast<quint32>(result), ole);
}

void TstOvCUniversal::fmtNuRoundsAndNeverCuts_data()
{
    QTest::addColumn<QVariant>("number");
    QTest::addColumn<float>("decimals");
    QTest::addColumn<QString>("expected");

    QTest::newRow("up to the next cent") << QVariant(1.239) << 2.0f << "1.24";
    QTest::newRow("negative") << QVariant(-1.239) << 2.0f << "-1.24";
    QTest::newRow("half a cent") << QVariant(2.675) << 2.0f << "2.68";
    QTest::newRow("carries into the unit") << QVariant(0.999) << 2.0f << "1.00";
    QTest::newRow("one decimal") << QVariant(12.96) << 1.0f << "13.0";
    QTest::newRow("three decimals") << QVariant(7.1236) << 3.0f << "7.124";
    QTest::newRow("text") << QVariant(QStringLiteral("2.5678")) << 2.0f << "2.57";
}

void TstOvCUniversal::fmtNuRoundsAndNeverCuts()
{
    QFETCH(QVariant, number);
    QFETCH(float, decimals);
    QFETCH(QString, expected);

    QCOMPARE(Universal().Fmt_Nu(number, decimals, true).toString(), expected);
}

void TstOvCUniversal::amountToTextFollowsTheLibraryLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("currencyAfter");

    QTest::newRow("es") << "es"
                        << "doce euros con cincuenta"
                        << "euro";
    QTest::newRow("pt") << "pt"
                        << "doze Euros e cinqüenta centavos"
                        << "Euro";
    QTest::newRow("en") << "en"
                        << "twelve euros and fifty cents"
                        << "Euro";
    QTest::newRow("other language") << "cat"
                                    << ""
                                    << "Euro";
}

void TstOvCUniversal::amountToTextFollowsTheLibraryLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QString, expected);
    QFETCH(QString, currencyAfter);

    setUpLibrary(lang);
    QString currency = QStringLiteral("Euro");
    QCOMPARE(Universal().Fmt_AmountToText(12.5, currency), expected);
    // The caller's variable is the one the procedure changes.
    QCOMPARE(currency, currencyAfter);
}

void TstOvCUniversal::arrSearchIn2LooksInColumnZeroOnly_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("row");

    QTest::newRow("first row") << QVariant(QStringLiteral("Perro")) << 0;
    QTest::newRow("last row, other case") << QVariant(QStringLiteral("PÁJARO")) << 2;
    QTest::newRow("only in column 1") << QVariant(QStringLiteral("Canino")) << -1;
    QTest::newRow("number only in column 1") << QVariant(20) << -1;
}

void TstOvCUniversal::arrSearchIn2LooksInColumnZeroOnly()
{
    QFETCH(QVariant, value);
    QFETCH(int, row);

    Array2D table(2, 3);
    table(0, 0) = QStringLiteral("Perro");
    table(1, 0) = QStringLiteral("Canino");
    table(0, 1) = QStringLiteral("Gato");
    table(1, 1) = 20;
    table(0, 2) = QStringLiteral("Pájaro");
    table(1, 2) = QStringLiteral("Ave");

    QCOMPARE(int(Universal().Arr_SearchIn2(table, value)), row);
}

void TstOvCUniversal::processNamesAreAlwaysExact_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("searchInString");
    QTest::addColumn<bool>("running");

    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QTest::newRow("own name") << self << true << true;
    QTest::newRow("own name, exact asked") << self << false << true;
    QTest::newRow("name cut short, contains asked") << self.left(self.size() - 3) << true << false;
    QTest::newRow("other case") << self.toUpper() << true << false;
}

void TstOvCUniversal::processNamesAreAlwaysExact()
{
    QFETCH(QString, name);
    QFETCH(bool, searchInString);
    QFETCH(bool, running);

    QCOMPARE(Universal().Ipc_ProcessIsRunning(name, searchInString), running);
}

void TstOvCUniversal::windowTitlesAreAlwaysSearched_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("searchInString");
    QTest::addColumn<bool>("running");

    QTest::newRow("inside the title, exact asked") << "prueba universal" << false << true;
    QTest::newRow("start of the title, contains asked") << "FICHA DE" << true << true;
    QTest::newRow("whole title") << "Ficha de prueba Universal" << false << true;
    QTest::newRow("longer than the title") << "Ficha de prueba Universal 2" << false << false;
}

void TstOvCUniversal::windowTitlesAreAlwaysSearched()
{
    QFETCH(QString, name);
    QFETCH(bool, searchInString);
    QFETCH(bool, running);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Ficha de prueba Universal"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(Universal().Ipc_AppIsRunning(name, searchInString), running);
}

void TstOvCUniversal::membersWithoutResultAnswerEmpty_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("shown"); // the box the procedure behind it shows, if any

    QTest::newRow("OS_Dial") << Call([](Ov_C_Universal &u) {
        return u.OS_Dial(QStringLiteral("934 000 000"), QStringLiteral("Clínica"));
    }) << "Error discando número: ";
    QTest::newRow("OS_StartMenu") << Call([](Ov_C_Universal &u) {
        return u.OS_StartMenu(OvObjects::Ov_M_System::SW_HIDE);
    }) << "";
    QTest::newRow("App_Trace") << Call([](Ov_C_Universal &u) {
        return u.App_Trace(
            QStringLiteral("CC_F_Paciente"), QStringLiteral("Form_Load"), QStringLiteral("inicio"));
    }) << "";
    QTest::newRow("App_LockWindow") << Call([](Ov_C_Universal &u) {
        QWidget window;
        const QVariant locked = u.App_LockWindow(&window, true);
        const QVariant released = u.App_LockWindow(&window, false);
        return locked.isValid() ? locked : released;
    }) << "";
}

void TstOvCUniversal::membersWithoutResultAnswerEmpty()
{
    QFETCH(Call, call);
    QFETCH(QString, shown);

    const QVariant result = call(Universal());
    QVERIFY(!result.isValid());
    const QList<platform::ui::Shown> boxes = TestHook::shown();
    if (shown.isEmpty()) {
        QVERIFY(boxes.isEmpty());
    } else {
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().prompt.startsWith(shown), qPrintable(boxes.first().prompt));
    }
}

void TstOvCUniversal::setContentAnswersTheEmptyText_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("written");

    QTest::newRow("written") << "Data" << true;
    QTest::newRow("folder missing") << "Missing/Data" << false;
}

void TstOvCUniversal::setContentAnswersTheEmptyText()
{
    QFETCH(QString, folder);
    QFETCH(bool, written);

    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("Data"))));
    const QString file = m_dir->filePath(folder + QStringLiteral("/nota.txt"));
    const QString result = Universal().File_SetContent(file, QStringLiteral("Vacunar en mayo"));
    QVERIFY(result.isEmpty());
    QCOMPARE(QFileInfo::exists(file), written);
    if (written)
        QCOMPARE(Universal().File_GetContent(file).trimmed(), QStringLiteral("Vacunar en mayo"));
}

void TstOvCUniversal::browseForFolderNeedsAHostWindow_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<int>("error"); // 0: the picker opens

    QTest::newRow("window") << "widget" << 0;
    QTest::newRow("plain object") << "object" << 13;
    QTest::newRow("native window, not a host window") << "qwindow" << 13;
    QTest::newRow("none") << "none" << 91;
}

void TstOvCUniversal::browseForFolderNeedsAHostWindow()
{
    QFETCH(QString, owner);
    QFETCH(int, error);

    QWidget widget;
    QObject object;
    QWindow window;
    QObject *frm = owner == QLatin1String("widget") ? static_cast<QObject *>(&widget)
        : owner == QLatin1String("object")          ? &object
        : owner == QLatin1String("qwindow")         ? static_cast<QObject *>(&window)
                                                    : nullptr;
    const QString chosen = m_dir->path();
    TestHook::pushText(chosen);

    try {
        const QString folder
            = Universal().File_BrowseForFolder(frm, QStringLiteral("Carpeta de copias"));
        QCOMPARE(error, 0);
        QCOMPARE(folder, chosen);
    } catch (const OvError &e) {
        QCOMPARE(int(e.number), error);
    }
    const QList<platform::ui::Shown> boxes = TestHook::shown();
    QCOMPARE(boxes.isEmpty(), error != 0);
    if (!boxes.isEmpty()) {
        QCOMPARE(boxes.first().kind, QStringLiteral("Folder"));
        QCOMPARE(boxes.first().title, QStringLiteral("Carpeta de copias"));
    }
}

void TstOvCUniversal::displayPropertiesStartsWithoutWaiting()
{
    const QString name = ownName(QStringLiteral("kivora_display_settings_stand_in"));
    const QString program = makeSleeper(*m_dir, name);
    QVERIFY(!program.isEmpty());
    Ov_C_Universal::setDisplaySettingsCommand(QLatin1Char('"') + program + QStringLiteral("\" 60"));

    QElapsedTimer timer;
    timer.start();
    const QVariant result = Universal().OS_DisplayPropertiesShow();
    QVERIFY(timer.elapsed() < 20000);
    QVERIFY(!result.isValid());
    QTRY_VERIFY(Universal().Ipc_ProcessIsRunning(name));

    Universal().Ipc_AppKill(name);
    QTRY_VERIFY_WITH_TIMEOUT(!Universal().Ipc_ProcessIsRunning(name), 10000);
}

void TstOvCUniversal::displayPropertiesRaisesWhenItCannotStart()
{
    Ov_C_Universal::setDisplaySettingsCommand(m_dir->filePath(QStringLiteral("no-such-program")));
    try {
        Universal().OS_DisplayPropertiesShow();
        QFAIL("no error raised");
    } catch (const OvError &e) {
        QCOMPARE(e.number, long(platform::errFileNotFound));
    }
    // A null command line goes back to the desktop's own program.
    Ov_C_Universal::setDisplaySettingsCommand(QString());
    QVERIFY(!Ov_C_Universal::displaySettingsCommand().isEmpty());
}

void TstOvCUniversal::appKillEndsOnlyThatName_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("ends");

    const QString name = ownName(QStringLiteral("kivora_sleeper_for_the_kill_test"));
    QTest::newRow("exact name") << name << true;
    QTest::newRow("name cut short") << name.left(20) << false;
    QTest::newRow("other case") << name.toUpper() << false;
    QTest::newRow("no name") << QString() << false;
}

void TstOvCUniversal::appKillEndsOnlyThatName()
{
    QFETCH(QString, asked);
    QFETCH(bool, ends);

    const QString program
        = makeSleeper(*m_dir, ownName(QStringLiteral("kivora_sleeper_for_the_kill_test")));
    QVERIFY(!program.isEmpty());
    QProcess sleeper;
    sleeper.start(program, { QStringLiteral("60") });
    QVERIFY(sleeper.waitForStarted());

    Universal().Ipc_AppKill(asked);
    const bool finished = sleeper.waitForFinished(ends ? 10000 : 500);
    QCOMPARE(finished, ends);
    if (finished) {
        QCOMPARE(sleeper.exitStatus(), QProcess::CrashExit);
    } else {
        sleeper.kill();
        sleeper.waitForFinished();
    }
}

QTEST_MAIN(TstOvCUniversal)
#include "tst_ov_c_universal.moc"
