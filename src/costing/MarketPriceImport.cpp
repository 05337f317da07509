/*
 * Turns a price sheet into a period's reference prices, or predicts what that would do. Both paths
 * share the same first half: readPriceRows() classifies the sheet's rows, distinctCodes() collects
 * the usable codes and findProducts() resolves them to ids. The import then sends ids and prices
 * to a staging table as two parallel arrays and lets a database package merge them; the check
 * compares them with the period's present prices in memory. productCode() is the link between
 * sheet and database, so each lookup must use its text form.
 */
#include "MarketPriceImport.h"

#include "Database.h"
#include "DatabaseError.h"
#include "Query.h"
#include "Sheet.h"
#include "TransactionGuard.h"

#include <QDateTime>
#include <QLocale>
#include <QSet>
#include <cmath>

namespace costing {
namespace {

const QString DataBase = QStringLiteral("Data_Base");
// Data rows between two progress reports while the sheet is read.
constexpr int ProgressStep = 2000;

//! A short-lived query on Data_Base.
struct TempQuery : data::Query {
    explicit TempQuery(const QStringList &sql)
    {
        setDatabaseName(DataBase);
        setSql(sql);
    }
};

// Calling an empty std::function throws, and the callback defaults to empty, so progress goes
// through here.
void report(const ImportProgress &progress, const QString &step, int done, int total)
{
    if (progress)
        progress(step, done, total);
}

//! Numbers as the text of a server array literal: {1,2.5,...}.
QString numberArray(const std::vector<double> &values)
{
    QString text;
    text.reserve(qsizetype(values.size()) * 10 + 2);
    text += QLatin1Char('{');
    for (size_t i = 0; i < values.size(); ++i) {
        if (i)
            text += QLatin1Char(',');
        // The C locale is essential: a decimal comma from the user's locale would split one number
        // into two array elements. The shortest form still reads back as the same double, and an
        // exponent such as 1e+21 is valid input for numeric.
        text += QLocale::c().toString(values[i], 'g', QLocale::FloatingPointShortest);
    }
    text += QLatin1Char('}');
    return text;
}

//! Texts as a server array literal, each quoted: {"a","b"}.
QString textArray(const QStringList &values)
{
    QString text;
    text.reserve(values.size() * 10 + 2);
    text += QLatin1Char('{');
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i)
            text += QLatin1Char(',');
        // Quoting keeps commas, braces, empty text and the word NULL as plain element text; inside
        // the quotes only the quote and the backslash need escaping, so a"b is written as "a\"b".
        text += QLatin1Char('"');
        for (const QChar c : values[i]) {
            if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
                text += QLatin1Char('\\');
            text += c;
        }
        text += QLatin1Char('"');
    }
    text += QLatin1Char('}');
    return text;
}

// Shows a code cell to the user in the check's list of skipped rows: numbers in the user's locale,
// dates without their time. It is for display only; conversion goes through cellNumber().
QString cellText(const QVariant &cell)
{
    if (!cell.isValid() || cell.isNull())
        return {};
    switch (cell.typeId()) {
    case QMetaType::Double:
        return QLocale().toString(cell.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::Bool:
        return cell.toBool() ? QStringLiteral("VERDADEIRO") : QStringLiteral("FALSO");
    case QMetaType::QDateTime:
        return cell.toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    default:
        return cell.toString();
    }
}

// The codes to look up, each once and in order of first appearance; rows marked as skipped
// contribute nothing. Codes 10, 20, 10 give "10", "20".
QStringList distinctCodes(const std::vector<PriceRow> &rows)
{
    QStringList codes;
    QSet<QString> seen;
    for (const PriceRow &row : rows) {
        if (row.skip != PriceRow::Skip::None)
            continue;
        const QString code = productCode(row.code);
        if (!seen.contains(code)) {
            seen.insert(code);
            codes << code;
        }
    }
    return codes;
}

// The block commits by itself, so the staging stays empty even if a later step of the import
// fails.
void emptyStaging()
{
    TempQuery q({QStringLiteral("BEGIN"),
                 QStringLiteral("  DELETE VELQA_CST.BASE_CUSTO_REFERENCIA_TMP;"),
                 QStringLiteral("  COMMIT;"),
                 QStringLiteral("END;")});
    q.execSql();
}

//! Stages the rows in sheet order with one statement, in one transaction.
void stage(const std::vector<double> &products, const std::vector<double> &prices)
{
    // Without rows there is no insert and no transaction, but importMarketPrices() still goes on
    // to the merge.
    if (products.empty())
        return;
    data::Database *db = data::Database::byName(DataBase);
    if (!db)
        throw data::DatabaseError(QStringLiteral("Banco de dados '%1' não encontrado").arg(DataBase));
    // unnest pairs the arrays by position, so both must have the same length; a shorter one would
    // be filled up with nulls. Ids {7,9} with prices {1.5,2} become the rows (7, 1.5) and (9, 2),
    // and the ordinality column keeps them in sheet order.
    TempQuery q({QStringLiteral("insert into velqa_cst.base_custo_referencia_tmp (id_produto, preco_unitario)"),
                 QStringLiteral("select s.id_produto, s.preco_unitario"),
                 QStringLiteral("  from unnest(cast(:ID_PRODUTO as numeric[]), cast(:PRECO_UNITARIO as numeric[]))"),
                 QStringLiteral("       with ordinality as s (id_produto, preco_unitario, ordem)"),
                 QStringLiteral(" order by s.ordem")});
    q.paramByName(QStringLiteral("ID_PRODUTO")).setAsString(numberArray(products));
    q.paramByName(QStringLiteral("PRECO_UNITARIO")).setAsString(numberArray(prices));
    data::TransactionGuard transaction(*db);
    q.execSql();
    // Reached only when the insert did not throw, so a failed statement is never committed.
    transaction.commit();
}

// The block carries its own COMMIT, so no TransactionGuard is used here, unlike in stage().
void merge(double idBaseCusto, QChar operation)
{
    TempQuery q({QStringLiteral("BEGIN"),
                 QStringLiteral("  VELQA_CST.PKG_BASE_CUSTO_REFERENCIA.IMPORTA_BASE_CUSTO_REFERENCIA(:p_operacao, :p_id_base_custo);"),
                 QStringLiteral("  COMMIT;"),
                 QStringLiteral("END;")});
    q.paramByName(QStringLiteral("p_operacao")).setAsString(QString(operation));
    q.paramByName(QStringLiteral("p_id_base_custo")).setAsFloat(idBaseCusto);
    q.execSql();
}

} // namespace

std::optional<double> cellNumber(const QVariant &cell)
{
    if (!cell.isValid() || cell.isNull())
        return std::nullopt;
    switch (cell.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong: {
        const double value = cell.toDouble();
        // NaN and infinity count as not convertible, so callers can rely on a finite value.
        return std::isfinite(value) ? std::optional(value) : std::nullopt;
    }
    case QMetaType::QDateTime: {
        // the spreadsheet's day number: days since 30/12/1899, the time as a fraction
        const QDateTime when = cell.toDateTime();
        // The epoch takes the cell's own time specification so that both ends are measured alike.
        // A UTC cell of 01/01/1900 12:00 lies two and a half days later and gives 2.5.
        const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), when.timeSpec());
        return double(epoch.msecsTo(when)) / 86400000.0;
    }
    case QMetaType::QString: {
        const QString text = cell.toString().trimmed();
        if (text.isEmpty())
            return std::nullopt;
        bool ok = false;
        // Follows the default locale, including its group separators: under Brazilian settings
        // "1.234,5" reads as 1234.5. The finite check also turns away text that parses as infinity
        // or NaN.
        const double value = QLocale().toDouble(text, &ok);
        return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

QString productCode(double code)
{
    // The C locale writes neither group separators nor a decimal comma, and 'f' rules out an
    // exponent, so 1234567 stays "1234567". A text cell "00123" and a number cell 123 both end up
    // as "123".
    return QLocale::c().toString(code, 'f', QLocale::FloatingPointShortest);
}

std::vector<PriceRow> readPriceRows(const QString &path, const ImportProgress &progress)
{
    report(progress, QStringLiteral("Abrindo a planilha"), 0, 0);
    const std::unique_ptr<sheet::Sheet> book = sheet::Sheet::open(path);
    const sheet::UsedRange range = book->usedRange();
    const int last = range.rowCount;
    const auto cell = [&](int row, int column) {
        // A sheet narrower than three columns yields an invalid cell instead of a read outside the
        // used range; its rows then have price 0 and priceConverted false.
        return column <= range.columnCount ? book->cell(row, column) : QVariant();
    };

    std::vector<PriceRow> rows;
    // An empty sheet makes last - 1 negative, which as size_t would be an enormous reservation;
    // max() stops that.
    rows.reserve(size_t(std::max(0, last - 1)));
    for (int r = 2; r <= last; ++r) {
        PriceRow row;
        row.row = r;
        row.codeCell = cell(r, 1);
        row.priceCell = cell(r, 3);
        const std::optional<double> code = cellNumber(row.codeCell);
        const std::optional<double> price = cellNumber(row.priceCell);
        row.code = code.value_or(0);
        row.price = price.value_or(0);
        // An unreadable price does not skip the row: it goes on with price 0, and this flag is the
        // only trace that the cell held no number.
        row.priceConverted = price.has_value();
        // cellNumber() returns nothing both for blank cells and for unusable ones, so they are
        // told apart here: "  " is EmptyCode, "abc" or a boolean is NotANumber. A cell that
        // converts to 0 is ZeroCode.
        if (!code) {
            const bool empty = !row.codeCell.isValid() || row.codeCell.isNull()
                || (row.codeCell.typeId() == QMetaType::QString && row.codeCell.toString().trimmed().isEmpty());
            row.skip = empty ? PriceRow::Skip::EmptyCode : PriceRow::Skip::NotANumber;
        } else if (row.code == 0) {
            row.skip = PriceRow::Skip::ZeroCode;
        }
        // Skipped rows are kept as well, because rowsRead counts them and the check lists them
        // with their reason.
        rows.push_back(std::move(row));
        if ((r - 1) % ProgressStep == 0)
            report(progress, QStringLiteral("Lendo a planilha"), r - 1, last - 1);
    }
    report(progress, QStringLiteral("Lendo a planilha"), std::max(0, last - 1), std::max(0, last - 1));
    return rows;
}

QHash<QString, Product> findProducts(const QStringList &codes)
{
    QHash<QString, Product> products;
    if (codes.isEmpty())
        return products;
    TempQuery q({QStringLiteral("select p.codigo_produto, p.sequencial_produto, p.descricao"),
                 QStringLiteral("  from velqa_ven.produto p"),
                 QStringLiteral(" where p.codigo_produto = any (cast(:CODIGOS as varchar[]))")});
    // The whole list travels as one array parameter, so the statement text is the same for any
    // number of codes. The comparison is on text, which is why the codes must come from
    // productCode().
    q.paramByName(QStringLiteral("CODIGOS")).setAsString(textArray(codes));
    q.open();
    products.reserve(q.rowCount());
    for (int row = 0; row < q.rowCount(); ++row)
        products.insert(q.value(row, 0).toString(), Product{q.value(row, 1).toDouble(), q.value(row, 2).toString()});
    return products;
}

ImportResult importMarketPrices(const QString &path, double idBaseCusto, QChar operation,
                                const ImportProgress &progress)
{
    ImportResult result;
    // Comes before the file is opened, so an unreadable file leaves the staging empty rather than
    // holding the rows of an earlier import.
    emptyStaging();

    const std::vector<PriceRow> rows = readPriceRows(path, progress);
    result.rowsRead = int(rows.size());

    report(progress, QStringLiteral("Localizando os produtos"), 0, 0);
    const QHash<QString, Product> products = findProducts(distinctCodes(rows));

    std::vector<double> ids;
    std::vector<double> prices;
    ids.reserve(rows.size());
    prices.reserve(rows.size());
    for (const PriceRow &row : rows) {
        if (row.skip != PriceRow::Skip::None)
            continue;
        const auto found = products.constFind(productCode(row.code));
        if (found == products.cend()) {
            // Stops at the first unknown code. If rows 2, 3 and 4 have codes and row 3 is unknown,
            // only row 2 is staged, unknownRow is 3 and merged stays false.
            result.unknownRow = row.row;
            break;
        }
        // Both vectors grow together, since stage() pairs them by index. A repeated product is
        // added each time it occurs and counts each time in staged.
        ids.push_back(found->id);
        prices.push_back(row.price);
    }

    report(progress, QStringLiteral("Gravando as linhas"), 0, int(ids.size()));
    stage(ids, prices);
    result.staged = int(ids.size());
    report(progress, QStringLiteral("Gravando as linhas"), result.staged, result.staged);
    // Data rows start at 2, so 0 can stand for "no unknown row".
    if (result.unknownRow)
        return result;

    report(progress, QStringLiteral("Atualizando os preços de referência"), 0, 0);
    merge(idBaseCusto, operation);
    // Set after merge() returns; if it throws, the exception leaves and no result is returned.
    result.merged = true;
    return result;
}

// Uses the same reading and lookup as the import but does not stop at an unknown code, so one run
// lists them all.
PriceCheck checkMarketPrices(const QString &path, double idBaseCusto, const ImportProgress &progress)
{
    PriceCheck check;
    const std::vector<PriceRow> rows = readPriceRows(path, progress);
    check.rowsRead = int(rows.size());

    report(progress, QStringLiteral("Localizando os produtos"), 0, 0);
    const QHash<QString, Product> products = findProducts(distinctCodes(rows));

    QHash<double, double> current;
    {
        TempQuery q({QStringLiteral("select id_produto, preco_unitario"),
                     QStringLiteral("  from velqa_cst.base_custo_referencia"),
                     QStringLiteral(" where id_base_custo = :id_base_custo")});
        q.paramByName(QStringLiteral("id_base_custo")).setAsFloat(idBaseCusto);
        q.open();
        for (int row = 0; row < q.rowCount(); ++row)
            current.insert(q.value(row, 0).toDouble(), q.value(row, 1).toDouble());
    }

    // A product staged twice keeps the price of its last row.
    QHash<double, int> lastRow;
    // Rows come in ascending order and insert() replaces an earlier entry, so a product on rows 3
    // and 8 ends with 8. Skipped and unknown rows leave no entry.
    for (const PriceRow &row : rows)
        if (row.skip == PriceRow::Skip::None)
            if (const auto found = products.constFind(productCode(row.code)); found != products.cend())
                lastRow.insert(found->id, row.row);

    for (const PriceRow &row : rows) {
        // The continue statements move on to the next sheet row; only a row with Skip::None leaves
        // the switch and reaches the lookup below.
        switch (row.skip) {
        case PriceRow::Skip::EmptyCode:
            check.skipped.push_back({row.row, cellText(row.codeCell), QStringLiteral("Código vazio")});
            continue;
        case PriceRow::Skip::NotANumber:
            check.skipped.push_back({row.row, cellText(row.codeCell), QStringLiteral("Código não numérico")});
            continue;
        case PriceRow::Skip::ZeroCode:
            check.skipped.push_back({row.row, cellText(row.codeCell), QStringLiteral("Código zero")});
            continue;
        case PriceRow::Skip::None:
            break;
        }
        const QString code = productCode(row.code);
        const auto found = products.constFind(code);
        if (found == products.cend()) {
            check.unknown.push_back({row.row, code});
            continue;
        }
        if (const int last = lastRow.value(found->id); last != row.row) {
            check.skipped.push_back({row.row, code,
                                     QStringLiteral("Produto repetido: vale o preço da linha %1").arg(last)});
            continue;
        }
        PriceCheck::Line line;
        line.row = row.row;
        line.code = code;
        line.description = found->description;
        // When the period has no price for the product yet, current stays empty, which keeps a new
        // price distinct from a present price of 0.
        if (const auto now = current.constFind(found->id); now != current.cend())
            line.current = *now;
        line.price = row.price;
        line.priceConverted = row.priceConverted;
        check.imported.push_back(std::move(line));
    }
    // Counts the period's products that no usable sheet row names. With prices for 7, 9 and 12 and
    // a sheet that holds only 9, the result is 2.
    for (auto it = current.cbegin(); it != current.cend(); ++it)
        if (!lastRow.contains(it.key()))
            ++check.removedByOverwrite;
    return check;
}

} // namespace costing
