// The report procedures of the products and services windows.
#include "XX_M_Informes.h"

#include "XX_F_Viewer.h"
#include "XX_M_Message.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace Kivora::XX_M_Informes {

namespace {

constexpr qint32 kListings = 1;
constexpr qint32 kLabels = 3;
constexpr qint32 kLabelZoom = 150;

QString priceWithTax(int n)
{
    const QString bi = u"productoservicio.nBi_"_s + QString::number(n);
    return u"CAST(IF(productoservicio.nPorcIpto=0,"_s + bi + u","_s + bi + u" + ("_s + bi
        + u" * productoservicio.nPorcIpto /100)) AS DECIMAL(19,4)) AS nPvp_"_s + QString::number(n);
}

// The item with its stock per branch, supplier, type, subtype and species: one row per branch
// (one row without stock for a service).
QString itemSql()
{
    return u"SELECT productoservicio.*, productoserviciostock.nStockActual, "
           u"productoserviciostock.nUltimaCanti, sucursal.sNombreSucursal, proveedor.sProveedor, "
           u"tipoproductoservicio.sTipoProductoServicio, "
           u"subtipoproductoservicio.sSubtipoProductoServicio, tipoespecie.sTipoEspecie, "_s
        + priceWithTax(1) + u", "_s + priceWithTax(2) + u", "_s + priceWithTax(3)
        + u" FROM productoservicio"
          u" LEFT JOIN productoserviciostock ON "
          u"productoserviciostock.nIdProductoServicio=productoservicio.nIdProductoServicio"
          u" LEFT JOIN sucursal ON sucursal.nIdSucursal=productoserviciostock.nIdSucursal"
          u" LEFT JOIN proveedor ON proveedor.nIdProveedor=productoservicio.nIdProveedor"
          u" LEFT JOIN tipoproductoservicio ON tipoproductoservicio.nIdTipoProductoServicio="
          u"productoservicio.nIdTipoProductoServicio"
          u" LEFT JOIN subtipoproductoservicio ON "
          u"subtipoproductoservicio.nIdSubtipoProductoServicio="
          u"productoservicio.nIdSubtipoProductoServicio"
          u" LEFT JOIN tipoespecie ON tipoespecie.nIdTipoEspecie=productoservicio.nIdTipoEspecie"
          u" WHERE productoservicio.nIdProductoServicio = ?"
          u" ORDER BY productoserviciostock.nIdSucursal, productoserviciostock.nIdProductoServicioStock"_s;
}

} // namespace

bool ProductosServicios(qint32 nIdProductoServicio)
{
    if (nIdProductoServicio == 0) {
        XX_M_Message::message(1, 98);
        return false;
    }
    XX_F_Viewer::instance().sExportTypes.clear();
    const QString sql = itemSql();
    return XX_F_Viewer::ShowXml(kListings, u"PS.xml"_s, u"Item|Main"_s, sql + u'|' + sql, {}, {}, 0,
        0, 0, { { nIdProductoServicio }, { nIdProductoServicio } });
}

bool PsBarcode(qint32 nIdProductoServicio, const QString &sCode)
{
    if (nIdProductoServicio == 0) {
        XX_M_Message::message(1, 98);
        return false;
    }
    // The renderer draws the code straight into the label's picture: no file is left behind.
    XX_F_Viewer::instance().sExportTypes = u"P"_s;
    QString code = sCode;
    code.replace(u'|', u'/');
    return XX_F_Viewer::ShowXml(kLabels, u"PSBarcode.xml"_s, u"Main"_s,
        u"SELECT * FROM productoservicio WHERE nIdProductoServicio = ?"_s, u"picBarcode"_s, code,
        kLabelZoom, 0, 0, { { nIdProductoServicio } });
}

} // namespace Kivora::XX_M_Informes
