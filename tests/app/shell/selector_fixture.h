#pragma once

// The pick-lists' rows, put in place of the restored demo's: clients (one with three patients,
// one of them inactive, one with none; a grave accent where a typed apostrophe went, an
// apostrophe of imported data, a backslash, an arrow and a "%" in names; an inactive one;
// two of one name), a patient without an owner, suppliers, employees, products
// and consultation templates whose ids are 0, empty and 7.

#include "test_server.h"

namespace shelltest {

inline void selectorFixture(testsupport::ScratchDatabase &db)
{
    using namespace Qt::StringLiterals;
    for (const QString &t : { u"cliente"_s, u"paciente"_s, u"proveedor"_s, u"empleado"_s,
             u"productoservicio"_s, u"n_cns_template"_s, u"vacunacion"_s, u"facturaitem"_s })
        db.exec(u"DELETE FROM "_s + t);
    db.exec(u"INSERT INTO cliente (nIdCliente, sCliente, bActivo, sTelefono2, sEMail) VALUES"
            u" (1, 'García, Ana', 1, '600100100', 'ana@ejemplo.es'),"
            u" (2, 'Gardner, Tom', 1, '', NULL),"
            u" (3, 'O`Brien, Pat', 1, '600300300', ''),"
            u" (4, 'Arco -> Iris', 1, '600400400', 'arco@ejemplo.es'),"
            u" (5, 'Baja, Clara', 0, '600500500', ''),"
            u" (6, 'a\\\\b Sierra', 1, NULL, ''),"
            u" (7, 'García, Ana', 1, '600700700', ''),"
            u" (8, '100% Mascotas', 1, '600800800', ''),"
            u" (9, '1000 Patas', 1, '', ''), (10, 'O''Neill, Sam', 1, '', '')"_s);
    db.exec(u"INSERT INTO paciente (nIdPaciente, nIdCliente, sPaciente, bActivo) VALUES"
            u" (11, 1, 'Toby', 1), (12, 1, 'Luna', 1), (13, 1, 'Rex', 0), (14, 3, 'Misi', 1),"
            u" (15, 0, 'Perdido', 1), (16, 5, 'Nube', 1)"_s);
    db.exec(u"INSERT INTO proveedor (nIdProveedor, sProveedor, bActivo, sTelefono2) VALUES"
            u" (1, 'Piensos Norte', 1, '611000001'), (2, 'Vacunas Sur', 1, ''),"
            u" (3, 'Cerrado SA', 0, '611000003')"_s);
    db.exec(u"INSERT INTO empleado (nIdEmpleado, sEmpleado, bActivo, sTelefono2) VALUES"
            u" (1, 'Marta', 1, '622000001'), (2, 'Antiguo', 0, '622000002')"_s);
    db.exec(u"INSERT INTO productoservicio (nIdProductoServicio, sProductoServicio, bActivo,"
            u" nIdTipoProductoServicio) VALUES (2, 'Vacuna rabia', 1, 2), (1, 'Consulta', 1, 1),"
            u" (3, '', 1, 1)"_s);
    db.exec(u"INSERT INTO n_cns_template (inCnsTemplate, txName) VALUES ('0', 'Sin número'),"
            u" ('', 'Vacía'), ('7', 'Revisión')"_s);
}

} // namespace shelltest
