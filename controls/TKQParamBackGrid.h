#pragma once

#include "lumicontrols_export.h"

#include <QColor>
#include <QWidget>

class QPainter;
class QPaintEvent;

// The table behind a page's parameter rows: a name column, inner value columns, a unit column,
// an optional headline row, raised label and unit cells. The page places its labels and edits
// over it at the grid's row height.
class LUMICONTROLS_EXPORT TKQParamBackGrid : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int Columns READ Columns WRITE SetColumns)
    Q_PROPERTY(int Rows READ Rows WRITE SetRows)
    Q_PROPERTY(int FirstColumnWidth READ FirstColumnWidth WRITE SetFirstColumnWidth)
    Q_PROPERTY(int LastColumnWidth READ LastColumnWidth WRITE SetLastColumnWidth)
    Q_PROPERTY(QColor HeadlineColor READ HeadlineColor WRITE SetHeadlineColor)
    Q_PROPERTY(QColor GridColor READ GridColor WRITE SetGridColor)
    Q_PROPERTY(int RowHeight READ GetRowHeight WRITE SetRowHeight)
    Q_PROPERTY(bool FixedRow READ FixedRow WRITE SetFixedRow)

public:
    static constexpr int MIN_COLUMNS = 3;
    static constexpr int MIN_ROWS = 2;
    static constexpr int MIN_ROW_HEIGHT = 10;
    static constexpr int FRAME = 2;                  ///< pixels of height beside the rows

    explicit TKQParamBackGrid(QWidget *parent = nullptr);

    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    int FirstColumnWidth() const { return m_firstColumnWidth; }
    int LastColumnWidth() const { return m_lastColumnWidth; }
    QColor HeadlineColor() const { return m_headlineColor; }
    QColor GridColor() const { return m_gridColor; }
    /// The row height; after a paint the one painted, (height - 2) / Rows.
    int GetRowHeight() const { return m_rowHeight; }
    bool FixedRow() const { return m_fixedRow; }

    void SetColumns(int columns);                    ///< ignored below 3
    void SetRows(int rows);                          ///< ignored below 2; sets the height
    void SetFirstColumnWidth(int width);             ///< ignored unless 0 <= width < width()
    /// Ignored unless 0 <= width < width() - FirstColumnWidth.
    void SetLastColumnWidth(int width);
    void SetHeadlineColor(const QColor &color);
    void SetGridColor(const QColor &color);
    void SetRowHeight(int rowHeight);                ///< ignored below 10; sets the height
    void SetFixedRow(bool fixedRow);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void Paint_Lines(QPainter &painter) const;
    void Paint_OneBox(QPainter &painter, int column, int row, const QColor &color) const;
    void Paint_Frame(QPainter &painter) const;
    int _columnBorder(int column) const;

    int m_columns = 3;
    int m_rows = 4;
    int m_firstColumnWidth = 60;
    int m_lastColumnWidth = 60;
    QColor m_headlineColor = QColor(192, 192, 192);
    QColor m_gridColor = QColor(192, 192, 192);
    int m_rowHeight = 25;
    bool m_fixedRow = true;
    int m_innerColumnWidth = 0;
};
