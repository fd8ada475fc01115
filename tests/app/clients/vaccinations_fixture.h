#pragma once

// The vaccinations' tests' rows, put in place of the restored demo's: two clients (one with two
// patients), vaccines with a cadence of 365 days, none and 0, priced with tax and discount or
// without any price, an inactive vaccine and a product that is no vaccine, vaccinations of
// 2023 and 2024 (one already invoiced), an employee linked to the logged user, and empty
// waiting-room, reminder and line tables.

#include "test_server.h"

#include "AA_M.h"
#include "XX_M_Module.h"

#include "controls/forms/Frm.h"
#include "platform/widgets/ui/Form.h"

#include "shell_fixture.h"

#include <QCoreApplication>
#include <QTest>

namespace vaccinationstest {

inline void vaccinationsFixture(testsupport::ScratchDatabase &db)
{
    using namespace Qt::StringLiterals;
    for (const QString &t :
        { u"cliente"_s, u"paciente"_s, u"productoservicio"_s, u"vacunacion"_s, u"recordatorio"_s,
            u"salaespera"_s, u"albaranitem"_s, u"facturaitem"_s, u"empleado"_s })
        db.exec(u"DELETE FROM "_s + t);
    for (const QString &t : { u"vacunacion"_s, u"salaespera"_s })
        db.exec(u"DROP TRIGGER IF EXISTS kvt_fail_"_s + t);
    db.exec(u"INSERT INTO cliente (nIdCliente, sCliente, bActivo, sTelefono1, sTelefono2, sEMail)"
            u" VALUES (1, 'García, Ana', 1, '910000001', '600000001', 'ana@ejemplo.es'),"
            u" (2, 'O''Brien, Pat', 1, '', '', NULL)"_s);
    db.exec(u"INSERT INTO paciente (nIdPaciente, nIdCliente, sPaciente, bActivo) VALUES"
            u" (101, 1, 'Toby', 1), (102, 1, 'Luna', 1), (103, 2, 'Misi', 1)"_s);
    db.exec(u"INSERT INTO productoservicio (nIdProductoServicio, sProductoServicio, bActivo,"
            u" bVacuna, nCadencia, nBi_1, nPorcIpto, nPorcDescuento) VALUES"
            u" (201, 'Rabia', 1, 1, 365, 100, 21, 10),"
            u" (202, 'Moquillo', 1, 1, NULL, NULL, NULL, NULL),"
            u" (203, 'Parvovirus', 1, 1, 0, 33.3333, 21, 7.5),"
            u" (204, 'Antigua', 0, 1, 30, 10, 21, 0),"
            u" (205, 'Consulta', 1, 0, 0, 30, 21, 0)"_s);
    db.exec(u"INSERT INTO vacunacion (nIdVacunacion, nIdPaciente, nIdProductoServicio, dVacunado,"
            u" dProximaVacuna, nIdRecordatorio, nIdFactura, nIdFacturaItem, nIdAlbaranItem, sSerie)"
            u" VALUES (1001, 101, 201, 20240115, 20250114, 0, 0, 0, 0, 'L-1'),"
            u" (1002, 102, 202, 20240210, 0, 0, 0, 0, 0, ''),"
            u" (1003, 103, 201, 20240301, 20250301, 0, 0, 0, 0, ''),"
            u" (1004, 101, 203, 20231201, 20231201, 0, 55, 0, 0, '')"_s);
    db.exec(u"INSERT INTO empleado (nIdEmpleado, sEmpleado, bActivo, nIdUsuario) VALUES"
            u" (7, 'Marta', 1, 3)"_s);
}

// The loaded window of class T once its first activation has run.
template <typename T> T *activated(int timeoutMs = 5000)
{
    T *found = nullptr;
    (void)QTest::qWaitFor(
        [&found] {
            found = shelltest::activatedForm<T>();
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

template <typename T> bool isLoaded()
{
    return shelltest::loadedForm<T>() != nullptr;
}

using shelltest::settle;

} // namespace vaccinationstest
