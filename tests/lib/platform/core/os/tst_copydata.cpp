#include "platform/core/os/CopyData.h"
#include "platform/core/os/Process.h"

#include <QProcess>
#include <QTest>
#include <QWindow>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct Received
{
    QString window;
    quint32 dwData = 0;
    QByteArray data;
};

} // namespace

class TstCopydata final : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QWindow> makeWindow(const QString &title, bool hooked)
    {
        auto window = std::make_unique<QWindow>();
        window->setTitle(title);
        if (hooked) {
            platform::windows::setCopyDataHook(
                window.get(), [this, title](quint32 dwData, const QByteArray &data) {
                    m_received.append(Received { title, dwData, data });
                });
        }
        return window;
    }

    QList<Received> m_received;

private slots:
    void init() { m_received.clear(); }

    void goesToTheWindowOfThatCaption_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("receiver");
        QTest::newRow("same case") << u"Alpha"_s << true << u"Alpha"_s;
        QTest::newRow("other case") << u"bETA"_s << true << u"Beta"_s;
        QTest::newRow("window without a hook") << u"DELTA"_s << true << QString();
        QTest::newRow("no such caption") << u"Gamma"_s << false << QString();
        QTest::newRow("part of a caption") << u"Alp"_s << false << QString();
    }
    void goesToTheWindowOfThatCaption()
    {
        QFETCH(QString, title);
        QFETCH(bool, found);
        QFETCH(QString, receiver);
        const auto alpha = makeWindow(u"Alpha"_s, true);
        const auto beta = makeWindow(u"Beta"_s, true);
        const auto delta = makeWindow(u"Delta"_s, false);

        const QByteArray data("x\0y", 3);
        QCOMPARE(platform::windows::sendCopyData(title, 7, data), found);
        if (receiver.isEmpty()) {
            QVERIFY(m_received.isEmpty());
            return;
        }
        QCOMPARE(m_received.size(), 1);
        QCOMPARE(m_received.at(0).window, receiver);
        QCOMPARE(m_received.at(0).dwData, 7u);
        QCOMPARE(m_received.at(0).data, data);
    }

    void aHookLastsUntilRemovedOrItsWindowGoes()
    {
        auto alpha = makeWindow(u"Alpha"_s, true);
        const auto beta = makeWindow(u"Beta"_s, true);
        // A second hook replaces the first.
        platform::windows::setCopyDataHook(alpha.get(), [this](quint32, const QByteArray &) {
            m_received.append(Received { u"new"_s, 0, {} });
        });
        QVERIFY(platform::windows::sendCopyData(u"Alpha"_s, 1, "a"));
        QCOMPARE(m_received.size(), 1);
        QCOMPARE(m_received.at(0).window, u"new"_s);

        // Removing one window's hook leaves the other's.
        platform::windows::removeCopyDataHook(alpha.get());
        QVERIFY(platform::windows::sendCopyData(u"Alpha"_s, 1, "a"));
        QVERIFY(platform::windows::sendCopyData(u"Beta"_s, 1, "b"));
        QCOMPARE(m_received.size(), 2);
        QCOMPARE(m_received.at(1).window, u"Beta"_s);

        // A window made after a hooked one was destroyed has no hook of its own.
        platform::windows::setCopyDataHook(alpha.get(), [this](quint32, const QByteArray &) {
            m_received.append(Received { u"old"_s, 0, {} });
        });
        alpha.reset();
        const auto again = makeWindow(u"Alpha"_s, false);
        QVERIFY(platform::windows::sendCopyData(u"Alpha"_s, 1, "a"));
        QCOMPARE(m_received.size(), 2);
    }

    void reachesAWindowOfAnotherProgram()
    {
        QVERIFY(platform::windows::startServer());
        QProcess peer;
        peer.start(QStringLiteral(COPYDATA_PEER), { u"Peer Window"_s, u"Peer Plain"_s });
        QVERIFY(peer.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(peer.canReadLine(), 10000);
        QCOMPARE(peer.readLine(), "ready\n");

        const QByteArray data("\x01\0\xff|z", 5);
        QVERIFY(platform::windows::sendCopyData(u"PEER WINDOW"_s, 3, data));
        QVERIFY(platform::windows::sendCopyData(u"peer window"_s, 9, {}));
        QVERIFY(platform::windows::sendCopyData(u"Peer Plain"_s, 3, "unseen"));
        QVERIFY(!platform::windows::sendCopyData(u"Peer"_s, 3, "unseen"));
        // The sender returns once the hook has run, so its lines are written by now.
        peer.closeWriteChannel();
        QTRY_COMPARE_WITH_TIMEOUT(peer.state(), QProcess::NotRunning, 10000);
        QCOMPARE(peer.exitCode(), 0);
        QCOMPARE(peer.readAll(), "3 " + data.toHex() + "\n9 \n");
        platform::windows::stopServer();
    }
};

QTEST_MAIN(TstCopydata)
#include "tst_copydata.moc"
