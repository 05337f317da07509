#pragma once
// Column headers of a DataGrid, painted in the grid's header style with the
// column's own alignment and its sort indicator. A caption wider than its
// column wraps at its spaces onto a second line; the header grows to two
// lines while any caption needs them.

#include <QHeaderView>

class QFontMetricsF;

namespace ui {

class DataGrid;

class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit GridHeader(DataGrid *grid);

    QSize sizeHint() const override;

    //! Most lines a caption may take.
    static constexpr int MaxLines = 2;
    //! The caption's lines at a text width (words kept whole, wrapped at
    //! spaces); empty when a word is wider than the width or more than
    //! MaxLines lines would be needed.
    static QStringList captionLines(const QFontMetricsF &metrics, const QString &caption, int width);
    //! The narrowest text width, in whole pixels, at which the caption takes
    //! at most `lines` lines (1 or 2). Texts are measured in fractions, as
    //! they are laid out: a rounded-down width would cut them.
    static int captionWidth(const QFontMetricsF &metrics, const QString &caption, int lines);
    //! Space a section keeps beside its caption: the margins, and the sort
    //! arrow when the column is sorted.
    static int captionMargin(bool sorted) { return sorted ? 8 + 12 : 8; }

    //! Lines the header shows now (1 or 2).
    int lines() const { return m_lines; }
    //! Recounts the lines the captions need at their sections' widths.
    void updateLines();

protected:
    void paintEvent(QPaintEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    QFont captionFont() const;

    DataGrid *m_grid;
    int m_lines = 1;
};

} // namespace ui
