#include "AA_F_Conexion.h"

#include "AA_M.h"
#include "AA_M_Internal.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"

#include "controls/forms/Frm.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/ovshared/Ov_M_Format.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/crypto/PasswordHash.h"
#include "platform/core/files/IniFile.h"
#include "platform/core/files/Paths.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Keys.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

namespace Kivora {

using namespace Qt::StringLiterals;
using OvObjects::Ov_M_Format::efd_Date_StrToNum;
using platform::Control;
namespace ui = platform::ui;

namespace {

constexpr int kLabelLeft = 120;
constexpr int kBoxLeft = 1500;
constexpr int kBoxWidth = 2500;
constexpr int kRowHeight = 315;

// The red tool of the toolbar: our own picture.
QIcon redIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xc0, 0x20, 0x20));
    p.setPen(QColor(0x70, 0x10, 0x10));
    p.drawEllipse(2, 2, 12, 12);
    return QIcon(pm);
}

bool isLocalServerName(const QString &server)
{
    return server.compare(u"localhost"_s, Qt::CaseInsensitive) == 0 || server == u"127.0.0.1"_s;
}

// A value for the settings file: one line, as typed.
QString oneLine(const QString &text)
{
    QString t = text;
    t.remove(u'\r');
    t.remove(u'\n');
    return t;
}

QString iniRead(const QString &section, const QString &key, const QString &def = {})
{
    return AA_M::oUniversal().File_IniRead(AA_M::g().sPathIni, section, key, def);
}

// A key of the settings file, empty when absent or empty (the reader gives "0" then).
QString iniValue(const QString &section, const QString &key)
{
    const QString absent = u"\u0001"_s;
    const QString v = iniRead(section, key, absent);
    return v == absent ? QString() : v;
}

bool flagOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    return vb::Val(v.toString()) != 0;
}

} // namespace

AA_F_Conexion::AA_F_Conexion()
{
    setObjectName(u"AA_F_Conexion"_s);
    setCaption(u"Conexión"_s);
    setBorderStyle(3);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setWindowFlag(Qt::Tool, true); // not in the task bar

    ab = new platform::Bar(this);
    ab->setObjectName(u"ab"_s);
    ab->addBand(u"tbBasic"_s, platform::BandKind::Toolbar);
    ab->addTool(u"tbBasic"_s, u"bnRed"_s, {}, u"Clave Admin"_s).action()->setIcon(redIcon());
    connect(
        ab, &platform::Bar::ToolClick, this, [this](const QString &tool) { ab_ToolClick(tool); });

    QFrame *fr0 = addFrame(0);
    addLabel(fr0, u"lblAccessDate"_s, u" Fecha"_s, 240);
    txtAccessDate_LD = addBox(fr0, u"txtAccessDate_LD"_s, 240);
    txtAccessDate_LD->setToolTip(u"Fecha de trabajo Kivora"_s);
    addLabel(fr0, u"lblAccessUser"_s, u" Usuario"_s, 720);
    txtAccessUser_TX = addBox(fr0, u"txtAccessUser_TX"_s, 720);
    addLabel(fr0, u"lblAccessPassword"_s, u" Clave"_s, 1200);
    txtAccessPassword_TX = addBox(fr0, u"txtAccessPassword_TX"_s, 1200);
    txtAccessPassword_TX->setEchoMode(QLineEdit::Password);

    QFrame *fr1 = addFrame(1);
    addLabel(fr1, u"lblConnection"_s, u" Conexión"_s, 240);
    opConnection0_TX = new QRadioButton(u"Servidor"_s, fr1);
    opConnection0_TX->setObjectName(u"opConnection0_TX"_s);
    Control(opConnection0_TX).move(kBoxLeft, 240, kBoxWidth, kRowHeight);
    opConnection1_TX = new QRadioButton(u"Cliente"_s, fr1);
    opConnection1_TX->setObjectName(u"opConnection1_TX"_s);
    Control(opConnection1_TX).move(kBoxLeft, 720, kBoxWidth, kRowHeight);

    QFrame *fr2 = addFrame(2);
    addLabel(fr2, u"lblConnServer"_s, u" IP Servidor"_s, 240);
    txtConnServer_TX = addBox(fr2, u"txtConnServer_TX"_s, 240);
    lblConnDatabase = addLabel(fr2, u"lblConnDatabase"_s, u" Base de Datos"_s, 720);
    txtConnDatabase_TX = addBox(fr2, u"txtConnDatabase_TX"_s, 720);
    lblConnPort = addLabel(fr2, u"lblConnPort"_s, u" Puerto"_s, 1200);
    txtConnPort_TX = addBox(fr2, u"txtConnPort_TX"_s, 1200);
    lblConnUid = addLabel(fr2, u"lblConnUid"_s, u" User"_s, 1680);
    txtConnUid_TX = addBox(fr2, u"txtConnUid_TX"_s, 1680);
    ckRemote_TX = new QCheckBox(u"Cloud"_s, fr2);
    ckRemote_TX->setObjectName(u"ckRemote_TX"_s);
    Control(ckRemote_TX).move(kBoxLeft, 2160, kBoxWidth, kRowHeight);
    connect(ckRemote_TX, &QCheckBox::clicked, this, [this] { ckRemote_Click(); });

    QFrame *fr3 = addFrame(3);
    addLabel(fr3, u"lblAdminPassword"_s, u" Clave Admin"_s, 240);
    txtAdminPassword_TX = addBox(fr3, u"txtAdminPassword_TX"_s, 240);
    txtAdminPassword_TX->setEchoMode(QLineEdit::Password);

    cmdOK = new QPushButton(u"Aceptar"_s, this);
    cmdOK->setObjectName(u"cmdOK"_s);
    cmdOK->setAutoDefault(false);
    Control(cmdOK).move(0, 3470, 4230, 375);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    // Enter anywhere acts as Aceptar once: the key goes no further.
    auto *preview = new platform::keys::KeyPreview(this);
    connect(preview, &platform::keys::KeyPreview::keyPress, this, [this](int &keyAscii) {
        if (keyAscii != 13)
            return;
        keyAscii = 0;
        cmdOK_Click();
    });

    m_frm = new OvControls::Frm(this);
    // Centred on the screen, as the window system would: after the form manager has given
    // it its size, which it then leaves alone.
    connect(this, &platform::Form::Loaded, this, [this] {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            QWidget *w = outerWidget();
            const QRect area = screen->availableGeometry();
            w->move(area.center()
                - QPoint(w->frameGeometry().width() / 2, w->frameGeometry().height() / 2));
        }
    });
}

AA_F_Conexion::~AA_F_Conexion() = default;

QFrame *AA_F_Conexion::addFrame(int index)
{
    auto *fr = new QFrame(this);
    fr->setObjectName(u"fr"_s);
    Control(fr).setIndex(index);
    Control(fr).move(0, 390, 4230, 3000);
    fr->hide();
    return fr;
}

QLabel *AA_F_Conexion::addLabel(
    QWidget *frame, const QString &name, const QString &caption, int top)
{
    auto *label = new QLabel(caption, frame);
    label->setObjectName(name);
    Control(label).move(kLabelLeft, top, kBoxLeft - kLabelLeft - 60, kRowHeight);
    return label;
}

QLineEdit *AA_F_Conexion::addBox(QWidget *frame, const QString &name, int top)
{
    auto *box = new QLineEdit(frame);
    box->setObjectName(name);
    Control(box).move(kBoxLeft, top, kBoxWidth, kRowHeight);
    return box;
}

void AA_F_Conexion::Form_Load()
{
    try {
        m_frm->setStartupPosition(OvControls::sp_userdefined);
        const bool server = isLocalServerName(iniRead(u"Database"_s, u"Server"_s));
        opConnection0_TX->setChecked(server);
        opConnection1_TX->setChecked(!server);
        txtAccessDate_LD->setText(AA_M::oUniversal().Time_Today(false));
        txtAccessUser_TX->setText(iniValue(u"Console"_s, u"User"_s));
        txtConnServer_TX->setText(vb::Trim(iniValue(u"Database"_s, u"Server"_s)));
        txtConnDatabase_TX->setText(vb::Trim(iniValue(u"Database"_s, u"Database"_s)));
        txtConnPort_TX->setText(vb::Trim(iniValue(u"Database"_s, u"Port"_s)));
        txtConnUid_TX->setText(vb::Trim(iniValue(u"Database"_s, u"Uid"_s)));
        ckRemote_TX->setChecked(false);
        ckRemote_Click();
        m_frm->FormOnTop(true);
        // The login takes the keyboard when it shows, whatever window had it.
        QTimer::singleShot(0, this, [this] { activateWindow(); });
    } catch (const OvError &e) {
        platform::Err::set(e);
        XX_M_General::errorReport(u"AA_F_Conexion::Form_Load"_s);
        AA_M::endAfterError();
    }
}

void AA_F_Conexion::Form_Activate()
{
    if (m_frm->FormCurrentState() == OvControls::fcs_Activated)
        return;
    if (!AA_M::g().sFormMessage.isEmpty()) {
        showFrame(2);
    } else {
        showFrame(0);
        m_frm->Focus(txtAccessPassword_TX, true);
    }
}

void AA_F_Conexion::Form_Unload(int &Cancel)
{
    Q_UNUSED(Cancel)
    // Opened because the database could not be reached, its close ends a start that failed.
    if (!m_bLogged && !AA_M::ending())
        AA_M::Finish(
            false, AA_M::g().sFormMessage.isEmpty() ? AA_M::exitOk : AA_M::exitNoConnection);
}

void AA_F_Conexion::paintEvent(QPaintEvent *event)
{
    platform::Form::paintEvent(event);
    if (m_painted)
        return;
    m_painted = true;
    emit firstShown();
    // The start-up benchmark measures up to here.
    if (qEnvironmentVariable("KIVORA_EXIT_AT_LOGIN") == u"1"_s)
        AA_M::endProgram(AA_M::exitOk);
}

void AA_F_Conexion::showFrame(quint8 n)
{
    m_frm->SetFrame(n);
}

void AA_F_Conexion::ckRemote_Click()
{
    const bool shown = ckRemote_TX->isChecked();
    for (QWidget *w :
        { static_cast<QWidget *>(txtConnDatabase_TX), static_cast<QWidget *>(txtConnPort_TX),
            static_cast<QWidget *>(txtConnUid_TX), static_cast<QWidget *>(lblConnDatabase),
            static_cast<QWidget *>(lblConnPort), static_cast<QWidget *>(lblConnUid) })
        Control(w).setVisible(shown);
}

void AA_F_Conexion::ab_ToolClick(const QString &toolName)
{
    if (toolName == u"bnRed"_s && m_frm->GetFrame() == 0)
        showFrame(3);
}

void AA_F_Conexion::cmdOK_Click()
{
    try {
        switch (m_frm->GetFrame()) {
        case 0:
            if (CheckPassword()) {
                m_bLogged = true;
                m_frm->FormUnload();
            }
            break;
        case 3: {
            const QString stored = AA_M::oAdo()
                                       .GetValue(u"usuario"_s, u"sUsuario = ?"_s,
                                           QVariantList { u"admin"_s }, u"sClave"_s)
                                       .toString();
            const bool right = platform::PasswordHash::verify(stored, txtAdminPassword_TX->text());
            txtAdminPassword_TX->clear();
            showFrame(right ? 2 : 0);
            break;
        }
        case 1:
            if (opConnection1_TX->isChecked()) {
                showFrame(2);
                const QString server = txtConnServer_TX->text();
                if (server == u"127.0.0.1"_s || server == u"localhost"_s)
                    txtConnServer_TX->clear();
                m_frm->Focus(txtConnServer_TX, true);
            } else {
                pointConnection(true);
            }
            break;
        case 2:
            pointConnection(opConnection0_TX->isChecked());
            break;
        default:
            break;
        }
    } catch (const OvError &e) {
        platform::Err::set(e);
        XX_M_General::errorReport(u"Conn::cmdOK_Click"_s);
        AA_M::endAfterError();
    }
}

bool AA_F_Conexion::CheckPassword()
{
    try {
        const QString typed = txtAccessUser_TX->text();
        platform::ado::Recordset rs;
        const bool found = AA_M::oAdo().GetRs(
            u"SELECT nIdUsuario, sClave, bClave FROM usuario WHERE bActivo = 1 AND "
            u"UPPER(TRIM(sUsuario)) = UPPER(?) ORDER BY nIdUsuario LIMIT 1"_s,
            { vb::Trim(typed) }, rs);
        if (!found) {
            XX_M_Message::message(5, 139, 0);
            return false;
        }
        const QVariant id = rs.Fields(0).Value();
        const QString stored = rs.Fields(1).Value().toString();
        const bool hasPassword = flagOf(rs.Fields(2).Value());
        rs.Close();
        bool accepted
            = !hasPassword || platform::PasswordHash::verify(stored, txtAccessPassword_TX->text());
#ifdef KIVORA_DEV_BYPASS
        accepted = true;
#endif
        if (!accepted) {
            XX_M_Message::message(5, 180, 0);
            return false;
        }
        OvObjects::Ov_C_Universal &u = AA_M::oUniversal();
        const QString date = txtAccessDate_LD->text();
        const bool empty = vb::Trim(date).isEmpty();
        const qint32 workDate = qint32(vb::Val(
            u.Fmt_DateTime(efd_Date_StrToNum, empty ? u.Time_Today(false) : date).toString()));
        if (workDate == 0) {
            XX_M_Message::message(4, 125, 0);
            m_frm->Focus(txtAccessDate_LD, true);
            return false;
        }
        AA_M::State &s = AA_M::g();
        s.nIdUsuario = vb::CLng(vb::Val(id.toString()));
        s.sUsuario = typed;
        s.dWorkDate = workDate;
        u.File_IniWrite(s.sPathIni, u"Console"_s, u"User"_s, oneLine(typed));
        return true;
    } catch (const OvError &e) {
        platform::Err::set(e);
        XX_M_General::errorReport(u"L::CheckPassword"_s);
        ui::MsgBox(e.description, ui::vbOKOnly | ui::vbExclamation, u"L::CheckPassword"_s);
        AA_M::endAfterError();
        return false;
    }
}

bool AA_F_Conexion::pointConnection(bool bServer)
{
    bool serverChecked = false;
    try {
        QString s = txtConnServer_TX->text();
        s.remove(u"\\\\"_s);
        s = oneLine(s);
        if (s.isEmpty())
            return false;
        // The server PC's own server is reached as localhost: another address turns this PC
        // into a client PC, which the user confirms knowing what stops.
        if (bServer && !isLocalServerName(s)
            && isLocalServerName(iniRead(u"Database"_s, u"Server"_s, u"localhost"_s))
            && ui::MsgBox(AA_M::tr(u"Este PC es el servidor de la base de datos. Con otra "
                                   u"dirección pasará a ser un PC cliente: no arrancará el "
                                   u"servidor, ni hará la copia nocturna, ni importará los "
                                   u"archivos de la tienda. ¿Continuar?"_s),
                   ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2,
                   XX_M_Message::messageText(100))
                != ui::vbYes) {
            txtConnServer_TX->setText(u"localhost"_s);
            m_frm->Focus(txtConnServer_TX, true);
            return false;
        }
        if (bServer && !AA_M::oAdo().IsMysqlInstalled()) {
            serverChecked = true;
            platform::Err::raise(53, u"My-Sql no instalado."_s);
        }
        const QString port = vb::Trim(txtConnPort_TX->text());
        if (!port.isEmpty()) {
            bool ok = false;
            const int n = port.toInt(&ok);
            if (!ok || n < 1 || n > 65535) {
                XX_M_Message::message(4, 191, 0);
                ckRemote_TX->setChecked(true);
                ckRemote_Click();
                m_frm->Focus(txtConnPort_TX, true);
                return false;
            }
        }
        OvObjects::Ov_C_Universal &u = AA_M::oUniversal();
        const QString ini = AA_M::g().sPathIni;
        u.File_IniWrite(ini, u"Database"_s, u"Server"_s, s);
        u.File_IniWrite(ini, u"Database"_s, u"Database"_s, oneLine(txtConnDatabase_TX->text()));
        // An empty box means the default port: the key goes, since an empty one is refused.
        if (port.isEmpty())
            platform::ini::writePrivateProfileString(
                u"Database"_s, u"Port"_s, QString(), platform::path::fromWindows(ini));
        else
            u.File_IniWrite(ini, u"Database"_s, u"Port"_s, oneLine(txtConnPort_TX->text()));
        u.File_IniWrite(ini, u"Database"_s, u"Uid"_s, oneLine(txtConnUid_TX->text()));
        AA_M::Finish(true);
        return true;
    } catch (const OvError &) {
        ui::MsgBox(XX_M_Message::messageText(138) + u"\r\n"_s
                + (serverChecked ? AA_M::tr(u"My-Sql no instalado."_s) : QString()),
            ui::vbOKOnly, XX_M_Message::messageText(100));
        return false;
    }
}

} // namespace Kivora
