#pragma once
// Paints the cells of a DataGrid in its styles (even and odd rows, selection,
// column colours, the custom-draw hook, check boxes, lookup buttons, group and
// group-footer rows) and makes the in-place editors: text, number, drop-down
// list, text with a lookup button. Keys and focus changes of an open editor go
// to the grid, which validates and stores before the editor closes.

#include <QStyledItemDelegate>

namespace ui {

class DataGrid;

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(DataGrid *grid);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;

    //! The value an editor holds: the text, or the key chosen in a list.
    static QVariant editorValue(const QWidget *editor);
    //! Shows a value in an editor and marks it as the unchanged value.
    static void loadEditor(QWidget *editor, const QVariant &value);
    //! Whether the editor holds something else than what it was loaded with.
    static bool editorModified(const QWidget *editor);
    //! The picture button's place inside a button cell.
    static QRect buttonRect(const QRect &cell);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    void paintRecord(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

    DataGrid *m_grid;
};

} // namespace ui
