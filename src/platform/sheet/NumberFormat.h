#pragma once
// What the number formats of Excel files say about a cell: whether it shows a
// date (or time), and the days such a cell's number stands for.

#include <QStringView>

namespace sheet {

//! Built-in Excel format numbers that show dates or times.
bool isBuiltInDateFormat(int id);
//! Whether a format code ("dd/mm/yyyy", "[h]:mm", "#,##0.00") shows a date or time.
bool isDateFormatCode(QStringView code);
//! Days since 1899-12-30 for an Excel date serial (in the 1900 or the 1904 date system).
double excelSerialToDays(double serial, bool date1904);

} // namespace sheet
