#pragma once

#include "Document.h"
#include "Element.h"

#include <QDateTime>
#include <QHash>

namespace report {

class Report;
struct Band;

//! Lays a report out into pages: page header, column header and page footer
//! on every page, the title once between the first page's headers, one
//! detail band per row (grown by its stretching texts, moved to the next page
//! when it does not fit), the summary at the end; page numbers and counts are
//! filled in last.
class Paginator
{
public:
    explicit Paginator(const Report &report);
    Document run();

private:
    struct PendingSystemText
    {
        int page;
        qsizetype item;
        Element::System system;
    };

    void startPage();
    void finishPage();
    //! Places the band at the current position unless it does not fit and the
    //! page already holds a band of the body; returns false then.
    bool tryPlace(const Band &band, int row);
    void place(const Band &band, int row, qreal top, qreal height);
    void placeText(const Element &e, const QRectF &rect, const QString &text);
    qreal bandHeight(const Band &band, int row) const;
    QRectF elementRect(const Element &e, qreal top) const;
    QString textOf(const Element &e, int row) const;
    qreal lineHeight(const QFont &font) const;
    void fillSystemTexts();

    const Report &m_report;
    const QDateTime m_printedAt;
    QRectF m_area;  // the printable area, in millimetres
    qreal m_footerHeight = 0;
    QList<Document::Page> m_pages;
    QList<PendingSystemText> m_systemTexts;
    qreal m_y = 0;
    bool m_pageHasBody = false;
    mutable QHash<QString, qreal> m_lineHeights;  // by QFont::key()
};

} // namespace report
