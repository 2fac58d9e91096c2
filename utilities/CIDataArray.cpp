/*
 * Holds the interface's virtual destructor, which permits deletion through a base pointer.
 */
#include "CIDataArray.h"

CIDataArray::~CIDataArray() = default;
