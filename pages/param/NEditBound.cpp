/*
 * Two matching overloads pick the limit by the edit's error code; the real edit's limit goes out
 * as the edit gives it, the integer edit's limit is first written as decimal digits.
 */
#include "NEditBound.h"

#include "TKQIntEdit.h"
#include "TKQRealEdit.h"

QString NEditBound::passed(const TKQRealEdit &edit, RE_Error error)
{
    switch (error) {
    case RE_Error::BelowMinimum:
        return edit.MinRange();
    case RE_Error::AboveMaximum:
        return edit.MaxRange();
    default:
        return QString();
    }
}

QString NEditBound::passed(const TKQIntEdit &edit, IE_Error error)
{
    switch (error) {
    case IE_Error::BelowMinimum:
        return QString::number(edit.MinRange());
    case IE_Error::AboveMaximum:
        return QString::number(edit.MaxRange());
    default:
        return QString();
    }
}
