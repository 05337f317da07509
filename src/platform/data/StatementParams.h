#pragma once
// Finds the named parameters (":name") of statement text — outside quotes,
// comments and "::" casts — and turns them into the server's positional
// placeholders, one position per distinct name.

#include <QString>
#include <QStringList>
#include <functional>

namespace data {

class StatementParams {
public:
    //! Distinct names in order of first occurrence, spelt as first written;
    //! names differing only in case are the same parameter.
    static QStringList names(const QString &sql);
    //! The text with every occurrence of a name replaced by "$k", k being the
    //! name's 1-based position in names, followed by suffix(k - 1).
    static QString positional(const QString &sql, const QStringList &names,
                              const std::function<QString(int index)> &suffix = {});
};

} // namespace data
