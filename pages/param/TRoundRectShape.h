#pragma once

#include "qvnparamforms_export.h"

#include <QColor>
#include <QWidget>

class QPaintEvent;

// A rounded rectangle filled with the brush colour and outlined in the pen colour, behind the
// controls laid out on it.
class QVNPARAMFORMS_EXPORT TRoundRectShape : public QWidget
{
    Q_OBJECT

public:
    explicit TRoundRectShape(QWidget *parent = nullptr);

    QColor BrushColor() const { return m_brushColor; }
    QColor PenColor() const { return m_penColor; }
    void setColors(const QColor &brush, const QColor &pen);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_brushColor = Qt::white;
    QColor m_penColor = Qt::black;
};
