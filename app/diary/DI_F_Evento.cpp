#include "DI_F_Evento.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "DI_F.h"
#include "DI_M.h"
#include "XX_M_General.h"
#include "XX_M_Informes.h"
#include "XX_M_Message.h"
#include "XX_M_Module.h"
#include "XX_M_Selector.h"
#include "kit/Fields.h"
#include "kit/NameBoxes.h"
#include "kit/SaveUnit.h"
#include "kit/Toolbar.h"

#include "controls/forms/Frm.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/os/Locale.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/ui/WaitPointer.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/calendar/Calendar.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Keys.h"
#include "platform/widgets/ui/OleColor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace Fields = kit::Fields;
namespace vb = platform::vb;
namespace keys = platform::keys;
using platform::Control;

namespace {

const QString kBand = u"tbBasic"_s;

qint32 itemDataOf(QComboBox *cbo)
{
    const int i = cbo->currentIndex();
    return i < 0 ? 0 : Control(cbo).itemData(i);
}

// The item whose data is id; an id not in the list leaves it as it is.
void selectByData(QComboBox *cbo, qint32 id)
{
    const Control list(cbo);
    for (int i = 0; i < cbo->count(); ++i) {
        if (list.itemData(i) == id) {
            cbo->setCurrentIndex(i);
            return;
        }
    }
}

QString textOf(const QVariant &v)
{
    return vb::IsNull(v) || !v.isValid() ? QString() : v.toString();
}

} // namespace

DI_F_Evento::DI_F_Evento()
{
    setObjectName(u"DI_F_Evento"_s);
    setCaption(u"Evento"_s);
    setMDIChild(true);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setWidth(7200);
    setHeight(7500);

    static const kit::Tool tools[] = {
        { "bnHelp", "Ayuda" },
        { "bnPrint", "Presentación Preliminar", nullptr, {}, true },
        { "bnSave", "Guardar datos" },
        { .name = "bnClient",
            .caption = "Ver Cliente",
            .separator = true,
            .module = "clientepaciente" },
        { .name = "bnPet", .caption = "Ver Paciente", .module = "clientepaciente" },
    };
    ab = kit::toolbar(
        this, u"ab"_s, kBand, tools, std::bind_front(&DI_F_Evento::ab_ToolClick, this));

    statusbar = XX_M_General::newStatusBar(this);

    nIdDietarioEvento = Fields::hidden(this, u"nIdDietarioEvento"_s);
    nIdDietarioEvento->setText(u"0"_s);
    lblIdCliente = Fields::hidden(this, u"lblIdCliente"_s);
    lblIdPaciente = Fields::hidden(this, u"lblIdPaciente"_s);

    auto frame = [this](const QString &name, const QString &caption, int top, int height) {
        auto *fr = new QGroupBox(caption, this);
        fr->setObjectName(name);
        Control(fr).move(90, top, 7000, height);
        return fr;
    };
    auto label = [](QWidget *parent, const QString &text, int left, int top, int width) {
        return Fields::caption(
            parent, text, { left, top + 30, width, 285 }, u"lbl"_s + QString(text).remove(u' '));
    };
    auto box = [&label](QWidget *parent, const QString &name, const QString &caption, int left,
                   int top, int labelWidth, int width, int maxLength) {
        if (!caption.isEmpty())
            label(parent, caption, left, top, labelWidth);
        return Fields::box(
            parent, name, QString(), { left + labelWidth, top, width, 315 }, maxLength);
    };
    auto combo = [&label](QWidget *parent, const QString &name, const QString &caption, int left,
                     int top, int labelWidth, int width) {
        label(parent, caption, left, top, labelWidth);
        return Fields::combo(
            parent, name, QString(), false, { left + labelWidth, top, width, 315 });
    };

    QGroupBox *frNames = frame(u"frClientePaciente"_s, u"Cliente y Paciente"_s, 480, 1180);
    txtNombreCliente_XX
        = box(frNames, u"txtNombreCliente_XX"_s, u" Cliente"_s, 120, 300, 1000, 4800, 0);
    txtNombrePaciente_XX
        = box(frNames, u"txtNombrePaciente_XX"_s, u" Paciente"_s, 120, 720, 1000, 4800, 0);
    for (QLineEdit *name : { txtNombreCliente_XX, txtNombrePaciente_XX })
        name->setReadOnly(true);
    const char *tips[] = { "Seleccionar Cliente", "Seleccionar Paciente", "Borrar" };
    for (int i = 0; i < 3; ++i) {
        auto *bn = new QPushButton(i == 2 ? u"X"_s : u"..."_s, frNames);
        bn->setObjectName(u"cmdClientePaciente"_s);
        Control(bn).setIndex(i);
        bn->setToolTip(QString::fromUtf8(tips[i]));
        bn->setAutoDefault(false);
        Control(bn).move(i == 2 ? 6420 : 5970, i == 0 ? 300 : 720, 420, 315);
        connect(bn, &QPushButton::pressed, this, [this, i] { cmdClientePaciente_Click(i); });
        cmdClientePaciente[i] = bn;
    }
    kit::NameBoxes::watchKeys(
        this, txtNombreCliente_XX, txtNombrePaciente_XX, [this](int mode, int &code, int &shift) {
            kit::NameBoxes::keyDown(
                code, shift, [this] { nameBoxes().clear(); },
                [this, mode] { return openPicker(mode); });
        });

    QGroupBox *frData = frame(u"frDatos"_s, QString(), 1720, 2500);
    txtReferencia_TX
        = box(frData, u"txtReferencia_TX"_s, u" Referencia"_s, 120, 200, 1200, 2100, 100);
    txtLugar_TX = box(frData, u"txtLugar_TX"_s, u" Lugar"_s, 3500, 200, 900, 2400, 100);
    txtTelefono1_TX = box(frData, u"txtTelefono1_TX"_s, u" Teléfono"_s, 120, 600, 1200, 2100, 15);
    txtTelefono2_TX = box(frData, u"txtTelefono2_TX"_s, u" Móvil"_s, 3500, 600, 900, 2400, 15);
    cboTipoGrupoDietario_TX
        = combo(frData, u"cboTipoGrupoDietario_TX"_s, u" Grupo"_s, 120, 1000, 1200, 2100);
    cboEstado_TX = combo(frData, u"cboEstado_TX"_s, u" Estado"_s, 3500, 1000, 900, 2400);
    txtInicio_LD = box(frData, u"txtInicio_LD"_s, u" Inicio"_s, 120, 1400, 1200, 1300, 10);
    txtInicio_HR = box(frData, u"txtInicio_HR"_s, QString(), 2660, 1400, 0, 760, 5);
    txtFin_LD = box(frData, u"txtFin_LD"_s, u" Fin"_s, 3500, 1400, 900, 1400, 10);
    txtFin_HR = box(frData, u"txtFin_HR"_s, QString(), 5840, 1400, 0, 1060, 5);
    cboEmpleado_TX = combo(frData, u"cboEmpleado_TX"_s, u" Empleado"_s, 120, 1800, 1200, 2100);
    ckReunion_TX = new QCheckBox(u"Reunión"_s, frData);
    ckReunion_TX->setObjectName(u"ckReunion_TX"_s);
    Control(ckReunion_TX).move(3600, 1800, 1400, 315);
    ckPrivado_TX = new QCheckBox(u"Privado"_s, frData);
    ckPrivado_TX->setObjectName(u"ckPrivado_TX"_s);
    Control(ckPrivado_TX).move(5100, 1800, 1400, 315);
    connect(ckPrivado_TX, &QCheckBox::toggled, this, [this] { ckPrivado_TX_Click(); });
    txtRecordatorio_LD
        = box(frData, u"txtRecordatorio_LD"_s, u" Recordatorio"_s, 120, 2150, 1200, 1300, 10);
    txtRecordatorio_HR = box(frData, u"txtRecordatorio_HR"_s, QString(), 2660, 2150, 0, 760, 5);
    // Nothing reads the reminder boxes.
    txtRecordatorio_LD->setEnabled(false);
    txtRecordatorio_HR->setEnabled(false);

    QGroupBox *frSubject = frame(u"frAsunto"_s, QString(), 4260, 2700);
    txtAsunto_TX = box(frSubject, u"txtAsunto_TX"_s, u" Asunto"_s, 120, 200, 1000, 5780, 150);
    cboTipoAsuntoDietario_TX
        = combo(frSubject, u"cboTipoAsuntoDietario_TX"_s, u" Tipo"_s, 120, 600, 1000, 3000);
    connect(cboTipoAsuntoDietario_TX, &QComboBox::currentIndexChanged, this,
        [this] { cboTipoAsuntoDietario_TX_Click(); });
    lblColor = new QLabel(frSubject);
    lblColor->setObjectName(u"lblColor"_s);
    lblColor->setAutoFillBackground(true);
    lblColor->setFrameShape(QFrame::Box);
    Control(lblColor).move(4300, 600, 600, 315);
    txtDescripcion_TX = new QPlainTextEdit(frSubject);
    txtDescripcion_TX->setObjectName(u"txtDescripcion_TX"_s);
    Control(txtDescripcion_TX).move(120, 1000, 6780, 1600);

    m_frm = new OvControls::Frm(this);
    connect(m_frm, &OvControls::Frm::evtAfterChild, this,
        [this](QString &sParam, bool &bCancelled) { Frm_evtAfterChild(sParam, bCancelled); });
}

DI_F_Evento::~DI_F_Evento() = default;

QDate DI_F_Evento::parseUserDate(const QString &text)
{
    static const QRegularExpression form(u"^\\s*(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4})\\s*$"_s);
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return {};
    int day = m.captured(1).toInt();
    int month = m.captured(2).toInt();
    if (platform::UserLocale::monthFirst())
        std::swap(day, month);
    return QDate(m.captured(3).toInt(), month, day);
}

QString DI_F_Evento::userDate(const QDate &date)
{
    if (!date.isValid())
        return {};
    QString format = platform::UserLocale::shortDateFormat();
    if (format.isEmpty())
        format = u"dd/MM/yyyy"_s;
    return date.toString(format);
}

QTime DI_F_Evento::parseTime(const QString &text)
{
    static const QRegularExpression form(u"^\\s*(\\d{1,2}):(\\d{2})\\s*$"_s);
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return {};
    return QTime(m.captured(1).toInt(), m.captured(2).toInt());
}

void DI_F_Evento::Form_Load()
{
    try {
        AA_M::shell().loadingModule(this, true);
        m_frm->setStartupPosition(OvControls::sp_centerrelative);
        OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
        ado.FillControl2(cboTipoAsuntoDietario_TX,
            u"SELECT DISTINCT nIdTipoAsuntoDietario,sTipoAsuntoDietario FROM tipoasuntodietario"_s,
            u"sTipoAsuntoDietario"_s, u"nIdTipoAsuntoDietario"_s, false, false, {}, false, true);
        // The groups in the order of the diary's columns.
        ado.FillControl2(cboTipoGrupoDietario_TX,
            u"SELECT DISTINCT nIdTipoGrupoDietario,sTipoGrupoDietario FROM tipogrupodietario"
            u" WHERE bMostrar=1 ORDER BY nIdTipoGrupoDietario"_s,
            u"sTipoGrupoDietario"_s, u"nIdTipoGrupoDietario"_s, false, true, {}, false, false);
        ado.FillControl2(cboEmpleado_TX, u"SELECT * FROM empleado WHERE bActivo=1"_s,
            u"sEmpleado"_s, u"nIdEmpleado"_s, false, false, {}, false, true);
        for (int id = 55; id <= 58; ++id)
            cboEstado_TX->addItem(XX_M_Message::messageText(id));
        cboEstado_TX->setCurrentIndex(2);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"DI_F_Evento::Form_Load"_s);
    }
}

void DI_F_Evento::applyPermission()
{
    if (m_frm->nUserPermission != OvControls::up_readonly)
        return;
    const QList<QWidget *> all = findChildren<QWidget *>();
    for (QWidget *w : all) {
        if (w != ab && !ab->isAncestorOf(w) && w != statusbar && !statusbar->isAncestorOf(w))
            w->setEnabled(false);
    }
}

void DI_F_Evento::Form_Activate()
{
    try {
        if (m_frm->FormCurrentState() != OvControls::fcs_Activated) {
            XX_M_General::setFormSize(this, 100, 100);
            if (QMdiSubWindow *sub = subWindow()) {
                sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
                sub->show();
            }
            m_frm->DataAltered(true);
            AA_M::State &s = AA_M::g();
            OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
            if (s.nCurrentClient > 0) {
                lblIdCliente->setText(QString::number(s.nCurrentClient));
                txtNombreCliente_XX->setText(textOf(ado.GetValue(u"cliente"_s, u"nIdCliente=?"_s,
                    QVariantList { s.nCurrentClient }, u"sCliente"_s)));
                fillClientPhones();
                if (s.nCurrentPatient > 0) {
                    lblIdPaciente->setText(QString::number(s.nCurrentPatient));
                    txtNombrePaciente_XX->setText(textOf(ado.GetValue(u"paciente"_s,
                        u"nIdPaciente=?"_s, QVariantList { s.nCurrentPatient }, u"sPaciente"_s)));
                }
            }
            const auto id = qint64(vb::Val(m_frm->sParam));
            nIdDietarioEvento->setText(QString::number(id > 0 ? id : 0));
            if (id > 0)
                fileDisplay();
            else
                fileClean();
            applyPermission();
            m_frm->Focus(txtNombreCliente_XX, true);
            QCoreApplication::processEvents();
        }
        AA_M::shell().loadingModule(this, false);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"DI_F_Evento::Form_Activate"_s);
    }
}

void DI_F_Evento::fileClean()
{
    try {
        DI_F *diary = DI_F::instance();
        if (diary) {
            const platform::CalendarSelection sel = diary->Calendar_NN->selection();
            // The column's own group, whatever the list's positions are now.
            QList<platform::CalendarResource> shown;
            for (const platform::CalendarResource &r : diary->Calendar_NN->resources()) {
                if (r.enabled)
                    shown << r;
            }
            if (sel.column >= 0 && sel.column < shown.size()
                && !shown.at(sel.column).scheduleIds.isEmpty())
                selectByData(cboTipoGrupoDietario_TX, shown.at(sel.column).scheduleIds.first());
            if (sel.begin.isValid()) {
                txtInicio_LD->setText(userDate(sel.begin.date));
                txtInicio_HR->setText(sel.begin.time.toString(u"HH:mm"_s));
            }
            if (sel.end.isValid()) {
                txtFin_LD->setText(userDate(sel.end.date));
                txtFin_HR->setText(sel.end.time.toString(u"HH:mm"_s));
            }
        }
        selectByData(cboEmpleado_TX, AA_M::g().nIdEmpleado);
    } catch (const OvError &e) {
        platform::Err::set(e);
        XX_M_General::errorReport(u"DI_F_Evento::fileClean"_s);
    }
}

void DI_F_Evento::fileDisplay()
{
    try {
        DI_M::load_one_event(qint64(vb::Val(nIdDietarioEvento->text())));
        const DI_M::EventRecord &r = DI_M::currentEvent();
        lblIdCliente->setText(r.nIdCliente);
        lblIdPaciente->setText(r.nIdPaciente);
        auto showDate = [](const QString &stored) {
            const QDate d = DI_M::storedDate(stored);
            return d.isValid() ? userDate(d) : DI_M::date_part(stored);
        };
        txtInicio_LD->setText(showDate(r.sInicio));
        txtInicio_HR->setText(DI_M::time_part(r.sInicio));
        txtFin_LD->setText(showDate(r.sFin));
        txtFin_HR->setText(DI_M::time_part(r.sFin));
        txtAsunto_TX->setText(r.sAsunto);
        txtDescripcion_TX->setPlainText(r.mDescripcion);
        txtReferencia_TX->setText(r.sRef);
        txtLugar_TX->setText(r.sLugar);
        txtTelefono1_TX->setText(r.sTelefono1);
        txtTelefono2_TX->setText(r.sTelefono2);
        ckReunion_TX->setChecked(vb::Val(r.bReunion) != 0);
        ckPrivado_TX->setChecked(vb::Val(r.bPrivado) != 0);
        cboEstado_TX->setCurrentIndex(std::clamp(int(vb::Val(r.nEstado)), 0, 3));
        selectByData(cboEmpleado_TX, qint32(vb::Val(r.nIdEmpleado)));
        selectByData(cboTipoAsuntoDietario_TX, qint32(vb::Val(r.nIdTipoAsuntoDietario)));
        selectByData(cboTipoGrupoDietario_TX, qint32(vb::Val(r.nIdTipoGrupoDietario)));
        OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
        const auto client = qint32(vb::Val(r.nIdCliente));
        const auto patient = qint32(vb::Val(r.nIdPaciente));
        txtNombreCliente_XX->setText(client > 0 ? textOf(ado.GetValue(u"cliente"_s,
                                         u"nIdCliente=?"_s, QVariantList { client }, u"sCliente"_s))
                                                : QString());
        txtNombrePaciente_XX->setText(patient > 0
                ? textOf(ado.GetValue(
                    u"paciente"_s, u"nIdPaciente=?"_s, QVariantList { patient }, u"sPaciente"_s))
                : QString());
    } catch (const OvError &e) {
        platform::Err::set(e);
        XX_M_General::errorReport(u"DI_F_Evento::fileDisplay"_s);
    }
}

std::optional<QString> DI_F_Evento::storedFromBoxes(QLineEdit *date, QLineEdit *time, QDateTime *at)
{
    const QDate d = parseUserDate(date->text());
    if (!d.isValid()) {
        XX_M_Message::message(4, 191);
        m_frm->Focus(date, true);
        return std::nullopt;
    }
    const QTime t = parseTime(time->text());
    if (!t.isValid()) {
        XX_M_Message::message(4, 191);
        m_frm->Focus(time, true);
        return std::nullopt;
    }
    *at = QDateTime(d, t);
    return DI_M::storedText(d, t, DI_M::StoredForm::Editor);
}

bool DI_F_Evento::fileSave()
{
    try {
        if (m_frm->nUserPermission == OvControls::up_readonly) {
            XX_M_Message::message(4, 110);
            return false;
        }
        if (!m_frm->DataRequired(true))
            return false;
        QDateTime start;
        QDateTime end;
        const std::optional<QString> sInicio = storedFromBoxes(txtInicio_LD, txtInicio_HR, &start);
        if (!sInicio)
            return false;
        const std::optional<QString> sFin = storedFromBoxes(txtFin_LD, txtFin_HR, &end);
        if (!sFin)
            return false;
        if (end < start) {
            XX_M_Message::message(4, 191);
            m_frm->Focus(txtFin_LD, true);
            return false;
        }
        qint32 id = qint32(vb::Val(nIdDietarioEvento->text()));
        OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
        if (id > 0
            && ado.GetCount(u"dietarioevento"_s, u"nIdDietarioEvento = ?"_s, { QVariant(id) })
                == 0) {
            // Deleted on another workstation: nothing is recreated, what was typed stays.
            platform::ui::MsgBox(ado.Translate(u"El evento ya no existe."_s),
                platform::ui::vbInformation, XX_M_Message::messageText(100));
            return false;
        }
        const platform::ui::WaitPointer wait;
        AA_M::State &s = AA_M::g();
        s.nCurrentClient = 0;
        s.nCurrentPatient = 0;
        s.nCurrentEmployee = 0;
        ab->setFocus();
        QCoreApplication::processEvents();
        const qint32 reminder = saveReminder();
        DI_M::EventRecord &r = DI_M::currentEvent();
        r.nIdSucursal = QString::number(s.nIdSucursal);
        r.nIdCliente = QString::number(qint32(vb::Val(lblIdCliente->text())));
        r.nIdPaciente = QString::number(qint32(vb::Val(lblIdPaciente->text())));
        r.sCliente = txtNombreCliente_XX->text();
        r.sPaciente = txtNombrePaciente_XX->text();
        r.sInicio = *sInicio;
        r.sFin = *sFin;
        r.nIdRecordatorio = QString::number(reminder);
        r.sAsunto = txtAsunto_TX->text();
        r.mDescripcion = txtDescripcion_TX->toPlainText();
        r.sLugar = txtLugar_TX->text();
        r.sRef = txtReferencia_TX->text();
        r.sTelefono1 = txtTelefono1_TX->text();
        r.sTelefono2 = txtTelefono2_TX->text();
        r.bReunion = ckReunion_TX->isChecked() ? u"1"_s : u"0"_s;
        r.bPrivado = ckPrivado_TX->isChecked() ? u"1"_s : u"0"_s;
        r.nEstado = QString::number(std::max(0, cboEstado_TX->currentIndex()));
        r.nIdEmpleado = QString::number(itemDataOf(cboEmpleado_TX));
        r.nIdTipoAsuntoDietario = QString::number(itemDataOf(cboTipoAsuntoDietario_TX));
        r.nIdTipoGrupoDietario = QString::number(itemDataOf(cboTipoGrupoDietario_TX));
        r.nImportancia = u"0"_s;
        r.sIconos.clear();
        DI_M::save_one_event(id);
        nIdDietarioEvento->setText(QString::number(id));
        if (DI_F::instance())
            DI_M::load_week_events();
        SaveUnit::confirm(this);
        return id > 0;
    } catch (const OvError &e) {
        platform::Err::set(e);
        XX_M_General::errorReport(u"DI_F_Evento::fileSave"_s);
    }
    return false;
}

void DI_F_Evento::cboTipoAsuntoDietario_TX_Click()
{
    const std::optional<qint64> ole
        = platform::CalendarData::labelColor(itemDataOf(cboTipoAsuntoDietario_TX));
    if (!ole)
        return;
    QPalette pal = lblColor->palette();
    pal.setColor(QPalette::Window, platform::oleColor(*ole));
    lblColor->setPalette(pal);
}

void DI_F_Evento::cmdClientePaciente_Click(int Index)
{
    if (Index == 2) {
        nameBoxes().clear();
        AA_M::State &s = AA_M::g();
        s.nCurrentClient = 0;
        s.nCurrentPatient = 0;
        s.nCurrentEmployee = 0;
        txtTelefono1_TX->clear();
        txtTelefono2_TX->clear();
        return;
    }
    openPicker(Index);
}

bool DI_F_Evento::openPicker(int nMode)
{
    return nameBoxes().open(*m_frm, nMode);
}

kit::NameBoxes DI_F_Evento::nameBoxes() const
{
    return kit::NameBoxes(lblIdCliente, txtNombreCliente_XX, lblIdPaciente, txtNombrePaciente_XX,
        kit::NameBoxes::Patients::ActiveOnly);
}

void DI_F_Evento::ckPrivado_TX_Click()
{
    // A private event needs its owner: the password is the owner's.
    Control(cboEmpleado_TX).setCausesValidation(!ckPrivado_TX->isChecked());
}

void DI_F_Evento::fillClientPhones()
{
    const auto client = qint32(vb::Val(lblIdCliente->text()));
    if (lblIdCliente->text().isEmpty())
        return;
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    txtTelefono1_TX->setText(textOf(
        ado.GetValue(u"cliente"_s, u"nIdCliente=?"_s, QVariantList { client }, u"sTelefono1"_s)));
    txtTelefono2_TX->setText(textOf(
        ado.GetValue(u"cliente"_s, u"nIdCliente=?"_s, QVariantList { client }, u"sTelefono2"_s)));
}

void DI_F_Evento::Frm_evtAfterChild(const QString &sParam, bool)
{
    try {
        if (sParam == u"XX_F_Selector"_s
            && (!txtNombreCliente_XX->text().isEmpty() || !txtNombrePaciente_XX->text().isEmpty()))
            fillClientPhones();
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"DI_F_Evento::Frm_evtAfterChild"_s);
    }
}

void DI_F_Evento::ab_ToolClick(const QString &tool)
{
    try {
        if (tool == u"bnHelp"_s) {
            AA_M::oUniversal().App_HtmlHelp(u"Dietario.htm"_s);
        } else if (tool == u"bnPrint"_s) {
            XX_M_Informes::Dietario(qint32(vb::Val(nIdDietarioEvento->text())));
        } else if (tool == u"bnSave"_s) {
            fileSave();
        } else if (tool == u"bnClient"_s || tool == u"bnPet"_s) {
            const bool client = tool == u"bnClient"_s;
            const auto id = qint32(vb::Val((client ? lblIdCliente : lblIdPaciente)->text()));
            if (id <= 0)
                XX_M_Message::message(4, 271, 0);
            else
                XX_M_Module::ShellMod(u"clientepaciente"_s,
                    client ? u"0|"_s + QString::number(id) : QString::number(id) + u"|0"_s);
        }
    } catch (const OvError &e) {
        platform::Err::set(e);
        XX_M_General::errorReport(u"DI_F_Evento::ab_ToolClick"_s, u"Tool="_s + tool);
    }
}

void DI_F_Evento::Form_Unload(int &)
{
    try {
        if (DI_F *diary = DI_F::instance()) {
            diary->Calendar_NN->Populate();
            diary->Calendar_NN->RedrawControl();
        }
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"DI_F_Evento::Form_Unload"_s);
    }
}

} // namespace Kivora
