/*
 * Instantiates the shared PageFrameCopy typed suite for TBaseFormTool; sToolPage carries the page
 * type and its expected traits.
 */
#include "TBaseFormTool.h"

#include "../common/TPageFrameCopyTests.h"

namespace
{
struct sToolPage
{
    using Page = TBaseFormTool;
    static constexpr EKeyHandler KEY_HANDLER = EKeyHandler::OnKeyPress;
    static constexpr bool DOUBLE_BUFFERING = false;
    static constexpr bool FONT_CHARSET = true;
};
} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Tool, PageFrameCopy, sToolPage);
