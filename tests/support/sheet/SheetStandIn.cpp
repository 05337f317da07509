/*
 * Reads a ';'-separated text file whole, keeps its rows as strings and finds the smallest
 * rectangle around the filled cells. open() does this once; cell() then maps a position inside
 * that rectangle to the stored text and decides on each call whether it is a number.
 */
#include "Sheet.h"

#include <QFile>
#include <algorithm>

namespace sheet {

SheetError::SheetError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}

Sheet::~Sheet() = default;

std::unique_ptr<Sheet> Sheet::open(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SheetError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    std::unique_ptr<Sheet> sheet(new Sheet);
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    int first = -1, last = -1, left = INT_MAX, right = -1;
    for (int r = 0; r < lines.size(); ++r) {
        QString line = lines[r];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QStringList cells = line.split(QLatin1Char(';'));
        sheet->m_rows.push_back(cells);
        for (int c = 0; c < cells.size(); ++c) {
            if (cells[c].isEmpty())
                continue;
            first = first < 0 ? r : first;
            last = r;
            left = std::min(left, c);
            right = std::max(right, c);
        }
    }
    if (first >= 0)
        sheet->m_range = {first, left, last - first + 1, right - left + 1};
    return sheet;
}

QVariant Sheet::cell(int row, int column) const
{
    const int r = m_range.firstRow + row - 1;
    const int c = m_range.firstColumn + column - 1;
    // The check on row and column can't be left to the indexes: with firstRow 2, row 0 gives r =
    // 1, a stored line outside the range. Rows differ in length, so c is held against its own row.
    if (row < 1 || column < 1 || r >= int(m_rows.size()) || c >= m_rows[size_t(r)].size())
        return {};
    const QString text = m_rows[size_t(r)][c];
    if (text.isEmpty())
        return {};
    bool ok = false;
    const double number = text.toDouble(&ok); // numbers written with a point
    return ok ? QVariant(number) : QVariant(text);
}

} // namespace sheet
