#include "CN_F_Datos.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "CN_ConsultationHost.h"
#include "CN_M.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"
#include "kit/SaveUnit.h"

#include "controls/forms/Frm.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/ovshared/Ov_M_Format.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Twips.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace vb = platform::vb;

namespace {

constexpr int kObservationsLimit = 150;
// The buttons left to right: the type filter's order.
constexpr int kOrder[] = { 0, 1, 7, 2, 3, 4, 5, 6 };

// The type's button picture: a coloured tile with the type's letters.
QIcon typeIcon(int type)
{
    const char *letters[] = { "G", "An", "H", "C", "De", "Od", "Of", "Ix" };
    const QColor colours[] = { QColor(0x2e, 0x7d, 0x32), QColor(0x15, 0x65, 0xc0),
        QColor(0x6a, 0x1b, 0x9a), QColor(0xc6, 0x28, 0x28), QColor(0xef, 0x6c, 0x00),
        QColor(0x00, 0x83, 0x8f), QColor(0x45, 0x5a, 0x64), QColor(0x5d, 0x40, 0x37) };
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colours[type]);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(13);
    p.setFont(f);
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QString::fromLatin1(letters[type]));
    return QIcon(pm);
}

} // namespace

CN_F_Datos::CN_F_Datos(ConsultationHost *list)
    : m_list(list)
{
    setObjectName(u"CN_F_Datos"_s);
    setCaption(u"Datos de la consulta"_s);
    setMDIChild(true);
    // A fixed dialog: the form manager gives it its standard small size.
    setBorderStyle(3);
    // The design's inner size, from which the resizer scales to the standard one.
    resize(twips::size(4215, 3825));

    opEspGroup = new QButtonGroup(this);
    opEspGroup->setExclusive(true);
    for (int pos = 0; pos < 8; ++pos) {
        const int type = kOrder[pos];
        auto *op = new QToolButton(this);
        op->setObjectName(u"opEsp"_s);
        platform::Control(op).setIndex(type);
        op->setCheckable(true);
        op->setIcon(typeIcon(type));
        op->setIconSize(QSize(24, 24));
        op->setGeometry(twips::rect(90 + pos * 495, 60, 450, 450));
        opEsp[type] = op;
        opEspGroup->addButton(op, type);
        connect(op, &QToolButton::clicked, this, [this, type] { opEsp_Click(type); });
    }

    auto label = [this](const QString &text, int top) {
        auto *lbl = new QLabel(text, this);
        lbl->setGeometry(twips::rect(90, top, 4000, 240));
        return lbl;
    };
    label(u" Fecha y Hora"_s, 600);
    txtFecha_LD = new QLineEdit(this);
    txtFecha_LD->setObjectName(u"txtFecha_LD"_s);
    txtFecha_LD->setGeometry(twips::rect(90, 900, 1500, 330));
    txtHora_HR = new QLineEdit(this);
    txtHora_HR->setObjectName(u"txtHora_HR"_s);
    txtHora_HR->setGeometry(twips::rect(1680, 900, 900, 330));
    label(u" Empleado"_s, 1245);
    cboEmpleado_SN = new QComboBox(this);
    cboEmpleado_SN->setObjectName(u"cboEmpleado_SN"_s);
    cboEmpleado_SN->setEditable(true);
    cboEmpleado_SN->setInsertPolicy(QComboBox::NoInsert);
    cboEmpleado_SN->setGeometry(twips::rect(90, 1620, 3990, 330));
    label(u" Observaciones"_s, 1950);
    txtObservaciones_TX = new QPlainTextEdit(this);
    txtObservaciones_TX->setObjectName(u"txtObservaciones_TX"_s);
    txtObservaciones_TX->setGeometry(twips::rect(90, 2340, 3990, 780));
    connect(txtObservaciones_TX, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = txtObservaciones_TX->toPlainText();
        if (text.size() > kObservationsLimit) {
            txtObservaciones_TX->setPlainText(text.left(kObservationsLimit));
            txtObservaciones_TX->moveCursor(QTextCursor::End);
        }
    });
    cmdOK = new QPushButton(u"Aceptar"_s, this);
    cmdOK->setObjectName(u"cmdOK"_s);
    cmdOK->setGeometry(twips::rect(2880, 3240, 1200, 420));
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    m_frm = new OvControls::Frm(this);
}

void CN_F_Datos::choose(int index)
{
    if (index < 0 || index > 7)
        index = 0;
    opEsp[index]->setChecked(true);
    opEsp_Click(index);
}

void CN_F_Datos::Form_Load()
{
    try {
        AA_M::shell().loadingModule(this, true);
        m_frm->setStartupPosition(OvControls::sp_centerrelative);
        const CN_M::Current &c = CN_M::current();
        OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
        const bool stored = c.nCurrentConsultation > 0;
        for (int i = 0; i < 8; ++i) {
            opEsp[i]->setEnabled(!stored);
            opEsp[i]->setToolTip(ado.GetValue(u"tipoconsulta"_s, u"nIdTipoConsulta=?"_s,
                                        QVariantList { i }, u"sTipoConsulta"_s)
                                     .toString());
        }
        ado.FillControl2(cboEmpleado_SN,
            u"SELECT nIdEmpleado,sEmpleado FROM empleado WHERE bActivo=1 ORDER BY sEmpleado"_s,
            u"sEmpleado"_s, u"nIdEmpleado"_s, false, false, {}, true, false);
        cboEmpleado_SN->setCurrentIndex(-1);
        cboEmpleado_SN->setEditText({});
        OvObjects::Ov_C_Universal &u = AA_M::oUniversal();
        // The stored type is shown as it is, without the analyser's port test.
        m_loading = true;
        if (!stored) {
            choose(0);
            txtFecha_LD->setText(u.Time_Today(false));
            txtHora_HR->setText(u.Time_Now(false).toString());
        } else {
            choose(c.nCurrentConsultationType);
            OvControls::Ov_C_Grid *gd = m_list ? m_list->grid() : nullptr;
            if (gd && !gd->EmptyGrid()) {
                txtFecha_LD->setText(gd->CellText(u"Fecha"_s));
                txtHora_HR->setText(gd->CellText(u"Hora"_s));
                txtObservaciones_TX->setPlainText(gd->CellText(u"Observaciones"_s));
                const QString employee = gd->CellText(u"Empleado"_s);
                if (!employee.isEmpty())
                    m_frm->CBoxProperty_Set(cboEmpleado_SN, OvControls::sCboItemToSelect, employee);
            }
            // Consulting, or a branch whose stored consultations do not change: shown only.
            const OvControls::Frm *listFrm = m_list ? m_list->frm() : nullptr;
            m_readOnly = !listFrm || listFrm->nUserPermission == OvControls::up_readonly
                || AA_M::g().bConsultasInalterables;
            if (m_readOnly) {
                for (QWidget *w : std::initializer_list<QWidget *> {
                         txtFecha_LD, txtHora_HR, cboEmpleado_SN, txtObservaciones_TX })
                    w->setEnabled(false);
            }
        }
        m_loading = false;
    } catch (const OvError &e) {
        m_loading = false;
        XX_M_General::errorReportAndEnd(e, u"CN_F_Datos::Form_Load"_s);
    }
}

void CN_F_Datos::Form_Activate()
{
    m_frm->Focus(cmdOK, true);
    AA_M::shell().loadingModule(this, false);
}

void CN_F_Datos::opEsp_Click(int index)
{
    CN_M::Current &c = CN_M::current();
    if (index == 7 && !m_loading && AA_M::g().nIdexxPort == 0) {
        XX_M_Message::message(5, 72);
        c.nCurrentConsultationType = 0;
        opEsp[0]->setChecked(true);
        m_frm->Focus(opEsp[0], true);
        return;
    }
    c.nCurrentConsultationType = index;
    if (!m_loading && isVisible())
        m_frm->Focus(cmdOK, true);
}

void CN_F_Datos::cmdOK_Click()
{
    try {
        CN_M::Current &c = CN_M::current();
        if (c.nCurrentConsultation > 0 && m_readOnly) {
            m_frm->FormUnload();
            return;
        }
        OvObjects::Ov_C_Universal &u = AA_M::oUniversal();
        const qint32 date = qint32(vb::Val(
            u.Fmt_DateTime(OvObjects::Ov_M_Format::efd_Date_StrToNum, txtFecha_LD->text().trimmed())
                .toString()));
        if (date <= 0) {
            XX_M_Message::message(4, 125);
            m_frm->Focus(txtFecha_LD, true);
            return;
        }
        const qint32 time = qint32(vb::Val(
            u.Fmt_DateTime(OvObjects::Ov_M_Format::efd_Time_StrToNum, txtHora_HR->text().trimmed())
                .toString()));
        const qint32 employee = cboEmpleado_SN->currentText().isEmpty()
            ? 0
            : qint32(vb::Val(
                m_frm->CBoxProperty_Get(cboEmpleado_SN, OvControls::nCboGetItemData).toString()));
        const QString observations = txtObservaciones_TX->toPlainText().left(kObservationsLimit);
        if (c.nCurrentConsultation == 0) {
            c.dCurrentConsultation = date;
            c.hCurrentConsultation = time;
            c.nCurrentConsultationEmployee = employee;
            c.sCurrentConsultationObs = observations;
        } else {
            OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
            if (!SaveUnit::save(u"CN_F_Datos::cmdOK_Click"_s,
                    [&] {
                        ado.RecUpdate(u"consulta"_s,
                            u"dConsulta,hConsulta,nIdTipoConsulta,nIdEmpleado,sObservaciones"_s,
                            QVariantList {
                                date, time, c.nCurrentConsultationType, employee, observations },
                            u"nIdConsulta=?"_s, QVariantList { c.nCurrentConsultation });
                    },
                    {}, { .box = true }))
                return;
            if (OvControls::Ov_C_Grid *gd = m_list ? m_list->grid() : nullptr) {
                gd->SendData_Db_To_Grid();
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
                QVariant column = u"Id"_s;
                gd->FFO_Find(column, QString::number(c.nCurrentConsultation), false, false);
                gd->Focus(true);
            }
        }
        m_frm->FormUnload();
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CN_F_Datos::cmdOK_Click"_s);
    }
}

} // namespace Kivora
