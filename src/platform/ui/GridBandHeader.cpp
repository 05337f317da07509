/*
 * Paints the band row from the live section positions of the grid view's header, so nothing about
 * the layout is stored here. Each paint walks the bands, joins the visible columns of each into
 * one span and draws a raised box with the caption over it.
 */
#include "GridBandHeader.h"

#include "DataGrid.h"
#include "GridColumn.h"
#include "GridView.h"

#include <QHeaderView>
#include <QPainter>

namespace ui {

GridBandHeader::GridBandHeader(DataGrid *grid) : QWidget(grid), m_grid(grid)
{
    setObjectName(QStringLiteral("bandHeader"));
}

QSize GridBandHeader::sizeHint() const
{
    const QFont font = m_grid->styles().bandHeader.font.value_or(this->font());
    return QSize(100, QFontMetrics(font).height() + 8);
}

void GridBandHeader::paintEvent(QPaintEvent *)
{
    const GridStyle &style = m_grid->styles().bandHeader;
    const QColor background = style.color.value_or(QColor(212, 208, 200));
    QPainter painter(this);
    painter.fillRect(rect(), background);
    const QHeaderView *header = m_grid->view()->header();
    // Section positions count from the header's viewport; this shift turns them into this widget's
    // coordinates.
    const int offset = m_grid->view()->x() - x() + m_grid->view()->viewport()->x();
    painter.setFont(style.font.value_or(font()));
    for (int band = 0; band < m_grid->bandCount(); ++band) {
        // The reversed limits let the first visible column set both edges.
        int left = INT_MAX, right = INT_MIN;
        for (GridColumn *column : m_grid->columns()) {
            const int section = column->index();
            if (column->band() != band || header->isSectionHidden(section))
                continue;
            const int x = header->sectionViewportPosition(section) + offset;
            left = qMin(left, x);
            // The right edge is inclusive: a section at 10 with width 50 ends at 59, and the box
            // width is 59 - 10 + 1 = 50.
            right = qMax(right, x + header->sectionSize(section) - 1);
        }
        // Still reversed when the band has no visible column, so no box is drawn.
        if (left > right)
            continue;
        const QRect box(left, 0, right - left + 1, height());
        painter.fillRect(box, background);
        painter.setPen(Qt::white);
        painter.drawLine(box.topLeft(), box.topRight());
        painter.drawLine(box.topLeft(), box.bottomLeft());
        painter.setPen(QColor(128, 128, 128));
        painter.drawLine(box.topRight(), box.bottomRight());
        painter.drawLine(box.bottomLeft(), box.bottomRight());
        painter.setPen(style.textColor.value_or(Qt::black));
        painter.drawText(box.adjusted(2, 0, -2, 0), Qt::AlignCenter,
                         painter.fontMetrics().elidedText(m_grid->bandCaption(band), Qt::ElideRight,
                                                          box.width() - 4));
    }
}

} // namespace ui
