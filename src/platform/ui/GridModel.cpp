/*
 * Presents the rows of a data source's query to the grid's views as a flat list or as nested
 * groups with optional footer rows. rebuild() sorts record numbers into m_order, keeps the inverse
 * in m_position and cuts the order into group nodes. index(), parent() and record() translate
 * between places in the tree and query rows through these arrays, while cell values are read from
 * the query at each call. Signals of the source keep the model in step: a flat, unsorted model is
 * patched row by row, another is rebuilt. Edits pass through setData() into the query's field.
 */
#include "GridModel.h"

#include "DataGrid.h"
#include "DataSource.h"
#include "FieldLink.h"
#include "FormatFloat.h"
#include "GridColumn.h"
#include "Guard.h"

#include <QDateTime>
#include <algorithm>
#include <numeric>

namespace ui {

namespace {

// Kept in the two lowest bits of an index's internal id. Those bits have room for one more kind;
// beyond that the shift and the mask in the functions below must grow together.
enum Kind : quintptr { RecordId = 0, GroupId = 1, FooterId = 2 };

// For a group row the node is the group itself, for a record the innermost group around it, for a
// footer the group it closes. Adding 1 lets -1 stand for no group: a flat record gives 0, group 0
// gives 5, and the footer of group 2 gives 14, which decodes to kind 2 and node 2.
quintptr encode(Kind kind, int node)
{
    return (quintptr(node + 1) << 2) | kind;
}

Kind kindOf(const QModelIndex &index)
{
    return Kind(index.internalId() & 3);
}

int nodeOfId(const QModelIndex &index)
{
    return int(index.internalId() >> 2) - 1;
}

// Decides which values are compared by amount and which get a column's number format. Types not
// listed are left to the date or text handling.
bool isNumber(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int:
    case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// Order of values in sorting and grouping: nulls first, then numbers, dates
// and texts by their natural order.
int compareValues(const QVariant &a, const QVariant &b)
{
    // Gives -1 when only a is null, 1 when only b is, and 0 for two nulls, so null keys end up
    // together in one group.
    if (a.isNull() || b.isNull())
        return int(b.isNull()) - int(a.isNull());
    if (isNumber(a) && isNumber(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (a.metaType().id() == QMetaType::QDateTime && b.metaType().id() == QMetaType::QDateTime) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    // Pairs of unlike types land here too and are compared by their texts.
    return QString::localeAwareCompare(a.toString(), b.toString());
}

} // namespace

GridModel::GridModel(DataGrid *grid) : QAbstractItemModel(grid), m_grid(grid) {}

data::Query *GridModel::query() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

// Drops the connections to the former source before making new ones, so that source can no longer
// change this model. A null source is allowed and leaves the model empty.
void GridModel::setDataSource(data::DataSource *source)
{
    for (const auto &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_source = source;
    if (source) {
        m_connections << connect(source, &data::DataSource::dataSetChanged, this, &GridModel::rebuild)
                      << connect(source, &data::DataSource::rowInserted, this, &GridModel::recordInserted)
                      << connect(source, &data::DataSource::rowRemoved, this, &GridModel::recordRemoved)
                      << connect(source, &data::DataSource::rowChanged, this, &GridModel::recordChanged)
                      << connect(source, &data::DataSource::fieldChanged, this, &GridModel::currentFieldChanged)
                      << connect(source, &data::DataSource::stateChanged, this, &GridModel::currentFieldChanged)
                      << connect(source, &QObject::destroyed, this, &GridModel::rebuild);
    }
    rebuild();
}

// Gives -1 while the query is closed or absent. Callers use that to pass over a column that has no
// data to show; the column itself must not be null.
int GridModel::fieldIndex(GridColumn *column) const
{
    const data::Query *q = query();
    return q && q->isActive() ? q->fieldIndex(column->fieldName()) : -1;
}

// Recomputes order and groups from nothing inside a model reset. Node numbers are handed out anew,
// so indexes obtained earlier must not be used afterwards.
void GridModel::rebuild()
{
    // Only the outermost call clears the flag again; a call made while a change is already under
    // way leaves it to that one.
    const bool outer = !std::exchange(m_changing, true);
    beginResetModel();
    m_order.clear();
    m_position.clear();
    m_leaf.clear();
    m_nodes.clear();
    m_roots.clear();
    m_pendingInsert = m_pendingRemove = -1;
    m_footerValid = false;
    const data::Query *q = query();
    m_rowCount = q && q->isActive() ? q->rowCount() : 0;

    QList<GridColumn *> groups;
    GridColumn *sorted = nullptr;
    for (GridColumn *column : m_grid->columns()) {
        if (fieldIndex(column) < 0)
            continue;
        if (column->groupIndex() >= 0)
            groups.append(column);
        // The first sorted column wins, and only if the grid sorts locally; otherwise the query's
        // own row order stands.
        if (!sorted && m_grid->localSorting() && column->sortOrder() != GridColumn::Sort::None)
            sorted = column;
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](GridColumn *a, GridColumn *b) { return a->groupIndex() < b->groupIndex(); });

    // Without groups or a sort the arrays stay empty. An empty m_order therefore means that a
    // display position is the query row itself.
    if ((!groups.isEmpty() || sorted) && m_rowCount > 0) {
        std::vector<int> groupFields;
        for (GridColumn *column : groups)
            groupFields.push_back(fieldIndex(column));
        const int sortField = sorted ? fieldIndex(sorted) : -1;
        const bool descending = sorted && sorted->sortOrder() == GridColumn::Sort::Descending;
        m_order.resize(size_t(m_rowCount));
        std::iota(m_order.begin(), m_order.end(), 0);
        // Group keys come first and run ascending, which puts the records of a group side by side.
        // The sort column and its direction order only records whose keys are all equal, and ties
        // keep the query's order.
        std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
            for (int f : groupFields)
                if (const int c = compareValues(q->value(a, f), q->value(b, f)))
                    return c < 0;
            if (sortField < 0)
                return false;
            const int c = compareValues(q->value(a, sortField), q->value(b, sortField));
            return descending ? c > 0 : c < 0;
        });
        // The inverse of m_order: with m_order {2, 0, 1} this becomes {1, 2, 0}, so record 0 is
        // found at position 1.
        m_position.resize(m_order.size());
        for (size_t pos = 0; pos < m_order.size(); ++pos)
            m_position[size_t(m_order[pos])] = int(pos);

        // One pass over the sorted records builds the tree. Keys (A,x), (A,y), (B,y) give node 0
        // for A with nodes 1 and 2 for its x and y, then node 3 for B with node 4 for its y;
        // m_leaf becomes {1, 2, 4}.
        if (!groupFields.empty()) {
            m_leaf.resize(m_order.size());
            const int levels = int(groupFields.size());
            std::vector<int> open(size_t(levels), -1); // the node being filled at each level
            for (int pos = 0; pos < int(m_order.size()); ++pos) {
                const int rec = m_order[size_t(pos)];
                int level = 0;
                // Reuse the open nodes while the keys stay equal.
                while (level < levels && open[size_t(level)] >= 0
                       && compareValues(q->value(m_order[size_t(m_nodes[size_t(open[size_t(level)])].begin)],
                                                 groupFields[size_t(level)]),
                                        q->value(rec, groupFields[size_t(level)])) == 0)
                    ++level;
                // From the first differing level down, new nodes are opened even if a deeper key
                // is the same: the y under B is not the y under A.
                for (int l = level; l < levels; ++l) {
                    const int parentNode = l == 0 ? -1 : open[size_t(l - 1)];
                    // The parent's list of children is looked up after the push: the push may move m_nodes.
                    const int row = int(parentNode < 0 ? m_roots.size() : m_nodes[size_t(parentNode)].children.size());
                    // The range starts out empty at pos; begin stays fixed, and its record serves
                    // as the group's key in the comparison above.
                    m_nodes.push_back({parentNode, l, row, pos, pos, {}});
                    (parentNode < 0 ? m_roots : m_nodes[size_t(parentNode)].children).push_back(int(m_nodes.size()) - 1);
                    open[size_t(l)] = int(m_nodes.size()) - 1;
                }
                // Extends the open group at each level, so an outer group's range covers the
                // records of its inner groups. Ranges exclude their end.
                for (int l = 0; l < levels; ++l)
                    m_nodes[size_t(open[size_t(l)])].end = pos + 1;
                m_leaf[size_t(pos)] = open[size_t(levels - 1)];
            }
        }
    }
    endResetModel();
    if (outer)
        m_changing = false;
}

// Marks the footer totals as outdated; summary() computes them again when next asked.
void GridModel::changed()
{
    m_footerValid = false;
}

// Maps a row of the flat list to a query row while the query may already be one change ahead.
// After an insertion at 2, the view's old row 2 is query row 3. After a removal at 2, old row 3 is
// query row 2 and old row 2 gives -1, which reads as an empty value.
int GridModel::flatRecord(int row) const
{
    if (m_pendingInsert >= 0 && row >= m_pendingInsert)
        return row + 1;
    if (m_pendingRemove >= 0 && row >= m_pendingRemove)
        return row == m_pendingRemove ? -1 : row - 1;
    return m_order.empty() ? row : m_order[size_t(row)];
}

// The data layer reports rows after they changed; the pending markers let
// the model show the former rows until the views have been told.
void GridModel::recordInserted(int row)
{
    changed();
    // In a sorted or grouped model the new record's place depends on its values, so everything is
    // computed again.
    if (!m_order.empty() || isGrouped()) {
        rebuild();
        return;
    }
    m_changing = true;
    // The marker must be set before beginInsertRows(), during which views may still read old rows,
    // and cleared before endInsertRows(), when they read the new ones. m_rowCount changes between
    // the two for the same reason.
    m_pendingInsert = row;
    beginInsertRows({}, row, row);
    m_pendingInsert = -1;
    ++m_rowCount;
    endInsertRows();
    m_changing = false;
}

void GridModel::recordRemoved(int row)
{
    changed();
    if (!m_order.empty() || isGrouped()) {
        rebuild();
        return;
    }
    m_changing = true;
    // The same order of steps as for an insertion: old rows stay readable until beginRemoveRows()
    // returns.
    m_pendingRemove = row;
    beginRemoveRows({}, row, row);
    m_pendingRemove = -1;
    --m_rowCount;
    endRemoveRows();
    m_changing = false;
}

void GridModel::recordChanged(int row)
{
    changed();
    // The change may have touched a sort or group key and so moved the record.
    if (!m_order.empty() || isGrouped()) {
        rebuild();
        return;
    }
    if (row >= 0 && row < m_rowCount)
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// Refreshes the current record's row while it is being edited. The record keeps its place even if
// a group or sort key changed; it moves when the source reports the row as changed and
// recordChanged() rebuilds.
void GridModel::currentFieldChanged()
{
    changed();
    const data::Query *q = query();
    const QModelIndex first = q ? indexOfRecord(q->currentRow(), 0) : QModelIndex();
    if (first.isValid())
        Q_EMIT dataChanged(first, first.siblingAtColumn(columnCount() - 1));
}

GridModel::RowKind GridModel::kind(const QModelIndex &index) const
{
    switch (kindOf(index)) {
    case GroupId: return RowKind::Group;
    case FooterId: return RowKind::GroupFooter;
    default: return RowKind::Record;
    }
}

// The way back from a place in the tree to a query row, or -1 for group rows, footers and invalid
// indexes.
int GridModel::record(const QModelIndex &index) const
{
    if (!index.isValid() || kindOf(index) != RecordId)
        return -1;
    const int node = nodeOfId(index);
    if (node < 0)
        return flatRecord(index.row());
    // The row counts within the innermost group, so the group's start is added first: row 2 of a
    // group beginning at 5 is position 7.
    return m_order[size_t(m_nodes[size_t(node)].begin + index.row())];
}

// The reverse of record(): query row to position, position to innermost group, then the distance
// from that group's start.
QModelIndex GridModel::indexOfRecord(int rec, int column) const
{
    if (rec < 0 || rec >= m_rowCount || column < 0 || column >= columnCount())
        return {};
    if (!isGrouped())
        return createIndex(m_order.empty() ? rec : m_position[size_t(rec)], column, encode(RecordId, -1));
    const int pos = m_position[size_t(rec)];
    const int node = m_leaf[size_t(pos)];
    return createIndex(pos - m_nodes[size_t(node)].begin, column, encode(RecordId, node));
}

// One column with a group summary is enough to give a footer row to each group, at every level.
bool GridModel::hasGroupFooters() const
{
    for (GridColumn *column : m_grid->columns())
        if (column->groupSummary() != GridColumn::Summary::None)
            return true;
    return false;
}

// A group holds either inner groups or records, never both. A group of 3 records has 4 children
// when footers are shown.
int GridModel::childCount(int node) const
{
    const Node &n = m_nodes[size_t(node)];
    return (n.children.empty() ? n.end - n.begin : int(n.children.size())) + (hasGroupFooters() ? 1 : 0);
}

// The row is the node's place among its siblings, stored when the tree was built.
QModelIndex GridModel::groupIndex(int node, int column) const
{
    return createIndex(m_nodes[size_t(node)].row, column, encode(GroupId, node));
}

QModelIndex GridModel::index(int row, int column, const QModelIndex &parent) const
{
    // rowCount() gives 0 for records, footers and columns other than the first, so a valid parent
    // past this check is a group row.
    if (row < 0 || column < 0 || column >= columnCount() || row >= rowCount(parent))
        return {};
    if (!parent.isValid()) {
        if (isGrouped())
            return groupIndex(m_roots[size_t(row)], column);
        return createIndex(row, column, encode(RecordId, -1));
    }
    const int node = nodeOfId(parent);
    const Node &n = m_nodes[size_t(node)];
    const int inner = n.children.empty() ? n.end - n.begin : int(n.children.size());
    // The row just after the last inner group or record is the footer; rowCount() admits it only
    // when footers are shown.
    if (row == inner)
        return createIndex(row, column, encode(FooterId, node));
    if (n.children.empty())
        return createIndex(row, column, encode(RecordId, node));
    return groupIndex(n.children[size_t(row)], column);
}

QModelIndex GridModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    const int node = nodeOfId(child);
    // Records and footers carry the number of the group around them, so that group is their
    // parent; flat records have none.
    if (kindOf(child) != GroupId)
        return node < 0 ? QModelIndex() : groupIndex(node);
    const int up = m_nodes[size_t(node)].parent;
    return up < 0 ? QModelIndex() : groupIndex(up);
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return isGrouped() ? int(m_roots.size()) : m_rowCount;
    // By Qt's convention only the first column of a row has children.
    if (parent.column() != 0 || kindOf(parent) != GroupId)
        return 0;
    return childCount(nodeOfId(parent));
}

int GridModel::columnCount(const QModelIndex &) const
{
    return int(m_grid->columns().size());
}

// The group a group row stands for or a footer closes; -1 for records, although their ids carry a
// node as well.
int GridModel::nodeOf(const QModelIndex &index) const
{
    return index.isValid() && kindOf(index) != RecordId ? nodeOfId(index) : -1;
}

QVariant GridModel::value(int rec, GridColumn *column) const
{
    const data::Query *q = query();
    const int f = column ? fieldIndex(column) : -1;
    // Checked against the query's own count, not m_rowCount, because the query may already have
    // lost a row the views still know.
    if (!q || f < 0 || rec < 0 || rec >= q->rowCount())
        return {};
    return q->value(rec, f);
}

QString GridModel::displayText(int rec, GridColumn *column) const
{
    const data::Query *q = query();
    const int f = column ? fieldIndex(column) : -1;
    if (!q || f < 0 || rec < 0 || rec >= q->rowCount())
        return {};
    const QVariant v = q->value(rec, f);
    if (v.isNull())
        return {};
    switch (column->editor()) {
    case GridColumn::Editor::LookupList:
        return column->lookupText(v);
    // No text beside the box; its state is delivered under the check-state role.
    case GridColumn::Editor::CheckBox:
        return {};
    default:
        // The column's number format goes before the field's own way of showing a value, and
        // applies to numbers only.
        if (!column->displayFormat().isEmpty() && isNumber(v))
            return data::formatFloat(column->displayFormat(), v.toDouble());
        return q->field(f).displayText(v);
    }
}

// Runs over display positions from begin up to but not including end. Nulls are skipped for both
// kinds: 10, null and 5 give a sum of 15 and a count of 2. The count is returned as a double so
// that it can go through the same number format as a sum.
QVariant GridModel::sumOrCount(GridColumn *column, int kind, int begin, int end) const
{
    const data::Query *q = query();
    const int f = fieldIndex(column);
    if (!q || f < 0 || kind == int(GridColumn::Summary::None))
        return {};
    double sum = 0;
    int count = 0;
    for (int pos = begin; pos < end; ++pos) {
        const QVariant &v = q->value(m_order.empty() ? pos : m_order[size_t(pos)], f);
        if (v.isNull())
            continue;
        ++count;
        sum += v.toDouble();
    }
    return kind == int(GridColumn::Summary::Sum) ? QVariant(sum) : QVariant(double(count));
}

QVariant GridModel::summary(GridColumn *column) const
{
    const auto &columns = m_grid->columns();
    // The first request after a change computes the totals of all columns at once; later ones read
    // the cache. It is indexed by column position, so a changed set of columns or summary kinds
    // has to invalidate it first.
    if (!m_footerValid) {
        m_footerCache.assign(size_t(columns.size()), QVariant());
        for (int i = 0; i < columns.size(); ++i)
            m_footerCache[size_t(i)] = sumOrCount(columns[i], int(columns[i]->footerSummary()), 0, m_rowCount);
        m_footerValid = true;
    }
    const qsizetype at = columns.indexOf(column);
    return at < 0 ? QVariant() : m_footerCache[size_t(at)];
}

QVariant GridModel::groupSummary(const QModelIndex &index, GridColumn *column) const
{
    const int node = nodeOf(index);
    if (node < 0)
        return {};
    const Node &n = m_nodes[size_t(node)];
    // Computed at each call without a cache. The node's range already includes the records of its
    // inner groups.
    return sumOrCount(column, int(column->groupSummary()), n.begin, n.end);
}

// Nodes are numbered as the sorted records are read, so a group comes before its inner groups and
// the list follows the display order.
QModelIndexList GridModel::groupIndexes() const
{
    QModelIndexList list;
    list.reserve(qsizetype(m_nodes.size()));
    for (int node = 0; node < int(m_nodes.size()); ++node)
        list.append(groupIndex(node));
    return list;
}

GridColumn *GridModel::groupColumn(const QModelIndex &index) const
{
    const int node = nodeOf(index);
    if (node < 0 || kindOf(index) != GroupId)
        return nullptr;
    // Must choose and order the group columns exactly as rebuild() does, since a node stores only
    // its level and not its column.
    QList<GridColumn *> groups;
    for (GridColumn *column : m_grid->columns())
        if (column->groupIndex() >= 0 && fieldIndex(column) >= 0)
            groups.append(column);
    std::stable_sort(groups.begin(), groups.end(),
                     [](GridColumn *a, GridColumn *b) { return a->groupIndex() < b->groupIndex(); });
    const int level = m_nodes[size_t(node)].level;
    return level < groups.size() ? groups[level] : nullptr;
}

QString GridModel::groupText(const QModelIndex &index) const
{
    GridColumn *column = groupColumn(index);
    if (!column)
        return {};
    const int node = nodeOf(index);
    const QString caption = column->caption();
    // All records of a group share the key, so the first one supplies the text. A caption
    // "Country" or "Country:" with key "Brazil" gives "Country: Brazil" either way.
    const QString key = displayText(m_order[size_t(m_nodes[size_t(node)].begin)], column);
    const QString separator = caption.endsWith(u':') ? QStringLiteral(" ") : QStringLiteral(": ");
    return caption + separator + key;
}

// Counts the records at all depths below the group, without footers or inner group rows.
int GridModel::groupRecordCount(const QModelIndex &index) const
{
    const int node = nodeOf(index);
    return node < 0 ? 0 : m_nodes[size_t(node)].end - m_nodes[size_t(node)].begin;
}

// Texts of the groups around an index, outermost first; a group row includes itself. The walk
// begins in column 0.
QStringList GridModel::groupPath(const QModelIndex &index) const
{
    QStringList path;
    for (QModelIndex at = index.siblingAtColumn(0); at.isValid(); at = at.parent())
        if (kindOf(at) == GroupId)
            path.prepend(groupText(at));
    return path;
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    GridColumn *column = m_grid->columns().value(index.column());
    switch (kindOf(index)) {
    case GroupId:
        // A group row has a single text, in column 0, for the whole row.
        if (role == Qt::DisplayRole && index.column() == 0)
            return groupText(index);
        return {};
    case FooterId:
        if (role == Qt::DisplayRole) {
            // The footer's parent is the group it sums up. A column without a group summary yields
            // a null value and so a blank cell.
            const QVariant sum = groupSummary(index.parent(), column);
            return sum.isNull() ? QVariant() : QVariant(data::formatFloat(column->groupFormat(), sum.toDouble()));
        }
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(column->alignment() | Qt::AlignVCenter);
        return {};
    default:
        break;
    }
    const int rec = record(index);
    switch (role) {
    case Qt::DisplayRole:
        return displayText(rec, column);
    case Qt::EditRole:
        return value(rec, column);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column->alignment() | Qt::AlignVCenter);
    case Qt::CheckStateRole:
        if (column->editor() != GridColumn::Editor::CheckBox)
            return {};
        // Compares the value's text without regard to case. There is no partial state: whatever
        // differs from the checked value shows as unchecked.
        return value(rec, column).toString().compare(column->checkedValue(), Qt::CaseInsensitive) == 0
                   ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

void GridModel::store(const QModelIndex &index, const QVariant &newValue)
{
    data::Query *q = query();
    // Record and column are taken from the index before the query is touched. The calls below can
    // raise signals that rebuild the model, after which the index is no longer valid.
    const int rec = record(index);
    GridColumn *column = m_grid->columns().value(index.column());
    if (!q || rec < 0 || !column || !column->field())
        return;
    // Editing applies to the query's current row, so the row has to be selected before edit() is
    // called.
    if (q->currentRow() != rec)
        q->setCurrentRow(rec);
    // A query already editing or inserting is left in that state, which lets several cells of one
    // record be changed in turn.
    if (q->state() == data::Query::State::Browse)
        q->edit();
    data::Field &field = q->fieldByName(column->fieldName());
    // Text from an editor is handed to the field as a string for it to convert; other types are
    // set as they are.
    if (newValue.metaType().id() == QMetaType::QString)
        field.setAsString(newValue.toString());
    else
        field.setValue(newValue);
}

bool GridModel::setData(const QModelIndex &index, const QVariant &newValue, int role)
{
    // Group and footer rows never carry the editable flag, so this check turns them away too.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // No dataChanged is emitted here; the source's field signal leads to currentFieldChanged(),
    // which does it.
    return ui::guarded([&] { store(index, newValue); });
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    GridColumn *column = orientation == Qt::Horizontal ? m_grid->columns().value(section) : nullptr;
    if (!column)
        return {};
    if (role == Qt::DisplayRole)
        return column->caption();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(column->headerAlignment() | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    switch (kindOf(index)) {
    case GroupId:
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    case FooterId:
        // Without flags a footer can be neither selected nor made current, so key navigation
        // passes over it.
        return Qt::NoItemFlags;
    default:
        break;
    }
    // Agrees with rowCount(), which reports no children for records, and lets views skip asking.
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Whether a cell can be edited depends on its column alone, not on the record.
    if (m_grid->canEdit(m_grid->columns().value(index.column())))
        result |= Qt::ItemIsEditable;
    return result;
}

} // namespace ui
