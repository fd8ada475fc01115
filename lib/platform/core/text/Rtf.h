#pragma once

#include <QByteArray>
#include <QByteArrayView>

class QTextDocument;

// Rich text as the rich text box reads and writes it: RTF to and from a QTextDocument.
//
// What is read: \rtf1 \ansi \ansicpgN \deffN; the font table (\fN and the name up to ";")
// and the colour table (\redN \greenN \blueN, entries ended by ";", the first one empty for
// the automatic colour); \b \i \ul (with a 0 to turn them off) \ulnone \plain \fN \fsN \cfN;
// \pard \ql \qr \qc \qj; \par \line \tab; \'xx in the document's code page; \uN with \ucN
// (the N characters after \uN are its stand-in and are passed over); the escaped \\ \{ \};
// {\pict ...} with \pngblip or \jpegblip (\picwN \pichN \picwgoalN \pichgoalN \picscalexN
// \picscaleyN, the picture as hex digits or after \binN), also inside {\*\shppict} (its
// {\nonshppict} twin left out) and as the "pib" property of {\*\shpinst}; metafiles and
// device bitmaps, which cannot be drawn here, are kept as they came and shown as a frame of
// their size (a device-independent bitmap is drawn); tables (\trowd \trleftN \cellxN \intbl
// \cell \row, a nested cell as a paragraph) as QTextTable; \sect as a paragraph end; the
// Symbol font's bullet as U+2022. Every other control word and symbol is passed over, other
// {\* ...} groups and the destinations that hold no text of the document (style sheet,
// information, headers and footers, objects) are left out whole. A damaged text (braces that do not
// match, a cut file, \binN longer than what is left) gives what can be read; nothing is read past
// the end. Bytes that do not start with "{\rtf" are read as plain Windows-1252 text.
//
// What is written: the same words, nothing else; the font and colour tables of what the
// text uses, one paragraph per block ending in \par and a line break, characters outside
// printable ASCII as \'xx (Windows-1252) or \uN with "?" (\uc1), pictures as PNG or JPEG
// (a kept one as it came), tables as rows of \trowd, \cellx, \intbl paragraphs, \cell and
// \row.
namespace platform::rtf {

// Replaces the document's content (and its pictures) with what the RTF holds.
void read(QByteArrayView rtf, QTextDocument &doc);
QByteArray write(const QTextDocument &doc);

// True when the bytes start (after blanks) with "{\rtf".
bool isRtf(QByteArrayView bytes);

} // namespace platform::rtf
