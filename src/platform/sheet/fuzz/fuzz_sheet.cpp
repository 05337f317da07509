// libFuzzer entry for one spreadsheet reader (chosen at build time): the
// input is a file's content; reading it may fail only with SheetError.

#include "Readers.h"
#include "Sheet.h"
#include "SheetBuilder.h"

#include <cstddef>
#include <cstdint>

// Qt's warnings about broken input (the zip library's invalid seeks) would
// only slow the run down.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace sheet;
    Limits limits;
    limits.maxPartBytes = 16 << 20;
    limits.maxCells = 200'000;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        SheetBuilder out(QStringLiteral("fuzz"), limits);
#if defined(FUZZ_XLS)
        readCompoundFile(bytes, out);
#elif defined(FUZZ_ZIP)
        readZipPackage(bytes, out);
#else
        readCsv(bytes, out);
#endif
        const auto sheet = out.finish();
        // Every cell of the range (up to a bound) must be readable.
        const UsedRange range = sheet->usedRange();
        qint64 visited = 0;
        for (int r = 0; r <= range.rowCount + 1 && visited < 5'000; ++r)
            for (int c = 0; c <= range.columnCount + 1 && visited < 5'000; ++c, ++visited)
                (void)sheet->cell(r, c);
    } catch (const SheetError &) {
    }
    return 0;
}
