// An SMS run to 500 recipients against the tests' gateway over TLS on this machine: the SMS
// window from the answer to question 134 to the summary (one request per recipient, each
// logged in sms), against a bare libcurl loop posting the same 500 requests on one
// connection. Also the longest gap between the ticks of a 10 ms timer on the UI thread
// during the window's run.
//
// usage: kivora-bench-sms [port]    (default: KIVORA_TEST_DB_PORT; user root, no password)

#include "bench_program.h"
#include "bench_table.h"
#include "sms_test_gateway.h"

#include "AA_F.h"
#include "AA_M.h"
#include "SM_F.h"
#include "XX_M_Module.h"

#include "controls/forms/Frm.h"
#include "platform/core/mail/SmsGateway.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <curl/curl.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRecipients = 500;
const QString kText = u"Hola [NAME], le recordamos la vacuna de su mascota."_s;

QString nameOf(int i)
{
    return u"Cliente %1"_s.arg(i, 4, 10, QLatin1Char('0'));
}

QString numberOf(int i)
{
    return QString::number(600000000 + i);
}

size_t discard(char *, size_t size, size_t count, void *)
{
    return size * count;
}

// The same 500 requests, one easy handle, one connection; -1 on a failure.
double bareLoop(const testsupport::SmsTestGateway &server)
{
    CURL *c = curl_easy_init();
    if (!c)
        return -1;
    const QByteArray url = (server.url() + u"/messages"_s).toUtf8();
    const QByteArray ca = QFile::encodeName(server.caFile());
    curl_slist *headers = nullptr;
    headers = curl_slist_append(headers, "Content-Type: application/json; charset=utf-8");
    headers = curl_slist_append(headers, "Accept: application/json");
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(c, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
    curl_easy_setopt(c, CURLOPT_USERNAME, testsupport::SmsTestGateway::kUser);
    curl_easy_setopt(c, CURLOPT_PASSWORD, testsupport::SmsTestGateway::kPassword);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &discard);
    QList<QByteArray> bodies;
    for (int i = 0; i < kRecipients; ++i) {
        QJsonObject body;
        body.insert(u"request_id"_s, QString(u"id_"_s + QString::number(i)));
        body.insert(u"id"_s, QString::number(i));
        body.insert(u"to"_s, numberOf(i));
        body.insert(u"text"_s, QString(kText).replace(u"[NAME]"_s, nameOf(i)));
        body.insert(u"sender"_s, u"Kivora"_s);
        body.insert(u"receipt"_s, true);
        bodies << QJsonDocument(body).toJson(QJsonDocument::Compact);
    }
    QElapsedTimer t;
    t.start();
    bool ok = true;
    for (const QByteArray &body : bodies) {
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, long(body.size()));
        long status = 0;
        ok = ok && curl_easy_perform(c) == CURLE_OK
            && curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status == 200;
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    curl_slist_free_all(headers);
    curl_easy_cleanup(c);
    return ok ? ms : -1;
}

// The gateway client alone, the same 500 messages one after the other, no window, no log.
double clientLoop(const testsupport::SmsTestGateway &server)
{
    platform::SmsGateway gw;
    gw.setGatewayUrl(server.url());
    gw.setCaFile(server.caFile());
    gw.setUser(QString::fromUtf8(testsupport::SmsTestGateway::kUser));
    gw.setPassword(QString::fromUtf8(testsupport::SmsTestGateway::kPassword));
    int i = 0;
    bool ok = true;
    QEventLoop loop;
    QObject::connect(&gw, &platform::SmsGateway::Finished, &loop, [&] {
        ok = ok && gw.status() == u"1"_s;
        if (++i == kRecipients) {
            loop.quit();
            return;
        }
        gw.addMessage(QString::number(i), numberOf(i),
            QString(kText).replace(u"[NAME]"_s, nameOf(i)), u"Kivora"_s, true);
        gw.send();
    });
    QElapsedTimer t;
    t.start();
    gw.addMessage(
        u"0"_s, numberOf(0), QString(kText).replace(u"[NAME]"_s, nameOf(0)), u"Kivora"_s, true);
    gw.send();
    loop.exec();
    return ok ? double(t.nsecsElapsed()) / 1e6 : -1;
}

} // namespace

int main(int argc, char **argv)
{
    bench::beforeApplication(argc, argv);
    QApplication app(argc, argv);
    if (!bench::serverReady())
        return 2;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    testsupport::SmsTestGateway server({ { u"SMS_TEST_CREDITS"_s, u"100000"_s } });
    if (server.port() == 0) {
        std::fputs("the tests' SMS gateway did not start\n", stderr);
        return 2;
    }
    testsupport::ScratchDatabase db(u"kvbench_sms_"_s);
    if (!bench::makeDemoDatabase(db))
        return 2;
    db.exec(u"DELETE FROM cliente"_s);
    QStringList rows;
    for (int i = 0; i < kRecipients; ++i)
        rows << u"(%1, '%2', 1, '%3')"_s.arg(i + 1).arg(nameOf(i), numberOf(i));
    db.exec(u"INSERT INTO cliente (nIdCliente, sCliente, bActivo, sTelefono2) VALUES "_s
        + rows.join(u','));
    db.exec(u"UPDATE sucursal SET sSmsUsr = '"_s + QString::fromUtf8(server.kUser)
        + u"', sSmsPwd = 'Sms-Pw''7\\\\x', sSmsRemitente = 'Kivora'"_s);
    testsupport::Installation inst(testsupport::testIni(db.name, u"[Console]\r\nLang=es\r\n"_s)
        + u"[Sms]\r\nGatewayUrl="_s + server.url() + u"\r\nCaFile="_s + server.caFile()
        + u"\r\n"_s);
    if (!bench::startProgram(inst))
        return 2;
    using namespace Kivora;
    AA_M::g().nIdUsuario = 1;
    AA_M::Load_Gi_User(u"admin"_s);
    AA_M::g().nIdEmpleado = 1;
    AA_M::mainWindow().showMain();
    XX_M_Module::registerWindow(u"sms"_s, [] { return new SM_F(); });
    XX_M_Module::ShellMod(u"sms"_s, u"1|"_s);
    SM_F *w = nullptr;
    for (platform::Form *f : platform::Form::loadedForms()) {
        if (auto *s = qobject_cast<SM_F *>(f))
            w = s;
    }
    QElapsedTimer waited;
    waited.start();
    while (w && (w->frm()->FormCurrentState() != OvControls::fcs_Activated || w->querying())
        && waited.elapsed() < 30000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    if (!w || w->lstOrig->count() != kRecipients) {
        std::fputs("the SMS window did not list the recipients\n", stderr);
        return 1;
    }
    for (int i = 0; i < w->lstOrig->count(); ++i)
        w->lstOrig->item(i)->setSelected(true);
    w->cmdDer->click();
    w->txtMensaje_TX->setPlainText(kText);

    qint64 longestGap = 0;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(10);
    QObject::connect(
        &ticker, &QTimer::timeout, [&] { longestGap = qMax(longestGap, sinceTick.restart()); });
    platform::ui::TestHook::pushAnswer(platform::ui::vbYes);
    QElapsedTimer run;
    run.start();
    sinceTick.start();
    ticker.start();
    w->ab->click(u"bnSend"_s);
    while (w->sending() && run.elapsed() < 300000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    const double windowMs = double(run.nsecsElapsed()) / 1e6;
    longestGap = qMax(longestGap, sinceTick.elapsed());
    ticker.stop();
    const QString summary = w->frm()->Status_Panel_Get(0);
    const int logged = db.value(u"SELECT COUNT(*) FROM sms"_s).toInt();
    if (logged != kRecipients) {
        std::fprintf(
            stderr, "the run logged %d of %d (%s)\n", logged, kRecipients, qPrintable(summary));
        return 1;
    }
    const double bareMs = bareLoop(server);
    if (bareMs <= 0) {
        std::fputs("the bare loop failed\n", stderr);
        return 1;
    }
    const double clientMs = clientLoop(server);
    std::printf("SMS run, %d recipients (window, question to summary): %8.1f ms  (%s)\n",
        kRecipients, windowMs, qPrintable(summary));
    std::printf(
        "bare libcurl loop, same %d requests, one connection: %8.1f ms\n", kRecipients, bareMs);
    std::printf("the gateway client alone, same %d messages one by one: %8.1f ms (%.2f of bare)\n",
        kRecipients, clientMs, clientMs / bareMs);
    std::printf("ratio window / bare: %.2f (aim 1.2)\n", windowMs / bareMs);
    std::printf("longest gap between 10 ms ticks on the UI thread: %lld ms (aim 50)\n",
        static_cast<long long>(longestGap));
    bench::figure("SMS run to 500 against a bare libcurl loop", windowMs, bareMs, 1.2);
    bench::figure("SMS run, longest UI tick gap", double(longestGap), 0, 50);
    w->frm()->FormUnload(false);
    std::fflush(stdout);
    Kivora::AA_M::resetState();
    return 0;
}
