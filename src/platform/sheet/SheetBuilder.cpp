/*
 * Packs cells handed over one at a time into a Sheet, and turns failures into SheetError messages
 * that carry the file's name. The functions that add a cell go through add(), which checks the
 * position and the cell limit, appends the cell and notes whether keys still arrive in rising
 * order; texts sit in a separate list and the cell keeps an index into it. finish() sorts if
 * needed, drops replaced cells, measures the used range and gives the Sheet away, so no cell or
 * text may be added after it.
 */
#include "SheetBuilder.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace sheet {

QString formatCount(qint64 n)
{
    // The locale is fixed so that digit grouping suits the Portuguese messages whatever the
    // system's locale is.
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(n);
}

SheetBuilder::SheetBuilder(const QString &fileName, const Limits &limits)
    : m_fileName(fileName), m_limits(limits), m_sheet(new Sheet)
{
}

Sheet::Cell &SheetBuilder::add(qint64 row, qint64 column, CellType type)
{
    if (row < 0 || column < 0)
        corrupt(QStringLiteral("uma célula tem posição negativa"));
    // fail() fills in the file's name at %1, so arg() puts a literal %1 back there and sets only
    // the count: with the default limit, %2 becomes 1.048.576.
    if (row >= m_limits.maxRows)
        fail(QStringLiteral("A planilha do arquivo '%1' passa do limite de %2 linhas.")
                 .arg(QStringLiteral("%1"), formatCount(m_limits.maxRows)));
    if (column >= m_limits.maxColumns)
        fail(QStringLiteral("A planilha do arquivo '%1' passa do limite de %2 colunas.")
                 .arg(QStringLiteral("%1"), formatCount(m_limits.maxColumns)));
    auto &cells = m_sheet->m_cells;
    if (qint64(cells.size()) >= m_limits.maxCells)
        fail(QStringLiteral("A planilha do arquivo '%1' tem mais de %2 células preenchidas.")
                 .arg(QStringLiteral("%1"), formatCount(m_limits.maxCells)));
    // The checks above keep both parts non-negative and the column within the low 32 bits, so
    // comparing keys compares rows first, then columns. Row 2, column 3 gives 0x200000003.
    const quint64 key = quint64(row) << 32 | quint64(column);
    // An equal key counts as unsorted too, because duplicates are removed only in the sorting
    // branch of finish().
    if (!cells.empty() && key <= m_lastKey)
        m_sorted = false;
    m_lastKey = key;
    // The returned reference holds only until the next add(), which may move the vector's storage.
    Sheet::Cell &cell = cells.emplace_back();
    cell.key = key;
    cell.number = 0;
    cell.type = type;
    return cell;
}

void SheetBuilder::addNumber(qint64 row, qint64 column, double value)
{
    // NaN and infinity become an error cell, so a number cell made here is finite.
    if (!std::isfinite(value)) {
        addError(row, column, QStringLiteral("#NUM!"));
        return;
    }
    add(row, column, CellType::Number).number = value;
}

void SheetBuilder::addDate(qint64 row, qint64 column, double days)
{
    if (!std::isfinite(days)) {
        addError(row, column, QStringLiteral("#NUM!"));
        return;
    }
    add(row, column, CellType::Date).number = days;
}

void SheetBuilder::addBoolean(qint64 row, qint64 column, bool value)
{
    add(row, column, CellType::Boolean).number = value ? 1 : 0;
}

void SheetBuilder::addText(qint64 row, qint64 column, const QString &text)
{
    Sheet::Cell &cell = add(row, column, CellType::Text);
    // This grows the text list, not m_cells, so the reference from add() is still valid.
    cell.text = addSharedText(text);
}

void SheetBuilder::addSharedText(qint64 row, qint64 column, quint32 index)
{
    // The text must be in the list before a cell refers to it. Index 5 in a list of five is
    // reported as text 6 of 5.
    if (index >= m_sheet->m_texts.size())
        corrupt(QStringLiteral("uma célula aponta para o texto %1 de uma lista de %2")
                    .arg(formatCount(qint64(index) + 1), formatCount(qint64(m_sheet->m_texts.size()))));
    add(row, column, CellType::Text).text = index;
}

void SheetBuilder::addError(qint64 row, qint64 column, const QString &text)
{
    // Equal error texts share one entry, so a column full of #N/A adds a single text.
    auto it = m_errorTexts.constFind(text);
    const quint32 index = it != m_errorTexts.cend() ? *it : addSharedText(text);
    m_errorTexts.insert(text, index);
    add(row, column, CellType::Error).text = index;
}

void SheetBuilder::addNoResult(qint64 row, qint64 column)
{
    add(row, column, CellType::NoResult);
}

quint32 SheetBuilder::addSharedText(const QString &text)
{
    auto &texts = m_sheet->m_texts;
    // Texts are capped like cells, since a file can list texts that no cell uses.
    if (qint64(texts.size()) >= m_limits.maxCells)
        fail(QStringLiteral("A planilha do arquivo '%1' tem mais de %2 textos.")
                 .arg(QStringLiteral("%1"), formatCount(m_limits.maxCells)));
    texts.push_back(text);
    return quint32(texts.size() - 1);
}

std::unique_ptr<Sheet> SheetBuilder::finish()
{
    auto &cells = m_sheet->m_cells;
    const auto byKey = [](const Sheet::Cell &a, const Sheet::Cell &b) { return a.key < b.key; };
    if (!m_sorted) {
        // Stability keeps cells with equal keys in reading order, which lets the loop below keep
        // the last of each run.
        std::stable_sort(cells.begin(), cells.end(), byKey);
        // Of cells at one position, the one read last wins.
        auto out = cells.begin();
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            if (std::next(it) != cells.end() && std::next(it)->key == it->key)
                continue;
            *out++ = *it;
        }
        cells.erase(out, cells.end());
    }
    cells.shrink_to_fit();
    m_sheet->m_texts.shrink_to_fit();

    UsedRange range;
    if (!cells.empty()) {
        // Rows come from the two ends of the sorted list, but columns need a scan. Cells at (2,5)
        // and (4,1) give first row 2, first column 1, 3 rows and 5 columns.
        const int firstRow = int(cells.front().key >> 32);
        const int lastRow = int(cells.back().key >> 32);
        int firstColumn = std::numeric_limits<int>::max();
        int lastColumn = 0;
        for (const Sheet::Cell &cell : cells) {
            const int column = int(cell.key & 0xffffffffu);
            firstColumn = std::min(firstColumn, column);
            lastColumn = std::max(lastColumn, column);
        }
        range = {firstRow, firstColumn, lastRow - firstRow + 1, lastColumn - firstColumn + 1};
    }
    m_sheet->m_range = range;
    return std::move(m_sheet);
}

void SheetBuilder::corrupt(const QString &detail) const
{
    // Both values go in through one arg() call, so a %2 inside the file's name stays as it is.
    throw SheetError(QStringLiteral("O arquivo '%1' está truncado ou corrompido: %2.").arg(m_fileName, detail));
}

void SheetBuilder::fail(const QString &message) const
{
    throw SheetError(QString(message).replace(QLatin1String("%1"), m_fileName));
}

void SheetBuilder::partTooLarge(const QString &part) const
{
    throw SheetError(QStringLiteral("O arquivo '%1' não foi lido: a parte '%2' passa de %3 MB descompactada.")
                         .arg(m_fileName, part, formatCount(m_limits.maxPartBytes >> 20)));
}

void SheetBuilder::encrypted() const
{
    fail(QStringLiteral("O arquivo '%1' está protegido por senha. Salve-o sem senha e tente de novo."));
}

void SheetBuilder::noWorksheet() const
{
    fail(QStringLiteral("O arquivo '%1' não tem nenhuma planilha de dados."));
}

void SheetBuilder::notSpreadsheet() const
{
    fail(QStringLiteral("O arquivo '%1' não é uma planilha que o sistema saiba ler (xls, xlsx, ods ou csv)."));
}

} // namespace sheet
