/*
 * Checks the dialog that shows a firmware record and asks whether to load it. The fixture installs
 * the dialog's text file before a test constructs it, so captions can be compared with fixed
 * English wording. The record goes in by pointer, its fields are read back from the value labels,
 * and the answer is taken from result(). A parameterised test covers the number format of the
 * version.
 */
#include "TDlgFirmwareForm.h"

#include "sFWInfo.h"

#include "../common/CPageFormFixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace
{
class TDlgFirmwareFormTest : public CPageFormFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, and a fatal failure in it returns from here, so no texts
        // are installed into a fixture that is only half built.
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(
            QString::fromLatin1(TDlgFirmwareForm::TEXT_FILE)));
    }
    static QString text(const QWidget &dialog, const char *name)
    {
        return child<QLabel>(dialog, name)->text();
    }
};

struct sVersionCase
{
    double version;
    const char *shown;
};

class TDlgFirmwareFormVersion : public TDlgFirmwareFormTest,
                                public testing::WithParamInterface<sVersionCase>
{
};

TEST_P(TDlgFirmwareFormVersion, ShowsTheVersionWithoutTrailingZeros)
{
    NSTypeDef::sFWInfo info;
    info.version = GetParam().version;
    TDlgFirmwareForm dialog(nullptr, &info);
    EXPECT_EQ(text(dialog, "LabelVersionV"), QString::fromLatin1(GetParam().shown));
}

// Up to three decimals are shown, and a point with nothing behind it goes as well: 2.0 gives "2",
// 1.2345 rounds up to "1.235", and zero still shows a digit.
INSTANTIATE_TEST_SUITE_P(Versions, TDlgFirmwareFormVersion,
                         testing::Values(sVersionCase{1.5, "1.5"}, sVersionCase{2.0, "2"},
                                         sVersionCase{1.234, "1.234"},
                                         sVersionCase{1.2345, "1.235"},
                                         sVersionCase{0.0, "0"}));

TEST_F(TDlgFirmwareFormTest, ShowsTheRecordAndAnswersYesOrNo)
{
    NSTypeDef::sFWInfo info;
    info.name = QStringLiteral("KR5X");
    info.status = QStringLiteral("Release");
    info.date = QStringLiteral("05.08.2010");
    TDlgFirmwareForm dialog(nullptr, &info);
    EXPECT_EQ(text(dialog, "LabelNameV"), "KR5X");
    EXPECT_EQ(text(dialog, "LabelStatusV"), "Release");
    EXPECT_EQ(text(dialog, "LabelDateV"), "05.08.2010");
    EXPECT_EQ(text(dialog, "LabelQuestion"), "Load the new firmware into the device now?");
    EXPECT_EQ(child<QGroupBox>(dialog, "GBDetails")->title(), "Firmware data");
    EXPECT_EQ(dialog.windowTitle(), QString());
    EXPECT_EQ(dialog.minimumSize(), QSize(254, 222));

    auto *yes = child<QPushButton>(dialog, "BtnOk");
    auto *no = child<QPushButton>(dialog, "BtnCancel");
    EXPECT_EQ(yes->text(), "Yes");
    EXPECT_EQ(no->text(), "No");
    dialog.show();
    // A child of a hidden window is reported as not visible anyway, so this check means something
    // only after dialog.show().
    for (const char *hidden : {"Panel1", "StatusBar", "BtnHelp"})
        EXPECT_FALSE(child<QWidget>(dialog, hidden)->isVisible()) << hidden;
    yes->click();
    EXPECT_EQ(dialog.result(), TDlgFirmwareForm::RESULT_YES);
    // Shown again so that the second answer, too, is given on an open dialog.
    dialog.show();
    no->click();
    EXPECT_EQ(dialog.result(), TDlgFirmwareForm::RESULT_NO);
}

TEST_F(TDlgFirmwareFormTest, WithoutRecordTheValuesStayEmpty)
{
    // A null record is allowed. The version label must then be empty and not "0", which is what a
    // record with version 0.0 shows.
    TDlgFirmwareForm dialog(nullptr, nullptr);
    for (const char *name : {"LabelNameV", "LabelVersionV", "LabelStatusV", "LabelDateV"})
        EXPECT_TRUE(text(dialog, name).isEmpty()) << name;
}
} // namespace
