/*
 * Builds the parts of a lookup dialog's data access: the query with its data source, the renamed
 * end of a wrapped statement, and matching column and value for a search. wrapperEnd() asks the
 * database for the column names, while the letter-case functions only work on strings.
 */
#include "LookupStatement.h"

#include "DataSource.h"
#include "Field.h"
#include "Query.h"
#include "StatementMarkers.h"

#include <QStringList>

namespace lookup {

std::pair<data::Query *, data::DataSource *> makeRows(QObject *dialog)
{
    auto *query = new data::Query(dialog);
    query->setObjectName(QStringLiteral("Query"));
    query->setDatabaseName(QStringLiteral("Data_Base"));
    auto *source = new data::DataSource(query, dialog);
    source->setObjectName(QStringLiteral("DataSource1"));
    return {query, source};
}

namespace {

//! Turns only the letters of one ASCII range into the other case.
QString convertAscii(QString text, char from, char to)
{
    // Keeps the distance from the start of the range: 'b' is 98, and 98 - 97 + 65 gives 66, 'B'.
    // An 'é' lies outside and stays.
    for (QChar &c : text)
        if (c.unicode() >= from && c.unicode() <= from + 25)
            c = QChar(c.unicode() - from + to);
    return text;
}

} // namespace

QString wrapperEnd(const QString &databaseName, const QString &sql, const QString &alias)
{
    data::Query probe;
    probe.setDatabaseName(databaseName);
    // The false condition yields the fields without fetching rows. For columns A and B and alias
    // ") T" the result is ') T ("A", "B")'.
    probe.setSql({QStringLiteral("SELECT * FROM ("), sql, alias, QStringLiteral("WHERE 1 = 0")});
    probe.open();
    QStringList names;
    for (int i = 0; i < probe.fieldCount(); ++i)
        names << quotedIdentifier(probe.field(i).fieldName());
    return alias + QLatin1String(" (") + names.join(QLatin1String(", ")) + QLatin1Char(')');
}

ColumnSearch columnSearch(const QString &quotedColumn, const QString &text, LetterCase letterCase)
{
    switch (letterCase) {
    case LetterCase::Upper:
        return {QLatin1String("Upper(") + quotedColumn + QLatin1Char(')'), convertAscii(text, 'a', 'A')};
    case LetterCase::Lower:
        return {QLatin1String("Lower(") + quotedColumn + QLatin1Char(')'), convertAscii(text, 'A', 'a')};
    case LetterCase::AsTyped:
        break;
    }
    return {quotedColumn, text};
}

QString asciiUpper(const QString &text)
{
    return convertAscii(text, 'a', 'A');
}

} // namespace lookup
