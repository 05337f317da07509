/*
 * Turns a report into pages of positioned items, working down each page with m_y as the next free
 * position in millimetres. run() sends the bands through tryPlace(), which measures a band and
 * then has place() append its items to the last page; a band that does not fit closes that page
 * and opens another. Measuring and placing share elementRect(), textOf(), wrap() and lineHeight(),
 * so the space reserved matches what is drawn. Page numbers are left blank and noted in
 * m_systemTexts until the page count is known.
 */
#include "Paginator.h"

#include "Report.h"
#include "RowSource.h"

#include <QImage>
#include <QTextLayout>

namespace report {

namespace {

// Texts are measured at a fixed resolution, so that every device (screen,
// printer, PDF) breaks wrapped lines at the same words.
const QPaintDevice *measuringDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = qRound(1200 / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

// Must match the resolution set in measuringDevice(). A width of 50.8 mm is 2400 of these dots.
constexpr qreal MeasuringMmPerDot = 25.4 / 1200;

// The lines of a text wrapped at a width in millimetres; line breaks in the
// text start new lines.
QStringList wrap(const QString &text, const QFont &font, qreal width)
{
    // Binding the font to the measuring device makes its point size resolve at that device's
    // resolution instead of the screen's.
    const QFont measured(font, measuringDevice());
    QStringList lines;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, measured, measuringDevice());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        // An empty paragraph still makes one (empty) line.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width / MeasuringMmPerDot);
            QString text = paragraph.mid(line.textStart(), line.textLength());
            // A wrapped line includes the blanks at its break. Dropping trailing space also
            // removes the '\r' of text with "\r\n" line ends.
            while (!text.isEmpty() && text.back().isSpace())
                text.chop(1);
            lines.append(text);
        }
        layout.endLayout();
    }
    return lines;
}

bool isText(const Element &e)
{
    return e.kind == Element::Kind::Label || e.kind == Element::Kind::Field
        || e.kind == Element::Kind::System;
}

} // namespace

// The report is held by reference and must outlive the paginator. The time is taken once, so date
// and time texts agree across the pages.
Paginator::Paginator(const Report &report)
    : m_report(report)
    , m_printedAt(QDateTime::currentDateTime())
    , m_area(report.pageLayout().paintRect(QPageLayout::Millimeter))
    , m_footerHeight(report.toMillimetres(report.band(Band::Kind::PageFooter).height))
{
}

Document Paginator::run()
{
    const Band &detail = m_report.band(Band::Kind::Detail);
    const Band &summary = m_report.band(Band::Kind::Summary);
    // Without a row source the report still gets a page with its headers, summary and footer.
    const int rows = m_report.rows() ? m_report.rows()->rowCount() : 0;

    startPage();
    const auto print = [&](const Band &band, int row) {
        if (band.isEmpty())
            return;
        if (!tryPlace(band, row)) {
            finishPage();
            startPage();
            // The result needs no check: startPage() has cleared m_pageHasBody, and tryPlace()
            // then accepts a band of any height.
            tryPlace(band, row);
        }
    };
    for (int row = 0; row < rows; ++row)
        print(detail, row);
    print(summary, -1);
    finishPage();

    // Has to follow the last finishPage(), when the page count is final, and precede the move of
    // m_pages into the Document.
    fillSystemTexts();
    return Document(m_report.pageLayout(), std::move(m_pages), m_report.title());
}

void Paginator::startPage()
{
    // The page must exist before place() runs, since that appends to the last one.
    m_pages.emplaceBack();
    m_y = m_area.top();
    // Headers do not count as body. If they did, a band too tall for the space below them would be
    // refused on each new page.
    m_pageHasBody = false;
    const bool first = m_pages.size() == 1;
    for (Band::Kind kind : {Band::Kind::PageHeader, Band::Kind::Title, Band::Kind::ColumnHeader}) {
        const Band &band = m_report.band(kind);
        if (band.isEmpty() || (kind == Band::Kind::Title && !first))
            continue;
        // Row -1 means that the band has no row. Headers can grow with stretching text too, which
        // pushes the body down.
        const qreal height = bandHeight(band, -1);
        place(band, -1, m_y, height);
        m_y += height;
    }
}

void Paginator::finishPage()
{
    const Band &footer = m_report.band(Band::Kind::PageFooter);
    // Uses the fixed height that tryPlace() keeps free, not a measured one, so the footer starts
    // where the body's space ends.
    if (!footer.isEmpty())
        place(footer, -1, m_area.bottom() - m_footerHeight, m_footerHeight);
}

bool Paginator::tryPlace(const Band &band, int row)
{
    const qreal height = bandHeight(band, row);
    // A band taller than an empty page is printed anyway (cut at the
    // footer), rather than starting new pages for ever.
    if (m_pageHasBody && m_y + height > m_area.bottom() - m_footerHeight + 1e-6)
        return false;
    place(band, row, m_y, height);
    m_y += height;
    m_pageHasBody = true;
    return true;
}

// Adds the largest overflow among the stretching texts to the band's own height. Three lines of 4
// mm in a 5 mm element overflow by 7, so a 10 mm band becomes 17. Starting from 0 means that short
// text never shrinks the band. A stretching field has its value read and formatted here and again
// in place(), so both calls must give the same text.
qreal Paginator::bandHeight(const Band &band, int row) const
{
    qreal growth = 0;
    for (const Element &e : band.elements) {
        if (!e.enabled || !isText(e) || !e.wordWrap || !e.stretch)
            continue;
        // Only the width and height are used, so any top will do.
        const QRectF rect = elementRect(e, 0);
        const qreal textHeight = wrap(textOf(e, row), e.font, rect.width()).size() * lineHeight(e.font);
        growth = std::max(growth, textHeight - rect.height());
    }
    return m_report.toMillimetres(band.height) + growth;
}

QRectF Paginator::elementRect(const Element &e, qreal top) const
{
    const qreal x = m_report.toMillimetres(e.rect.x());
    qreal width = m_report.toMillimetres(e.rect.width());
    qreal height = m_report.toMillimetres(e.rect.height());
    // A vertical line has no width by nature, so for lines the zero counts as "to the edge" just
    // when they are horizontal. In a 190 mm area, an element at x = 40 with width 0 becomes 150 mm
    // wide.
    const bool toEdge = e.kind == Element::Kind::Line ? e.orientation == Qt::Horizontal && width == 0
                                                      : width == 0;
    if (toEdge)
        width = m_area.width() - x;
    if (isText(e) && height == 0)
        height = lineHeight(e.font);
    return QRectF(m_area.left() + x, top + m_report.toMillimetres(e.rect.y()), width, height);
}

void Paginator::place(const Band &band, int row, qreal top, qreal height)
{
    Document::Page &page = m_pages.last();
    // Appended before the elements, so that they are painted over it. The fill's colour stays
    // invalid, which leaves it without an outline.
    if (band.background.isValid()) {
        PageItem fill;
        fill.kind = PageItem::Kind::Rect;
        fill.rect = QRectF(m_area.left(), top, m_area.width(), height);
        fill.background = band.background;
        page.append(fill);
    }

    for (const Element &e : band.elements) {
        if (!e.enabled)
            continue;
        const QRectF rect = elementRect(e, top);
        PageItem item;
        item.rect = rect;
        item.color = e.color;
        item.background = e.background;
        item.penWidth = e.penWidth;
        switch (e.kind) {
        case Element::Kind::Label:
        case Element::Kind::Field:
            placeText(e, rect, textOf(e, row));
            // placeText() has appended its own items, so the generic one prepared above must not
            // be added as well.
            continue;
        case Element::Kind::System:
            placeText(e, rect, textOf(e, row));
            // Remembers the item just appended as the one to fill in. This holds for a wrapped
            // page number too: its text is still empty, and wrap() makes exactly one line of that.
            // Indices stay valid because pages and items are only ever appended.
            m_systemTexts.append({int(m_pages.size() - 1), page.size() - 1, e.system});
            continue;
        case Element::Kind::Line:
            item.kind = PageItem::Kind::Line;
            // Painting joins the rectangle's opposite corners, so one dimension has to be 0 or the
            // line would run diagonally.
            item.rect = e.orientation == Qt::Horizontal ? QRectF(rect.topLeft(), QSizeF(rect.width(), 0))
                                                        : QRectF(rect.topLeft(), QSizeF(0, rect.height()));
            break;
        case Element::Kind::Frame:
            item.kind = PageItem::Kind::Rect;
            break;
        case Element::Kind::Image:
            item.kind = PageItem::Kind::Image;
            item.image = e.image;
            item.keepAspect = e.keepAspect;
            break;
        }
        page.append(item);
    }
}

void Paginator::placeText(const Element &e, const QRectF &rect, const QString &text)
{
    Document::Page &page = m_pages.last();
    PageItem item;
    item.kind = PageItem::Kind::Text;
    item.font = e.font;
    item.color = e.color;
    item.background = e.background;
    item.alignment = e.alignment;
    if (!e.wordWrap) {
        item.rect = rect;
        item.text = text;
        page.append(item);
        return;
    }

    // Wrapped text: one item per line, so that every device shows the lines
    // measured here. Without stretch, lines beyond the element are left out.
    const qreal step = lineHeight(e.font);
    const QStringList lines = wrap(text, e.font, rect.width());
    if (e.background.isValid()) {
        PageItem fill;
        fill.kind = PageItem::Kind::Rect;
        fill.rect = QRectF(rect.topLeft(), QSizeF(rect.width(), std::max(rect.height(), lines.size() * step)));
        fill.background = e.background;
        page.append(fill);
        // The fill already lies behind the whole text; the line items must not paint the
        // background again over their neighbours.
        item.background = QColor();
    }
    // Lines are stacked from the element's top, so just the horizontal part of the alignment still
    // applies.
    item.alignment = (e.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    // Glyph widths on the final device can differ slightly from the measured ones, and clipping
    // could then cut a line's last letter.
    item.clip = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QRectF line(rect.left(), rect.top() + i * step, rect.width(), step);
        // The first line is kept even in an element lower than one line. With 4 mm lines in a 10
        // mm element, the lines ending at 4 and 8 stay and the one ending at 12 is dropped.
        if (i > 0 && !e.stretch && line.bottom() > rect.bottom() + 1e-6)
            break;
        item.rect = line;
        item.text = lines.at(i);
        page.append(item);
    }
}

QString Paginator::textOf(const Element &e, int row) const
{
    switch (e.kind) {
    case Element::Kind::Label:
        return e.text;
    case Element::Kind::Field: {
        // Outside a detail row the value is an invalid QVariant. It is still passed to the
        // element's format, which therefore has to accept one.
        const QVariant value = row >= 0 && m_report.rows() ? m_report.rows()->value(row, e.text) : QVariant();
        return e.format ? e.format(value) : displayText(value);
    }
    case Element::Kind::System:
        switch (e.system) {
        case Element::System::Date:
            return m_printedAt.toString(QStringLiteral("dd/MM/yyyy"));
        case Element::System::Time:
            return m_printedAt.toString(QStringLiteral("hh:mm:ss"));
        case Element::System::DateTime:
            return m_printedAt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        default:
            return {};  // page numbers are filled in once the pages are counted
        }
    default:
        return {};
    }
}

// Height of one line in millimetres, measured once per font and then taken from the cache, since
// layout asks for it for many elements and rows. The cache is mutable because const methods such
// as bandHeight() fill it.
qreal Paginator::lineHeight(const QFont &font) const
{
    const QString key = font.key();
    if (const auto it = m_lineHeights.constFind(key); it != m_lineHeights.cend())
        return *it;
    QTextLayout layout(QStringLiteral("Ag"), QFont(font, measuringDevice()), measuringDevice());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Wide enough to keep the sample on one line; the line's height is read after its width has
    // laid it out.
    line.setLineWidth(1e6);
    const qreal height = line.height() * MeasuringMmPerDot;
    layout.endLayout();
    m_lineHeights.insert(key, height);
    return height;
}

void Paginator::fillSystemTexts()
{
    const QString count = QString::number(m_pages.size());
    for (const PendingSystemText &pending : std::as_const(m_systemTexts)) {
        // Stored page indices start at 0, printed numbers at 1: index 0 of three pages gives
        // "Página 1 de 3".
        const QString number = QString::number(pending.page + 1);
        QString &text = m_pages[pending.page][pending.item].text;
        switch (pending.system) {
        case Element::System::PageNumber:
            text = number;
            break;
        case Element::System::PageCount:
            text = count;
            break;
        case Element::System::PageOfPages:
            text = QStringLiteral("Página %1 de %2").arg(number, count);
            break;
        // Dates and times were already written by textOf() and stay as they are.
        default:
            break;
        }
    }
}

} // namespace report
