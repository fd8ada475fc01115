// Messages between windows: the listening windows, the process's mailbox, what a tick
// delivers, the text limit on both sides, and a message from another program.
#include "frm_fixture.h"

#include "controls/forms/Ov_M_Form_Ipc.h"
#include "platform/core/os/CopyData.h"
#include "platform/core/os/Process.h"

#include <QProcess>

#include <memory>

using namespace Qt::StringLiterals;
using frmtest::Window;
using namespace OvControls::Ov_M_Form;

class TstOvMFormIpc final : public QObject
{
    Q_OBJECT

private:
    // A window of its own (no MDI child) that listens as from its load. The captions are
    // none the translation table knows, so they stay as given.
    Window *listening(const QString &caption, bool ticking = false)
    {
        auto *w = new Window(u"frmIpc"_s, caption, false);
        // The tests deliver with ticks of their own, unless the window's own tick is asked.
        if (!ticking)
            frmtest::stopTicks(w->frm);
        bool bIpcListening = false;
        IpcMsg(*w->frm, OvControls::ipc_Listen, {}, {}, bIpcListening);
        return w;
    }
    // What one tick of a form manager of that caption delivers.
    static QStringList tick(const QString &caption)
    {
        QStringList got;
        IpcCheckMsg(caption, [&got](QString &sMsg) { got << sMsg; });
        return got;
    }

    std::unique_ptr<frmtest::Library> m_lib;

private slots:
    void init()
    {
        m_lib = std::make_unique<frmtest::Library>();
        Ipc_GetMsg(true);
    }
    void cleanup() { m_lib.reset(); }

    void aTickDeliversPartOneToTheMatchingCaption_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("delivered");
        QTest::addColumn<QString>("left");
        QTest::newRow("other capitals")
            << u"pACIENTES|hola"_s << QStringList { u"hola"_s } << QString();
        QTest::newRow("cut at a second bar")
            << u"Pacientes|hola|adiós"_s << QStringList { u"hola"_s } << QString();
        QTest::newRow("empty message") << u"Pacientes|"_s << QStringList { QString() } << QString();
        QTest::newRow("code page characters")
            << u"pacientes|año 5 €"_s << QStringList { u"año 5 €"_s } << QString();
        QTest::newRow("no bar") << u"Pacientes hola"_s << QStringList() << u"Pacientes hola"_s;
        QTest::newRow("another window's")
            << u"Proveedores|hola"_s << QStringList() << u"Proveedores|hola"_s;
        QTest::newRow("caption part empty") << u"|hola"_s << QStringList() << u"|hola"_s;
    }
    void aTickDeliversPartOneToTheMatchingCaption()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, delivered);
        QFETCH(QString, left);
        listening(u"Pacientes"_s);
        QVERIFY(Ipc_Send(nullptr, u"PACIENTES"_s, text));
        QCOMPARE(Ipc_GetMsg(false), text);
        QCOMPARE(tick(u"Pacientes"_s), delivered);
        QCOMPARE(Ipc_GetMsg(false), left);
        // Taken once only; a message for no window stays.
        QCOMPARE(tick(u"Pacientes"_s), QStringList());
        QCOMPARE(Ipc_GetMsg(false), left);
    }

    void aMessageWithoutBarStaysUntilTheNextReplacesIt()
    {
        listening(u"Pacientes"_s);
        QVERIFY(Ipc_Send(nullptr, u"Pacientes"_s, u"sin separador"_s));
        QCOMPARE(tick(u"Pacientes"_s), QStringList());
        QCOMPARE(tick(u"sin separador"_s), QStringList());
        QCOMPARE(Ipc_GetMsg(false), u"sin separador"_s);
        QVERIFY(Ipc_Send(nullptr, u"Pacientes"_s, u"Pacientes|ya"_s));
        QCOMPARE(tick(u"Pacientes"_s), QStringList { u"ya"_s });
        QCOMPARE(Ipc_GetMsg(false), QString());
    }

    void twoMessagesInOneTickDeliverTheSecond()
    {
        listening(u"Pacientes"_s);
        QVERIFY(Ipc_Send(nullptr, u"Pacientes"_s, u"Pacientes|uno"_s));
        QVERIFY(Ipc_Send(nullptr, u"Pacientes"_s, u"Pacientes|dos"_s));
        QCOMPARE(tick(u"Pacientes"_s), QStringList { u"dos"_s });
        QCOMPARE(tick(u"Pacientes"_s), QStringList());
    }

    void theSenderRefusesTextOverTheLimit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("sent");
        // "ñ" is one byte in the code page, two in UTF-8.
        QTest::newRow("254 bytes") << QString(254, u'ñ') << true;
        QTest::newRow("255 bytes") << QString(255, u'a') << false;
        QTest::newRow("255 characters outside the code page") << QString(255, u'Ж') << false;
    }
    void theSenderRefusesTextOverTheLimit()
    {
        QFETCH(QString, text);
        QFETCH(bool, sent);
        listening(u"Pacientes"_s);
        QVERIFY(Ipc_Send(nullptr, u"Pacientes"_s, u"previo"_s));
        QCOMPARE(Ipc_Send(nullptr, u"Pacientes"_s, text), sent);
        QCOMPARE(Ipc_GetMsg(false), sent ? text : u"previo"_s);
    }

    void theReceiverTakesOnlyMessagesOfItsKind_data()
    {
        QTest::addColumn<quint32>("dwData");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("stored");
        const QByteArray longest(254, 'a');
        QTest::newRow("254 bytes and the zero") << 3u << longest + '\0' << QString(254, u'a');
        QTest::newRow("254 bytes, no zero") << 3u << longest << QString(254, u'a');
        QTest::newRow("zero before the end")
            << 3u << QByteArray("Pacientes|hola\0resto", 19) << u"Pacientes|hola"_s;
        QTest::newRow("255 bytes and the zero") << 3u << longest + "a" + '\0' << u"previo"_s;
        QTest::newRow("255 bytes, no zero") << 3u << longest + "a" << u"previo"_s;
        QTest::newRow("another number") << 4u << QByteArray("Pacientes|hola") << u"previo"_s;
    }
    void theReceiverTakesOnlyMessagesOfItsKind()
    {
        QFETCH(quint32, dwData);
        QFETCH(QByteArray, data);
        QFETCH(QString, stored);
        listening(u"Pacientes"_s);
        QVERIFY(Ipc_Send(nullptr, u"Pacientes"_s, u"previo"_s));
        QVERIFY(platform::windows::sendCopyData(u"Pacientes"_s, dwData, data));
        QCOMPARE(Ipc_GetMsg(false), stored);
    }

    void eachListeningWindowHasItsOwnHook()
    {
        Window *pacientes = listening(u"Pacientes"_s);
        listening(u"Proveedores"_s);
        // What the unload of a listening window does.
        Ipc_Hook(pacientes, false);
        QVERIFY(Ipc_Send(nullptr, u"Pacientes"_s, u"Pacientes|hola"_s));
        QCOMPARE(Ipc_GetMsg(false), QString());
        QVERIFY(Ipc_Send(nullptr, u"Proveedores"_s, u"Pacientes|hola"_s));
        QCOMPARE(tick(u"Pacientes"_s), QStringList { u"hola"_s });
    }

    void listensOnlyOnAnOrdinaryHostNotYetActivated_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("bIpcListening");
        QTest::addColumn<bool>("stored");
        QTest::newRow("ordinary window at its load") << u"loaded"_s << true << true;
        QTest::newRow("activated") << u"activated"_s << false << false;
        QTest::newRow("main window") << u"main"_s << false << false;
        // Listening, but no message can name a window that is not a top-level one.
        QTest::newRow("MDI child") << u"mdi"_s << true << false;
    }
    void listensOnlyOnAnOrdinaryHostNotYetActivated()
    {
        QFETCH(QString, host);
        QFETCH(bool, bIpcListening);
        QFETCH(bool, stored);
        OvControls::Frm *frm = nullptr;
        if (host == u"main"_s) {
            m_lib->main->setCaption(u"Objetivo"_s);
            frm = new OvControls::Frm(m_lib->main.get());
        } else {
            auto *w = new Window(u"frmIpc"_s, u"Objetivo"_s, host == u"mdi"_s);
            if (host == u"activated"_s)
                w->frm->setFormCurrentState(OvControls::fcs_Activated);
            frm = w->frm;
        }
        bool listeningNow = false;
        QCOMPARE(IpcMsg(*frm, OvControls::ipc_Listen, {}, {}, listeningNow), false);
        QCOMPARE(listeningNow, bIpcListening);
        Ipc_Send(nullptr, u"Objetivo"_s, u"Objetivo|hola"_s);
        QCOMPARE(Ipc_GetMsg(false), stored ? u"Objetivo|hola"_s : QString());
    }

    void ipcSendSendsCaptionBarMessage()
    {
        listening(u"Pacientes"_s);
        auto *sender = new Window(u"frmSender"_s, u"Otro"_s, false);
        bool bIpcListening = false;
        QCOMPARE(
            IpcMsg(*sender->frm, OvControls::ipc_Send, u"pacientes"_s, u"hola|a"_s, bIpcListening),
            false);
        QVERIFY(!bIpcListening);
        QCOMPARE(Ipc_GetMsg(false), u"pacientes|hola|a"_s);
    }

    void aMessageFromAnotherProgramReachesAListeningWindow()
    {
        Window *w = listening(u"Pacientes"_s, true);
        QStringList received;
        connect(w->frm, &OvControls::Frm::evtIpcMsgReceived, this,
            [&received](QString &sMsg) { received << sMsg; });
        QVERIFY(platform::windows::startServer());
        QProcess helper;
        helper.start(QStringLiteral(IPC_SEND_HELPER),
            { u"PACIENTES"_s, u"pacientes|desde otro programa, año 5"_s });
        QVERIFY(helper.waitForStarted());
        // This program answers the helper from its event loop, which the wait runs.
        QTRY_COMPARE_WITH_TIMEOUT(helper.state(), QProcess::NotRunning, 10000);
        QCOMPARE(helper.exitCode(), 0);
        // The window's own tick takes it from the mailbox.
        QTRY_COMPARE(received, QStringList { u"desde otro programa, año 5"_s });
        QCOMPARE(Ipc_GetMsg(false), QString());
        platform::windows::stopServer();
    }
};

QTEST_MAIN(TstOvMFormIpc)
#include "tst_ov_m_form_ipc.moc"
