/*
 * Chooses the error text of a failed document by whether documentError gives a reason; one arg()
 * call fills both places, so a %2 in the file name stays literal.
 */
#include "CPrinterDevice.h"

CPrinterDevice::~CPrinterDevice() = default;

QString CPrinterDevice::failureText(const QString &notPrinted,
                                    const QString &fileNotWritten) const
{
    const QString reason = documentError();
    return reason.isEmpty() ? notPrinted : fileNotWritten.arg(pdfFileName(), reason);
}
