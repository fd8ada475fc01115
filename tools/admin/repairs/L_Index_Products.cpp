#include "repairs/L_Index_Products.h"

#include "connection/L_Ado.h"
#include "connection/L_Ado_Internal.h"

#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/vb/OvError.h"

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
    for (const QString &entry : productIndexes()) {
        const QStringList parts = entry.split(QLatin1Char('|'));
        bool present = true;
        try {
            auto rs = L_Ado::detail::run(u"SELECT COUNT(*) FROM information_schema.statistics"
                                         u" WHERE table_schema = DATABASE() AND table_name = ?"
                                         u" AND index_name = ?"_s,
                { parts.at(1), parts.at(0) }, L_Ado::detail::Failure::Quiet);
            present = rs && !rs->Eof() && rs->value(0).toLongLong() > 0;
        } catch (const OvError &) {
            continue;
        }
        if (!present)
            L_Ado::LogExec(u"CREATE INDEX "_s + parts.at(0) + u" ON "_s + parts.at(1) + u"("_s
                + parts.at(2) + u")"_s);
    }
}

} // namespace Admin::L_Index
