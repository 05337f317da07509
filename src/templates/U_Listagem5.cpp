/*
 * Turns the columns of a grid into a printed listing and into exported files. CriaRelatorio comes
 * first: it lays out the header and detail bands and keeps the grid, its columns and the row
 * source that the other methods read. Printing and PDF take their values from Rows, as displayed
 * text; the spreadsheet and CSV take them from TableRows, as raw values. PreviewCreated adds a
 * save button to the preview, whose click runs ExportaClick and then Exporta.
 */
#include "U_Listagem5.h"

#include "C_Form5.h"
#include "DataGrid.h"
#include "Field.h"
#include "FileDialog.h"
#include "GridColumn.h"
#include "Guard.h"
#include "Query.h"
#include "RowSource.h"
#include "U_Preview.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace {

// Looks texts up under the fixed context TF_Listagem5, so translations must be filed under that
// name; a text without one comes back as written.
QString tr(const char *text)
{
    return QCoreApplication::translate("TF_Listagem5", text);
}

//! The column a detail text prints, for the grid's display text.
ui::GridColumn *columnFor(ui::DataGrid *grid, const QString &fieldName)
{
    return grid ? grid->columnByField(fieldName) : nullptr;
}

} // namespace

//! The grid's rows as the report reads them: each value as the grid shows it.
class TF_Listagem5::Rows : public report::RowSource {
public:
    explicit Rows(ui::DataGrid *grid) : m_grid(grid) {}
    int rowCount() const override
    {
        // m_grid becomes null when the grid is destroyed, so the listing then has 0 rows, as it
        // has with a closed query.
        const data::Query *q = m_grid ? m_grid->query() : nullptr;
        return q && q->isActive() ? q->rowCount() : 0;
    }
    QVariant value(int row, const QString &column) const override
    {
        // A null grid yields a null column as well, so displayText is reached with a living grid.
        // An unknown field name gives an invalid QVariant.
        ui::GridColumn *c = columnFor(m_grid, column);
        return c ? QVariant(m_grid->displayText(row, c)) : QVariant();
    }

private:
    QPointer<ui::DataGrid> m_grid;
};

//! The same rows for the export: numbers and dates as values, lookup
//! columns as the text they show.
class TF_Listagem5::TableRows : public exporting::TableSource {
public:
    TableRows(ui::DataGrid *grid, const QList<QPointer<ui::GridColumn>> &columns)
        : m_grid(grid), m_columns(columns) {}
    int rowCount() const override
    {
        const data::Query *q = m_grid ? m_grid->query() : nullptr;
        return q && q->isActive() ? q->rowCount() : 0;
    }
    QVariant value(int row, int column) const override
    {
        // An index outside the list, or a column destroyed since, both come out as null here and
        // give an empty value.
        ui::GridColumn *c = m_columns.value(column);
        if (!c || !m_grid)
            return {};
        if (c->editor() == ui::GridColumn::Editor::LookupList)
            return m_grid->displayText(row, c);
        // Needs a row below rowCount(). That count is 0 without an active query, so a caller that
        // respects it has a query here.
        const data::Query *q = m_grid->query();
        const int index = q->fieldIndex(c->fieldName());
        return index < 0 ? QVariant() : q->value(row, index);
    }

private:
    QPointer<ui::DataGrid> m_grid;
    QList<QPointer<ui::GridColumn>> m_columns;
};

TF_Listagem5::TF_Listagem5()
{
    report::Band &header = QRBand2();
    // The base report's elements are rearranged for a 66 high header, with the title starting at
    // 40 and the image 61 high.
    header.height = 66;
    QRLabel1().rect.moveTop(40);
    QRLabel1().font.setPointSize(14);
    QRImage1().rect.setHeight(61);
    QRShape2().enabled = false;

    report::Band &footer = QRBand4();
    report::Element frame = report::Element::hLine(0, 0);
    frame.name = QStringLiteral("QRBand4Frame");
    footer.add(frame);
    // Puts the footer texts on one line. The left positions set below are for portrait;
    // CriaRelatorio moves four of these elements when the page turns.
    for (report::Element *e : {&QRLabel4(), &QRLabel5(), &QRSysData1(), &QRLabel6(), &QRSysData2()}) {
        e->rect.moveTop(4);
        e->font.setPointSize(10);
    }
    QRLabel5().rect.moveLeft(393);
    QRSysData1().rect.moveLeft(451);
    ShapeRodape().enabled = false;

    // Cells are cut from these heights in CriaRelatorio: 20 leaves header cells of 16, starting at
    // 2, and 17 leaves detail cells of 15, starting at 1.
    ColumnHeaderBand1().height = 20;
    ColumnHeaderBand1().background = QColor(192, 192, 192);
    DetailBand1().height = 17;
    DetailBand1().background = Qt::white;
}

// Defined here because the header merely declares Rows, and unique_ptr needs the complete type to
// delete it.
TF_Listagem5::~TF_Listagem5() = default;

// Elements already in the bands stay, and new columns start to the right of those in the header
// band. Without a data set the report loses its row source, while m_grid and m_columns keep their
// former contents.
void TF_Listagem5::CriaRelatorio(ui::DataGrid *grid, TipoGrid kind)
{
    data::Query *dataSet = grid ? grid->query() : nullptr;
    m_rows = std::make_unique<Rows>(grid);
    // The report gets a bare pointer and m_rows keeps ownership. It must be replaced right away,
    // since the line above has destroyed any former Rows.
    QuickRep().setRows(dataSet ? m_rows.get() : nullptr);
    if (!dataSet)
        return;
    m_grid = grid;
    m_columns.clear();

    const QFont arial(QStringLiteral("Arial"), 10);
    QFont bold = arial;
    bold.setBold(true);
    bool full = false; // once a column is left out, every later one is too
    for (ui::GridColumn *column : grid->columns()) {
        if (kind == TipoGrid::BandedTableView && !column->isVisible())
            continue;
        // Recorded before the test for room, so the export also offers columns that the page
        // cannot hold.
        m_columns << column;
        if (full)
            continue;
        const data::Field *field = dataSet->findField(column->fieldName());
        const data::FieldType type = field ? field->dataType() : data::FieldType::Unknown;
        bool numeric = type == data::FieldType::Float;
        // From here on the flag means "align right": a text column goes left in a Grid but right
        // in the other kinds. A field that is not found counts as Unknown and goes left.
        if (kind != TipoGrid::Grid)
            numeric = numeric || type == data::FieldType::String || type == data::FieldType::DateTime;
        const Qt::Alignment alignment = (numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;

        // The next column starts 10 after the rightmost header element. With widths 100 and 50,
        // the first runs from 1 to 101 and the second from 111 to 161.
        qreal left = 1;
        if (!ColumnHeaderBand1().elements.isEmpty()) {
            qreal right = 0;
            for (const report::Element &e : std::as_const(ColumnHeaderBand1().elements))
                right = std::max(right, e.rect.right());
            left = right + 10;
        }
        const QRectF headerRect(left, 2, column->width(), ColumnHeaderBand1().height - 4);
        report::Element &label = ColumnHeaderBand1().add(report::Element::label(headerRect, column->caption(), bold,
                                                                                alignment));
        label.name = QStringLiteral("QRLabel_") + column->objectName();
        const QRectF detailRect(left, 1, column->width(), DetailBand1().height - 2);
        report::Element &text = DetailBand1().add(report::Element::field(detailRect, column->fieldName(), arial,
                                                                         alignment));
        text.name = QStringLiteral("QRDBText_") + column->objectName();

        const qreal right = left + column->width();
        // The first column too wide for portrait turns the page, and the orientation test keeps
        // the footer shift from happening twice. QRLabel5 moves from 393 to 721. Columns already
        // placed keep their positions.
        if (right > QuickRep().printableWidth() && QuickRep().orientation() == QPageLayout::Portrait) {
            QuickRep().setOrientation(QPageLayout::Landscape);
            for (report::Element *e : {&QRLabel5(), &QRSysData1(), &QRLabel6(), &QRSysData2()})
                e->rect.translate(328, 0);
        }
        // Measured against the width after a possible turn. The column leaves both bands together,
        // so each heading keeps its detail text, and later columns are skipped even if narrow
        // enough, which leaves no hole in the sequence.
        if (right > QuickRep().printableWidth()) {
            ColumnHeaderBand1().elements.removeLast();
            DetailBand1().elements.removeLast();
            full = true;
        }
    }
}

QList<exporting::Column> TF_Listagem5::ColunasExportadas() const
{
    QList<exporting::Column> result;
    const data::Query *q = m_grid ? m_grid->query() : nullptr;
    for (const QPointer<ui::GridColumn> &column : m_columns) {
        if (!column)
            continue;
        // Starts as text and stays so when the field is unknown.
        exporting::Column c{column->caption(), exporting::Column::Kind::Text, {}, column->width()};
        const data::Field *field = q ? q->findField(column->fieldName()) : nullptr;
        // Lookup columns remain text because TableRows::value delivers what they display, not the
        // stored key.
        if (field && column->editor() != ui::GridColumn::Editor::LookupList) {
            if (field->dataType() == data::FieldType::Float) {
                c.kind = exporting::Column::Kind::Number;
                // The column's own format wins over the field's.
                c.numberFormat = column->displayFormat().isEmpty() ? field->displayFormat() : column->displayFormat();
            } else if (field->dataType() == data::FieldType::DateTime) {
                c.kind = exporting::Column::Kind::Date;
            }
        }
        result << c;
    }
    return result;
}

// PDF output comes from the rendered pages and so lacks the columns that found no room; CSV and
// XLSX use the full column list. "lista.PDF" gives a PDF, "lista" becomes "lista.xlsx" and
// "lista.txt" becomes "lista.txt.xlsx".
QString TF_Listagem5::Exporta(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("pdf")) {
        if (!Render().writePdf(fileName))
            throw std::runtime_error(
                QStringLiteral("Não foi possível gravar o arquivo %1").arg(fileName).toStdString());
        return fileName;
    }
    const TableRows rows(m_grid, m_columns);
    if (suffix == QLatin1String("csv")) {
        exporting::writeCsv(fileName, ColunasExportadas(), rows);
        return fileName;
    }
    const QString name = suffix == QLatin1String("xlsx") ? fileName : fileName + QStringLiteral(".xlsx");
    exporting::writeXlsx(name, QRLabel1().text, ColunasExportadas(), rows);
    return name;
}

void TF_Listagem5::ExportaClick(QWidget *parent)
{
    const QString xlsx = tr("Planilha do Excel (*.xlsx)");
    const QString csv = tr("Texto separado por ponto e vírgula (*.csv)");
    const QString pdf = tr("Documento PDF (*.pdf)");
    QString chosen = xlsx;
    QString fileName = ui::FileDialog::getSaveFileName(parent, tr("Salvar como"), QRLabel1().text.trimmed(),
                                                       QStringList{xlsx, csv, pdf}.join(QStringLiteral(";;")),
                                                       &chosen);
    if (fileName.isEmpty())
        return;
    // A typed extension beats the chosen filter, which merely fills a gap: with the CSV filter,
    // "vendas" becomes "vendas.csv" but "vendas.pdf" is written as PDF.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += chosen == csv ? QStringLiteral(".csv") : chosen == pdf ? QStringLiteral(".pdf")
                                                                            : QStringLiteral(".xlsx");
    Exporta(fileName);
}

// Expects the toolbar already filled by TF_Preview's constructor: action 2 is then the paging
// group, and inserting before it puts the button right after B_Imprime.
void TF_Listagem5::PreviewCreated(TF_Preview &preview)
{
    B_Exporta = TF_Global_Form5::makeToolButton(QStringLiteral("B_Exporta"), tr("Sal&var"),
                                                preview.style()->standardIcon(QStyle::SP_DialogSaveButton),
                                                tr("Salvar como planilha, texto ou PDF"), preview.ToolBar1);
    B_Exporta->setIconSize(QSize(24, 24));
    B_Exporta->setFixedSize(65, 50);
    // Beside the print button.
    preview.ToolBar1->insertWidget(preview.ToolBar1->actions().value(2), B_Exporta);
    QWidget *window = &preview;
    // The window as context ends the connection with the window. The lambda also uses the listing
    // itself, which must therefore outlive the preview.
    QObject::connect(B_Exporta, &QToolButton::clicked, window,
                     [this, window] { ui::guarded([&] { ExportaClick(window); }); });
}
