#pragma once
// The data grid: a table over the query of a data source, read straight from
// the query's rows. Columns (GridColumn) carry caption, field, width, format,
// editor and summaries; an optional band row spans groups of columns above
// their headers; grouping shows expandable group rows with group footers; a
// footer under the rows shows sums or counts. Cells edit in place with
// validation; Tab and Enter move between cells; a title click sorts. The
// focused row follows the query's current record and moves it.

#include "DataSource.h"
#include "GridStyles.h"

#include <QFrame>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>
#include <functional>

class QScrollBar;


namespace ui {

class GridBandHeader;
class GridColumn;
class GridDelegate;
class GridFooter;
class GridModel;
class GridView;

//! A cell about to be painted, for the custom-draw hook.
struct GridCell {
    int record;
    GridColumn *column;
    bool selected;   // the cell's row is the focused row
    bool focused;    // the focused cell itself
};

//! Colours and font a cell is painted with; the hook may change them.
struct GridCellStyle {
    QColor background;
    QColor text;
    QFont font;
};

class DataGrid : public QFrame {
    Q_OBJECT
public:
    //! Plain: Enter moves to the next column, from the last back to the first
    //! of the same row; Tab leaves the grid. Cells: Tab and Enter move to the
    //! next cell and from the last cell of a row to the first of the next.
    enum class Navigation { Plain, Cells };

    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    data::DataSource *dataSource() const { return m_source; }
    void setDataSource(data::DataSource *source);
    data::Query *query() const;

    // --- Columns and bands ----------------------------------------------------
    GridColumn *addColumn(const QString &name, const QString &fieldName, const QString &caption,
                          int width = 64);
    const QList<GridColumn *> &columns() const { return m_columns; }
    GridColumn *columnByName(const QString &name) const;
    //! First column bound to a field (name matched without regard to case).
    GridColumn *columnByField(const QString &fieldName) const;
    void removeColumn(GridColumn *column);

    //! Adds a band (its index is the band number columns refer to).
    int addBand(const QString &caption);
    int bandCount() const { return int(m_bands.size()); }
    QString bandCaption(int band) const { return m_bands.value(band); }
    void setBandCaption(int band, const QString &caption);

    // --- Options ----------------------------------------------------------------
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    bool allowInsert() const { return m_allowInsert; }
    void setAllowInsert(bool on) { m_allowInsert = on; }
    bool allowDelete() const { return m_allowDelete; }
    void setAllowDelete(bool on) { m_allowDelete = on; }
    Navigation navigation() const { return m_navigation; }
    void setNavigation(Navigation navigation);
    //! Title clicks sort the rows in memory (and toggle the sort indicator).
    bool localSorting() const { return m_localSorting; }
    void setLocalSorting(bool on);
    //! Columns share the grid's width in proportion to their widths.
    bool autoWidth() const { return m_autoWidth; }
    void setAutoWidth(bool on);
    //! Sets every visible column's width to its content.
    void fitColumnsToContent();

    //! The style sheet that colours the grid ("Default" unless set).
    const GridStyleSheet &styles() const { return m_styles; }
    void setStyles(const GridStyleSheet &sheet);

    // --- Rows, groups, focus ------------------------------------------------------
    void fullExpand();
    void fullCollapse();
    //! Record (query row) of the focused row; -1 on a group row or none.
    int focusedRecord() const;
    GridColumn *focusedColumn() const;
    void setFocusedColumn(GridColumn *column);
    //! Plain Enter: the focused column moves right, from the last to the first.
    void moveToNextColumn();
    //! Cells Tab/Enter: next (or previous) cell, wrapping to the next row.
    void moveToNextCell(bool backwards = false);

    QVariant value(int record, GridColumn *column) const;
    QString displayText(int record, GridColumn *column) const;
    //! Footer summary of a column and its formatted text.
    QVariant summary(GridColumn *column) const;
    QString footerText(GridColumn *column) const;

    // --- Editing -------------------------------------------------------------------
    bool canEdit(GridColumn *column) const;
    //! Opens the in-place editor of the focused cell.
    bool startEditing();
    bool isEditing() const { return m_editor != nullptr; }
    QWidget *editor() const { return m_editor; }
    //! Validates and stores the open editor's value and closes it; false (and
    //! the editor stays open) when validation or storing refused it.
    bool postEditor();
    //! Closes the open editor without storing.
    void cancelEditor();
    //! Presses the picture button of the focused cell's button column.
    void pressButton();

    //! Asked before the user moves the focus to another record; false keeps
    //! the focus where it is. Also called, its answer ignored, when the
    //! query moves the focus itself.
    std::function<bool(int record)> canFocusRecord;
    //! Called for every record cell before it is painted.
    std::function<void(const GridCell &, GridCellStyle &)> onCustomDrawCell;

    //! The grid a widget belongs to (the grid itself, its view or an editor).
    static DataGrid *owning(QWidget *widget);

    GridView *view() const { return m_view; }
    //! True once the grid's destruction has begun.
    bool isDestroying() const { return m_destroying; }
    GridModel *model() const { return m_model; }

Q_SIGNALS:
    void titleClicked(ui::GridColumn *column);
    void doubleClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class GridDelegate;
    friend class GridView;

    void columnChanged();
    void relayout();
    void applyAutoWidth();
    void syncToQuery(const QModelIndex &current, const QModelIndex &previous);
    void syncFromQuery(int record);
    void reveal(const QModelIndex &index);
    void afterReset();
    void titleClick(int section);
    bool commitEditor();
    void editorOpened(QWidget *editor, const QModelIndex &index);
    void editorClosed(QWidget *editor);
    bool editorKey(QKeyEvent *event);
    void editorFocusLost(QFocusEvent *event);
    bool gridKey(QKeyEvent *event);
    void toggleCheck(const QModelIndex &index);
    QList<GridColumn *> visibleColumns() const;

    QPointer<data::DataSource> m_source;
    QList<QMetaObject::Connection> m_connections;
    QList<GridColumn *> m_columns;
    QStringList m_bands;
    GridModel *m_model;
    GridView *m_view;
    GridDelegate *m_delegate;
    GridBandHeader *m_bandHeader;
    GridFooter *m_footer;
    QScrollBar *m_hscroll;
    GridStyleSheet m_styles;
    bool m_readOnly = false;
    bool m_allowInsert = true;
    bool m_allowDelete = true;
    Navigation m_navigation = Navigation::Plain;
    bool m_localSorting = true;
    bool m_autoWidth = false;
    bool m_syncing = false;
    bool m_inRelayout = false;
    bool m_destroying = false;     // ~DataGrid has begun: no handler runs
    bool m_fittingWidth = false;   // applyAutoWidth() is resizing the sections
    QWidget *m_editor = nullptr;
    QPersistentModelIndex m_editIndex;
    QSet<QStringList> m_expanded;
    QString m_groupingKey;
};

} // namespace ui
