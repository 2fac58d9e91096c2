/*
 * Runs the main window's event loop and shows the user an exception that reaches main.
 */
#include "CqvnApplication.h"
#include "TqvnMainForm.h"

#include <exception>

int main(int argc, char **argv)
{
    CqvnApplication application(argc, argv);
    CqvnApplication::setApplicationName(QString::fromLatin1(TqvnMainForm::APPLICATION_TITLE));
    try {
        // mid(1) drops the program's own name, so the form gets only the arguments after it.
        TqvnMainForm mainForm(CqvnApplication::arguments().mid(1));
        mainForm.show();
        (void)CqvnApplication::exec();
    } catch (const std::exception &error) {
        CqvnApplication::showException(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        CqvnApplication::showException(QString());
    }
    return 0;
}
