#pragma once

#include "CqvnAdvComm.h"
#include "qvncomm_export.h"

// The one link object of the program.
class QVNCOMM_EXPORT CqvnCustomComm : public CqvnAdvComm
{
public:
    using CqvnAdvComm::CqvnAdvComm;
};
