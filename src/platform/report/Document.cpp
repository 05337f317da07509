/*
 * Paints laid-out pages by converting their millimetre rectangles to device dots, and drives a
 * printer or PDF writer page by page. writePdf() opens a writer and passes it to print(), which
 * sets the paper, picks the pages and calls paintPage() for them. Painting changes no member, so
 * one Document can be painted repeatedly.
 */
#include "Document.h"

#include <QPageRanges>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace report {

Document::Document(const QPageLayout &layout, QList<Page> pages, const QString &title)
    : m_layout(layout)
    , m_pages(std::move(pages))
    , m_title(title)
{
}

QSizeF Document::pageSize() const
{
    return m_layout.fullRect(QPageLayout::Millimeter).size();
}

// The index must lie in 0..pageCount()-1. Items are painted in list order, so a later one covers
// an earlier one. At 600 dpi a width of 50.8 mm becomes 50.8 * 600 / 25.4 = 1200 dots.
void Document::paintPage(QPainter &painter, int index) const
{
    const qreal dpiX = painter.device()->logicalDpiX();
    const qreal dpiY = painter.device()->logicalDpiY();
    const auto toDevice = [&](const QRectF &mm) {
        return QRectF(mm.x() * dpiX / 25.4, mm.y() * dpiY / 25.4, mm.width() * dpiX / 25.4,
                      mm.height() * dpiY / 25.4);
    };

    painter.save();
    for (const PageItem &item : m_pages.at(index)) {
        const QRectF r = toDevice(item.rect);
        // Points are 1/72 inch: a 0.75 pen at 600 dpi is 6.25 dots wide.
        const QPen pen = item.color.isValid() ? QPen(item.color, item.penWidth * dpiY / 72.0)
                                              : QPen(Qt::NoPen);
        switch (item.kind) {
        case PageItem::Kind::Text: {
            if (item.background.isValid())
                painter.fillRect(r, item.background);
            painter.setPen(item.color);
            painter.setFont(item.font);
            const int flags = int(item.alignment) | (item.clip ? 0 : int(Qt::TextDontClip));
            painter.drawText(r, flags, item.text);
            break;
        }
        case PageItem::Kind::Line:
            painter.setPen(pen);
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case PageItem::Kind::Rect:
            painter.setPen(pen);
            // The empty brush replaces one left by an earlier filled rectangle, which would
            // otherwise fill this frame too.
            painter.setBrush(item.background.isValid() ? QBrush(item.background) : QBrush());
            painter.drawRect(r);
            break;
        case PageItem::Kind::Image: {
            if (item.image.isNull())
                break;
            QRectF target = r;
            if (item.keepAspect) {
                // A 400 x 200 image in a 30 x 30 square becomes 30 x 15, centred with equal gaps
                // above and below.
                const QSizeF fitted = QSizeF(item.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                target = QRectF(QPointF(), fitted);
                target.moveCenter(r.center());
            }
            painter.drawImage(target, item.image);
            break;
        }
        }
    }
    painter.restore();
}

bool Document::print(QPagedPaintDevice &device) const
{
    if (auto *printer = dynamic_cast<QPrinter *>(&device)) {
        printer->setFullPage(true);
        printer->setDocName(m_title);
    }
    // Zero margins put the painter's origin at the paper's corner, where item positions start.
    // This precedes begin() so that the first page already has the layout.
    device.setPageLayout(QPageLayout(m_layout.pageSize(), m_layout.orientation(), QMarginsF()));

    const QPageRanges ranges = device.pageRanges();
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    bool first = true;
    for (int i = 0; i < pageCount(); ++i) {
        if (!ranges.isEmpty() && !ranges.contains(i + 1))
            continue;
        // begin() has opened the first page. With the range 2-3, page 2 goes there without a blank
        // page before it.
        if (!first)
            device.newPage();
        first = false;
        paintPage(painter, i);
    }
    return painter.end();
}

bool Document::writePdf(const QString &fileName) const
{
    QPdfWriter writer(fileName);
    writer.setTitle(m_title);
    return print(writer);
}

} // namespace report
