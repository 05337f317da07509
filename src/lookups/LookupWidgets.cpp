/*
 * Creates the grid and the two context menus for lookup dialogs. Every object is a child of the
 * dialog, and the menu items start without text, so the dialog has to set their captions and
 * connect their actions.
 */
#include "LookupWidgets.h"

#include "DataGrid.h"

#include <QAction>
#include <QMenu>

namespace lookup {

namespace {

// Changes a copy of the grid's styles and sets it back, so the other styles survive. Without a
// header font of its own, the grid's font is the base.
void boldTitles(ui::DataGrid *grid)
{
    ui::GridStyleSheet styles = grid->styles();
    QFont titles = styles.header.font.value_or(grid->font());
    titles.setBold(true);
    styles.header.font = titles;
    grid->setStyles(styles);
}

QAction *item(QMenu *menu, const char *name)
{
    QAction *action = menu->addAction(QString());
    action->setObjectName(QLatin1String(name));
    return action;
}

} // namespace

ui::DataGrid *rowsGrid(QWidget *dialog, data::DataSource *rows)
{
    auto *grid = new ui::DataGrid(dialog);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setReadOnly(true);
    grid->setLocalSorting(false);
    boldTitles(grid);
    grid->setDataSource(rows);
    return grid;
}

ChoiceMenu choiceMenu(QWidget *dialog)
{
    ChoiceMenu m;
    m.menu = new QMenu(dialog);
    m.menu->setObjectName(QStringLiteral("PopupMenu1"));
    m.search = item(m.menu, "Pesquisar1");
    m.search->setShortcut(Qt::Key_F3);
    m.divider = m.menu->addSeparator();
    m.divider->setObjectName(QStringLiteral("N1"));
    m.ok = item(m.menu, "OK1");
    m.ok->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    m.cancel = item(m.menu, "Cancela1");
    m.cancel->setShortcut(Qt::Key_Escape);
    // Adding the actions to the dialog makes F3, Enter and Escape work while the menu is closed.
    dialog->addActions({m.search, m.ok, m.cancel});
    dialog->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(dialog, &QWidget::customContextMenuRequested, m.menu,
                     [dialog, menu = m.menu](const QPoint &at) { menu->popup(dialog->mapToGlobal(at)); });
    return m;
}

SearchMenu searchMenu(QWidget *dialog, QWidget *control, const QString &itemName)
{
    SearchMenu m;
    m.menu = new QMenu(dialog);
    m.menu->setObjectName(QStringLiteral("PopupMenu2"));
    m.item = m.menu->addAction(QString());
    m.item->setObjectName(itemName);
    // This action belongs to the menu alone and is not added to the control, so the key does not
    // trigger it from there; TF_PesquisaGlobal5Report handles Enter in its event filter.
    m.item->setShortcut(Qt::Key_Return);
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(control, &QWidget::customContextMenuRequested, m.menu,
                     [control, menu = m.menu](const QPoint &at) { menu->popup(control->mapToGlobal(at)); });
    return m;
}

} // namespace lookup
