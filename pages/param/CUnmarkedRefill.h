#pragma once

#include "qvnparamforms_export.h"

#include "CEditValue.h"

class CCustomData;

// The scope of a page's refill from its data set: a show, or the refill an export does.
// Whatever the refill writes to the data set (a stored value it corrects, a parameter the
// device type keeps nowhere), the modified marker ends as it was: only an edit marks.
class QVNPARAMFORMS_EXPORT CUnmarkedRefill
{
public:
    /// data: borrowed; nothing is kept without one.
    explicit CUnmarkedRefill(CCustomData *data);
    ~CUnmarkedRefill();
    CUnmarkedRefill(const CUnmarkedRefill &) = delete;
    CUnmarkedRefill &operator=(const CUnmarkedRefill &) = delete;

private:
    CCustomData *m_data = nullptr;          // borrowed: the page's data set
    CEditValue m_marker;
};
