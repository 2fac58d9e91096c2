/*
 * Instantiates the shared DialogFrameCopy typed suite for TBaseToolDialog, with its expected
 * traits in sToolDialog.
 */
#include "TBaseToolDialog.h"

#include "../common/TDialogFrameCopyTests.h"

namespace
{
struct sToolDialog
{
    using Dialog = TBaseToolDialog;
    static constexpr int MIN_WIDTH = 390;
    static constexpr bool ERROR_BOX = false;
};
} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Tool, DialogFrameCopy, sToolDialog);
