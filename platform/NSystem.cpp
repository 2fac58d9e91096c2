#include "NSystem.h"

#include <QApplication>
#include <QThread>

#include <cstring>

namespace NSystem
{
QString errorText(int errorCode)
{
    char buffer[256] = {};
    // the GNU strerror_r returns the text, which may or may not be in the buffer
    const char *text = strerror_r(errorCode, buffer, sizeof buffer);
    return QString::fromLocal8Bit(text);
}

void beep()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance())
        && QThread::currentThread() == QCoreApplication::instance()->thread())
        QApplication::beep();
}
} // namespace NSystem
