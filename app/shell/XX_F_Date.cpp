#include "XX_F_Date.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "XX_M_General.h"

#include "controls/forms/Frm.h"
#include "objects/ovshared/Ov_M_Format.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

namespace Kivora {

using namespace Qt::StringLiterals;
using OvObjects::Ov_M_Format::efd_Date_NumToStr;
using OvObjects::Ov_M_Format::efd_Date_StrToNum;
using platform::Control;

XX_F_Date::XX_F_Date()
{
    setObjectName(u"XX_F_Date"_s);
    setCaption(u"Fecha"_s);
    setBorderStyle(3);
    setMDIChild(true);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    lblFecha = new QLabel(u" Escriba la nueva fecha"_s, this);
    lblFecha->setObjectName(u"lblFecha"_s);
    Control(lblFecha).move(240, 960, 3700, 285);

    txtDate_LD = new QLineEdit(this);
    txtDate_LD->setObjectName(u"txtDate_LD"_s);
    txtDate_LD->setToolTip(u"Fecha de trabajo Kivora"_s);
    Control(txtDate_LD).move(240, 1320, 3700, 315);
    connect(txtDate_LD, &QLineEdit::textEdited, this, [this](const QString &t) { m_typed = t; });

    cmdOK = new QPushButton(u"Ok"_s, this);
    cmdOK->setObjectName(u"cmdOK"_s);
    cmdOK->setAutoDefault(false);
    Control(cmdOK).move(240, 3120, 3700, 375);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    m_frm = new OvControls::Frm(this);
}

XX_F_Date::~XX_F_Date() = default;

void XX_F_Date::Form_Load()
{
    try {
        AA_M::shell().loadingModule(this, true);
        m_frm->setStartupPosition(OvControls::sp_centerrelative);
    } catch (const OvError &e) {
        platform::Err::set(e);
        XX_M_General::errorReport(u"XX_F_Date::Form_Load"_s);
        AA_M::endAfterError();
    }
}

void XX_F_Date::Form_Activate()
{
    if (m_frm->FormCurrentState() != OvControls::fcs_Activated) {
        // A fixed dialog: no minimise, maximise or sizing grip on its frame.
        if (QMdiSubWindow *sub = subWindow()) {
            sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
            sub->setFixedSize(sub->size());
        }
        txtDate_LD->setText(
            AA_M::oUniversal().Fmt_DateTime(efd_Date_NumToStr, AA_M::g().dWorkDate).toString());
        m_typed.reset();
        m_frm->Focus(txtDate_LD);
    }
    AA_M::shell().loadingModule(this, false);
}

void XX_F_Date::cmdOK_Click()
{
    try {
        OvObjects::Ov_C_Universal &u = AA_M::oUniversal();
        const QString text = txtDate_LD->text();
        const auto dateOf = [&u](const QString &t) {
            return qint32(vb::Val(u.Fmt_DateTime(efd_Date_StrToNum, t).toString()));
        };
        const qint32 date = m_typed && dateOf(*m_typed) <= 0 ? 0 : dateOf(text);
        if (date > 0) {
            AA_M::State &s = AA_M::g();
            s.bManualDate = true;
            s.dWorkDate = date;
            if (AA_M::hasMainWindow()) {
                AA_M::shell()
                    .ab()
                    ->tools(u"pnFecha"_s)
                    .setCaption(s.bServerPc ? u"Manual: "_s + text : text);
            }
        }
        m_frm->FormUnload(true);
    } catch (const OvError &e) {
        platform::Err::set(e);
        XX_M_General::errorReport(u"XX_F_Date::cmdOK_Click"_s);
        AA_M::endAfterError();
    }
}

} // namespace Kivora
