#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

// A shown, active top-level window holding the control under test and a second edit that can
// take the focus away from it.
class CFocusWindow : public QWidget
{
public:
    CFocusWindow()
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(m_other);
    }

    template<typename T> T *place(T *control)
    {
        layout()->addWidget(control);
        show();
        activateWindow();
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(this);
        return control;
    }

    /// Gives the control the focus, as a click or the Tab key would.
    static void focus(QWidget *control) { control->setFocus(Qt::TabFocusReason); }
    /// Moves the focus to the other edit.
    void leave() { m_other->setFocus(Qt::TabFocusReason); }
    QLineEdit *other() const { return m_other; }

private:
    QLineEdit *m_other = new QLineEdit(this);
};
