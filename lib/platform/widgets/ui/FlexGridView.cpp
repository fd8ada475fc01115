// The grid on the screen: painting its cells, and the keyboard and the mouse as VB events.
#include "platform/widgets/ui/FlexGrid.h"

#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/CellText.h"
#include "platform/widgets/ui/Keys.h"
#include "platform/widgets/ui/OleColor.h"
#include "platform/widgets/ui/Twips.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QPolygon>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace platform {

namespace {

int vbButton(Qt::MouseButtons buttons)
{
    return (buttons.testFlag(Qt::LeftButton) ? 1 : 0) | (buttons.testFlag(Qt::RightButton) ? 2 : 0)
        | (buttons.testFlag(Qt::MiddleButton) ? 4 : 0);
}

Qt::Alignment alignmentOf(int alignment, const QString &text)
{
    // General: numbers as the user's locale writes them go right, anything else left.
    if (alignment == FlexGridModel::kAlignGeneral) {
        const bool number = !text.isEmpty() && platform::vb::ParseNumber(text);
        return Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft);
    }
    static constexpr Qt::AlignmentFlag across[]
        = { Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight };
    static constexpr Qt::AlignmentFlag down[] = { Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom };
    return across[alignment / 3] | down[alignment % 3];
}

// The Marlett symbols a selector column shows, which no other font draws: "8" a triangle
// pointing right, "0" its outline.
bool isMarker(const std::optional<QString> &fontName, const QString &text)
{
    return fontName && fontName->compare(u"Marlett", Qt::CaseInsensitive) == 0
        && (text == u"8" || text == u"0");
}

void drawMarker(QPainter &painter, const QRect &cell, const QColor &color, bool filled)
{
    const int size = std::max(3, std::min(cell.width(), cell.height()) / 2);
    const int half = size / 2;
    const QPoint centre = cell.center();
    const int left = centre.x() - half / 2 - 1;
    const QPolygon triangle({ QPoint(left, centre.y() - half), QPoint(left + half, centre.y()),
        QPoint(left, centre.y() + half) });
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(color);
    painter.setBrush(filled ? QBrush(color) : QBrush(Qt::NoBrush));
    painter.drawPolygon(triangle);
    painter.restore();
}

} // namespace

void FlexGrid::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect view = viewport();
    painter.setClipRect(view.intersected(event->rect()));
    painter.fillRect(view, oleColor(m_backColorBkg));

    std::vector<int> shownRows;
    for (int r = 0; r < std::min(m_fixedRows, rows()); ++r)
        shownRows.push_back(r);
    for (int r = m_topRow; r < rows() && rowY(r) < view.height(); ++r)
        shownRows.push_back(r);
    std::vector<int> shownCols;
    for (int c = 0; c < std::min(m_fixedCols, cols()); ++c)
        shownCols.push_back(c);
    for (int c = m_leftCol; c < cols() && colX(c) < view.width(); ++c)
        shownCols.push_back(c);

    const bool lit = m_highLight == 1 || (m_highLight == 2 && hasFocus());
    const int selTop = std::min(m_row, m_rowSel);
    const int selBottom = std::max(m_row, m_rowSel);
    const int selLeft = m_selectionMode == 1 ? 0 : std::min(m_col, m_colSel);
    const int selRight = m_selectionMode == 1 ? cols() - 1 : std::max(m_col, m_colSel);
    const bool range = m_selectionMode == 1 || m_row != m_rowSel || m_col != m_colSel;
    const QFont gridFont = font();
    painter.setFont(gridFont);
    const QFontMetricsF gridMetrics(painter.font());
    if (painter.device()->logicalDpiY() != m_textWidthsDpi || !(gridFont == m_textWidthsFont)) {
        m_textWidths.clear();
        m_textWidthsFont = gridFont;
        m_textWidthsDpi = painter.device()->logicalDpiY();
    }

    for (const int r : shownRows) {
        for (const int c : shownCols) {
            const QRect cell = cellRect(r, c);
            if (cell.width() == 0)
                continue;
            const bool fixed = r < m_fixedRows || c < m_fixedCols;
            const bool current = r == m_row && c == m_col;
            const bool selected = lit && range && !fixed && r >= selTop && r <= selBottom
                && c >= selLeft && c <= selRight && (m_selectionMode == 1 || !current);
            const std::optional<qint64> own = m_model.backColor(r, c);
            QColor back = fixed ? oleColor(m_backColorFixed) : palette().color(QPalette::Window);
            QColor fore
                = fixed ? oleColor(m_foreColorFixed) : palette().color(QPalette::WindowText);
            if (selected) {
                back = palette().color(QPalette::Highlight);
                fore = palette().color(QPalette::HighlightedText);
            } else if (own) {
                back = oleColor(*own);
            }
            painter.fillRect(cell, back);

            const QString &text = m_model.text(r, c);
            if (!text.isEmpty() && m_model.hasCellFonts()
                && isMarker(m_model.fontName(r, c), text)) {
                drawMarker(painter, cell, fore, text == u"8");
            } else if (!text.isEmpty()) {
                QFont cellFont = gridFont;
                if (m_model.hasCellFonts()) {
                    if (const auto name = m_model.fontName(r, c))
                        cellFont.setFamily(*name);
                    if (const auto bold = m_model.fontBold(r, c))
                        cellFont.setBold(*bold);
                }
                painter.setFont(cellFont);
                painter.setPen(fore);
                const QRect area = cell.adjusted(3, 0, -3, 0);
                const Qt::Alignment align = alignmentOf(m_model.colAlignment(c), text);
                if (cellFont == gridFont)
                    drawCellText(painter, area, align, text, textWidth(gridMetrics, text));
                else
                    drawCellText(painter, area, align, text);
            }
            if ((fixed ? m_gridLinesFixed : m_gridLines) != 0) {
                painter.setPen(oleColor(fixed ? m_gridColorFixed : m_gridColor));
                painter.drawLine(cell.topRight(), cell.bottomRight());
                painter.drawLine(cell.bottomLeft(), cell.bottomRight());
            }
            if (current && !fixed && m_focusRect != 0 && hasFocus()) {
                painter.setPen(QPen(fore, 1, Qt::DotLine));
                painter.drawRect(cell.adjusted(0, 0, -2, -2));
            }
        }
    }
}

void FlexGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyOverlay();
    changed();
}

void FlexGrid::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    applyOverlay();
}

void FlexGrid::setOverlay(QWidget *sibling)
{
    if (m_overlay)
        m_overlay->removeEventFilter(this);
    m_overlay = sibling;
    if (sibling)
        sibling->installEventFilter(this);
    applyOverlay();
}

bool FlexGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_overlay.data()) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ZOrderChange:
        case QEvent::ParentChange:
            applyOverlay();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool FlexGrid::event(QEvent *event)
{
    // Raised above its overlay, or lowered again, the grid covers another part of it.
    if (event->type() == QEvent::ZOrderChange)
        applyOverlay();
    return QWidget::event(event);
}

void FlexGrid::applyOverlay()
{
    // Only a sibling stacked above covers the grid.
    QWidget *over = m_overlay.data();
    QRect covered;
    if (over && over->parentWidget() == parentWidget() && parentWidget()
        && over->isVisibleTo(parentWidget())) {
        const QObjectList &siblings = parentWidget()->children();
        if (siblings.indexOf(over) > siblings.indexOf(this))
            covered = over->geometry().translated(-pos()).intersected(rect());
    }
    const QRegion wanted = covered.isEmpty() ? QRegion() : QRegion(rect()) - covered;
    if (wanted == mask())
        return;
    if (wanted.isEmpty())
        clearMask();
    else
        setMask(wanted);
}

qreal FlexGrid::textWidth(const QFontMetricsF &metrics, const QString &text)
{
    if (m_textWidths.size() > 4096)
        m_textWidths.clear();
    auto it = m_textWidths.constFind(text);
    if (it == m_textWidths.cend())
        it = m_textWidths.insert(text, metrics.horizontalAdvance(text));
    return *it;
}

void FlexGrid::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
    emit GotFocus();
}

void FlexGrid::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
    emit LostFocus();
}

bool FlexGrid::navigate(int keyCode, int shift)
{
    const bool ctrl = shift & keys::vbCtrlMask;
    int firstCol = m_fixedCols;
    while (firstCol < cols() - 1 && colWidthPx(firstCol) == 0)
        ++firstCol;
    int lastCol = cols() - 1;
    while (lastCol > m_fixedCols && colWidthPx(lastCol) == 0)
        --lastCol;
    int row = m_row;
    int col = m_col;
    switch (keyCode) {
    case keys::vbKeyUp:
        row = std::max(m_fixedRows, row - 1);
        break;
    case keys::vbKeyDown:
        ++row;
        break;
    case keys::vbKeyPageUp:
        row = std::max(m_fixedRows, row - pageRows());
        break;
    case keys::vbKeyPageDown:
        row += pageRows();
        break;
    case keys::vbKeyLeft:
        do
            --col;
        while (col > firstCol && colWidthPx(col) == 0);
        col = std::max(col, firstCol);
        break;
    case keys::vbKeyRight:
        do
            ++col;
        while (col < lastCol && colWidthPx(col) == 0);
        col = std::min(col, lastCol);
        break;
    case keys::vbKeyHome:
        col = firstCol;
        if (ctrl)
            row = m_fixedRows;
        break;
    case keys::vbKeyEnd:
        col = lastCol;
        if (ctrl)
            row = rows() - 1;
        break;
    default:
        return false;
    }
    row = std::min(row, rows() - 1);
    if (!m_model.contains(row, col))
        return true;
    moveTo(row, col);
    ensureVisible();
    return true;
}

void FlexGrid::keyPressEvent(QKeyEvent *event)
{
    const keys::InputScope input;
    int keyCode = keys::vkOf(event);
    int shift = keys::shiftOf(event);
    emit KeyDown(keyCode, shift);
    event->accept();
    if (keyCode == 0)
        return;
    int keyAscii = keys::keyAsciiOf(event);
    if (keyAscii != 0)
        emit KeyPress(keyAscii);
    navigate(keyCode, shift);
}

void FlexGrid::keyReleaseEvent(QKeyEvent *event)
{
    event->accept();
    if (event->isAutoRepeat())
        return;
    const keys::InputScope input;
    int keyCode = keys::vkOf(event);
    int shift = keys::shiftOf(event);
    emit KeyUp(keyCode, shift);
}

void FlexGrid::trackMouse(QPoint point)
{
    const int r = rowAt(point.y());
    const int c = colAt(point.x());
    m_mouseRow = r >= 0 ? r : std::max(rows() - 1, 0);
    m_mouseCol = c >= 0 ? c : std::max(cols() - 1, 0);
}

void FlexGrid::mousePressEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    trackMouse(point);
    const double perPixel = twips::perPixel();
    {
        const keys::InputScope input;
        emit MouseDown(vbButton(event->button()), keys::shiftOf(event->modifiers()),
            event->position().x() * perPixel, event->position().y() * perPixel);
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_clickPending = true;
    const int border = borderAt(point);
    if (border >= 0) {
        m_resizing = border;
        applyCursor();
        return;
    }
    const int r = rowAt(point.y());
    const int c = colAt(point.x());
    if (r >= m_fixedRows && r >= 0 && c >= 0)
        moveTo(r, c >= m_fixedCols ? c : m_col);
}

void FlexGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    trackMouse(point);
    if (m_resizing >= 0) {
        const int pixels = std::max(0, point.x() - colX(m_resizing));
        setColWidth(m_resizing, twips::toTwips(pixels));
    } else {
        const bool over = event->buttons() == Qt::NoButton && borderAt(point) >= 0;
        if (over != m_overBorder) {
            m_overBorder = over;
            applyCursor();
        }
    }
    const double perPixel = twips::perPixel();
    const keys::InputScope input;
    emit MouseMove(vbButton(event->buttons()), keys::shiftOf(event->modifiers()),
        event->position().x() * perPixel, event->position().y() * perPixel);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent *event)
{
    trackMouse(event->position().toPoint());
    const double perPixel = twips::perPixel();
    const keys::InputScope input;
    emit MouseUp(vbButton(event->button()), keys::shiftOf(event->modifiers()),
        event->position().x() * perPixel, event->position().y() * perPixel);
    if (event->button() != Qt::LeftButton)
        return;
    const bool click = m_clickPending && m_resizing < 0;
    m_clickPending = false;
    if (m_resizing >= 0) {
        m_resizing = -1;
        applyCursor();
    }
    if (click)
        emit Click();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // VB's order: the second press is the DblClick, and its release no Click.
    m_clickPending = false;
    const keys::InputScope input;
    emit DblClick();
}

void FlexGrid::wheelEvent(QWheelEvent *event)
{
    event->accept();
    const keys::InputScope input;
    emit MouseWheel(event->angleDelta().y(), keys::shiftOf(event->modifiers()));
}

} // namespace platform
