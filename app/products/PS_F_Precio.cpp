#include "PS_F_Precio.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "PS_BulkChangeList.h"
#include "PS_F_Precio_Bulk.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"
#include "kit/SaveUnit.h"

#include "controls/forms/Frm.h"
#include "controls/grid/Ov_C_Grid.h"
#include "platform/core/ui/WaitPointer.h"
#include "platform/core/vb/OvError.h"
#include "platform/widgets/ui/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace Kivora {

using namespace Qt::StringLiterals;

BulkChangeList *catalogueList()
{
    for (platform::Form *f : platform::Form::loadedForms()) {
        if (auto *list = dynamic_cast<BulkChangeList *>(f))
            return list;
    }
    return nullptr;
}

PS_F_Precio::PS_F_Precio()
{
    setObjectName(u"PS_F_Precio"_s);
    setCaption(u"Modificar precios"_s);
    setMDIChild(true);
    setBorderStyle(3);
    resize(twips::size(3600, 3000));

    auto label = [this](const QString &text, QRect at, Qt::Alignment align) {
        auto *l = new QLabel(text, this);
        l->setGeometry(at);
        l->setAlignment(align | Qt::AlignVCenter);
        return l;
    };
    label(u"Tarifa"_s, twips::rect(240, 120, 900, 300), Qt::AlignHCenter);
    label(u"%"_s, twips::rect(1260, 120, 1080, 300), Qt::AlignHCenter);
    for (int n = 0; n < 3; ++n) {
        const int top = 480 + n * 420;
        label(QString::number(n + 1), twips::rect(240, top, 900, 315), Qt::AlignHCenter);
        auto *box = new QLineEdit(this);
        box->setObjectName(u"txtPorcentaje"_s + QString::number(n + 1) + u"_PN"_s);
        box->setAlignment(Qt::AlignRight);
        box->setGeometry(twips::rect(1260, top, 1080, 315));
        txtPorcentaje_PN[n] = box;
    }
    // Raise or lower, shown as an arrow up and an arrow down.
    const QStyle *style = QApplication::style();
    opAumentar_TX = new QRadioButton(this);
    opAumentar_TX->setObjectName(u"opAumentar_TX"_s);
    opAumentar_TX->setIcon(style->standardIcon(QStyle::SP_ArrowUp));
    opAumentar_TX->setToolTip(u"Aumentar"_s);
    opAumentar_TX->setGeometry(twips::rect(2580, 480, 780, 360));
    opRebajar_TX = new QRadioButton(this);
    opRebajar_TX->setObjectName(u"opRebajar_TX"_s);
    opRebajar_TX->setIcon(style->standardIcon(QStyle::SP_ArrowDown));
    opRebajar_TX->setToolTip(u"Rebajar"_s);
    opRebajar_TX->setGeometry(twips::rect(2580, 1140, 780, 360));
    cmdOK = new QPushButton(u"Aceptar"_s, this);
    cmdOK->setObjectName(u"cmdOK"_s);
    cmdOK->setGeometry(twips::rect(2040, 2160, 1320, 420));
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    m_frm = new OvControls::Frm(this);
}

PS_F_Precio::~PS_F_Precio() = default;

void PS_F_Precio::Form_Load()
{
    AA_M::shell().loadingModule(this, true);
    m_frm->setStartupPosition(OvControls::sp_centerrelative);
    opAumentar_TX->setChecked(true);
}

void PS_F_Precio::Form_Activate()
{
    if (m_frm->FormCurrentState() != OvControls::fcs_Activated) {
        // The form manager writes 0 into number boxes; an untouched box is left empty.
        for (QLineEdit *box : txtPorcentaje_PN)
            box->clear();
        m_frm->Focus(txtPorcentaje_PN[0], true);
    }
    AA_M::shell().loadingModule(this, false);
}

void PS_F_Precio::cmdOK_Click()
{
    BulkChangeList *list = catalogueList();
    if (!list || !list->frm() || list->frm()->nUserPermission == OvControls::up_readonly) {
        XX_M_Message::message(4, 110);
        return;
    }
    std::array<std::optional<Currency>, 3> percents;
    for (int n = 0; n < 3; ++n)
        percents.at(n) = PS_F_Precio_Bulk::percentOf(txtPorcentaje_PN[n]->text());
    try {
        const platform::ui::WaitPointer wait;
        m_changed = PS_F_Precio_Bulk::changePrices(*list, percents, opAumentar_TX->isChecked());
    } catch (const OvError &e) {
        // The change was rolled back: nothing moved, and the window keeps what was typed.
        SaveUnit::report(e, u"PS_F_Precio::cmdOK_Click"_s, { .box = true });
        return;
    }
    XX_M_General::reloadList(list->listGrid(), u"PS_F_Precio::cmdOK_Click"_s, true);
    m_frm->FormUnload();
}

} // namespace Kivora
