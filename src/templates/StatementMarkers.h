#pragma once
// The marker lines of a statement that other code rewrites: the lines after
// "/* Clausula WHERE */" hold the current filter condition, the lines from
// "/* Clausula ORDER BY */" on hold the current ordering. A marker is found by
// substring, and the last line that contains it counts. Title-click sorting,
// the filter dialog and the lookup dialogs rewrite statements through these.

#include <QString>
#include <QStringList>

inline const QString ClausulaWhere = QStringLiteral("/* Clausula WHERE */");
inline const QString ClausulaOrderBy = QStringLiteral("/* Clausula ORDER BY */");

//! Index of the last line that contains the marker; -1 when no line does.
int lastLineContaining(const QStringList &lines, const QString &marker);

//! A name as a quoted identifier: between double quotes, inner double quotes doubled.
QString quotedIdentifier(const QString &name);

//! A field name, as the data layer reports it, quoted so that the server
//! finds the column again. The data layer shows the server's unquoted
//! (lower-case) names in capitals, so a name in capitals is written in lower
//! case; any other name keeps its spelling ("Razão Social").
QString columnIdentifier(const QString &fieldName);

//! "ORDER BY " + the field's column identifier, then a blank and the direction when one is given.
QString orderByLine(const QString &fieldName, const QString &direction = {});

//! When title-click sorting adds the WHERE marker in front of a new ordering.
enum class WhereMarkerRule {
    //! when the statement has no WHERE marker anywhere (the list windows)
    WhenStatementHasNone,
    //! whenever no ordering was replaced (the record windows)
    WhenNoOrderingReplaced,
};

//! Title-click sorting: the statement with its ordering replaced by
//! orderLine. An ORDER BY marker found after the first line is removed with
//! every line after it; an ORDER BY marker on the first line is left alone.
//! The WHERE marker is appended as the rule says, then the ORDER BY marker
//! and orderLine.
QStringList withTitleOrder(const QStringList &lines, const QString &orderLine, WhereMarkerRule rule);
