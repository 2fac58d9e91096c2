#pragma once

#include "lumicontrols_export.h"

#include <QColor>
#include <QWidget>

class QPainter;
class QPaintEvent;

// A table of equal cells with a raised first column and headline row.
class LUMICONTROLS_EXPORT TKQBackGrid : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int Rows READ Rows WRITE SetRows)
    Q_PROPERTY(int Columns READ Columns WRITE SetColumns)
    Q_PROPERTY(QColor FrameColor READ FrameColor WRITE SetFrameColor)
    Q_PROPERTY(QColor GridColor READ GridColor WRITE SetGridColor)

public:
    explicit TKQBackGrid(QWidget *parent = nullptr);

    int Rows() const { return m_rows; }
    int Columns() const { return m_columns; }
    QColor FrameColor() const { return m_frameColor; }
    QColor GridColor() const { return m_gridColor; }
    int cellWidth() const { return m_cellWidth; }
    int cellHeight() const { return m_cellHeight; }

    void SetRows(int rows);                  ///< ignored below 1: the cell height divides by it
    void SetColumns(int columns);            ///< ignored below 1: the cell width divides by it
    void SetFrameColor(const QColor &color);
    void SetGridColor(const QColor &color);

signals:
    /// After the grid has painted itself, for the owner's own drawing.
    void OnPaint(TKQBackGrid *sender, QPainter *painter);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_rows = 3;
    int m_columns = 4;
    QColor m_frameColor = QColor(192, 192, 192);
    QColor m_gridColor = Qt::white;
    int m_cellWidth = 0;
    int m_cellHeight = 0;
};
