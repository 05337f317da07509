// The filter dialog's statement rewriting without a database: where the
// conditions go for each layout of markers, and the shape of the condition
// lines with their parameters for every operator.
#include "C_FiltroGlobal2.h"
#include "Field.h"
#include "Param.h"
#include "StatementMarkers.h"

#include <QtTest>

class TestFiltroGlobal2Sql : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void conditionsGoBetweenTheMarkers_data();
    void conditionsGoBetweenTheMarkers();
    void conditionLines_data();
    void conditionLines();
};

void TestFiltroGlobal2Sql::conditionsGoBetweenTheMarkers_data()
{
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<QStringList>("conditions");
    QTest::addColumn<QStringList>("expected");

    const QString W = ClausulaWhere, O = ClausulaOrderBy;
    // The new filter brings its own marker as its first line, so a second run finds it and can
    // replace it.
    const QStringList filter{W, "WHERE ", "  \"a\" = :P1"};
    // Everything from the filter marker up to the ordering marker is swapped, so the old condition
    // on "b" disappears together with its parameter :P9.
    QTest::newRow("both markers: the old filter replaced, ordering kept")
        << QStringList{"select * from (x) v", W, "WHERE ", "  \"b\" = :P9", O, "order by 1"} << filter
        << QStringList{"select * from (x) v", W, "WHERE ", "  \"a\" = :P1", O, "order by 1"};
    QTest::newRow("no marker: appended at the end")
        << QStringList{"select * from t", "order by 1"} << filter
        << QStringList{"select * from t", "order by 1", W, "WHERE ", "  \"a\" = :P1"};
    // With no filter marker present, the ordering marker is the insertion point and the filter
    // lands just ahead of it.
    QTest::newRow("ordering marker only: the filter goes before it")
        << QStringList{"select * from (x) v", O, "order by 1"} << filter
        << QStringList{"select * from (x) v", W, "WHERE ", "  \"a\" = :P1", O, "order by 1"};
    // An empty condition list removes the marker too, otherwise a bare WHERE would stay in front
    // of the ordering.
    QTest::newRow("no criteria: the filter and its marker go, the ordering stays")
        << QStringList{"select * from (x) v", W, "WHERE ", "  \"b\" = :P9", O, "order by 1"} << QStringList{}
        << QStringList{"select * from (x) v", O, "order by 1"};
    QTest::newRow("a marker on the first line does not count")
        << QStringList{O + " select * from t"} << filter << QStringList{O + " select * from t", W, "WHERE ", "  \"a\" = :P1"};
}

void TestFiltroGlobal2Sql::conditionsGoBetweenTheMarkers()
{
    QFETCH(QStringList, sql);
    QFETCH(QStringList, conditions);
    QFETCH(QStringList, expected);
    QCOMPARE(TF_FiltroGlobal2::ComFiltro(sql, conditions), expected);
}

void TestFiltroGlobal2Sql::conditionLines_data()
{
    QTest::addColumn<QString>("conector");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("operador");
    QTest::addColumn<QString>("valor1");
    QTest::addColumn<QString>("valor2");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QVariantList>("values");

    // The field name comes out quoted and in lower case, and the blanks around the typed value are
    // gone from the parameter.
    QTest::newRow("IGUAL, text trimmed") << "E" << "NOME" << "IGUAL" << "  ab " << "" << "  \"nome\" = :FILTRO_CRITERIO_1"
                                         << QVariantList{"ab"};
    // "1,5" becomes the number 1.5 through the Brazilian default locale that conditionLines()
    // sets.
    QTest::newRow("MENOR IGUAL on a number") << "E" << "VALOR" << "MENOR IGUAL" << "1,5" << "" << "  \"valor\" <= :FILTRO_CRITERIO_1"
                                             << QVariantList{1.5};
    // The apostrophe needs no doubling because the value travels as a parameter. ESCAPE ''
    // switches off the escape character of LIKE in PostgreSQL, so a typed backslash stands for
    // itself.
    QTest::newRow("CONTENDO") << "E" << "NOME" << "CONTENDO" << "a'b" << "" << "  \"nome\" LIKE :FILTRO_CRITERIO_1 ESCAPE ''"
                              << QVariantList{"%a'b%"};
    // Day comes before month, and leading zeros are optional: " 3/2/2026 " is 3 February. Both
    // ends are bound as midnight of their day.
    QTest::newRow("ENTRE dates") << "E" << "DIA" << "ENTRE" << "01/02/2026" << " 3/2/2026 "
                                 << "  \"dia\" BETWEEN :FILTRO_CRITERIO_1 AND :FILTRO_CRITERIO_2"
                                 << QVariantList{QDateTime(QDate(2026, 2, 1), QTime(0, 0)), QDateTime(QDate(2026, 2, 3), QTime(0, 0))};
    // Here the comma separates list items and is no decimal mark: "1, 2,3" gives three parameters,
    // numbered in order.
    QTest::newRow("DENTRO") << "E" << "VALOR" << "DENTRO" << "1, 2,3" << ""
                            << "  \"valor\" IN (:FILTRO_CRITERIO_1, :FILTRO_CRITERIO_2, :FILTRO_CRITERIO_3)"
                            << QVariantList{1.0, 2.0, 3.0};
    // A quote inside the name is doubled and the mixed case is kept. The operator takes no value,
    // so "x" and "y" leave no parameter.
    QTest::newRow("NULO") << "E" << "Razão \"Social\"" << "NULO" << "x" << "y" << "  \"Razão \"\"Social\"\"\" IS NULL "
                          << QVariantList{};
}

void TestFiltroGlobal2Sql::conditionLines()
{
    QFETCH(QString, conector);
    QFETCH(QString, campo);
    QFETCH(QString, operador);
    QFETCH(QString, valor1);
    QFETCH(QString, valor2);
    QFETCH(QString, line);
    QFETCH(QVariantList, values);
    // Must be set before MontaCondicoes() runs, as the numbers and dates of the rows are typed the
    // Brazilian way.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const auto kind = [](const QString &name) {
        return name == u"VALOR" ? data::FieldType::Float
             : name == u"DIA"   ? data::FieldType::DateTime
                                : data::FieldType::String;
    };
    // A second criterion joined by OU shows the connector.
    const TF_FiltroGlobal2::Condicoes c = TF_FiltroGlobal2::MontaCondicoes(
        {{conector, campo, operador, valor1, valor2}, {QStringLiteral("OU"), campo, QStringLiteral("NULO"), {}, {}}},
        kind);
    // The marker, the WHERE line and one line for each of the two criteria.
    QCOMPARE(c.linhas.size(), 4);
    QCOMPARE(c.linhas.at(0), ClausulaWhere);
    QCOMPARE(c.linhas.at(1), QStringLiteral("WHERE "));
    // The first criterion's connector "E" is not written: its line starts with two blanks instead.
    QCOMPARE(c.linhas.at(2), line);
    QVERIFY(c.linhas.at(3).startsWith(QLatin1String("OR  ")));
    QVERIFY(!c.valorInvalido);
    // The second criterion is a NULO and adds no parameter, so the row's own values are the full
    // list. A wrong size returns here, before the loop could index past the end.
    QCOMPARE(c.parametros.size(), values.size());
    for (int i = 0; i < values.size(); ++i)
        QCOMPARE(c.parametros.at(i).valor, values.at(i));
}

QTEST_GUILESS_MAIN(TestFiltroGlobal2Sql)
#include "tst_filtroglobal2.moc"
