#pragma once
// One column of a DataGrid: caption, bound field, width, visibility, editing
// rights, alignment, display format, editor kind (text, number, drop-down
// list keyed on another data set, text with a lookup button, check box),
// colour, band, grouping, sorting and the summaries of the footers.

#include "DataSource.h"

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <optional>


namespace ui {

class DataGrid;

class GridColumn : public QObject {
    Q_OBJECT
public:
    enum class Editor { Text, Number, LookupList, Button, CheckBox };
    enum class Summary { None, Sum, Count };
    enum class Sort { None, Ascending, Descending };

    GridColumn(const QString &name, DataGrid *grid);

    DataGrid *grid() const { return m_grid; }
    //! Position among the grid's columns.
    int index() const;

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    QString fieldName() const { return m_fieldName; }
    void setFieldName(const QString &name);
    //! The bound field of the open data set; nullptr when there is none.
    data::Field *field() const;

    int width() const { return m_width; }
    void setWidth(int width);
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

    //! The alignment set, or by default right for numbers (not for lookup
    //! columns, which show a text) and left for the rest.
    Qt::Alignment alignment() const;
    void setAlignment(Qt::Alignment alignment);
    Qt::Alignment headerAlignment() const { return m_headerAlignment; }
    void setHeaderAlignment(Qt::Alignment alignment);
    //! Number pattern (data::formatFloat); empty uses the field's display text.
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format);
    //! Background of the column's cells (the editable-cell colour); unset by default.
    std::optional<QColor> color() const { return m_color; }
    void setColor(const QColor &color);
    //! Typed letters become capitals.
    bool upperCase() const { return m_upperCase; }
    void setUpperCase(bool on) { m_upperCase = on; }

    Editor editor() const { return m_editor; }
    void setEditor(Editor editor);

    //! Drop-down list: the rows of a data set, keyed by keyField and showing listField.
    void setLookup(data::DataSource *list, const QString &keyField, const QString &listField);
    data::DataSource *lookupSource() const { return m_lookupSource; }
    QString lookupKeyField() const { return m_lookupKey; }
    QString lookupListField() const { return m_lookupList; }
    //! The text a lookup column shows for a key.
    QString lookupText(const QVariant &key) const;
    //! Post the row as soon as a value is chosen in the list.
    bool postOnChoose() const { return m_postOnChoose; }
    void setPostOnChoose(bool on) { m_postOnChoose = on; }

    //! Check box: the field values for checked and unchecked.
    QString checkedValue() const { return m_checked; }
    QString uncheckedValue() const { return m_unchecked; }
    void setCheckValues(const QString &checked, const QString &unchecked);

    //! Button column: runs when the picture button is pressed (or F3 where enabled).
    std::function<void()> onButtonClick;
    bool buttonOnF3() const { return m_buttonOnF3; }
    void setButtonOnF3(bool on) { m_buttonOnF3 = on; }

    //! Runs when an edited value is about to be stored, with the data set on
    //! the row and editing; may change the value. A non-empty result is the
    //! error text: the value is not stored and the cell stays in editing.
    std::function<QString(QVariant &value)> onValidate;

    //! Band of a banded grid (-1: none).
    int band() const { return m_band; }
    void setBand(int band);

    //! Grouping level (0 first, 1 second, ...; -1 not grouped).
    int groupIndex() const { return m_groupIndex; }
    void setGroupIndex(int index);

    Sort sortOrder() const { return m_sort; }
    void setSortOrder(Sort order);

    Summary footerSummary() const { return m_footer; }
    QString footerFormat() const { return m_footerFormat; }
    void setFooterSummary(Summary kind, const QString &format = {});
    Summary groupSummary() const { return m_groupFooter; }
    QString groupFormat() const { return m_groupFooterFormat; }
    void setGroupSummary(Summary kind, const QString &format = {});

Q_SIGNALS:
    //! Something that changes the grid's layout or contents.
    void changed();

private:
    void invalidateLookup();

    DataGrid *m_grid;
    QString m_caption;
    QString m_fieldName;
    int m_width = 64;
    bool m_visible = true;
    bool m_readOnly = false;
    std::optional<Qt::Alignment> m_alignment;
    Qt::Alignment m_headerAlignment = Qt::AlignLeft;
    QString m_displayFormat;
    std::optional<QColor> m_color;
    bool m_upperCase = false;
    Editor m_editor = Editor::Text;
    QPointer<data::DataSource> m_lookupSource;
    QString m_lookupKey;
    QString m_lookupList;
    mutable std::optional<QHash<QString, QString>> m_lookupTexts;
    bool m_postOnChoose = false;
    QString m_checked = QStringLiteral("1");
    QString m_unchecked = QStringLiteral("0");
    bool m_buttonOnF3 = false;
    int m_band = -1;
    int m_groupIndex = -1;
    Sort m_sort = Sort::None;
    Summary m_footer = Summary::None;
    QString m_footerFormat;
    Summary m_groupFooter = Summary::None;
    QString m_groupFooterFormat;
};

} // namespace ui
