#pragma once

#include "PageItem.h"

#include <QList>
#include <QPageLayout>

class QPagedPaintDevice;
class QPainter;

namespace report {

//! The pages of a rendered report, each a list of positioned items. Painting
//! is the same for every device: printer, PDF file, image or screen.
class Document
{
public:
    using Page = QList<PageItem>;

    Document() = default;
    Document(const QPageLayout &layout, QList<Page> pages, const QString &title);

    //! The paper and its orientation (the margins are already in the items).
    QPageLayout pageLayout() const { return m_layout; }
    //! The paper's size in millimetres, in its orientation.
    QSizeF pageSize() const;
    QString title() const { return m_title; }

    int pageCount() const { return int(m_pages.size()); }
    const Page &page(int index) const { return m_pages.at(index); }

    //! Paints one page with the paper's top left corner at the painter's
    //! origin, at the resolution of the painter's device.
    void paintPage(QPainter &painter, int index) const;
    //! Paints every page (or the device's page ranges) on a printer or PDF
    //! writer, setting its paper to the report's; false when it cannot start.
    bool print(QPagedPaintDevice &device) const;
    bool writePdf(const QString &fileName) const;

private:
    QPageLayout m_layout;
    QList<Page> m_pages;
    QString m_title;
};

} // namespace report
