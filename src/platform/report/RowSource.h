#pragma once

#include <QString>
#include <QVariant>

namespace report {

//! The rows a report's detail band is printed for. Users adapt their data sets
//! to it; the report reads values by row index and column name.
class RowSource
{
public:
    virtual ~RowSource() = default;
    virtual int rowCount() const = 0;
    virtual QVariant value(int row, const QString &column) const = 0;
};

} // namespace report
