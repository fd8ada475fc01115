#include "pdf_words.h"

#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace testsupport {

namespace {

QString unescape(QString s)
{
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    s.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    s.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return s;
}

} // namespace

QStringList PdfPage::lines() const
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

Word PdfPage::find(const QString &text, int skip) const
{
    for (const Word &w : words) {
        if (w.text == text && skip-- == 0)
            return w;
    }
    return {};
}

QList<PdfPage> readPdf(const QString &path)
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

} // namespace testsupport
