/*
 * Converts between the report's unit and millimetres and finds elements by name; render() hands
 * the whole report to a fresh Paginator.
 */
#include "Report.h"

#include "Paginator.h"

namespace report {

Report::Report(Unit unit)
    : m_unit(unit)
{
}

qreal Report::toMillimetres(qreal value) const
{
    return m_unit == Unit::Pixel ? value * 25.4 / 96.0 : value;
}

QPageLayout Report::pageLayout() const
{
    return QPageLayout(m_pageSize, m_orientation, m_margins, QPageLayout::Millimeter);
}

qreal Report::printableWidth() const
{
    // A4 portrait with 10 mm margins gives 210 - 20 = 190 mm, or about 718 report pixels.
    const qreal mm = pageLayout().paintRect(QPageLayout::Millimeter).width();
    return m_unit == Unit::Pixel ? mm * 96.0 / 25.4 : mm;
}

Element *Report::element(const QString &name)
{
    for (Band &band : m_bands) {
        for (Element &e : band.elements) {
            if (e.name == name)
                return &e;
        }
    }
    return nullptr;
}

Document Report::render() const
{
    return Paginator(*this).run();
}

} // namespace report
