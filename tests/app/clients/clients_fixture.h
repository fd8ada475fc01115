#pragma once

// The clients and patients of the list's and the quick search's tests, put in place of the
// restored demo's: a grave accent where a typed apostrophe went, a backslash and a "|" in names,
// "12 Gatos" beside the client with id 12, inactive clients and patients, a generic client, a
// debtor, clients registered on 1 and 2 January 1951, codes, chips, passports and a client without
// patients.

#include "test_server.h"

namespace clientstest {

inline void clientsFixture(testsupport::ScratchDatabase &db)
{
    using namespace Qt::StringLiterals;
    for (const QString &t : { u"cliente"_s, u"paciente"_s })
        db.exec(u"DELETE FROM "_s + t);
    db.exec(u"INSERT INTO cliente (nIdCliente, sCliente, sDni, bActivo, bGenerico,"
            u" nImporteSaldo, dAlta, sCodigo, sPoblacion, sTelefono1) VALUES"
            u" (1, 'García, Ana', '11111111H', 1, 0, 0, 20200105, 'A-1', 'Madrid', '910000001'),"
            u" (2, 'O`Brien, Pat', '22222222J', 1, 0, 0, 20210301, '', 'Lugo', ''),"
            u" (3, 'a\\\\b Sierra', '', 1, 0, 0, 20210302, '', 'Lugo', ''),"
            u" (4, '12 Gatos', '', 1, 0, 0, 20220101, '', 'Soria', ''),"
            u" (5, 'Baja, Clara', '', 0, 0, 0, 20220102, '', 'Soria', ''),"
            u" (6, 'Genérico Caja', '', 1, 1, 0, 20220103, '', '', ''),"
            u" (7, 'Deudor, Luis', '', 1, 0, -50, 20220104, '', '', ''),"
            u" (8, 'Antiguo, Juan', '', 1, 0, 0, 19510101, '', '', ''),"
            u" (9, 'Nuevo, Eva', '', 1, 0, 0, 19510102, '', '', ''),"
            u" (10, 'Pipe|Line [x]', '', 1, 0, 0, 20230101, 'B|2', '', ''),"
            u" (11, '100% Ana', '', 1, 0, 0, 20230102, '', '', ''),"
            u" (12, 'Ruiz, Pedro', '12345678Z', 1, 0, 0, 20230103, '', '', ''),"
            u" (25, 'Sin Mascota', '', 1, 0, 0, 20230104, '', '', ''),"
            u" (14, 'Tomasa Atom', '', 1, 0, 0, 20230105, '', '', '')"_s);
    db.exec(u"INSERT INTO paciente (nIdPaciente, nIdCliente, sPaciente, bActivo, sChip,"
            u" sPasaporte, dAlta, bReproduccion, bEsterilizado, sSexo) VALUES"
            u" (101, 1, 'Toby', 1, '900001', 'P-1', 20200110, 0, 1, 'Macho'),"
            u" (102, 1, 'Luna', 1, '', '', 20200111, 1, 0, 'Female'),"
            u" (103, 2, 'Misi', 1, '', '', 20210310, 0, 0, 'Hembra'),"
            u" (104, 12, 'Rex', 1, '', '', 20230110, 0, 0, 'Macho'),"
            u" (105, 14, 'Viejo', 0, '', '', 20230111, 0, 0, ''),"
            u" (106, 5, 'Nube', 1, '', '', 20220110, 0, 0, ''),"
            u" (12, 4, 'Doce', 1, '900012', '', 20220111, 0, 0, ''),"
            u" (107, 14, 'Tomás', 1, '', '', 20230112, 1, 0, 'Macho'),"
            u" (108, 14, 'Atom', 1, '', '', 20230113, 0, 0, ''),"
            u" (109, 8, 'Abuelo', 1, '', '', 19510105, 0, 0, ''),"
            u" (110, 3, 'Barra', 1, '', '', 20210311, 0, 0, ''),"
            u" (111, 0, 'Perdido', 1, '', '', 20210312, 0, 0, '')"_s);
}

} // namespace clientstest
