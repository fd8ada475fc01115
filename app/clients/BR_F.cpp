#include "BR_F.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"
#include "XX_M_Module.h"

#include "controls/forms/Frm.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/ovshared/Ov_M_Format.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/files/Paths.h"
#include "platform/core/files/TextFile.h"
#include "platform/core/ui/WaitPointer.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace vb = platform::vb;

namespace {

// A typed text as a LIKE pattern: "%" and "_" stay wildcards, a backslash matches itself.
QString typedPattern(const QString &text)
{
    return QString(text).replace(u"\\"_s, u"\\\\"_s);
}

// The leading number of a text (0 without one), as an id.
qint64 leadingNumber(const QString &text)
{
    const double v = vb::Val(text);
    return v >= 0 && v < 9.2e18 ? qint64(v) : 0;
}

} // namespace

BR_F::BR_F()
{
    setObjectName(u"BR_F"_s);
    setCaption(u"Búsqueda Rápida"_s);
    setMDIChild(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    resize(platform::twips::px(5400), platform::twips::px(4800));

    tabGral = new QTabWidget(this);
    tabGral->setObjectName(u"tabGral"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(tabGral);

    auto page = [this](const QString &name, const QString &caption) {
        auto *fr = new QFrame;
        fr->setObjectName(name);
        auto *form = new QFormLayout(fr);
        form->setVerticalSpacing(4);
        tabGral->addTab(fr, caption);
        return fr;
    };
    auto box = [](QFrame *fr, const QString &name, const QString &caption) {
        auto *tx = new QLineEdit(fr);
        tx->setObjectName(name);
        tx->setMaxLength(kMaxLength);
        static_cast<QFormLayout *>(fr->layout())->addRow(caption, tx);
        return tx;
    };

    frCliente = page(u"frCliente"_s, u"Cliente"_s);
    txtCliente_TX = box(frCliente, u"txtCliente_TX"_s, u" Nombre"_s);
    txtDni_TX = box(frCliente, u"txtDni_TX"_s, u" D.N.I."_s);
    txtDomicilio_TX = box(frCliente, u"txtDomicilio_TX"_s, u" Domicilio"_s);
    txtPoblacion_TX = box(frCliente, u"txtPoblacion_TX"_s, u" Población"_s);
    txtProvincia_TX = box(frCliente, u"txtProvincia_TX"_s, u" Provincia"_s);
    txtCodigoPostal_TX = box(frCliente, u"txtCodigoPostal_TX"_s, u" C.Postal"_s);
    txtTelefono_TX = box(frCliente, u"txtTelefono_TX"_s, u" Teléfono"_s);
    txtMovil_TX = box(frCliente, u"txtMovil_TX"_s, u" Móvil"_s);

    frPaciente = page(u"frPaciente"_s, u"Paciente"_s);
    txtPaciente_TX = box(frPaciente, u"txtPaciente_TX"_s, u" Nombre"_s);
    txtChip_TX = box(frPaciente, u"txtChip_TX"_s, u" Microchip"_s);
    txtRaza_TX = box(frPaciente, u"txtRaza_TX"_s, u" Raza"_s);
    txtEspecie_TX = box(frPaciente, u"txtEspecie_TX"_s, u" Especie"_s);
    cboSexo_TX = new QComboBox(frPaciente);
    cboSexo_TX->setObjectName(u"cboSexo_TX"_s);
    static_cast<QFormLayout *>(frPaciente->layout())->addRow(u" Sexo"_s, cboSexo_TX);
    txtReferencia_TX = box(frPaciente, u"txtReferencia_TX"_s, u" Ref"_s);
    txtColor_TX = box(frPaciente, u"txtColor_TX"_s, u" Color"_s);
    cboEmpleado_SN = new QComboBox(frPaciente);
    cboEmpleado_SN->setObjectName(u"cboEmpleado_SN"_s);
    static_cast<QFormLayout *>(frPaciente->layout())->addRow(u" Atendido por"_s, cboEmpleado_SN);
    txtFechaAlta_LD = box(frPaciente, u"txtFechaAlta_LD"_s, u" Fecha Alta"_s);
    ckReproduccion_TX = new QCheckBox(u"Reproducción"_s, frPaciente);
    ckReproduccion_TX->setObjectName(u"ckReproduccion_TX"_s);
    static_cast<QFormLayout *>(frPaciente->layout())->addRow(QString(), ckReproduccion_TX);

    frResultados = new QFrame;
    frResultados->setObjectName(u"frResultados"_s);
    auto *results = new QVBoxLayout(frResultados);
    lst = new QListWidget(frResultados);
    lst->setObjectName(u"lst"_s);
    QFont fixed(u"Courier New"_s);
    fixed.setStyleHint(QFont::Monospace);
    fixed.setPointSizeF(8.25);
    lst->setFont(fixed);
    results->addWidget(lst);
    auto *hint = new QLabel(u"doble-click para ir al ítem seleccionado"_s, frResultados);
    hint->setObjectName(u"lblHint"_s);
    hint->setAlignment(Qt::AlignCenter);
    results->addWidget(hint);
    tabGral->addTab(frResultados, u"Resultados"_s);

    connect(tabGral, &QTabWidget::currentChanged, this, [this](int tab) { tabGral_Click(tab); });
    connect(lst, &QListWidget::itemDoubleClicked, this, [this] { lst_DblClick(); });

    m_frm = new OvControls::Frm(this);
}

BR_F::~BR_F() = default;

void BR_F::Form_Load()
{
    try {
        AA_M::shell().loadingModule(this, true);
        platform::Control(this).move(50, 50);
        m_frm->setStartupPosition(OvControls::sp_userdefined);
        cboSexo_TX->addItem(XX_M_Message::messageText(96));
        cboSexo_TX->addItem(XX_M_Message::messageText(95));
        cboSexo_TX->setCurrentIndex(-1);
        AA_M::oAdo().FillControl2(cboEmpleado_SN,
            u"SELECT nIdEmpleado,sEmpleado FROM empleado WHERE bActivo=1"_s, u"sEmpleado"_s,
            u"nIdEmpleado"_s, false, false, {}, true);
        cboEmpleado_SN->setCurrentIndex(-1);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"BR_F::Form_Load"_s);
    }
}

void BR_F::Form_Activate()
{
    try {
        if (m_frm->FormCurrentState() != OvControls::fcs_Activated)
            m_frm->Focus(txtCliente_TX, true);
        AA_M::shell().loadingModule(this, false);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"BR_F::Form_Activate"_s);
    }
}

void BR_F::Form_Unload(int &)
{
    hide();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
}

void BR_F::tabGral_Click(int tab)
{
    if (tab == 0)
        m_frm->Focus(txtCliente_TX, true);
    else if (tab == 1)
        m_frm->Focus(txtPaciente_TX, true);
    else if (tab == 2)
        results();
}

bool BR_F::allEmpty() const
{
    for (const QLineEdit *tx :
        { txtCliente_TX, txtDni_TX, txtDomicilio_TX, txtPoblacion_TX, txtProvincia_TX,
            txtCodigoPostal_TX, txtTelefono_TX, txtMovil_TX, txtPaciente_TX, txtChip_TX, txtRaza_TX,
            txtEspecie_TX, txtReferencia_TX, txtColor_TX, txtFechaAlta_LD }) {
        if (!tx->text().isEmpty())
            return false;
    }
    return cboSexo_TX->currentText().isEmpty() && cboEmpleado_SN->currentText().isEmpty()
        && !ckReproduccion_TX->isChecked();
}

OvObjects::SqlWhere BR_F::conditions() const
{
    OvObjects::SqlWhere w;
    if (allEmpty())
        return w;
    auto text = [](const QLineEdit *tx) { return tx->text(); };
    auto startsWith = [&w](const QString &expr, const QString &t) {
        if (!t.isEmpty())
            w.add(
                u"("_s + expr + u" LIKE ?)"_s, QVariantList { QString(typedPattern(t) + u"%"_s) });
    };
    auto equals = [&w](const QString &expr, const QString &t) {
        if (!t.isEmpty())
            w.add(u"("_s + expr + u" = ?)"_s, QVariantList { t });
    };
    w.add(u"cliente.bActivo=1"_s);
    if (const QString t = text(txtCliente_TX); !t.isEmpty())
        w.add(u"(cliente.sCliente LIKE ? OR cliente.nIdCliente = ?)"_s,
            QVariantList { QString(u"%"_s + typedPattern(t) + u"%"_s), leadingNumber(t) });
    startsWith(u"cliente.sDni"_s, text(txtDni_TX));
    equals(u"cliente.sDomicilio"_s, text(txtDomicilio_TX));
    equals(u"cliente.sPoblacion"_s, text(txtPoblacion_TX));
    equals(u"cliente.sProvincia"_s, text(txtProvincia_TX));
    equals(u"cliente.sCodigoPostal"_s, text(txtCodigoPostal_TX));
    startsWith(u"cliente.sTelefono1"_s, text(txtTelefono_TX));
    startsWith(u"cliente.sTelefono2"_s, text(txtMovil_TX));
    w.add(u"paciente.bActivo=1"_s);
    if (const QString t = text(txtPaciente_TX); !t.isEmpty())
        w.add(u"(paciente.sPaciente LIKE ? OR paciente.nIdPaciente = ?)"_s,
            QVariantList { QString(typedPattern(t) + u"%"_s), leadingNumber(t) });
    startsWith(u"paciente.sChip"_s, text(txtChip_TX));
    startsWith(u"tipoespecie.sTipoEspecie"_s, text(txtEspecie_TX));
    startsWith(u"tiporaza.sTipoRaza"_s, text(txtRaza_TX));
    if (cboSexo_TX->currentIndex() >= 0) {
        // The sex is stored in the saving user's language.
        const QString spanish
            = XX_M_Message::messageSource(cboSexo_TX->currentIndex() == 0 ? 96 : 95);
        const QStringList words = XX_M_General::wordsInEveryLanguage(spanish);
        QStringList marks;
        QVariantList values;
        for (const QString &word : words) {
            marks << u"?"_s;
            values << word;
        }
        w.add(u"(paciente.sSexo IN ("_s + marks.join(u","_s) + u"))"_s, values);
    }
    equals(u"paciente.sColor"_s, text(txtColor_TX));
    if (ckReproduccion_TX->isChecked())
        w.add(u"(paciente.bReproduccion = 1)"_s);
    if (cboEmpleado_SN->currentIndex() >= 0) {
        const qint64 id = cboEmpleado_SN->currentData().toLongLong();
        w.add(u"(paciente.nIdEmpleado = ?)"_s, QVariantList { id });
    }
    if (const QString t = text(txtFechaAlta_LD).trimmed(); !t.isEmpty()) {
        const QVariant date
            = OvObjects::Ov_M_Format::Fmt_DateTime(OvObjects::Ov_M_Format::efd_Date_StrToNum, t);
        w.add(u"(paciente.dAlta >= ?)"_s, QVariantList { qint64(vb::Val(date.toString())) });
    }
    startsWith(u"paciente.sReferencia"_s, text(txtReferencia_TX));
    return w;
}

QString BR_F::statement(const OvObjects::SqlWhere &where)
{
    // Only as many rows as the list shows are fetched.
    return u"SELECT paciente.nIdPaciente,cliente.nIdCliente,sPaciente,sCliente"_s
           u" FROM (((paciente "
           u" LEFT JOIN cliente ON paciente.nIdCliente=cliente.nIdCliente) "
           u" LEFT JOIN tipoespecie ON paciente.nIdTipoEspecie=tipoespecie.nIdTipoEspecie) "
           u" LEFT JOIN tiporaza ON paciente.nIdTipoRaza=tiporaza.nIdTipoRaza) "_s
        + where.clause() + u" LIMIT "_s + QString::number(kMaxItems);
}

void BR_F::results()
{
    try {
        const OvObjects::SqlWhere where = conditions();
        if (where.isEmpty()) {
            lst->clear();
            return;
        }
        const platform::ui::WaitPointer wait;
        lst->clear();
        platform::ado::Recordset rs;
        if (AA_M::oAdo().GetRs(statement(where), where.values(), rs)) {
            while (!rs.Eof() && lst->count() < kMaxItems) {
                auto *item = new QListWidgetItem(rs.Fields(2).Value().toString() + u" ["_s
                    + rs.Fields(3).Value().toString() + u"]"_s);
                item->setData(Qt::UserRole, rs.Fields(0).Value().toLongLong());
                lst->addItem(item);
                rs.MoveNext();
            }
            rs.Close();
        }
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"BR_F::results"_s);
    }
}

void BR_F::lst_DblClick()
{
    QListWidgetItem *item = lst->currentItem();
    if (!item || !item->isSelected())
        return;
    if (XX_M_General::isOpenedForm(u"CC_F"_s)) {
        XX_M_Message::message(4, 184);
        return;
    }
    XX_M_Module::ShellMod(
        u"clientepaciente"_s, QString::number(item->data(Qt::UserRole).toLongLong()));
}

} // namespace Kivora
