#pragma once
// Collects the cells a reader finds, within the limits, into a Sheet; and
// raises the readers' errors with the file's name in them.

#include "Sheet.h"

#include <QHash>

namespace sheet {

class SheetBuilder {
public:
    SheetBuilder(const QString &fileName, const Limits &limits);

    const QString &fileName() const { return m_fileName; }
    const Limits &limits() const { return m_limits; }
    void setFormat(Format format) { m_sheet->m_format = format; }

    // Positions are 0-based and absolute. A later cell at the same position
    // replaces an earlier one.
    void addNumber(qint64 row, qint64 column, double value);
    //! A date or time as days since 1899-12-30 (fraction: time of day).
    void addDate(qint64 row, qint64 column, double days);
    void addBoolean(qint64 row, qint64 column, bool value);
    void addText(qint64 row, qint64 column, const QString &text);
    //! A text of the shared list (see addSharedText).
    void addSharedText(qint64 row, qint64 column, quint32 index);
    void addError(qint64 row, qint64 column, const QString &text);
    void addNoResult(qint64 row, qint64 column);

    //! Appends a text to the sheet's list and returns its index.
    quint32 addSharedText(const QString &text);
    quint32 sharedTextCount() const { return quint32(m_sheet->m_texts.size()); }

    std::unique_ptr<Sheet> finish();

    //! "The file is truncated or corrupt: <detail>."
    [[noreturn]] void corrupt(const QString &detail) const;
    //! Any other message; %1 in it becomes the file's name.
    [[noreturn]] void fail(const QString &message) const;
    //! A part of a package is larger than the limit allows once uncompressed.
    [[noreturn]] void partTooLarge(const QString &part) const;
    //! The file is protected by a password.
    [[noreturn]] void encrypted() const;
    //! The file holds no worksheet.
    [[noreturn]] void noWorksheet() const;
    //! The file is not a spreadsheet of a kind the readers know.
    [[noreturn]] void notSpreadsheet() const;

private:
    Sheet::Cell &add(qint64 row, qint64 column, CellType type);

    QString m_fileName;
    Limits m_limits;
    std::unique_ptr<Sheet> m_sheet;
    quint64 m_lastKey = 0;
    bool m_sorted = true;
    QHash<QString, quint32> m_errorTexts;
};

//! Number (or text) formatting for messages: 1.048.576.
QString formatCount(qint64 n);

} // namespace sheet
