/*
 * Runs the shared PageFrameCopy typed tests on TBaseFormDev, handing them its key handler and two
 * switches set to false.
 */
#include "TBaseFormDev.h"

#include "../common/TPageFrameCopyTests.h"

namespace
{
struct sServicePage
{
    using Page = TBaseFormDev;
    static constexpr EKeyHandler KEY_HANDLER = EKeyHandler::OnEditKeyPress;
    static constexpr bool DOUBLE_BUFFERING = false;
    static constexpr bool FONT_CHARSET = false;
};
} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Service, PageFrameCopy, sServicePage);
