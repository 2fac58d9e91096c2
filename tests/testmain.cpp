#include "CMessageBoxRecorder.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Catches a box that a test did not expect, so no test can ever block on a modal box.
class CUnexpectedBoxes : public CMessageBoxHook
{
public:
    EMsgResult show(const sMessageBox &box) override
    {
        std::fprintf(stderr, "message box without a recorder: %s: %s\n", qPrintable(box.caption),
                     qPrintable(box.text));
        return EMsgResult::Closed;
    }
};
} // namespace

// Every test executable runs offscreen in the C.UTF-8 locale, with one QApplication, so
// widgets and message boxes can be made.
int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    std::setlocale(LC_ALL, "C.UTF-8");
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        const QByteArray runtimeDir = "/tmp/runtime-" + QByteArray::number(getuid());
        mkdir(runtimeDir.constData(), 0700);
        setenv("XDG_RUNTIME_DIR", runtimeDir.constData(), 1);
    }
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    CUnexpectedBoxes unexpectedBoxes;
    NMessageBox::setHook(&unexpectedBoxes);
    const int result = RUN_ALL_TESTS();
    NMessageBox::setHook(nullptr);
    return result;
}
