// Display patterns of numbers: grouping, decimals, literal text, sections
// and rounding, in the locale's separators.

#include "FormatFloat.h"

#include <QTest>

class TestFormatFloat : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void patterns_data();
    void patterns();
};

void TestFormatFloat::patterns_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    const QString br = QStringLiteral("pt_BR");
    // the patterns the windows use
    QTest::newRow("money") << br << "#,##0.00" << 1234.5 << "1.234,50";
    QTest::newRow("money, millions") << br << "#,##0.00" << 1234567.891 << "1.234.567,89";
    QTest::newRow("money, zero") << br << "#,##0.00" << 0.0 << "0,00";
    QTest::newRow("money, below one") << br << "#,##0.00" << 0.5 << "0,50";
    QTest::newRow("money, negative") << br << "#,##0.00" << -1234.5 << "-1.234,50";
    QTest::newRow("per kilo") << br << "#,0.000 /Kg" << 2.5 << "2,500 /Kg";
    QTest::newRow("per kilo, thousands") << br << "#,0.000 /Kg" << 1234.5678 << "1.234,568 /Kg";
    QTest::newRow("per kilo, spaced") << br << "#,##0.000 / Kg" << 0.5 << "0,500 / Kg";
    QTest::newRow("percent is not scaled") << br << "#,##0.00 %" << 12.0 << "12,00 %";
    QTest::newRow("percent, short form") << br << "#,0.00 %" << 7.25 << "7,25 %";
    QTest::newRow("literal prefix") << br << "Total:,0" << 1234.0 << "Total:1.234";
    QTest::newRow("literal prefix, rounded") << br << "Total:,0" << 999.6 << "Total:1.000";
    QTest::newRow("plain three decimals") << br << "#,0.000" << 3.0 << "3,000";
    // rounding: halves away from zero, as the decimal number reads
    QTest::newRow("half up") << br << "#,##0.00" << 1.005 << "1,01";
    QTest::newRow("half up, binary below") << br << "#,##0.00" << 2.675 << "2,68";
    QTest::newRow("carry into thousands") << br << "#,##0.00" << 999.999 << "1.000,00";
    QTest::newRow("negative rounding to zero") << br << "#,##0.00" << -0.001 << "0,00";
    // optional and mandatory places
    QTest::newRow("optional decimals") << br << "0.##" << 2.5 << "2,5";
    QTest::newRow("optional decimals, integer") << br << "0.##" << 2.0 << "2";
    QTest::newRow("no integer placeholder") << br << "#.##" << 0.5 << ",5";
    QTest::newRow("leading zeros") << br << "000" << 7.0 << "007";
    QTest::newRow("integer wider than pattern") << br << "0" << 123456.0 << "123456";
    // sections and quotes
    QTest::newRow("negative section") << br << "#,##0.00;(#,##0.00)" << -5.0 << "(5,00)";
    QTest::newRow("zero section") << br << "#,##0.00;;'zero'" << 0.0 << "zero";
    QTest::newRow("quoted text") << br << "'R$ '#,##0.00" << 10.0 << "R$ 10,00";
    QTest::newRow("no pattern") << br << "" << 1234.5 << "1234,5";
    // separators follow the locale
    QTest::newRow("en_US") << "en_US" << "#,##0.00" << 1234.5 << "1,234.50";
}

void TestFormatFloat::patterns()
{
    QFETCH(QString, locale);
    QFETCH(QString, format);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(data::formatFloat(format, value, QLocale(locale)), expected);
}

QTEST_GUILESS_MAIN(TestFormatFloat)
#include "tst_formatfloat.moc"
