#include "repairs/L_Index_Products.h"

#include "repairs/L_Index.h"

namespace Admin::L_Index {

using namespace Qt::StringLiterals;

const QStringList &productIndexes()
{
    // An item's latest sale and transfer, its delivery-note lines, a shop document's id.
    static const QStringList list {
        u"idx_venta_nidproductoservicio|venta|nIdProductoServicio, dVenta"_s,
        u"idx_proveedoralbaranitem_nidproductoservicio|proveedoralbaranitem|nIdProductoServicio"_s,
        u"idx_productoserviciotraspaso_nidproductoservicio|productoserviciotraspaso|"
        u"nIdProductoServicio, dTraspaso"_s,
        u"idx_xx_shop_id_shop|xx_shop_id|shopTable, shopId"_s,
    };
    return list;
}

void CreateProductIndexes()
{
    L_Index::CreateMissingIndexes(productIndexes());
}

} // namespace Admin::L_Index
