/*
 * Runs the shared dialog frame tests on TBaseDialogFrame, with no minimum width or error box.
 */
#include "TDialogFrameCopyTests.h"

namespace
{
struct sDialogFrame
{
    using Dialog = TBaseDialogFrame;
    static constexpr int MIN_WIDTH = 0;
    static constexpr bool ERROR_BOX = false;
};
} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Frame, DialogFrameCopy, sDialogFrame);
