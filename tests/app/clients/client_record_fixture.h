#pragma once

// The client record's rows, put in place of the restored demo's: three clients (one inactive,
// one referred by another), their patients, two invoices of client 1 (one with two payments,
// one without, with a line), two delivery notes (one with two payments, one without) and
// consultations of two patients of client 1 and of a patient of client 2.

#include "test_server.h"

namespace clientstest {

inline void clientRecordFixture(testsupport::ScratchDatabase &db)
{
    using namespace Qt::StringLiterals;
    for (const QString &t : { u"cliente"_s, u"paciente"_s, u"factura"_s, u"albaran"_s, u"cobro"_s,
             u"consulta"_s, u"facturaitem"_s })
        db.exec(u"DELETE FROM "_s + t);
    db.exec(u"DROP TRIGGER IF EXISTS cliente_refuse"_s);
    db.exec(u"UPDATE sucursal SET sPoblacionPorDefecto='Alcalá de Henares',"
            u" sProvinciaPorDefecto='Madrid', sMonedaPorDefecto='euro'"_s);
    db.exec(u"INSERT INTO cliente (nIdCliente, sCliente, sDni, bActivo, bGenerico, sEMail,"
            u" nImporteEmitido, nImporteCobrado, nImporteSaldo, dUltimoCobro, nIdReferente,"
            u" nPvpUtilizado, sLenguajeCartas, nIdUsuario, nIdTipoCliente, bAvisoDeuda, dAlta)"
            u" VALUES"
            u" (1, 'García, Ana', '11111111H', 1, 0, 'ana@ejemplo.es', 150, 50, -100, 20240110,"
            u" NULL, 1, 'Español', 1, 1, 1, 20200105),"
            u" (2, 'Ruiz, Pedro', '22222222J', 1, 0, '', 0, 0, 0, NULL, 1, 2, 'English', 1, 2,"
            u" 0, 20210301),"
            u" (3, 'Baja, Clara', '33333333P', 0, 0, '', 0, 0, 0, NULL, NULL, 1, 'Español', 1,"
            u" 1, 1, 20220102)"_s);
    db.exec(u"ALTER TABLE cliente AUTO_INCREMENT=10"_s);
    db.exec(u"INSERT INTO paciente (nIdPaciente, nIdCliente, sPaciente, bActivo) VALUES"
            u" (101, 1, 'Toby', 1), (102, 1, 'Luna', 1), (103, 2, 'Rex', 1)"_s);
    db.exec(u"INSERT INTO factura (nIdFactura, sFactura, dFactura, nIdCliente, nIdTipoSerie,"
            u" nTotal) VALUES (501, 'F-501', 20240105, 1, 1, 100), (502, 'F-502', 20240106, 1,"
            u" 2, 50), (503, 'F-503', 20240106, 2, 1, 70)"_s);
    db.exec(u"INSERT INTO facturaitem (nIdFactura, sConclusion, nUnidades, nPvp, nBaseImp,"
            u" nPorcIpto, nImpuestos, nTotal) VALUES (501, 'Consulta', 1, 100, 100, 0, 0, 100)"_s);
    db.exec(u"INSERT INTO albaran (nIdAlbaran, sAlbaran, dAlbaran, nIdCliente, sFactura,"
            u" nTotal) VALUES (601, 'A-601', 20240107, 1, '', 80), (602, 'A-602', 20240108, 1,"
            u" 'F-501', 40)"_s);
    db.exec(u"INSERT INTO cobro (nIdCobro, nIdFactura, nIdAlbaran, nIdCliente, dCobro, nImporte)"
            u" VALUES (1, 501, 0, 1, 20240110, 30), (2, 501, 0, 1, 20240111, 20),"
            u" (3, 0, 602, 1, 20240110, 15), (4, 0, 602, 1, 20240112, 25)"_s);
    db.exec(u"INSERT INTO consulta (nIdConsulta, nIdPaciente, nIdCliente, dConsulta,"
            u" sObservaciones) VALUES (701, 102, 1, 20240108, 'Revisión anual'),"
            u" (702, 101, 1, 20240109, 'Vacuna'), (703, 103, 2, 20240109, 'Otra')"_s);
}

} // namespace clientstest
