#pragma once

#include <QString>
#include <QtGlobal>

class QTextEdit;

namespace Kivora {

// The stored form of the consultations' rich text (consulta.rDetalle and the text templates):
// the RTF with every comma written as "<comma>". Readers put the commas back; a row stored
// without them reads the same.
namespace CnsRichText {
QString toStored(const QString &rtf);
QString fromStored(const QString &stored);
// The stored text into an editor, as its RTF (plain text when it is none).
void setEditorText(QTextEdit *editor, const QString &stored);
// The editor's RTF, as the editor writes it.
QString editorRtf(const QTextEdit *editor);
// Whether bytes of stored text fit the column, as the server defines it now.
bool fitsColumn(const QString &table, const QString &column, qint64 bytes);
// The refusal of a text longer than its column: an error box, nothing written.
void refuseTooLong();
} // namespace CnsRichText

} // namespace Kivora
