#include <QApplication>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

// Every test executable runs offscreen in the C.UTF-8 locale, with one QApplication, so
// widgets and message boxes can be made.
int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    std::setlocale(LC_ALL, "C.UTF-8");
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
