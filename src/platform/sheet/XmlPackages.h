#pragma once
// Readers of the XML spreadsheet packages, and what they share.

#include <QString>
#include <QXmlStreamReader>

namespace sheet {

class SheetBuilder;
class ZipPackage;

void readXlsx(ZipPackage &zip, SheetBuilder &out);
void readOds(ZipPackage &zip, SheetBuilder &out);

//! Moves the reader onto the root element of a part. Spreadsheet parts never
//! declare a DTD; one that does could make its entities expand without end,
//! so it is refused.
void enterRoot(QXmlStreamReader &xml, SheetBuilder &out, const QString &part);

//! Days since 1899-12-30 of an ISO 8601 date or date-time ("2026-01-15",
//! "2026-01-15T10:30:00.5"); false when the text is not one.
bool parseIsoDateTime(QStringView text, double &days);

} // namespace sheet
