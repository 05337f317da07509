#pragma once
// Controls the lookup dialogs share: their grid of rows and their two
// context menus.

#include <QString>

class QAction;
class QMenu;
class QWidget;
namespace data { class DataSource; }
namespace ui { class DataGrid; }

namespace lookup {

//! "DBGrid1": the rows, read-only, with bold titles; a title click is left to
//! the dialog, which orders the statement instead of the rows in memory.
ui::DataGrid *rowsGrid(QWidget *dialog, data::DataSource *rows);

//! "PopupMenu1": "Pesquisar1" (F3), the divider "N1", "OK1" (Enter) and
//! "Cancela1" (Esc). The dialog takes the three shortcuts wherever the focus
//! is, and a right click on the dialog opens the menu. Texts are set by the
//! dialog's retranslation.
struct ChoiceMenu {
    QMenu *menu;
    QAction *search;
    QAction *divider;
    QAction *ok;
    QAction *cancel;
};
ChoiceMenu choiceMenu(QWidget *dialog);

//! "PopupMenu2": one item, named itemName, with Enter shown as its shortcut;
//! a right click on the control opens it.
struct SearchMenu {
    QMenu *menu;
    QAction *item;
};
SearchMenu searchMenu(QWidget *dialog, QWidget *control, const QString &itemName);

} // namespace lookup
