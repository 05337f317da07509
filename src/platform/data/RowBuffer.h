#pragma once
// The buffered rows of an open Query, kept column by column in compact form:
// numbers as doubles, date-times as QDateTime (one word, no heap, for local
// times), texts as UTF-8 in one shared block, any other value as a QVariant.
// Rows are addressed by index; cells are read and written as QVariants.

#include "Field.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QStringEncoder>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

namespace data {

class RowBuffer {
public:
    RowBuffer() = default;
    //! One column per type, in column order.
    explicit RowBuffer(const std::vector<FieldType> &types);

    int rowCount() const { return m_rowCount; }
    int columnCount() const { return int(m_columns.size()); }

    //! Gives back the room reserved or grown beyond the rows held.
    void squeeze();

    //! Value of a cell. A NULL comes back as it was stored: a null of the
    //! column's type (as read from the database) or an untyped QVariant (a new
    //! row, a cleared value).
    QVariant value(int row, int column) const;
    //! Stores a value in the column's form; an empty text is stored as NULL.
    void setValue(int row, int column, const QVariant &value);

    std::vector<QVariant> row(int row) const;
    //! Overwrites every cell of a row; values holds one per column.
    void setRow(int row, const std::vector<QVariant> &values);
    //! A row before index row (rowCount() appends) holding values, one per
    //! column, or untyped NULLs when values is nullptr.
    void insertRow(int row, const QVariant *values);
    //! Adding the rows read from the database, cell by cell, left to right:
    //! after a row's last column the row is complete. An empty text counts as
    //! NULL, as in setValue().
    void appendValue(const QVariant &value);
    //! The next cell of a text column from its UTF-8 bytes; a null view is NULL.
    void appendUtf8(QByteArrayView text);
    //! The next cell of a number column.
    void appendNumber(double number);
    //! The next cell of a date-time column (a valid one).
    void appendDateTime(const QDateTime &dateTime);
    //! The next cell of a number, date-time or text column as a NULL read
    //! from the database, as appendValue() stores a null of the column's type.
    void appendNull();
    void removeRow(int row);

private:
    enum class Null : std::uint8_t { No, Typed, Untyped };
    //! Where a text lives in the text block.
    struct TextRef {
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
    };
    struct Column {
        enum class Kind { Number, DateTime, Text, Other };
        Kind kind = Kind::Other;
        std::vector<Null> nulls;           // of the numbers, date-times and texts
        std::vector<double> numbers;
        std::vector<QDateTime> dateTimes;
        std::vector<TextRef> texts;
        std::vector<QVariant> others;
    };

    static Null nullOf(const QVariant &value);
    //! Appends a non-empty text to the text block.
    TextRef textCell(const QString &text);
    //! Room for size more bytes at the end of the text block.
    char *textRoom(size_t size);
    void nextAppendColumn();

    std::vector<Column> m_columns;
    std::unique_ptr<char[]> m_text;    // m_textSize bytes used of m_textCapacity
    size_t m_textSize = 0;
    size_t m_textCapacity = 0;
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    int m_rowCount = 0;
    int m_appendColumn = 0;            // the next cell appendValue()/appendUtf8() fills
};

} // namespace data
