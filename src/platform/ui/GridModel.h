#pragma once
// The item model of a DataGrid: reads the cells straight from the row buffer
// of the grid's query (no copy of the rows). Flat, it has one row per record
// in the query's order; sorted in memory, it keeps an index of record numbers;
// grouped, it is a tree of group rows (one level per grouped column), each
// holding its records or subgroups and, when a column has a group summary, a
// group-footer row at its end.

#include <QAbstractItemModel>
#include <QPointer>
#include <vector>

namespace data { class DataSource; class Query; }

namespace ui {

class DataGrid;
class GridColumn;

class GridModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum class RowKind { Record, Group, GroupFooter };

    explicit GridModel(DataGrid *grid);

    void setDataSource(data::DataSource *source);
    data::Query *query() const;

    //! Rebuilds the rows: after the columns, the grouping or the sorting changed.
    void rebuild();

    RowKind kind(const QModelIndex &index) const;
    //! Record (query row) of a record index; -1 for group and footer rows.
    int record(const QModelIndex &index) const;
    //! Index of a record's cell; invalid when the record is not in the model.
    QModelIndex indexOfRecord(int record, int column = 0) const;

    bool isGrouped() const { return !m_roots.empty(); }
    //! True while rows are being added, removed or rebuilt.
    bool isChanging() const { return m_changing; }
    //! Every group row (column 0), each followed by its subgroups.
    QModelIndexList groupIndexes() const;
    //! The grouped column and key of a group row, and its number of records.
    GridColumn *groupColumn(const QModelIndex &index) const;
    QString groupText(const QModelIndex &index) const;
    int groupRecordCount(const QModelIndex &index) const;
    //! Keys from the outermost group to this group row, as display texts.
    QStringList groupPath(const QModelIndex &index) const;

    //! Summary of a column over every record, or over one group (a group row
    //! or its footer row); null when the column has no such summary.
    QVariant summary(GridColumn *column) const;
    QVariant groupSummary(const QModelIndex &index, GridColumn *column) const;

    //! The raw value and the shown text of a record's cell.
    QVariant value(int record, GridColumn *column) const;
    QString displayText(int record, GridColumn *column) const;

    //! Writes a value into a record's cell: moves the query to the record,
    //! starts editing and sets the field. Throws what the data layer throws.
    void store(const QModelIndex &index, const QVariant &value);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct Node {
        int parent;
        int level;
        int row;              // position among its parent's children
        int begin, end;       // its records: m_order[begin, end)
        std::vector<int> children;
    };

    void recordInserted(int row);
    void recordRemoved(int row);
    void recordChanged(int row);
    void currentFieldChanged();
    void changed();
    int flatRecord(int row) const;
    bool hasGroupFooters() const;
    int childCount(int node) const;
    int fieldIndex(GridColumn *column) const;
    QModelIndex groupIndex(int node, int column = 0) const;
    int nodeOf(const QModelIndex &index) const;
    QVariant sumOrCount(GridColumn *column, int kind, int begin, int end) const;

    DataGrid *m_grid;
    QPointer<data::DataSource> m_source;
    QList<QMetaObject::Connection> m_connections;

    bool m_changing = false;
    int m_rowCount = 0;               // records as the views know them
    int m_pendingInsert = -1;         // query row inserted but not yet announced
    int m_pendingRemove = -1;         // model row whose record already went away
    std::vector<int> m_order;         // sorted or grouped: position -> record
    std::vector<int> m_position;      // record -> position
    std::vector<int> m_leaf;          // grouped: position -> leaf node
    std::vector<Node> m_nodes;
    std::vector<int> m_roots;
    mutable std::vector<QVariant> m_footerCache;
    mutable bool m_footerValid = false;
};

} // namespace ui
