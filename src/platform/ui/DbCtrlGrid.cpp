/*
 * Draws a window of records over a data set with one set of real controls. The panel is moved onto
 * the current record's slot, and paintEvent() paints the other visible records with the style,
 * reading their values straight from the query. Signals of the data source lead to refresh(),
 * which works out the first visible record, the scroll bar and the panel's place. Scroll bar moves
 * lead to scrolled(), which takes over the new top without pulling the current record into view.
 * Both set m_top, from which painting and hit testing derive record numbers.
 */
#include "DbCtrlGrid.h"

#include "DataSource.h"
#include "DbComboBox.h"
#include "DbEdit.h"
#include "Guard.h"
#include "Query.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QWheelEvent>

namespace ui {

DbCtrlGrid::DbCtrlGrid(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("panel"));
    m_panel->setAutoFillBackground(true);
    m_scroll = new QScrollBar(Qt::Vertical, this);
    connect(m_scroll, &QScrollBar::valueChanged, this, &DbCtrlGrid::scrolled);
    // Comes last because it reaches setPanelSize(), which needs both the panel and the scroll bar.
    setRowCount(m_rowCount);
}

void DbCtrlGrid::setDataSource(data::DataSource *source)
{
    // The old source's signals must be cut first, or it would go on refreshing the grid after
    // being replaced.
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_source = source;
    if (source) {
        const auto update = [this] { refresh(); };
        m_connections << connect(source, &data::DataSource::dataSetChanged, this, update)
                      << connect(source, &data::DataSource::currentChanged, this, update)
                      << connect(source, &data::DataSource::rowInserted, this, update)
                      << connect(source, &data::DataSource::rowRemoved, this, update)
                      << connect(source, &data::DataSource::rowChanged, this, update)
                      << connect(source, &data::DataSource::stateChanged, this, update);
    }
    refresh();
}

void DbCtrlGrid::setRowCount(int rows)
{
    m_rowCount = std::max(1, rows);
    setPanelSize(m_panelSize);
}

// The grid's fixed size follows from panel size and row count, so setRowCount() comes through here
// too. With the initial 200 by 72 panels and 3 rows, the panels take 200 by 216 pixels, to which
// the scroll bar's width and the frame are added.
void DbCtrlGrid::setPanelSize(const QSize &size)
{
    m_panelSize = size;
    m_panel->resize(size);
    const int frame = frameWidth();
    const int bar = m_scroll->sizeHint().width();
    setFixedSize(size.width() + bar + 2 * frame, size.height() * m_rowCount + 2 * frame);
    m_scroll->setGeometry(frame + size.width(), frame, bar, size.height() * m_rowCount);
    refresh();
}

data::Query *DbCtrlGrid::query() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

int DbCtrlGrid::recordAt(const QPoint &point) const
{
    const data::Query *q = query();
    const QRect panels(frameWidth(), frameWidth(), m_panelSize.width(), m_panelSize.height() * m_rowCount);
    if (!q || !q->isActive() || !panels.contains(point))
        return -1;
    // With m_top 4, panels 72 high and a point 100 pixels below the frame, 100 / 72 gives slot 1
    // and so record 5. Slots past the last record give -1.
    const int record = m_top + (point.y() - frameWidth()) / m_panelSize.height();
    return record < q->rowCount() ? record : -1;
}

void DbCtrlGrid::refresh()
{
    const data::Query *q = query();
    const int records = q && q->isActive() ? q->rowCount() : 0;
    const int current = q && q->isActive() ? q->currentRow() : -1;
    // The current record stays in sight.
    int top = std::clamp(m_top, 0, std::max(0, records - m_rowCount));
    // With 10 records and 3 panels, top is at most 7. Current record 2 with top 5 moves top to 2;
    // current record 9 with top 5 moves it to 7.
    if (current >= 0 && current < top)
        top = current;
    else if (current >= top + m_rowCount)
        top = current - m_rowCount + 1;
    m_top = top;
    {
        // Without the block, setRange() and setValue() could call scrolled() in the middle of this
        // update.
        const QSignalBlocker blocker(m_scroll);
        m_scroll->setRange(0, std::max(0, records - m_rowCount));
        m_scroll->setPageStep(m_rowCount);
        m_scroll->setValue(m_top);
    }
    const bool shown = current >= m_top && current < m_top + m_rowCount;
    m_panel->setVisible(shown);
    if (shown)
        m_panel->move(frameWidth(), frameWidth() + (current - m_top) * m_panelSize.height());
    update();
}

void DbCtrlGrid::scrolled(int top)
{
    m_top = top;
    const data::Query *q = query();
    const int current = q && q->isActive() ? q->currentRow() : -1;
    const bool shown = current >= m_top && current < m_top + m_rowCount;
    // The current record may be scrolled out of sight: the live panel is then hidden until
    // scrolling back or the next refresh() brings it into view.
    m_panel->setVisible(shown);
    if (shown)
        m_panel->move(frameWidth(), frameWidth() + (current - m_top) * m_panelSize.height());
    update();
}

void DbCtrlGrid::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    const data::Query *q = query();
    if (!q || !q->isActive())
        return;
    QPainter painter(this);
    for (int i = 0; i < m_rowCount; ++i) {
        const int record = m_top + i;
        if (record >= q->rowCount())
            break;
        const QRect area(frameWidth(), frameWidth() + i * m_panelSize.height(), m_panelSize.width(),
                         m_panelSize.height());
        // The live panel already covers the current record's slot.
        if (record != q->currentRow())
            paintRecord(painter, record, area);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(area.bottomLeft(), area.bottomRight());
    }
}

// Another record's panel: every data-aware control of the live panel drawn
// in its place with that record's value.
void DbCtrlGrid::paintRecord(QPainter &painter, int record, const QRect &area)
{
    const data::Query *q = query();
    for (QWidget *child : m_panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // Tested against the panel, as isVisible() would be false for every child while the panel
        // itself is hidden.
        if (!child->isVisibleTo(m_panel))
            continue;
        QString field;
        auto *combo = qobject_cast<DbComboBox *>(child);
        auto *edit = qobject_cast<DbEdit *>(child);
        if (combo)
            field = combo->dataField();
        else if (edit)
            field = edit->dataField();
        else
            continue;
        // A control whose field isn't in the query is still drawn, with empty text.
        const int column = q->fieldIndex(field);
        const QString text = column < 0 ? QString() : q->field(column).displayText(q->value(record, column));
        const QRect rect = child->geometry().translated(area.topLeft());
        painter.save();
        painter.translate(rect.topLeft());
        const QRect local(QPoint(0, 0), rect.size());
        if (combo) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.rect = local;
            // initFrom() copies the live control's state, so a focused control would otherwise
            // look focused in every painted record.
            option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
            option.currentText = text;
            painter.setFont(combo->font());
            style()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, combo);
            style()->drawControl(QStyle::CE_ComboBoxLabel, &option, &painter, combo);
        } else {
            QStyleOptionFrame option;
            option.initFrom(edit);
            option.rect = local;
            option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
            option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
            style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, edit);
            painter.setFont(edit->font());
            painter.setPen(edit->palette().color(QPalette::Text));
            painter.drawText(local.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
        }
        painter.restore();
    }
}

void DbCtrlGrid::mousePressEvent(QMouseEvent *event)
{
    const int record = recordAt(event->position().toPoint());
    data::Query *q = query();
    if (record >= 0 && q && record != q->currentRow())
        ui::guarded([&] { q->setCurrentRow(record); });
    QFrame::mousePressEvent(event);
}

void DbCtrlGrid::wheelEvent(QWheelEvent *event)
{
    // A delta of 240 gives 2 steps back towards the first record; setValue() holds the result
    // within the range and scrolled() does the rest.
    const int steps = event->angleDelta().y() / 120;
    m_scroll->setValue(m_scroll->value() - steps);
    event->accept();
}

} // namespace ui
