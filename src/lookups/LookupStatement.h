#pragma once
// Pieces the lookup dialogs share: their rows query, the end of the wrapper
// around a caller's statement, and the column expression and value of a
// search by letter-case option.

#include <QString>

#include <utility>

class QObject;
namespace data { class DataSource; class Query; }

namespace lookup {

//! A dialog's rows: "Query" on the alias Data_Base, and "DataSource1" showing
//! it; both owned by the dialog.
std::pair<data::Query *, data::DataSource *> makeRows(QObject *dialog);

//! The end of "SELECT * FROM (" + sql + ...: the alias of the wrapped
//! statement, with its columns renamed to the names the data layer presents
//! (unquoted names in capitals), so that every quoted name a dialog writes
//! refers to the column the user sees. Opens the statement once without
//! rows to learn its columns.
QString wrapperEnd(const QString &databaseName, const QString &sql, const QString &alias);

//! How a search compares letters.
enum class LetterCase { Upper, Lower, AsTyped };

struct ColumnSearch {
    QString expression; //!< the column, possibly inside Upper() or Lower()
    QString value;      //!< the search text with a-z or A-Z converted
};
//! Upper: Upper("col") and the letters a-z of the text in capitals; Lower:
//! Lower("col") and A-Z in small letters; AsTyped: the column and the text
//! unchanged. Other characters (accented letters included) stay as typed.
ColumnSearch columnSearch(const QString &quotedColumn, const QString &text, LetterCase letterCase);

//! The letters a-z in capitals; every other character unchanged.
QString asciiUpper(const QString &text);

} // namespace lookup
