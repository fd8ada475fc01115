#include "PF_F_Ventana.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "XX_M_General.h"

#include "controls/forms/Frm.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Controls.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

namespace Kivora {

using namespace Qt::StringLiterals;
using platform::Control;

namespace {

constexpr int kMinHeight = 7500;
constexpr int kMaxHeight = 12000;
constexpr int kMinWidth = 9600;
constexpr int kMaxWidth = 20000;

QString iniRead(const QString &key, const QString &def)
{
    return AA_M::oUniversal().File_IniRead(AA_M::g().sPathIni, u"Console"_s, key, def);
}

// A number as the boxes show it, with the user's decimal separator.
QString numberText(double value)
{
    return vb::CStr(QVariant(value));
}

} // namespace

PF_F_Ventana::PF_F_Ventana()
{
    setObjectName(u"PF_F_Ventana"_s);
    setCaption(u"Tamaño de Ventanas"_s);
    setBorderStyle(3);
    setMDIChild(true);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    frGral = new QFrame(this);
    frGral->setObjectName(u"frGral"_s);
    frGral->setFrameShape(QFrame::StyledPanel);
    Control(frGral).move(120, 120, 3960, 2760);

    txtVentanaAlto_NU = addBox(u"txtVentanaAlto_NU"_s, u" Altura"_s, 360);
    txtVentanaAncho_NU = addBox(u"txtVentanaAncho_NU"_s, u" Ancho"_s, 900);

    cmdSizeNormal = addButton(frGral, u"cmdSizeNormal"_s, u"Normal"_s, 240, 1560, 1680);
    connect(cmdSizeNormal, &QPushButton::clicked, this, [this] { cmdSizeNormal_Click(); });
    cmdSizeBig = addButton(frGral, u"cmdSizeBig"_s, u"Grande"_s, 2040, 1560, 1680);
    connect(cmdSizeBig, &QPushButton::clicked, this, [this] { cmdSizeBig_Click(); });
    const QString percents[2] = { u"+10%"_s, u"+20%"_s };
    for (int i = 0; i < 2; ++i) {
        cmdPorcentaje[i]
            = addButton(frGral, u"cmdPorcentaje"_s, percents[i], i == 0 ? 240 : 2040, 2100, 1680);
        Control(cmdPorcentaje[i]).setIndex(i);
        connect(
            cmdPorcentaje[i], &QPushButton::clicked, this, [this, i] { cmdPorcentaje_Click(i); });
    }

    cmdOK = addButton(this, u"cmdOK"_s, u"Aceptar"_s, 120, 3120, 3960);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    m_frm = new OvControls::Frm(this);
}

PF_F_Ventana::~PF_F_Ventana() = default;

QLineEdit *PF_F_Ventana::addBox(const QString &name, const QString &caption, int top)
{
    auto *label = new QLabel(caption, frGral);
    label->setObjectName(u"lbl"_s + name.mid(3, name.size() - 6));
    Control(label).move(240, top + 15, 1800, 285);
    auto *box = new QLineEdit(frGral);
    box->setObjectName(name);
    box->setAlignment(Qt::AlignRight);
    Control(box).move(2040, top, 1680, 315);
    return box;
}

QPushButton *PF_F_Ventana::addButton(
    QWidget *parent, const QString &name, const QString &caption, int left, int top, int width)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    Control(button).move(left, top, width, 375);
    return button;
}

void PF_F_Ventana::Form_Load()
{
    AA_M::shell().loadingModule(this, true);
    m_frm->setStartupPosition(OvControls::sp_centerabsolute);
    // Shown as their numbers: a stored value with trailing letters shows its leading number.
    txtVentanaAlto_NU->setText(numberText(vb::Val(iniRead(u"FormSizeH"_s, u"7500"_s))));
    txtVentanaAncho_NU->setText(numberText(vb::Val(iniRead(u"FormSizeW"_s, u"9600"_s))));
}

void PF_F_Ventana::Form_Activate()
{
    if (m_frm->FormCurrentState() != OvControls::fcs_Activated) {
        if (QMdiSubWindow *sub = subWindow()) {
            sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
            sub->setFixedSize(sub->size());
        }
        // Typing stops at five characters; the percentages may write longer numbers.
        for (QLineEdit *box : { txtVentanaAlto_NU, txtVentanaAncho_NU })
            m_frm->CBoxProperty_Set(box, OvControls::nMaxLength, 5);
        m_frm->Focus(txtVentanaAncho_NU, true);
    }
    AA_M::shell().loadingModule(this, false);
}

void PF_F_Ventana::cmdSizeNormal_Click()
{
    txtVentanaAlto_NU->setText(u"7500"_s);
    txtVentanaAncho_NU->setText(u"9600"_s);
}

void PF_F_Ventana::cmdSizeBig_Click()
{
    txtVentanaAlto_NU->setText(u"9400"_s);
    txtVentanaAncho_NU->setText(u"18700"_s);
}

void PF_F_Ventana::cmdPorcentaje_Click(int Index)
{
    const double percent = Index == 0 ? 10 : 20;
    for (QLineEdit *box : { txtVentanaAlto_NU, txtVentanaAncho_NU }) {
        const double value = vb::Val(box->text());
        box->setText(numberText(value + value * percent / 100));
    }
}

void PF_F_Ventana::cmdOK_Click()
{
    try {
        const double height = vb::Val(txtVentanaAlto_NU->text());
        const double width = vb::Val(txtVentanaAncho_NU->text());
        // One limit at a time: the box goes to its nearest limit and the window stays.
        const auto clamp = [this](QLineEdit *box, int limit) {
            box->setText(QString::number(limit));
            m_frm->Focus(box);
        };
        if (height < kMinHeight) {
            clamp(txtVentanaAlto_NU, kMinHeight);
        } else if (width < kMinWidth) {
            clamp(txtVentanaAncho_NU, kMinWidth);
        } else if (height > kMaxHeight) {
            clamp(txtVentanaAlto_NU, kMaxHeight);
        } else if (width > kMaxWidth) {
            clamp(txtVentanaAncho_NU, kMaxWidth);
        } else {
            OvObjects::Ov_C_Universal &u = AA_M::oUniversal();
            const QString ini = AA_M::g().sPathIni;
            u.File_IniWrite(ini, u"Console"_s, u"FormSizeH"_s, txtVentanaAlto_NU->text());
            u.File_IniWrite(ini, u"Console"_s, u"FormSizeW"_s, txtVentanaAncho_NU->text());
            m_frm->FormUnload();
        }
    } catch (const OvError &e) {
        platform::Err::set(e);
        XX_M_General::errorReport(u"PF_F_Ventana::cmdOK_Click"_s);
        AA_M::endAfterError();
    }
}

} // namespace Kivora
