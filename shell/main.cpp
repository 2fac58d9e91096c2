#include "TFormStart.h"

#include <QApplication>

// Until the main window exists, the program shows its start screen and ends.
int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quorivanth"));
    TFormStart start(nullptr, nullptr);
    start.setStartOptionVisible(true);
    start.showModal();
    return 0;
}
