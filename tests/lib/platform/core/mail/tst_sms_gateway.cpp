// The SMS gateway client against the tests' gateway (tests/data/sms): the requests as
// SMS-GATEWAY.md writes them, the credentials only in the Authorization header, each message
// sent once, the answers read back, and every way a request can fail.
#include "platform/core/mail/SmsGateway.h"

#include "free_port.h"
#include "sms_test_gateway.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using platform::SmsGateway;
using testsupport::SmsTestGateway;

namespace {

void account(SmsGateway &gw, const SmsTestGateway &server)
{
    gw.setGatewayUrl(server.url());
    gw.setCaFile(server.caFile());
    gw.setUser(QString::fromUtf8(SmsTestGateway::kUser));
    gw.setPassword(QString::fromUtf8(SmsTestGateway::kPassword));
    gw.setSender(u"Clínica Veterinaria Sol"_s);
    gw.setTimeoutSeconds(10);
}

// Starts the call and waits for its Finished; false when it never came.
bool finished(SmsGateway &gw, const std::function<void()> &call, int ms = 20000)
{
    QSignalSpy spy(&gw, &SmsGateway::Finished);
    call();
    return spy.wait(ms) && spy.size() == 1 && !gw.busy();
}

} // namespace

class TstSmsGateway final : public QObject
{
    Q_OBJECT

private slots:
    void requestsFollowTheFormat();
    void eachMessageIsSentOnce();
    void numbersRefusedWithoutARequest_data();
    void numbersRefusedWithoutARequest();
    void gatewayRefusals_data();
    void gatewayRefusals();
    void credits();
    void untrustedCertificate();
    void timeout();
    void connectionRefused();
    void addresses_data();
    void addresses();
};

// Three messages added and sent one by one: three requests, each with its own id, the digits,
// the merged text, the sender cut to 11, and the credentials in the header only.
void TstSmsGateway::requestsFollowTheFormat()
{
    SmsTestGateway server;
    QVERIFY(server.port() > 0);
    SmsGateway gw;
    account(gw, server);
    const QStringList numbers { u"600112233"_s, u"611000001"_s, u"622000001"_s };
    for (int i = 0; i < 3; ++i) {
        gw.addMessage(QString::number(i), numbers[i], u"Hola [x] 'ñ' \\ ->"_s + QString::number(i),
            gw.sender().left(11), true);
        gw.setRequestId(u"id_"_s + QString::number(i));
        QVERIFY(finished(gw, [&gw] { gw.send({}, {}, false); }));
        QCOMPARE(gw.status(), u"1"_s);
        QCOMPARE(gw.failure(), SmsGateway::Failure::None);
        QCOMPARE(gw.credits(), QString::number(99 - i));
    }
    QCOMPARE(gw.summary(), u"3/3"_s);
    const QList<QJsonObject> requests = server.requests();
    QCOMPARE(requests.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QJsonObject r = requests[i];
        QCOMPARE(r.value(u"path"_s).toString(), u"/api/1/messages"_s);
        QCOMPARE(r.value(u"query"_s).toString(), QString());
        QVERIFY(r.value(u"authorized"_s).toBool());
        const QJsonObject headers = r.value(u"headers"_s).toObject();
        QCOMPARE(headers.value(u"Content-Type"_s).toString(), u"application/json; charset=utf-8"_s);
        const QJsonObject body = r.value(u"body"_s).toObject();
        QCOMPARE(body.keys(),
            (QStringList {
                u"id"_s, u"receipt"_s, u"request_id"_s, u"sender"_s, u"text"_s, u"to"_s }));
        QCOMPARE(body.value(u"request_id"_s).toString(), u"id_"_s + QString::number(i));
        QCOMPARE(body.value(u"id"_s).toString(), QString::number(i));
        QCOMPARE(body.value(u"to"_s).toString(), numbers[i]);
        QCOMPARE(body.value(u"text"_s).toString(), u"Hola [x] 'ñ' \\ ->"_s + QString::number(i));
        QCOMPARE(body.value(u"sender"_s).toString(), u"Clínica Vet"_s);
        QCOMPARE(body.value(u"receipt"_s).toBool(), true);
        // Neither the user nor the password travel outside the header.
        const QByteArray whole = QJsonDocument(r).toJson();
        QVERIFY(!whole.contains(SmsTestGateway::kUser));
        QVERIFY(!whole.contains("Sms-Pw"));
    }
}

// A send sends what was not sent yet; messages kept in the list never go again.
void TstSmsGateway::eachMessageIsSentOnce()
{
    SmsTestGateway server;
    QVERIFY(server.port() > 0);
    SmsGateway gw;
    account(gw, server);
    gw.addMessage(u"0"_s, u"600000001"_s, u"a"_s, u"Kivora"_s, true);
    gw.addMessage(u"1"_s, u"600000002"_s, u"b"_s, u"Kivora"_s, false);
    QVERIFY(finished(gw, [&gw] { gw.send(); }));
    QCOMPARE(server.requests().size(), 2);
    gw.addMessage(u"2"_s, u"600000003"_s, u"c"_s, u"Kivora"_s, true);
    QVERIFY(finished(gw, [&gw] { gw.send(); }));
    QVERIFY(finished(gw, [&gw] { gw.send(); }));
    const QList<QJsonObject> requests = server.requests();
    QCOMPARE(requests.size(), 3);
    QCOMPARE(requests[2].value(u"body"_s).toObject().value(u"to"_s).toString(), u"600000003"_s);
    QCOMPARE(requests[1].value(u"body"_s).toObject().value(u"receipt"_s).toBool(), false);
    // Without a request id the message's own is used.
    QCOMPARE(requests[0].value(u"body"_s).toObject().value(u"request_id"_s).toString(), u"id_0"_s);
    QCOMPARE(gw.summary(), u"3/3"_s);
    gw.clearMessages();
    QCOMPARE(gw.summary(), u"0/0"_s);
}

void TstSmsGateway::numbersRefusedWithoutARequest_data()
{
    QTest::addColumn<QString>("number");
    QTest::newRow("letters") << u"abc"_s;
    QTest::newRow("empty") << QString();
    QTest::newRow("five digits") << u"12345"_s;
    QTest::newRow("sixteen digits") << u"1234567890123456"_s;
    QTest::newRow("blanks left in") << u"600 11 22 33"_s;
}

void TstSmsGateway::numbersRefusedWithoutARequest()
{
    QFETCH(QString, number);
    SmsTestGateway server;
    QVERIFY(server.port() > 0);
    SmsGateway gw;
    account(gw, server);
    gw.addMessage(u"0"_s, number, u"x"_s, u"Kivora"_s, true);
    QVERIFY(finished(gw, [&gw] { gw.send(); }));
    QCOMPARE(gw.status(), u"0"_s);
    QCOMPARE(gw.errorText(), u"Número no válido"_s);
    QCOMPARE(gw.failure(), SmsGateway::Failure::Refused);
    QCOMPARE(gw.summary(), u"0/1"_s);
    QVERIFY(server.requests().isEmpty());
}

void TstSmsGateway::gatewayRefusals_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("error");
    QTest::newRow("the number refused")
        << u"SMS_TEST_REFUSED"_s << u"600000001"_s << QString() << u"number refused"_s;
    QTest::newRow("HTTP 503") << u"SMS_TEST_STATUS"_s << u"503"_s << QString()
                              << u"Service Unavailable"_s;
    QTest::newRow("a wrong password")
        << QString() << QString() << u"wrong-secret"_s << u"Unauthorized"_s;
}

// Refused by the gateway: status "0", its reason, and the run may go on.
void TstSmsGateway::gatewayRefusals()
{
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QFETCH(QString, password);
    QFETCH(QString, error);
    QMap<QString, QString> env;
    if (!variable.isEmpty())
        env.insert(variable, value);
    SmsTestGateway server(env);
    QVERIFY(server.port() > 0);
    SmsGateway gw;
    account(gw, server);
    if (!password.isEmpty())
        gw.setPassword(password);
    gw.addMessage(u"0"_s, u"600000001"_s, u"x"_s, u"Kivora"_s, true);
    QVERIFY(finished(gw, [&gw] { gw.send(); }));
    QCOMPARE(gw.status(), u"0"_s);
    QCOMPARE(gw.errorText(), error);
    QCOMPARE(gw.failure(), SmsGateway::Failure::Refused);
    QCOMPARE(server.requests().size(), 1);
}

void TstSmsGateway::credits()
{
    {
        SmsTestGateway server({ { u"SMS_TEST_CREDITS"_s, u"148"_s } });
        QVERIFY(server.port() > 0);
        SmsGateway gw;
        account(gw, server);
        QVERIFY(finished(gw, [&gw] { gw.queryCredits({}, {}, false); }));
        QCOMPARE(gw.status(), u"1"_s);
        QCOMPARE(gw.credits(), u"148"_s);
        const QList<QJsonObject> requests = server.requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].value(u"path"_s).toString(), u"/api/1/credits"_s);
        QVERIFY(requests[0].value(u"body"_s).isNull());
        QVERIFY(requests[0].value(u"authorized"_s).toBool());
    }
    SmsTestGateway server({ { u"SMS_TEST_CREDITS"_s, u"none"_s } });
    QVERIFY(server.port() > 0);
    SmsGateway gw;
    account(gw, server);
    QVERIFY(finished(gw, [&gw] { gw.queryCredits(); }));
    QCOMPARE(gw.status(), u"0"_s);
    QCOMPARE(gw.credits(), QString());
    QCOMPARE(gw.errorText(), u"no account"_s);
}

// A certificate of another authority: the handshake fails and nothing is asked.
void TstSmsGateway::untrustedCertificate()
{
    SmsTestGateway server;
    QVERIFY(server.port() > 0);
    SmsGateway gw;
    account(gw, server);
    gw.setCaFile(server.otherCaFile());
    gw.addMessage(u"0"_s, u"600000001"_s, u"x"_s, u"Kivora"_s, true);
    QVERIFY(finished(gw, [&gw] { gw.send(); }));
    QCOMPARE(gw.status(), u"0"_s);
    QCOMPARE(gw.failure(), SmsGateway::Failure::Network);
    QVERIFY(!gw.errorText().contains(u"Sms-Pw"_s));
    QVERIFY(server.requests().isEmpty());
}

void TstSmsGateway::timeout()
{
    SmsTestGateway server({ { u"SMS_TEST_DELAY"_s, u"4"_s } });
    QVERIFY(server.port() > 0);
    SmsGateway gw;
    account(gw, server);
    gw.setTimeoutSeconds(1);
    gw.addMessage(u"0"_s, u"600000001"_s, u"x"_s, u"Kivora"_s, true);
    gw.addMessage(u"1"_s, u"600000002"_s, u"y"_s, u"Kivora"_s, true);
    QVERIFY(finished(gw, [&gw] { gw.send(); }));
    QCOMPARE(gw.status(), u"0"_s);
    QCOMPARE(gw.failure(), SmsGateway::Failure::Network);
    QCOMPARE(gw.errorText(), u"The SMS gateway did not answer within 1 s."_s);
    // A transport failure ends the send: the second message was not tried.
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(gw.summary(), u"0/2"_s);
}

void TstSmsGateway::connectionRefused()
{
    const int port = testsupport::freePort();
    QVERIFY(port > 0);
    SmsGateway gw;
    gw.setGatewayUrl(u"https://127.0.0.1:%1/api/1"_s.arg(port));
    QVERIFY(finished(gw, [&gw] { gw.queryCredits(); }));
    QCOMPARE(gw.status(), u"0"_s);
    QCOMPARE(gw.failure(), SmsGateway::Failure::ConnectionRefused);
}

void TstSmsGateway::addresses_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("taken");
    QTest::newRow("https anywhere") << u"https://sms.kivora.example/api/1"_s << true;
    QTest::newRow("http to localhost") << u"http://localhost:8080/api"_s << true;
    QTest::newRow("http to 127.0.0.1") << u"http://127.0.0.1/api"_s << true;
    QTest::newRow("http to ::1") << u"http://[::1]/api"_s << true;
    QTest::newRow("http elsewhere") << u"http://sms.kivora.example/api/1"_s << false;
    QTest::newRow("http to a name that starts like localhost")
        << u"http://localhost.example.com/api"_s << false;
    QTest::newRow("ftp") << u"ftp://localhost/api"_s << false;
    QTest::newRow("no host") << u"https:///api"_s << false;
}

// Only https, or plain http to this machine; any other address sends nothing.
void TstSmsGateway::addresses()
{
    QFETCH(QString, url);
    QFETCH(bool, taken);
    QCOMPARE(SmsGateway::addressRefusal(url).isEmpty(), taken);
    if (taken)
        return;
    SmsGateway gw;
    gw.setGatewayUrl(url);
    gw.addMessage(u"0"_s, u"600000001"_s, u"x"_s, u"Kivora"_s, true);
    QVERIFY(finished(gw, [&gw] { gw.send(); }));
    QCOMPARE(gw.status(), u"0"_s);
    QCOMPARE(gw.failure(), SmsGateway::Failure::Network);
    QVERIFY(finished(gw, [&gw] { gw.queryCredits(); }));
    QCOMPARE(gw.failure(), SmsGateway::Failure::Network);
    // And a plain loopback gateway does answer.
    SmsTestGateway plain({}, true);
    QVERIFY(plain.port() > 0);
    SmsGateway local;
    account(local, plain);
    QVERIFY(finished(local, [&local] { local.queryCredits(); }));
    QCOMPARE(local.status(), u"1"_s);
}

QTEST_GUILESS_MAIN(TstSmsGateway)
#include "tst_sms_gateway.moc"
