#pragma once

#include "CqvnBaseComm.h"
#include "qvncomm_export.h"

class QVNCOMM_EXPORT CqvnAdvComm : public CqvnBaseComm
{
public:
    using CqvnBaseComm::CqvnBaseComm;
};
