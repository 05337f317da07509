#pragma once
// Stand-in for the spreadsheet readers while they are being written: the same
// interface, reading only plain ';'-separated text (UTF-8, no quoting). Used
// by the build only when src/platform/sheet has no Sheet.h yet.

#include <QString>
#include <QVariant>
#include <memory>
#include <stdexcept>
#include <vector>

namespace sheet {

class SheetError : public std::runtime_error {
public:
    explicit SheetError(const QString &message);
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

struct UsedRange {
    int firstRow = 0;
    int firstColumn = 0;
    int rowCount = 0;
    int columnCount = 0;
};

class Sheet {
public:
    static std::unique_ptr<Sheet> open(const QString &path);
    virtual ~Sheet();
    UsedRange usedRange() const { return m_range; }
    QVariant cell(int row, int column) const;

private:
    Sheet() = default;
    UsedRange m_range;
    std::vector<QStringList> m_rows;
};

} // namespace sheet
