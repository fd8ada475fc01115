#pragma once

#include "platform/widgets/print/ReportPage.h"

#include <QList>
#include <QString>

// The few RTF codes a section of a page header or footer may carry: groups in braces, \f<name> for
// a font ("\farial"), \fs<half-points>, \b, \i, \ul (each turned off by a 0, \ulnone too),
// \line and \par for a new line, \tab, \'hh and \uN for a character. Other codes are skipped.
namespace platform::report {

struct Run
{
    TextFont font;
    QString text;
};
using RunLine = QList<Run>;

// The text read into lines of runs, starting from the font base.
QList<RunLine> parseInlineCodes(const QString &text, const TextFont &base);

} // namespace platform::report
