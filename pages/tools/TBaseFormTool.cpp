/*
 * Passes typed keys of the tool pages to the shared key filter and decides from two plain values
 * whether a motor change is refused.
 */
#include "TBaseFormTool.h"

namespace {
constexpr int MOTOR_SELECT_FROM_THIS_PROGRAM = 1;
}

TBaseFormTool::TBaseFormTool(QWidget *owner)
    : TBasePageFrame(owner)
{
}

TBaseFormTool::~TBaseFormTool() = default;

void TBaseFormTool::OnKeyPress(QObject *, QChar &key)
{
    _filterKey(key);
}

int TBaseFormTool::motorChoiceRefusal(bool converterOn, int motorSelectSource)
{
    // The converter is tested first, so with it on the result is 40 whatever the source.
    if (converterOn)
        return STATUS_MOTOR_REFUSED;
    return motorSelectSource != MOTOR_SELECT_FROM_THIS_PROGRAM ? STATUS_MOTOR_SELECTED_ELSEWHERE
                                                               : 0;
}
