#pragma once

#include "qvnparamforms_export.h"

#include "CEditValue.h"
#include "NSDataConst.h"

#include <utility>
#include <vector>

class CCustomData;

// The scope of a page's refill from its data set: a show, or the refill an export does.
// What the refill writes back unchanged, or writes where the device type keeps nothing,
// leaves the modified marker as it was; a stored value that a correction really changes
// marks the data set, so the user is asked before closing.
class QVNPARAMFORMS_EXPORT CUnmarkedRefill
{
public:
    /// data: borrowed; nothing is kept without one.
    explicit CUnmarkedRefill(CCustomData *data);
    ~CUnmarkedRefill();
    CUnmarkedRefill(const CUnmarkedRefill &) = delete;
    CUnmarkedRefill &operator=(const CUnmarkedRefill &) = delete;

    /// Called before a correction writes id: the data set ends marked when it then holds
    /// another value there than now.
    void watch(CWduData id);

private:
    CCustomData *m_data = nullptr;          // borrowed: the page's data set
    CEditValue m_marker;
    std::vector<std::pair<CWduData, CEditValue>> m_watched;     // each with its value before
};
