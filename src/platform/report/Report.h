#pragma once

#include "Band.h"
#include "Document.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>

#include <array>

namespace report {

class RowSource;

//! A banded report: paper, margins, bands and the rows its detail band is
//! printed for. render() lays it out into pages once; the Document paints
//! them on a printer, into a PDF file or on screen.
class Report
{
public:
    enum class Unit {
        Millimetre,
        Pixel,  //!< report pixel, 1/96 inch
    };

    explicit Report(Unit unit = Unit::Millimetre);

    Unit unit() const { return m_unit; }
    qreal toMillimetres(qreal value) const;

    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

    QPageSize pageSize() const { return m_pageSize; }
    void setPageSize(const QPageSize &size) { m_pageSize = size; }
    QPageLayout::Orientation orientation() const { return m_orientation; }
    void setOrientation(QPageLayout::Orientation orientation) { m_orientation = orientation; }
    //! Margins in millimetres, whatever the report's unit.
    QMarginsF margins() const { return m_margins; }
    void setMargins(const QMarginsF &millimetres) { m_margins = millimetres; }
    //! The paper in its orientation, with the margins.
    QPageLayout pageLayout() const;
    //! The width of every band, in the report's unit.
    qreal printableWidth() const;

    Band &band(Band::Kind kind) { return m_bands[size_t(kind)]; }
    const Band &band(Band::Kind kind) const { return m_bands[size_t(kind)]; }
    //! The first element of that name in any band; nullptr when there is none.
    Element *element(const QString &name);

    //! The rows of the detail band; not owned. Without rows no detail prints.
    const RowSource *rows() const { return m_rows; }
    void setRows(const RowSource *rows) { m_rows = rows; }

    Document render() const;

private:
    Unit m_unit;
    QString m_title;
    QPageSize m_pageSize{QPageSize::A4};
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QMarginsF m_margins{10, 10, 10, 10};
    std::array<Band, Band::KindCount> m_bands;
    const RowSource *m_rows = nullptr;
};

} // namespace report
