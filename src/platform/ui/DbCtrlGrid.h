#pragma once
// A repeating-panel grid: one panel per record of a data source, a fixed
// number of panels visible, a scroll bar for the rest. The panel of the
// current record holds the live data-aware controls (the children of
// panel()); every other panel shows its record's values in the same places.
// Clicking another panel makes its record current.

#include <QFrame>
#include <QPointer>

class QScrollBar;

namespace data { class DataSource; class Query; }

namespace ui {

class DbCtrlGrid : public QFrame {
    Q_OBJECT
public:
    explicit DbCtrlGrid(QWidget *parent = nullptr);

    data::DataSource *dataSource() const { return m_source; }
    void setDataSource(data::DataSource *source);

    //! Panels visible at once.
    int rowCount() const { return m_rowCount; }
    void setRowCount(int rows);
    //! Size of one panel, in pixels.
    QSize panelSize() const { return m_panelSize; }
    void setPanelSize(const QSize &size);

    //! The live panel: put the data-aware controls here.
    QWidget *panel() const { return m_panel; }
    //! The record shown in the first visible panel.
    int topRecord() const { return m_top; }
    //! Record shown at a point of the grid; -1 where no record is shown.
    int recordAt(const QPoint &point) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    data::Query *query() const;
    void refresh();
    void scrolled(int top);
    void paintRecord(QPainter &painter, int record, const QRect &area);

    QPointer<data::DataSource> m_source;
    QList<QMetaObject::Connection> m_connections;
    QWidget *m_panel;
    QScrollBar *m_scroll;
    int m_rowCount = 3;
    QSize m_panelSize{200, 72};
    int m_top = 0;
};

} // namespace ui
