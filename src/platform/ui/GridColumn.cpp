/*
 * Holds the settings of one grid column and resolves its field and lookup texts on demand. The
 * setters defined here emit changed(), even when the value stays the same. A lookup column keeps a
 * table from key text to shown text: lookupText() fills it on first use, and signals of the list
 * source drop it through invalidateLookup().
 */
#include "GridColumn.h"

#include "DataGrid.h"
#include "DataSource.h"
#include "Field.h"

namespace ui {

namespace {

QString keyText(const QVariant &key)
{
    switch (key.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(key.toDouble(), 'g', 15);
    default:
        return key.toString();
    }
}

} // namespace

GridColumn::GridColumn(const QString &name, DataGrid *grid) : QObject(grid), m_grid(grid)
{
    setObjectName(name);
}

int GridColumn::index() const
{
    // Searched on each call, so it follows changes in the column order; -1 when the grid does not
    // list the column. The cast is needed because the list holds non-const pointers.
    return int(m_grid->columns().indexOf(const_cast<GridColumn *>(this)));
}

void GridColumn::setCaption(const QString &caption)
{
    m_caption = caption;
    Q_EMIT changed();
}

void GridColumn::setFieldName(const QString &name)
{
    m_fieldName = name;
    Q_EMIT changed();
}

data::Field *GridColumn::field() const
{
    data::Query *query = m_grid->query();
    // A closed data set gives nullptr, so callers must check the result.
    return query && query->isActive() ? query->findField(m_fieldName) : nullptr;
}

void GridColumn::setWidth(int width)
{
    m_width = width;
    Q_EMIT changed();
}

void GridColumn::setVisible(bool visible)
{
    m_visible = visible;
    Q_EMIT changed();
}

void GridColumn::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    Q_EMIT changed();
}

Qt::Alignment GridColumn::alignment() const
{
    if (m_alignment)
        return *m_alignment;
    // a lookup column shows the list's text, not the number behind it
    const data::Field *bound = field();
    return bound && bound->dataType() == data::FieldType::Float && !m_lookupSource ? Qt::AlignRight : Qt::AlignLeft;
}

void GridColumn::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    Q_EMIT changed();
}

void GridColumn::setHeaderAlignment(Qt::Alignment alignment)
{
    m_headerAlignment = alignment;
    Q_EMIT changed();
}

void GridColumn::setDisplayFormat(const QString &format)
{
    m_displayFormat = format;
    Q_EMIT changed();
}

void GridColumn::setColor(const QColor &color)
{
    m_color = color;
    Q_EMIT changed();
}

void GridColumn::setEditor(Editor editor)
{
    m_editor = editor;
    Q_EMIT changed();
}

void GridColumn::setLookup(data::DataSource *list, const QString &keyField, const QString &listField)
{
    // Drops the connections to the former list; otherwise its changes would still invalidate a
    // table built from the new one.
    if (m_lookupSource)
        disconnect(m_lookupSource, nullptr, this, nullptr);
    m_lookupSource = list;
    m_lookupKey = keyField;
    m_lookupList = listField;
    m_editor = Editor::LookupList;
    if (list) {
        connect(list, &data::DataSource::dataSetChanged, this, &GridColumn::invalidateLookup);
        connect(list, &data::DataSource::rowInserted, this, &GridColumn::invalidateLookup);
        connect(list, &data::DataSource::rowRemoved, this, &GridColumn::invalidateLookup);
        connect(list, &data::DataSource::rowChanged, this, &GridColumn::invalidateLookup);
    }
    invalidateLookup();
}

void GridColumn::invalidateLookup()
{
    // The table is rebuilt by the next lookupText() call, not here, so a run of row changes costs
    // no repeated reading of the list.
    m_lookupTexts.reset();
    Q_EMIT changed();
}

QString GridColumn::lookupText(const QVariant &key) const
{
    if (key.isNull())
        return {};
    if (!m_lookupTexts) {
        // Created before the list is checked: with a closed list or an unknown field the table
        // stays empty and is not tried again until it is invalidated.
        m_lookupTexts.emplace();
        data::Query *list = m_lookupSource ? m_lookupSource->dataSet() : nullptr;
        if (list && list->isActive()) {
            const int keyAt = list->fieldIndex(m_lookupKey);
            const int textAt = list->fieldIndex(m_lookupList);
            if (keyAt >= 0 && textAt >= 0) {
                const data::Field &textField = list->field(textAt);
                // Inserting a key again replaces its text, hence the walk from the last row: with
                // the same key in rows 4 and 0, row 0 is inserted later and stays.
                for (int row = list->rowCount() - 1; row >= 0; --row) // the first row of a key wins
                    m_lookupTexts->insert(keyText(list->value(row, keyAt)),
                                          textField.displayText(list->value(row, textAt)));
            }
        }
    }
    // A key that no row has gives an empty text.
    return m_lookupTexts->value(keyText(key));
}

void GridColumn::setCheckValues(const QString &checked, const QString &unchecked)
{
    m_checked = checked;
    m_unchecked = unchecked;
    // Setting the values also turns the column into a check box column.
    m_editor = Editor::CheckBox;
    Q_EMIT changed();
}

void GridColumn::setBand(int band)
{
    m_band = band;
    Q_EMIT changed();
}

void GridColumn::setGroupIndex(int index)
{
    m_groupIndex = index;
    Q_EMIT changed();
}

void GridColumn::setSortOrder(Sort order)
{
    m_sort = order;
    Q_EMIT changed();
}

void GridColumn::setFooterSummary(Summary kind, const QString &format)
{
    m_footer = kind;
    m_footerFormat = format;
    Q_EMIT changed();
}

void GridColumn::setGroupSummary(Summary kind, const QString &format)
{
    m_groupFooter = kind;
    m_groupFooterFormat = format;
    Q_EMIT changed();
}

} // namespace ui
