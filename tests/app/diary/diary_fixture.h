#pragma once

// The diary's tests: the demo's groups and subject types, a client with a patient, and
// events for the cases of the week load, in the test's copy of the demo database; and the
// opening of the diary window as the launcher opens it.

#include "shell_fixture.h"
#include "test_server.h"

#include "AA_F.h"
#include "AA_M.h"
#include "DI_F.h"
#include "XX_M_Module.h"

#include "controls/forms/Frm.h"
#include "platform/widgets/calendar/DatePicker.h"
#include "platform/widgets/ui/Form.h"

#include <QCoreApplication>
#include <QTest>

namespace diarytest {

using namespace Qt::StringLiterals;

// Events, all of group 1 (shown) and branch 1 unless said:
//  1 07/03/2011 without a time to 24:00      2 9:30:00 to 10:00      3 25:10 to 10:75
//  4 28/02/2011 to 02/03/2011 (several days) 5 private, with client and patient
//  6 branch 2                                7 empty start           8 unreadable start
//  9 a week of 2024, group 2 (hidden)       10 25/03/2011, in the month grid only
inline void eventsFixture(testsupport::ScratchDatabase &db)
{
    db.exec(u"DELETE FROM dietarioevento"_s);
    db.exec(u"DELETE FROM paciente WHERE nIdPaciente = 90002"_s);
    db.exec(u"DELETE FROM cliente WHERE nIdCliente = 90001"_s);
    db.exec(
        u"INSERT INTO cliente (nIdCliente, sCliente, bActivo) VALUES (90001, 'Ruiz, Ana', 1)"_s);
    db.exec(u"INSERT INTO paciente (nIdPaciente, nIdCliente, sPaciente, bActivo)"
            u" VALUES (90002, 90001, 'Toby', 1)"_s);
    db.exec(u"UPDATE tipogrupodietario SET bMostrar = IF(nIdTipoGrupoDietario = 1, 1, 0)"_s);
    db.exec(u"INSERT INTO dietarioevento (nIdDietarioEvento, nIdSucursal, nIdEmpleado, nIdCliente,"
            u" nIdPaciente, sInicio, sFin, sAsunto, mDescripcion, bPrivado, nIdTipoAsuntoDietario,"
            u" nIdTipoGrupoDietario, nEstado, nImportancia, sIconos) VALUES"
            u" (1, 1, 0, 0, 0, '07/03/2011', '07/03/2011 24:00', 'Todo', 'd1', 0, 1, 1, 0, 0, ''),"
            u" (2, 1, 0, 0, 0, '07/03/2011 9:30:00', '07/03/2011 10:00', 'Nueve', 'd2', 0, 2, 1,"
            u"  0, 0, ''),"
            u" (3, 1, 0, 0, 0, '07/03/2011 25:10', '07/03/2011 10:75', 'Mala hora', '', 0, 1, 1,"
            u"  0, 0, ''),"
            u" (4, 1, 0, 0, 0, '28/02/2011 10:00', '02/03/2011 11:00', 'Congreso', '', 0, 3, 1,"
            u"  0, 0, ''),"
            u" (5, 1, 1, 90001, 90002, '07/03/2011 11:00', '07/03/2011 11:30', 'Privada',"
            u"  'secreto', 1, 1, 1, 0, 0, ''),"
            u" (6, 2, 0, 0, 0, '07/03/2011 12:00', '07/03/2011 12:30', 'Otra sucursal', '', 0, 1,"
            u"  1, 0, 0, ''),"
            u" (7, 1, 0, 0, 0, '', '07/03/2011 13:00', 'Sin inicio', '', 0, 1, 1, 0, 0, ''),"
            u" (8, 1, 0, 0, 0, '07/03/2011 ab:cd', '07/03/2011 13:00', 'Ilegible', '', 0, 1, 1,"
            u"  0, 0, ''),"
            u" (9, 1, 0, 0, 0, '05/03/2024 10:00', '05/03/2024 10:30', 'Oculta', '', 0, 1, 2, 0,"
            u"  0, ''),"
            u" (10, 1, 0, 0, 0, '25/03/2011 10:00', '25/03/2011 10:30', 'Mes', '', 0, 1, 1, 0,"
            u"  0, '')"_s);
}

using shelltest::settle;

// Opens the diary through the launcher and waits for its first activation; none when it
// did not open.
inline Kivora::DI_F *openDiary(const QString &param = {})
{
    Kivora::XX_M_Module::ShellMod(u"dietario"_s, param);
    settle();
    Kivora::DI_F *w = Kivora::DI_F::instance();
    if (!w)
        return nullptr;
    if (!QTest::qWaitFor(
            [w] { return w->frm()->FormCurrentState() == OvControls::fcs_Activated; }, 5000))
        return nullptr;
    return w;
}

} // namespace diarytest
