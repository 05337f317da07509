/*
 * Loads a spreadsheet into memory and answers queries about its cells. open() checks the path, the
 * size and the read, then hands the bytes to fromData(), which picks a reader by the leading
 * bytes, lets it fill a SheetBuilder and returns the finished sheet. Queries go through find(), a
 * binary search that relies on m_cells being sorted by key. Text cells hold only an index into
 * m_texts.
 */
#include "Sheet.h"

#include "Readers.h"
#include "SheetBuilder.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace sheet {

SheetError::SheetError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

Sheet::~Sheet() = default;

std::unique_ptr<Sheet> Sheet::open(const QString &path)
{
    return open(path, Limits{});
}

std::unique_ptr<Sheet> Sheet::open(const QString &path, const Limits &limits)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (!info.exists())
        throw SheetError(QStringLiteral("O arquivo '%1' não foi encontrado.").arg(path));
    if (info.isDir())
        throw SheetError(QStringLiteral("'%1' é uma pasta, não um arquivo.").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (file.error() == QFileDevice::PermissionsError)
            throw SheetError(QStringLiteral("O arquivo '%1' não pôde ser aberto: sem permissão de leitura.").arg(name));
        throw SheetError(QStringLiteral("O arquivo '%1' não pôde ser aberto: %2.").arg(name, file.errorString()));
    }
    // Refuses a large file before any of it is read; the shift by 20 turns bytes into whole
    // megabytes, rounded down.
    if (file.size() > limits.maxFileBytes)
        throw SheetError(QStringLiteral("O arquivo '%1' tem %2 MB, mais que o limite de %3 MB.")
                             .arg(name, formatCount(file.size() >> 20), formatCount(limits.maxFileBytes >> 20)));
    // A device that is not a plain file (a pipe) reports no size: read within the limit.
    const QByteArray data = file.read(limits.maxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw SheetError(QStringLiteral("O arquivo '%1' não pôde ser lido: %2.").arg(name, file.errorString()));
    // The read asked for one byte more than allowed, so getting that byte proves the data too long
    // without reading the rest.
    if (data.size() > limits.maxFileBytes)
        throw SheetError(QStringLiteral("O arquivo '%1' passa do limite de %2 MB.")
                             .arg(name, formatCount(limits.maxFileBytes >> 20)));
    return fromData(data, name, limits);
}

namespace {

bool startsWith(const QByteArray &data, const char *magic, qsizetype size)
{
    return data.size() >= size && std::equal(magic, magic + size, data.constData());
}

// The BOF record at the start of an Excel 2.x-4.x file (no OLE container).
bool isOldBiffFile(const QByteArray &data)
{
    if (data.size() < 8)
        return false;
    // Little-endian: the bytes 09 04 06 00 give type 0x0409 and length 6, which is accepted. The
    // casts to quint8 keep bytes from 0x80 up from turning negative.
    const auto u16 = [&](int at) { return quint16(quint8(data[at]) | quint8(data[at + 1]) << 8); };
    const quint16 type = u16(0);
    const quint16 length = u16(2);
    return (type == 0x0009 || type == 0x0209 || type == 0x0409) && length >= 4 && length <= 16;
}

} // namespace

std::unique_ptr<Sheet> Sheet::fromData(const QByteArray &data, const QString &fileName, const Limits &limits)
{
    SheetBuilder out(fileName, limits);
    if (data.isEmpty())
        out.fail(QStringLiteral("O arquivo '%1' está vazio."));
    // Repeated here for callers that do not come through open(). Passing "%1" as the first
    // argument puts the placeholder back, so the message still has its place for the file name,
    // like the others given to fail().
    if (data.size() > limits.maxFileBytes)
        out.fail(QStringLiteral("O arquivo '%1' passa do limite de %2 MB.")
                     .arg(QStringLiteral("%1"), formatCount(limits.maxFileBytes >> 20)));

    // CSV has no signature and its reader takes whatever is left, so it must stay last. The second
    // PK signature is that of a zip archive without entries.
    if (startsWith(data, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
        readCompoundFile(data, out);
    else if (startsWith(data, "PK\x03\x04", 4) || startsWith(data, "PK\x05\x06", 4))
        readZipPackage(data, out);
    else if (isOldBiffFile(data))
        out.fail(QStringLiteral("O arquivo '%1' é de uma versão antiga do Excel (4.0 ou anterior). "
                                "Salve-o como .xls (Excel 97-2003) ou .xlsx e tente de novo."));
    else
        readCsv(data, out);
    return out.finish();
}

const Sheet::Cell *Sheet::find(int row, int column) const
{
    if (row < 1 || column < 1 || row > m_range.rowCount || column > m_range.columnCount)
        return nullptr;
    // Row and column count from 1 within the used range. With firstRow 5 and firstColumn 1, row 2
    // and column 3 give 6 in the high half and 3 in the low, so keys sort by row, then column.
    const quint64 key = quint64(m_range.firstRow + row - 1) << 32 | quint64(m_range.firstColumn + column - 1);
    const auto it = std::lower_bound(m_cells.begin(), m_cells.end(), key,
                                     [](const Cell &cell, quint64 k) { return cell.key < k; });
    return it != m_cells.end() && it->key == key ? &*it : nullptr;
}

CellType Sheet::type(int row, int column) const
{
    const Cell *cell = find(row, column);
    return cell ? cell->type : CellType::Empty;
}

namespace {

// Days since 1899-12-30 as a date and time; nothing outside years 1 to 9999.
QVariant toDateTime(double days)
{
    constexpr double first = -693593;   // 0001-01-01
    constexpr double last = 2958466;    // 10000-01-01
    // Written as a negation so that NaN fails too; such values come back as the plain number.
    if (!(days >= first && days < last))
        return days;
    // Rounding down, not towards zero, keeps the time positive: -0.25 becomes day -1 and 0.75,
    // 18:00 on 1899-12-29.
    double whole = std::floor(days);
    qint64 ms = std::llround((days - whole) * 86'400'000.0);
    // Rounding can reach a full day, which is no valid QTime, so it carries over to midnight of
    // the next day.
    if (ms >= 86'400'000) {
        whole += 1;
        ms -= 86'400'000;
    }
    const QDate date = QDate(1899, 12, 30).addDays(qint64(whole));
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ms)), Qt::UTC);
}

} // namespace

QVariant Sheet::cell(int row, int column) const
{
    const Cell *cell = find(row, column);
    if (!cell)
        return {};
    switch (cell->type) {
    case CellType::Number:
        return cell->number;
    case CellType::Text:
    case CellType::Error:
        return m_texts[cell->text];
    case CellType::Boolean:
        return cell->number != 0;
    case CellType::Date:
        return toDateTime(cell->number);
    // Both give an invalid QVariant; only type() tells them apart.
    case CellType::Empty:
    case CellType::NoResult:
        break;
    }
    return {};
}

} // namespace sheet
