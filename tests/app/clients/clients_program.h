#pragma once

// The program as the clients tests start it: fresh, on an installation of the database,
// logged in as cnavarro, the list loading at its opening without search as you type or a
// limit on its results. The test adds its own settings, then shows the main window.

#include "AA_M.h"
#include "shell_fixture.h"

namespace clientstest {

inline std::unique_ptr<testsupport::Installation> startProgram(const QString &database)
{
    shelltest::resetProgram();
    auto inst = shelltest::installation(database);
    if (!shelltest::logIn(*inst, 3, QStringLiteral("cnavarro")))
        return nullptr;
    Kivora::AA_M::State &s = Kivora::AA_M::g();
    s.bBusquedaDinamica = false;
    s.bListarAlInicio = true;
    s.bResultadosLimitados = false;
    return inst;
}

} // namespace clientstest
