// The stock rebuild and the stock reset of the demo data.
#include "repairs/L_FixOps.h"

#include "L.h"
#include "repairs/L_FixOps_Internal.h"

#include "platform/core/vb/Vb.h"

#include <QHash>
#include <QSet>

#include <cmath>

namespace Admin::L_FixOps {

using namespace Qt::StringLiterals;
using detail::exec;
using detail::Row;
using detail::rows;

namespace {

using Key = QPair<qint64, qint64>; // product, branch

bool isEmpty(const QVariant &v)
{
    return !v.isValid() || vb::IsNull(v);
}

// Stock figures are whole numbers; halves go to the even number.
qint64 whole(const QVariant &v)
{
    return isEmpty(v) ? 0 : qint64(std::nearbyint(v.toDouble()));
}

void progress(const QString &text, qsizetype n, qsizetype total)
{
    L::ShowStatus(text + QString::number(n) + u"/"_s + QString::number(total));
}

// The current figures, one per product and branch (the first row where there are two), and
// the ones a movement touched. A movement without a stock row changes nothing.
class Figures final
{
public:
    Figures()
    {
        const QList<Row> stock
            = rows(u"SELECT nIdProductoServicio, nIdSucursal, nStockActual"
                   " FROM productoserviciostock ORDER BY nIdProductoServicioStock"_s);
        for (const Row &r : stock) {
            const Key key { r.at(0).toLongLong(), r.at(1).toLongLong() };
            if (!isEmpty(r.at(0)) && !isEmpty(r.at(1)) && !m_figure.contains(key))
                m_figure.insert(key, whole(r.at(2)));
        }
    }

    // A row whose product, branch or units are empty (a document whose user is gone) has
    // nothing to move and is left out.
    void add(const QVariant &product, const QVariant &branch, const QVariant &units, int sign)
    {
        if (isEmpty(product) || isEmpty(branch) || isEmpty(units))
            return;
        const Key key { product.toLongLong(), branch.toLongLong() };
        auto it = m_figure.find(key);
        if (it == m_figure.end())
            return;
        it.value() += sign * whole(units);
        m_touched.insert(key);
    }

    void write() const
    {
        for (const Key &key : m_touched)
            exec(u"update productoserviciostock set nstockactual=? where nIdProductoServicio=?"
                 " and nIdSucursal=?"_s,
                { m_figure.value(key), key.first, key.second });
    }

private:
    QHash<Key, qint64> m_figure;
    QSet<Key> m_touched;
};

void addMissingRows()
{
    QSet<Key> present;
    for (const Row &r :
        rows(u"SELECT nIdProductoServicio, nIdSucursal FROM productoserviciostock"_s))
        present.insert({ r.at(0).toLongLong(), r.at(1).toLongLong() });
    const QList<Row> products
        = rows(u"SELECT nIdProductoServicio FROM productoservicio"
               " WHERE bProducto=1 AND bActivo=1 ORDER BY nIdProductoServicio"_s);
    const QList<Row> branches
        = rows(u"SELECT DISTINCT nIdSucursal FROM sucursal ORDER BY nIdSucursal"_s);
    qsizetype n = 0;
    for (const Row &product : products) {
        progress(u"Añadiendo a tabla stock ps faltantes. Buscando "_s, ++n, products.size());
        for (const Row &branch : branches) {
            const Key key { product.at(0).toLongLong(), branch.at(0).toLongLong() };
            if (present.contains(key))
                continue;
            exec(u"insert into productoserviciostock(nidproductoservicio,nidsucursal,nultimacanti,"
                 "nstockminimo,nstockactual,ninventario) values (?,?,0,0,0,0)"_s,
                { key.first, key.second });
            present.insert(key);
        }
    }
}

// Each movement query gives product, branch and units.
void replay(
    Figures &figures, const QString &text, const QString &sql, const QVariantList &params, int sign)
{
    const QList<Row> moves = rows(sql, params);
    qsizetype n = 0;
    for (const Row &m : moves) {
        progress(text, ++n, moves.size());
        figures.add(m.at(0), m.at(1), m.at(2), sign);
    }
}

} // namespace

void Fix_RebuildStock(long dFrom, long nIdAlbaranFrom, long nIdFacturaFrom,
    long nIdProveedorAlbaranFrom, bool bCleanPrevious)
{
    // One change: a rebuild that stops half-way leaves the stock as it was.
    detail::Transaction tx;
    if (bCleanPrevious)
        exec(u"DELETE FROM productoserviciostock"_s);
    addMissingRows();
    exec(u"delete productoserviciostock from productoserviciostock inner join productoservicio"
         " where productoservicio.nidproductoservicio=productoserviciostock.nidproductoservicio"
         " and bProducto = 0"_s);

    Figures figures;
    replay(figures, u"Descontando stock por ventas (albaranes) "_s,
        u"select albaranitem.nIdProductoServicio, usuario.nIdSucursal, albaranitem.nUnidades"
        " from ((albaranitem left join albaran on albaran.nidalbaran=albaranitem.nidalbaran)"
        " left join usuario on usuario.nidusuario=albaran.nidusuario)"
        " where not albaran.nidusuario is null and albaran.nidalbaran>=?"
        " order by albaranitem.nIdAlbaranItem"_s,
        { qint64(nIdAlbaranFrom) }, -1);
    // Invoices that no delivery note points to; the notes' own lines counted above.
    replay(figures, u"Descontando stock por ventas (facturas indeptes) "_s,
        u"select facturaitem.nIdProductoServicio, usuario.nIdSucursal, facturaitem.nUnidades"
        " from (((facturaitem left join factura on factura.nIdFactura=facturaitem.nIdFactura)"
        " left join albaran on factura.nIdFactura=albaran.nIdFactura)"
        " left join usuario on usuario.nidusuario=factura.nidusuario)"
        " where albaran.nIdFactura is null and factura.nIdFactura > 0 and factura.nIdFactura >= ?"
        " order by facturaitem.nIdFacturaItem"_s,
        { qint64(nIdFacturaFrom) }, -1);
    // Purchases arrive at branch 1.
    replay(figures, u"Añadiendo stock por compras (albaranes de proveedores) "_s,
        u"select nIdProductoServicio, 1, nUnidades from proveedoralbaranitem"
        " where nidproveedoralbaran >= ? order by nIdProveedorAlbaranItem"_s,
        { qint64(nIdProveedorAlbaranFrom) }, +1);

    const QList<Row> transfers = rows(
        u"select nIdProductoServicio, nIdSucursalOrigen, nIdSucursalDestino, nUnidades"
        " from productoserviciotraspaso where dTraspaso >= ? order by nIdProductoServicioTraspaso"_s,
        { qint64(dFrom) });
    qsizetype n = 0;
    for (const Row &t : transfers) {
        progress(u"Moviendo stock por traspasos "_s, ++n, transfers.size());
        figures.add(t.at(0), t.at(1), t.at(3), -1);
        figures.add(t.at(0), t.at(2), t.at(3), +1);
    }

    figures.write();
    tx.commit();
    L::ShowStatus(u"La reconstrucción de stock ha FINALIZADO !!"_s);
}

void Fix_ResetStock()
{
    // Emptied and refilled as one change, so a failure keeps the rows there were.
    detail::Transaction tx;
    if (!exec(u"DELETE FROM productoserviciostock"_s))
        return;
    if (!exec(u"insert into productoserviciostock(nidproductoservicio,nidsucursal,nultimacanti,"
              "nstockminimo,nstockactual,ninventario)"
              " select p.nIdProductoServicio, s.nIdSucursal, 0, 0, 0, 0"
              " from (select distinct nIdSucursal from sucursal) s cross join productoservicio p"
              " order by s.nIdSucursal, p.nIdProductoServicio"_s))
        return;
    tx.commit();
}

} // namespace Admin::L_FixOps
