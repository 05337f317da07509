#include "TableExport.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QSaveFile>

#include <xlsxwriter.h>

#include <cmath>
#include <stdexcept>

namespace exporting {

namespace {

[[noreturn]] void fail(const QString &fileName, const QString &reason)
{
    throw std::runtime_error(
        QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(fileName, reason).toStdString());
}

QDateTime dateOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    return value.toDateTime();
}

//! Sheet names may not hold some characters and are at most 31 long.
QByteArray sheetNameFor(const QString &name)
{
    QString result;
    for (const QChar c : name)
        if (!QStringLiteral("[]:*?/\\").contains(c))
            result += c;
    result = result.trimmed().left(31);
    return (result.isEmpty() ? QStringLiteral("Planilha1") : result).toUtf8();
}

} // namespace

void writeXlsx(const QString &fileName, const QString &sheetName, const QList<Column> &columns,
               const TableSource &rows)
{
    const QByteArray path = QFile::encodeName(fileName);
    lxw_workbook *workbook = workbook_new(path.constData());
    if (!workbook)
        fail(fileName, QStringLiteral("o arquivo não pôde ser criado"));
    const QByteArray name = sheetNameFor(sheetName);
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, name.constData());

    lxw_format *titleFormat = workbook_add_format(workbook);
    format_set_bold(titleFormat);
    lxw_format *dateFormat = workbook_add_format(workbook);
    format_set_num_format(dateFormat, "dd/mm/yyyy");
    lxw_format *dateTimeFormat = workbook_add_format(workbook);
    format_set_num_format(dateTimeFormat, "dd/mm/yyyy hh:mm:ss");
    QList<lxw_format *> numberFormats;
    for (qsizetype c = 0; c < columns.size(); ++c) {
        const Column &column = columns.at(c);
        lxw_format *format = nullptr;
        if (column.kind == Column::Kind::Number && !column.numberFormat.isEmpty()) {
            format = workbook_add_format(workbook);
            format_set_num_format(format, column.numberFormat.toUtf8().constData());
        }
        numberFormats << format;
        worksheet_write_string(sheet, 0, lxw_col_t(c), column.title.toUtf8().constData(), titleFormat);
        if (column.width > 0)
            worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), column.width / 7.0, nullptr);
    }
    worksheet_freeze_panes(sheet, 1, 0);

    for (int r = 0; r < rows.rowCount(); ++r) {
        const lxw_row_t row = lxw_row_t(r + 1);
        for (qsizetype c = 0; c < columns.size(); ++c) {
            const QVariant value = rows.value(r, int(c));
            if (value.isNull())
                continue;
            const lxw_col_t col = lxw_col_t(c);
            switch (columns.at(c).kind) {
            case Column::Kind::Number: {
                bool ok = false;
                const double number = value.toDouble(&ok);
                if (ok && std::isfinite(number)) {
                    worksheet_write_number(sheet, row, col, number, numberFormats.at(c));
                    continue;
                }
                break;
            }
            case Column::Kind::Date: {
                const QDateTime date = dateOf(value);
                // Spreadsheet dates begin in 1900.
                if (date.isValid() && date.date().year() >= 1900) {
                    const QTime t = date.time();
                    lxw_datetime when{date.date().year(), date.date().month(), date.date().day(),
                                      t.hour(),           t.minute(),          t.second() + t.msec() / 1000.0};
                    worksheet_write_datetime(sheet, row, col, &when,
                                             t == QTime(0, 0) ? dateFormat : dateTimeFormat);
                    continue;
                }
                break;
            }
            case Column::Kind::Text:
                break;
            }
            const QString text = value.typeId() == QMetaType::QDateTime
                ? dateOf(value).toString(QStringLiteral("dd/MM/yyyy"))
                : value.toString();
            worksheet_write_string(sheet, row, col, text.toUtf8().constData(), nullptr);
        }
    }

    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR)
        fail(fileName, QString::fromUtf8(lxw_strerror(error)));
}

QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString inner = text;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

void writeCsv(const QString &fileName, const QList<Column> &columns, const TableSource &rows)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QByteArray out("\xEF\xBB\xBF"); // the mark that makes spreadsheet programs read UTF-8
    const auto line = [&out](const QStringList &fields) {
        out += fields.join(QLatin1Char(';')).toUtf8();
        out += "\r\n";
    };
    QStringList titles;
    for (const Column &column : columns)
        titles << csvField(column.title);
    line(titles);
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList fields;
        for (qsizetype c = 0; c < columns.size(); ++c) {
            const QVariant value = rows.value(r, int(c));
            QString text;
            if (value.isNull()) {
                // empty field
            } else if (columns.at(c).kind == Column::Kind::Number && value.canConvert<double>()) {
                text = locale.toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
            } else if (columns.at(c).kind == Column::Kind::Date || value.typeId() == QMetaType::QDateTime) {
                const QDateTime date = dateOf(value);
                text = date.toString(date.time() == QTime(0, 0) ? QStringLiteral("dd/MM/yyyy")
                                                                 : QStringLiteral("dd/MM/yyyy HH:mm:ss"));
            } else {
                text = value.toString();
            }
            fields << csvField(text);
        }
        line(fields);
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
        fail(fileName, file.errorString());
}

} // namespace exporting
