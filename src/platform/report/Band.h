#pragma once

#include "Element.h"

#include <QColor>
#include <QList>

namespace report {

//! A horizontal strip of a report across the printable width, printed once,
//! on every page or for every row, depending on its kind.
struct Band
{
    enum class Kind {
        Title,         //!< once, between the first page's header and column header
        PageHeader,    //!< at the top of every page
        ColumnHeader,  //!< below the page header on every page
        Detail,        //!< once per row of the report's rows
        Summary,       //!< once, after the last detail
        PageFooter,    //!< at the bottom of every page
    };
    static constexpr int KindCount = 6;

    qreal height = 0;  //!< in the report's unit; stretching texts let a band grow
    QColor background; //!< invalid: transparent
    QList<Element> elements;

    Element &add(Element element)
    {
        elements.append(std::move(element));
        return elements.last();
    }
    bool isEmpty() const { return height <= 0 && elements.isEmpty(); }
};

} // namespace report
