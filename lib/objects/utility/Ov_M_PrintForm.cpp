#include "objects/utility/Ov_M_PrintForm.h"

#include "platform/widgets/print/PaperForms.h"

#include <exception>

namespace OvObjects::Ov_M_PrintForm {

namespace printing = platform::printing;

namespace {

// The name of the first form of exactly that size, or "".
QString Prt_FormFindBySize(const QList<printing::PaperForm> &forms, qint32 width, qint32 height)
{
    for (const printing::PaperForm &form : forms) {
        if (form.width == width && form.height == height)
            return form.name;
    }
    return {};
}

// Adds a form; the name, or "none" when the printer refuses it.
QString Prt_FormRegister(const QString &printer, qint32 width, qint32 height, const QString &name)
{
    return printing::addForm(printer, name, width, height) ? name : QStringLiteral("none");
}

QString Prt_FormApply(
    const QString &printer, const QString &formName, qint32 width, qint32 height, qint32 hwnd)
{
    Q_UNUSED(hwnd)
    if (!printing::printerExists(printer))
        return {};
    if (!formName.isEmpty())
        Prt_FormRegister(printer, width, height, formName);
    const auto forms = printing::forms(printer);
    if (!forms)
        return {};
    const QString selected = Prt_FormFindBySize(*forms, width, height);
    if (selected.isEmpty())
        return {};
    // The selection goes to the current printer, whichever printer was named.
    printing::applyForm(printing::PaperForm { selected, width, height, false });
    return selected;
}

} // namespace

qint32 Prt_FormGetNumber(const QString &PrinterName, QString FormName)
{
    const auto forms = printing::forms(PrinterName);
    if (!forms)
        return 0;
    for (qsizetype i = 0; i < forms->size(); ++i) {
        if (forms->at(i).name == FormName)
            return qint32(i + 1);
    }
    return 0;
}

qint32 Prt_FormDelete(const QString &sPrinterName, const QString &sFormName)
{
    try {
        printing::deleteForm(sPrinterName, sFormName);
    } catch (const std::exception &) { }
    return 0;
}

QString Prt_FormAdd(const QString &sPrinterName, const QString &sFormName, qint32 nWidth,
    qint32 nHeight, qint32 nHwnd)
{
    try {
        return Prt_FormApply(sPrinterName, sFormName, nWidth, nHeight, nHwnd);
    } catch (const std::exception &) {
        return {};
    }
}

qint32 Prt_FormModify(const QString &sPrinterName, const QString &sFormName, qint32 nWidth,
    qint32 nHeight, qint32 nHwnd)
{
    Prt_FormDelete(sPrinterName, sFormName);
    try {
        Prt_FormApply(sPrinterName, sFormName, nWidth, nHeight, nHwnd);
    } catch (const std::exception &) { }
    return 0;
}

bool Prt_SetPrinterDefault(const QString &sPrinterName)
{
    return printing::setCurrentPrinter(sPrinterName);
}

} // namespace OvObjects::Ov_M_PrintForm
