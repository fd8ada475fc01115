// The product record's money, save, movements and tools.
#include "PS_F_ProductoServicio.h"

#include "AA_M.h"
#include "PS_F.h"
#include "PS_F_Estadistica.h"
#include "XX_M_Billing.h"
#include "XX_M_General.h"
#include "XX_M_Informes.h"
#include "XX_M_Message.h"
#include "XX_M_Module.h"
#include "kit/SaveUnit.h"

#include "controls/forms/Frm.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/os/Locale.h"
#include "platform/core/ui/WaitPointer.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Bar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <limits>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace vb = platform::vb;

Currency PS_F_ProductoServicio::pvpOf(Currency bi, Currency rate)
{
    return XX_M_Billing::withTax(bi, rate);
}

Currency PS_F_ProductoServicio::biOf(Currency pvp, Currency rate)
{
    return XX_M_Billing::withoutTax(pvp, rate);
}

Currency PS_F_ProductoServicio::amountOf(const QString &text)
{
    const QChar separator = platform::UserLocale::decimalSeparator();
    QString t = text.trimmed();
    if (separator == u',')
        t.replace(u'.', u',');
    bool ok = false;
    const Currency c = Currency::fromText(t, separator, &ok);
    return ok ? c : Currency();
}

QString PS_F_ProductoServicio::amountText(Currency amount)
{
    return amount.toString(platform::UserLocale::decimalSeparator());
}

// A derived amount is written as it is: the box's own three-decimal display would cut the
// fourth decimal that the base keeps.
void PS_F_ProductoServicio::writeAmount(QLineEdit *box, Currency amount)
{
    const QSignalBlocker quiet(box);
    box->setText(amountText(amount));
}

void PS_F_ProductoServicio::pvpFromBi()
{
    bConverting = true;
    try {
        const Currency rate = amountOf(txtTipoImpuesto_PN->text());
        for (int n = 0; n < 3; ++n)
            writeAmount(txtPvp_TD[n], pvpOf(amountOf(txtBi_TD[n]->text()), rate));
    } catch (const OvError &) {
        // An amount past the range derives nothing; the box keeps what was typed.
    }
    bConverting = false;
}

void PS_F_ProductoServicio::biFromPvp()
{
    bConverting = true;
    try {
        const Currency rate = amountOf(txtTipoImpuesto_PN->text());
        for (int n = 0; n < 3; ++n)
            writeAmount(txtBi_TD[n], biOf(amountOf(txtPvp_TD[n]->text()), rate));
    } catch (const OvError &) { }
    bConverting = false;
}

void PS_F_ProductoServicio::checkTaxRate()
{
    if (m_filling)
        return;
    try {
        const QString rate
            = AA_M::oUniversal().Fmt_Nu(txtTipoImpuesto_PN->text(), 2, true).toString();
        const QVariant found = AA_M::oAdo().GetValue(
            u"tipoimpuesto"_s, u"nPorcIpto = ?"_s, QVariantList { rate.toDouble() });
        if (vb::Val(vb::CStr(found)) == 0)
            XX_M_Message::message(2, 101);
    } catch (const OvError &e) {
        platform::Err::set(e);
        XX_M_General::errorReport(u"PS_F_ProductoServicio::txtTipoImpuesto_PN_LostFocus"_s);
    }
}

// The whole-number boxes hold what their columns can: a SMALLINT code, INT ages and days.
bool PS_F_ProductoServicio::numbersInRange()
{
    const struct
    {
        QLineEdit *box;
        qint64 low;
        qint64 high;
    } boxes[] = {
        { txtCodFac_NU, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max() },
        { txtEdadMin_NU, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max() },
        { txtEdadMax_NU, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max() },
        { txtCadencia_NU, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max() },
    };
    for (const auto &b : boxes) {
        const QString text = b.box->text().trimmed();
        if (text.isEmpty())
            continue;
        bool ok = false;
        const qint64 v = text.toLongLong(&ok);
        if (!ok || v < b.low || v > b.high) {
            XX_M_Message::message(5, 191);
            m_frm->Focus(b.box, true);
            return false;
        }
    }
    return true;
}

void PS_F_ProductoServicio::saveStockRows(qint32 id)
{
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    const qint32 stock = qint32(vb::Val(vb::CStr(ado.GetValue(
        u"productoserviciostock"_s, u"nIdProductoServicio = ?"_s, QVariantList { id }))));
    const bool product = ckProducto_TX->isChecked();
    // A service keeps no stock; a product has one row per branch.
    if (stock != 0 && !product) {
        ado.Execute(u"DELETE FROM productoserviciostock WHERE nIdProductoServicio = ?"_s,
            QVariantList { id });
    } else if (stock == 0 && product) {
        platform::ado::Recordset rs;
        QList<qint32> branches;
        if (ado.GetRs(u"SELECT DISTINCT nIdSucursal FROM sucursal"_s, QVariantList {}, rs)) {
            for (; !rs.Eof(); rs.MoveNext())
                branches << qint32(vb::Val(vb::CStr(rs.Fields(0).Value())));
            rs.Close();
        }
        for (qint32 branch : std::as_const(branches))
            ado.RecInsert(u"productoserviciostock"_s, u"nIdProductoServicio,nIdSucursal"_s,
                QVariantList { id, branch });
    }
}

// The chosen subtype belongs to the chosen type. One that another type's products use
// stays theirs: this item gets one of the same name under its own type.
void PS_F_ProductoServicio::saveSubtype(qint32 id)
{
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    const qint32 tipo = itemData(cboTipo_SR);
    qint32 sub = itemData(cboSubtipo_SR);
    if (ado.GetCount(u"subtipoproductoservicio"_s,
            u"nIdSubtipoProductoServicio = ? AND nIdTipoProductoServicio = ?"_s,
            QVariantList { sub, tipo })
        > 0)
        return;
    const QString name = vb::Trim(cboSubtipo_SR->currentText());
    m_frm->CBoxProperty_Set(cboSubtipo_SR, OvControls::sCboItemToAdd,
        u"SubtipoProductoServicio|nIdSubtipoProductoServicio|sSubtipoProductoServicio|0"_s);
    sub = itemData(cboSubtipo_SR);
    if (sub == 0)
        return;
    const qint32 others = ado.GetCount(u"productoservicio"_s,
        u"nIdSubtipoProductoServicio = ? AND COALESCE(nIdTipoProductoServicio,0) <> ? "
        u"AND nIdProductoServicio <> ?"_s,
        QVariantList { sub, tipo, id });
    if (others == 0) {
        ado.RecUpdate(u"subtipoproductoservicio"_s, u"nIdTipoProductoServicio"_s,
            QVariantList { tipo }, u"nIdSubtipoProductoServicio = ?"_s, QVariantList { sub });
        return;
    }
    qint32 own = qint32(vb::Val(vb::CStr(ado.GetValue(u"subtipoproductoservicio"_s,
        u"nIdTipoProductoServicio = ? AND sSubtipoProductoServicio = ?"_s,
        QVariantList { tipo, name }))));
    if (own == 0)
        own = ado.RecInsert(u"subtipoproductoservicio"_s,
            u"nIdTipoProductoServicio,sSubtipoProductoServicio"_s, QVariantList { tipo, name });
    if (own == 0)
        platform::Err::raise(5, u"No subtype was inserted"_s);
    cboSubtipo_SR->addItem(name, own);
    cboSubtipo_SR->setCurrentIndex(cboSubtipo_SR->count() - 1);
}

bool PS_F_ProductoServicio::fileSave()
{
    if (m_consult)
        return false;
    if (readOnly()) {
        XX_M_Message::message(4, 110);
        return false;
    }
    if (!m_frm->DataRequired())
        return false;
    if (!numbersInRange())
        return false;
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    const platform::ui::WaitPointer wait;
    const qint32 idBefore = recordId();
    const QString typeText = cboTipo_SR->currentText();
    const QString subtypeText = cboSubtipo_SR->currentText();
    const QString code = vb::Trim(txtCodigo_TX->text());
    bool duplicate = false;
    const bool stored = SaveUnit::save(
        u"PS_F_ProductoServicio::fileSave"_s,
        [&] {
            qint32 id = idBefore;
            if (!code.isEmpty()) {
                // Locking the active rows of the code: a second workstation saving the same code
                // waits here and then finds this one.
                platform::ado::Recordset rs;
                qint32 other = 0;
                if (ado.GetRs(u"SELECT nIdProductoServicio FROM productoservicio WHERE bActivo=1 "
                              u"AND sCodigo = ? FOR UPDATE"_s,
                        QVariantList { code }, rs)) {
                    for (; !rs.Eof() && other == 0; rs.MoveNext()) {
                        const qint32 found = qint32(vb::Val(vb::CStr(rs.Fields(0).Value())));
                        if (found != id)
                            other = found;
                    }
                    rs.Close();
                }
                duplicate = other > 0;
            }
            if (!duplicate) {
                if (id == 0) {
                    id = ado.RecInsert(u"productoservicio"_s, u"bActivo"_s, QVariantList { 1 });
                    if (id == 0)
                        platform::Err::raise(5, u"No item was inserted"_s);
                    lblnIdProductoServicio->setText(QString::number(id));
                }
                saveStockRows(id);
                m_frm->CBoxProperty_Set(cboTipo_SR, OvControls::sCboItemToAdd,
                    u"TipoProductoServicio|nIdTipoProductoServicio|sTipoProductoServicio|0"_s);
                saveSubtype(id);
                ado.SendData1_Frm_To_Db(
                    this, u"productoservicio"_s, u"nIdProductoServicio = "_s + QString::number(id));
            }
            return !duplicate;
        },
        [&] {
            // Nothing was written: the window keeps what the user typed, as a new item when it
            // was one.
            lblnIdProductoServicio->setText(QString::number(idBefore));
            try {
                refillTypes();
                cboTipo_SR->setEditText(typeText);
                refillSubtypes(itemData(cboTipo_SR), 0);
                cboSubtipo_SR->setCurrentIndex(cboSubtipo_SR->findText(subtypeText));
                cboSubtipo_SR->setEditText(subtypeText);
            } catch (const OvError &) { }
        });
    if (duplicate) {
        XX_M_Message::message(5, 41);
        return false;
    }
    if (!stored)
        return false;
    // The subtype list is that of the saved type again, with the saved subtype.
    try {
        refillSubtypes(itemData(cboTipo_SR), itemData(cboSubtipo_SR));
    } catch (const OvError &) { }
    SaveUnit::confirm(this);
    return true;
}

void PS_F_ProductoServicio::setMovement()
{
    try {
        const qint32 id = recordId();
        const struct
        {
            QString sql;
            QLabel *date;
            QLabel *units;
        } queries[] = {
            { u"select dAlbaranRecibido as 'dt', sum(nUnidades) as 'un' from (proveedoralbaranitem "
              u" left join proveedoralbaran on "
              u"proveedoralbaran.nIdProveedorAlbaran=proveedoralbaranitem.nIdProveedorAlbaran) "
              u" where bStockActualizado=1 and nIdProductoServicio = ?"
              u" group by dAlbaranRecibido, nIdProductoServicio"
              u" order by dAlbaranRecibido desc, nIdProveedorAlbaranItem DESC"_s,
                lblCompra_LD, lblCompra_NU },
            { u"select dVenta as 'dt', sum(nUnidades) as 'un' from venta "
              u" where nIdProductoServicio = ?"
              u" group by dVenta, nIdProductoServicio"
              u" order by dVenta desc, nIdVenta DESC"_s,
                lblVenta_LD, lblVenta_NU },
            { u"select dTraspaso as 'dt', sum(nUnidades) as 'un' from productoserviciotraspaso "
              u" where nIdProductoServicio = ?"
              u" group by dTraspaso, nIdProductoServicio"
              u" order by dTraspaso desc, nIdProductoServicioTraspaso DESC"_s,
                lblTraspaso_LD, lblTraspaso_NU },
        };
        OvObjects::Ov_C_Universal &u = AA_M::oUniversal();
        for (const auto &q : queries) {
            platform::ado::Recordset rs;
            if (!AA_M::oAdo().GetRs(q.sql, QVariantList { id }, rs))
                continue;
            rs.MoveFirst();
            q.date->setText(vb::CStr(
                u.Fmt_DateTime(OvObjects::Ov_M_Format::efd_Date_NumToStr, rs.Fields(0).Value())));
            const QString units = vb::CStr(u.Fmt_Nu(rs.Fields(1).Value(), 0));
            q.units->setText(units == u"0"_s ? QString() : units);
            rs.Close();
        }
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"PS_F_ProductoServicio::setMovement"_s);
    }
}

void PS_F_ProductoServicio::printBarcode()
{
    const QString typed = txtCodigo_TX->text();
    const QString code = vb::Trim(typed);
    int refused = 0;
    if (code.isEmpty())
        refused = 272;
    else if (!std::all_of(code.cbegin(), code.cend(), [](QChar c) { return c.isDigit(); }))
        refused = 4;
    else if (code.size() < 7)
        refused = 5;
    if (refused) {
        XX_M_Message::message(5, refused);
        m_frm->Focus(txtCodigo_TX, true);
        return;
    }
    XX_M_Informes::PsBarcode(recordId(), typed);
}

void PS_F_ProductoServicio::abDetail_ToolClick(const QString &tool)
{
    const qint32 id = recordId();
    if (tool == u"bnHelp"_s) {
        AA_M::oUniversal().App_HtmlHelp(u"ProductoServicio.htm"_s);
    } else if (tool == u"bnPrint"_s) {
        if (!m_consult)
            XX_M_Informes::ProductosServicios(id);
    } else if (tool == u"bnSave"_s) {
        fileSave();
    } else if (tool == u"bnNew"_s) {
        if (m_consult)
            return;
        if (readOnly()) {
            XX_M_Message::message(4, 110);
            return;
        }
        fileClean();
        m_frm->Focus(txtNombre_TX, true);
    } else if (tool == u"bnBarcode"_s) {
        printBarcode();
    } else if (tool == u"bnStats"_s) {
        m_frm->FormChild(new PS_F_Estadistica(id));
    } else if (tool == u"bnStock"_s) {
        if (id > 0 && ckProducto_TX->isChecked())
            XX_M_Module::ShellMod(u"almacen"_s, QString::number(id));
    }
}

} // namespace Kivora
