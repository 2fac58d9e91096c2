/*
 * Checks what a bare parameter page offers before any concrete page adds to it. The frame checks
 * come from the shared typed suite, instantiated here through a small traits struct. The other
 * tests put one real edit on a probe page and drive it with key strokes, or call the page's
 * operations directly to see what they return by default.
 */
#include "TBaseFormParam.h"

#include "../common/TPageFrameCopyTests.h"

#include "TKQIntEdit.h"
#include "TKQRealEdit.h"

#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace
{
// Tells the shared suite which page to build and which frame features to expect of it.
struct sParamPage
{
    using Page = TBaseFormParam;
    static constexpr EKeyHandler KEY_HANDLER = EKeyHandler::OnEditKeyPress;
    static constexpr bool DOUBLE_BUFFERING = true;
    static constexpr bool FONT_CHARSET = true;
};
} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Param, PageFrameCopy, sParamPage);

namespace
{
// A page with one real-number edit that filters its keys as the pages do.
class TProbePage : public TBaseFormParam
{
public:
    TProbePage() : TBaseFormParam(nullptr)
    {
        auto *layout = new QVBoxLayout(PanelBackGround);
        // The parent panel owns the edit, so the page needs no delete for it.
        m_edit = new TKQRealEdit(PanelBackGround);
        m_edit->SetDigits(2);
        layout->addWidget(m_edit);
        connect(m_edit, &TKQRealEdit::OnKeyPress, this, &TBaseFormParam::OnEditKeyPress);
    }

    TKQRealEdit *m_edit = nullptr;
};

using TBaseFormParamTest = CPageFormFixture;

TEST_F(TBaseFormParamTest, TypedCommaReachesTheRealEditAsPoint)
{
    TProbePage page;
    page.show();
    page.m_edit->setFocus();
    // With the old text selected, the first key replaces it and the result holds just what was
    // typed.
    page.m_edit->selectAll();
    QTest::keyClicks(page.m_edit, QStringLiteral("12,5"));
    EXPECT_EQ(page.m_edit->text(), "12.5");
}

TEST_F(TBaseFormParamTest, CommittingAnEmptyEditShowsTheFirstEditMessage)
{
    TProbePage page;
    QObject::connect(page.m_edit, &TKQRealEdit::OnValueChanged, &page,
            [&page](TKQRealEdit *, double, RE_Error error) {
                // The signal also reports accepted values, and those must not raise a box.
                if (error != RE_Error::NoError)
                    page.showEditErrorMessage(error);
            });
    page.show();
    page.m_edit->setFocus();
    page.m_edit->setText(QString());
    // Setting the text commits nothing; the Return key does, and an empty text is then an error.
    QTest::keyClick(page.m_edit, Qt::Key_Return);
    ASSERT_EQ(m_boxes.count(), 1);
    EXPECT_EQ(m_boxes.last().text, "Please enter a value.");
}

TEST_F(TBaseFormParamTest, PageWithoutVariantOperationsRefusesThemAndMayBeLeft)
{
    TProbePage page;
    QStringList list{QStringLiteral("kept")};
    EXPECT_EQ(page.getParamExportList(&list), 1);
    // The refusal must come without touching the list, so a null pointer gives the same answer 1.
    EXPECT_EQ(page.getParamExportList(nullptr), 1);
    EXPECT_EQ(list, QStringList{QStringLiteral("kept")});
    EXPECT_EQ(page.setMotorNum(0), 1);
    EXPECT_TRUE(page.hideQuery());
    EXPECT_TRUE(page.canHide());
    EXPECT_EQ(page.changeFormTextFile(LANGUAGE_GERMAN), 0);
}
} // namespace
