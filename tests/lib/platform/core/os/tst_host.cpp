#include "platform/core/os/Host.h"

#include <QCoreApplication>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class OneWindowScreen final : public platform::HostScreen
{
public:
    QObject *activeForm() const override { return const_cast<QObject *>(&form); }
    QString activeControlName() const override { return u"txtNombre_TX"_s; }
    QObject form;
};

} // namespace

class TstHost final : public QObject
{
    Q_OBJECT

private slots:
    void version_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("revision");
        QTest::newRow("full") << u"6.12.305"_s << 6 << 12 << 305;
        QTest::newRow("leading zeros") << u"01.02.0003"_s << 1 << 2 << 3;
        QTest::newRow("major only") << u"4"_s << 4 << 0 << 0;
        QTest::newRow("none") << QString() << 0 << 0 << 0;
        QTest::newRow("not a number") << u"2.beta.7.9"_s << 2 << 0 << 7;
    }
    void version()
    {
        QFETCH(QString, version);
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, revision);
        QCoreApplication::setApplicationVersion(version);
        const platform::HostApp &app = platform::defaultHostApp();
        QCOMPARE(app.major(), major);
        QCOMPARE(app.minor(), minor);
        QCOMPARE(app.revision(), revision);
    }

    void exeNameIsTheProgramsFileName()
    {
        QCOMPARE(platform::defaultHostApp().exeName(), u"platform_tst_host"_s);
    }

    void screenCanBeReplaced()
    {
        QCOMPARE(platform::defaultHostScreen().activeForm(), nullptr);
        QCOMPARE(platform::defaultHostScreen().activeControlName(), QString());
        OneWindowScreen screen;
        platform::setDefaultHostScreen(&screen);
        QCOMPARE(platform::defaultHostScreen().activeForm(), &screen.form);
        QCOMPARE(platform::defaultHostScreen().activeControlName(), u"txtNombre_TX"_s);
        platform::setDefaultHostScreen(nullptr);
        QCOMPARE(platform::defaultHostScreen().activeForm(), nullptr);
    }
};

QTEST_GUILESS_MAIN(TstHost)
#include "tst_host.moc"
