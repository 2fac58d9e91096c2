/*
 * Gives the abstract vector interface its out-of-line virtual destructor.
 */
#include "CIDataVector.h"

CIDataVector::~CIDataVector() = default;
