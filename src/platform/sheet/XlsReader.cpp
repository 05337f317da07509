// Excel 97-2003 workbooks: the OLE compound file is opened with libgsf; the
// BIFF8 records of its Workbook stream are read here. From the workbook
// globals: the shared strings (split over CONTINUE records), the number
// formats and cell formats that make a cell a date, the 1904 date system and
// where the first worksheet starts; from that worksheet, the cell records.

#include "NumberFormat.h"
#include "Readers.h"
#include "SheetBuilder.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>

#include <dlfcn.h>

#include <cstring>
#include <mutex>
#include <vector>

namespace sheet {

namespace {

// libgsf registers its GObject types once per process; were it unloaded with
// this module and loaded again, registering them again would fail. Keep it.
void initGsf()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // dladdr() finds the path of the library that holds this function. RTLD_NOLOAD then loads
        // nothing new; the call only adds RTLD_NODELETE to the copy already in memory.
        Dl_info info{};
        if (dladdr(reinterpret_cast<void *>(&gsf_input_memory_new), &info) && info.dli_fname)
            dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        gsf_init();
    });
}

// libgsf reports what it finds wrong in a damaged file through GLib's log as
// well; the reader reports it as an error of its own, so while it reads they
// are dropped (and the handlers are gone again before the reader returns).
class QuietGsfLog {
public:
    QuietGsfLog()
    {
        // The null domain covers messages logged without a domain. Each id is kept with its domain
        // because GLib needs both to remove a handler.
        for (const char *domain : {"libgsf:msole", "libgsf", static_cast<const char *>(nullptr)})
            m_handlers.push_back({domain, g_log_set_handler(domain, GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_MESSAGE),
                                                            [](const gchar *, GLogLevelFlags, const gchar *, gpointer) {}, nullptr)});
    }
    ~QuietGsfLog()
    {
        for (const auto &[domain, id] : m_handlers)
            g_log_remove_handler(domain, id);
    }
    // A copy would remove the same handlers a second time.
    QuietGsfLog(const QuietGsfLog &) = delete;
    QuietGsfLog &operator=(const QuietGsfLog &) = delete;

private:
    std::vector<std::pair<const char *, guint>> m_handlers;
};

// Drops one reference instead of freeing, so an object that something else still refers to lives
// on.
struct GObjectDeleter {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template<typename T>
using GPtr = std::unique_ptr<T, GObjectDeleter>;

namespace rec {
// These are the type words that start each record. Their own namespace keeps names such as Format
// apart from sheet::Format.
constexpr quint16 Formula = 0x0006;
constexpr quint16 Eof = 0x000A;
constexpr quint16 DateMode = 0x0022;
constexpr quint16 FilePass = 0x002F;
constexpr quint16 Continue = 0x003C;
constexpr quint16 BoundSheet = 0x0085;
constexpr quint16 MulRk = 0x00BD;
constexpr quint16 RString = 0x00D6;
constexpr quint16 Xf = 0x00E0;
constexpr quint16 Sst = 0x00FC;
constexpr quint16 LabelSst = 0x00FD;
constexpr quint16 Number = 0x0203;
constexpr quint16 Label = 0x0204;
constexpr quint16 BoolErr = 0x0205;
constexpr quint16 String = 0x0207;
constexpr quint16 Rk = 0x027E;
constexpr quint16 Format = 0x041E;
constexpr quint16 Bof = 0x0809;
} // namespace rec

// Reads a little-endian word: bytes 09 08 give 0x0809. The size is not checked here, so callers
// make sure of it first, mostly through need(). The quint8 casts stop a byte above 0x7F from
// spreading its sign into the high byte.
quint16 u16(QByteArrayView d, qsizetype at)
{
    return quint16(quint8(d[at]) | quint8(d[at + 1]) << 8);
}

quint32 u32(QByteArrayView d, qsizetype at)
{
    return quint32(u16(d, at)) | quint32(u16(d, at + 2)) << 16;
}

double f64(QByteArrayView d, qsizetype at)
{
    // Putting the bits together as an integer makes the result independent of the machine's byte
    // order, and memcpy avoids an unaligned or aliased read.
    quint64 bits = quint64(u32(d, at)) | quint64(u32(d, at + 4)) << 32;
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Unpacks a number squeezed into 32 bits. Bit 1 chooses between a signed 30-bit integer and the
// top 30 bits of a double; bit 0 asks for a division by 100. For example 0xC0E7 has both bits set:
// shifted right by 2 it is 12345, so the value is 123.45.
double decodeRk(quint32 rk)
{
    double v;
    if (rk & 2) {
        // The shift is done on a signed value so that negative integers keep their sign.
        v = double(qint32(rk) >> 2);
    } else {
        // The two flag bits are masked out and the low half of the double is zero: 0x3FF00000
        // gives 1.0.
        const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return rk & 1 ? v / 100 : v;
}

QString errorText(quint8 code)
{
    switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    case 0x2A: return QStringLiteral("#N/A");
    // An unknown code still yields an error text, so the cell remains an error cell.
    default: return QStringLiteral("#VALUE!");
    }
}

// data is a view into the stream's bytes, not a copy, so a Record must not outlive the stream.
// offset is where the record's header starts, for use in messages.
struct Record {
    quint16 type = 0;
    QByteArrayView data;
    qsizetype offset = 0;
};

// Steps through the stream record by record: a type word, a length word, then that many bytes. It
// returns false only when the stream ends exactly between records; a cut header or body raises an
// error. The stream is held by reference and must outlive this object.
class Records {
public:
    Records(const QByteArray &stream, qsizetype start, SheetBuilder &out) : m_stream(stream), m_pos(start), m_out(out) {}

    bool next(Record &r)
    {
        if (m_pos >= m_stream.size())
            return false;
        if (m_pos + 4 > m_stream.size())
            m_out.corrupt(QStringLiteral("o último registro da pasta de trabalho está incompleto"));
        const QByteArrayView s(m_stream);
        r.type = u16(s, m_pos);
        const quint16 length = u16(s, m_pos + 2);
        // The sum is made in qsizetype, so a length of up to 65535 cannot wrap it.
        if (m_pos + 4 + length > m_stream.size())
            m_out.corrupt(QStringLiteral("o registro na posição %1 passa do fim dos dados").arg(m_pos));
        r.offset = m_pos;
        r.data = s.sliced(m_pos + 4, length);
        m_pos += 4 + length;
        return true;
    }

    //! The type of the next record, without moving (0 at the end).
    quint16 peekType() const
    {
        // A cut header also gives 0, which is not CONTINUE; the following next() then reports it.
        return m_pos + 4 <= m_stream.size() ? u16(QByteArrayView(m_stream), m_pos) : 0;
    }

private:
    const QByteArray &m_stream;
    qsizetype m_pos;
    SheetBuilder &m_out;
};

// Thrown by Continued when data runs out. The callers catch it, as they know which record or table
// to name in the message.
struct EndOfData {};

// Data that goes on in CONTINUE records. Characters of a string that cross
// into the next record start there with a new flag byte (one or two bytes a
// character).
class Continued {
public:
    explicit Continued(std::vector<QByteArrayView> segments) : m_segments(std::move(segments)) {}

    // Besides testing, this moves past used-up and empty segments. It leaves m_pos at 0 on
    // entering a new one, which is how characters() notices that a record boundary was crossed.
    bool atEnd()
    {
        while (m_segment < m_segments.size() && m_pos >= m_segments[m_segment].size()) {
            ++m_segment;
            m_pos = 0;
        }
        return m_segment >= m_segments.size();
    }

    quint8 byte()
    {
        if (atEnd())
            throw EndOfData{};
        return quint8(m_segments[m_segment][m_pos++]);
    }

    quint16 word()
    {
        // The low byte is read in a statement of its own because C++ does not fix the order in
        // which the operands of | are evaluated.
        const quint16 low = byte();
        return quint16(low | byte() << 8);
    }

    quint32 dword()
    {
        const quint32 low = word();
        return low | quint32(word()) << 16;
    }

    void skip(quint64 n)
    {
        while (n > 0) {
            if (atEnd())
                throw EndOfData{};
            // Each round takes what the current segment still has, so a skip may span several
            // records. No flag byte is expected here, unlike within characters.
            const quint64 here = std::min<quint64>(n, quint64(m_segments[m_segment].size() - m_pos));
            m_pos += qsizetype(here);
            n -= here;
        }
    }

    //! count characters, one or two bytes each; a string that goes on in a
    //! CONTINUE record starts that record with a new flags byte.
    QString characters(quint32 count, bool twoBytes)
    {
        QString text;
        // The reservation is capped because the count comes from the file and may be far more than
        // the data that follows.
        text.reserve(std::min<quint32>(count, 8224));
        quint32 done = 0;
        while (done < count) {
            if (atEnd())
                throw EndOfData{};
            // Only a string already under way gets a new flag byte; one whose first character
            // opens a segment had its flags read by the caller. With 5 characters, 3 of them
            // one-byte at the end of a record, a flag byte of 1 makes the other 2 two-byte.
            if (m_pos == 0 && done > 0 && m_segment > 0)
                twoBytes = byte() & 1;
            if (atEnd())
                throw EndOfData{};
            const QByteArrayView segment = m_segments[m_segment];
            const qsizetype width = twoBytes ? 2 : 1;
            // Counts the characters that lie whole in this segment. It is 0 when a single byte is
            // left for a two-byte character; word() below then takes a byte from each side,
            // without which the loop would not advance.
            const quint32 run = quint32(std::min<quint64>(count - done, quint64((segment.size() - m_pos) / width)));
            if (run == 0) { // a two-byte character cut by the record's end
                text += QChar(word());
                ++done;
                continue;
            }
            const char *from = segment.data() + m_pos;
            if (twoBytes) {
                for (quint32 i = 0; i < run; ++i)
                    text += QChar(char16_t(quint8(from[2 * i]) | quint8(from[2 * i + 1]) << 8));
            } else {
                // One-byte characters are UTF-16 units with the high byte left out, which is the
                // same as Latin-1.
                text += QLatin1String(from, qsizetype(run));
            }
            m_pos += qsizetype(run) * width;
            done += run;
        }
        return text;
    }

    //! An XLUnicodeString: length, flags, characters.
    QString unicodeString()
    {
        const quint16 count = word();
        const quint8 flags = byte();
        // Only bit 0 is used here. The shared strings, whose other flag bits announce extra
        // fields, are taken apart in readSharedStrings().
        return characters(count, flags & 1);
    }

private:
    std::vector<QByteArrayView> m_segments;
    size_t m_segment = 0;
    qsizetype m_pos = 0;
};

// Reads the workbook in two passes over one stream. What the globals teach it stays in the members
// below, and the worksheet pass uses that to interpret cells.
class XlsReader {
public:
    XlsReader(const QByteArray &stream, SheetBuilder &out) : m_stream(stream), m_out(out) {}

    void read()
    {
        // The order matters: the date formats, date system and shared string count must be known
        // before a cell record is read.
        const qsizetype sheetStart = readGlobals();
        readWorksheet(sheetStart);
    }

private:
    [[noreturn]] void shortRecord(const Record &r)
    {
        // The type is padded to four hex digits, so LABELSST appears as 0x00fd.
        m_out.corrupt(QStringLiteral("o registro 0x%1 na posição %2 é curto demais")
                          .arg(r.type, 4, 16, QLatin1Char('0')).arg(r.offset));
    }

    void need(const Record &r, qsizetype size)
    {
        // Guards the unchecked reads of u16(), u32() and f64(): size must cover the furthest fixed
        // offset the caller uses.
        if (r.data.size() < size)
            shortRecord(r);
    }

    // Data of a record and of the CONTINUE records right after it.
    std::vector<QByteArrayView> withContinues(const Record &first, Records &records)
    {
        std::vector<QByteArrayView> segments{first.data};
        Record r;
        // Peeking first leaves the record after the last CONTINUE for the caller's own loop.
        while (records.peekType() == rec::Continue && records.next(r))
            segments.push_back(r.data);
        return segments;
    }

    qsizetype readGlobals();
    void readSharedStrings(std::vector<QByteArrayView> segments);
    void readWorksheet(qsizetype start);
    void addNumber(qint64 row, qint64 column, quint16 xf, double value);

    const QByteArray &m_stream;
    SheetBuilder &m_out;
    bool m_date1904 = false;
    // Indexed by a cell's XF number; true where its number format shows a date.
    std::vector<bool> m_dateXf;
    // Kept apart from the sheet's text count, which goes on growing as cell and error texts are
    // added. Without it a bad index could quietly pick up one of those.
    quint32 m_sharedStrings = 0;
};

// Reads from the start of the stream to the first EOF, gathering what the worksheet needs, and
// returns the offset of the first worksheet. Formats and XFs are only collected in the loop and
// are joined after it, so their order in the file does not matter.
qsizetype XlsReader::readGlobals()
{
    Records records(m_stream, 0, m_out);
    Record r;
    if (!records.next(r) || r.type != rec::Bof || r.data.size() < 4)
        m_out.corrupt(QStringLiteral("a pasta de trabalho não começa por um registro BOF"));
    const quint16 version = u16(r.data, 0);
    // 0x0600 marks BIFF8, the one layout the record offsets in this reader fit.
    if (version != 0x0600)
        m_out.fail(QStringLiteral("O arquivo '%1' é de uma versão antiga do Excel (5.0/95 ou anterior). "
                                  "Salve-o como .xls (Excel 97-2003) ou .xlsx e tente de novo."));

    QHash<quint16, bool> dateFormats;
    std::vector<quint16> xfFormats;
    qint64 firstSheet = -1;
    bool sstSeen = false;
    bool ended = false;
    while (!ended && records.next(r)) {
        switch (r.type) {
        case rec::Eof:
            ended = true;
            break;
        case rec::FilePass:
            // encrypted() does not return, so control never falls into the next case.
            m_out.encrypted();
        case rec::DateMode:
            need(r, 2);
            m_date1904 = u16(r.data, 0) == 1;
            break;
        case rec::Format: {
            // Two bytes of format number, then at least the string's length word and flags byte.
            // The characters may still run past the end, which the catch handles.
            need(r, 5);
            Continued data({r.data.sliced(2)});
            try {
                dateFormats.insert(u16(r.data, 0), isDateFormatCode(data.unicodeString()));
            } catch (const EndOfData &) {
                shortRecord(r);
            }
            break;
        }
        case rec::Xf:
            need(r, 4);
            // Cells refer to XF records by their order in the file, so each one must be pushed,
            // date or not.
            xfFormats.push_back(u16(r.data, 2));
            break;
        case rec::BoundSheet:
            // The sheet's stream position is at 0 and its kind at 5. The visibility byte at 4 is
            // not looked at, so a hidden worksheet can be the first.
            need(r, 6);
            // Only worksheets count (not charts, macro or module sheets).
            if (firstSheet < 0 && quint8(r.data[5]) == 0)
                firstSheet = u32(r.data, 0);
            break;
        case rec::Sst: {
            // The CONTINUE records are consumed even for a repeated table, though only the first
            // table is stored.
            auto segments = withContinues(r, records);
            if (!sstSeen)
                readSharedStrings(std::move(segments));
            sstSeen = true;
            break;
        }
        default:
            break;
        }
    }
    if (!ended)
        m_out.corrupt(QStringLiteral("a pasta de trabalho termina antes do fim da sua parte global"));

    m_dateXf.reserve(xfFormats.size());
    for (const quint16 format : xfFormats) {
        // A format defined in the file takes precedence over the built-in meaning of the same
        // number.
        const auto it = dateFormats.constFind(format);
        m_dateXf.push_back(it != dateFormats.cend() ? *it : isBuiltInDateFormat(format));
    }
    if (firstSheet < 0)
        m_out.noWorksheet();
    if (firstSheet >= m_stream.size())
        m_out.corrupt(QStringLiteral("a primeira planilha começaria depois do fim dos dados"));
    return qsizetype(firstSheet);
}

void XlsReader::readSharedStrings(std::vector<QByteArrayView> segments)
{
    Continued data(std::move(segments));
    try {
        // The value is not needed, but reading it moves on to the count of distinct strings.
        data.dword();   // references to strings in the workbook
        const quint32 unique = data.dword();
        // A table that holds fewer strings than it announces is accepted if it ends between two
        // strings; ending inside one is an error.
        for (quint32 i = 0; i < unique && !data.atEnd(); ++i) {
            // The header fields must be read in this order, as the optional ones shift what
            // follows. Formatting runs and extended data come after the characters and are
            // skipped: flags 0x08 with a run count of 2 leaves 8 bytes to pass over.
            const quint16 count = data.word();
            const quint8 flags = data.byte();
            const quint16 runs = flags & 0x08 ? data.word() : 0;
            const quint32 extended = flags & 0x04 ? data.dword() : 0;
            // Each string is added, even an empty or repeated one. As the globals add no other
            // text, a string's place in this table is also its index in the sheet's list.
            m_out.addSharedText(data.characters(count, flags & 1));
            data.skip(quint64(runs) * 4);
            data.skip(extended);
        }
    } catch (const EndOfData &) {
        m_out.corrupt(QStringLiteral("a tabela de textos termina no meio de um texto"));
    }
    m_sharedStrings = m_out.sharedTextCount();
}

void XlsReader::addNumber(qint64 row, qint64 column, quint16 xf, double value)
{
    // An XF number beyond the table counts as not a date, so the value is stored as a plain
    // number.
    if (xf < m_dateXf.size() && m_dateXf[xf])
        m_out.addDate(row, column, excelSerialToDays(value, m_date1904));
    else
        m_out.addNumber(row, column, value);
}

// Walks the worksheet's records and passes each cell to the builder. A text formula is spread over
// two records, so its position waits in the pending variables until the STRING record arrives or
// another cell shows that none will.
void XlsReader::readWorksheet(qsizetype start)
{
    Records records(m_stream, start, m_out);
    Record r;
    if (!records.next(r) || r.type != rec::Bof || r.data.size() < 4 || u16(r.data, 2) != 0x0010)
        m_out.corrupt(QStringLiteral("a primeira planilha não começa onde o índice da pasta de trabalho diz"));

    // A formula whose text result is in the STRING record that follows it.
    bool pending = false;
    quint16 pendingRow = 0;
    quint16 pendingColumn = 0;
    // Called before a new cell is stored and at the sheet's end. A formula still waiting then had
    // no stored result; writing it first also keeps the cells in reading order.
    const auto settle = [&] {
        if (pending)
            m_out.addNoResult(pendingRow, pendingColumn);
        pending = false;
    };

    int nested = 0;   // substreams inside the sheet (embedded charts)
    while (records.next(r)) {
        if (r.type == rec::Bof) {
            ++nested;
            continue;
        }
        if (r.type == rec::Eof) {
            // With one chart, its BOF makes the count 1 and its EOF takes it back to 0; the next
            // EOF finds 0 and ends the sheet.
            if (nested-- > 0)
                continue;
            settle();
            return;
        }
        // Records of an embedded chart can have the same types as cells and must not be stored as
        // such.
        if (nested > 0)
            continue;
        switch (r.type) {
        case rec::Number:
            // Cell records share a start: row at 0, column at 2, XF at 4. Here the 8-byte double
            // follows at 6, making 14.
            need(r, 14);
            settle();
            addNumber(u16(r.data, 0), u16(r.data, 2), u16(r.data, 4), f64(r.data, 6));
            break;
        case rec::Rk:
            need(r, 10);
            settle();
            addNumber(u16(r.data, 0), u16(r.data, 2), u16(r.data, 4), decodeRk(u32(r.data, 6)));
            break;
        case rec::MulRk: {
            need(r, 6);
            // The record is row, first column, a 6-byte XF and RK pair for each cell, and last
            // column, so its size is 6 + 6n. With 18 bytes n is 2: XFs at 4 and 10, RKs at 6 and
            // 12. The last column, at 16, is not read.
            if ((r.data.size() - 6) % 6 != 0)
                shortRecord(r);
            settle();
            const quint16 row = u16(r.data, 0);
            const quint16 first = u16(r.data, 2);
            const qsizetype n = (r.data.size() - 6) / 6;
            for (qsizetype i = 0; i < n; ++i)
                addNumber(row, qint64(first) + i, u16(r.data, 4 + 6 * i), decodeRk(u32(r.data, 6 + 6 * i)));
            break;
        }
        case rec::LabelSst: {
            need(r, 10);
            settle();
            const quint32 index = u32(r.data, 6);
            // Compared with the shared strings alone, not with the whole text list, which by now
            // may hold other texts.
            if (index >= m_sharedStrings)
                m_out.corrupt(QStringLiteral("uma célula aponta para o texto %1 de uma lista de %2")
                                  .arg(formatCount(qint64(index) + 1), formatCount(m_sharedStrings)));
            m_out.addSharedText(u16(r.data, 0), u16(r.data, 2), index);
            break;
        }
        case rec::Label:
        case rec::RString: {
            // Six bytes of position and XF, then at least a length word and a flags byte.
            // Formatting runs after an RSTRING's characters are left unread.
            need(r, 9);
            settle();
            Continued data({r.data.sliced(6)});
            try {
                m_out.addText(u16(r.data, 0), u16(r.data, 2), data.unicodeString());
            } catch (const EndOfData &) {
                shortRecord(r);
            }
            break;
        }
        case rec::BoolErr: {
            need(r, 8);
            settle();
            const quint8 value = quint8(r.data[6]);
            // Byte 7 says whether byte 6 is an error code or a truth value.
            if (r.data[7])
                m_out.addError(u16(r.data, 0), u16(r.data, 2), errorText(value));
            else
                m_out.addBoolean(u16(r.data, 0), u16(r.data, 2), value != 0);
            break;
        }
        case rec::Formula: {
            need(r, 20);
            settle();
            const quint16 row = u16(r.data, 0);
            const quint16 column = u16(r.data, 2);
            // The result takes bytes 6 to 13. 0xFFFF in its top word would make a double a NaN, so
            // it can mark a result that is not a number; byte 6 then gives the kind and byte 8 the
            // value.
            if (u16(r.data, 12) != 0xFFFF) {
                addNumber(row, column, u16(r.data, 4), f64(r.data, 6));
                break;
            }
            switch (quint8(r.data[6])) {
            case 0:   // text, in the STRING record
                // Other records may come between the formula and its STRING; types not handled
                // here leave pending set.
                pending = true;
                pendingRow = row;
                pendingColumn = column;
                break;
            case 1:
                m_out.addBoolean(row, column, r.data[8] != 0);
                break;
            case 2:
                m_out.addError(row, column, errorText(quint8(r.data[8])));
                break;
            case 3:
                // An empty text result is stored as a text cell, so it counts as filled and stays
                // distinct from a formula without a result.
                m_out.addText(row, column, QString());
                break;
            default:
                m_out.addNoResult(row, column);
                break;
            }
            break;
        }
        case rec::String: {
            Continued data(withContinues(r, records));
            QString text;
            try {
                text = data.unicodeString();
            } catch (const EndOfData &) {
                // withContinues() reads into a Record of its own, so r still names the STRING
                // record in the message.
                shortRecord(r);
            }
            // A STRING with no formula waiting has no position and is dropped.
            if (pending)
                m_out.addText(pendingRow, pendingColumn, text);
            pending = false;
            break;
        }
        default:
            break;
        }
    }
    // Reached only when the stream runs out before the sheet's EOF. Raising an error keeps a cut
    // file from passing as a shorter sheet.
    m_out.corrupt(QStringLiteral("a primeira planilha termina antes do seu registro final (o arquivo foi truncado?)"));
}

QByteArray readStream(GsfInput *input, SheetBuilder &out)
{
    const gsf_off_t size = gsf_input_size(input);
    if (size < 0)
        out.corrupt(QStringLiteral("o fluxo Workbook não pôde ser lido"));
    // Checked before allocating, because the size is what the file claims.
    if (size > out.limits().maxPartBytes)
        out.partTooLarge(QStringLiteral("Workbook"));
    QByteArray stream(qsizetype(size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < stream.size()) {
        const qsizetype chunk = std::min<qsizetype>(stream.size() - done, 1 << 16);
        // A null result means the chunk could not be read. Otherwise the buffer is filled in
        // pieces of at most 64 KiB, so no uninitialized byte is left in it.
        if (!gsf_input_read(input, size_t(chunk), reinterpret_cast<guint8 *>(stream.data() + done)))
            out.corrupt(QStringLiteral("o fluxo Workbook não pôde ser lido até o fim (o arquivo foi truncado?)"));
        done += chunk;
    }
    return stream;
}

} // namespace

// Opens the OLE container, picks the Workbook stream by name, copies it into memory and has
// XlsReader turn its records into cells. Each way of failing ends in one of the builder's
// exceptions, and the smart pointers release the libgsf objects on the way out.
void readCompoundFile(const QByteArray &data, SheetBuilder &out)
{
    out.setFormat(Format::Xls);
    initGsf();
    // Declared before the libgsf objects so that it is destroyed after them, keeping their release
    // quiet too.
    const QuietGsfLog quiet;
    // FALSE leaves the memory with the caller, so data must stay alive as long as input does.
    GPtr<GsfInput> input(gsf_input_memory_new(reinterpret_cast<const guint8 *>(data.constData()), data.size(), FALSE));
    GError *error = nullptr;
    GPtr<GsfInfile> ole(gsf_infile_msole_new(input.get(), &error));
    // The GError must be freed, but its text is not used: the message comes from the builder.
    if (error)
        g_error_free(error);
    if (!ole)
        out.corrupt(QStringLiteral("a estrutura do arquivo OLE está danificada ou incompleta"));

    int workbook = -1;
    bool biff5 = false;
    bool encryptedPackage = false;
    const int children = gsf_infile_num_children(ole.get());
    for (int i = 0; i < children; ++i) {
        const char *name = gsf_infile_name_by_index(ole.get(), i);
        if (!name)
            continue;
        // Lower case makes the comparison ignore case in stream names.
        const QByteArray n = QByteArray(name).toLower();
        if (n == "workbook")
            workbook = i;
        else if (n == "book")
            biff5 = true;
        else if (n == "encryptedpackage" || n == "encryptioninfo")
            encryptedPackage = true;
    }
    // Tested first because a password-protected xlsx is an OLE file that holds these entries
    // instead of a Workbook stream; it would otherwise be reported as not a spreadsheet.
    if (encryptedPackage)
        out.encrypted();
    // A file with both Workbook and Book is read from Workbook; only Book alone means the older
    // layout.
    if (workbook < 0 && biff5)
        out.fail(QStringLiteral("O arquivo '%1' é de uma versão antiga do Excel (5.0/95 ou anterior). "
                                "Salve-o como .xls (Excel 97-2003) ou .xlsx e tente de novo."));
    if (workbook < 0)
        out.notSpreadsheet();
    GPtr<GsfInput> stream(gsf_infile_child_by_index(ole.get(), workbook));
    // An entry with children is a storage, a kind of folder, and has no records to read.
    if (!stream || (GSF_IS_INFILE(stream.get()) && gsf_infile_num_children(GSF_INFILE(stream.get())) > 0))
        out.notSpreadsheet();
    // XlsReader and its records only refer to these bytes, so they are held here until read() is
    // done.
    const QByteArray bytes = readStream(stream.get(), out);
    XlsReader(bytes, out).read();
}

} // namespace sheet
