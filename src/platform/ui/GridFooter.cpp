/*
 * Draws the summary cells under a grid's columns, reading the header's section positions and the
 * grid's footer texts afresh in each paint. No copy of either is kept, so a scroll, a column
 * resize or a new total becomes visible only with the next repaint.
 */
#include "GridFooter.h"

#include "DataGrid.h"
#include "GridColumn.h"
#include "GridView.h"

#include <QHeaderView>
#include <QPainter>

namespace ui {

GridFooter::GridFooter(DataGrid *grid) : QWidget(grid), m_grid(grid)
{
    setObjectName(QStringLiteral("footer"));
}

QSize GridFooter::sizeHint() const
{
    // Takes the same font choice as paintEvent(), so the row fits what is drawn: a font 16 pixels
    // high gives a row of 26.
    const QFont font = m_grid->styles().footer.font.value_or(this->font());
    return QSize(100, QFontMetrics(font).height() + 10);
}

void GridFooter::paintEvent(QPaintEvent *)
{
    const GridStyle &style = m_grid->styles().footer;
    QPainter painter(this);
    painter.fillRect(rect(), style.color.value_or(QColor(212, 208, 200)));
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(0, 0, width(), 0);
    const QHeaderView *header = m_grid->view()->header();
    // Section positions count from the view's viewport. This shift turns them into the footer's
    // own coordinates, frame included.
    const int offset = m_grid->view()->x() - x() + m_grid->view()->viewport()->x();
    painter.setFont(style.font.value_or(font()));
    for (GridColumn *column : m_grid->columns()) {
        const int section = column->index();
        if (column->footerSummary() == GridColumn::Summary::None || header->isSectionHidden(section))
            continue;
        // In a row 26 high the box is 21 high and starts at 2, which keeps it clear of the line
        // along the top edge.
        const QRect cell(header->sectionViewportPosition(section) + offset + 1, 2,
                         header->sectionSize(section) - 3, height() - 5);
        painter.setPen(QColor(128, 128, 128));
        painter.drawLine(cell.topLeft(), cell.topRight());
        painter.drawLine(cell.topLeft(), cell.bottomLeft());
        painter.setPen(Qt::white);
        painter.drawLine(cell.bottomLeft(), cell.bottomRight());
        painter.drawLine(cell.topRight(), cell.bottomRight());
        painter.setPen(style.textColor.value_or(Qt::black));
        const Qt::Alignment align = (column->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
        const QRect text = cell.adjusted(3, 0, -3, 0);
        // A text too wide for its box loses its beginning, so the last digits stay readable.
        painter.drawText(text, int(align),
                         painter.fontMetrics().elidedText(m_grid->footerText(column), Qt::ElideLeft,
                                                          text.width()));
    }
}

} // namespace ui
