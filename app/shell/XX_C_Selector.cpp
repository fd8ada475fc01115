#include "XX_C_Selector.h"

#include "AA_M.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"

#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/vb/OvError.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace Kivora {

using namespace Qt::StringLiterals;

namespace {

const QString kArrow = u" -> "_s;

QString valueField(int Valor)
{
    switch (Valor) {
    case 0:
        return u"sEmail"_s;
    case 1:
        return u"sTelefono2"_s;
    case 2:
        return u"sProductoServicio"_s;
    default:
        return {};
    }
}

QString fillQuery(int Datos, const QString &V, const QString &C)
{
    switch (Datos) {
    case 0:
        return u"SELECT DISTINCT cliente.sCliente,cliente."_s + V
            + u" FROM ((((((((cliente "
              u" LEFT JOIN paciente ON cliente.nIdCliente=paciente.nIdCliente)"
              u" LEFT JOIN tipocliente ON cliente.nIdTipoCliente=tipocliente.nIdTipoCliente)"
              u" LEFT JOIN tipoespecie ON tipoespecie.nIdTipoEspecie=paciente.nIdTipoEspecie)"
              u" LEFT JOIN tiporaza ON tiporaza.nIdTipoRaza=paciente.nIdTipoRaza)"
              u" LEFT JOIN vacunacion ON vacunacion.nIdPaciente=paciente.nIdPaciente)"
              u" LEFT JOIN productoservicio"
              u" ON vacunacion.nIdProductoServicio=productoservicio.nIdProductoServicio)"
              u" LEFT JOIN facturaitem ON facturaitem.nIdPaciente=paciente.nIdPaciente)"
              u" LEFT JOIN factura ON facturaitem.nIdFactura=factura.nIdFactura)"
              u" WHERE (cliente."_s
            + V + u"<>'')  AND cliente.bActivo=1 "_s + C;
    case 1:
        return u"SELECT sProveedor,"_s + V + u" FROM proveedor WHERE ("_s + V
            + u"<>'')  AND bActivo=1 "_s + C;
    case 2:
        return u"SELECT sEmpleado,"_s + V + u" FROM empleado WHERE ("_s + V
            + u"<>'')  AND bActivo=1 "_s + C;
    case 3:
        return u"SELECT productoservicio.nIdProductoServicio,"_s + V
            + u",sTipoProductoServicio "
              u" FROM ((productoservicio "
              u" LEFT JOIN tipoproductoservicio ON productoservicio.nIdTipoProductoServicio"
              u"=tipoproductoservicio.nIdTipoProductoServicio)"
              u" LEFT JOIN consultafacturacion"
              u" ON consultafacturacion.nIdProductoServicio=productoservicio.nIdProductoServicio)"
              u" WHERE ("_s
            + V + u"<>'') "_s + C + u" ORDER BY productoservicio.nIdProductoServicio"_s;
    default:
        return {};
    }
}

} // namespace

XX_C_Selector::XX_C_Selector(QObject *parent)
    : QObject(parent)
{ }

XX_C_Selector::~XX_C_Selector() = default;

QListWidgetItem *XX_C_Selector::makeItem(const QString &name, const QString &value)
{
    auto *item = new QListWidgetItem(name + kArrow + value);
    item->setData(NameRole, name);
    item->setData(ValueRole, value);
    return item;
}

void XX_C_Selector::setup(QWidget *oForm, QListWidget *lst_Origen, QListWidget *lst_Destino,
    QPushButton *cmdDerecha, QPushButton *cmdIzquierda, QCheckBox *ckSelecTodosOrigen,
    QCheckBox *ckSelecTodosDestino)
{
    try {
        if (!oForm || !lst_Origen || !lst_Destino || !cmdDerecha || !cmdIzquierda)
            platform::Err::raise(91, u"Object variable or With block variable not set"_s);
        m_form = oForm;
        m_origin = lst_Origen;
        m_destination = lst_Destino;
        cmdDer = cmdDerecha;
        cmdIzq = cmdIzquierda;
        ckSelecTodosOrig = ckSelecTodosOrigen;
        ckSelecTodosDest = ckSelecTodosDestino;
        connect(cmdDer, &QPushButton::clicked, this, [this] { move(0); });
        connect(cmdIzq, &QPushButton::clicked, this, [this] { move(1); });
        if (ckSelecTodosOrig) {
            connect(ckSelecTodosOrig, &QCheckBox::toggled, this,
                [this](bool on) { selectAll(m_origin, on); });
        }
        if (ckSelecTodosDest) {
            connect(ckSelecTodosDest, &QCheckBox::toggled, this,
                [this](bool on) { selectAll(m_destination, on); });
        }
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CSelector::Setup"_s);
    }
}

void XX_C_Selector::add(QLineEdit *txtNombre, QLineEdit *txtValor)
{
    if (txtNombre->text().isEmpty() || txtValor->text().isEmpty()) {
        XX_M_Message::message(2, 272);
        return;
    }
    m_destination->addItem(makeItem(txtNombre->text(), txtValor->text()));
    txtNombre->clear();
    txtValor->clear();
}

void XX_C_Selector::fill(int Datos, int Valor, const QString &sWhere)
{
    if (ckSelecTodosOrig)
        ckSelecTodosOrig->setChecked(false);
    const QString V = valueField(Valor);
    const QString C = sWhere.isEmpty() ? QString() : u" AND "_s + sWhere;
    const QString sql = fillQuery(Datos, V, C);
    m_origin->clear();
    if (sql.isEmpty())
        return;
    platform::ado::Recordset rs;
    AA_M::oAdo().GetRs(sql, rs);
    // A sorted list would place each item as it comes: the whole list is sorted once.
    const bool sorted = m_origin->isSortingEnabled();
    m_origin->setSortingEnabled(false);
    while (rs.State() != 0 && !rs.Eof()) {
        m_origin->addItem(
            makeItem(rs.Fields(0).Value().toString(), rs.Fields(1).Value().toString()));
        rs.MoveNext();
    }
    m_origin->setSortingEnabled(sorted);
    if (rs.State() != 0)
        rs.Close();
}

QListWidget *XX_C_Selector::listOf(bool bListaDestino) const
{
    return bListaDestino ? m_destination.data() : m_origin.data();
}

QString XX_C_Selector::data1(int Index, bool bListaDestino)
{
    const QListWidgetItem *item = listOf(bListaDestino)->item(Index);
    if (!item)
        platform::Err::raise(381, u"Invalid property array index"_s);
    if (item->data(NameRole).isValid())
        return item->data(NameRole).toString().trimmed();
    return AA_M::oUniversal().Str_SplitAndGet(item->text(), u"->"_s, 0).trimmed();
}

QString XX_C_Selector::data2(int Index, bool bListaDestino)
{
    const QListWidgetItem *item = listOf(bListaDestino)->item(Index);
    if (!item)
        platform::Err::raise(381, u"Invalid property array index"_s);
    if (item->data(ValueRole).isValid())
        return item->data(ValueRole).toString().trimmed();
    return AA_M::oUniversal().Str_SplitAndGet(item->text(), u"->"_s, 1).trimmed();
}

void XX_C_Selector::dataRestore(const QString &sTabla, const QString &sCampo, const QString &sWhere)
{
    platform::ado::Recordset rs;
    AA_M::oAdo().GetRs(u"SELECT "_s + sCampo + u" FROM "_s + sTabla + u" WHERE "_s + sWhere, rs);
    while (rs.State() != 0 && !rs.Eof()) {
        const QVariant v = rs.Fields(0).Value();
        const QString name = v.isNull() ? QString() : v.toString().trimmed();
        for (int i = 0; i < m_origin->count(); ++i) {
            if (data1(i, false) == name) {
                m_origin->item(i)->setSelected(true);
                break;
            }
        }
        move(0);
        rs.MoveNext();
    }
    if (rs.State() != 0)
        rs.Close();
}

void XX_C_Selector::move(int direction)
{
    try {
        QListWidget *source = direction == 0 ? m_origin.data() : m_destination.data();
        QListWidget *target = direction == 0 ? m_destination.data() : m_origin.data();
        if (!source || !target)
            platform::Err::raise(91, u"Object variable or With block variable not set"_s);
        if (source->count() == 0 || source->selectedItems().isEmpty())
            return;
        int i = 0;
        while (i < source->count()) {
            if (source->item(i)->isSelected()) {
                QListWidgetItem *item = source->takeItem(i);
                item->setSelected(false);
                // A sorted list puts it in its place; otherwise it goes last.
                target->addItem(item);
            } else {
                ++i;
            }
        }
        source->update();
        target->update();
    } catch (const OvError &e) {
        platform::Err::set(e);
        AA_M::oUniversal().App_ErrorReport(u"CSelector::move"_s, QString());
        AA_M::endAfterError();
    }
}

void XX_C_Selector::selectAll(QListWidget *list, bool bSelect)
{
    if (!list)
        return;
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setSelected(bSelect);
}

} // namespace Kivora
