#include "CN_F_TGeneral_Tmp.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "CN_M.h"
#include "CN_RichText.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"
#include "kit/SaveUnit.h"

#include "controls/forms/Frm.h"
#include "objects/database/Ov_C_Ado.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/widgets/ui/SimpleCombo.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>

namespace Kivora {

using namespace Qt::StringLiterals;

namespace {

QPushButton *button(
    QWidget *parent, const QString &name, const QString &tip, QStyle::StandardPixmap icon)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setAutoDefault(false);
    return b;
}

} // namespace

CN_F_TGeneral_Tmp::CN_F_TGeneral_Tmp(QTextEdit *editor)
    : m_editor(editor)
{
    setObjectName(u"CN_F_TGeneral_Tmp"_s);
    setCaption(u"Plantilla"_s);
    setMDIChild(true);
    setBorderStyle(3);
    resize(300, 260);

    fr = new QFrame(this);
    fr->setObjectName(u"fr"_s);
    fr->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(fr);
    cboTmp_TX = new platform::SimpleCombo(fr);
    cboTmp_TX->setObjectName(u"cboTmp_TX"_s);
    cboTmp_TX->lineEdit()->setMaxLength(50);
    cmdDel = button(fr, u"cmdDel"_s, u"Eliminar"_s, QStyle::SP_TrashIcon);
    cmdSave = button(fr, u"cmdSave"_s, u"Guardar"_s, QStyle::SP_DialogSaveButton);
    cmdLoad = button(fr, u"cmdLoad"_s, u"Cargar"_s, QStyle::SP_DialogOpenButton);
    grid->addWidget(cboTmp_TX, 0, 0, 4, 1);
    grid->addWidget(cmdLoad, 0, 1);
    grid->addWidget(cmdSave, 1, 1);
    grid->addWidget(cmdDel, 2, 1);
    grid->setRowStretch(3, 1);
    auto *outer = new QGridLayout(this);
    outer->addWidget(fr);

    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdLoad, &QPushButton::clicked, this, [this] { cmdLoad_Click(); });
    connect(cmdDel, &QPushButton::clicked, this, [this] { cmdDel_Click(); });
    connect(cboTmp_TX, &platform::SimpleCombo::DblClick, this, [this] { cmdLoad_Click(); });

    m_frm = new OvControls::Frm(this);
    m_frm->setTimerInterval(0);
}

CN_F_TGeneral_Tmp::~CN_F_TGeneral_Tmp() = default;

void CN_F_TGeneral_Tmp::Form_Load()
{
    AA_M::shell().loadingModule(this, true);
    m_frm->setStartupPosition(OvControls::sp_centerrelative);
    try {
        fillList();
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CN_F_TGeneral_Tmp::Form_Load"_s);
    }
}

void CN_F_TGeneral_Tmp::Form_Activate()
{
    if (m_frm->FormCurrentState() != OvControls::fcs_Activated)
        m_frm->Focus(cboTmp_TX, true);
    AA_M::shell().loadingModule(this, false);
}

void CN_F_TGeneral_Tmp::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        m_frm->FormUnload();
        return;
    }
    platform::Form::keyPressEvent(event);
}

void CN_F_TGeneral_Tmp::fillList()
{
    cboTmp_TX->clear();
    AA_M::oAdo().FillControl2(cboTmp_TX,
        u"SELECT inCnsTemplate,txName FROM n_cns_template ORDER BY txName"_s, u"txName"_s,
        u"inCnsTemplate"_s);
    cboTmp_TX->setCurrentIndex(-1);
    cboTmp_TX->setEditText(QString());
}

// Names are stored trimmed, so they are looked up trimmed.
QString CN_F_TGeneral_Tmp::typedName() const
{
    return cboTmp_TX->currentText().trimmed();
}

void CN_F_TGeneral_Tmp::cmdSave_Click()
{
    const QString name = typedName();
    if (name.isEmpty() || !m_editor)
        return;
    if (!XX_M_General::isMasterUser(true))
        return;
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    try {
        if (ado.GetCount(u"n_cns_template"_s, u"txName=?"_s, QVariantList { name }) > 0) {
            XX_M_Message::message(4, 3, 0);
            return;
        }
        const QString text = CnsRichText::toStored(CnsRichText::editorRtf(m_editor));
        if (!CnsRichText::fitsColumn(u"n_cns_template"_s, u"txContent"_s, text.toUtf8().size())) {
            CnsRichText::refuseTooLong();
            return;
        }
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CN_F_TGeneral_Tmp::cmdSave_Click"_s);
        return;
    }
    // The number is the highest one plus 1, taken in the insert itself; a workstation that
    // took the same one at the same moment makes this one try again.
    const QString insert = u"INSERT INTO n_cns_template (inCnsTemplate, txName, txContent)"
                           u" SELECT CAST(COALESCE(MAX(CAST(inCnsTemplate AS SIGNED)), 0) + 1"
                           u" AS CHAR), ?, ? FROM n_cns_template"_s;
    const QString text = CnsRichText::toStored(CnsRichText::editorRtf(m_editor));
    const QString procedure = u"CN_F_TGeneral_Tmp::cmdSave_Click"_s;
    for (int attempt = 1;; ++attempt) {
        try {
            SaveUnit::once(
                ado,
                [&] {
                    ado.Execute(insert, QVariantList { name, text });
                    return true;
                },
                {}, procedure);
            break;
        } catch (const OvError &e) {
            if (attempt < 5 && e.number == platform::ado::err::DB_E_INTEGRITYVIOLATION)
                continue;
            SaveUnit::report(e, procedure, { .box = true });
            return;
        }
    }
    try {
        fillList();
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CN_F_TGeneral_Tmp::cmdSave_Click"_s);
    }
}

void CN_F_TGeneral_Tmp::cmdLoad_Click()
{
    const QString name = typedName();
    if (name.isEmpty() || !m_editor)
        return;
    try {
        const QString text = AA_M::oAdo()
                                 .GetValue(u"n_cns_template"_s, u"txName=?"_s,
                                     QVariantList { name }, u"txContent"_s)
                                 .toString();
        CnsRichText::setEditorText(m_editor, text);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CN_F_TGeneral_Tmp::cmdLoad_Click"_s);
        return;
    }
    m_frm->FormUnload();
}

void CN_F_TGeneral_Tmp::cmdDel_Click()
{
    if (!XX_M_General::isMasterUser(true))
        return;
    const QString name = typedName();
    if (name.isEmpty())
        return;
    if (platform::ui::MsgBox(XX_M_Message::messageText(144),
            platform::ui::vbYesNo | platform::ui::vbQuestion | platform::ui::vbDefaultButton2,
            XX_M_Message::messageText(103))
        != platform::ui::vbYes)
        return;
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    if (!SaveUnit::save(u"CN_F_TGeneral_Tmp::cmdDel_Click"_s,
            [&] {
                ado.Execute(u"DELETE FROM n_cns_template WHERE txName=?"_s, QVariantList { name });
            },
            {}, { .box = true }))
        return;
    try {
        fillList();
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CN_F_TGeneral_Tmp::cmdDel_Click"_s);
    }
}

} // namespace Kivora
