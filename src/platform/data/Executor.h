#pragma once
// Runs statement text on a Database the way the windows expect: through the
// Dialect, with named parameters bound by position (one value per name),
// anonymous blocks atomically, and every failure as a DatabaseError.

#include "Field.h"

#include <QByteArray>
#include <QDateTime>
#include <QSqlQuery>
#include <QString>
#include <functional>
#include <vector>

namespace data {

class Database;
class Param;
class RowBuffer;

//! The rows of a running select, read once, front to back, while the server
//! still sends them: its columns as the windows name and type them, and the
//! rows appended to a RowBuffer (texts copied from libpq's result when the
//! connection speaks UTF-8, everything else through the driver's values).
class SelectResult {
public:
    struct Column {
        QString name;   //!< unquoted names in upper case, quoted aliases as written
        FieldType type = FieldType::Unknown;
        int size = 0;   //!< declared width of a text column; 0 when unknown
    };

    explicit SelectResult(QSqlQuery query);
    SelectResult(SelectResult &&) = default;

    const std::vector<Column> &columns() const { return m_columns; }
    //! Appends the next row to rows (one cell per column); false at the end.
    //! A server error in the middle of the rows throws DatabaseError.
    bool readRow(RowBuffer &rows);

    enum class Conversion { None, ToDouble, DateToDateTime, EmptyTextToNull };

private:
    //! The last date-time a column read, and the text it was read from.
    struct LastDateTime {
        QByteArray text;
        QDateTime value;
    };

    QSqlQuery m_query;
    std::vector<Column> m_columns;
    std::vector<Conversion> m_conversions;
    std::vector<LastDateTime> m_lastDateTimes;
    bool m_direct = false;
};

class Executor {
public:
    //! The parameter of a name (any case); nullptr when there is none.
    using ParamLookup = std::function<const Param *(const QString &name)>;

    //! Runs one statement that returns rows, to be read once, front to back,
    //! while the server still sends them (its size is unknown); positioned
    //! before its first row, numbers as double.
    static SelectResult select(Database &db, const QString &sql, const ParamLookup &params);
    //! Runs a statement, or the statements of an anonymous block as one unit
    //! (undone together when one fails). Returns the rows an INSERT, UPDATE
    //! or DELETE changed; -1 for anything else.
    static int execute(Database &db, const QString &sql, const ParamLookup &params);

private:
    //! forwardOnly: the rows are read once, front to back, while they arrive.
    static QSqlQuery run(Database &db, const QString &sql, const ParamLookup &params, bool forwardOnly = false);
};

} // namespace data
