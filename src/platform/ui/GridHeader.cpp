#include "GridHeader.h"

#include "DataGrid.h"
#include "GridColumn.h"

#include <QPainter>

namespace ui {

GridHeader::GridHeader(DataGrid *grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid)
{
    setObjectName(QStringLiteral("header"));
    setSectionsMovable(false);
    setHighlightSections(false);
    setStretchLastSection(false);
    setMinimumSectionSize(8);
}

QSize GridHeader::sizeHint() const
{
    const QFont font = m_grid->styles().header.font.value_or(this->font());
    return QSize(QHeaderView::sizeHint().width(), QFontMetrics(font).height() + 8);
}

// Right of the last column the header keeps its colour.
void GridHeader::paintEvent(QPaintEvent *event)
{
    QHeaderView::paintEvent(event);
    int right = 0;
    for (int section = 0; section < count(); ++section)
        if (!isSectionHidden(section))
            right = qMax(right, sectionViewportPosition(section) + sectionSize(section));
    if (right < viewport()->width()) {
        QPainter painter(viewport());
        const QRect rest(right, 0, viewport()->width() - right, viewport()->height());
        painter.fillRect(rest, m_grid->styles().header.color.value_or(QColor(212, 208, 200)));
        painter.setPen(QColor(128, 128, 128));
        painter.drawLine(rest.bottomLeft(), rest.bottomRight());
    }
}

void GridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    GridColumn *column = m_grid->columns().value(logicalIndex);
    if (!column)
        return;
    const GridStyle &style = m_grid->styles().header;
    painter->save();
    painter->fillRect(rect, style.color.value_or(QColor(212, 208, 200)));
    painter->setPen(QColor(255, 255, 255));
    painter->drawLine(rect.topLeft(), rect.topRight());
    painter->drawLine(rect.topLeft(), rect.bottomLeft());
    painter->setPen(QColor(128, 128, 128));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());

    QRect text = rect.adjusted(4, 0, -4, 0);
    if (column->sortOrder() != GridColumn::Sort::None) {
        const int size = 7;
        const QPoint c(rect.right() - 8, rect.center().y());
        QPolygon arrow;
        if (column->sortOrder() == GridColumn::Sort::Ascending)
            arrow << QPoint(c.x() - size / 2, c.y() + 2) << QPoint(c.x() + size / 2, c.y() + 2)
                  << QPoint(c.x(), c.y() - 3);
        else
            arrow << QPoint(c.x() - size / 2, c.y() - 2) << QPoint(c.x() + size / 2, c.y() - 2)
                  << QPoint(c.x(), c.y() + 3);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(96, 96, 96));
        painter->drawPolygon(arrow);
        text.setRight(text.right() - 12);
    }
    painter->setFont(style.font.value_or(font()));
    painter->setPen(style.textColor.value_or(Qt::black));
    const Qt::Alignment align = (column->headerAlignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    painter->drawText(text, int(align),
                      painter->fontMetrics().elidedText(column->caption(), Qt::ElideRight, text.width()));
    painter->restore();
}

} // namespace ui
