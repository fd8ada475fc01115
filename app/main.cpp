#include "AA_M.h"
#include "AB_F.h"
#include "XX_M_Module.h"

int main(int argc, char **argv)
{
    // The windows the launcher opens by key.
    Kivora::XX_M_Module::registerWindow(
        QStringLiteral("acercade"), [] { return new Kivora::AB_F(); });
    return Kivora::AA_M::run(argc, argv);
}
