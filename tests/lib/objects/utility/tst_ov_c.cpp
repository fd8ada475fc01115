#include "objects/utility/Ov_C.h"

#include "objects/ovshared/Ov_M_Library.h"
#include "platform/core/files/TextFile.h"
#include "platform/core/os/Host.h"
#include "platform/core/os/Locale.h"
#include "platform/core/vb/OvError.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using OvObjects::LibrarySettings;
using OvObjects::Ov_C;
using platform::UserLocale;

namespace {

class TestApp final : public platform::HostApp
{
};

class TestScreen final : public platform::HostScreen
{
};

} // namespace

class TstOvC final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void setupReadsConsoleSettings_data();
    void setupReadsConsoleSettings();
    void setupKeepsPathsAsPassed_data();
    void setupKeepsPathsAsPassed();
    void debugOutOfRangeKeepsEarlierSettings_data();
    void debugOutOfRangeKeepsEarlierSettings();
    void settingsApplicationOnlyStoresIds();
    void setupReadsAnIniPathWithBackslashes();

private:
    QString writeIni(const QString &folder, const QString &content) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    TestApp m_app;
    TestScreen m_screen;
};

void TstOvC::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Items live in memory only; LANG=C gives the language "ENU".
    UserLocale::setStorePath(QString());
    UserLocale::reset();
}

void TstOvC::cleanup()
{
    UserLocale::reset();
    m_dir.reset();
}

QString TstOvC::writeIni(const QString &folder, const QString &content) const
{
    const QString data = m_dir->path() + QLatin1Char('/') + folder + QStringLiteral("/Data");
    if (!QDir().mkpath(data))
        return {};
    const QString ini = data + QStringLiteral("/Kivora.ini");
    if (!content.isNull() && !platform::text::writeAtomic(ini, content))
        return {};
    return ini;
}

void TstOvC::setupReadsConsoleSettings_data()
{
    QTest::addColumn<QString>("ini"); // null: no ini file at all
    QTest::addColumn<QString>("windowsLang"); // "default": the locale's own ("ENU")
    QTest::addColumn<int>("debug");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("shortDate");

    const QString us = QStringLiteral("MM/dd/yyyy");
    const QString eu = QStringLiteral("dd/MM/yyyy");
    QTest::newRow("no ini file") << QString() << "default" << 0 << "en" << us;
    QTest::newRow("no Console section") << "[Database]\r\nServer=localhost\r\n"
                                        << "default" << 0 << "en" << us;
    QTest::newRow("Lang 0 is the Windows language") << "[Console]\r\nLang=0\r\nDebug=2\r\n"
                                                    << "ESP" << 2 << "es" << eu;
    QTest::newRow("empty Lang is the Windows language") << "[Console]\r\nLang=\r\n"
                                                        << "PTB" << 0 << "pt" << eu;
    QTest::newRow("Lang used as written") << "[Console]\r\nLang=EN\r\n"
                                          << "default" << 0 << "EN" << eu;
    QTest::newRow("Lang en") << "[console]\r\nlang=en\r\n"
                             << "ESP" << 0 << "en" << us;
    QTest::newRow("other text kept") << "[Console]\r\nLang=cat\r\n"
                                     << "default" << 0 << "cat" << eu;
    QTest::newRow("no Windows language") << QString() << "" << 0 << "" << eu;
    QTest::newRow("Debug leading number") << "[Console]\r\nDebug=2x\r\n"
                                          << "default" << 2 << "en" << us;
    QTest::newRow("Debug not a number") << "[Console]\r\nDebug=abc\r\n"
                                        << "default" << 0 << "en" << us;
    QTest::newRow("Debug halves to even") << "[Console]\r\nDebug=2.5\r\n"
                                          << "default" << 2 << "en" << us;
    QTest::newRow("Debug rounds") << "[Console]\r\nDebug=1.6\r\n"
                                  << "default" << 2 << "en" << us;
    QTest::newRow("Debug largest") << "[Console]\r\nDebug=255\r\n"
                                   << "default" << 255 << "en" << us;
}

void TstOvC::setupReadsConsoleSettings()
{
    QFETCH(QString, ini);
    QFETCH(QString, windowsLang);
    QFETCH(int, debug);
    QFETCH(QString, lang);
    QFETCH(QString, shortDate);

    if (windowsLang != QLatin1String("default"))
        UserLocale::set(platform::LOCALE_SABBREVLANGNAME, windowsLang);
    UserLocale::set(platform::LOCALE_STIMEFORMAT, QStringLiteral("hh:mm"));
    const QString iniPath = writeIni(QStringLiteral("Kivora"), ini);
    QVERIFY(!iniPath.isEmpty());
    const QString root = m_dir->path() + QStringLiteral("/Kivora");

    const QVariant result = Ov_C::Setup(&m_app, &m_screen, root, iniPath, QStringLiteral("Pro"));
    QVERIFY(!result.isValid());

    const LibrarySettings &s = Ov_C::Settings();
    QCOMPARE(int(s.debugLevel), debug);
    QCOMPARE(s.lang, lang);
    QCOMPARE(UserLocale::get(platform::LOCALE_SSHORTDATE), shortDate);
    QCOMPARE(UserLocale::get(platform::LOCALE_STIMEFORMAT), QStringLiteral("H:mm:ss"));
}

void TstOvC::setupKeepsPathsAsPassed_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("plain") << QString();
    QTest::newRow("trailing separator") << "/";
}

void TstOvC::setupKeepsPathsAsPassed()
{
    QFETCH(QString, suffix);

    const QString iniPath = writeIni(QStringLiteral("Kivora Veterinaria"), QString());
    QVERIFY(QDir().mkpath(m_dir->path() + QStringLiteral("/Kivora Veterinaria/DataEngine/mysql")));
    const QString root = m_dir->path() + QStringLiteral("/Kivora Veterinaria");

    Ov_C::Setup(&m_app, &m_screen, root + suffix, iniPath);
    const LibrarySettings &s = Ov_C::Settings();
    QCOMPARE(s.pathApp, root + suffix);
    QCOMPARE(s.pathIni, iniPath);
    QCOMPARE(s.pathData, root + QStringLiteral("/Data"));
    QCOMPARE(s.pathEngine, root + QStringLiteral("/DataEngine/mysql"));
    QCOMPARE(s.app, &m_app);
    QCOMPARE(s.screen, &m_screen);
}

void TstOvC::debugOutOfRangeKeepsEarlierSettings_data()
{
    QTest::addColumn<QString>("debug");
    QTest::newRow("300") << "300";
    QTest::newRow("256") << "256";
    QTest::newRow("negative") << "-1";
}

void TstOvC::debugOutOfRangeKeepsEarlierSettings()
{
    QFETCH(QString, debug);

    const QString firstIni
        = writeIni(QStringLiteral("First"), QStringLiteral("[Console]\r\nDebug=2\r\nLang=pt\r\n"));
    Ov_C::Setup(&m_app, &m_screen, m_dir->path() + QStringLiteral("/First"), firstIni);
    UserLocale::set(platform::LOCALE_SSHORTDATE, QStringLiteral("yyyy-MM-dd"));
    UserLocale::set(platform::LOCALE_STIMEFORMAT, QStringLiteral("hh:mm"));

    const QString secondIni = writeIni(QStringLiteral("Second"),
        QStringLiteral("[Console]\r\nDebug=") + debug + QStringLiteral("\r\nLang=en\r\n"));
    const QString secondRoot = m_dir->path() + QStringLiteral("/Second");
    TestApp otherApp;
    TestScreen otherScreen;
    try {
        Ov_C::Setup(&otherApp, &otherScreen, secondRoot, secondIni);
        QFAIL("no error raised");
    } catch (const OvError &e) {
        QCOMPARE(e.number, long(platform::errOverflow));
    }

    const LibrarySettings &s = Ov_C::Settings();
    QCOMPARE(s.pathApp, secondRoot);
    QCOMPARE(s.pathIni, secondIni);
    QCOMPARE(s.pathData, secondRoot + QStringLiteral("/Data"));
    QCOMPARE(s.app, &otherApp);
    QCOMPARE(s.screen, &otherScreen);
    QCOMPARE(int(s.debugLevel), 2);
    QCOMPARE(s.lang, QStringLiteral("pt"));
    QCOMPARE(UserLocale::get(platform::LOCALE_SSHORTDATE), QStringLiteral("yyyy-MM-dd"));
    QCOMPARE(UserLocale::get(platform::LOCALE_STIMEFORMAT), QStringLiteral("hh:mm"));
}

void TstOvC::settingsApplicationOnlyStoresIds()
{
    const QString ini
        = writeIni(QStringLiteral("Kivora"), QStringLiteral("[Console]\r\nDebug=1\r\n"));
    Ov_C::Setup(&m_app, &m_screen, m_dir->path() + QStringLiteral("/Kivora"), ini);
    const LibrarySettings before = Ov_C::Settings();

    QVERIFY(!Ov_C::Settings_Application(-3, 2'000'000'000).isValid());
    Ov_C::Settings_Application(7, 1234);

    const LibrarySettings &s = Ov_C::Settings();
    QCOMPARE(s.branch, qint16(7));
    QCOMPARE(s.user, qint32(1234));
    QCOMPARE(s.app, before.app);
    QCOMPARE(s.screen, before.screen);
    QCOMPARE(s.pathApp, before.pathApp);
    QCOMPARE(s.pathIni, before.pathIni);
    QCOMPARE(s.pathData, before.pathData);
    QCOMPARE(s.pathEngine, before.pathEngine);
    QCOMPARE(s.debugLevel, before.debugLevel);
    QCOMPARE(s.lang, before.lang);
}

void TstOvC::setupReadsAnIniPathWithBackslashes()
{
    UserLocale::set(platform::LOCALE_SABBREVLANGNAME, QStringLiteral("ENU"));
    QString ini
        = writeIni(QStringLiteral("Kivora"), QStringLiteral("[Console]\r\nDebug=3\r\nLang=pt\r\n"));
    QVERIFY(!ini.isEmpty());
    ini.replace(QLatin1Char('/'), QLatin1Char('\\'));
    QString root = m_dir->path() + QStringLiteral("/Kivora");
    root.replace(QLatin1Char('/'), QLatin1Char('\\'));

    Ov_C::Setup(&m_app, &m_screen, root, ini);
    const LibrarySettings &s = Ov_C::Settings();
    QCOMPARE(int(s.debugLevel), 3);
    QCOMPARE(s.lang, QStringLiteral("pt"));
    QCOMPARE(UserLocale::get(platform::LOCALE_SSHORTDATE), QStringLiteral("dd/MM/yyyy"));
}

QTEST_GUILESS_MAIN(TstOvC)
#include "tst_ov_c.moc"
