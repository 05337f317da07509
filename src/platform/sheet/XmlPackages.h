#pragma once
// Readers of the XML spreadsheet packages, and what they share.

#include <QString>
#include <QXmlStreamReader>

namespace sheet {

class SheetBuilder;
class ZipPackage;

void readXlsx(ZipPackage &zip, SheetBuilder &out);
void readOds(ZipPackage &zip, SheetBuilder &out);

//! Days since 1899-12-30 of an ISO 8601 date or date-time ("2026-01-15",
//! "2026-01-15T10:30:00.5"); false when the text is not one.
bool parseIsoDateTime(QStringView text, double &days);

} // namespace sheet
