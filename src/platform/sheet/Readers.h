#pragma once
// The format readers behind Sheet::fromData. Each reads the first worksheet of
// its format into the builder or throws SheetError through it.

#include <QByteArray>

namespace sheet {

class SheetBuilder;

void readCompoundFile(const QByteArray &data, SheetBuilder &out);   // xls (and what else an OLE file may hold)
void readZipPackage(const QByteArray &data, SheetBuilder &out);     // xlsx, ods
void readCsv(const QByteArray &data, SheetBuilder &out);

} // namespace sheet
