#pragma once

#include "ReportTemplate.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace platform {
class ReportPrinter;
namespace ado {
class Recordset;
}
} // namespace platform

namespace Kivora::Reports {

// The rows of one section's statement, fetched before anything is drawn.
struct Rows
{
    QStringList names;
    QList<QVariantList> rows;

    static Rows of(platform::ado::Recordset &rs);
    int column(const QString &name) const; // -1 when the result has none (any case)
};

// What the renderer asks of the program: the translation of fixed texts, the formatting of
// values and a line in the error log.
struct Services
{
    std::function<QString(const QString &)> translate;
    std::function<QString(const QVariant &, int decimals)> amount;
    std::function<QString(const QVariant &)> amountInWords;
    std::function<QString(const QVariant &)> date;
    std::function<void(const QString &)> log;
};

struct Filling
{
    QHash<QString, Rows> rows; // by section name, lower-cased
    QHash<QString, QString> labels; // by label name, lower-cased
};

// The barcode of code: EAN-13 for 12 digits, or 13 with a right check digit; Code 128 for
// anything else. One pixel per module, no smoothing; a null image when it cannot be drawn.
QImage barcodeImage(const QString &code);
// The EAN-13 check digit of 12 digits.
int ean13CheckDigit(const QString &twelveDigits);

// Draws the filled template as a new document into the printer.
void render(platform::ReportPrinter &vp, const Template &t, const Filling &filling,
    const Services &services);

} // namespace Kivora::Reports
