/*
 * Joins a tree view to a data query and keeps the view's focused row and the query's current
 * record together. syncToQuery carries a move in the view to the query, syncFromQuery brings the
 * query's position back, and m_syncing marks moves the grid makes itself. Column changes arrive in
 * columnChanged, which rebuilds the model's rows or just lays out the columns again. An open
 * editor is held in m_editor and m_editIndex: commitEditor stores its value, postEditor stores and
 * closes, cancelEditor drops it. Actions that would leave the cell post first and give up when the
 * value is refused.
 */
#include "DataGrid.h"

#include "DataSource.h"
#include "FieldLink.h"
#include "FocusKeeper.h"
#include "FormatFloat.h"
#include "GridBandHeader.h"
#include "GridColumn.h"
#include "GridDelegate.h"
#include "GridFooter.h"
#include "GridHeader.h"
#include "GridLocalizer.h"
#include "GridModel.h"
#include "GridView.h"
#include "Guard.h"
#include "MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>
#include <numeric>
#include <stdexcept>
#include <vector>

namespace ui {

namespace {

// A null query counts as not editing, so callers can pass query() unchecked.
bool editing(const data::Query *query)
{
    return query && (query->state() == data::Query::State::Edit || query->state() == data::Query::State::Insert);
}

// Runs a piece of code with a flag raised, lowering it afterwards even when
// the code throws.
template <typename F>
void withFlag(bool &flag, F &&f)
{
    // Restores the earlier value instead of plain false, so a nested call does not lower a flag
    // that an outer call still needs.
    const bool was = std::exchange(flag, true);
    struct Restore { bool &flag; bool was; ~Restore() { flag = was; } } restore{flag, was};
    f();
}

} // namespace

DataGrid::DataGrid(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    m_styles = GridStyles::sheet(QStringLiteral("Default"));

    m_model = new GridModel(this);
    m_view = new GridView(this);
    auto *header = new GridHeader(this);
    m_view->setHeader(header);
    m_delegate = new GridDelegate(this);
    m_view->setItemDelegate(m_delegate);
    m_view->setModel(m_model);
    header->setSectionsClickable(true); // the view reset it when it took the header
    m_view->setTabKeyNavigation(false);

    m_bandHeader = new GridBandHeader(this);
    m_bandHeader->hide();
    m_footer = new GridFooter(this);
    m_footer->hide();
    m_hscroll = new QScrollBar(Qt::Horizontal, this);
    m_hscroll->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bandHeader);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);
    layout->addWidget(m_hscroll);
    // Focus given to the grid goes on to the view.
    setFocusProxy(m_view);

    // The band header and the footer are widgets of their own, which the view does not repaint
    // when its columns move or change width.
    auto repaintBars = [this] {
        m_bandHeader->update();
        m_footer->update();
    };
    connect(header, &QHeaderView::sectionClicked, this, [this](int section) {
        ui::guarded([&] { titleClick(section); });
    });
    // Hiding a section reports a size of 0. That is not taken over either, so the column still has
    // its width when it is shown again.
    connect(header, &QHeaderView::sectionResized, this, [this, repaintBars](int section, int, int size) {
        // Widths the grid sets itself to fill its width are not the column's
        // own: keeping them would lose the proportions after a narrow layout.
        if (GridColumn *column = m_columns.value(section); column && size > 0 && !m_fittingWidth) {
            // The header has the new width already; with its signals blocked the column does not
            // come back through columnChanged into another layout.
            const QSignalBlocker quiet(column);
            column->setWidth(size);
        }
        repaintBars();
    });
    connect(header, &QHeaderView::geometriesChanged, this, repaintBars);
    // The view's scroll bar is mirrored by m_hscroll, which sits below the footer. The two
    // valueChanged connections call each other, but a scroll bar does not emit for a value it
    // already has, so the exchange ends at once.
    QScrollBar *inner = m_view->horizontalScrollBar();
    connect(inner, &QScrollBar::rangeChanged, this, [this, inner](int min, int max) {
        m_hscroll->setRange(min, max);
        m_hscroll->setPageStep(inner->pageStep());
        m_hscroll->setSingleStep(inner->singleStep());
        m_hscroll->setVisible(max > min);
    });
    connect(inner, &QScrollBar::valueChanged, m_hscroll, &QScrollBar::setValue);
    connect(inner, &QScrollBar::valueChanged, this, repaintBars);
    connect(m_hscroll, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);

    // The old indexes are still valid at this point. The editor is closed without storing, and the
    // open groups are remembered by path, since indexes do not survive a reset; afterReset opens
    // them again.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        if (isEditing())
            cancelEditor();
        m_expanded.clear();
        for (const QModelIndex &group : m_model->groupIndexes())
            if (m_view->isExpanded(group))
                m_expanded.insert(m_model->groupPath(group));
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, &DataGrid::afterReset);
    // New rows can leave the view on another row than the query's current record, so the focus is
    // set from the query again.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] {
        if (const data::Query *q = query())
            syncFromQuery(q->currentRow());
        m_footer->update();
    });
    connect(m_model, &QAbstractItemModel::rowsRemoved, m_footer, qOverload<>(&QWidget::update));
    connect(m_model, &QAbstractItemModel::dataChanged, m_footer, qOverload<>(&QWidget::update));

    setStyles(m_styles);
}

DataGrid::~DataGrid()
{
    m_destroying = true;
    ui::endHandlers(this);
    // The slots behind these connections use m_view, which is deleted below, so the data source
    // must not reach them any more.
    for (const auto &connection : std::as_const(m_connections))
        disconnect(connection);
    // The view goes while the grid is still whole: an open editor loses the
    // focus as it is destroyed, and the delegate watches its events.
    delete std::exchange(m_view, nullptr);
}

// The search starts with the widget itself, so a grid is its own owner; with nested grids the
// innermost is found. Null gives null.
DataGrid *DataGrid::owning(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (auto *grid = qobject_cast<DataGrid *>(w))
            return grid;
    return nullptr;
}

data::Query *DataGrid::query() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

void DataGrid::setDataSource(data::DataSource *source)
{
    if (source == m_source)
        return;
    // The earlier source must stop moving this grid before m_source changes.
    for (const auto &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_source = source;
    if (source) {
        m_connections << connect(source, &data::DataSource::currentChanged, this, [this](int row) {
            syncFromQuery(row);
            // With m_syncing raised the grid is moving the query itself and the hook is left out.
            // After a move from outside the hook is still called, but its answer is not used, as
            // the query has moved already.
            if (!m_syncing && canFocusRecord && row >= 0)
                ui::guarded([&] { canFocusRecord(row); });
        }) << connect(source, &data::DataSource::stateChanged, m_view->viewport(), qOverload<>(&QWidget::update));
        // A post stores what is still in an open editor first; a refused value stops the post.
        source->addRecordUpdater(this, [this, source] {
            // A source that this grid has left may still call the updater; such a call does
            // nothing.
            if (m_source != source || !m_editor)
                return;
            // Kept in a local, because finishEditor needs the editor even if m_editor is cleared
            // while the value is being stored.
            QWidget *editor = m_editor;
            if (!commitEditor())
                throw data::Abort();
            m_view->finishEditor(editor, false);
        });
    }
    m_model->setDataSource(source);
}

// --- Columns ------------------------------------------------------------------

GridColumn *DataGrid::addColumn(const QString &name, const QString &fieldName, const QString &caption, int width)
{
    auto *column = new GridColumn(name, this);
    {
        // The first values are set in silence, before the column is in the list; the single
        // columnChanged below covers them.
        const QSignalBlocker quiet(column);
        column->setFieldName(fieldName);
        column->setCaption(caption);
        column->setWidth(width);
    }
    m_columns.append(column);
    connect(column, &GridColumn::changed, this, &DataGrid::columnChanged);
    // columnChanged builds a key that starts with the number of columns, so it never equals an
    // empty one: clearing the key forces the rows to be rebuilt.
    m_groupingKey.clear();
    columnChanged();
    return column;
}

GridColumn *DataGrid::columnByName(const QString &name) const
{
    for (GridColumn *column : m_columns)
        if (column->objectName() == name)
            return column;
    return nullptr;
}

GridColumn *DataGrid::columnByField(const QString &fieldName) const
{
    for (GridColumn *column : m_columns)
        if (column->fieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return column;
    return nullptr;
}

void DataGrid::removeColumn(GridColumn *column)
{
    if (!m_columns.removeOne(column))
        return;
    // The column may be in use further up the stack, for instance in one of its own handlers, so
    // it is deleted later. Its signals are cut off right away.
    column->deleteLater();
    disconnect(column, nullptr, this, nullptr);
    m_groupingKey.clear();
    columnChanged();
}

int DataGrid::addBand(const QString &caption)
{
    m_bands.append(caption);
    relayout();
    // A band is known by its position, the number that a column's band() is compared with.
    return int(m_bands.size()) - 1;
}

void DataGrid::setBandCaption(int band, const QString &caption)
{
    if (band < 0 || band >= m_bands.size() || m_bands[band] == caption)
        return;
    m_bands[band] = caption;
    m_bandHeader->update();
}

// A column changed: a new grouping, sorting or binding rebuilds the rows,
// anything else only the layout.
void DataGrid::columnChanged()
{
    // The key holds what the rows depend on. One column on field NAME with group index -1 and both
    // enum values 0 gives "1|NAME/-1/0/0"; a new width or caption leaves the key alike.
    QString key = QString::number(m_columns.size());
    for (GridColumn *column : std::as_const(m_columns))
        key += u'|' + column->fieldName() + u'/' + QString::number(column->groupIndex()) + u'/'
             + QString::number(int(column->sortOrder())) + u'/' + QString::number(int(column->groupSummary()));
    if (key != m_groupingKey) {
        m_groupingKey = key;
        m_model->rebuild();
        return;
    }
    relayout();
    m_view->viewport()->update();
}

void DataGrid::relayout()
{
    // Hiding and resizing sections can lead back here. The inner call is turned away, and the
    // outer one finishes the layout.
    if (m_inRelayout)
        return;
    withFlag(m_inRelayout, [this] {
        QHeaderView *header = m_view->header();
        for (int i = 0; i < m_columns.size(); ++i) {
            m_view->setColumnHidden(i, !m_columns[i]->isVisible());
            // Under auto width the sections are left to applyAutoWidth, where the columns' own
            // widths serve as proportions.
            if (!m_autoWidth && header->sectionSize(i) != m_columns[i]->width())
                header->resizeSection(i, m_columns[i]->width());
        }
        if (m_autoWidth)
            applyAutoWidth();
        m_view->setRootIsDecorated(m_model->isGrouped());
        m_bandHeader->setVisible(!m_bands.isEmpty());
        // One column with a summary is enough to show the footer, even when that column is hidden.
        bool footer = false;
        for (GridColumn *column : std::as_const(m_columns))
            footer = footer || column->footerSummary() != GridColumn::Summary::None;
        m_footer->setVisible(footer);
        static_cast<GridHeader *>(header)->updateLines();
        header->viewport()->update();
        m_bandHeader->update();
        m_footer->update();
    });
}

QList<GridColumn *> DataGrid::visibleColumns() const
{
    QList<GridColumn *> visible;
    for (GridColumn *column : m_columns)
        if (column->isVisible())
            visible.append(column);
    return visible;
}

// --- Options ----------------------------------------------------------------

void DataGrid::setReadOnly(bool readOnly)
{
    // An editor left open could still store its value after the grid became read-only, so it is
    // cancelled first.
    if (readOnly && isEditing())
        cancelEditor();
    m_readOnly = readOnly;
    m_view->viewport()->update();
}

void DataGrid::setNavigation(Navigation navigation)
{
    m_navigation = navigation;
    m_view->setTabKeyNavigation(navigation == Navigation::Cells);
}

void DataGrid::setLocalSorting(bool on)
{
    m_localSorting = on;
    // The sorting mode is not part of the key, so the key is emptied to make columnChanged rebuild
    // the rows.
    m_groupingKey.clear();
    columnChanged();
}

void DataGrid::setAutoWidth(bool on)
{
    m_autoWidth = on;
    relayout();
}

// Auto width: the columns fill the viewport in proportion to their own
// widths, except that none gets less than the room of its caption (on one
// line, or wrapped onto two when one line each does not fit) and a band's
// columns together not less than the band's caption; a column held at its
// caption's room gives up its share to the others; number and code columns
// keep the room of their values too. Only when that room is more than the
// grid has do the columns overflow, behind a horizontal scroll bar.
void DataGrid::applyAutoWidth()
{
    const QList<GridColumn *> visible = visibleColumns();
    const int available = m_view->viewport()->width();
    if (visible.isEmpty() || available <= 0)
        return;
    const qsizetype n = visible.size();
    const QFontMetricsF metrics(m_styles.header.font.value_or(m_view->header()->font()));
    // weight is the column's own width, room the least it may get, and values the part of the room
    // its contents ask for. The three are indexed by position among the visible columns, not by
    // section.
    std::vector<double> weight(static_cast<size_t>(n)), room(static_cast<size_t>(n)), values(static_cast<size_t>(n));
    // Numbers and codes are never cut: their columns keep the room of the
    // widest value of the first rows, a button column its button's too.
    const QFontMetricsF valueMetrics(m_styles.content.font.value_or(m_view->font()));
    const data::Query *rows = query();
    // Measuring stops at 100 records, so the cost of a layout does not grow with the size of the
    // query.
    const int sample = rows && rows->isActive() ? qMin(rows->rowCount(), 100) : 0;
    for (qsizetype i = 0; i < n; ++i) {
        GridColumn *column = visible[i];
        const bool button = column->editor() == GridColumn::Editor::Button;
        if (!button && !(column->alignment() & Qt::AlignRight))
            continue;
        // A widest text of 40.3 px asks for 41 + 6 = 47 px, or 68 px in a button column. Without
        // texts to measure, values stays 0 and the caption alone decides.
        qreal widest = 0;
        for (int record = 0; record < sample; ++record)
            widest = qMax(widest, valueMetrics.horizontalAdvance(m_model->displayText(record, column)));
        // GridDelegate keeps 3 px each side, and 18 px and 3 more for the button.
        if (widest > 0)
            values[size_t(i)] = std::ceil(widest) + 6 + (button ? 18 + 3 : 0);
    }
    // A grouped grid indents its first column by a step per level.
    if (m_model->isGrouped() && values[0] > 0) {
        int levels = 0;
        for (const GridColumn *column : std::as_const(m_columns))
            levels += column->groupIndex() >= 0;
        // With an indentation of 20 px and two grouped columns the first visible column gets 40 px
        // more.
        values[0] += m_view->indentation() * levels;
    }
    // Captions on one line when they all fit so, else wrapped onto two.
    for (const int lines : {1, int(GridHeader::MaxLines)}) {
        // The second pass overwrites the rooms of the first with those of wrapped captions. Its
        // result is used even when that does not fit either.
        double floors = 0;
        for (qsizetype i = 0; i < n; ++i) {
            GridColumn *column = visible[i];
            // At least 1, so that the sum of weights used as a divisor below cannot be zero while
            // a column is left to share with.
            weight[size_t(i)] = qMax(1, column->width());
            room[size_t(i)] = qMax(values[size_t(i)],
                                   double(GridHeader::captionWidth(metrics, column->caption(), lines)
                                          + GridHeader::captionMargin(column->sortOrder() != GridColumn::Sort::None)));
            floors += room[size_t(i)];
        }
        if (floors <= available)
            break;
    }
    for (int band = 0; band < m_bands.size(); ++band) {
        // GridBandHeader draws the caption 2 px in from each side.
        const double needed = m_bands[band].isEmpty() ? 0 : metrics.horizontalAdvance(m_bands[band]) + 6;
        double have = 0, weights = 0;
        for (qsizetype i = 0; i < n; ++i)
            if (visible[i]->band() == band) {
                have += room[size_t(i)];
                weights += weight[size_t(i)];
            }
        // The sum of weights is zero for a band without visible columns, which is skipped. A
        // caption needing 120 px over two columns with rooms of 40 each and weights 100 and 300
        // lacks 40 px: they get 10 and 30 more, hence 50 and 70.
        if (have < needed && weights > 0)
            for (qsizetype i = 0; i < n; ++i)
                if (visible[i]->band() == band)
                    room[size_t(i)] += (needed - have) * weight[size_t(i)] / weights;
    }

    std::vector<double> share(static_cast<size_t>(n));
    // Summed again, as the bands may have raised some of the rooms.
    const double floors = std::accumulate(room.begin(), room.end(), 0.0);
    if (floors >= available) {
        // Too narrow for them all: each keeps its room, the scroll bar shows the rest.
        share = room;
    } else {
        std::vector<bool> held(static_cast<size_t>(n), false);
        double rest = available;
        // Shares out 300 px over weights 100, 100, 200 and rooms 100, 20, 20 like this: the first
        // column would get 75, so it is held at 100 and 200 px are left. The next pass divides
        // these by 100 to 200, giving 66.7 and 133.3. A pass that holds no further column ends the
        // loop, so it runs at most once more than there are columns.
        for (bool changed = true; changed;) {
            changed = false;
            double weights = 0;
            for (qsizetype i = 0; i < n; ++i)
                if (!held[size_t(i)])
                    weights += weight[size_t(i)];
            for (qsizetype i = 0; i < n; ++i) {
                if (held[size_t(i)])
                    continue;
                share[size_t(i)] = weight[size_t(i)] * rest / weights;
                if (share[size_t(i)] < room[size_t(i)]) {
                    held[size_t(i)] = true;
                    share[size_t(i)] = room[size_t(i)];
                    rest -= room[size_t(i)];
                    changed = true;
                }
            }
        }
    }

    // Each column ends where its share of the running total ends, so the
    // rounding is spread over the columns instead of piling up in the last.
    QHeaderView *header = m_view->header();
    const QScopedValueRollback fitting(m_fittingWidth, true);
    double cumulative = 0;
    int edge = 0;
    for (qsizetype i = 0; i < n; ++i) {
        cumulative += share[size_t(i)];
        // Shares of 33.4, 33.3 and 33.3 end at 33.4, 66.7 and 100, rounded to 33, 67 and 100; the
        // widths are 33, 34 and 33, together exactly 100.
        const int next = int(std::lround(cumulative));
        header->resizeSection(visible[i]->index(), qMax(next - edge, header->minimumSectionSize()));
        edge = next;
    }
}

void DataGrid::fitColumnsToContent()
{
    // Has to be off first, or the next relayout would spread the columns again. As m_fittingWidth
    // is not raised here, the sizes set below become the columns' own widths through
    // sectionResized, and a later relayout keeps them.
    m_autoWidth = false;
    QHeaderView *header = m_view->header();
    for (GridColumn *column : visibleColumns()) {
        const int section = column->index();
        m_view->resizeColumnToContents(section);
        const QFontMetrics metrics(m_styles.header.font.value_or(header->font()));
        const int caption = metrics.horizontalAdvance(column->caption()) + 12;
        if (header->sectionSize(section) < caption)
            header->resizeSection(section, caption);
    }
}

void DataGrid::setStyles(const GridStyleSheet &sheet)
{
    m_styles = sheet;
    // A font the sheet does not give leaves the present one in place.
    if (sheet.content.font)
        m_view->setFont(*sheet.content.font);
    if (sheet.header.font)
        m_view->header()->setFont(*sheet.header.font);
    // Measured after the new styles are in, since both minimum heights come from the size hints.
    m_bandHeader->setMinimumHeight(m_bandHeader->sizeHint().height());
    m_footer->setMinimumHeight(m_footer->sizeHint().height());
    m_view->header()->updateGeometry();
    m_view->viewport()->update();
}

// --- Rows and focus ---------------------------------------------------------------

void DataGrid::fullExpand()
{
    m_view->expandAll();
    // Opening the groups pushes rows down, so the current one is scrolled back into sight.
    reveal(m_view->currentIndex());
}

void DataGrid::fullCollapse()
{
    m_view->collapseAll();
}

int DataGrid::focusedRecord() const
{
    return m_model->record(m_view->currentIndex());
}

GridColumn *DataGrid::focusedColumn() const
{
    const QModelIndex current = m_view->currentIndex();
    // Null without a current cell.
    return current.isValid() ? m_columns.value(current.column()) : nullptr;
}

void DataGrid::setFocusedColumn(GridColumn *column)
{
    const QModelIndex current = m_view->currentIndex();
    // Moves within the current row; without one, or without a column, nothing happens.
    if (current.isValid() && column)
        m_view->setCurrentIndex(current.siblingAtColumn(column->index()));
}

void DataGrid::moveToNextColumn()
{
    const QList<GridColumn *> visible = visibleColumns();
    const QModelIndex current = m_view->currentIndex();
    if (visible.isEmpty() || !current.isValid() || m_model->kind(current) != GridModel::RowKind::Record)
        return;
    const qsizetype at = visible.indexOf(m_columns.value(current.column()));
    // Stays in the record: after the last visible column comes the first. From a hidden column
    // indexOf gives -1, and (-1 + 1) leads to the first as well.
    GridColumn *next = visible[(at + 1) % visible.size()];
    m_view->setCurrentIndex(current.siblingAtColumn(next->index()));
}

void DataGrid::moveToNextCell(bool backwards)
{
    const QList<GridColumn *> visible = visibleColumns();
    const QModelIndex current = m_view->currentIndex();
    if (visible.isEmpty() || !current.isValid())
        return;
    // A group row has no cells to step through. It is treated as standing on its last cell in the
    // direction of the move, so the step below leaves the row at once.
    const qsizetype at = m_model->kind(current) == GridModel::RowKind::Record
                             ? visible.indexOf(m_columns.value(current.column()))
                             : (backwards ? 0 : visible.size() - 1);
    const qsizetype next = at + (backwards ? -1 : 1);
    if (next >= 0 && next < visible.size()) {
        m_view->setCurrentIndex(current.siblingAtColumn(visible[next]->index()));
        return;
    }
    // Past the last cell: the first cell of the next record (the last of the previous).
    QModelIndex row = current;
    // Passes over group rows. The view's indexAbove and indexBelow walk the rows on show, so
    // records inside a collapsed group are skipped too. At either end the row becomes invalid and
    // the focus stays where it is.
    do {
        row = backwards ? m_view->indexAbove(row) : m_view->indexBelow(row);
    } while (row.isValid() && m_model->kind(row) != GridModel::RowKind::Record);
    if (row.isValid())
        m_view->setCurrentIndex(row.siblingAtColumn(visible[backwards ? visible.size() - 1 : 0]->index()));
}

void DataGrid::syncToQuery(const QModelIndex &current, const QModelIndex &)
{
    data::Query *q = query();
    const int rec = m_model->record(current);
    // While rows come and go the view moves its current row by itself: that
    // is no user move, and the query (which is changing) is not told.
    if (!q || rec < 0 || rec == q->currentRow() || m_syncing || m_model->isChanging())
        return;
    bool allowed = true;
    if (canFocusRecord)
        ui::guarded([&] { allowed = canFocusRecord(rec); });
    // Moving the query makes the source signal its new row; the raised flag keeps that signal from
    // calling canFocusRecord a second time.
    const bool moved = allowed && ui::guarded([&] { withFlag(m_syncing, [&] { q->setCurrentRow(rec); }); });
    // The move was refused, it failed, or the query ended up on another record: the view goes back
    // to where the query really is.
    if (!moved || q->currentRow() != rec)
        syncFromQuery(q->currentRow());
}

// Makes the focused row the query's current record (without moving the query).
void DataGrid::syncFromQuery(int record)
{
    const QModelIndex current = m_view->currentIndex();
    // A negative record means the query has none. A focused record row is given up, while a
    // focused group row may keep the focus.
    if (record < 0) {
        if (current.isValid() && m_model->kind(current) == GridModel::RowKind::Record)
            m_view->setCurrentQuietly({});
        return;
    }
    // Keeps the focused column, so that a move of the query stays in it; without a current cell
    // the first visible column is used.
    const int column = current.isValid() ? current.column()
                                         : (visibleColumns().isEmpty() ? 0 : visibleColumns().first()->index());
    const QModelIndex target = m_model->indexOfRecord(record, column);
    // Nothing is done for a record without a row or one that has the focus already, which also
    // spares the view a needless scroll.
    if (!target.isValid() || (m_model->record(current) == record && current.parent() == target.parent()))
        return;
    m_view->setCurrentQuietly(target);
    reveal(target);
}

// A record shows with its group headings above it whenever they fit in the
// view together.
void DataGrid::reveal(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    QModelIndex top = index;
    while (top.parent().isValid())
        top = top.parent();
    // The outermost heading is scrolled to first and the record last: when they do not fit
    // together, the second call wins and the record is the one in sight.
    if (top != index)
        m_view->scrollTo(top, QAbstractItemView::EnsureVisible);
    m_view->scrollTo(index, QAbstractItemView::EnsureVisible);
}

void DataGrid::afterReset()
{
    for (const QModelIndex &group : m_model->groupIndexes()) {
        // Spanning and expansion belong to the view, not the model, and are lost in a reset, so
        // they are set anew on the new group rows.
        m_view->setFirstColumnSpanned(group.row(), group.parent(), true);
        if (m_expanded.contains(m_model->groupPath(group)))
            m_view->expand(group);
    }
    relayout();
    // Comes last, so that scrolling to the record works with the groups open and the columns laid
    // out.
    if (const data::Query *q = query())
        syncFromQuery(q->currentRow());
}

void DataGrid::titleClick(int section)
{
    GridColumn *column = m_columns.value(section);
    // An open editor has to store its value before the rows change order. If the value is refused
    // the click is dropped: no sorting and no titleClicked.
    if (!column || (isEditing() && !postEditor()))
        return;
    if (m_localSorting) {
        // Ascending turns into descending; descending and unsorted both turn into ascending.
        const auto next = column->sortOrder() == GridColumn::Sort::Ascending ? GridColumn::Sort::Descending
                                                                              : GridColumn::Sort::Ascending;
        for (GridColumn *other : std::as_const(m_columns))
            if (other != column) {
                // Cleared in silence, so that the other columns set off no rebuild of their own
                // before the clicked one has its new order.
                const QSignalBlocker quiet(other);
                other->setSortOrder(GridColumn::Sort::None);
            }
        column->setSortOrder(next);
    }
    Q_EMIT titleClicked(column);
}

// --- Values -------------------------------------------------------------------------

QVariant DataGrid::value(int record, GridColumn *column) const
{
    return m_model->value(record, column);
}

QString DataGrid::displayText(int record, GridColumn *column) const
{
    return m_model->displayText(record, column);
}

QVariant DataGrid::summary(GridColumn *column) const
{
    return m_model->summary(column);
}

QString DataGrid::footerText(GridColumn *column) const
{
    const QVariant sum = summary(column);
    // A null summary shows as empty text, not as a formatted zero.
    return sum.isNull() ? QString() : data::formatFloat(column->footerFormat(), sum.toDouble());
}

// --- Editing --------------------------------------------------------------------------

bool DataGrid::canEdit(GridColumn *column) const
{
    // The tests protect one another: query() is null without a source, so m_source is followed
    // only after q has been tested. Without autoEdit a cell can be edited only while the query is
    // in Edit or Insert already.
    const data::Query *q = query();
    return column && !m_readOnly && isEnabled() && !column->isReadOnly() && q && q->isActive()
        && q->cachedUpdates() && column->field() && (m_source->autoEdit() || editing(q));
}

bool DataGrid::startEditing()
{
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid() || !(m_model->flags(current) & Qt::ItemIsEditable))
        return false;
    // edit() returns nothing, so an editor registered through editorOpened is the sign that it
    // worked.
    m_view->edit(current);
    return isEditing();
}

void DataGrid::editorOpened(QWidget *editor, const QModelIndex &index)
{
    m_editor = editor;
    // The index is kept as a persistent one, which follows its cell when rows are inserted or
    // removed while the editor is open.
    m_editIndex = index;
}

void DataGrid::editorClosed(QWidget *editor)
{
    // A late notice about an earlier editor must not clear the one opened since.
    if (m_editor == editor) {
        m_editor = nullptr;
        m_editIndex = QPersistentModelIndex();
    }
}

// Stores the open editor's value: the record becomes current and editing,
// the column's validation may change the value or refuse it, then the field
// gets it. Nothing happens when the value was not changed.
bool DataGrid::commitEditor()
{
    // True means that nothing stands in the way of closing the editor, so having no editor counts
    // as success.
    if (!m_editor || !m_editIndex.isValid())
        return true;
    // An editor that was opened and left as it was must not put the query into Edit.
    if (!GridDelegate::editorModified(m_editor))
        return true;
    // Taken into locals, because the calls below can run handlers that close the editor and clear
    // the members.
    QWidget *editor = m_editor;
    const QModelIndex index = m_editIndex;
    GridColumn *column = m_columns.value(index.column());
    QVariant value = GridDelegate::editorValue(editor);
    return ui::guarded([&] {
        data::Query *q = query();
        const int rec = m_model->record(index);
        if (!q || !column || rec < 0)
            return;
        // edit() and the store work on the query's current record, so the query has to stand on
        // the editor's record first.
        if (q->currentRow() != rec)
            withFlag(m_syncing, [&] { q->setCurrentRow(rec); });
        if (q->state() == data::Query::State::Browse)
            q->edit();
        if (column->onValidate) {
            // A text returned here is the refusal. The exception leaves the lambda before the
            // store, so the field keeps its old value and the caller gets false.
            const QString error = column->onValidate(value);
            if (!error.isEmpty())
                throw std::runtime_error(error.toStdString());
        }
        // The index is looked up again by record number, as starting the edit may have rebuilt the
        // rows and left the old one stale.
        m_model->store(m_model->indexOfRecord(rec, index.column()), value);
        GridDelegate::loadEditor(editor, GridDelegate::editorValue(editor));
    });
}

bool DataGrid::postEditor()
{
    if (!m_editor)
        return true;
    QWidget *editor = m_editor;
    // On a refused value the editor stays open with the focus, and false tells the caller to give
    // up what it was about to do.
    if (!commitEditor()) {
        editor->setFocus();
        return false;
    }
    m_view->finishEditor(editor, false);
    m_view->setFocus();
    return true;
}

void DataGrid::cancelEditor()
{
    if (!m_editor)
        return;
    QWidget *editor = m_editor;
    // Asked before closing, since the focus moves on when the editor goes. The view takes the
    // focus only if the editor had it, so a cancel caused by a reset does not pull it away from
    // another widget.
    const bool hadFocus = editor->isAncestorOf(QApplication::focusWidget()) || editor->hasFocus();
    m_view->finishEditor(editor, true);
    if (hadFocus)
        m_view->setFocus();
}

void DataGrid::pressButton()
{
    GridColumn *column = focusedColumn();
    if (!column || column->editor() != GridColumn::Editor::Button || !column->onButtonClick || !isEnabled())
        return;
    // The handler may run other code, even close the editor, so m_editor is looked at only after
    // it returns.
    column->onButtonClick();
    // The handler writes the field itself: the open editor shows the result.
    if (m_editor && column->field())
        GridDelegate::loadEditor(m_editor, FieldLink::editText(*column->field(), column->field()->value()));
}

void DataGrid::toggleCheck(const QModelIndex &index)
{
    GridColumn *column = m_columns.value(index.column());
    ui::guarded([&] {
        // Goes by the state on show: whatever is not fully checked becomes checked.
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        // Read before the store, after which the index may no longer be valid.
        const int rec = m_model->record(index);
        m_model->store(index, checked ? column->uncheckedValue() : column->checkedValue());
        // post() works on the query's current record, so it is called only when that is the record
        // just changed.
        if (column->postOnChoose() && query() && query()->currentRow() == rec)
            query()->post();
    });
}

// Returns true when the key is used up, which includes a refused value that keeps the editor open,
// and false to leave the key to the editor.
bool DataGrid::editorKey(QKeyEvent *event)
{
    const bool list = qobject_cast<QComboBox *>(m_editor) != nullptr;
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (!postEditor())
            return true;
        if (m_navigation == Navigation::Cells) {
            moveToNextCell(event->key() == Qt::Key_Backtab);
            // In cell navigation the next cell opens its editor at once, so values can be entered
            // one after another. Check box columns are left out and just get the focus.
            if (canEdit(focusedColumn()) && focusedColumn()->editor() != GridColumn::Editor::CheckBox)
                startEditing();
        } else if (enter) {
            moveToNextColumn();
        } else {
            // Outside cell navigation Tab is not the grid's key. It is sent to the view as a new
            // key press, to act as if no editor had been open.
            QKeyEvent tab(QEvent::KeyPress, event->key(), event->modifiers());
            QApplication::sendEvent(m_view, &tab);
        }
        return true;
    }
    case Qt::Key_Escape:
        cancelEditor();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // In a combo box the arrows choose from its list.
        if (list)
            return false;
        const QModelIndex from = m_view->currentIndex();
        if (!postEditor())
            return true;
        const QModelIndex to = event->key() == Qt::Key_Up ? m_view->indexAbove(from) : m_view->indexBelow(from);
        if (to.isValid())
            m_view->setCurrentIndex(to.siblingAtColumn(from.column()));
        return true;
    }
    case Qt::Key_F3:
        if (GridColumn *column = focusedColumn(); column && column->buttonOnF3()) {
            pressButton();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void DataGrid::editorFocusLost(QFocusEvent *event)
{
    // Without an editor there is nothing to store, and a loss of focus that is no real exit is
    // ignored.
    if (!FocusKeeper::isExit(event) || !m_editor)
        return;
    QWidget *to = QApplication::focusWidget();
    if (to && (to == m_editor || m_editor->isAncestorOf(to) || isAncestorOf(to)))
        return; // the focus stays in the grid: a cell change commits
    QWidget *editor = m_editor;
    // The focus has left the grid: a value that is accepted closes the editor, a refused one
    // brings the focus back to it.
    if (commitEditor()) {
        m_view->finishEditor(editor, false);
        return;
    }
    QLineEdit *text = qobject_cast<QLineEdit *>(editor);
    // The focus is kept on the widget that takes the typing: the editor itself when it is a line
    // edit, otherwise its focus proxy if it has one.
    FocusKeeper::keep(text ? text : (editor->focusProxy() ? editor->focusProxy() : editor));
}

bool DataGrid::gridKey(QKeyEvent *event)
{
    data::Query *q = query();
    // Keys of the numeric pad carry a modifier of their own, which would make Insert and Delete
    // there fail the exact comparisons below.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_navigation == Navigation::Cells)
            moveToNextCell();
        else
            moveToNextColumn();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // False leaves Tab to the view, so it can move on to the next widget.
        if (m_navigation != Navigation::Cells)
            return false;
        moveToNextCell(event->key() == Qt::Key_Backtab);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const QModelIndex current = m_view->currentIndex();
        if (!current.isValid() || m_model->kind(current) != GridModel::RowKind::Record)
            return false; // group rows: collapse and expand
        const QList<GridColumn *> visible = visibleColumns();
        const qsizetype at = visible.indexOf(m_columns.value(current.column()));
        // Steps among the visible columns, so hidden ones are passed over. At either end the key
        // is used up without a move.
        const qsizetype next = at + (event->key() == Qt::Key_Left ? -1 : 1);
        if (next >= 0 && next < visible.size())
            m_view->setCurrentIndex(current.siblingAtColumn(visible[next]->index()));
        return true;
    }
    case Qt::Key_F2:
        startEditing();
        return true;
    case Qt::Key_F3:
        if (GridColumn *column = focusedColumn(); column && column->buttonOnF3()) {
            pressButton();
            return true;
        }
        return false;
    case Qt::Key_Insert:
        // Needs a plain Insert and an active query with cached updates; when one of the conditions
        // fails, the key is left alone.
        if (mods != Qt::NoModifier || !m_allowInsert || m_readOnly || !q || !q->isActive() || !q->cachedUpdates())
            return false;
        q->insert();
        // Entry into the new record begins at its first visible column.
        if (!visibleColumns().isEmpty())
            setFocusedColumn(visibleColumns().first());
        return true;
    case Qt::Key_Delete:
        if (mods != Qt::ControlModifier || !m_allowDelete || m_readOnly || !q || q->isEmpty() || !q->cachedUpdates())
            return false;
        // Answering no uses up the key as well, so Delete does nothing further.
        if (MessageBox::show(GridLocalizer::text(GridLocalizer::DeleteRecordQuestion), MessageBox::Question,
                             MessageBox::YesNo) == mrYes)
            q->remove();
        return true;
    case Qt::Key_Escape:
        // Escape is taken only while a record is being edited. Otherwise it is passed on, for
        // instance to a dialog that closes on it.
        if (!editing(q))
            return false;
        q->cancel();
        return true;
    default:
        return false;
    }
}

// --- Events ---------------------------------------------------------------------------

void DataGrid::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // The two bars follow the view's columns, so they are repainted along with a change of size.
    m_bandHeader->update();
    m_footer->update();
}

void DataGrid::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        m_view->viewport()->update();
}

} // namespace ui
