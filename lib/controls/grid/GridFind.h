#pragma once

#include "controls/OvControlsExport.h"

#include <QString>
#include <QVariant>

// What the grid's find looks for in a column: the user's text read once by the column's type
// code, then compared with each stored value in memory. No statement text is made of it.
namespace OvControls::GridFind {

class OVCONTROLS_EXPORT Criterion final
{
public:
    // text as the user typed it. Text columns (t, c, s) compare without regard to case: the
    // value begins with the text, contains it (internalWords) or equals it (completeWord,
    // which wins). k: "0" and "no" look for 0, anything else for 1. d and l: the date as its
    // stored number, h the time; the other codes the number, a decimal comma accepted and a
    // text that is no number reading 0. "'", "%" and "_" are plain characters.
    Criterion(int typeCode, const QString &text, bool completeWord, bool internalWords);

    // Whether a stored value (as the recordset gives it) matches; Null never does.
    bool matches(const QVariant &value) const;
    // The criterion in words, for an error report.
    QString describe() const;

private:
    enum class Mode { Begins, Contains, Equals, Number };
    Mode m_mode;
    QString m_text;
    double m_number = 0;
};

} // namespace OvControls::GridFind
