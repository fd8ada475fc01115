#include "CN_F_TAnalisisIdexxDetalle.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "CN_M.h"
#include "XX_M_General.h"
#include "kit/SaveUnit.h"

#include "controls/forms/Frm.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Controls.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace vb = platform::vb;

CN_F_TAnalisisIdexxDetalle::CN_F_TAnalisisIdexxDetalle(
    OvControls::Ov_C_Grid *pageGrid, bool fullRights)
    : m_grid(pageGrid)
    , m_fullRights(fullRights)
{
    setObjectName(u"CN_F_TAnalisisIdexxDetalle"_s);
    setCaption(u"Idexx"_s);
    setMDIChild(true);
    setBorderStyle(1);
    resize(360, 200);
    auto *lblResultado = new QLabel(u" Resultado"_s, this);
    lblResultado->setGeometry(10, 12, 90, 22);
    txtResultado_TX = new QLineEdit(this);
    txtResultado_TX->setObjectName(u"txtResultado_TX"_s);
    platform::Control(txtResultado_TX).setTag(u"sValue"_s);
    txtResultado_TX->setMaxLength(6);
    txtResultado_TX->setGeometry(100, 12, 120, 22);
    auto *lblNotas = new QLabel(u" Notas"_s, this);
    lblNotas->setGeometry(10, 44, 90, 22);
    txtNotas_TX = new QPlainTextEdit(this);
    txtNotas_TX->setObjectName(u"txtNotas_TX"_s);
    platform::Control(txtNotas_TX).setTag(u"sNotes"_s);
    txtNotas_TX->setGeometry(100, 44, 250, 90);
    // The notes column holds 50 characters.
    connect(txtNotas_TX, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = txtNotas_TX->toPlainText();
        if (text.size() <= 50)
            return;
        QTextCursor cursor = txtNotas_TX->textCursor();
        const int at = std::min<int>(cursor.position(), 50);
        txtNotas_TX->setPlainText(text.left(50));
        cursor = txtNotas_TX->textCursor();
        cursor.setPosition(at);
        txtNotas_TX->setTextCursor(cursor);
    });
    lblnId = new QLabel(u"0"_s, this);
    lblnId->setObjectName(u"lblnId"_s);
    lblnId->hide();
    cmdOK = new QPushButton(u"Aceptar"_s, this);
    cmdOK->setObjectName(u"cmdOK"_s);
    cmdOK->setGeometry(250, 150, 100, 28);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    m_frm = new OvControls::Frm(this);
}

CN_F_TAnalisisIdexxDetalle::~CN_F_TAnalisisIdexxDetalle() = default;

void CN_F_TAnalisisIdexxDetalle::resizeEvent(QResizeEvent *event)
{
    platform::Form::resizeEvent(event);
    // The form manager gives the dialog its small-form size; the fields follow it.
    const QRect r = contentsRect().adjusted(10, 10, -10, -10);
    txtResultado_TX->setGeometry(r.left() + 90, r.top(), 100, 22);
    cmdOK->setGeometry(r.right() - 100, r.bottom() - 28, 100, 28);
    txtNotas_TX->setGeometry(
        r.left() + 90, r.top() + 32, r.width() - 90, std::max(40, r.height() - 32 - 38));
}

void CN_F_TAnalisisIdexxDetalle::Form_Load()
{
    AA_M::shell().loadingModule(this, true);
    m_frm->setStartupPosition(OvControls::sp_centerrelative);
    const OvControls::Ov_C_Grid *grid = m_grid.data();
    m_editable = grid && grid->RecOperation() != OvControls::rop_Consult && m_fullRights;
    m_frm->Ctls_Enable({}, -1, m_editable);
}

void CN_F_TAnalisisIdexxDetalle::Form_Activate()
{
    if (m_frm->FormCurrentState() != OvControls::fcs_Activated) {
        const qint32 id = m_grid ? m_grid->nId(OvControls::rp_Current) : 0;
        if (id > 0) {
            fileDisplay(id);
            QCoreApplication::processEvents();
        }
        m_frm->Focus(txtNotas_TX, true);
    }
    AA_M::shell().loadingModule(this, false);
}

bool CN_F_TAnalisisIdexxDetalle::fileDisplay(qint32 nId)
{
    try {
        const bool found = AA_M::oAdo().SendData1_Db_To_Frm(
            this, u"cnsanalisisidexx"_s, u"nIdCnsAnalisisIdexx = "_s + QString::number(nId));
        lblnId->setText(QString::number(nId));
        return found;
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CN_F_TAnalisisIdexxDetalle::fileDisplay"_s);
        return false;
    }
}

void CN_F_TAnalisisIdexxDetalle::cmdOK_Click()
{
    if (!m_frm->DataRequired())
        return;
    // A row opened to consult, or by a consult-only user, is not written.
    if (!m_editable) {
        m_frm->FormUnload();
        return;
    }
    const qint32 id = qint32(vb::Val(lblnId->text()));
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    if (!SaveUnit::save(u"CN_F_TAnalisisIdexxDetalle::cmdOK_Click"_s,
            [&] {
                ado.RecUpdate(u"cnsanalisisidexx"_s, u"sValue,sNotes"_s,
                    QVariantList { txtResultado_TX->text(), txtNotas_TX->toPlainText() },
                    u"nIdCnsAnalisisIdexx=?"_s, QVariantList { id });
            },
            {}, { .box = true }))
        return;
    try {
        if (m_grid) {
            m_grid->RefreshData();
            QVariant column = u"Id"_s;
            m_grid->FFO_Find(column, lblnId->text(), false, false);
            m_grid->Focus(true);
        }
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CN_F_TAnalisisIdexxDetalle::cmdOK_Click"_s);
        return;
    }
    m_frm->FormUnload();
}

} // namespace Kivora
