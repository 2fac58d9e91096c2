#include "TBaseParamDialog.h"

#include "CParamFormFixture.h"

#include "TKQRealEdit.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace
{
// A dialog that takes its title from its text file and filters the keys of its real edit.
class TProbeDialog : public TBaseParamDialog
{
public:
    explicit TProbeDialog(const QString &textFile) : TBaseParamDialog(nullptr)
    {
        auto *layout = new QVBoxLayout(ClientArea);
        m_edit = new TKQRealEdit(ClientArea);
        m_edit->SetDigits(1);
        layout->addWidget(m_edit);
        connect(m_edit, &TKQRealEdit::OnKeyPress, this, &TBaseParamDialog::OnKeyPress);
        getFormTextFile(textFile);
        LabelTitle->setText(getFormText(QStringLiteral("Main"), 3));
    }
    QString title() const { return LabelTitle->text(); }

    TKQRealEdit *m_edit = nullptr;
};

using TBaseParamDialogTest = CParamFormFixture;

TEST_F(TBaseParamDialogTest, TypedCommaReachesTheRealEditAsPoint)
{
    TProbeDialog dialog(QStringLiteral("Dialogs"));
    dialog.show();
    dialog.m_edit->setFocus();
    dialog.m_edit->selectAll();
    QTest::keyClicks(dialog.m_edit, QStringLiteral("0,7"));
    EXPECT_EQ(dialog.m_edit->text(), "0.7");
}

TEST_F(TBaseParamDialogTest, TitleShowsTheFailureTextOfAMissingFileAndNoTextOfAnUnreadable)
{
    EXPECT_EQ(TProbeDialog(QStringLiteral("Dialogs")).title(), "Know-how protection");
    removeTextFiles(QStringLiteral("Dialogs"));
    EXPECT_EQ(TProbeDialog(QStringLiteral("Dialogs")).title(), "<#no text file loaded#>");
    makeUnreadable(QStringLiteral("Dialogs"));
    EXPECT_EQ(TProbeDialog(QStringLiteral("Dialogs")).title(), "-no text-");
}

TEST_F(TBaseParamDialogTest, HelpButtonOpensTheHelpAndKeepsTheDialog)
{
    TProbeDialog dialog(QStringLiteral("Dialogs"));
    dialog.open();
    QTest::mouseClick(child<QPushButton>(dialog, "BtnHelp"), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    const QList<CMainFormRecorder::sHelp> expected = {{CMainFormMessages::HELP_CONTEXT, 0}};
    EXPECT_EQ(m_mainForm.help(), expected);
    EXPECT_EQ(m_boxes.count(), 0);
    dialog.reject();
}

TEST_F(TBaseParamDialogTest, ErrorBoxOnlyForAText)
{
    TProbeDialog dialog(QStringLiteral("Dialogs"));
    dialog.showStdMessageError(QString());
    EXPECT_EQ(m_boxes.count(), 0);
    dialog.showStdMessageError(QStringLiteral("The value is too high."));
    ASSERT_EQ(m_boxes.count(), 1);
    EXPECT_EQ(m_boxes.last().icon, EMsgIcon::Error);
    EXPECT_EQ(m_boxes.last().buttons, EMsgButtons::Ok);
    EXPECT_EQ(m_boxes.last().caption, QCoreApplication::applicationName());
}

TEST_F(TBaseParamDialogTest, DialogsMayGrowButNeverBelowTheMinimumHeight)
{
    TProbeDialog dialog(QStringLiteral("Dialogs"));
    EXPECT_EQ(dialog.size(), QSize(TBaseParamDialog::DESIGN_WIDTH, TBaseParamDialog::MIN_HEIGHT));
    dialog.resize(520, 400);
    EXPECT_EQ(dialog.size(), QSize(520, 400));
    dialog.resize(520, 100);
    EXPECT_EQ(dialog.height(), TBaseParamDialog::MIN_HEIGHT);
}
} // namespace
