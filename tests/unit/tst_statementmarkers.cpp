// Title-click sorting through the statement markers: where the ordering is
// replaced, when the WHERE marker is added, and how field names are quoted.
#include "StatementMarkers.h"

#include <QtTest>

// Checks how a statement, held as a list of lines, gets a new ordering when a column title is
// clicked. `orderByLine` builds the quoted ordering line, `withTitleOrder` puts it behind the
// ordering marker and adds a WHERE marker according to the rule, and `lastLineContaining` finds
// the markers. Most cases are table rows, filled by a `_data` slot before its test slot runs. The
// ordering rows are applied twice, so they also cover sorting a statement that was already sorted.
class TestStatementMarkers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void titleOrder_data();
    void titleOrder();
    void quoting_data();
    void quoting();
    void lastMarkerLineCounts();
};

void TestStatementMarkers::titleOrder_data()
{
    QTest::addColumn<QStringList>("statement");
    QTest::addColumn<WhereMarkerRule>("rule");
    QTest::addColumn<QStringList>("expected");

    const QString where = ClausulaWhere;
    const QString order = ClausulaOrderBy;
    const QString by = QStringLiteral("ORDER BY \"nome\"");
    const QString select = QStringLiteral("select * from t");

    // Both rules must agree on these rows: without markers each adds WHERE and then the ordering,
    // and with both markers present neither adds a WHERE.
    for (const auto &[name, rule] : {std::pair{"list", WhereMarkerRule::WhenStatementHasNone},
                                     std::pair{"record", WhereMarkerRule::WhenNoOrderingReplaced}}) {
        QTest::addRow("%s: no marker", name) << QStringList{select} << rule << QStringList{select, where, order, by};
        // Everything from the ordering marker to the end is replaced, including the continuation
        // line `, "X"`; the filter above it stays.
        QTest::addRow("%s: ordering replaced", name)
            << QStringList{select, where, QStringLiteral("WHERE x = 1"), order, QStringLiteral("ORDER BY \"id\""),
                           QStringLiteral("  , \"X\"")}
            << rule << QStringList{select, where, QStringLiteral("WHERE x = 1"), order, by};
    }
    // A marker counts wherever it stands in its line.
    const QString inLine = QStringLiteral("  /* Clausula ORDER BY */ order by 1");
    // The whole line holding the marker goes, so the old `order by 1` disappears with it. No WHERE
    // marker exists, so this rule adds one.
    QTest::newRow("list: marker inside a longer line")
        << QStringList{select, inLine} << WhereMarkerRule::WhenStatementHasNone
        << QStringList{select, where, order, by};
    QTest::newRow("record: ordering replaced, no WHERE added")
        << QStringList{select, inLine} << WhereMarkerRule::WhenNoOrderingReplaced << QStringList{select, order, by};
    // A WHERE marker without an ordering: only the record windows add another one.
    QTest::newRow("list: filter kept, no second WHERE")
        << QStringList{select, where, QStringLiteral("WHERE x = 1")} << WhereMarkerRule::WhenStatementHasNone
        << QStringList{select, where, QStringLiteral("WHERE x = 1"), order, by};
    // This rule looks only at whether an ordering was replaced, not at existing markers, so the
    // WHERE marker ends up twice.
    QTest::newRow("record: WHERE added when no ordering was replaced")
        << QStringList{select, where} << WhereMarkerRule::WhenNoOrderingReplaced
        << QStringList{select, where, where, order, by};
    // An ordering marker on the first line is not the ordering: nothing is deleted.
    QTest::newRow("list: marker on the first line")
        << QStringList{order, select} << WhereMarkerRule::WhenStatementHasNone
        << QStringList{order, select, where, order, by};
    QTest::newRow("record: marker on the first line")
        << QStringList{order + QStringLiteral(" ") + select, where} << WhereMarkerRule::WhenNoOrderingReplaced
        << QStringList{order + QStringLiteral(" ") + select, where, where, order, by};
}

void TestStatementMarkers::titleOrder()
{
    QFETCH(QStringList, statement);
    QFETCH(WhereMarkerRule, rule);
    QFETCH(QStringList, expected);

    const QStringList once = withTitleOrder(statement, orderByLine(QStringLiteral("NOME")), rule);
    QCOMPARE(once, expected);
    // Sorting again replaces the ordering instead of adding one.
    const QString other = orderByLine(QStringLiteral("ID"), QStringLiteral("DESC"));
    QStringList twice = withTitleOrder(once, other, rule);
    QStringList expectedTwice = expected;
    expectedTwice.last() = other;
    QCOMPARE(twice, expectedTwice);
}

void TestStatementMarkers::quoting_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("line");
    // The data layer reports the server's unquoted names in capitals.
    QTest::newRow("unquoted name") << "DATA_INICIAL" << "" << "ORDER BY \"data_inicial\"";
    // A name with any lower-case letter is taken as an exact alias and keeps its case, blanks and
    // accents.
    QTest::newRow("alias with blanks and accents") << "Razão Social" << "ASC" << "ORDER BY \"Razão Social\" ASC";
    QTest::newRow("mixed case kept") << "Codigo Empresa" << "" << "ORDER BY \"Codigo Empresa\"";
    QTest::newRow("inner quote doubled") << "a\"b" << "DESC" << "ORDER BY \"a\"\"b\" DESC";
    // The doubled quote keeps the semicolon and dashes inside the identifier. With no lower-case
    // letter in it, the whole name is lowered too.
    QTest::newRow("injection stays one name") << "X\"; DROP TABLE T; --" << ""
                                              << "ORDER BY \"x\"\"; drop table t; --\"";
}

void TestStatementMarkers::quoting()
{
    QFETCH(QString, field);
    QFETCH(QString, direction);
    QFETCH(QString, line);
    QCOMPARE(orderByLine(field, direction), line);
}

void TestStatementMarkers::lastMarkerLineCounts()
{
    const QStringList lines{QStringLiteral("/* Clausula WHERE */"), QStringLiteral("x"),
                            QStringLiteral("and /* Clausula WHERE */"), QStringLiteral("y")};
    QCOMPARE(lastLineContaining(lines, ClausulaWhere), 2);
    QCOMPARE(lastLineContaining(lines, ClausulaOrderBy), -1);
    QCOMPARE(lastLineContaining({}, ClausulaWhere), -1);
}

QTEST_APPLESS_MAIN(TestStatementMarkers)
#include "tst_statementmarkers.moc"
