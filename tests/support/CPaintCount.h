/*
 * As the widget's event filter, it sees each paint event before the widget does.
 */
#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

// Counts the paint events of a widget.
class CPaintCount : public QObject
{
public:
    explicit CPaintCount(QWidget &widget) { widget.installEventFilter(this); }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_count;
        // The base returns false, so the widget still paints.
        return QObject::eventFilter(watched, event);
    }

private:
    int m_count = 0;
};
