// The rest of the application module: enumerations, mail links, opening files, help, waits,
// objects by name and window locks.
#include "application_fixture.h"

using namespace apptest;

class TstOvMApplication final : public QObject, protected ApplicationFixture
{
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void enumHolds_data();
    void enumHolds();
    void enumHoldsMatchesBitsOfEveryTotal();
    void eMailLink_data();
    void eMailLink();
    void openFile_data();
    void openFile();
    void htmlHelp_data();
    void htmlHelp();
    void htmlHelpNeedsDatabaseObject();
    void wait_data();
    void wait();
    void waitFollowsMonotonicClock();
    void objByName();
    void lockWindow();
};

void TstOvMApplication::enumHolds_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("holds");

    QTest::newRow("13 holds 8") << 13 << 8 << true;
    QTest::newRow("13 holds 4") << 13 << 4 << true;
    QTest::newRow("13 holds 1") << 13 << 1 << true;
    QTest::newRow("13 lacks 2") << 13 << 2 << false;
    QTest::newRow("3 is no option") << 13 << 3 << false;
    QTest::newRow("16 not in 13") << 13 << 16 << false;
    QTest::newRow("0 is no option") << 13 << 0 << false;
    QTest::newRow("1024 counts as holding 512") << 1024 << 512 << true;
    QTest::newRow("1024 holds nothing below") << 1024 << 256 << false;
    QTest::newRow("1024 is no option") << 1024 << 1024 << false;
}

void TstOvMApplication::enumHolds()
{
    QFETCH(int, total);
    QFETCH(int, option);
    QFETCH(bool, holds);
    QCOMPARE(App_EnumHolds(total, option), holds);
}

void TstOvMApplication::enumHoldsMatchesBitsOfEveryTotal()
{
    for (qint32 total = 0; total < 1024; ++total) {
        for (qint32 option = 1; option <= 512; option *= 2) {
            if (App_EnumHolds(total, option) != ((total & option) != 0))
                QFAIL(qPrintable(QStringLiteral("total %1, option %2").arg(total).arg(option)));
        }
    }
}

void TstOvMApplication::eMailLink_data()
{
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("cc");
    QTest::addColumn<QString>("bcc");
    QTest::addColumn<QByteArray>("link");

    QTest::newRow("two-line body, no cc or bcc")
        << "ana@example.com"
        << "Cita"
        << "Línea 1\r\nLínea 2" << QString() << QString()
        << QByteArray("mailto:ana@example.com?cc=&bcc=&subject=Cita"
                      "&body=L%C3%ADnea%201%0D%0AL%C3%ADnea%202");
    QTest::newRow("several recipients")
        << "ana@example.com;luis@example.com"
        << "Hola"
        << "x"
        << "eva@example.com"
        << "jefe@example.com"
        << QByteArray("mailto:ana@example.com;luis@example.com?cc=eva@example.com"
                      "&bcc=jefe@example.com&subject=Hola&body=x");
    QTest::newRow("subject and body cannot add fields")
        << "ana@example.com"
        << "Perros & gatos?bcc=otro@example.com"
        << "a=1&cc=otro@example.com#fin" << QString() << QString()
        << QByteArray("mailto:ana@example.com?cc=&bcc=&subject=Perros%20%26%20gatos%3Fbcc%3D"
                      "otro%40example.com&body=a%3D1%26cc%3Dotro%40example.com%23fin");
    QTest::newRow("address cannot add fields")
        << "ana@example.com?bcc=otro@example.com"
        << "s"
        << "b" << QString() << QString()
        << QByteArray("mailto:ana@example.com%3Fbcc%3Dotro@example.com?cc=&bcc=&subject=s&body=b");
}

void TstOvMApplication::eMailLink()
{
    QFETCH(QString, to);
    QFETCH(QString, subject);
    QFETCH(QString, body);
    QFETCH(QString, cc);
    QFETCH(QString, bcc);
    QFETCH(QByteArray, link);

    App_EMailOutlook(0, to, subject, body, cc, bcc);
    QCOMPARE(m_opened.size(), 1);
    const QUrl url = m_opened.first();
    QCOMPARE(url.toEncoded(), link);

    // A mail program reading the link finds exactly the four fields, with the texts given.
    const QUrlQuery query(url);
    QStringList keys;
    for (const auto &item : query.queryItems(QUrl::FullyDecoded))
        keys << item.first;
    QCOMPARE(keys,
        (QStringList { QStringLiteral("cc"), QStringLiteral("bcc"), QStringLiteral("subject"),
            QStringLiteral("body") }));
    QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), subject);
    QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), body);
    QCOMPARE(url.path(QUrl::FullyDecoded), to);
}

void TstOvMApplication::openFile_data()
{
    QTest::addColumn<bool>("hasWindow");
    QTest::addColumn<QString>("target"); // "@" stands for an existing file in the test folder
    QTest::addColumn<bool>("desktopAccepts");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("opened"); // "@" as above; empty when nothing was handed on

    QTest::newRow("existing file") << true << "@" << true << true << "@";
    QTest::newRow("desktop refuses: reported") << true << "@" << false << false << "@";
    QTest::newRow("no active window") << false << "@" << true << false << QString();
    QTest::newRow("missing file is not handed on")
        << true << "/nonexistent/Manual.pdf" << true << false << QString();
    QTest::newRow("a drive path is a path, not an address")
        << true << "C:\\Kivora\\Help\\Manual.pdf" << true << false << QString();
    QTest::newRow("web address") << true << "https://www.example.com/manual?v=2" << true << true
                                 << "https://www.example.com/manual?v=2";
    QTest::newRow("empty text") << true << QString() << true << false << QString();
}

void TstOvMApplication::openFile()
{
    QFETCH(bool, hasWindow);
    QFETCH(QString, target);
    QFETCH(bool, desktopAccepts);
    QFETCH(bool, result);
    QFETCH(QString, opened);

    const QString file = m_dir->path() + QStringLiteral("/Manual de uso.pdf");
    QVERIFY(platform::text::writeAtomic(file, QStringLiteral("pdf")));
    if (target == QLatin1String("@"))
        target = file;
    m_screen.handle = hasWindow ? 42 : 0;
    m_openAnswer = desktopAccepts;

    QCOMPARE(App_OpenFile(target), result);
    if (opened.isEmpty()) {
        QVERIFY(m_opened.isEmpty());
        return;
    }
    QCOMPARE(m_opened.size(), 1);
    const QUrl expected = opened == QLatin1String("@") ? QUrl::fromLocalFile(file) : QUrl(opened);
    QCOMPARE(m_opened.first(), expected);
}

void TstOvMApplication::htmlHelp_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<bool>("unpacked");
    QTest::addColumn<QString>("opened"); // below the installation folder

    QTest::newRow("empty topic, unpacked help") << QString() << true << "Help/Help/Files/Ayuda.htm";
    QTest::newRow("topic, unpacked help")
        << "Consulta.htm" << true << "Help/Help/Files/Consulta.htm";
    QTest::newRow("topic, compiled help only") << "Consulta.htm" << false << "Help/Help.chm";
}

void TstOvMApplication::htmlHelp()
{
    QFETCH(QString, topic);
    QFETCH(bool, unpacked);
    QFETCH(QString, opened);

    const QString root = m_dir->path() + QLatin1Char('/');
    QVERIFY(QDir(root).mkpath(QStringLiteral("Help/Help/Files")));
    QVERIFY(
        platform::text::writeAtomic(root + QStringLiteral("Help/Help.chm"), QStringLiteral("x")));
    if (unpacked) {
        for (const char *page : { "Ayuda.htm", "Consulta.htm" })
            QVERIFY(platform::text::writeAtomic(
                root + QStringLiteral("Help/Help/Files/") + QLatin1String(page),
                QStringLiteral("x")));
    }

    App_HtmlHelp(topic);
    QCOMPARE(m_opened.size(), 1);
    QCOMPARE(m_opened.first(), QUrl::fromLocalFile(root + opened));
}

void TstOvMApplication::htmlHelpNeedsDatabaseObject()
{
    registerDatabaseObject(nullptr);
    try {
        App_HtmlHelp(QStringLiteral("Consulta.htm"));
        QFAIL("no error raised");
    } catch (const OvError &e) {
        QCOMPARE(e.number, 91L);
    }
    QVERIFY(m_opened.isEmpty());
}

void TstOvMApplication::wait_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<int>("atLeastMs");
    QTest::addColumn<bool>("eventsRun");

    QTest::newRow("zero returns at once") << 0.0 << 0 << false;
    QTest::newRow("below a millisecond returns at once") << 0.0009 << 0 << false;
    QTest::newRow("negative returns at once") << -5.0 << 0 << false;
    QTest::newRow("2.9 ms waits 2 ms") << 0.0029 << 2 << true;
    QTest::newRow("a fifth of a second") << 0.2 << 200 << true;
}

void TstOvMApplication::wait()
{
    QFETCH(double, seconds);
    QFETCH(int, atLeastMs);
    QFETCH(bool, eventsRun);

    bool ran = false;
    QTimer::singleShot(0, this, [&ran] { ran = true; });
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(App_Wait(seconds), false);
    const qint64 elapsed = timer.elapsed();
    QCOMPARE(ran, eventsRun);
    // Both clocks count whole milliseconds: allow one for the truncation.
    QVERIFY2(elapsed >= atLeastMs - 1, qPrintable(QString::number(elapsed)));
    QVERIFY2(elapsed < atLeastMs + 2000, qPrintable(QString::number(elapsed)));
    QCoreApplication::processEvents(); // let a timer the wait did not run fire now
}

void TstOvMApplication::waitFollowsMonotonicClock()
{
    // A minute of waiting ends once the program's monotonic clock says a minute has passed,
    // and the host's timers run meanwhile.
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, this, [&ticks] { ++ticks; });
    tick.start(5);
    QTimer::singleShot(100, this, [] { platform::Clock::advanceMonotonicMs(60'000); });
    QElapsedTimer timer;
    timer.start();
    App_Wait(60);
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(ticks >= 5);
}

void TstOvMApplication::objByName()
{
    QWidget form;
    form.setObjectName(QStringLiteral("CC_F"));
    auto *frame = new QWidget(&form);
    frame->setObjectName(QStringLiteral("fraDatos"));
    auto *text = new QWidget(frame);
    text->setObjectName(QStringLiteral("txtNombre_TX"));

    QCOMPARE(App_ObjByName(&form, QStringLiteral("txtNombre_TX")), text);
    QCOMPARE(App_ObjByName(&form, QStringLiteral("TXTNOMBRE_tx")), text);
    QCOMPARE(App_ObjByName(&form, QStringLiteral("txtApellidos_TX")), nullptr);
    QCOMPARE(App_ObjByName(static_cast<QObject *>(nullptr), QStringLiteral("x")), nullptr);

    QWidget other;
    other.setObjectName(QStringLiteral("AG_F"));
    const QList<QObject *> forms { &form, nullptr, &other };
    QCOMPARE(App_ObjByName(forms, QStringLiteral("AG_F")), &other);
    QCOMPARE(App_ObjByName(forms, QStringLiteral("ag_f")), nullptr); // case counts
    QCOMPARE(App_ObjByName(forms, QStringLiteral("txtNombre_TX")), nullptr);
}

void TstOvMApplication::lockWindow()
{
    QWidget a;
    QWidget b;
    App_LockWindow(&a, true);
    QVERIFY(!a.updatesEnabled());
    // One lock at a time: a second window stays drawn, and any release frees the first.
    App_LockWindow(&b, true);
    QVERIFY(b.updatesEnabled());
    App_LockWindow(&b, false);
    QVERIFY(a.updatesEnabled());

    const auto raises = [](QObject *f) {
        try {
            App_LockWindow(f, true);
        } catch (const OvError &e) {
            return e.number;
        }
        return 0L;
    };
    QObject notAWindow;
    QCOMPARE(raises(nullptr), 91L);
    QCOMPARE(raises(&notAWindow), 438L);
}

QTEST_MAIN(TstOvMApplication)
#include "tst_ov_m_application.moc"
