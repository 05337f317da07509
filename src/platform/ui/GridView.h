#pragma once
// The tree view inside a DataGrid: hands keys, focus moves and clicks to the
// grid and paints the group rows, their expand boxes and the empty-grid text.

#include <QTreeView>

namespace ui {

class DataGrid;

class GridView : public QTreeView {
    Q_OBJECT
public:
    explicit GridView(DataGrid *grid);

    //! Closes an editor the grid has dealt with.
    void finishEditor(QWidget *editor, bool revert);
    //! Makes a cell current without telling the query (it is already there).
    void setCurrentQuietly(const QModelIndex &index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    DataGrid *m_grid;
    bool m_reverting = false;
};

} // namespace ui
