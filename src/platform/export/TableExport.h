#pragma once
// Writes a table (titled columns over rows of values) to a file a
// spreadsheet program opens: .xlsx (numbers as numbers, dates as dates, a
// bold title row) or .csv (UTF-8, ';' between fields, numbers and dates as
// the user's locale writes them).

#include <QList>
#include <QString>
#include <QVariant>

namespace exporting {

struct Column {
    enum class Kind { Text, Number, Date };
    QString title;
    Kind kind = Kind::Text;
    //! Number pattern ("#,##0.00"); empty: general.
    QString numberFormat;
    //! Width in screen pixels (0: the spreadsheet's default).
    int width = 0;
};

//! The rows written, read by row and column index.
class TableSource {
public:
    virtual ~TableSource() = default;
    virtual int rowCount() const = 0;
    virtual QVariant value(int row, int column) const = 0;
};

//! Writes the table as the first sheet of a new workbook; throws
//! std::runtime_error when the file cannot be written.
void writeXlsx(const QString &fileName, const QString &sheetName, const QList<Column> &columns,
               const TableSource &rows);

//! Writes the table as text; throws std::runtime_error when the file cannot be written.
void writeCsv(const QString &fileName, const QList<Column> &columns, const TableSource &rows);

//! One field of a .csv line: quoted when it holds ';', a quote or a line break.
QString csvField(const QString &text);

} // namespace exporting
