#include "SM_F.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "SM_F_Historial.h"
#include "XX_C_Selector.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"
#include "XX_M_Secrets.h"
#include "kit/Toolbar.h"

#include "controls/forms/Frm.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/mail/SmsGateway.h"
#include "platform/core/os/Clock.h"
#include "platform/core/os/Desktop.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Controls.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QTime>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace vb = platform::vb;
namespace ui = platform::ui;
using platform::SmsGateway;

namespace {

constexpr int kMessageLength = 160;
constexpr int kBoxLength = 50;
const QString kDefaultGatewayUrl = u"https://sms.kivora.example/api/1"_s;
const QString kDefaultCreditsUrl = u"https://sms.kivora.example/creditos"_s;

QString iniValue(const QString &key, const QString &fallback)
{
    AA_M::State &s = AA_M::g();
    const QString v = AA_M::oUniversal().File_IniRead(s.sPathIni, u"Sms"_s, key, fallback);
    // The reader gives "0" for a missing key without a default.
    return fallback.isEmpty() && v == u"0"_s ? QString() : v;
}

} // namespace

qint32 SM_F::nSmsRecipients = 0;
QString SM_F::sSmsWhere;

// One run of Enviar: the recipients as they were listed when it started, and where it is.
struct SM_F::Run
{
    struct Recipient
    {
        QString name;
        QString number;
        QString text; // as merged for the request
    };
    std::unique_ptr<SmsGateway> gw;
    QList<Recipient> recipients;
    int next = 0;
    bool active = false;
    bool closing = false;
    QStringList notSent;
    // The sms rows of accepted messages not written yet, six values each; they are written
    // together while a request is on its way, and always before the run ends.
    QVariantList rows;
    QElapsedTimer sinceWritten;
    QElapsedTimer sinceShown;
};

namespace {

constexpr int kSmsColumns = 6;
// Rows wait at most this long, or this many, before they are written.
constexpr int kRowsWaitMs = 50;
constexpr int kRowsPerStatement = 100;
// The run's progress is shown at most this often.
constexpr int kProgressMs = 50;

} // namespace

QString SM_F::defaultSender()
{
    return u"Kivora"_s;
}

SM_F::SM_F()
{
    setObjectName(u"SM_F"_s);
    setCaption(u"Mensajes Sms"_s);
    setMDIChild(true);
    resize(700, 520);

    static const kit::Tool tools[] = {
        { "bnSend", "Enviar" },
        { "bnCredits", "Adquirir nuevos créditos" },
        { "bnHistory", "Historial Sms" },
        { "bnHelp", "Ayuda" },
    };
    ab = kit::toolbar(this, u"ab"_s, u"tbSms"_s, tools, std::bind_front(&SM_F::ab_ToolClick, this));

    statusbar = XX_M_General::newStatusBar(this);

    auto option = [this](const QString &name, const QString &caption) {
        auto *op = new QRadioButton(caption, this);
        op->setObjectName(name);
        return op;
    };
    opClientes_TX = option(u"opClientes_TX"_s, u"Clientes"_s);
    opProveedores_TX = option(u"opProveedores_TX"_s, u"Proveedores"_s);
    opEmpleados_TX = option(u"opEmpleados_TX"_s, u"Empleados"_s);
    connect(opClientes_TX, &QRadioButton::clicked, this, [this] { opClientes_TX_Click(); });
    connect(opProveedores_TX, &QRadioButton::clicked, this, [this] { opProveedores_TX_Click(); });
    connect(opEmpleados_TX, &QRadioButton::clicked, this, [this] { opEmpleados_TX_Click(); });

    auto listFrame = [this](const QString &name, const QString &title, QListWidget *&list,
                         QCheckBox *&all, const QString &listName, const QString &allName) {
        auto *fr = new QGroupBox(title, this);
        fr->setObjectName(name);
        auto *layout = new QVBoxLayout(fr);
        layout->setContentsMargins(6, 4, 6, 4);
        list = new QListWidget(fr);
        list->setObjectName(listName);
        list->setSortingEnabled(true);
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        all = new QCheckBox(u"Seleccionar todas"_s, fr);
        all->setObjectName(allName);
        layout->addWidget(list, 1);
        layout->addWidget(all);
        return fr;
    };
    frOrig = listFrame(u"frOrig"_s, u"Disponibles"_s, lstOrig, ckSeleccionarTodos_TX, u"lstOrig"_s,
        u"ckSeleccionarTodos_TX"_s);
    frDest = listFrame(u"frDest"_s, u"Destinatarios"_s, lstDest, ckSeleccionarTodos2_TX,
        u"lstDest"_s, u"ckSeleccionarTodos2_TX"_s);
    cmdDer = new QPushButton(u">"_s, this);
    cmdDer->setObjectName(u"cmdDer"_s);
    cmdIzq = new QPushButton(u"<"_s, this);
    cmdIzq->setObjectName(u"cmdIzq"_s);

    frNuevo = new QGroupBox(u"Añadir Nuevo"_s, this);
    frNuevo->setObjectName(u"frNuevo"_s);
    lblNuevoNombre = new QLabel(u" Nombre"_s, frNuevo);
    txtNuevoNombre_TX = new QLineEdit(frNuevo);
    txtNuevoNombre_TX->setObjectName(u"txtNuevoNombre_TX"_s);
    txtNuevoNombre_TX->setMaxLength(kBoxLength);
    lblNuevoValor = new QLabel(u" Móvil"_s, frNuevo);
    txtNuevoValor_TX = new QLineEdit(frNuevo);
    txtNuevoValor_TX->setObjectName(u"txtNuevoValor_TX"_s);
    txtNuevoValor_TX->setMaxLength(kBoxLength);
    cmdAgregar = new QPushButton(u"Añadir"_s, frNuevo);
    cmdAgregar->setObjectName(u"cmdAgregar"_s);
    connect(cmdAgregar, &QPushButton::clicked, this, [this] { cmdAgregar_Click(); });

    lblMensaje = new QLabel(u" Mensaje a enviar"_s, this);
    txtMensaje_TX = new QPlainTextEdit(this);
    txtMensaje_TX->setObjectName(u"txtMensaje_TX"_s);
    platform::Control(txtMensaje_TX).setMaxLength(kMessageLength);
    txtMensaje_TX->installEventFilter(this);
    lblCaracteres = new QLabel(this);
    lblCaracteres->setObjectName(u"lblCaracteres"_s);
    cmdInsertName = new QPushButton(u"Insertar Nombre"_s, this);
    cmdInsertName->setObjectName(u"cmdInsertName"_s);
    connect(cmdInsertName, &QPushButton::clicked, this, [this] { cmdInsertName_Click(); });
    lblCreditos = new QLabel(u" Créditos restantes"_s, this);
    lblCreditosRestantes = new QLabel(this);
    lblCreditosRestantes->setObjectName(u"lblCreditosRestantes"_s);
    QFont bold = lblCreditosRestantes->font();
    bold.setBold(true);
    lblCreditosRestantes->setFont(bold);

    m_frm = new OvControls::Frm(this);
    placeControls();
}

SM_F::~SM_F() = default;

void SM_F::resizeEvent(QResizeEvent *event)
{
    platform::Form::resizeEvent(event);
    placeControls();
}

void SM_F::placeControls()
{
    const QRect r = contentsRect().adjusted(8, 6, -8, -6);
    const int rowH = 24;
    int y = r.top();
    opClientes_TX->setGeometry(r.left(), y, 120, rowH);
    opProveedores_TX->setGeometry(r.left() + 130, y, 130, rowH);
    opEmpleados_TX->setGeometry(r.left() + 270, y, 130, rowH);
    y += rowH + 4;
    const int bottomH = 150;
    const int listsH = std::max(80, r.bottom() - y - bottomH - 8);
    const int middle = 44;
    const int listW = (r.width() - middle) / 2;
    frOrig->setGeometry(r.left(), y, listW, listsH);
    frDest->setGeometry(r.left() + listW + middle, y, r.width() - listW - middle, listsH);
    const int bx = r.left() + listW + (middle - 32) / 2;
    cmdDer->setGeometry(bx, y + listsH / 2 - 34, 32, 28);
    cmdIzq->setGeometry(bx, y + listsH / 2 + 6, 32, 28);
    y += listsH + 8;
    const int nuevoW = std::min(300, r.width() / 2 - 8);
    frNuevo->setGeometry(r.left(), y, nuevoW, bottomH);
    const int labelW = 70;
    const int boxW = nuevoW - labelW - 16;
    lblNuevoNombre->setGeometry(8, 26, labelW, 24);
    txtNuevoNombre_TX->setGeometry(8 + labelW, 26, boxW, 24);
    lblNuevoValor->setGeometry(8, 58, labelW, 24);
    txtNuevoValor_TX->setGeometry(8 + labelW, 58, boxW, 24);
    cmdAgregar->setGeometry(nuevoW - 8 - 100, 94, 100, 28);
    const int mx = r.left() + nuevoW + 10;
    const int mw = r.right() - mx;
    lblMensaje->setGeometry(mx, y, mw / 2, 20);
    lblCaracteres->setGeometry(mx + mw / 2, y, mw - mw / 2, 20);
    lblCaracteres->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtMensaje_TX->setGeometry(mx, y + 20, mw, bottomH - 52);
    cmdInsertName->setGeometry(mx, y + bottomH - 28, 130, 26);
    lblCreditos->setGeometry(mx + 140, y + bottomH - 28, 140, 26);
    lblCreditosRestantes->setGeometry(mx + 285, y + bottomH - 28, std::max(40, mw - 285), 26);
}

bool SM_F::readOnly() const
{
    return m_frm->nUserPermission == OvControls::up_readonly;
}

bool SM_F::sending() const
{
    return m_run && m_run->active;
}

platform::SmsGateway *SM_F::runGateway() const
{
    return m_run ? m_run->gw.get() : nullptr;
}

bool SM_F::querying() const
{
    return m_credits && m_credits->busy();
}

void SM_F::Form_Load()
{
    try {
        AA_M::shell().loadingModule(this, true);
        lblCaracteres->raise();
        m_charsLeft = XX_M_Message::messageText(308);
        OvObjects::Ov_C_Universal &u = AA_M::oUniversal();
        const QString param = AA_M::g().sModuleParam;
        nSmsRecipients = qint32(vb::Val(u.Str_SplitAndGet(param, u"|"_s, 0)));
        sSmsWhere = u.Str_SplitAndGet(param, u"|"_s, 1);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"SM_F::Form_Load"_s);
    }
}

void SM_F::Form_Activate()
{
    try {
        if (m_frm->FormCurrentState() != OvControls::fcs_Activated) {
            XX_M_General::setFormSize(this, 100, 100);
            m_selector = new XX_C_Selector(this);
            m_selector->setup(this, lstOrig, lstDest, cmdDer, cmdIzq, ckSeleccionarTodos_TX,
                ckSeleccionarTodos2_TX);
            m_user = XX_M_General::getBranchSetting(u"sSmsUsr"_s, false).toString();
            m_password = XX_M_Secrets::branchPassword(u"sSmsPwd"_s, false);
            m_sender = XX_M_General::getBranchSetting(u"sSmsRemitente"_s, false).toString();
            if (m_sender.isEmpty())
                m_sender = defaultSender();
            if (m_password.isEmpty() || m_user.isEmpty())
                XX_M_Message::message(2, 261);
            if (nSmsRecipients >= 1 && nSmsRecipients <= 3)
                fillRecipients(nSmsRecipients - 1, sSmsWhere, u"SM_F::Form_Activate"_s);
            if (readOnly()) {
                cmdIzq->setEnabled(false);
                cmdDer->setEnabled(false);
            }
            // Message 31 follows the gateway's answer, when the credits are known.
            m_credits.reset(newGateway(false));
            connect(
                m_credits.get(), &SmsGateway::Finished, this, [this] { creditsAnswered(true); });
            m_credits->queryCredits({}, {}, false);
        }
        AA_M::shell().loadingModule(this, false);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"SM_F::Form_Activate"_s);
    }
}

void SM_F::Form_QueryUnload(int &, int)
{
    // The request in flight is waited for, so its row is logged; nothing more is sent.
    if (sending()) {
        m_run->closing = true;
        SmsGateway *gw = m_run->gw.get();
        gw->waitForFinished(gw->timeoutSeconds() * 1000 + 2000);
        if (m_run && m_run->active) {
            writeRows(gw->errorText());
            m_run->active = false;
        }
    }
}

void SM_F::Form_Unload(int &)
{
    m_credits.reset();
    m_run.reset();
    delete m_selector;
    m_selector = nullptr;
}

// A statement the recipients' condition breaks fills nothing: it is reported, and the window
// goes on.
void SM_F::fillRecipients(int datos, const QString &where, const QString &procedure)
{
    try {
        m_selector->fill(datos, 1, where);
    } catch (const OvError &e) {
        platform::Err::set(e);
        XX_M_General::errorReport(procedure, where);
        lstOrig->clear();
    }
}

void SM_F::opClientes_TX_Click()
{
    fillRecipients(0, {}, u"SM_F::opClientes_TX_Click"_s);
}

void SM_F::opProveedores_TX_Click()
{
    fillRecipients(1, {}, u"SM_F::opProveedores_TX_Click"_s);
}

void SM_F::opEmpleados_TX_Click()
{
    fillRecipients(2, {}, u"SM_F::opEmpleados_TX_Click"_s);
}

void SM_F::cmdAgregar_Click()
{
    if (m_selector)
        m_selector->add(txtNuevoNombre_TX, txtNuevoValor_TX);
}

bool SM_F::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtMensaje_TX && event->type() == QEvent::KeyRelease)
        txtMensaje_TX_KeyUp();
    return platform::Form::eventFilter(watched, event);
}

void SM_F::txtMensaje_TX_KeyUp()
{
    const int left = kMessageLength - int(txtMensaje_TX->toPlainText().size());
    lblCaracteres->setText(u" ("_s + m_charsLeft + u": "_s + QString::number(left) + u')');
}

void SM_F::cmdInsertName_Click()
{
    txtMensaje_TX->setPlainText(txtMensaje_TX->toPlainText() + u"[NAME]"_s);
    m_frm->Focus(txtMensaje_TX, true);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QTextCursor end = txtMensaje_TX->textCursor();
    end.movePosition(QTextCursor::End);
    txtMensaje_TX->setTextCursor(end);
}

void SM_F::ab_ToolClick(const QString &tool)
{
    if (readOnly() && (tool == u"bnSend"_s || tool == u"bnCredits"_s)) {
        XX_M_Message::message(4, 110);
        return;
    }
    if (tool == u"bnSend"_s) {
        DoSend();
    } else if (tool == u"bnCredits"_s) {
        openCreditsPage();
    } else if (tool == u"bnHistory"_s) {
        auto *history = new SM_F_Historial();
        // The history's right is this window's, known before its load.
        history->frm()->nUserPermission = m_frm->nUserPermission;
        m_frm->FormChild(history);
    } else if (tool == u"bnHelp"_s) {
        AA_M::oUniversal().App_HtmlHelp(u"Sms.htm"_s);
    }
}

// The page where credits are bought, in the desktop's browser; only an https address.
void SM_F::openCreditsPage()
{
    const QUrl url(iniValue(u"CreditsUrl"_s, kDefaultCreditsUrl), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(u"https"_s, Qt::CaseInsensitive) != 0
        || url.host().isEmpty()) {
        platform::Err::set(5, u"[Sms] CreditsUrl is not an https address"_s, u"SM_F"_s);
        XX_M_General::errorReport(u"SM_F::ab_ToolClick"_s);
        XX_M_Message::message(5, 264);
        return;
    }
    platform::desktop::openUrl(url);
}

void SM_F::DoSend()
{
    try {
        if (sending())
            return;
        if (txtMensaje_TX->toPlainText().isEmpty()) {
            XX_M_Message::message(4, 131);
            return;
        }
        if (lstDest->count() == 0) {
            XX_M_Message::message(4, 132);
            return;
        }
        if (vb::Val(lblCreditosRestantes->text()) == 0) {
            XX_M_Message::message(4, 133);
            return;
        }
        if (XX_M_Message::message(6, 134).toBool())
            Enviar(); // the credits are asked again when the run ends
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"SM_F::DoSend"_s);
    }
}

SmsGateway *SM_F::newGateway(bool withSender)
{
    auto *gw = new SmsGateway();
    gw->setGatewayUrl(iniValue(u"GatewayUrl"_s, kDefaultGatewayUrl));
    gw->setCaFile(iniValue(u"CaFile"_s, {}));
    gw->setTimeoutSeconds(int(vb::Val(iniValue(u"TimeoutSeconds"_s, u"30"_s))));
    gw->setUser(m_user);
    gw->setPassword(m_password);
    if (withSender)
        gw->setSender(m_sender);
    gw->setMaxTextLength(kLogTextLength);
    return gw;
}

void SM_F::Enviar()
{
    try {
        if (sending())
            return;
        auto run = std::make_unique<Run>();
        run->gw.reset(newGateway(true));
        for (int i = 0; i < lstDest->count(); ++i)
            run->recipients.append({ m_selector->data1(i, true), m_selector->data2(i, true), {} });
        run->active = true;
        run->sinceWritten.start();
        connect(run->gw.get(), &SmsGateway::Finished, this, [this] { sent(); });
        m_run = std::move(run);
        ab->tools(u"bnSend"_s).setEnabled(false);
        sendNext();
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"SM_F::Enviar"_s);
    }
}

void SM_F::sendNext()
{
    Run &run = *m_run;
    if (run.next >= run.recipients.size()) {
        endRun(false);
        return;
    }
    const int i = run.next;
    Run::Recipient &r = run.recipients[i];
    const QString number = AA_M::oUniversal().Fmt_Tel(r.number);
    r.text = txtMensaje_TX->toPlainText();
    r.text.replace(u"[NAME]"_s, r.name, Qt::CaseSensitive);
    run.gw->addMessage(
        QString::number(i), number, r.text, m_sender.left(SmsGateway::kSenderLength), true);
    run.gw->setRequestId(u"id_"_s + QString::number(i));
    run.gw->send({}, {}, false);
}

// The gateway's answer for the recipient at run.next.
void SM_F::sent()
{
    if (!m_run || !m_run->active)
        return;
    Run &run = *m_run;
    SmsGateway &gw = *run.gw;
    const int i = run.next;
    const int n = int(run.recipients.size());
    const Run::Recipient r = run.recipients[i];
    showProgress(i, n);
    const SmsGateway::Failure failure = gw.failure();
    const bool accepted = gw.status() == u"1"_s;
    const QString error = gw.errorText();
    if (!accepted && failure != SmsGateway::Failure::Refused) {
        // No gateway to talk to: the run stops, and nobody after this one was sent. What was
        // sent is logged before anything is shown.
        if (!writeRows(error))
            return;
        if (!run.closing)
            reportFailure(gw, u"SM_F::Enviar"_s);
        run.notSent << r.name + u" ("_s + r.number + u"): "_s + AA_M::oAdo().Translate(error);
        for (int j = i + 1; j < n; ++j)
            run.notSent << run.recipients[j].name + u" ("_s + run.recipients[j].number + u')';
        run.next = n;
        endRun(false);
        return;
    }
    run.next = i + 1;
    if (accepted) {
        // hEnvio is the time as the number HHMM, the value of Time_Now(true).
        const AA_M::State &s = AA_M::g();
        const QTime now = platform::Clock::now().time();
        run.rows << s.nIdUsuario << s.dWorkDate << qint32(now.hour() * 100 + now.minute())
                 << r.number << r.name << r.text;
    } else {
        run.notSent << r.name + u" ("_s + r.number + u"): "_s + AA_M::oAdo().Translate(error);
    }
    // The next request leaves before the rows are written, so the two overlap.
    if (!run.closing && run.next < n)
        sendNext();
    if (run.rows.size() >= kRowsPerStatement * kSmsColumns
        || (!run.rows.isEmpty() && run.sinceWritten.hasExpired(kRowsWaitMs))) {
        if (!writeRows(error))
            return;
    }
    if (run.closing) {
        endRun(true);
    } else if (run.next >= n) {
        // The summary follows every handler of the last answer.
        QTimer::singleShot(0, this, [this] {
            if (sending())
                endRun(false);
        });
    }
}

// Writes the rows kept so far in one statement; false when the program ends over it.
bool SM_F::writeRows(const QString &gatewayError)
{
    Run &run = *m_run;
    run.sinceWritten.start();
    if (run.rows.isEmpty())
        return true;
    const QVariantList values = std::exchange(run.rows, {});
    QStringList rows;
    for (qsizetype i = 0; i < values.size(); i += kSmsColumns)
        rows << u"(?,?,?,?,?,?)"_s;
    try {
        AA_M::oAdo().Execute(
            u"INSERT INTO sms (nIdUsuario,dEnvio,hEnvio,sMovil,sDestinatario,sMensaje) VALUES "_s
                + rows.join(u','),
            values);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"SM_F::Enviar"_s, gatewayError);
        return false;
    }
    return true;
}

void SM_F::showProgress(int i, int n)
{
    // The panel always holds the latest text; it is painted at most every kProgressMs.
    Run &run = *m_run;
    const bool due
        = i == n - 1 || !run.sinceShown.isValid() || run.sinceShown.hasExpired(kProgressMs);
    statusbar->setUpdatesEnabled(due);
    if (due)
        run.sinceShown.start();
    m_frm->Status_Panel(
        0, u"Complete "_s + QString::number(i) + u'/' + QString::number(n - 1), 100);
}

void SM_F::endRun(bool stopped)
{
    Run &run = *m_run;
    if (!writeRows(run.gw->errorText()))
        return;
    run.active = false;
    statusbar->setUpdatesEnabled(true);
    const bool closing = run.closing || stopped;
    if (!closing) {
        m_frm->Status_Panel(0, XX_M_Message::messageText(263) + u": "_s + run.gw->summary(), 600);
    }
    run.gw->clearMessages();
    ab->tools(u"bnSend"_s).setEnabled(true);
    if (closing)
        return;
    if (!run.notSent.isEmpty()) {
        ui::MsgBox(AA_M::oAdo().Translate(u"Estos mensajes no se han enviado:"_s) + u"\n\n"_s
                + run.notSent.join(u'\n'),
            ui::vbOKOnly | ui::vbInformation, XX_M_Message::messageText(100));
    }
    queryCredits();
}

void SM_F::queryCredits()
{
    try {
        m_credits.reset(newGateway(false));
        connect(m_credits.get(), &SmsGateway::Finished, this, [this] { creditsAnswered(false); });
        m_credits->queryCredits({}, {}, false);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"SM_F::DoSend"_s);
    }
}

void SM_F::creditsAnswered(bool atOpening)
{
    const SmsGateway &gw = *m_credits;
    if (gw.status() == u"1"_s) {
        lblCreditosRestantes->setText(gw.credits());
    } else if (gw.failure() == SmsGateway::Failure::ConnectionRefused
        || gw.failure() == SmsGateway::Failure::Network) {
        reportFailure(gw, atOpening ? u"SM_F::Form_Activate"_s : u"SM_F::DoSend"_s);
    }
    if (atOpening && vb::Val(lblCreditosRestantes->text()) == 0)
        XX_M_Message::message(4, 31);
}

// A gateway that cannot be reached never ends the program: the failure is logged and shown,
// 130 for a refused connection, 264 for the others, with the reason.
void SM_F::reportFailure(const SmsGateway &gw, const QString &procedure)
{
    const bool refused = gw.failure() == SmsGateway::Failure::ConnectionRefused;
    platform::Err::set(refused ? 10061 : 264, gw.errorText(), u"SmsGateway"_s);
    XX_M_General::errorReport(procedure, gw.errorText());
    platform::Err::clear();
    ui::MsgBox(XX_M_Message::messageText(refused ? 130 : 264) + u"\n\n"_s + gw.errorText(),
        ui::vbOKOnly | ui::vbCritical, XX_M_Message::messageText(99));
}

} // namespace Kivora
