#pragma once
// The footer row of a DataGrid: the summary (sum or count, formatted) of each
// column that has one, in a sunken box under the column.

#include <QWidget>

namespace ui {

class DataGrid;

class GridFooter : public QWidget {
    Q_OBJECT
public:
    explicit GridFooter(DataGrid *grid);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DataGrid *m_grid;
};

} // namespace ui
