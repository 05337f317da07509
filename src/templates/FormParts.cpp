/*
 * Creates the queries, grids, bound edits, labels and button panels of the windows and sets their
 * shared look and defaults. The builders keep no state: each returns a raw pointer, and a widget
 * belongs to the parent it was given, so it is deleted with that parent. Grids and button panels
 * are made first, then handed to gridPage(), which moves them onto a new page. The overloads that
 * take a rectangle build on the plain ones and then set the geometry.
 */
#include "FormParts.h"

#include "DataGrid.h"
#include "DataSource.h"
#include "DbEdit.h"
#include "DbLabel.h"
#include "GridColumn.h"
#include "Query.h"
#include "UpdateSql.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace formparts {

// The buttons may have been built with another parent: they become children of the panel, which
// deletes them with itself. The list order is the order from top to bottom, and no entry may be
// null.
QFrame *buttonPanel(const char *name, const QList<QToolButton *> &buttons, QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 0, 0, 0);
    layout->setSpacing(2);
    for (QToolButton *button : buttons) {
        button->setParent(panel);
        layout->addWidget(button);
    }
    // The stretch takes the spare height; without it the buttons would spread out over a tall
    // panel.
    layout->addStretch();
    return panel;
}

QWidget *gridPage(const char *name, ui::DataGrid *grid, QFrame *buttons, QWidget *parent)
{
    auto *page = new QWidget(parent);
    page->setObjectName(QLatin1String(name));
    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    grid->setParent(page);
    buttons->setParent(page);
    // Stretch 1 gives the extra width to the grid, while the button panel stays at its preferred
    // width.
    layout->addWidget(grid, 1);
    layout->addWidget(buttons);
    return page;
}

ui::DataGrid *makeGrid(const char *name, data::DataSource *source, QWidget *parent)
{
    auto *grid = new ui::DataGrid(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setNavigation(ui::DataGrid::Navigation::Cells);
    grid->setDataSource(source);
    return grid;
}

ui::GridColumn *numberColumn(ui::DataGrid *grid, const QString &name, const char *field, int width)
{
    ui::GridColumn *column = grid->addColumn(name, QLatin1String(field), {}, width);
    column->setEditor(ui::GridColumn::Editor::Number);
    column->setAlignment(Qt::AlignRight);
    return column;
}

ui::GridColumn *readOnlyColumn(ui::DataGrid *grid, const QString &name, const char *field, int width)
{
    ui::GridColumn *column = grid->addColumn(name, QLatin1String(field), {}, width);
    column->setReadOnly(true);
    return column;
}

ui::DbEdit *dbEdit(const char *name, const char *field, data::DataSource *source, QWidget *parent)
{
    auto *edit = new ui::DbEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setDataSource(source);
    edit->setDataField(QLatin1String(field));
    return edit;
}

// Vertical centring is added to whatever is passed, so the caller gives just the horizontal flag.
QLabel *label(const char *name, QWidget *parent, Qt::Alignment alignment)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(alignment | Qt::AlignVCenter);
    return l;
}

QLabel *label(const char *name, QWidget *parent, const QRect &geometry)
{
    QLabel *l = label(name, parent);
    l->setGeometry(geometry);
    return l;
}

ui::DbEdit *dbEdit(const char *name, const char *field, data::DataSource *source, QWidget *parent,
                   const QRect &geometry)
{
    ui::DbEdit *edit = dbEdit(name, field, source, parent);
    edit->setGeometry(geometry);
    return edit;
}

ui::DbLabel *dbText(const char *name, const char *field, data::DataSource *source, QWidget *parent,
                    const QRect &geometry)
{
    auto *text = new ui::DbLabel(parent);
    text->setObjectName(QLatin1String(name));
    text->setDataSource(source);
    text->setDataField(QLatin1String(field));
    text->setGeometry(geometry);
    QFont bold = text->font();
    bold.setBold(true);
    text->setFont(bold);
    QPalette navy = text->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    text->setPalette(navy);
    return text;
}

// Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 gives 0.3 and not
// 0.30000000000000004. QString::number ignores the user's locale, so no decimal comma gets into
// the statement.
QString sqlNumber(double value)
{
    return QString::number(value, 'g', 15);
}

data::Query *makeQuery(const char *name, const QStringList &sql, QObject *parent)
{
    auto *query = new data::Query(parent);
    query->setObjectName(QLatin1String(name));
    query->setDatabaseName(QStringLiteral("Data_Base"));
    query->setSql(sql);
    return query;
}

data::UpdateSql *makeUpdates(const char *name, data::Query *query, const QString &table, const QString &key,
                             const QStringList &columns)
{
    auto *updates = data::UpdateSql::forTable(query, table, key, columns);
    updates->setObjectName(QLatin1String(name));
    return updates;
}

void setFormat(data::Query &query, const QStringList &fields, const QString &format)
{
    for (const QString &name : fields)
        query.fieldByName(name).setDisplayFormat(format);
}

bool isEditing(const data::Query *query)
{
    // The null test comes first, so a window may ask before its query exists.
    return query && (query->state() == data::Query::State::Edit || query->state() == data::Query::State::Insert);
}

// A query in insert state is left as it is, so a new record being filled in is not asked to switch
// to edit.
void startEditing(data::Query &query)
{
    if (!isEditing(&query))
        query.edit();
}

} // namespace formparts
