#pragma once

#include "TBasePageFrame.h"
#include "qvntoolforms_export.h"

#include <QChar>

// The base of the tool pages: the page frame with the key handler of the real-number edits.
class QVNTOOLFORMS_EXPORT TBaseFormTool : public TBasePageFrame
{
    Q_OBJECT

public:
    explicit TBaseFormTool(QWidget *owner);
    ~TBaseFormTool() override;

    static constexpr int STATUS_MOTOR_REFUSED = 40;             ///< the converter is on
    static constexpr int STATUS_MOTOR_SELECTED_ELSEWHERE = 59;  ///< not chosen by this program

    /// The key handler of the real-number edits: a typed ',' becomes '.'.
    virtual void OnKeyPress(QObject *sender, QChar &key);

    /// The status text that refuses a change of the motor set, 0 when it may go ahead.
    static int motorChoiceRefusal(bool converterOn, int motorSelectSource);
};
