/*
 * Checks a dialog that shows an integer as sixteen check boxes and writes it back on OK. It comes
 * in two forms: one edits a datum of a single motor set, the other a device parameter. The tests
 * fill the data set with values that differ by place, click boxes and buttons, and then compare
 * the target as well as its neighbours, so that a write to the wrong place is noticed. The dialog
 * reads its value when it is built, so values have to be stored before that, and it leaves the
 * modified marker to its caller.
 */
#include "TDlgBitAssistForm.h"

#include "../common/CPageFormFixture.h"

#include "CCustomData.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace NSDataConst;

namespace
{
constexpr int MARKER = 20;
constexpr int MODIFIED = 127;
// The same number also exists as a device parameter. The tests keep a different value there to
// notice a mix-up of the two kinds of data.
constexpr int BIT_FIELD = 33;               ///< the motor datum the motor pages edit
constexpr int CONFIG_WORD = 67;
// A motor set other than 0, so that a dialog which ignores its motor index would hit the wrong
// set.
constexpr int MOTOR = 7;
const QString TITLE = QStringLiteral("Bit field");

// The dialog on a development-device data set with a clear modified marker, in the shipped
// texts.
class TDlgBitAssistFormTest : public CPageFormFixture
{
protected:
    // The catalogue is installed before any dialog asks for its texts, and the logic code is set
    // before the other values. setData returns 0 on success, so a refused value stops the test
    // here.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installCatalogue());
        m_data = std::make_unique<CCustomData>(m_level);
        ASSERT_EQ(m_data->setData(E_WDU_LOGIC_CODE, CEditValue(int(E_DEVICE_80_99))), 0);
        ASSERT_EQ(m_data->setData(CWduData(MARKER), CEditValue(0)), 0);
    }
    // Undoes the set-up in reverse: the data set goes first, while whatever the base fixture
    // provides still exists.
    void TearDown() override
    {
        m_data.reset();
        CPageFormFixture::TearDown();
    }

    // The dialog gets a plain pointer to the data set, so it must not outlive m_data. The motor
    // can be overridden to try indexes that name no motor set.
    std::unique_ptr<TDlgBitAssistForm> motorDialog(int motor = MOTOR) const
    {
        return std::make_unique<TDlgBitAssistForm>(nullptr, m_data.get(), CMotorData(BIT_FIELD),
                                                   motor, TITLE);
    }
    std::unique_ptr<TDlgBitAssistForm> deviceDialog() const
    {
        return std::make_unique<TDlgBitAssistForm>(nullptr, m_data.get(),
                                                   CWduData(CONFIG_WORD), TITLE);
    }
    /// Bit field, config word and bit field of the other motor sets, each a distinct value.
    void storeDistinctValues(int bitField, int configWord) const
    {
        // The other motor sets get 0x100 plus their index, for example 0x103 for motor 3, so a
        // value that lands in the wrong set can be traced.
        for (int motor = 0; motor < MOTOR_SETS; ++motor) {
            ASSERT_EQ(m_data->setData(CMotorData(BIT_FIELD),
                                      CEditValue(motor == MOTOR ? bitField : 0x100 + motor),
                                      motor),
                      0);
        }
        ASSERT_EQ(m_data->setData(CWduData(CONFIG_WORD), CEditValue(configWord)), 0);
        // A decoy in the device parameter numbered like the motor datum; no dialog may read or
        // change it.
        ASSERT_EQ(m_data->setData(CWduData(BIT_FIELD), CEditValue(0x55)), 0);
    }
    CEditValue bitField(int motor = MOTOR) const
    {
        return m_data->getData(CMotorData(BIT_FIELD), motor);
    }
    CEditValue wdu(int id) const { return m_data->getData(CWduData(id)); }
    static QCheckBox *box(const TDlgBitAssistForm &dialog, int bit)
    {
        return child<QCheckBox>(dialog, ("CBoxBit" + std::to_string(bit)).c_str());
    }
    // Collects the bits in ascending order, so 0x09 gives 0 and 3.
    static QList<int> checkedBits(const TDlgBitAssistForm &dialog)
    {
        QList<int> bits;
        for (int bit = 0; bit < TDlgBitAssistForm::BIT_COUNT; ++bit) {
            if (box(dialog, bit)->isChecked())
                bits << bit;
        }
        return bits;
    }
    /// What each form reads and writes: the motor datum of its motor set or the parameter.
    void expectStored(bool motorForm, int bits, int configWord) const
    {
        // The form under test must have changed its own target to the given bits, while the target
        // of the other form still holds what was stored. For the device form that is the fixed
        // 0x09, so callers must have stored 0x09 as the bit field, and the configWord argument is
        // then not used.
        EXPECT_EQ(bitField(), CEditValue(motorForm ? bits : 0x09));
        EXPECT_EQ(wdu(CONFIG_WORD), CEditValue(motorForm ? configWord : bits));
        for (int motor = 0; motor < MOTOR; ++motor)
            EXPECT_EQ(bitField(motor), CEditValue(0x100 + motor)) << "motor " << motor;
        EXPECT_EQ(wdu(BIT_FIELD), CEditValue(0x55)) << "parameter of the datum's number";
        EXPECT_EQ(wdu(MARKER), CEditValue(0)) << "the caller marks the data set";
    }

    // Declared before m_data, which is constructed from it, so it is initialised earlier and
    // destroyed later.
    EUserLevel m_level = 0;
    std::unique_ptr<CCustomData> m_data;
};

struct sFormCase
{
    const char *name;
    bool motorForm;
};

// Runs the same tests on both forms of the dialog; the case parameter only decides which one
// dialog() builds.
class TDlgBitAssistFormForm : public TDlgBitAssistFormTest,
                              public testing::WithParamInterface<sFormCase>
{
protected:
    std::unique_ptr<TDlgBitAssistForm> dialog() const
    {
        return GetParam().motorForm ? motorDialog() : deviceDialog();
    }
};

TEST_P(TDlgBitAssistFormForm, ShowsTheStoredBitsAndOkStoresTheCheckedOnes)
{
    const bool motorForm = GetParam().motorForm;
    // Both targets start with the same value, so the two forms can share one expectation of what
    // the boxes show.
    ASSERT_NO_FATAL_FAILURE(storeDistinctValues(0x09, 0x09));
    auto form = dialog();
    EXPECT_EQ(checkedBits(*form), QList<int>({0, 3}));
    // The number is padded to two places, hence two blanks before a single digit.
    EXPECT_EQ(box(*form, 0)->text(), "Bit  0");
    EXPECT_EQ(box(*form, 3)->text(), "Bit  3");

    // Unchecks bit 3, so 0x09 (8 + 1) must be stored as 1.
    box(*form, 3)->click();
    child<QPushButton>(*form, "BtnOk")->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    expectStored(motorForm, 1, 0x09);
}

TEST_P(TDlgBitAssistFormForm, CancelStoresNothingEvenAfterChanges)
{
    const bool motorForm = GetParam().motorForm;
    ASSERT_NO_FATAL_FAILURE(storeDistinctValues(0x09, 0x09));
    auto form = dialog();
    // The clicks clear bit 0 and set bits 5 and 15, which would make 0x09 into 0x8028 if Cancel
    // stored anything.
    for (const int bit : {0, 5, 15})
        box(*form, bit)->click();
    child<QPushButton>(*form, "BtnCancel")->click();
    EXPECT_EQ(form->result(), QDialog::Rejected);
    expectStored(motorForm, 0x09, 0x09);
}

INSTANTIATE_TEST_SUITE_P(Forms, TDlgBitAssistFormForm,
                         testing::Values(sFormCase{"motorDatum", true},
                                         sFormCase{"deviceParameter", false}),
                         [](const auto &info) { return std::string(info.param.name); });

// Sixteen boxes in four columns of four, bit i in column i / 4; bits above 15 have none, and
// OK stores what the boxes show.
TEST_F(TDlgBitAssistFormTest, OnlyBitsZeroToFifteenHaveABox)
{
    // 0x7A005 also has bits 16 to 18 set, which no box can show. The lower half 0xA005 is bits 0,
    // 2, 13 and 15, and it alone remains after OK.
    ASSERT_NO_FATAL_FAILURE(storeDistinctValues(0x7A005, 0));
    auto form = motorDialog();
    EXPECT_EQ(form->findChildren<QCheckBox *>().size(), TDlgBitAssistForm::BIT_COUNT);
    EXPECT_EQ(checkedBits(*form), QList<int>({0, 2, 13, 15}));
    EXPECT_EQ(box(*form, 9)->text(), "Bit  9");
    EXPECT_EQ(box(*form, 10)->text(), "Bit 10");
    EXPECT_EQ(box(*form, 15)->text(), "Bit 15");
    form->show();
    // Positions are meaningful only once the layout has run, so the pending events are handled
    // before the boxes are compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(box(*form, 1)->x(), box(*form, 0)->x());
    EXPECT_GT(box(*form, 1)->y(), box(*form, 0)->y());
    // Bit 3 ends the first column; bit 4 starts the next one, further right and level with bit 0.
    EXPECT_GT(box(*form, 4)->x(), box(*form, 3)->x());
    EXPECT_EQ(box(*form, 4)->y(), box(*form, 0)->y());

    child<QPushButton>(*form, "BtnOk")->click();
    EXPECT_EQ(bitField(), CEditValue(0xA005));
}

// Stores one bit at a time and clicks OK without touching a box, so the value must come back
// unchanged. For bit 15 this means 0x8000 as a positive number, without sign extension.
TEST_F(TDlgBitAssistFormTest, EveryBitRoundTrips)
{
    for (int bit = 0; bit < TDlgBitAssistForm::BIT_COUNT; ++bit) {
        SCOPED_TRACE(bit);
        ASSERT_EQ(m_data->setData(CMotorData(BIT_FIELD), CEditValue(1 << bit), MOTOR), 0);
        auto form = motorDialog();
        EXPECT_EQ(checkedBits(*form), QList<int>{bit});
        child<QPushButton>(*form, "BtnOk")->click();
        EXPECT_EQ(bitField(), CEditValue(1 << bit));
    }
}

// A motor form without a motor set writes nothing, not the device parameter of that number.
TEST_F(TDlgBitAssistFormTest, MotorFormWithoutAMotorSetStoresNothing)
{
    ASSERT_NO_FATAL_FAILURE(storeDistinctValues(0x09, 0x09));
    // Two indexes without a motor set: the dialog's own constant for none, and the first index
    // past the last set.
    for (const int motor : {TDlgBitAssistForm::NO_MOTOR, MOTOR_SETS}) {
        SCOPED_TRACE(motor);
        auto form = motorDialog(motor);
        // Had the dialog fallen back to the device parameter of the same number, its 0x55 would
        // show here as bits 0, 2, 4 and 6.
        EXPECT_TRUE(checkedBits(*form).isEmpty());
        // Gives OK something to write, the value 2, so that an unwanted write would show up in the
        // checks below. The dialog still closes as accepted.
        box(*form, 1)->click();
        child<QPushButton>(*form, "BtnOk")->click();
        EXPECT_EQ(form->result(), QDialog::Accepted);
        expectStored(true, 0x09, 0x09);
    }
}

TEST_F(TDlgBitAssistFormTest, CaptionTitleAndButtonsComeFromTheDialogTexts)
{
    auto form = motorDialog();
    EXPECT_EQ(form->windowTitle(), "Bit assistant");
    EXPECT_EQ(child<QLabel>(*form, "LabelTitle")->text(), TITLE);
    EXPECT_EQ(child<QPushButton>(*form, "BtnOk")->text(), "OK");
    EXPECT_EQ(child<QPushButton>(*form, "BtnCancel")->text(), "Cancel");
    EXPECT_TRUE(child<QPushButton>(*form, "BtnHelp")->isHidden());

    // Changing the language replaces the dialog's own captions, but the title was passed in by the
    // caller and must not be translated or lost.
    EXPECT_EQ(form->changeFormTextFile(LANGUAGE_GERMAN), 0);
    EXPECT_EQ(form->windowTitle(), "Bit-Assistent");
    EXPECT_EQ(child<QPushButton>(*form, "BtnCancel")->text(), "Abbrechen");
    EXPECT_EQ(child<QLabel>(*form, "LabelTitle")->text(), TITLE) << "the caller's title stays";

    ASSERT_NO_FATAL_FAILURE(removeTextFiles(QStringLiteral("Dialogs")));
    EXPECT_EQ(form->changeFormTextFile(LANGUAGE_ENGLISH), 1);
    EXPECT_EQ(form->windowTitle(), "Bit-Assistent") << "the captions shown stay";
    // A dialog built once the files are gone still has its English captions, although switching
    // the open dialog to English failed.
    form = motorDialog();
    EXPECT_EQ(form->windowTitle(), "Bit assistant");
    EXPECT_EQ(child<QPushButton>(*form, "BtnCancel")->text(), "Cancel");
}

TEST_F(TDlgBitAssistFormTest, HasItsTextsInEachLanguage)
{
    // The dialog is built after the option is set, because this test relies on construction to
    // pick up the language.
    for (const char *language : {".ger", ".eng", ".jpn", ".chs"}) {
        SCOPED_TRACE(language);
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language));
        auto form = motorDialog();
        expectNoPlaceholder(shownTexts(*form), language);
    }
}

// The dialog in German, Japanese and Chinese; runs only when QVN_SHOT_DIR is set.
TEST_F(TDlgBitAssistFormTest, RenderedForALook)
{
    if (shotDirectory().isEmpty())
        GTEST_SKIP() << "QVN_SHOT_DIR not set";
    // 0x8309 checks bits 0, 3, 8, 9 and 15, so the picture has both checked and empty boxes.
    ASSERT_NO_FATAL_FAILURE(storeDistinctValues(0x8309, 0));
    for (const char *language : {".ger", ".jpn", ".chs"}) {
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language));
        auto form = motorDialog();
        form->show();
        EXPECT_TRUE(shoot(*form, QStringLiteral("bit_assistant_%1").arg(language + 1)));
    }
}
} // namespace
