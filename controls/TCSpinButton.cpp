/*
 * Stacks an up and a down arrow button without gaps and turns their clicks into UpClick and
 * DownClick.
 */
#include "TCSpinButton.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace
{
constexpr int BUTTON_WIDTH = 16;
constexpr int BUTTON_HEIGHT = 11;
} // namespace

TCSpinButton::TCSpinButton(QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const auto arrow = [this, column](Qt::ArrowType type, const char *name) {
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setArrowType(type);
        button->setFixedSize(BUTTON_WIDTH, BUTTON_HEIGHT);
        // A click leaves the keyboard focus where it was, for instance in the edit beside the
        // buttons.
        button->setFocusPolicy(Qt::NoFocus);
        // Holding a button down repeats clicked, so one long press raises the signal many times.
        button->setAutoRepeat(true);
        column->addWidget(button);
        return button;
    };
    m_up = arrow(Qt::UpArrow, "BtnUp");
    m_down = arrow(Qt::DownArrow, "BtnDown");
    connect(m_up, &QToolButton::clicked, this, [this]() { emit UpClick(this); });
    connect(m_down, &QToolButton::clicked, this, [this]() { emit DownClick(this); });
}
