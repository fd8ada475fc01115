#pragma once

// The messaging tests' rows, put in place of the restored demo's: clients, suppliers and
// employees with and without mobiles and e-mail addresses (an apostrophe, brackets, a
// backslash and an arrow in names; blanks in a number; an inactive client), a client with two
// active patients, one with only an inactive one; the second user of the demo (not a master);
// a second branch; the SMS accounts of both branches.

#include "test_server.h"

namespace messagingtest {

inline void messagingFixture(testsupport::ScratchDatabase &db, const QString &smsUser,
    const QString &smsPassword, const QString &sender)
{
    using namespace Qt::StringLiterals;
    for (const QString &t : { u"cliente"_s, u"paciente"_s, u"proveedor"_s, u"empleado"_s, u"sms"_s,
             u"correoelectronico"_s, u"vacunacion"_s, u"facturaitem"_s })
        db.exec(u"DELETE FROM "_s + t);
    db.exec(u"INSERT INTO cliente (nIdCliente, sCliente, bActivo, sTelefono2, sEMail) VALUES"
            u" (5, 'Ana O''Brien [x]', 1, '600 11 22 33', 'ana@ejemplo.es'),"
            u" (6, 'Luis \\\\ -> Pérez', 1, '611223344', 'luis@ejemplo.es'),"
            u" (7, 'Sin Móvil', 1, '', 'sin@ejemplo.es'),"
            u" (8, 'Baja, Clara', 0, '622000000', 'baja@ejemplo.es'),"
            u" (9, 'Zoe Rechazada', 1, '699999999', ''),"
            u" (10, 'Inactivos, Pepe', 1, '633000000', 'pepe@ejemplo.es')"_s);
    db.exec(u"INSERT INTO paciente (nIdPaciente, nIdCliente, sPaciente, bActivo) VALUES"
            u" (51, 5, 'Toby', 1), (52, 5, 'Luna', 1), (61, 6, 'Rex', 1), (71, 7, 'Misi', 1),"
            u" (101, 10, 'Viejo', 0)"_s);
    db.exec(u"INSERT INTO proveedor (nIdProveedor, sProveedor, bActivo, sTelefono2) VALUES"
            u" (1, 'Piensos Norte', 1, '611000001'), (2, 'Vacunas Sur', 1, ''),"
            u" (3, 'Cerrado SA', 0, '611000003')"_s);
    db.exec(u"INSERT INTO empleado (nIdEmpleado, sEmpleado, bActivo, sTelefono2) VALUES"
            u" (1, 'Marta', 1, '622000001'), (2, 'Antiguo', 0, '622000002'),"
            u" (3, 'Sin Teléfono', 1, NULL)"_s);
    db.exec(u"DELETE FROM sucursal WHERE nIdSucursal = 2"_s);
    db.exec(u"INSERT INTO sucursal (nIdSucursal, sNombreSucursal, bCentral) VALUES"
            u" (2, 'Norte', 0)"_s);
    db.exec(u"UPDATE sucursal SET sSmsUsr = '"_s + smsUser + u"', sSmsPwd = '"_s
        + QString(smsPassword).replace(u"\\"_s, u"\\\\"_s).replace(u"'"_s, u"''"_s)
        + u"', sSmsRemitente = '"_s + sender + u"' WHERE nIdSucursal = 1"_s);
}

} // namespace messagingtest
