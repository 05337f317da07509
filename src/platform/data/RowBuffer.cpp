/*
 * Turns rows of QVariants into typed columns and back, so that a cell costs a double, a date-time
 * or a text reference instead of a whole QVariant. Each column's kind is fixed at construction and
 * decides which one of its vectors holds the cells; a parallel vector marks NULLs, except for the
 * untyped kind, whose QVariants carry their own. Rows arrive either through the append methods,
 * which share a column cursor and must be called in column order, or through insertRow(), which
 * opens a blank row and fills it with setValue(). Texts of all columns go to the end of one block
 * and are found by offset, so the block can be reallocated without touching the cells.
 */
#include "RowBuffer.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>

namespace data {
namespace {

// The row may equal the number of cells, which appends. Later cells shift by one, so the same
// insertion has to be made in every vector a column uses to keep them aligned.
template<typename T>
void insertAt(std::vector<T> &cells, int row, T value)
{
    cells.insert(cells.begin() + row, std::move(value));
}

// Unlike for an insertion, the row must exist: the index just past the last cell is not valid
// here.
template<typename T>
void eraseAt(std::vector<T> &cells, int row)
{
    cells.erase(cells.begin() + row);
}

} // namespace

RowBuffer::RowBuffer(const std::vector<FieldType> &types)
{
    m_columns.resize(types.size());
    for (size_t c = 0; c < types.size(); ++c) {
        switch (types[c]) {
        case FieldType::Float:
            m_columns[c].kind = Column::Kind::Number;
            break;
        case FieldType::DateTime:
            m_columns[c].kind = Column::Kind::DateTime;
            break;
        case FieldType::String:
            m_columns[c].kind = Column::Kind::Text;
            break;
        // Other types keep their QVariants unchanged, so nothing is lost by conversion.
        default:
            m_columns[c].kind = Column::Kind::Other;
            break;
        }
    }
}

void RowBuffer::squeeze()
{
    for (Column &column : m_columns) {
        column.nulls.shrink_to_fit();
        column.numbers.shrink_to_fit();
        column.dateTimes.shrink_to_fit();
        column.texts.shrink_to_fit();
        column.others.shrink_to_fit();
    }
    // Text references are offsets, not pointers, so they still hold after the move. The block is
    // copied whole up to its used size, including bytes that no cell refers to any more.
    if (m_textCapacity > m_textSize) {
        auto fitted = std::make_unique_for_overwrite<char[]>(m_textSize);
        std::copy_n(m_text.get(), m_textSize, fitted.get());
        m_text = std::move(fitted);
        m_textCapacity = m_textSize;
    }
}

QVariant RowBuffer::value(int row, int column) const
{
    const Column &col = m_columns[size_t(column)];
    const size_t r = size_t(row);
    // Must come before the NULL check: this kind never fills the nulls vector, so indexing it
    // would be out of range.
    if (col.kind == Column::Kind::Other)
        return col.others[r];
    if (col.nulls[r] == Null::Untyped)
        return {};
    const bool null = col.nulls[r] == Null::Typed;
    switch (col.kind) {
    case Column::Kind::Number:
        return null ? QVariant(QMetaType::fromType<double>()) : QVariant(col.numbers[r]);
    case Column::Kind::DateTime:
        return null ? QVariant(QMetaType::fromType<QDateTime>()) : QVariant(col.dateTimes[r]);
    case Column::Kind::Text: {
        if (null)
            return QVariant(QMetaType::fromType<QString>());
        const TextRef text = col.texts[r];
        return QString::fromUtf8(m_text.get() + text.offset, qsizetype(text.size));
    }
    case Column::Kind::Other:
        break;
    }
    return {};
}

// Callers also pass values that are not null themselves but are stored as NULL, such as an empty
// text. Those are valid QVariants and therefore read back as a null of the column's type.
RowBuffer::Null RowBuffer::nullOf(const QVariant &value)
{
    // a null read from the database carries its type; one set by a program may not
    return value.isValid() ? Null::Typed : Null::Untyped;
}

void RowBuffer::setValue(int row, int column, const QVariant &value)
{
    Column &col = m_columns[size_t(column)];
    const size_t r = size_t(row);
    switch (col.kind) {
    case Column::Kind::Number:
        col.nulls[r] = value.isNull() ? nullOf(value) : Null::No;
        col.numbers[r] = value.isNull() ? 0.0 : value.toDouble();
        break;
    case Column::Kind::DateTime: {
        QDateTime dateTime = value.isNull() ? QDateTime() : value.toDateTime();
        // Validity is tested after the conversion, so a value that yields no valid date-time
        // becomes a NULL as well.
        col.nulls[r] = dateTime.isValid() ? Null::No : nullOf(value);
        col.dateTimes[r] = std::move(dateTime);
        break;
    }
    case Column::Kind::Text: {
        const QString text = value.isNull() ? QString() : value.toString();
        col.nulls[r] = text.isEmpty() ? nullOf(value) : Null::No;
        // A new text goes to the end of the block even when it replaces another; the old bytes
        // stay where they are and just lose their reference.
        col.texts[r] = text.isEmpty() ? TextRef{} : textCell(text);
        break;
    }
    case Column::Kind::Other:
        col.others[r] = value;
        break;
    }
}

// Returns the write position without advancing the used size; the caller adds what it really
// wrote. The pointer holds only until the block next grows.
char *RowBuffer::textRoom(size_t size)
{
    // Offsets and sizes are kept in 32 bits, so a larger block could not be addressed.
    if (m_textSize + size > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("RowBuffer: the texts of the rows exceed 4 GiB");
    if (m_textCapacity < m_textSize + size) {
        // grown by hand: a std::vector would first fill the new room with zeros
        const size_t capacity = std::max(m_textCapacity * 2, m_textSize + size);
        auto grown = std::make_unique_for_overwrite<char[]>(capacity);
        std::copy_n(m_text.get(), m_textSize, grown.get());
        m_text = std::move(grown);
        m_textCapacity = capacity;
    }
    return m_text.get() + m_textSize;
}

RowBuffer::TextRef RowBuffer::textCell(const QString &text)
{
    // The required space is an upper bound known before encoding; only the bytes really written
    // are counted below. With 10 bytes used, "né" gets offset 10 and size 3, and the used size
    // becomes 13.
    char *begin = textRoom(size_t(m_encoder.requiredSpace(text.size())));
    const size_t size = size_t(m_encoder.appendToBuffer(begin, text) - begin);
    const TextRef ref{std::uint32_t(m_textSize), std::uint32_t(size)};
    m_textSize += size;
    return ref;
}

std::vector<QVariant> RowBuffer::row(int row) const
{
    std::vector<QVariant> values;
    values.reserve(m_columns.size());
    for (int c = 0; c < columnCount(); ++c)
        values.push_back(value(row, c));
    return values;
}

// Given the result of row(), this restores the cells including the difference between typed and
// untyped NULLs.
void RowBuffer::setRow(int row, const std::vector<QVariant> &values)
{
    for (int c = 0; c < columnCount(); ++c)
        setValue(row, c, values[size_t(c)]);
}

void RowBuffer::insertRow(int row, const QVariant *values)
{
    for (Column &column : m_columns) {
        switch (column.kind) {
        case Column::Kind::Number:
            insertAt(column.numbers, row, 0.0);
            break;
        case Column::Kind::DateTime:
            insertAt(column.dateTimes, row, QDateTime());
            break;
        case Column::Kind::Text:
            insertAt(column.texts, row, TextRef{});
            break;
        case Column::Kind::Other:
            insertAt(column.others, row, QVariant());
            // Skips the nulls insertion after the switch, as this kind has no such vector.
            continue;
        }
        insertAt(column.nulls, row, Null::Untyped);
    }
    // The cells are in place in every column by now, so setValue() can address the new row.
    ++m_rowCount;
    if (values) {
        for (int c = 0; c < columnCount(); ++c)
            setValue(row, c, values[c]);
    }
}

void RowBuffer::appendValue(const QVariant &value)
{
    const int c = m_appendColumn;
    Column &column = m_columns[size_t(c)];
    if (column.kind == Column::Kind::Other) {
        column.others.push_back(value);
        return nextAppendColumn();
    }
    // values normally arrive in the column's own type; anything else takes the general path
    const int type = value.typeId();
    // An exact type match is what allows the payload to be read through a cast pointer below,
    // without a conversion.
    const bool exact = (column.kind == Column::Kind::Number && type == QMetaType::Double)
                       || (column.kind == Column::Kind::DateTime && type == QMetaType::QDateTime)
                       || (column.kind == Column::Kind::Text && type == QMetaType::QString);
    const bool null = !exact || value.isNull()
                      || (type == QMetaType::QString && static_cast<const QString *>(value.constData())->isEmpty());
    // A value of another type also gets a placeholder here, so the cell exists when setValue()
    // overwrites it. An int 5 for a number column is first pushed as 0.0 and untyped NULL, then
    // stored as 5.0.
    column.nulls.push_back(null ? Null::Untyped : Null::No);
    switch (column.kind) {
    case Column::Kind::Number:
        column.numbers.push_back(null ? 0.0 : *static_cast<const double *>(value.constData()));
        break;
    case Column::Kind::DateTime:
        column.dateTimes.push_back(null ? QDateTime() : *static_cast<const QDateTime *>(value.constData()));
        break;
    case Column::Kind::Text:
        column.texts.push_back(null ? TextRef{} : textCell(*static_cast<const QString *>(value.constData())));
        break;
    case Column::Kind::Other:
        break;
    }
    // The row being filled is not counted yet, so its index is the current row count.
    if (null)   // typed or untyped, converted: as setValue() stores it
        setValue(m_rowCount, c, value);
    nextAppendColumn();
}

void RowBuffer::appendUtf8(QByteArrayView text)
{
    Column &column = m_columns[size_t(m_appendColumn)];
    Q_ASSERT(column.kind == Column::Kind::Text);
    if (text.isEmpty()) {
        column.nulls.push_back(Null::Typed);
        column.texts.push_back(TextRef{});
    } else {
        // The offset is taken before room is made; growing the block leaves the used size
        // unchanged, so it still names the place the bytes are copied to.
        const TextRef ref{std::uint32_t(m_textSize), std::uint32_t(text.size())};
        std::copy_n(text.data(), text.size(), textRoom(size_t(text.size())));
        m_textSize += size_t(text.size());
        column.nulls.push_back(Null::No);
        column.texts.push_back(ref);
    }
    nextAppendColumn();
}

void RowBuffer::appendNumber(double number)
{
    Column &column = m_columns[size_t(m_appendColumn)];
    Q_ASSERT(column.kind == Column::Kind::Number);
    column.nulls.push_back(Null::No);
    column.numbers.push_back(number);
    nextAppendColumn();
}

void RowBuffer::appendDateTime(const QDateTime &dateTime)
{
    Column &column = m_columns[size_t(m_appendColumn)];
    Q_ASSERT(column.kind == Column::Kind::DateTime && dateTime.isValid());
    column.nulls.push_back(Null::No);
    column.dateTimes.push_back(dateTime);
    nextAppendColumn();
}

void RowBuffer::appendNull()
{
    Column &column = m_columns[size_t(m_appendColumn)];
    Q_ASSERT(column.kind != Column::Kind::Other);
    column.nulls.push_back(Null::Typed);
    switch (column.kind) {
    case Column::Kind::Number:
        column.numbers.push_back(0.0);
        break;
    case Column::Kind::DateTime:
        column.dateTimes.emplace_back();
        break;
    case Column::Kind::Text:
        column.texts.push_back(TextRef{});
        break;
    case Column::Kind::Other:
        break;
    }
    nextAppendColumn();
}

// Counts a row only once its last cell is in. With three columns the cursor runs 0, 1, 2 and
// returns to 0 as the row count rises by one.
void RowBuffer::nextAppendColumn()
{
    if (++m_appendColumn == columnCount()) {
        m_appendColumn = 0;
        ++m_rowCount;
    }
}

// Rows after the removed one move down by one index. Its text bytes remain in the block, since
// other cells' offsets depend on their positions.
void RowBuffer::removeRow(int row)
{
    for (Column &column : m_columns) {
        switch (column.kind) {
        case Column::Kind::Number:
            eraseAt(column.numbers, row);
            break;
        case Column::Kind::DateTime:
            eraseAt(column.dateTimes, row);
            break;
        case Column::Kind::Text:
            eraseAt(column.texts, row);
            break;
        case Column::Kind::Other:
            eraseAt(column.others, row);
            continue;
        }
        eraseAt(column.nulls, row);
    }
    --m_rowCount;
}

} // namespace data
