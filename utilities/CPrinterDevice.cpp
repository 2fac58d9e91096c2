#include "CPrinterDevice.h"

CPrinterDevice::~CPrinterDevice() = default;
