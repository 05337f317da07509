#pragma once
// A zip package (xlsx, ods) read from memory, whose parts are read within the
// size limit however large their headers say they are.

#include <QBuffer>
#include <QHash>
#include <QIODevice>

#include <memory>

class QuaZip;
class QuaZipFile;

namespace sheet {

class SheetBuilder;

//! One part being read; stops with an error once it passes the limit.
class PartDevice : public QIODevice {
public:
    PartDevice(QuaZip &zip, qint64 limit);
    ~PartDevice() override;
    bool isSequential() const override { return true; }
    bool exceeded() const { return m_exceeded; }
    bool damaged() const { return m_damaged; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    std::unique_ptr<QuaZipFile> m_file;
    qint64 m_limit;
    qint64 m_total = 0;
    bool m_exceeded = false;
    bool m_damaged = false;
};

class ZipPackage {
public:
    ZipPackage(const QByteArray &data, SheetBuilder &out);
    ~ZipPackage();

    //! Whether the package has a part of this name (letter case ignored).
    bool contains(const QString &name) const;
    //! Opens a part for reading; throws when it cannot be opened.
    std::unique_ptr<PartDevice> open(const QString &name);
    //! Raises the error of a part whose reading failed (too large, damaged
    //! data), else one for the XML error the reader met.
    [[noreturn]] void failPart(const QString &name, const PartDevice &device, const QString &xmlError) const;
    SheetBuilder &builder() const { return m_out; }
    //! Raises the error of a part that was read to its end with damaged data.
    void checkPart(const QString &name, const PartDevice &device) const;

private:
    QByteArray m_data;
    QBuffer m_buffer;
    std::unique_ptr<QuaZip> m_zip;
    QHash<QString, QString> m_names;   // lower case → as stored
    SheetBuilder &m_out;
};

} // namespace sheet
