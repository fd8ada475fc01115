#include "platform/core/os/Clock.h"
#include "platform/core/os/Locale.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using platform::Clock;
using platform::UserLocale;

class TstLocaleClock final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void defaultsFromLang_data();
    void defaultsFromLang();
    void storeKeepsItems();
    void storeReadsHandWrittenFile();
    void fixedClock();
    void runningClock();
    void monotonicClock();

private:
    QByteArray m_lang;
};

void TstLocaleClock::init()
{
    m_lang = qgetenv("LANG");
    UserLocale::setStorePath(QString());
    UserLocale::reset();
    Clock::reset();
}

void TstLocaleClock::cleanup()
{
    qputenv("LANG", m_lang);
    UserLocale::setStorePath(QString());
    UserLocale::reset();
    Clock::reset();
}

void TstLocaleClock::defaultsFromLang_data()
{
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("thousand");
    QTest::addColumn<QString>("shortDate");
    QTest::addColumn<bool>("monthFirst");
    QTest::newRow("es_ES") << QByteArray("es_ES.UTF-8") << "ESP"
                           << ","
                           << "."
                           << "dd/MM/yyyy" << false;
    QTest::newRow("es with modifier") << QByteArray("es_ES@euro") << "ESP"
                                      << ","
                                      << "."
                                      << "dd/MM/yyyy" << false;
    QTest::newRow("en_US") << QByteArray("en_US.UTF-8") << "ENU"
                           << "."
                           << ","
                           << "M/d/yyyy" << true;
    QTest::newRow("en_GB") << QByteArray("en_GB.UTF-8") << "ENG"
                           << "."
                           << ","
                           << "dd/MM/yyyy" << false;
    QTest::newRow("C") << QByteArray("C.UTF-8") << "ENU"
                       << "."
                       << ","
                       << "M/d/yyyy" << true;
    QTest::newRow("POSIX") << QByteArray("POSIX") << "ENU"
                           << "."
                           << ","
                           << "M/d/yyyy" << true;
    QTest::newRow("unset") << QByteArray() << "ENU"
                           << "."
                           << ","
                           << "M/d/yyyy" << true;
    QTest::newRow("pt_BR") << QByteArray("pt_BR.UTF-8") << "PTB"
                           << ","
                           << "."
                           << "dd/MM/yyyy" << false;
    QTest::newRow("pt_PT") << QByteArray("pt_PT.UTF-8") << "PTG"
                           << ","
                           << "."
                           << "dd/MM/yyyy" << false;
    QTest::newRow("ca_ES") << QByteArray("ca_ES.UTF-8") << "CAT"
                           << ","
                           << "."
                           << "dd/MM/yyyy" << false;
}

void TstLocaleClock::defaultsFromLang()
{
    QFETCH(QByteArray, lang);
    QFETCH(QString, language);
    QFETCH(QString, decimal);
    QFETCH(QString, thousand);
    QFETCH(QString, shortDate);
    QFETCH(bool, monthFirst);
    qputenv("LANG", lang);
    QCOMPARE(UserLocale::get(platform::LOCALE_SABBREVLANGNAME), language);
    QCOMPARE(UserLocale::get(platform::LOCALE_SDECIMAL), decimal);
    QCOMPARE(UserLocale::decimalSeparator(), decimal.at(0));
    QCOMPARE(UserLocale::get(platform::LOCALE_STHOUSAND), thousand);
    QCOMPARE(UserLocale::shortDateFormat(), shortDate);
    QCOMPARE(UserLocale::monthFirst(), monthFirst);
    // An item set wins over the default.
    UserLocale::set(platform::LOCALE_SSHORTDATE,
        monthFirst ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("MM/dd/yyyy"));
    QCOMPARE(UserLocale::monthFirst(), !monthFirst);
    QVERIFY(UserLocale::get(12345).isEmpty());
}

void TstLocaleClock::storeKeepsItems()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Kivora/locale.ini"));
    const QString other = dir.filePath(QStringLiteral("other.ini"));
    qputenv("LANG", "en_US.UTF-8");

    UserLocale::setStorePath(path);
    QCOMPARE(UserLocale::storePath(), path);
    UserLocale::set(platform::LOCALE_SSHORTDATE, QStringLiteral("dd/MM/yyyy"));
    UserLocale::set(platform::LOCALE_STIMEFORMAT, QStringLiteral("H:mm:ss"));
    UserLocale::set(platform::LOCALE_SDECIMAL, QStringLiteral(","));
    QVERIFY(QFile::exists(path));
    // Written in place through a new file: nothing else is left in the folder.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("Kivora"))).entryList(QDir::Files),
        QStringList { QStringLiteral("locale.ini") });

    // Another store knows nothing of them; going back reads them from the file.
    UserLocale::setStorePath(other);
    QCOMPARE(UserLocale::shortDateFormat(), QStringLiteral("M/d/yyyy"));
    UserLocale::setStorePath(path);
    QCOMPARE(UserLocale::shortDateFormat(), QStringLiteral("dd/MM/yyyy"));
    QCOMPARE(UserLocale::get(platform::LOCALE_STIMEFORMAT), QStringLiteral("H:mm:ss"));
    QCOMPARE(UserLocale::decimalSeparator(), QLatin1Char(','));

    // reset forgets them, in memory and on disk.
    UserLocale::reset();
    QVERIFY(!QFile::exists(path));
    QCOMPARE(UserLocale::decimalSeparator(), QLatin1Char('.'));

    // Memory only: nothing is written anywhere.
    UserLocale::setStorePath(QString());
    UserLocale::set(platform::LOCALE_SDECIMAL, QStringLiteral(","));
    QCOMPARE(UserLocale::decimalSeparator(), QLatin1Char(','));
    QVERIFY(!QFile::exists(path));
}

void TstLocaleClock::storeReadsHandWrittenFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("locale.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("; comment\r\n14=,\r\n\r\nnonsense\r\n31=MM/dd/yyyy\r\n15=.\r\n");
    file.close();
    qputenv("LANG", "C");
    UserLocale::setStorePath(path);
    QCOMPARE(UserLocale::decimalSeparator(), QLatin1Char(','));
    QCOMPARE(UserLocale::thousandSeparator(), QLatin1Char('.'));
    QCOMPARE(UserLocale::shortDateFormat(), QStringLiteral("MM/dd/yyyy"));
    QVERIFY(UserLocale::monthFirst());
    QCOMPARE(UserLocale::get(platform::LOCALE_SABBREVLANGNAME), QStringLiteral("ENU"));
}

void TstLocaleClock::fixedClock()
{
    const QDateTime moment(QDate(2024, 1, 5), QTime(13, 45, 30, 250));
    Clock::setFixed(moment);
    QCOMPARE(Clock::now(), moment);
    QCOMPARE(Clock::today(), QDate(2024, 1, 5));
    QCOMPARE(Clock::timer(), 49530.25);
    QThread::msleep(20);
    QCOMPARE(Clock::now(), moment);

    Clock::reset();
    const qint64 drift = qAbs(Clock::now().msecsTo(QDateTime::currentDateTime()));
    QVERIFY2(drift < 5000, qPrintable(QString::number(drift)));
}

void TstLocaleClock::runningClock()
{
    const QDateTime moment(QDate(2023, 12, 31), QTime(23, 59, 59, 990));
    Clock::setRunningFrom(moment);
    QThread::msleep(30);
    const QDateTime later = Clock::now();
    QVERIFY(later >= moment.addMSecs(30));
    QVERIFY(later < moment.addSecs(60));
    // Past midnight the timer starts again from 0.
    QCOMPARE(Clock::today(), QDate(2024, 1, 1));
    QVERIFY(Clock::timer() < 60.0);
}

void TstLocaleClock::monotonicClock()
{
    const qint64 first = Clock::monotonicMs();
    Clock::setFixed(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    QThread::msleep(20);
    const qint64 second = Clock::monotonicMs();
    QVERIFY(second >= first + 20);
    Clock::advanceMonotonicMs(5000);
    const qint64 third = Clock::monotonicMs();
    QVERIFY(third >= second + 5000);
    // Setting the wall clock back does not move it backwards.
    Clock::reset();
    QVERIFY(Clock::monotonicMs() >= third);

    // Frozen, it moves only when told to, and runs on from there after the reset.
    Clock::freezeMonotonic();
    const qint64 frozen = Clock::monotonicMs();
    QThread::msleep(20);
    QCOMPARE(Clock::monotonicMs(), frozen);
    Clock::advanceMonotonicMs(300);
    QCOMPARE(Clock::monotonicMs(), frozen + 300);
    Clock::reset();
    QVERIFY(Clock::monotonicMs() >= frozen + 300);
}

QTEST_APPLESS_MAIN(TstLocaleClock)
#include "tst_locale_clock.moc"
