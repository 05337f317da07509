#pragma once
// Column headers of a DataGrid, painted in the grid's header style with the
// column's own alignment and its sort indicator.

#include <QHeaderView>

namespace ui {

class DataGrid;

class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit GridHeader(DataGrid *grid);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    DataGrid *m_grid;
};

} // namespace ui
