#pragma once

#include "lumicontrols_export.h"

#include <QPointer>
#include <QWidget>

class QToolButton;

// A pair of small arrow buttons beside an edit, as the spin buttons of the number edits:
// each click raises UpClick or DownClick; the focus control names the edit they step.
class LUMICONTROLS_EXPORT TCSpinButton : public QWidget
{
    Q_OBJECT

public:
    explicit TCSpinButton(QWidget *parent = nullptr);

    QWidget *FocusControl() const { return m_focusControl; }
    void SetFocusControl(QWidget *control) { m_focusControl = control; }
    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

signals:
    void UpClick(TCSpinButton *sender);
    void DownClick(TCSpinButton *sender);

private:
    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
    QPointer<QWidget> m_focusControl;       // borrowed: a sibling edit
};
