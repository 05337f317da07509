/*
 * Opens a zip package held in memory, lists its parts and picks the spreadsheet reader by the
 * parts it finds. Parts are unpacked as a stream through PartDevice, which counts the bytes and
 * remembers why it stopped; failPart and checkPart later turn that state into an error. The
 * devices share the one current file of the zip, so a part has to be finished before the next is
 * opened.
 */
#include "ZipPackage.h"

#include "Readers.h"
#include "SheetBuilder.h"
#include "XmlPackages.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

namespace sheet {

PartDevice::PartDevice(QuaZip &zip, qint64 limit) : m_file(new QuaZipFile(&zip)), m_limit(limit)
{
    // Fails for compression methods and encryption that the zip library does not know.
    m_damaged = !m_file->open(QIODevice::ReadOnly);
}

PartDevice::~PartDevice() = default;

qint64 PartDevice::readData(char *data, qint64 maxSize)
{
    // Both flags stay set, and the file is closed at its end, so a further read gives -1 again.
    if (m_exceeded || m_damaged || !m_file->isOpen())
        return -1;
    if (maxSize <= 0)
        return 0;   // QIODevice asks for nothing at times
    const qint64 n = m_file->read(data, maxSize);
    if (n < 0 || m_file->getZipError() != 0) {
        m_damaged = true;
        return -1;
    }
    m_total += n;
    // Counts the bytes really unpacked, since the size in the zip header may be wrong.
    if (m_total > m_limit) {
        m_exceeded = true;
        return -1;
    }
    if (n == 0) {
        // The end: the checksum is checked when the part is closed.
        m_file->close();
        if (m_file->getZipError() != 0)
            m_damaged = true;
        return -1;
    }
    return n;
}

ZipPackage::ZipPackage(const QByteArray &data, SheetBuilder &out)
    : m_data(data), m_buffer(&m_data), m_zip(new QuaZip(&m_buffer)), m_out(out)
{
    if (!m_zip->open(QuaZip::mdUnzip))
        out.corrupt(QStringLiteral("o índice do pacote zip não pôde ser lido (o arquivo termina antes dele ou está danificado)"));
    constexpr int maxEntries = 10'000;
    int entries = 0;
    for (bool more = m_zip->goToFirstFile(); more; more = m_zip->goToNextFile()) {
        if (++entries > maxEntries)
            out.corrupt(QStringLiteral("o pacote zip tem mais de %1 partes").arg(formatCount(maxEntries)));
        const QString name = m_zip->getCurrentFileName();
        // Lookups go by lower case, while the zip is asked for the stored spelling. Of two names
        // that differ just in case, the later one is kept.
        m_names.insert(name.toLower(), name);
    }
    // The loop stops both at the last entry and on an error; the zip error tells the two apart.
    if (m_zip->getZipError() != 0)
        out.corrupt(QStringLiteral("o índice do pacote zip está danificado"));
}

ZipPackage::~ZipPackage() = default;

bool ZipPackage::contains(const QString &name) const
{
    return m_names.contains(name.toLower());
}

std::unique_ptr<PartDevice> ZipPackage::open(const QString &name)
{
    const QString stored = m_names.value(name.toLower());
    if (stored.isEmpty() || !m_zip->setCurrentFile(stored, QuaZip::csSensitive))
        m_out.corrupt(QStringLiteral("a parte '%1' falta no pacote").arg(name));
    QuaZipFileInfo64 info;
    if (!m_zip->getCurrentFileInfo(&info))
        m_out.corrupt(QStringLiteral("a parte '%1' não pôde ser lida").arg(name));
    // Bit 0 of a zip entry's flags marks it as encrypted.
    if (info.flags & 1)
        m_out.encrypted();
    // A size beyond the signed 64-bit range turns negative in the conversion, hence the second
    // test.
    if (qint64(info.uncompressedSize) > m_out.limits().maxPartBytes || qint64(info.uncompressedSize) < 0)
        m_out.partTooLarge(name);
    auto device = std::make_unique<PartDevice>(*m_zip, m_out.limits().maxPartBytes);
    // The XML reader asks for large chunks itself: no second buffer.
    device->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    return device;
}

void ZipPackage::failPart(const QString &name, const PartDevice &device, const QString &xmlError) const
{
    // The device's own reasons come first: stopping early also leaves the XML incomplete, and that
    // error would hide the cause.
    if (device.exceeded())
        m_out.partTooLarge(name);
    if (device.damaged())
        m_out.corrupt(QStringLiteral("os dados compactados da parte '%1' estão danificados").arg(name));
    m_out.corrupt(QStringLiteral("o XML da parte '%1' está malformado (%2)").arg(name, xmlError));
}

void ZipPackage::checkPart(const QString &name, const PartDevice &device) const
{
    if (device.exceeded() || device.damaged())
        failPart(name, device, {});
}

void readZipPackage(const QByteArray &data, SheetBuilder &out)
{
    ZipPackage zip(data, out);
    if (zip.contains(QStringLiteral("mimetype")) || zip.contains(QStringLiteral("content.xml"))) {
        readOds(zip, out);
        return;
    }
    if (zip.contains(QStringLiteral("[Content_Types].xml"))) {
        // An .xlsb package has the same content types part, so it must be told apart before
        // readXlsx is called.
        if (zip.contains(QStringLiteral("xl/workbook.bin")))
            out.fail(QStringLiteral("O arquivo '%1' é uma pasta de trabalho binária do Excel (.xlsb), que o sistema "
                                    "não lê. Salve-o como .xlsx ou .xls e tente de novo."));
        readXlsx(zip, out);
        return;
    }
    out.notSpreadsheet();
}

} // namespace sheet
