#include "AB_F.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "XX_M_General.h"

#include "controls/forms/Frm.h"
#include "objects/database/Ov_C_Ado.h"
#include "platform/core/vb/OvError.h"
#include "platform/widgets/ui/Controls.h"

#include <QFrame>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace Kivora {

using namespace Qt::StringLiterals;
using platform::Control;

namespace {

// Our own picture: a paw in the practice's green.
QPixmap pawPicture(int side)
{
    QPixmap pm(side, side);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x6f, 0x5c));
    const double s = side / 100.0;
    QPainterPath pad;
    pad.addEllipse(QPointF(50 * s, 66 * s), 24 * s, 20 * s);
    p.drawPath(pad);
    const QPointF toes[]
        = { { 22 * s, 40 * s }, { 39 * s, 24 * s }, { 61 * s, 24 * s }, { 78 * s, 40 * s } };
    for (const QPointF &toe : toes)
        p.drawEllipse(toe, 9.5 * s, 12 * s);
    return pm;
}

QLabel *addLabel(QWidget *parent, const QString &name, const QString &caption, int top, int height,
    int pointSize, bool bold)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    QFont f = label->font();
    f.setPointSize(pointSize);
    f.setBold(bold);
    label->setFont(f);
    Control(label).move(60, top, 4180, height);
    return label;
}

} // namespace

AB_F::AB_F()
{
    setObjectName(u"AB_F"_s);
    setCaption(u"Acerca de KivoraWin"_s);
    setBorderStyle(1);
    setMDIChild(true);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setWidth(4300);
    setHeight(4300);

    frAbout = new QFrame(this);
    frAbout->setObjectName(u"frAbout"_s);
    frAbout->setFrameShape(QFrame::NoFrame);
    frAbout->setAutoFillBackground(true);
    QPalette white = frAbout->palette();
    white.setColor(QPalette::Window, Qt::white);
    frAbout->setPalette(white);
    Control(frAbout).move(0, 0, 4300, 4300);

    lblTitle = addLabel(frAbout, u"lblTitle"_s, u"Kivora Windows"_s, 240, 420, 14, true);
    lblVersion = addLabel(frAbout, u"lblVersion"_s, QString(), 700, 300, 9, false);
    imgLogo = new QLabel(frAbout);
    imgLogo->setObjectName(u"imgLogo"_s);
    imgLogo->setProperty(platform::kTypeNameProperty, u"Image"_s);
    imgLogo->setScaledContents(true);
    imgLogo->setPixmap(pawPicture(128));
    Control(imgLogo).move(1550, 1200, 1200, 1200);
    lblCompany = addLabel(frAbout, u"lblCompany"_s, QString(), 2880, 300, 9, true);

    m_frm = new OvControls::Frm(this);
    // No periodic work: the window only shows.
    m_frm->setTimerInterval(0);
}

AB_F::~AB_F() = default;

void AB_F::Form_Load()
{
    try {
        AA_M::shell().loadingModule(this, true);
        m_frm->setStartupPosition(OvControls::sp_centerabsolute);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"AB_F::Form_Load"_s);
    }
}

void AB_F::Form_Activate()
{
    try {
        if (m_frm->FormCurrentState() != OvControls::fcs_Activated) {
            fixBorder();
            lblVersion->setText(AA_M::oAdo().Translate(u"Versión"_s) + u" "_s
                + QString::number(KIVORA_VERSION_MAJOR) + u"."_s
                + QString::number(KIVORA_VERSION_MINOR) + u"."_s
                + QString::number(KIVORA_VERSION_PATCH));
            lblCompany->setText(AA_M::g().sNombreEmpresa);
        }
        AA_M::shell().loadingModule(this, false);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"AB_F::Form_Activate"_s);
    }
}

void AB_F::fixBorder()
{
    QMdiSubWindow *sub = subWindow();
    if (!sub || m_borderFixed)
        return;
    m_borderFixed = true;
    sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    sub->setFixedSize(sub->size());
    sub->show();
}

} // namespace Kivora
