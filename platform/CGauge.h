#pragma once

#include "platform_export.h"

#include <QColor>
#include <QWidget>

// A horizontal bar gauge: the position fills the bar from the minimum to the maximum, clipped
// to that range, with the filled share as a percentage text on request.
class PLATFORM_EXPORT CGauge : public QWidget
{
    Q_OBJECT

public:
    explicit CGauge(QWidget *parent = nullptr);

    int MinValue() const { return m_minValue; }
    int MaxValue() const { return m_maxValue; }
    int Progress() const { return m_progress; }
    /// false, and nothing changes, for a minimum above the maximum.
    [[nodiscard]] bool SetMinValue(int value);
    /// false, and nothing changes, for a maximum below the minimum.
    [[nodiscard]] bool SetMaxValue(int value);
    /// Clipped to the minimum and the maximum.
    void SetProgress(int value);
    /// The filled share in whole percent; 0 when minimum and maximum are equal.
    int PercentDone() const;

    bool ShowText() const { return m_showText; }
    void SetShowText(bool show);
    QColor ForeColor() const { return m_foreColor; }
    void SetForeColor(const QColor &colour);
    QColor BackColor() const { return m_backColor; }
    void SetBackColor(const QColor &colour);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_minValue = 0;
    int m_maxValue = 100;
    int m_progress = 0;
    bool m_showText = true;
    QColor m_foreColor = Qt::black;
    QColor m_backColor = Qt::white;
};
