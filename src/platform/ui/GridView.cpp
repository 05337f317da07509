/*
 * Ties the tree view's keys, clicks and current cell to the grid's editing and its query. A key
 * goes to the grid first and to the tree view only if the grid leaves it; a move of the current
 * cell first commits an open editor, then tells the query. Moves made through setCurrentQuietly()
 * raise m_reverting, so currentChanged() neither commits nor syncs for them.
 */
#include "GridView.h"

#include "DataGrid.h"
#include "GridLocalizer.h"
#include "GridModel.h"
#include "Guard.h"
#include "Query.h"

#include <QKeyEvent>
#include <QPainter>

namespace ui {

GridView::GridView(DataGrid *grid) : QTreeView(grid), m_grid(grid)
{
    setObjectName(QStringLiteral("view"));
    // Lets the view measure one row and use that height for every row, so rows must not differ in
    // height.
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    setItemsExpandable(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);
    setIndentation(16);
    setAllColumnsShowFocus(true);
}

void GridView::finishEditor(QWidget *editor, bool revert)
{
    closeEditor(editor, revert ? QAbstractItemDelegate::RevertModelCache : QAbstractItemDelegate::NoHint);
}

void GridView::setCurrentQuietly(const QModelIndex &index)
{
    // The old value is put back rather than false, so a quiet move nested in another leaves the
    // flag raised for the outer one.
    const bool was = m_reverting;
    m_reverting = true;
    if (index.isValid())
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect
                                                     | QItemSelectionModel::Rows);
    else
        selectionModel()->clear();
    m_reverting = was;
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    // Stays false when gridKey() throws, so the tree view then still gets the key.
    bool handled = false;
    ui::guarded([&] { handled = m_grid->gridKey(event); });
    if (!handled)
        QTreeView::keyPressEvent(event);
}

void GridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (!m_reverting && m_grid->isEditing() && current != previous) {
        // Fetched before the commit because both outcomes need it: a refused commit gives it the
        // focus back, a successful one closes it. On refusal the quiet move back re-enters this
        // method with m_reverting set, and the early return keeps the query on its record.
        QWidget *editor = m_grid->editor();
        if (!m_grid->commitEditor()) {
            setCurrentQuietly(previous);
            editor->setFocus();
            return;
        }
        finishEditor(editor, false);
    }
    QTreeView::currentChanged(current, previous);
    if (!m_reverting)
        m_grid->syncToQuery(current, previous);
    viewport()->update();
}

void GridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeView::mouseDoubleClickEvent(event);
    // Looked up after the base class has handled the click, which may have expanded or collapsed a
    // group.
    const QModelIndex at = indexAt(event->position().toPoint());
    if (at.isValid() && m_grid->model()->kind(at) == GridModel::RowKind::Record)
        ui::guarded([this] { Q_EMIT m_grid->doubleClicked(); });
}

void GridView::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    const GridStyleSheet &styles = m_grid->styles();
    const bool group = m_grid->model()->kind(index) == GridModel::RowKind::Group;
    painter->fillRect(rect, group ? styles.group.color.value_or(Qt::gray)
                                  : styles.content.color.value_or(Qt::white));
    if (!group)
        return;
    const int size = 9;
    // The innermost indentation step, next to the cell text. With rect.right() 31 and an
    // indentation of 16 it spans x 16 to 31, its centre is 23 and the 9 pixel box runs from 19 to
    // 27.
    const QRect last(rect.right() - indentation() + 1, rect.top(), indentation(), rect.height());
    const QRect box(last.center().x() - size / 2, last.center().y() - size / 2, size, size);
    painter->save();
    painter->fillRect(box, Qt::white);
    painter->setPen(QColor(128, 128, 128));
    painter->drawRect(box.adjusted(0, 0, -1, -1));
    painter->setPen(Qt::black);
    const QPoint c = box.center();
    painter->drawLine(c.x() - 2, c.y(), c.x() + 2, c.y());
    // The upright stroke turns the minus of an expanded group into the plus of a collapsed one.
    if (!isExpanded(index))
        painter->drawLine(c.x(), c.y() - 2, c.x(), c.y() + 2);
    painter->restore();
}

void GridView::paintEvent(QPaintEvent *event)
{
    // The base class paints first, so its painter on the viewport is finished before the second
    // one opens and the text lands on top.
    QTreeView::paintEvent(event);
    if (model() && model()->rowCount() == 0) {
        QPainter painter(viewport());
        painter.setPen(QColor(128, 128, 128));
        painter.drawText(viewport()->rect().adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                         GridLocalizer::text(GridLocalizer::NoDataToDisplay));
    }
}

void GridView::focusInEvent(QFocusEvent *event)
{
    QTreeView::focusInEvent(event);
    viewport()->update();
}

void GridView::focusOutEvent(QFocusEvent *event)
{
    QTreeView::focusOutEvent(event);
    viewport()->update();
}

void GridView::resizeEvent(QResizeEvent *event)
{
    QTreeView::resizeEvent(event);
    if (m_grid->autoWidth())
        m_grid->applyAutoWidth();
    // A grid scrolled while its page was hidden (and its view tiny) shows the
    // current row with its group headings once it gets its real height.
    if (event->size().height() != event->oldSize().height() && m_grid->model()->isGrouped())
        m_grid->reveal(currentIndex());
}

bool GridView::event(QEvent *event)
{
    // Esc cancels a record being edited before the window's shortcuts see it.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        const data::Query *query = m_grid->query();
        if (query && (query->state() == data::Query::State::Edit || query->state() == data::Query::State::Insert)) {
            // Accepting the override makes Qt deliver Esc as an ordinary key press, which reaches
            // gridKey() through keyPressEvent(). In other query states the key stays available to
            // shortcuts.
            event->accept();
            return true;
        }
    }
    return QTreeView::event(event);
}

} // namespace ui
