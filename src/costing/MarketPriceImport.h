#pragma once
// The market reference-price import without its dialog: reads product codes
// (column 1) and prices (column 3) from row 2 of the first sheet's used range,
// resolves every code in one statement, stages the rows in
// VELQA_CST.BASE_CUSTO_REFERENCIA_TMP with one statement, and has
// VELQA_CST.PKG_BASE_CUSTO_REFERENCIA.IMPORTA_BASE_CUSTO_REFERENCIA merge them
// into a period. The check reads the same rows and writes nothing. Every
// statement runs on Data_Base.

#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace costing {

//! Reports the progress of a long step: what is done, and done of total rows
//! (total 0 when the step has no count).
using ImportProgress = std::function<void(const QString &step, int done, int total)>;

//! A cell as a number: numbers as they are, dates as the spreadsheet's day
//! numbers, text that reads as a finite number in the user's locale (blanks
//! around it allowed); nothing for anything else (empty, other text, booleans).
std::optional<double> cellNumber(const QVariant &cell);

//! A product code as the product table holds it: the shortest decimal form of
//! the number, without exponent (1234 gives "1234").
QString productCode(double code);

//! One data row of the sheet, as read.
struct PriceRow {
    enum class Skip { None, EmptyCode, NotANumber, ZeroCode };

    int row = 0;              //!< row of the used range (1 holds the titles)
    QVariant codeCell;        //!< the cells as read
    QVariant priceCell;
    double code = 0;          //!< converted; 0 when not convertible
    double price = 0;         //!< converted; 0 when not convertible
    bool priceConverted = false;
    Skip skip = Skip::None;   //!< why a row with code 0 is skipped
};

//! Rows 2 to the last of the used range of the file's first sheet.
//! Throws sheet::SheetError when the file cannot be read.
std::vector<PriceRow> readPriceRows(const QString &path, const ImportProgress &progress = {});

struct Product {
    double id = 0;            //!< SEQUENCIAL_PRODUTO
    QString description;
};

//! The products of the given codes, by code, in one statement; codes that no
//! product has are missing from the result.
QHash<QString, Product> findProducts(const QStringList &codes);

struct ImportResult {
    int rowsRead = 0;         //!< data rows of the sheet (the used range less the title row)
    int staged = 0;           //!< rows staged (all, or those before the unknown code)
    int unknownRow = 0;       //!< row of the used range whose code no product has; 0 when none
    bool merged = false;      //!< the package was called and committed
};

//! The import: empties the staging (committed), reads the file, resolves the
//! codes, stages the rows (one transaction) and merges them into the period
//! with operation 'A' (update) or 'S' (overwrite). At the first code that no
//! product has, the rows before it stay staged and nothing is merged.
//! Database and file errors propagate.
ImportResult importMarketPrices(const QString &path, double idBaseCusto, QChar operation,
                                const ImportProgress &progress = {});

//! What an import of the file would do, without writing anything.
struct PriceCheck {
    struct Line {
        int row = 0;
        QString code;
        QString description;
        std::optional<double> current;  //!< the period's reference price now
        double price = 0;               //!< the price the import would store
        bool priceConverted = true;     //!< false: the cell was not a number, 0 is stored
    };
    struct Skipped {
        int row = 0;
        QString cell;                   //!< the code cell as read
        QString reason;
    };
    struct Unknown {
        int row = 0;
        QString code;
    };

    int rowsRead = 0;
    std::vector<Line> imported;         //!< the rows whose prices would be stored, in sheet order
    std::vector<Skipped> skipped;       //!< rows left out, and why
    std::vector<Unknown> unknown;       //!< every code that no product has
    int removedByOverwrite = 0;         //!< prices of the period that 'S' would delete and not replace
};

PriceCheck checkMarketPrices(const QString &path, double idBaseCusto, const ImportProgress &progress = {});

} // namespace costing
