#include "CC_F_PacientePresc.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "XX_M_General.h"
#include "XX_M_Informes.h"

#include "controls/forms/Frm.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/ui/WaitPointer.h"
#include "platform/core/vb/OvError.h"
#include "platform/widgets/ui/Controls.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>

namespace Kivora {

using namespace Qt::StringLiterals;

CC_F_PacientePresc::CC_F_PacientePresc()
{
    setObjectName(u"CC_F_PacientePresc"_s);
    setCaption(u"Etiqueta de Prescripción"_s);
    setMDIChild(true);
    setBorderStyle(3);
    resize(420, 300);

    fr = new QFrame(this);
    fr->setObjectName(u"fr"_s);
    fr->setFrameShape(QFrame::StyledPanel);
    auto *l = new QGridLayout(fr);
    l->setColumnStretch(1, 1);
    cboProductoServicio_SN = new QComboBox(fr);
    cboProductoServicio_SN->setObjectName(u"cboProductoServicio_SN"_s);
    cboProductoServicio_SN->setProperty(platform::kTagProperty, u"nIdProductoServicio"_s);
    cboProductoServicio_SN->setEditable(true);
    cboProductoServicio_SN->setInsertPolicy(QComboBox::NoInsert);
    txtCantidad_TX = new QLineEdit(fr);
    txtCantidad_TX->setObjectName(u"txtCantidad_TX"_s);
    txtCantidad_TX->setProperty(platform::kTagProperty, u"sCantidad"_s);
    txtFecha_LD = new QLineEdit(fr);
    txtFecha_LD->setObjectName(u"txtFecha_LD"_s);
    txtFecha_LD->setMaxLength(10);
    txtDetalle_TX = new QPlainTextEdit(fr);
    txtDetalle_TX->setObjectName(u"txtDetalle_TX"_s);
    l->addWidget(new QLabel(u" Producto"_s, fr), 0, 0);
    l->addWidget(cboProductoServicio_SN, 0, 1);
    l->addWidget(new QLabel(u" Cantidad"_s, fr), 1, 0);
    l->addWidget(txtCantidad_TX, 1, 1);
    l->addWidget(new QLabel(u" Fecha"_s, fr), 2, 0);
    l->addWidget(txtFecha_LD, 2, 1);
    l->addWidget(new QLabel(u" Detalle"_s, fr), 3, 0, Qt::AlignTop);
    l->addWidget(txtDetalle_TX, 3, 1);
    lblIdCliente = new QLabel(fr);
    lblIdCliente->setObjectName(u"lblIdCliente"_s);
    lblIdCliente->hide();
    lblIdPaciente = new QLabel(fr);
    lblIdPaciente->setObjectName(u"lblIdPaciente"_s);
    lblIdPaciente->hide();
    cmdOK = new QPushButton(u"Aceptar"_s, this);
    cmdOK->setObjectName(u"cmdOK"_s);
    cmdOK->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    m_frm = new OvControls::Frm(this);
    m_frm->setTimerInterval(0);
    m_frm->setStartupPosition(OvControls::sp_centerrelative);
}

CC_F_PacientePresc::~CC_F_PacientePresc() = default;

void CC_F_PacientePresc::resizeEvent(QResizeEvent *event)
{
    platform::Form::resizeEvent(event);
    // The frame over the window, the button below it at the right.
    const QRect r = contentsRect().adjusted(6, 6, -6, -6);
    const QSize button = cmdOK->sizeHint().expandedTo(QSize(90, 0));
    cmdOK->setGeometry(r.right() - button.width() + 1, r.bottom() - button.height() + 1,
        button.width(), button.height());
    fr->setGeometry(r.left(), r.top(), r.width(), std::max(0, r.height() - button.height() - 6));
}

void CC_F_PacientePresc::Form_Load()
{
    AA_M::shell().loadingModule(this, true);
    m_patient = AA_M::g().nCurrentPatient;
}

void CC_F_PacientePresc::Form_Activate()
{
    if (m_frm->FormCurrentState() != OvControls::fcs_Activated) {
        // A fixed dialog border: no minimise or maximise, no resizing.
        if (QMdiSubWindow *sub = subWindow()) {
            sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
            sub->setFixedSize(sub->size());
            sub->show();
        }
        const platform::ui::WaitPointer wait;
        repaint();
        AA_M::oAdo().FillControl2(cboProductoServicio_SN,
            u"SELECT nIdProductoServicio,sProductoServicio FROM productoservicio WHERE "
            u"bActivo=1 AND bProducto=1 ORDER BY sProductoServicio"_s,
            u"sProductoServicio"_s, u"nIdProductoServicio"_s, false, false, {}, true, false);
        cboProductoServicio_SN->setCurrentIndex(-1);
        txtFecha_LD->setText(AA_M::oUniversal().Time_Today(false));
        m_frm->Focus(cboProductoServicio_SN, true);
    }
    AA_M::shell().loadingModule(this, false);
}

QString CC_F_PacientePresc::productName() const
{
    const qint32 id
        = m_frm->CBoxProperty_Get(cboProductoServicio_SN, OvControls::nCboGetItemData).toInt();
    if (id == 0)
        return {};
    return AA_M::oAdo()
        .GetValue(u"productoservicio"_s, u"nIdProductoServicio = ?"_s, QVariantList { id },
            u"sProductoServicio"_s)
        .toString();
}

void CC_F_PacientePresc::cmdOK_Click()
{
    try {
        XX_M_Informes::Prescripcion(m_patient, productName(), txtCantidad_TX->text(),
            txtFecha_LD->text(), txtDetalle_TX->toPlainText());
        m_frm->FormUnload();
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CC_F_PacientePresc::cmdOK_Click"_s);
    }
}

} // namespace Kivora
