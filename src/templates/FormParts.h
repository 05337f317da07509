#pragma once
// Small builders the windows share: named queries on the module's database,
// table writes, grids with their columns, bound edits, labels and the panel
// of buttons beside a grid. Every control gets its object name.

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

class QFrame;
class QLabel;
class QObject;
class QRect;
class QToolButton;
class QWidget;

namespace data {
class DataSource;
class Query;
class UpdateSql;
}
namespace ui {
class DataGrid;
class DbEdit;
class DbLabel;
class GridColumn;
}

namespace formparts {

//! A query on the module's database ("Data_Base").
data::Query *makeQuery(const char *name, const QStringList &sql, QObject *parent);
//! Cached updates through an update object writing one table by its key.
data::UpdateSql *makeUpdates(const char *name, data::Query *query, const QString &table, const QString &key,
                             const QStringList &columns);
//! The display format of several fields.
void setFormat(data::Query &query, const QStringList &fields, const QString &format);
//! A number as statement text (for the statements the lookups take): plain
//! digits, a point for decimals.
QString sqlNumber(double value);
//! Whether a query is in edit or insert state (false for none).
bool isEditing(const data::Query *query);
//! Puts a query into editing (a lookup result arrives while it browses).
void startEditing(data::Query &query);

//! The panel of buttons at the right of a grid, stacked from the top.
QFrame *buttonPanel(const char *name, const QList<QToolButton *> &buttons, QWidget *parent);
//! A page holding a grid with its button panel at the right.
QWidget *gridPage(const char *name, ui::DataGrid *grid, QFrame *buttons, QWidget *parent);
//! A grid moving by cells over a data source.
ui::DataGrid *makeGrid(const char *name, data::DataSource *source, QWidget *parent);
//! A right-aligned number column; captions are set when the window translates itself.
ui::GridColumn *numberColumn(ui::DataGrid *grid, const QString &name, const char *field, int width = 70);
ui::GridColumn *readOnlyColumn(ui::DataGrid *grid, const QString &name, const char *field, int width);
ui::DbEdit *dbEdit(const char *name, const char *field, data::DataSource *source, QWidget *parent);
//! A label whose text the window sets when it translates itself.
QLabel *label(const char *name, QWidget *parent, Qt::Alignment alignment = Qt::AlignLeft);
//! The same two, placed at fixed coordinates.
QLabel *label(const char *name, QWidget *parent, const QRect &geometry);
ui::DbEdit *dbEdit(const char *name, const char *field, data::DataSource *source, QWidget *parent,
                   const QRect &geometry);
//! A field's text in bold navy, as the windows show the description of the
//! code typed beside it.
ui::DbLabel *dbText(const char *name, const char *field, data::DataSource *source, QWidget *parent,
                    const QRect &geometry);

} // namespace formparts
