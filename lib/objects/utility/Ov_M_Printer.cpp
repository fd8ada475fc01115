#include "objects/utility/Ov_M_Printer.h"

#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/print/PaperForms.h"

namespace OvObjects::Ov_M_Printer {

void Prn_AddNewPrinter(const QString &PrinterName, const QString &Driver, const QString &Port,
    const QString &Server, const QString &Comment, const QString &PhysicalLocation,
    const QString &ShareName)
{
    const QString reason = platform::printing::addPrinter(
        { PrinterName, Driver, Port, Server, Comment, PhysicalLocation, ShareName });
    if (!reason.isEmpty())
        platform::ui::MsgBox(QStringLiteral("Error :") + reason, platform::ui::vbOKOnly);
}

bool Prn_PrinterExist(const QString &PrinterName)
{
    return platform::printing::printerExists(PrinterName);
}

} // namespace OvObjects::Ov_M_Printer
