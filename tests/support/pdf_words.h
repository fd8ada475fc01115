#pragma once

// A PDF read back as the words on its pages, with their boxes in twips, through
// pdftotext -bbox (poppler-utils).

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace testsupport {

struct Word
{
    QString text;
    QRectF box; // twips from the page's top left corner
};

struct PdfPage
{
    QSizeF size; // twips
    QList<Word> words;

    // The words on one line (tops within a third of a line), left to right, joined by blanks.
    QStringList lines() const;
    // The first word with this text after skipping as many, or an empty box.
    Word find(const QString &text, int skip = 0) const;
};

// The pages of the file; none when pdftotext cannot read it.
QList<PdfPage> readPdf(const QString &path);

} // namespace testsupport
