// The RTF reader's tables: \trowd and \cellx define a row, \intbl puts a paragraph in it,
// \cell ends a cell and \row a row. The cursor moves into a QTextTable lazily, when the
// next content of the paragraph arrives, so a row's trailing \cell adds no column.
#include "platform/core/text/RtfReader.h"

#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLength>
#include <QTextTable>
#include <QTextTableFormat>

#include <algorithm>

namespace platform::rtf::detail {

namespace {

// The cells' widths from their right edges, in pixels.
QList<QTextLength> widthsOf(const QList<int> &cellx, int left, qsizetype columns)
{
    QList<QTextLength> widths;
    int edge = left;
    for (qsizetype i = 0; i < columns; ++i) {
        if (i < cellx.size() && cellx.at(i) > edge) {
            widths << QTextLength(QTextLength::FixedLength, (cellx.at(i) - edge) / kTwipsPerPixel);
            edge = cellx.at(i);
        } else {
            widths << QTextLength(QTextLength::VariableLength, 0);
        }
    }
    return widths;
}

} // namespace

void Reader::startTable()
{
    flushRun();
    m_parPending = false; // the table is a paragraph of its own
    const qsizetype columns = std::max<qsizetype>(1, m_cellx.size());
    QTextTableFormat format;
    format.setBorder(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setCellPadding(3);
    format.setCellSpacing(0);
    format.setColumnWidthConstraints(widthsOf(m_cellx, m_trleft, columns));
    m_table = m_cursor.insertTable(1, int(columns), format);
    m_row = 0;
    m_col = 0;
    m_cellEnded = false;
    m_rowEnded = false;
}

void Reader::leaveTable()
{
    flushRun();
    m_cursor = m_table->lastCursorPosition();
    m_cursor.movePosition(QTextCursor::NextBlock);
    m_table = nullptr;
    m_parPending = false;
    m_cellEnded = false;
    m_rowEnded = false;
}

void Reader::syncTable()
{
    if (!m_table) {
        if (top().inTable && top().dest == Dest::Text)
            startTable();
        return;
    }
    if (!top().inTable) {
        leaveTable();
        return;
    }
    if (!m_rowEnded && !m_cellEnded)
        return;
    flushRun();
    if (m_rowEnded) {
        m_table->appendRows(1);
        ++m_row;
        m_col = 0;
    } else {
        ++m_col;
    }
    m_rowEnded = false;
    m_cellEnded = false;
    // A row with more cells than the table has so far widens it.
    const qsizetype want = std::max<qsizetype>(m_col + 1, m_cellx.size());
    if (want > m_table->columns() && m_table->columns() < kMaxColumns) {
        const int before = m_table->columns();
        m_table->appendColumns(int(std::min<qsizetype>(want, kMaxColumns)) - before);
        QTextTableFormat format = m_table->format();
        QList<QTextLength> widths = format.columnWidthConstraints();
        const QList<QTextLength> wanted = widthsOf(m_cellx, m_trleft, m_table->columns());
        for (qsizetype i = widths.size(); i < wanted.size(); ++i)
            widths << wanted.at(i);
        format.setColumnWidthConstraints(widths);
        m_table->setFormat(format);
    }
    m_col = std::min(m_col, m_table->columns() - 1);
    m_cursor = m_table->cellAt(m_row, m_col).firstCursorPosition();
}

void Reader::tableCell()
{
    // \cell puts its paragraph in the table, whatever the paragraph said.
    top().inTable = true;
    placePendingPar();
    flushRun();
    QTextBlockFormat block;
    block.setAlignment(top().align);
    m_cursor.setBlockFormat(block);
    m_parPending = false;
    m_cellEnded = true;
}

void Reader::tableRow()
{
    if (!m_table)
        return;
    flushRun();
    m_parPending = false;
    m_cellEnded = false;
    m_rowEnded = true;
}

} // namespace platform::rtf::detail
