/*
 * Paints the grid's cells, builds the in-place editors and passes their input to the grid. An
 * editor starts in createEditor(), which announces it to the grid, and is filled by
 * setEditorData() through loadEditor(); that keeps the loaded value as a property of the widget,
 * and editorModified() compares against it. Keys and focus losses reach the grid through
 * eventFilter(), and destroyEditor() reports the end. Check boxes have no editor widget:
 * editorEvent() toggles them directly, and it also handles presses on the painted button.
 */
#include "GridDelegate.h"

#include "DataGrid.h"
#include "DataSource.h"
#include "FieldLink.h"
#include "GridColumn.h"
#include "GridModel.h"
#include "GridView.h"
#include "Guard.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace ui {

namespace {

const char loadedProperty[] = "gridLoadedValue";
const QColor gridLine(216, 216, 216);

// Finds the line edit of an editor, which is either the editor itself or the child named "text" in
// a button editor. A drop-down list gives nullptr, which callers use to tell it apart.
QLineEdit *textOf(const QWidget *editor)
{
    if (auto *edit = qobject_cast<QLineEdit *>(const_cast<QWidget *>(editor)))
        return edit;
    return editor->findChild<QLineEdit *>(QStringLiteral("text"));
}

QColor colorOf(const GridStyle &style, const QColor &fallback)
{
    return style.color.value_or(fallback);
}

void drawSunkenText(QPainter *painter, const QRect &cell, const QString &text, Qt::Alignment align)
{
    // Dark lines at the top and left with light ones at the bottom and right make the box look
    // pressed in.
    painter->setPen(QColor(128, 128, 128));
    painter->drawLine(cell.topLeft(), cell.topRight());
    painter->drawLine(cell.topLeft(), cell.bottomLeft());
    painter->setPen(Qt::white);
    painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    painter->drawLine(cell.topRight(), cell.bottomRight());
    painter->setPen(Qt::black);
    const QRect inner = cell.adjusted(3, 0, -3, 0);
    painter->drawText(inner, int((align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter),
                      painter->fontMetrics().elidedText(text, Qt::ElideLeft, inner.width()));
}

} // namespace

GridDelegate::GridDelegate(DataGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

QRect GridDelegate::buttonRect(const QRect &cell)
{
    // The square keeps a pixel free above and below and never exceeds 18: a cell 20 high gives 18,
    // one 16 high gives 14. Painting and the click test both call this with the cell reduced by
    // its grid lines, and must go on doing so to agree on the place.
    const int size = qMin(cell.height() - 2, 18);
    return QRect(cell.right() - size, cell.top() + (cell.height() - size) / 2, size, size);
}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const GridStyleSheet &styles = m_grid->styles();
    const GridModel *model = m_grid->model();
    // The view uses one painter for many cells, so font and pen changes must not leak into the
    // next one.
    painter->save();
    painter->setFont(styles.content.font.value_or(option.font));
    switch (model->kind(index)) {
    case GridModel::RowKind::Group: {
        const bool current = option.state & QStyle::State_Selected;
        const GridStyle &style = current ? styles.selection : styles.group;
        painter->fillRect(option.rect, colorOf(style, Qt::gray));
        painter->setPen(style.textColor.value_or(Qt::black));
        QFont font = painter->font();
        font.setBold(true);
        painter->setFont(font);
        painter->drawText(option.rect.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data().toString());
        break;
    }
    case GridModel::RowKind::GroupFooter: {
        painter->fillRect(option.rect, colorOf(styles.footer, QColor(212, 208, 200)));
        // value() gives nullptr for a column number out of range, which the next line checks.
        GridColumn *column = m_grid->columns().value(index.column());
        if (column && column->groupSummary() != GridColumn::Summary::None)
            drawSunkenText(painter, option.rect.adjusted(1, 2, -2, -3), index.data().toString(),
                           column->alignment());
        break;
    }
    case GridModel::RowKind::Record:
        paintRecord(painter, option, index);
        break;
    }
    painter->restore();
}

void GridDelegate::paintRecord(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const GridStyleSheet &styles = m_grid->styles();
    GridView *view = m_grid->view();
    GridColumn *column = m_grid->columns().value(index.column());
    const bool selected = option.state & QStyle::State_Selected;
    // Selection marks the whole row; the current column then singles out the one focused cell in
    // it.
    const bool focused = selected && view->currentIndex().column() == index.column();
    // An open editor takes the keyboard focus from the view, so editing counts as active too and
    // the row keeps its active colours.
    const bool active = view->hasFocus() || m_grid->isEditing();
    const bool editable = m_grid->canEdit(column);

    GridCellStyle style;
    style.font = painter->font();
    // The focused cell of an editable column is left out of the selection colour, so the user sees
    // where typing goes.
    if (selected && !(focused && editable)) {
        const GridStyle &selection = active ? styles.selection : styles.inactive;
        style.background = colorOf(selection, QColor(10, 36, 106));
        style.text = selection.textColor.value_or(Qt::white);
    } else {
        // Row numbers count within the parent, so the stripes start anew under each group. For the
        // background the column's own colour comes first, then the stripe, then the general
        // content colour, then white.
        const GridStyle &row = index.row() % 2 == 0 ? styles.contentEven : styles.contentOdd;
        style.background = column->color().value_or(colorOf(row, colorOf(styles.content, Qt::white)));
        style.text = styles.content.textColor.value_or(Qt::black);
    }
    if (!(option.state & QStyle::State_Enabled))
        style.text = option.palette.color(QPalette::Disabled, QPalette::Text);
    // Runs after the defaults are set and before anything is drawn, so the handler sees the
    // finished style and can change any part of it.
    if (m_grid->onCustomDrawCell) {
        const GridCell cell{m_grid->model()->record(index), column, selected, focused};
        ui::guarded([&] { m_grid->onCustomDrawCell(cell, style); });
    }

    const QRect rect = option.rect;
    painter->fillRect(rect, style.background);
    painter->setPen(gridLine);
    // Each cell draws just its right and bottom line; the neighbours to the left and above supply
    // the other two.
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->setFont(style.font);

    QRect content = rect.adjusted(3, 0, -3, -1);
    if (column->editor() == GridColumn::Editor::CheckBox) {
        QStyleOptionButton box;
        // Six pixels either side of the centre make 13: with the centre at 50 the box covers 44 to
        // 56.
        box.rect = QRect(rect.center().x() - 6, rect.center().y() - 6, 13, 13);
        box.state = (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off)
                  | (option.state & QStyle::State_Enabled);
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter);
    } else {
        // The button is painted in the selected row alone, and editorEvent() accepts presses on it
        // in the current row alone.
        if (column->editor() == GridColumn::Editor::Button && selected) {
            const QRect button = buttonRect(rect.adjusted(0, 0, -1, -1));
            painter->fillRect(button, QColor(236, 233, 216));
            painter->setPen(QColor(128, 128, 128));
            painter->drawRect(button.adjusted(0, 0, -1, -1));
            painter->setPen(Qt::black);
            painter->drawText(button, Qt::AlignCenter, QStringLiteral("…"));
            // Shortens the text area so that the text is elided before the button instead of
            // running under it.
            content.setRight(button.left() - 2);
        }
        painter->setPen(style.text);
        const Qt::Alignment align = (column->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
        painter->drawText(content, int(align),
                          painter->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight,
                                                            content.width()));
    }
    if (focused && active) {
        QStyleOptionFocusRect frame;
        frame.rect = rect.adjusted(1, 1, -2, -2);
        frame.backgroundColor = style.background;
        QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, painter);
    }
}

QSize GridDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QFontMetrics metrics(m_grid->styles().content.font.value_or(option.font));
    const GridColumn *column = m_grid->columns().value(index.column());
    // A check box column needs a fixed width, as its text is not drawn.
    const int width = column && column->editor() == GridColumn::Editor::CheckBox
                          ? 24
                          : metrics.horizontalAdvance(index.data().toString()) + 10;
    return QSize(width, metrics.height() + 6);
}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    GridColumn *column = m_grid->columns().value(index.column());
    // Group and footer rows cannot be edited; returning nullptr tells the view to open no editor.
    if (!column || m_grid->model()->kind(index) != GridModel::RowKind::Record)
        return nullptr;
    QWidget *editor = nullptr;
    switch (column->editor()) {
    case GridColumn::Editor::CheckBox:
        return nullptr;
    case GridColumn::Editor::LookupList: {
        auto *list = new QComboBox(parent);
        list->setObjectName(QStringLiteral("listEditor"));
        data::Query *source = column->lookupSource() ? column->lookupSource()->dataSet() : nullptr;
        // With a closed list or an unknown field name the drop-down opens empty. Each item shows
        // the text and carries the key as its data, which editorValue() returns.
        if (source && source->isActive()) {
            const int key = source->fieldIndex(column->lookupKeyField());
            const int text = source->fieldIndex(column->lookupListField());
            if (key >= 0 && text >= 0)
                for (int row = 0; row < source->rowCount(); ++row)
                    list->addItem(source->field(text).displayText(source->value(row, text)),
                                  source->value(row, key));
        }
        // activated comes from the user's choice and not from setCurrentIndex(), so loading the
        // editor posts nothing. The row is posted only after postEditor() has returned true for
        // the chosen value.
        connect(list, &QComboBox::activated, this, [grid = m_grid, column] {
            ui::guarded([&] {
                if (column->postOnChoose() && grid->postEditor() && grid->query())
                    grid->query()->post();
            });
        });
        editor = list;
        break;
    }
    case GridColumn::Editor::Button: {
        auto *box = new QWidget(parent);
        box->setObjectName(QStringLiteral("buttonEditor"));
        box->setAutoFillBackground(true);
        auto *text = new QLineEdit(box);
        text->setObjectName(QStringLiteral("text"));
        text->setFrame(false);
        auto *button = new QToolButton(box);
        button->setObjectName(QStringLiteral("button"));
        button->setText(QStringLiteral("…"));
        // Keeps the focus in the text when the button is clicked, so the click itself causes no
        // focus loss of the editor.
        button->setFocusPolicy(Qt::NoFocus);
        auto *layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(text, 1);
        layout->addWidget(button);
        // Focus given to the box goes on to the line edit, so typing can start at once.
        box->setFocusProxy(text);
        // Keys and focus changes arrive at the inner line edit, not at the box, so it needs the
        // filter itself. The cast is there because this method is const.
        text->installEventFilter(const_cast<GridDelegate *>(this));
        connect(button, &QToolButton::clicked, m_grid, [grid = m_grid] { ui::guarded([grid] { grid->pressButton(); }); });
        editor = box;
        break;
    }
    case GridColumn::Editor::Text:
    case GridColumn::Editor::Number: {
        auto *edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("textEditor"));
        edit->setFrame(false);
        editor = edit;
        break;
    }
    }
    if (QLineEdit *text = textOf(editor)) {
        text->setAlignment((column->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
        if (column->upperCase())
            connect(text, &QLineEdit::textEdited, text, [text](const QString &typed) {
                // setText() moves the caret to the end, so it is put back: a "b" typed between "A"
                // and "C" gives "ABC" with the caret still at 2. setText() does not emit
                // textEdited, so this does not call itself.
                const int caret = text->cursorPosition();
                text->setText(typed.toUpper());
                text->setCursorPosition(caret);
            });
    }
    editor->setFont(m_grid->styles().content.font.value_or(editor->font()));
    m_grid->editorOpened(editor, index);
    return editor;
}

// A list yields the key of its item, or a null value when none is chosen. Text editors yield the
// typed text as a string, for number columns too; no conversion happens here.
QVariant GridDelegate::editorValue(const QWidget *editor)
{
    if (auto *list = qobject_cast<const QComboBox *>(editor))
        return list->currentIndex() >= 0 ? list->currentData() : QVariant();
    const QLineEdit *text = textOf(editor);
    return text ? QVariant(text->text()) : QVariant();
}

void GridDelegate::loadEditor(QWidget *editor, const QVariant &value)
{
    if (auto *list = qobject_cast<QComboBox *>(editor)) {
        int found = -1;
        // The first matching item wins. A null value skips the loop, leaving -1, which shows no
        // item.
        for (int i = 0; i < list->count() && found < 0 && !value.isNull(); ++i) {
            const QVariant key = list->itemData(i);
            bool a = false, b = false;
            const double x = key.toDouble(&a), y = value.toDouble(&b);
            // Keys compare as numbers when both sides convert, so key 7 matches the text "7.0";
            // otherwise their texts are compared, as for "A1".
            if ((a && b) ? x == y : key.toString() == value.toString())
                found = i;
        }
        list->setCurrentIndex(found);
    } else if (QLineEdit *text = textOf(editor)) {
        text->setText(value.toString());
    }
    // Reads the value back from the widget instead of keeping the argument, so that
    // editorModified() compares two values of the same form, for instance text with text.
    editor->setProperty(loadedProperty, editorValue(editor));
}

bool GridDelegate::editorModified(const QWidget *editor)
{
    return editorValue(editor) != editor->property(loadedProperty);
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // The row's data change while the user types (the record starts editing,
    // another field is set): what was typed stays.
    if (editor->property(loadedProperty).isValid() && editorModified(editor))
        return;
    GridColumn *column = m_grid->columns().value(index.column());
    const QVariant value = index.data(Qt::EditRole);
    // A list needs the raw key to find its item. A text editor gets the field's editing text, or
    // the raw value when the column has no open field.
    if (qobject_cast<QComboBox *>(editor) || !column->field())
        loadEditor(editor, value);
    else
        loadEditor(editor, FieldLink::editText(*column->field(), value));
}

void GridDelegate::setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const
{
    // The grid stores the editor's value itself (commitEditor), so that a
    // refused value keeps the editor open; nothing is written here.
}

void GridDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // Leaves the grid lines at the right and bottom of the cell visible.
    editor->setGeometry(option.rect.adjusted(0, 0, -1, -1));
}

void GridDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    // The grid is told first, while the widget still exists.
    m_grid->editorClosed(editor);
    QStyledItemDelegate::destroyEditor(editor, index);
}

bool GridDelegate::eventFilter(QObject *object, QEvent *event)
{
    // Must stay the first check: events can still arrive while the grid is being torn down, and
    // its editor must not be asked for then.
    if (m_grid->isDestroying())
        return false;
    QWidget *editor = m_grid->editor();
    auto *widget = qobject_cast<QWidget *>(object);
    // Handles events of the open editor and its children. The base class filter is not called on
    // any path, so its own handling of Tab, Enter and focus loss does not apply and the grid
    // decides instead.
    if (!editor || !widget || (widget != editor && !editor->isAncestorOf(widget)))
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Esc belongs to the editor, not to the window's shortcuts.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            // Accepting the override makes Qt deliver Esc as a normal key press, which then
            // reaches editorKey() below.
            event->accept();
            return true;
        }
        return false;
    case QEvent::KeyPress: {
        // Stays false unless editorKey() reports the key as used; the widget then processes the
        // key itself.
        bool handled = false;
        ui::guarded([&] { handled = m_grid->editorKey(static_cast<QKeyEvent *>(event)); });
        return handled;
    }
    case QEvent::FocusOut:
        m_grid->editorFocusLost(static_cast<QFocusEvent *>(event));
        // The line edit must still see its focus loss, so the event is passed on.
        return false;
    default:
        return false;
    }
}

bool GridDelegate::editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                               const QModelIndex &index)
{
    if (m_grid->model()->kind(index) != GridModel::RowKind::Record)
        return false;
    GridColumn *column = m_grid->columns().value(index.column());
    if (!column)
        return false;
    // Null for key events, which is why the mouse tests below check it first.
    const auto *mouse = dynamic_cast<QMouseEvent *>(event);
    if (column->editor() == GridColumn::Editor::CheckBox && m_grid->canEdit(column)) {
        const bool click = event->type() == QEvent::MouseButtonRelease && mouse
                        && mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint());
        const bool space = event->type() == QEvent::KeyPress
                        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space;
        if (click || space) {
            m_grid->toggleCheck(index);
            return true;
        }
        // A double click is consumed without toggling, since the mouse releases already do that;
        // other events go on to the view.
        return event->type() == QEvent::MouseButtonDblClick;
    }
    // Row numbers repeat under different parents, so both row and parent must match the current
    // cell. The column may differ, and is focused before the button action runs.
    if (column->editor() == GridColumn::Editor::Button && event->type() == QEvent::MouseButtonPress && mouse
        && index.row() == m_grid->view()->currentIndex().row() && index.parent() == m_grid->view()->currentIndex().parent()
        && buttonRect(option.rect.adjusted(0, 0, -1, -1)).contains(mouse->position().toPoint())) {
        m_grid->setFocusedColumn(column);
        ui::guarded([this] { m_grid->pressButton(); });
        return true;
    }
    return false;
}

} // namespace ui
