/*
 * Checks the base of the parameter dialogs. The shared typed suite tests the frame, guided by the
 * traits below, while a probe dialog with one real edit shows how typed keys and error texts are
 * handled. Message boxes are recorded by the fixture, so the tests can read them.
 */
#include "TBaseParamDialog.h"

#include "../common/TDialogFrameCopyTests.h"

#include "TKQRealEdit.h"

#include <QCoreApplication>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace
{
// Tells the shared suite which dialog to build, the minimum width to expect and that it has an
// error box.
struct sParamDialog
{
    using Dialog = TBaseParamDialog;
    static constexpr int MIN_WIDTH = 0;
    static constexpr bool ERROR_BOX = true;
};
} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Param, DialogFrameCopy, sParamDialog);

namespace
{
// A dialog that filters the keys of its real edit.
class TProbeDialog : public TBaseParamDialog
{
public:
    TProbeDialog() : TBaseParamDialog(nullptr)
    {
        auto *layout = new QVBoxLayout(ClientArea);
        // Owned by its parent ClientArea, so the dialog does not delete it.
        m_edit = new TKQRealEdit(ClientArea);
        m_edit->SetDigits(1);
        layout->addWidget(m_edit);
        connect(m_edit, &TKQRealEdit::OnKeyPress, this, &TBaseParamDialog::OnKeyPress);
    }

    TKQRealEdit *m_edit = nullptr;
};

using TBaseParamDialogTest = CPageFormFixture;

TEST_F(TBaseParamDialogTest, TypedCommaReachesTheRealEditAsPoint)
{
    TProbeDialog dialog;
    dialog.show();
    dialog.m_edit->setFocus();
    // The selected text is replaced by the first key, so "0,7" is not added to an earlier number.
    dialog.m_edit->selectAll();
    QTest::keyClicks(dialog.m_edit, QStringLiteral("0,7"));
    EXPECT_EQ(dialog.m_edit->text(), "0.7");
}

TEST_F(TBaseParamDialogTest, ErrorBoxOnlyForAText)
{
    TProbeDialog dialog;
    // An empty text means that there is nothing to report, so no box may open.
    dialog.showStdMessageError(QString());
    EXPECT_EQ(m_boxes.count(), 0);
    dialog.showStdMessageError(QStringLiteral("The value is too high."));
    ASSERT_EQ(m_boxes.count(), 1);
    EXPECT_EQ(m_boxes.last().icon, EMsgIcon::Error);
    EXPECT_EQ(m_boxes.last().buttons, EMsgButtons::Ok);
    EXPECT_EQ(m_boxes.last().caption, QCoreApplication::applicationName());
}
} // namespace
