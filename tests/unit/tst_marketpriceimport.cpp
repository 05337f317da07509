// How the price import reads a cell as a number, and writes a code as the
// product table holds it.
#include "MarketPriceImport.h"

#include <QDateTime>
#include <QtTest>
#include <limits>

// Lets the data table carry std::optional<double> as a column type, for addColumn() and QFETCH
// alike.
Q_DECLARE_METATYPE(std::optional<double>)

class TestMarketPriceImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before the test functions, so that "12,50" and " 1.234,5 " are read with the Brazilian
    // separators on any machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
    void cellNumber_data();
    void cellNumber();
    void productCode_data();
    void productCode();
};

void TestMarketPriceImport::cellNumber_data()
{
    QTest::addColumn<QVariant>("cell");
    QTest::addColumn<std::optional<double>>("number");

    const std::optional<double> none;
    QTest::newRow("number") << QVariant(12.5) << std::optional(12.5);
    QTest::newRow("empty cell") << QVariant() << none;
    QTest::newRow("decimal comma") << QVariant(QStringLiteral("12,50")) << std::optional(12.5);
    QTest::newRow("thousands and blanks") << QVariant(QStringLiteral(" 1.234,5 ")) << std::optional(1234.5);
    QTest::newRow("code as text") << QVariant(QStringLiteral("100001")) << std::optional(100001.0);
    // The point groups thousands in this locale and two digits make no group, so the text is
    // refused rather than read as 1250.
    QTest::newRow("a point is no decimal point here") << QVariant(QStringLiteral("12.50")) << none;
    QTest::newRow("blank text") << QVariant(QStringLiteral("   ")) << none;
    QTest::newRow("words") << QVariant(QStringLiteral("abc")) << none;
    QTest::newRow("infinity as text") << QVariant(QStringLiteral("inf")) << none;
    QTest::newRow("not a number") << QVariant(std::numeric_limits<double>::quiet_NaN()) << none;
    // A QVariant would convert true to 1, so booleans have to be turned away by type.
    QTest::newRow("boolean") << QVariant(true) << none;
    // Days count from 30 December 1899: 1 January 1900 is day 2, and noon adds the half.
    QTest::newRow("date: the spreadsheet's day number")
        << QVariant(QDateTime(QDate(1900, 1, 1), QTime(12, 0))) << std::optional(2.5);
}

void TestMarketPriceImport::cellNumber()
{
    QFETCH(QVariant, cell);
    QFETCH(std::optional<double>, number);
    QCOMPARE(costing::cellNumber(cell), number);
}

void TestMarketPriceImport::productCode_data()
{
    QTest::addColumn<double>("code");
    QTest::addColumn<QString>("text");

    QTest::newRow("whole") << 1234.0 << QStringLiteral("1234");
    // The decimal mark is a point even though the default locale is Brazilian, because this is a
    // code and not a displayed number.
    QTest::newRow("fraction") << 12.5 << QStringLiteral("12.5");
    QTest::newRow("large, no exponent") << 1e20 << QStringLiteral("100000000000000000000");
    QTest::newRow("negative") << -7.0 << QStringLiteral("-7");
}

void TestMarketPriceImport::productCode()
{
    QFETCH(double, code);
    QFETCH(QString, text);
    QCOMPARE(costing::productCode(code), text);
}

QTEST_GUILESS_MAIN(TestMarketPriceImport)
#include "tst_marketpriceimport.moc"
