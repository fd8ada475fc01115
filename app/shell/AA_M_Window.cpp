// The main window is made here, so only what makes or runs it includes AA_F.h.
#include "AA_F.h"
#include "AA_M.h"
#include "AA_M_Internal.h"

namespace Kivora::AA_M {

AA_F &mainWindow()
{
    std::unique_ptr<QWidget> &main = mainWindowSlot();
    if (!main)
        main = std::make_unique<AA_F>();
    return static_cast<AA_F &>(*main);
}

Shell &shell()
{
    return mainWindow();
}

bool hasMainWindow()
{
    return mainWindowSlot() != nullptr;
}

} // namespace Kivora::AA_M
