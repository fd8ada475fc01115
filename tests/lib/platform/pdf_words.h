#pragma once

// Reading a PDF back as the words on its pages, with their boxes in twips, through
// pdftotext -bbox (poppler-utils).

#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>

namespace pdftest {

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
    QStringList lines() const
    {
        QList<Word> sorted = words;
        std::stable_sort(sorted.begin(), sorted.end(),
            [](const Word &a, const Word &b) { return a.box.top() < b.box.top(); });
        QList<QList<Word>> rows;
        for (const Word &w : sorted) {
            if (!rows.isEmpty()
                && std::abs(rows.back().front().box.top() - w.box.top()) < w.box.height() / 3)
                rows.back().append(w);
            else
                rows.append({ w });
        }
        QStringList out;
        for (QList<Word> &row : rows) {
            std::stable_sort(row.begin(), row.end(),
                [](const Word &a, const Word &b) { return a.box.left() < b.box.left(); });
            QStringList texts;
            for (const Word &w : row)
                texts.append(w.text);
            out.append(texts.join(QLatin1Char(' ')));
        }
        return out;
    }
    // The first word with this text, or an empty box.
    Word find(const QString &text, int skip = 0) const
    {
        for (const Word &w : words) {
            if (w.text == text && skip-- == 0)
                return w;
        }
        return {};
    }
};

inline QString unescape(QString s)
{
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    s.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    s.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return s;
}

inline QList<PdfPage> readPdf(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), path, QStringLiteral("-") });
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        qWarning("pdftotext failed: %s", p.readAllStandardError().constData());
        return {};
    }
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression pageRe(
        QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">(.*?)</page>"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression wordRe(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                       "yMax=\"([0-9.]+)\">(.*?)</word>"));
    QList<PdfPage> pages;
    auto it = pageRe.globalMatch(html);
    while (it.hasNext()) {
        const auto pm = it.next();
        PdfPage page;
        page.size = QSizeF(pm.captured(1).toDouble() * 20, pm.captured(2).toDouble() * 20);
        auto wit = wordRe.globalMatch(pm.captured(3));
        while (wit.hasNext()) {
            const auto wm = wit.next();
            const QPointF tl(wm.captured(1).toDouble() * 20, wm.captured(2).toDouble() * 20);
            const QPointF br(wm.captured(3).toDouble() * 20, wm.captured(4).toDouble() * 20);
            page.words.append({ unescape(wm.captured(5)), QRectF(tl, br) });
        }
        pages.append(page);
    }
    return pages;
}

} // namespace pdftest
