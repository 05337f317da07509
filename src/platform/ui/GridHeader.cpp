/*
 * Paints the column captions of a grid and decides whether the header is one or two lines high.
 * captionLines() does the wrapping for both the measuring in updateLines() and the drawing in
 * paintSection(), so the two agree as long as they use the same font and margins. A resized
 * section triggers updateLines(), which stores the line count in m_lines; sizeHint() turns that
 * count into a height.
 */
#include "GridHeader.h"

#include "DataGrid.h"
#include "GridColumn.h"

#include <QPainter>

#include <cmath>

namespace ui {

GridHeader::GridHeader(DataGrid *grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid)
{
    setObjectName(QStringLiteral("header"));
    setSectionsMovable(false);
    setHighlightSections(false);
    setStretchLastSection(false);
    setMinimumSectionSize(8);
    // Covers width changes only. A new caption, sort order or header font does not raise this
    // signal, so whoever changes one has to call updateLines().
    connect(this, &QHeaderView::sectionResized, this, &GridHeader::updateLines);
}

QFont GridHeader::captionFont() const
{
    return m_grid->styles().header.font.value_or(font());
}

QSize GridHeader::sizeHint() const
{
    // The 8 pixels are shared above and below the text: two lines of 16 give a height of 40.
    return QSize(QHeaderView::sizeHint().width(), QFontMetrics(captionFont()).height() * m_lines + 8);
}

// Fills each line with as many words as fit. With words 30, 20 and 40 wide, a blank of 4 and a
// width of 60, the first two words share a line (54) and the third starts the next.
QStringList GridHeader::captionLines(const QFontMetricsF &metrics, const QString &caption, int width)
{
    if (metrics.horizontalAdvance(caption) <= width)
        return {caption};
    QStringList lines;
    QString line;
    for (const QString &word : caption.split(u' ', Qt::SkipEmptyParts)) {
        // One word that cannot fit makes wrapping pointless, so the caller gets the empty list and
        // falls back to a single shortened line.
        if (metrics.horizontalAdvance(word) > width)
            return {};
        const QString longer = line.isEmpty() ? word : line + u' ' + word;
        if (metrics.horizontalAdvance(longer) <= width) {
            line = longer;
            continue;
        }
        lines << line;
        line = word;
    }
    lines << line;
    return lines.size() <= MaxLines ? lines : QStringList();
}

// Starts from the unwrapped width and tries every split into two parts, the wider part deciding.
// Words of 30, 20 and 40 with a blank of 4 need 98 on one line, 65 when split after the first word
// and 55 after the second, so the result is 55.
int GridHeader::captionWidth(const QFontMetricsF &metrics, const QString &caption, int lines)
{
    qreal best = metrics.horizontalAdvance(caption);
    if (lines >= 2) {
        // A pixel more for a wrapped caption: Qt's own line breaking counts
        // the blank at the break.
        const QStringList words = caption.split(u' ', Qt::SkipEmptyParts);
        for (qsizetype split = 1; split < words.size(); ++split)
            best = qMin(best, qMax(metrics.horizontalAdvance(words.mid(0, split).join(u' ')),
                                   metrics.horizontalAdvance(words.mid(split).join(u' '))) + 1);
    }
    // Rounded up, since a width even a fraction too small would make captionLines() wrap or give
    // up.
    return int(std::ceil(best));
}

void GridHeader::updateLines()
{
    const QFontMetricsF metrics(captionFont());
    int lines = 1;
    for (int section = 0; section < count(); ++section) {
        const GridColumn *column = m_grid->columns().value(section);
        if (!column || isSectionHidden(section))
            continue;
        // Must equal the text width paintSection() arrives at: a sorted section of 100 leaves 80
        // for the caption, an unsorted one 92.
        const int width = sectionSize(section) - captionMargin(column->sortOrder() != GridColumn::Sort::None);
        // The empty list of a caption that cannot be wrapped counts as one line, because it is
        // painted as one.
        lines = qMax(lines, int(qMax(qsizetype(1), captionLines(metrics, column->caption(), width).size())));
    }
    lines = qMin(lines, int(MaxLines));
    // Stopping here when nothing changed spares the view a new layout at each step of a column
    // drag.
    if (lines == m_lines)
        return;
    m_lines = lines;
    updateGeometry();
    // The view places its rows below the header's height.
    if (auto *view = qobject_cast<QAbstractItemView *>(parentWidget()))
        QMetaObject::invokeMethod(view, "updateGeometries", Qt::QueuedConnection);
}

// Right of the last column the header keeps its colour.
void GridHeader::paintEvent(QPaintEvent *event)
{
    QHeaderView::paintEvent(event);
    // Hidden sections are left out and the positions include the scroll offset, so this is the
    // right edge of the visible columns as seen now.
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
        // The arrow spans 11 to 5 pixels from the right edge. The text then ends at 16, the extra
        // 12 being the ones captionMargin() adds for a sorted column.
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
    const QStringList lines = captionLines(QFontMetricsF(painter->font()), column->caption(), text.width());
    // Wrapping waits until the header has grown. While m_lines is still 1, or when captionLines()
    // gave up, the caption is shortened on one line instead.
    if (lines.size() > 1 && lines.size() <= m_lines) {
        // Wrapped lines, centred as a block.
        const int height = painter->fontMetrics().height();
        // In a header 40 high with lines of 16, the centre is 19 and the first line starts at 4,
        // which leaves 4 pixels free above and below the block.
        QRect line(text.left(), text.center().y() - height * int(lines.size()) / 2 + 1, text.width(), height);
        for (const QString &part : lines) {
            painter->drawText(line, int(align), part);
            line.translate(0, height);
        }
    } else {
        painter->drawText(text, int(align),
                          painter->fontMetrics().elidedText(column->caption(), Qt::ElideRight, text.width()));
    }
    painter->restore();
}

} // namespace ui
