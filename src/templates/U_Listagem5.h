#pragma once
// U_Listagem5: TF_Listagem5, the listing of a list window's grid: one
// printed column per grid column (its title, width and field), placed left
// to right 10 pixels apart; the page turns to landscape when the columns do
// not fit in portrait, and columns that do not fit in landscape either are
// left out. From the preview the rows can also be saved as PDF, as a
// spreadsheet (.xlsx) or as text (.csv).

#include "TableExport.h"
#include "U_Relatorio_Default5.h"

#include <QPointer>

#include <memory>

class QToolButton;

namespace ui { class DataGrid; class GridColumn; }

class TF_Listagem5 : public TF_Relatorio_Default5 {
public:
    //! The grid kinds a list window prints. Grid: a plain data grid, every
    //! column, numbers right-aligned. TableView: a grid view, every column,
    //! numbers, texts and dates right-aligned. BandedTableView: a banded grid
    //! view, the visible columns only, aligned as TableView.
    enum class TipoGrid { Grid, TableView, BandedTableView };

    TF_Listagem5();
    ~TF_Listagem5() override;

    report::Band &ColumnHeaderBand1() { return QuickRep().band(report::Band::Kind::ColumnHeader); }
    report::Band &DetailBand1() { return QuickRep().band(report::Band::Kind::Detail); }

    //! Fills the column header and the detail band from the grid's columns;
    //! prints the rows of the grid's data set. A grid without a data set
    //! adds no column.
    void CriaRelatorio(ui::DataGrid *grid, TipoGrid kind);

    //! The columns of the grid taken for the listing (also those left out
    //! of the pages for want of room), for the export.
    QList<exporting::Column> ColunasExportadas() const;
    //! Writes the rows to a file; its extension chooses the format (.pdf,
    //! .csv, otherwise .xlsx, which is added when missing). Returns the name
    //! written.
    QString Exporta(const QString &fileName);
    //! Asks for a file and exports to it; nothing when the user cancels.
    void ExportaClick(QWidget *parent);

    //! The preview's commands added by the listing.
    QPointer<QToolButton> B_Exporta;

protected:
    void PreviewCreated(TF_Preview &preview) override;

private:
    class Rows;
    class TableRows;
    QPointer<ui::DataGrid> m_grid;
    QList<QPointer<ui::GridColumn>> m_columns;
    std::unique_ptr<Rows> m_rows;
};
