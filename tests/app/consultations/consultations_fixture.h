#pragma once

// The consultations of the consultations tests, put in place of the restored demo's: one of
// each type with its detail rows and pictures, observations with a quote, a backslash,
// brackets and a percent sign, employees with and without a user and an inactive one, the
// default billing items of cardiology in two groups (one of a deleted product, one with no
// price), and three clients with their patients.

#include "test_server.h"

namespace cnstest {

inline void consultationsFixture(testsupport::ScratchDatabase &db)
{
    using namespace Qt::StringLiterals;
    for (const QString &t :
        { u"consulta"_s, u"cnsgeneralblob"_s, u"cnsanalisis"_s, u"cnshosp"_s, u"cnshospitem"_s,
            u"cnscardiologia"_s, u"cnsdermatologia"_s, u"cnsodontologia"_s, u"cnsoftalmologia"_s,
            u"cnsanalisisidexx"_s, u"consultablob"_s, u"consultafacturacion"_s, u"salaespera"_s,
            u"facturaitem"_s, u"albaranitem"_s, u"i_user_action"_s })
        db.exec(u"DELETE FROM "_s + t);
    db.exec(u"DROP TRIGGER IF EXISTS kvt_fail"_s);
    db.exec(u"DELETE FROM empleado"_s);
    db.exec(u"INSERT INTO empleado (nIdEmpleado, bActivo, nIdUsuario, sEmpleado) VALUES"
            u" (1, 1, 3, 'Ana Vet'), (2, 1, 0, 'Berto Sin Usuario'), (3, 0, 0, 'Carla Baja')"_s);
    db.exec(u"DELETE FROM paciente WHERE nIdPaciente >= 900"_s);
    db.exec(u"DELETE FROM cliente WHERE nIdCliente >= 900"_s);
    db.exec(u"INSERT INTO cliente (nIdCliente, sCliente, bActivo) VALUES"
            u" (900, 'Gómez, Eva', 1), (901, 'Prieto, Luis', 1)"_s);
    db.exec(u"INSERT INTO paciente (nIdPaciente, nIdCliente, sPaciente, bActivo, dUltimaVisita)"
            u" VALUES (910, 900, 'Kira', 1, 20200101), (911, 901, 'Bruno', 1, 20200101),"
            u" (912, 900, 'Nala', 1, 20200101)"_s);
    db.exec(u"INSERT INTO consulta (nIdConsulta, nIdSucursal, nIdTipoConsulta, dConsulta,"
            u" hConsulta, nIdEmpleado, nIdPaciente, nIdCliente, sObservaciones) VALUES"
            u" (1001, 1, 0, 20240105, 930, 1, 910, 900, 'O`Brien visita'),"
            u" (1002, 1, 1, 20240110, 1000, 2, 910, 900, 'a\\\\b control'),"
            u" (1003, 1, 2, 20240115, 1015, 1, 911, 901, '[x] marca'),"
            u" (1004, 1, 3, 20240120, 1100, 0, 911, 901, '100% bien'),"
            u" (1005, 2, 4, 20240201, 1130, 1, 912, 900, 'x abc'),"
            u" (1006, 1, 5, 20240205, 1200, 2, 912, 900, 'axc'),"
            u" (1007, 1, 6, 20240210, 1230, 1, 910, 900, '100 gramos'),"
            u" (1008, 1, 7, 20240215, 1300, 2, 911, 901, 'Obrien')"_s);
    db.exec(u"INSERT INTO cnsgeneralblob (nId, sName, oBlob) VALUES (1001, 'foto', 'x')"_s);
    db.exec(u"INSERT INTO cnsanalisis (nIdConsulta) VALUES (1002), (1002)"_s);
    db.exec(u"INSERT INTO cnshosp (nIdConsulta) VALUES (1003)"_s);
    db.exec(u"INSERT INTO cnshospitem (nIdConsulta) VALUES (1003), (1003)"_s);
    db.exec(u"INSERT INTO cnscardiologia (nIdConsulta, sTos, sMucosas, sPostura) VALUES"
            u" (1004, 'Seca', 'Rosadas', ' De pie ')"_s);
    db.exec(u"INSERT INTO cnsdermatologia (nIdConsulta) VALUES (1005)"_s);
    db.exec(u"INSERT INTO cnsodontologia (nIdConsulta) VALUES (1006)"_s);
    db.exec(u"INSERT INTO cnsoftalmologia (nIdConsulta) VALUES (1007)"_s);
    db.exec(u"INSERT INTO cnsanalisisidexx (nIdConsulta, dTest) VALUES (1008, 20240215)"_s);
    for (int id = 1001; id <= 1008; ++id)
        db.exec(u"INSERT INTO consultablob (nId, sName, oBlob) VALUES (%1, '', 'png')"_s.arg(id));
    db.exec(u"DELETE FROM productoservicio WHERE nIdProductoServicio >= 800"_s);
    db.exec(u"INSERT INTO productoservicio (nIdProductoServicio, sProductoServicio, nBi_1,"
            u" nPorcIpto, bActivo) VALUES (801, 'Ecocardiograma', 10, 21, 1),"
            u" (802, 'Electrocardiograma', NULL, NULL, 1)"_s);
    db.exec(u"INSERT INTO consultafacturacion (nIdTipoConsulta, nIdProductoServicio, sGrupo)"
            u" VALUES (3, 801, 'Pruebas'), (3, 802, 'Pruebas'), (3, 803, 'Otros')"_s);
}

} // namespace cnstest
