#pragma once

// The patient record's rows beside the restored demo's.

#include "test_server.h"

namespace clientstest {

using namespace Qt::StringLiterals;

// Test rows beside the demo's (three clients, three patients, nine species, 51 breeds, two
// employees, eight products): an active and an inactive owner, patients 42 and 43, two species
// with one breed, an employee with a mobile, consultations of patient 42 and products of
// every kind.
inline void patientFixture(testsupport::ScratchDatabase &db)
{
    db.exec(u"DROP TRIGGER IF EXISTS paciente_falla"_s);
    for (const char *sql : {
             "DELETE FROM paciente WHERE nIdPaciente > 3",
             "DELETE FROM cliente WHERE nIdCliente > 3",
             "DELETE FROM tipoespecie WHERE nIdTipoEspecie > 9",
             "DELETE FROM tiporaza WHERE nIdTipoRaza > 51",
             "DELETE FROM empleado WHERE nIdEmpleado > 2",
             "DELETE FROM productoservicio WHERE nIdProductoServicio > 8",
             "DELETE FROM consulta",
             "DELETE FROM peso",
             "DELETE FROM pacienteblob",
             "DELETE FROM pacientedescblob",
         })
        db.exec(QString::fromUtf8(sql));
    db.exec(u"INSERT INTO cliente (nIdCliente, sCliente, bActivo) VALUES"
            u" (901, 'Activo, Ana', 1), (902, 'Inactivo, Luis', 0)"_s);
    db.exec(u"INSERT INTO tipoespecie (nIdTipoEspecie, sTipoEspecie) VALUES"
            u" (901, 'Especie Uno'), (902, 'Especie Dos'), (903, 'Equine')"_s);
    db.exec(u"INSERT INTO tiporaza (nIdTipoRaza, nIdTipoEspecie, sTipoRaza) VALUES"
            u" (901, 901, 'Raza Uno')"_s);
    db.exec(u"INSERT INTO empleado (nIdEmpleado, sEmpleado, bActivo, sTelefono2) VALUES"
            u" (901, 'Enfermera Test', 1, '600900900')"_s);
    db.exec(u"INSERT INTO paciente (nIdPaciente, nIdCliente, sPaciente, bActivo, sSexo, sChip,"
            u" nIdTipoEspecie, nIdTipoRaza, nIdClinicaRef, dUltimaVisita) VALUES"
            u" (42, 901, 'Toby', 1, 'Macho', 'A1', 901, 901, 0, 20240310),"
            u" (43, 901, 'Nube', 1, 'Female', '', 0, 0, 0, NULL)"_s);
    db.exec(
        u"INSERT INTO consulta (nIdPaciente, dConsulta) VALUES (42, 20240105), (42, 20240310)"_s);
    db.exec(u"INSERT INTO peso (nIdPeso, nIdPaciente, dPeso, nPeso, sObservaciones) VALUES"
            u" (1, 42, 20240105, 12.5, 'primera'), (2, 43, 20240105, 3, 'otra')"_s);
    db.exec(u"INSERT INTO productoservicio (nIdProductoServicio, sProductoServicio, bActivo,"
            u" bProducto) VALUES (901, 'Amoxicilina Test', 1, 1),"
            u" (902, 'Consulta Test', 1, 0), (903, 'Retirado Test', 0, 1)"_s);
}

} // namespace clientstest
