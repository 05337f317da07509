#include "NumberFormat.h"

namespace sheet {

bool isBuiltInDateFormat(int id)
{
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

bool isDateFormatCode(QStringView code)
{
    // Only the first section decides (positive numbers); text in quotes,
    // escaped and padding characters and [colour]/[$-locale] tags show nothing.
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        switch (c.unicode()) {
        case u';':
            return false;
        case u'"': {
            const qsizetype end = code.indexOf(u'"', i + 1);
            if (end < 0)
                return false;
            i = end;
            break;
        }
        case u'\\':
        case u'_':
        case u'*':
            ++i;
            break;
        case u'[': {
            const qsizetype end = code.indexOf(u']', i + 1);
            if (end < 0)
                return false;
            // Elapsed time: [h], [mm], [ss].
            const QStringView tag = code.mid(i + 1, end - i - 1);
            if (!tag.isEmpty() && (tag[0].toLower() == u'h' || tag[0].toLower() == u'm' || tag[0].toLower() == u's')
                && tag.count(tag[0]) == tag.size())
                return true;
            i = end;
            break;
        }
        case u'd': case u'D':
        case u'm': case u'M':
        case u'y': case u'Y':
        case u'h': case u'H':
        case u's': case u'S':
            return true;
        default:
            break;
        }
    }
    return false;
}

double excelSerialToDays(double serial, bool date1904)
{
    if (date1904)
        return serial + 1462;
    // The 1900 system counts a 29 February 1900 that never was: serials before
    // it are one day short of the real calendar.
    if (serial >= 1 && serial < 61)
        return serial + 1;
    return serial;
}

} // namespace sheet
