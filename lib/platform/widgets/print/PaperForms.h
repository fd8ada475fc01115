#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QPrinter;

// Printers and their paper forms. A printer's forms are its own page sizes followed by the
// forms registered for it in the form registry (a file of the user's); sizes are in
// thousandths of a millimetre (210 mm = 210000).
namespace platform::printing {

struct PaperForm
{
    QString name;
    qint32 width = 0;
    qint32 height = 0;
    bool builtIn = false; // one of the printer's own sizes, which cannot be deleted
};

// The installed printers' names, in the system's order.
QStringList printerNames();
bool printerExists(const QString &printer);

// The printer's forms; none when there is no such printer.
std::optional<QList<PaperForm>> forms(const QString &printer);
// Registers a form for the printer. False when there is no such printer, when the printer
// already has a form of that name (exact), or for an empty name, a name with control
// characters or a size that is not positive.
bool addForm(const QString &printer, const QString &name, qint32 width, qint32 height);
// Removes a registered form; false when the printer has no registered form of that name.
bool deleteForm(const QString &printer, const QString &name);

// The registry file: by default "PaperForms.ini" in the user's config folder, under the
// organisation's name (or "platform"). Tests point it at a temporary file.
void setFormStorePath(const QString &path);
QString formStorePath();

// The printer the program prints through: at first the system's default printer.
QPrinter &currentPrinter();
QString currentPrinterName();
// Makes the printer of that exact name the current printer; false (and no change) when there
// is none.
bool setCurrentPrinter(const QString &printer);
// Sets the current printer's paper to the form (its name is cut to 32 characters, as the
// printer settings hold it).
void applyForm(const PaperForm &form);

struct NewPrinter
{
    QString name;
    QString driver; // a model name of the printing system, or the path of a .ppd file
    QString port; // a device address (socket://host, usb://...) or LPT1:, COM1:
    QString server; // empty: this computer
    QString comment;
    QString location;
    QString shareName; // not empty: the printer is shared
};
// Installs the printer through the printing system (lpadmin with an argument list). Returns
// the empty text on success, otherwise the system's reason.
QString addPrinter(const NewPrinter &printer);

} // namespace platform::printing
