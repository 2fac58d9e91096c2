#pragma once

#include "qvnparamforms_export.h"

#include <QString>

class TKQIntEdit;
class TKQRealEdit;
enum class IE_Error : quint8;
enum class RE_Error : quint8;

// The bound a value passed when an edit refused it, for the range boxes of the pages and
// dialogs: the edit's lower limit below the minimum, its upper limit above the maximum, each
// as the edit shows it; empty for any other code.
namespace NEditBound
{
QVNPARAMFORMS_EXPORT QString passed(const TKQRealEdit &edit, RE_Error error);
QVNPARAMFORMS_EXPORT QString passed(const TKQIntEdit &edit, IE_Error error);
} // namespace NEditBound
