#include "PS_F_Impuesto.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "PS_BulkChangeList.h"
#include "PS_F_Precio.h"
#include "PS_F_Precio_Bulk.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"
#include "kit/SaveUnit.h"

#include "controls/forms/Frm.h"
#include "controls/grid/Ov_C_Grid.h"
#include "platform/core/ui/WaitPointer.h"
#include "platform/core/vb/OvError.h"
#include "platform/widgets/ui/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Kivora {

using namespace Qt::StringLiterals;

PS_F_Impuesto::PS_F_Impuesto()
{
    setObjectName(u"PS_F_Impuesto"_s);
    setCaption(u"Modificar impuestos"_s);
    setMDIChild(true);
    setBorderStyle(3);
    resize(twips::size(4300, 4300));

    auto *lbl = new QLabel(u"%"_s, this);
    lbl->setGeometry(twips::rect(600, 1320, 1200, 315));
    lbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtPorcentaje1_PN = new QLineEdit(this);
    txtPorcentaje1_PN->setObjectName(u"txtPorcentaje1_PN"_s);
    txtPorcentaje1_PN->setAlignment(Qt::AlignRight);
    txtPorcentaje1_PN->setGeometry(twips::rect(1920, 1320, 1200, 315));
    cmdOK = new QPushButton(u"Aceptar"_s, this);
    cmdOK->setObjectName(u"cmdOK"_s);
    cmdOK->setGeometry(twips::rect(1500, 3300, 1320, 420));
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    m_frm = new OvControls::Frm(this);
}

PS_F_Impuesto::~PS_F_Impuesto() = default;

void PS_F_Impuesto::Form_Load()
{
    AA_M::shell().loadingModule(this, true);
    m_frm->setStartupPosition(OvControls::sp_centerrelative);
}

void PS_F_Impuesto::Form_Activate()
{
    if (m_frm->FormCurrentState() != OvControls::fcs_Activated) {
        // The form manager writes 0 into number boxes: Aceptar on an untouched box would
        // set every listed product's rate to 0.
        txtPorcentaje1_PN->clear();
        m_frm->Focus(txtPorcentaje1_PN, true);
    }
    AA_M::shell().loadingModule(this, false);
}

void PS_F_Impuesto::cmdOK_Click()
{
    BulkChangeList *list = catalogueList();
    if (!list || !list->frm() || list->frm()->nUserPermission == OvControls::up_readonly) {
        XX_M_Message::message(4, 110);
        return;
    }
    // An empty box is no rate; a typed 0 is one.
    const std::optional<Currency> rate = PS_F_Precio_Bulk::percentOf(txtPorcentaje1_PN->text());
    if (!rate || *rate < Currency()) {
        XX_M_Message::message(5, 272);
        m_frm->Focus(txtPorcentaje1_PN, true);
        return;
    }
    try {
        const platform::ui::WaitPointer wait;
        m_changed = PS_F_Precio_Bulk::changeTaxes(*list, *rate);
    } catch (const OvError &e) {
        // The change was rolled back: nothing moved, and the window keeps what was typed.
        SaveUnit::report(e, u"PS_F_Impuesto::cmdOK_Click"_s, { .box = true });
        return;
    }
    XX_M_General::reloadList(list->listGrid(), u"PS_F_Impuesto::cmdOK_Click"_s, true);
    m_frm->FormUnload();
}

} // namespace Kivora
