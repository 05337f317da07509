#pragma once
// The first worksheet of a spreadsheet file (xls, xlsx, ods or csv), read into
// a compact cell store: the used range and the value of each of its cells.

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <memory>
#include <stdexcept>
#include <vector>

namespace sheet {

//! A file that cannot be read as a spreadsheet; the message (Portuguese) names
//! the file and what is wrong with it.
class SheetError : public std::runtime_error {
public:
    explicit SheetError(const QString &message);
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

//! The used range of the first worksheet: 0-based absolute row/column of its
//! top-left cell, and its size (0×0 for an empty sheet).
struct UsedRange {
    int firstRow = 0;
    int firstColumn = 0;
    int rowCount = 0;
    int columnCount = 0;
};

//! What a cell holds.
enum class CellType : quint8 {
    Empty,
    Number,
    Text,
    Boolean,
    Date,
    //! A formula whose result is an error; cell() gives its text ("#DIV/0!").
    Error,
    //! A formula saved without its result (by a program that does not store
    //! results); cell() gives an invalid QVariant, as for an empty cell.
    NoResult,
};

//! The file kinds the readers know.
enum class Format { Xls, Xlsx, Ods, Csv };

//! Bounds that keep a hostile or broken file from taking unbounded memory or time.
struct Limits {
    qint64 maxFileBytes = 256ll << 20;   //!< size of the file itself
    qint64 maxPartBytes = 512ll << 20;   //!< uncompressed size of one part of a package
    qint64 maxCells = 5'000'000;         //!< cells that hold something
    int maxRows = 1'048'576;
    int maxColumns = 16'384;
};

class Sheet {
public:
    //! Opens a file (format recognised from its content: xls, xlsx, ods, csv)
    //! and reads its first worksheet. Throws SheetError.
    static std::unique_ptr<Sheet> open(const QString &path);
    static std::unique_ptr<Sheet> open(const QString &path, const Limits &limits);
    //! Reads a file's content already in memory; fileName only names it in messages.
    static std::unique_ptr<Sheet> fromData(const QByteArray &data, const QString &fileName,
                                           const Limits &limits = {});

    virtual ~Sheet();

    Format format() const { return m_format; }
    UsedRange usedRange() const { return m_range; }

    //! The value at a 1-based row and column of the used range ((1,1) is its
    //! top-left cell): double for numbers, QString for texts, bool for booleans,
    //! QDateTime (UTC, no time zone meant) for cells formatted as dates, an
    //! invalid QVariant for an empty cell or a position outside the range. A
    //! formula cell gives the result the spreadsheet program stored with it; an
    //! error result gives its text.
    QVariant cell(int row, int column) const;
    //! What the cell at a 1-based row and column of the used range holds.
    CellType type(int row, int column) const;
    //! The number of cells that hold something.
    qsizetype cellCount() const { return qsizetype(m_cells.size()); }

    //! One stored cell: absolute position packed as row << 32 | column, its
    //! type, and a number (numbers, dates as days since 1899-12-30, booleans)
    //! or an index into the sheet's texts.
    struct Cell {
        quint64 key;
        union {
            double number;
            quint32 text;
        };
        CellType type;
    };

protected:
    Sheet() = default;

private:
    friend class SheetBuilder;
    const Cell *find(int row, int column) const;

    Format m_format = Format::Csv;
    UsedRange m_range;
    std::vector<Cell> m_cells;      // sorted by key
    std::vector<QString> m_texts;
};

} // namespace sheet
