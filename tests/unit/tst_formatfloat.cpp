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
    // Grouping repeats every three digits although the pattern shows a single comma, and the third
    // decimal is rounded away.
    QTest::newRow("money, millions") << br << "#,##0.00" << 1234567.891 << "1.234.567,89";
    QTest::newRow("money, zero") << br << "#,##0.00" << 0.0 << "0,00";
    QTest::newRow("money, below one") << br << "#,##0.00" << 0.5 << "0,50";
    QTest::newRow("money, negative") << br << "#,##0.00" << -1234.5 << "-1.234,50";
    QTest::newRow("per kilo") << br << "#,0.000 /Kg" << 2.5 << "2,500 /Kg";
    QTest::newRow("per kilo, thousands") << br << "#,0.000 /Kg" << 1234.5678 << "1.234,568 /Kg";
    QTest::newRow("per kilo, spaced") << br << "#,##0.000 / Kg" << 0.5 << "0,500 / Kg";
    // The sign is plain text: 12 stays 12 and does not become 1200.
    QTest::newRow("percent is not scaled") << br << "#,##0.00 %" << 12.0 << "12,00 %";
    QTest::newRow("percent, short form") << br << "#,0.00 %" << 7.25 << "7,25 %";
    QTest::newRow("literal prefix") << br << "Total:,0" << 1234.0 << "Total:1.234";
    // Rounding comes before grouping: 999.6 becomes 1000, which then needs a separator.
    QTest::newRow("literal prefix, rounded") << br << "Total:,0" << 999.6 << "Total:1.000";
    QTest::newRow("plain three decimals") << br << "#,0.000" << 3.0 << "3,000";
    // rounding: halves away from zero, as the decimal number reads
    QTest::newRow("half up") << br << "#,##0.00" << 1.005 << "1,01";
    // The nearest double lies slightly below 2.675, so rounding the binary value would give 2,67.
    // The expected 2,68 requires working from the decimal digits.
    QTest::newRow("half up, binary below") << br << "#,##0.00" << 2.675 << "2,68";
    QTest::newRow("carry into thousands") << br << "#,##0.00" << 999.999 << "1.000,00";
    // The minus sign goes when no digit other than zero is left after rounding.
    QTest::newRow("negative rounding to zero") << br << "#,##0.00" << -0.001 << "0,00";
    // optional and mandatory places
    QTest::newRow("optional decimals") << br << "0.##" << 2.5 << "2,5";
    // With both optional places empty the decimal separator is left out as well.
    QTest::newRow("optional decimals, integer") << br << "0.##" << 2.0 << "2";
    // A '#' before the point doesn't force a zero, so the text starts with the separator.
    QTest::newRow("no integer placeholder") << br << "#.##" << 0.5 << ",5";
    QTest::newRow("leading zeros") << br << "000" << 7.0 << "007";
    // Placeholders set a minimum of whole digits and never cut the number.
    QTest::newRow("integer wider than pattern") << br << "0" << 123456.0 << "123456";
    // sections and quotes
    QTest::newRow("negative section") << br << "#,##0.00;(#,##0.00)" << -5.0 << "(5,00)";
    // Sections are positive, negative and zero, in that order; the empty middle one just holds its
    // place.
    QTest::newRow("zero section") << br << "#,##0.00;;'zero'" << 0.0 << "zero";
    QTest::newRow("quoted text") << br << "'R$ '#,##0.00" << 10.0 << "R$ 10,00";
    // no placeholder before the point: the whole number goes in front of it
    QTest::newRow("point first") << br << ".00" << 1.5 << "1,50";
    // No comma in the pattern, so no grouping; the grouped row below differs by that comma alone.
    QTest::newRow("point first, thousands") << br << ".00" << 1123.4567 << "1123,46";
    QTest::newRow("point first, below one") << br << ".00" << 0.5 << ",50";
    QTest::newRow("point first, after text") << br << "'R$ '.00" << 12.5 << "R$ 12,50";
    QTest::newRow("point first, grouped") << br << ",.00" << 1234567.0 << "1.234.567,00";
    // exponent forms
    QTest::newRow("E+, two digits") << br << "0.00E+00" << 1123.4567 << "1,12E+03";
    QTest::newRow("E+, three digits") << br << "0.0000E+000" << 105.0 << "1,0500E+002";
    QTest::newRow("E+, negative exponent") << br << "0.00E+00" << 0.00123 << "1,23E-03";
    QTest::newRow("E+, negative value") << br << "0.00E+00" << -1123.4567 << "-1,12E+03";
    QTest::newRow("E+, zero") << br << "0.0E+00" << 0.0 << "0,0E+00";
    // 9.96 rounds to 10.0, which has to be brought back to one whole digit by raising the
    // exponent.
    QTest::newRow("E+, rounding carries") << br << "0.0E+0" << 9.96 << "1,0E+1";
    // "E-" writes a sign for negative exponents alone, while "E+" writes one for both.
    QTest::newRow("E-, positive exponent") << br << "0.0E-0" << 1500.0 << "1,5E3";
    QTest::newRow("E-, negative exponent") << br << "0.0E-00" << 0.015 << "1,5E-02";
    QTest::newRow("e+, small letter") << br << "0.0e+00" << 1234.0 << "1,2e+03";
    QTest::newRow("e-, small letter") << br << "0.0e-0" << 0.5 << "5,0e-1";
    // The mantissa has a single place, so 1.2345 shrinks to 1, and the exponent 4 is padded to
    // four digits.
    QTest::newRow("four exponent digits") << br << "0E+0000" << 12345.0 << "1E+0004";
    // Two whole places move the point: 1234 is 12.34 times 10 to the power of 2, hence 12,3E+2.
    QTest::newRow("two whole places") << br << "00.0E+0" << 1234.0 << "12,3E+2";
    QTest::newRow("optional decimals, exponent") << br << "0.##E+00" << 1.5 << "1,5E+00";
    QTest::newRow("exponent, literal after") << br << "0.0E+0' t'" << 2000.0 << "2,0E+3 t";
    // the general form
    QTest::newRow("no pattern") << br << "" << 1234.5 << "1234,5";
    QTest::newRow("no pattern, small") << br << "" << 0.00005 << "5E-5";
    // The lower edge of fixed notation: 0.0001 is still written out, 0.00005 above already takes
    // an exponent.
    QTest::newRow("no pattern, smallest fixed") << br << "" << 0.0001 << "0,0001";
    QTest::newRow("no pattern, small negative") << br << "" << -2.5e-7 << "-2,5E-7";
    // The general form keeps 15 significant digits.
    QTest::newRow("no pattern, 15 digits") << br << "" << 1.0 / 3 << "0,333333333333333";
    QTest::newRow("no pattern, largest fixed") << br << "" << 999999999999999.0 << "999999999999999";
    // One more than the row before: 1e15 needs 16 whole digits, and that switches to the exponent
    // form.
    QTest::newRow("no pattern, large") << br << "" << 1e15 << "1E15";
    QTest::newRow("no pattern, large with digits") << br << "" << 123456789012345678.0
                                                   << "1,23456789012346E17";
    QTest::newRow("no pattern, zero") << br << "" << 0.0 << "0";
    // A value this large drops the pattern and is written in the general form, with neither
    // grouping nor two decimals.
    QTest::newRow("pattern, too large") << br << "#,##0.00" << 1.5e20 << "1,5E20";
    // separators follow the locale
    QTest::newRow("en_US") << "en_US" << "#,##0.00" << 1234.5 << "1,234.50";
}

void TestFormatFloat::patterns()
{
    QFETCH(QString, locale);
    QFETCH(QString, format);
    QFETCH(double, value);
    QFETCH(QString, expected);
    // The locale is passed in explicitly, so the result does not hang on the default locale of the
    // machine.
    QCOMPARE(data::formatFloat(format, value, QLocale(locale)), expected);
}

QTEST_GUILESS_MAIN(TestFormatFloat)
#include "tst_formatfloat.moc"
