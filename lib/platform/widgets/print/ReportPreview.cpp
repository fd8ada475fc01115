#include "platform/widgets/print/ReportPreview.h"

#include "platform/core/vb/OvError.h"
#include "platform/widgets/print/ReportPage.h"
#include "platform/widgets/print/ReportPrinter.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace platform {

namespace {
constexpr int kGap = 12; // pixels around and between pages
}

ReportPreview::ReportPreview(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    viewport()->setAutoFillBackground(false);
}

void ReportPreview::setDocument(ReportPrinter *printer)
{
    if (m_printer)
        disconnect(m_printer, nullptr, this, nullptr);
    m_printer = printer;
    if (printer) {
        connect(printer, &ReportPrinter::documentChanged, this, &ReportPreview::relayout);
        connect(printer, &QObject::destroyed, this, &ReportPreview::relayout);
        connect(printer, &ReportPrinter::zoomModeChanged, this, &ReportPreview::followZoomMode);
        connect(printer, &ReportPrinter::zoomChanged, this, &ReportPreview::setZoom);
    }
    relayout();
}

void ReportPreview::setZoom(int percent)
{
    if (percent < 5 || percent > 1000)
        throw OvError(
            380, QStringLiteral("Invalid property value"), QStringLiteral("ReportPreview"));
    m_zoom = percent;
    m_mode = zmPercentage;
    relayout();
}

void ReportPreview::setZoomMode(int mode)
{
    if (mode < zmPercentage || mode > zmWholePage)
        throw OvError(
            380, QStringLiteral("Invalid property value"), QStringLiteral("ReportPreview"));
    m_mode = mode;
    relayout();
}

void ReportPreview::followZoomMode(int mode)
{
    if (mode >= zmPercentage && mode <= zmWholePage)
        setZoomMode(mode);
}

QSizeF ReportPreview::largestPage() const
{
    QSizeF largest(11906, 16838);
    if (m_printer && m_printer->PageCount() > 0) {
        largest = QSizeF();
        for (int p = 1; p <= m_printer->PageCount(); ++p)
            largest = largest.expandedTo(m_printer->pageSize(p));
    }
    return largest;
}

double ReportPreview::scale() const
{
    const QSizeF page = largestPage();
    const QSize room = viewport()->size() - QSize(2 * kGap, 2 * kGap);
    switch (m_mode) {
    case zmPageWidth:
        return std::max(0.005, room.width() / page.width());
    case zmWholePage:
        return std::max(
            0.005, std::min(room.width() / page.width(), room.height() / page.height()));
    default:
        return logicalDpiX() / report::kTwipsPerInch * m_zoom / 100.0;
    }
}

int ReportPreview::PreviewPage() const
{
    // The page under the middle of the view: the last page may never reach the top.
    const int middle = verticalScrollBar()->value() + viewport()->height() / 2;
    int page = 1;
    for (qsizetype i = 0; i < m_pageTops.size(); ++i) {
        if (m_pageTops[i] <= middle)
            page = int(i) + 1;
    }
    return page;
}

void ReportPreview::setPreviewPage(int page)
{
    if (page >= 1 && page <= m_pageTops.size())
        verticalScrollBar()->setValue(int(m_pageTops[page - 1]) - kGap);
}

void ReportPreview::relayout()
{
    m_pageTops.clear();
    const double s = scale();
    double top = kGap;
    double widest = 0;
    const int pages = m_printer ? m_printer->PageCount() : 0;
    for (int p = 1; p <= pages; ++p) {
        const QSizeF size = m_printer->pageSize(p) * s;
        m_pageTops.append(top);
        top += size.height() + kGap;
        widest = std::max(widest, size.width());
    }
    const QSize vp = viewport()->size();
    verticalScrollBar()->setPageStep(vp.height());
    verticalScrollBar()->setRange(0, std::max(0, int(top) - vp.height()));
    horizontalScrollBar()->setPageStep(vp.width());
    horizontalScrollBar()->setRange(0, std::max(0, int(widest) + 2 * kGap - vp.width()));
    viewport()->update();
}

void ReportPreview::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void ReportPreview::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), QColor(128, 128, 128));
    if (!m_printer)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double s = scale();
    const int dx = horizontalScrollBar()->value();
    const int dy = verticalScrollBar()->value();
    const int viewWidth = viewport()->width();
    for (qsizetype i = 0; i < m_pageTops.size(); ++i) {
        const QSizeF size = m_printer->pageSize(int(i) + 1) * s;
        const double left = std::max<double>(kGap, (viewWidth - size.width()) / 2) - dx;
        const QRectF pageRect(QPointF(left, m_pageTops[i] - dy), size);
        if (!pageRect.intersects(event->rect()))
            continue;
        painter.fillRect(pageRect.translated(3, 3), QColor(64, 64, 64));
        painter.fillRect(pageRect, Qt::white);
        painter.save();
        painter.translate(pageRect.topLeft());
        painter.setClipRect(QRectF(QPointF(0, 0), size));
        m_printer->paintPage(painter, int(i) + 1, s);
        painter.restore();
    }
}

} // namespace platform
