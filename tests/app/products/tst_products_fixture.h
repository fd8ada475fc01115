#pragma once

// The catalogue of the products tests, put in place of the restored demo's: two branches,
// three suppliers (one inactive), three types with their subtypes, a species, and items with
// a quote, a backslash, a "|" and brackets in their names; a deactivated item holds a code
// that an active one holds too. A typed apostrophe is stored as a grave accent. Item 1 has sales, a
// transfer and delivery notes.

#include "test_server.h"

namespace productstest {

inline void productsFixture(testsupport::ScratchDatabase &db)
{
    using namespace Qt::StringLiterals;
    for (const QString &t : { u"productoservicio"_s, u"productoserviciostock"_s,
             u"tipoproductoservicio"_s, u"subtipoproductoservicio"_s, u"proveedor"_s, u"venta"_s,
             u"productoserviciotraspaso"_s, u"proveedoralbaran"_s, u"proveedoralbaranitem"_s })
        db.exec(u"DELETE FROM "_s + t);
    db.exec(u"DELETE FROM tipoespecie WHERE nIdTipoEspecie = 9101"_s);
    db.exec(u"INSERT INTO tipoespecie (nIdTipoEspecie, sTipoEspecie) VALUES (9101, 'Perruna')"_s);
    db.exec(u"INSERT IGNORE INTO sucursal (nIdSucursal, sNombreSucursal) VALUES (9002, 'Norte')"_s);
    db.exec(u"INSERT INTO proveedor (nIdProveedor, sProveedor, bActivo) VALUES"
            u" (9001, 'Distribuciones Sur', 1), (9002, 'Laboratorio Norte', 1),"
            u" (9003, 'Antiguo Proveedor', 0)"_s);
    db.exec(u"INSERT INTO tipoproductoservicio (nIdTipoProductoServicio, sTipoProductoServicio)"
            u" VALUES (1, 'Vacunas'), (2, 'Servicios'), (3, 'Varios')"_s);
    db.exec(u"INSERT INTO subtipoproductoservicio (nIdSubtipoProductoServicio,"
            u" nIdTipoProductoServicio, sSubtipoProductoServicio) VALUES"
            u" (11, 1, 'Rabia'), (12, 1, 'Moquillo'), (13, 1, 'Sin uso'), (21, 2, 'Consultas'),"
            u" (31, 3, 'Accesorios')"_s);
    db.exec(u"INSERT INTO productoservicio (nIdProductoServicio, bActivo, bProducto, bVacuna,"
            u" sCodigo, sProductoServicio, sDescripcion, nIdTipoProductoServicio,"
            u" nIdSubtipoProductoServicio, nIdProveedor, nIdTipoEspecie, nBi_1, nBi_2, nBi_3,"
            u" nPorcIpto, nPvd) VALUES"
            u" (1, 1, 1, 1, '1234', 'Vacuna Rabia', 'Dosis anual', 1, 11, 9001, 9101, 10, 20,"
            u" 30, 21, 5),"
            u" (2, 1, 1, 1, '123', 'Vacuna Moquillo', 'Cachorros', 1, 12, 9001, NULL, 12, 0, 0,"
            u" 21, 6),"
            u" (3, 1, 0, 0, 'S-1', 'Consulta general', '', 2, 21, NULL, NULL, 30, 0, 0, 0, 0),"
            u" (4, 1, 1, 0, 'A1', 'Antiparasitario', '', 3, 31, 9002, NULL, 8, 0, 0, 10, 3),"
            u" (5, 1, 1, 0, 'P5', 'Pienso premium', '', 3, 31, NULL, NULL, 0, 0, 0, 0, 0),"
            u" (6, 1, 1, 0, 'Q6', 'O`Neil champú', '', 3, 31, NULL, NULL, 0, 0, 0, 0, 0),"
            u" (7, 1, 1, 0, 'B7', 'Back\\\\slash', '', 3, 31, NULL, NULL, 0, 0, 0, 0, 0),"
            u" (8, 1, 1, 0, 'L8', 'Pipe|Line', '', 3, 31, NULL, NULL, 0, 0, 0, 0, 0),"
            u" (9, 1, 1, 0, 'D9', 'Desparasitación vacuna', '', 3, 31, NULL, NULL, 0, 0, 0, 0,"
            u" 0),"
            u" (10, 0, 1, 0, 'DUP', 'Vacuna vieja', '', 1, 11, NULL, NULL, 0, 0, 0, 0, 0),"
            u" (11, 1, 1, 0, 'DUP', 'Otro', '', 3, 31, NULL, NULL, 0, 0, 0, 0, 0),"
            u" (12, 1, 1, 0, 'C12', 'Collar', '', 3, 31, 9003, NULL, 0, 0, 0, 0, 0),"
            u" (25, 1, 1, 0, 'V25', 'Item veinticinco', '', 3, 31, NULL, NULL, 0, 0, 0, 0, 0)"_s);
    db.exec(u"INSERT INTO productoserviciostock (nIdProductoServicio, nIdSucursal, nStockActual,"
            u" nUltimaCanti) SELECT p.nIdProductoServicio, s.nIdSucursal, 7, 2 FROM"
            u" productoservicio p JOIN (SELECT DISTINCT nIdSucursal FROM sucursal) s"
            u" WHERE p.bProducto = 1"_s);
    db.exec(
        u"INSERT INTO venta (nIdCliente, nIdProductoServicio, dVenta, nUnidades) VALUES"
        u" (0, 1, 20240110, 2), (0, 1, 20240110, 3), (0, 1, 20231201, 1), (0, 2, 20240301, 9)"_s);
    db.exec(u"INSERT INTO productoserviciotraspaso (nIdProductoServicio, dTraspaso, nUnidades)"
            u" VALUES (1, 20240105, 4), (1, 20231105, 8)"_s);
    db.exec(u"INSERT INTO proveedoralbaran (nIdProveedorAlbaran, nIdProveedor, dAlbaranRecibido,"
            u" bStockActualizado) VALUES (1, 9001, 20240201, 1), (2, 9001, 20240301, 0)"_s);
    db.exec(u"INSERT INTO proveedoralbaranitem (nIdProveedorAlbaran, nIdProductoServicio,"
            u" nUnidades) VALUES (1, 1, 6), (2, 1, 7)"_s);
}

} // namespace productstest
