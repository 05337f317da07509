/*
 * Rewrites the ordering of an SQL statement held as a list of lines. withTitleOrder() finds the
 * old ordering by its marker, cuts it off and appends the line it is given, which orderByLine()
 * can build from a field name.
 */
#include "StatementMarkers.h"

int lastLineContaining(const QStringList &lines, const QString &marker)
{
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (lines.at(i).contains(marker))
            return int(i);
    return -1;
}

QString quotedIdentifier(const QString &name)
{
    QString inner = name;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString columnIdentifier(const QString &fieldName)
{
    const bool reportedInCapitals = fieldName == fieldName.toUpper() && fieldName != fieldName.toLower();
    return quotedIdentifier(reportedInCapitals ? fieldName.toLower() : fieldName);
}

QString orderByLine(const QString &fieldName, const QString &direction)
{
    QString line = QStringLiteral("ORDER BY ") + columnIdentifier(fieldName);
    if (!direction.isEmpty())
        line += QLatin1Char(' ') + direction;
    return line;
}

QStringList withTitleOrder(const QStringList &lines, const QString &orderLine, WhereMarkerRule rule)
{
    QStringList result = lines;
    const bool hadWhere = lines.join(QLatin1Char('\n')).contains(ClausulaWhere);
    // An ordering marker on the very first line is not taken as the ordering.
    const int ordering = lastLineContaining(lines, ClausulaOrderBy);
    const bool replaced = ordering > 0;
    if (replaced)
        result.erase(result.begin() + ordering, result.end());

    // For a SELECT line followed by the ORDER BY marker and an ordering, the first rule adds the
    // WHERE marker and the second doesn't.
    const bool addWhere = rule == WhereMarkerRule::WhenStatementHasNone ? !hadWhere : !replaced;
    if (addWhere)
        result.append(ClausulaWhere);
    // The marker goes in again so that the next call finds and replaces this ordering.
    result.append(ClausulaOrderBy);
    result.append(orderLine);
    return result;
}
