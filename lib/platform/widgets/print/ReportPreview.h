#pragma once

#include <QAbstractScrollArea>
#include <QPointer>

// A page view of a ReportPrinter's document: the pages one below the other on a grey
// ground, at a zoom in percent of their printed size or fitted to the view.
namespace platform {

class ReportPrinter;

class ReportPreview final : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum ZoomMode : int { zmPercentage = 0, zmPageWidth = 1, zmWholePage = 2 };

    explicit ReportPreview(QWidget *parent = nullptr);

    void setDocument(ReportPrinter *printer);
    ReportPrinter *document() const { return m_printer; }

    int Zoom() const { return m_zoom; } // percent, in zmPercentage
    void setZoom(int percent);
    int ZoomMode() const { return m_mode; }
    void setZoomMode(int mode);

    int PreviewPage() const; // the page in the middle of the view, from 1
    void setPreviewPage(int page);

    // Device pixels per twip at the present zoom.
    double scale() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout();
    void followZoomMode(int mode);
    QSizeF largestPage() const;

    QPointer<ReportPrinter> m_printer;
    int m_zoom = 100;
    int m_mode = zmPageWidth;
    QList<double> m_pageTops; // pixels, from the top of the scrolled area
};

} // namespace platform
