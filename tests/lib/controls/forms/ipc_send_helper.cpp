// A second program that sends one message between windows:
//   ipc_send_helper <window caption> <text>
// Ends with 0 when a window took it, 1 when not.

#include "controls/forms/Ov_M_Form_Ipc.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3)
        return 2;
    return OvControls::Ov_M_Form::Ipc_Send(nullptr, args.at(1), args.at(2)) ? 0 : 1;
}
