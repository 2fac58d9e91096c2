#include "TBaseDiagDialog.h"

#include "../common/TDialogFrameCopyTests.h"

namespace
{
struct sDiagDialog
{
    using Dialog = TBaseDiagDialog;
    static constexpr int MIN_WIDTH = 390;
    static constexpr bool ERROR_BOX = false;
};
} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Diag, DialogFrameCopy, sDiagDialog);

namespace
{
using TBaseDiagDialogTest = CPageFormFixture;

// Renders a dialog in Japanese for a look; runs only when QVN_SHOT_DIR names a folder.
TEST_F(TBaseDiagDialogTest, RenderedForALook)
{
    if (shotDirectory().isEmpty())
        GTEST_SKIP() << "QVN_SHOT_DIR not set";
    ASSERT_NO_FATAL_FAILURE(setOptionLanguage(".jpn"));
    TProbeFrameDialog<TBaseDiagDialog> dialog(QStringLiteral("Dialogs"));
    dialog.show();
    EXPECT_TRUE(shoot(dialog, QStringLiteral("diag_dialog_jpn")));
}
} // namespace
