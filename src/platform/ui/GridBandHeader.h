#pragma once
// The band row of a banded DataGrid: one box above the headers of each band's
// visible columns, with the band's caption, following the column positions.

#include <QWidget>

namespace ui {

class DataGrid;

class GridBandHeader : public QWidget {
    Q_OBJECT
public:
    explicit GridBandHeader(DataGrid *grid);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DataGrid *m_grid;
};

} // namespace ui
