/*
 * Wraps event delivery so that an exception ends in a message box, not in Qt's event loop.
 */
#include "CqvnApplication.h"

#include "NMessageBox.h"

#include <exception>

CqvnApplication::CqvnApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool CqvnApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        showException(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        // Anything not derived from std::exception carries no readable text, so the message stays
        // empty.
        showException(QString());
    }
    return false;
}

void CqvnApplication::showException(const QString &message)
{
    NMessageBox::show(applicationName(), message, EMsgButtons::Ok, EMsgIcon::Error);
}
