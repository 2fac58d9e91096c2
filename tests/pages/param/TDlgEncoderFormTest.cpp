/*
 * Checks the two-step encoder dialog, which edits one word of one motor set: the impulse code,
 * plus 100 for two wires, plus 32768 for zero-speed detection. The first step holds the
 * connection, wiring and zero-speed choices. With an encoder connected OK only leads on to the
 * impulse step, and without one it closes there and writes 0. The word and the modified marker
 * change only with the closing OK, so the tests read both back around it. The other motor sets
 * must keep their word throughout.
 */
#include "TDlgEncoderForm.h"

#include "../common/CPageFormFixture.h"

#include "CCustomData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace NSDataConst;

namespace
{
constexpr int MARKER = 20;
constexpr int MODIFIED = 127;
// Neither the first nor the last set, so a dialog that took set 0 whatever its argument would be
// caught.
constexpr int MOTOR = 3;
constexpr int MOTOR_SETS = 8;
/// The encoder words of the other motor sets, which no dialog may touch.
constexpr int OTHER_WORD = 12;

// The dialog on motor set 3 of a data set with a clear modified marker, in the shipped texts.
class TDlgEncoderFormTest : public CPageFormFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installCatalogue());
        ASSERT_NO_FATAL_FAILURE(newDataSet(E_DEVICE_80_71));
    }
    void TearDown() override
    {
        // The data set goes first, while the base fixture is still set up.
        m_data.reset();
        CPageFormFixture::TearDown();
    }

    // A test that needs another device calls this again: the old data set is replaced, and the
    // words and the marker start afresh. It returns void because the ASSERT macros can only leave
    // a void function.
    void newDataSet(int logicCode)
    {
        m_data = std::make_unique<CCustomData>(m_level);
        ASSERT_EQ(m_data->setData(E_WDU_LOGIC_CODE, CEditValue(logicCode)), 0);
        // The other sets get a word that is not 0, so that even a 0 written to the wrong set
        // shows.
        for (int motor = 0; motor < MOTOR_SETS; ++motor)
            ASSERT_NO_FATAL_FAILURE(setWord(motor == MOTOR ? 0 : OTHER_WORD, motor));
        // Cleared after the writes above, so that a test starts from 0 and a later MODIFIED comes
        // from the dialog.
        ASSERT_EQ(m_data->setData(CWduData(MARKER), CEditValue(0)), 0);
    }
    // Storing a word this way leaves the marker alone; tests count on that when they expect a
    // marker of 0 afterwards.
    void setWord(int word, int motor = MOTOR) const
    {
        ASSERT_EQ(m_data->setUniData(NSMD_UNI::SENSOR, CEditValue(word), motor), 0) << motor;
    }
    int word(int motor = MOTOR) const
    {
        return m_data->getUniData(NSMD_UNI::SENSOR, motor).getInt();
    }
    int marker() const { return m_data->getData(CWduData(MARKER)).getInt(); }
    void expectOtherSetsUntouched() const
    {
        for (int motor = 0; motor < MOTOR_SETS; ++motor) {
            if (motor != MOTOR) {
                EXPECT_EQ(word(motor), OTHER_WORD) << "motor set " << motor;
            }
        }
    }
    std::unique_ptr<TDlgEncoderForm> dialog() const
    {
        return std::make_unique<TDlgEncoderForm>(nullptr, m_data.get(), MOTOR);
    }

    static bool onSecondStep(const TDlgEncoderForm &form)
    {
        return child<QStackedWidget>(form, "PageControl")->currentWidget()->objectName()
               == "TabSheet2";
    }
    static QPushButton *ok(const TDlgEncoderForm &form) { return child<QPushButton>(form, "BtnOk"); }
    static QPushButton *back(const TDlgEncoderForm &form)
    {
        return child<QPushButton>(form, "BtnBack");
    }
    static QCheckBox *connected(const TDlgEncoderForm &form)
    {
        return child<QCheckBox>(form, "CbEncoderAv");
    }
    static QCheckBox *zeroSpeed(const TDlgEncoderForm &form)
    {
        return child<QCheckBox>(form, "CbEncoderN0");
    }
    static QComboBox *impulses(const TDlgEncoderForm &form)
    {
        return child<QComboBox>(form, "CbInpulse");
    }
    /// The user picks the impulse item with this text.
    static void chooseImpulses(const TDlgEncoderForm &form, const QString &text)
    {
        QComboBox *box = impulses(form);
        const int item = box->findText(text);
        // findText gives -1 when no item has the text. The assertion leaves only this helper, so
        // callers wrap it to stop the test as well.
        ASSERT_GE(item, 0) << text.toStdString();
        box->setCurrentIndex(item);
        // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is emitted by hand.
        emit box->activated(item);
    }

    EUserLevel m_level = 0;
    std::unique_ptr<CCustomData> m_data;
};

// The stored word against what the first step shows and the word OK (or OK, OK) writes back.
struct sWordCase
{
    const char *name;
    int logicCode;
    int stored;
    bool connected;
    bool twoWires;
    bool zeroSpeed;
    const char *impulse;            ///< selected impulse item, "" for none
    int written;
};

class TDlgEncoderFormWord : public TDlgEncoderFormTest,
                            public testing::WithParamInterface<sWordCase>
{
};

TEST_P(TDlgEncoderFormWord, ShowsTheStoredWordAndOkWritesItBack)
{
    const sWordCase &c = GetParam();
    // Replaces the data set from SetUp, because the device decides which impulse codes count as
    // known.
    ASSERT_NO_FATAL_FAILURE(newDataSet(c.logicCode));
    ASSERT_NO_FATAL_FAILURE(setWord(c.stored));
    auto form = dialog();
    EXPECT_FALSE(onSecondStep(*form));
    EXPECT_EQ(connected(*form)->isChecked(), c.connected);
    // The index and the radio button report the same choice in two ways and have to agree.
    EXPECT_EQ(form->encoderTypeIndex(), c.twoWires ? TDlgEncoderForm::ITEM_TWO_WIRES
                                                   : TDlgEncoderForm::ITEM_THREE_WIRES);
    EXPECT_EQ(child<QRadioButton>(*form, c.twoWires ? "RbTwoWires" : "RbThreeWires")->isChecked(),
              true);
    EXPECT_EQ(zeroSpeed(*form)->isChecked(), c.zeroSpeed);
    EXPECT_EQ(zeroSpeed(*form)->isEnabled(), c.connected);
    EXPECT_EQ(child<QGroupBox>(*form, "RgEncoderType")->isEnabled(), c.connected);
    EXPECT_EQ(impulses(*form)->currentText(), c.impulse);
    EXPECT_FALSE(back(*form)->isEnabled());
    EXPECT_EQ(ok(*form)->text(), c.connected ? "Next >" : "OK");

    // With an encoder this click must leave the word and the marker alone, and only the second one
    // closes and writes. Without an encoder this click already closes the dialog.
    ok(*form)->click();
    if (c.connected) {
        EXPECT_EQ(form->result(), 0) << "the first OK leads on";
        EXPECT_TRUE(onSecondStep(*form));
        EXPECT_EQ(ok(*form)->text(), "OK");
        EXPECT_TRUE(ok(*form)->isEnabled());
        EXPECT_TRUE(back(*form)->isEnabled());
        EXPECT_EQ(word(), c.stored) << "nothing written before the closing OK";
        EXPECT_EQ(marker(), 0);
        ok(*form)->click();
    }
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(word(), c.written);
    EXPECT_EQ(marker(), MODIFIED);
    expectOtherSetsUntouched();
}

// Words with a known code come back unchanged: 106 = 100 + 6, 32774 = 32768 + 6, 32874 = 32768 +
// 100 + 6. A word without one, such as 5 or 32768, counts as no encoder, and OK replaces it with
// 0. On E_DEVICE_80_31 the code 12 is unknown as well and becomes 0, although its item is
// selected.
INSTANTIATE_TEST_SUITE_P(
    Words, TDlgEncoderFormWord,
    testing::Values(
        sWordCase{"none", E_DEVICE_80_71, 0, false, false, false, "", 0},
        sWordCase{"twoWiresSix", E_DEVICE_80_71, 106, true, true, false, "6", 106},
        sWordCase{"threeWiresSixZeroSpeed", E_DEVICE_80_71, 32774, true, false, true, "6",
                  32774},
        sWordCase{"twoWiresSixZeroSpeed", E_DEVICE_80_71, 32874, true, true, true, "6", 32874},
        sWordCase{"zeroSpeedBitAlone", E_DEVICE_80_71, 32768, false, false, false, "", 0},
        sWordCase{"threeWiresThree", E_DEVICE_80_71, 3, true, false, false, "3", 3},
        sWordCase{"codeNotInTheList", E_DEVICE_80_71, 5, false, false, false, "", 0},
        // the impulse item follows the word even where the device does not know its code
        sWordCase{"codeNotInTheShortList", E_DEVICE_80_31, 12, false, false, false, "12", 0},
        sWordCase{"shortListTwoWiresSix", E_DEVICE_80_31, 106, true, true, false, "6", 106}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TDlgEncoderFormTest, WithoutAnImpulseItemOkIsDisabledUntilOneIsChosen)
{
    // The stored word is 0, so ticking the box gives a connected encoder that has no impulse code
    // yet.
    auto form = dialog();
    connected(*form)->click();
    EXPECT_TRUE(zeroSpeed(*form)->isEnabled());
    EXPECT_EQ(ok(*form)->text(), "Next >");
    child<QRadioButton>(*form, "RbTwoWires")->click();
    zeroSpeed(*form)->click();

    ok(*form)->click();
    ASSERT_TRUE(onSecondStep(*form));
    EXPECT_EQ(impulses(*form)->currentIndex(), -1);
    EXPECT_FALSE(ok(*form)->isEnabled());
    // click() does nothing on a disabled button, so the dialog stays open with result 0.
    ok(*form)->click();
    EXPECT_EQ(form->result(), 0);

    // Only the second step lacks a choice, so Back has to enable OK again; otherwise there would
    // be no way forward from the first step.
    back(*form)->click();
    EXPECT_FALSE(onSecondStep(*form));
    EXPECT_TRUE(ok(*form)->isEnabled()) << "usable again on the first step";
    EXPECT_EQ(ok(*form)->text(), "Next >");
    EXPECT_FALSE(back(*form)->isEnabled());
    EXPECT_TRUE(connected(*form)->isChecked()) << "Back keeps the choices";
    EXPECT_TRUE(zeroSpeed(*form)->isChecked());
    EXPECT_EQ(form->encoderTypeIndex(), TDlgEncoderForm::ITEM_TWO_WIRES);

    // The second step has to look for an impulse item anew each time it is entered, and disables
    // OK again.
    ok(*form)->click();
    EXPECT_FALSE(ok(*form)->isEnabled());
    ASSERT_NO_FATAL_FAILURE(chooseImpulses(*form, QStringLiteral("12")));
    EXPECT_TRUE(ok(*form)->isEnabled());
    EXPECT_EQ(word(), 0);
    ok(*form)->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // Zero speed, two wires and code 12 add up to 32880, so choices from both steps end up in the
    // one word.
    EXPECT_EQ(word(), 32768 + 100 + 12);
    EXPECT_EQ(marker(), MODIFIED);
}

// Unticking "Encoder connected" after Back clears the zero-speed box, and OK ends there.
TEST_F(TDlgEncoderFormTest, BackThenNoEncoderClosesOnTheFirstStepWithZero)
{
    // Opens with an encoder, two wires, code 6 and zero speed, so there is something to drop. The
    // 24 picked on the second step has to go too: once the box is unticked, OK writes a plain 0.
    ASSERT_NO_FATAL_FAILURE(setWord(32874));
    auto form = dialog();
    ok(*form)->click();
    ASSERT_NO_FATAL_FAILURE(chooseImpulses(*form, QStringLiteral("24")));
    back(*form)->click();
    connected(*form)->click();
    EXPECT_FALSE(zeroSpeed(*form)->isChecked());
    EXPECT_FALSE(zeroSpeed(*form)->isEnabled());
    EXPECT_EQ(ok(*form)->text(), "OK");
    ok(*form)->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(word(), 0);
}

TEST_F(TDlgEncoderFormTest, CancelOrCloseWritesNothingAndLeavesTheMarker)
{
    // The marker is tried clear and set, since a cancelled dialog may neither set it nor wipe the
    // mark of an earlier change.
    for (const int storedMarker : {0, MODIFIED}) {
        for (const bool onSecond : {false, true}) {
            for (const bool byCancel : {true, false}) {
                SCOPED_TRACE(testing::Message() << "marker " << storedMarker << " second step "
                                                << onSecond << " cancel " << byCancel);
                ASSERT_NO_FATAL_FAILURE(setWord(106));
                ASSERT_EQ(m_data->setData(CWduData(MARKER), CEditValue(storedMarker)), 0);
                auto form = dialog();
                // These clicks turn the stored 106 into three wires with zero speed. With item 2
                // chosen on the second step, an OK would write 32768 + 2 = 32770, so a stray write
                // is easy to tell from 106.
                zeroSpeed(*form)->click();
                child<QRadioButton>(*form, "RbThreeWires")->click();
                if (onSecond) {
                    ok(*form)->click();
                    ASSERT_NO_FATAL_FAILURE(chooseImpulses(*form, QStringLiteral("2")));
                }
                if (byCancel) {
                    child<QPushButton>(*form, "BtnCancel")->click();
                } else {
                    // QDialog turns a close into a rejection only while it is visible, so the
                    // dialog has to be shown first.
                    form->show();
                    form->close();
                }
                EXPECT_EQ(form->result(), QDialog::Rejected);
                EXPECT_EQ(word(), 106);
                EXPECT_EQ(marker(), storedMarker);
            }
        }
    }
    expectOtherSetsUntouched();
}

// The motor export makes the dialog without showing it and reads only the zero-speed box.
TEST_F(TDlgEncoderFormTest, MadeWithoutShowingItGivesTheZeroSpeedStateAndWritesNothing)
{
    // The zero-speed bit counts only together with a known impulse code: 32774 and 32874 give
    // true, while 32768 alone and 32768 + 5 give false.
    for (const auto &[stored, zeroSpeedOnly] :
         {std::pair{32774, true}, std::pair{32874, true}, std::pair{106, false},
          std::pair{32768, false}, std::pair{0, false}, std::pair{32768 + 5, false}}) {
        SCOPED_TRACE(stored);
        ASSERT_NO_FATAL_FAILURE(setWord(stored));
        auto form = dialog();
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(form->isZeroSpeedOnly(), zeroSpeedOnly);
        EXPECT_EQ(form->zeroSpeedCaption(), "Encoder for Speed ZERO detection only");
        // Destroyed before the checks, so that a write made on destruction would show as well.
        form.reset();
        EXPECT_EQ(word(), stored);
        EXPECT_EQ(marker(), 0);
    }
}

TEST_F(TDlgEncoderFormTest, WiringTypeChoosesThePicture)
{
    auto form = dialog();
    connected(*form)->click();
    auto *picture = child<QLabel>(*form, "LMDLImage");
    // Compared as images, since QImage compares the picture's content and QPixmap has no
    // comparison of its own.
    const QImage threeWires = picture->pixmap().toImage();
    EXPECT_FALSE(child<QLabel>(*form, "LabelGND")->isHidden());
    child<QRadioButton>(*form, "RbTwoWires")->click();
    EXPECT_NE(picture->pixmap().toImage(), threeWires);
    EXPECT_TRUE(child<QLabel>(*form, "LabelGND")->isHidden()) << "two wires leave GND free";
    child<QRadioButton>(*form, "RbThreeWires")->click();
    EXPECT_EQ(picture->pixmap().toImage(), threeWires);
}

TEST_F(TDlgEncoderFormTest, TextsInEachLanguageWithoutPlaceholder)
{
    for (const char *language : {".ger", ".eng", ".jpn", ".chs"}) {
        SCOPED_TRACE(language);
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language));
        auto form = dialog();
        // Texts are gathered three times because they change on the way: without an encoder, after
        // connecting one, when OK turns into "Next >", and on the second step.
        QStringList texts = shownTexts(*form);
        connected(*form)->click();
        texts << shownTexts(*form);
        ok(*form)->click();
        texts << shownTexts(*form);
        expectNoPlaceholder(texts, language);
        EXPECT_TRUE(form->windowTitle().isEmpty());
        // 0 stands for a text file that was loaded; with the files removed the same call gives 1.
        EXPECT_EQ(form->changeFormTextFile(LANGUAGE_OF_OPTIONS), 0);
    }
    ASSERT_NO_FATAL_FAILURE(setOptionLanguage(".ger"));
    auto form = dialog();
    EXPECT_EQ(child<QLabel>(*form, "LabelTitle")->text(), " Drehgeber");
    EXPECT_EQ(connected(*form)->text(), "Drehgeber angeschlossen");
    EXPECT_EQ(ok(*form)->text(), "OK");
    connected(*form)->click();
    EXPECT_EQ(ok(*form)->text(), "Weiter >");
}

TEST_F(TDlgEncoderFormTest, MissingTextFileShowsItsFailureText)
{
    ASSERT_NO_FATAL_FAILURE(removeTextFiles(QStringLiteral("Dialogs")));
    auto form = dialog();
    // In this dialog the failure text replaces the label's caption, so a missing file is visible
    // at once.
    EXPECT_EQ(child<QLabel>(*form, "LabelTitle")->text(), "<#no text file loaded#>");
    EXPECT_EQ(form->changeFormTextFile(LANGUAGE_OF_OPTIONS), 1);

    ASSERT_NO_FATAL_FAILURE(makeUnreadable(QStringLiteral("Dialogs")));
    form = dialog();
    EXPECT_EQ(connected(*form)->text(), "-no text-");
}

// Each step in German, Japanese and Chinese; runs only when QVN_SHOT_DIR is set.
TEST_F(TDlgEncoderFormTest, RenderedForALook)
{
    if (shotDirectory().isEmpty())
        GTEST_SKIP() << "QVN_SHOT_DIR not set";
    for (const char *language : {".ger", ".jpn", ".chs"}) {
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language));
        // Leaves out the dot of the language, so the names end in ger, jpn or chs.
        const QString suffix = QLatin1String(language + 1);
        // From word 0 one dialog gives three pictures: no encoder, encoder connected with zero
        // speed, and the second step with no impulse item chosen.
        ASSERT_NO_FATAL_FAILURE(setWord(0));
        auto form = dialog();
        form->show();
        EXPECT_TRUE(shoot(*form, QStringLiteral("encoder_1_none_") + suffix));
        connected(*form)->click();
        zeroSpeed(*form)->click();
        EXPECT_TRUE(shoot(*form, QStringLiteral("encoder_1_connected_") + suffix));
        ok(*form)->click();
        EXPECT_TRUE(shoot(*form, QStringLiteral("encoder_2_three_wires_no_item_") + suffix));
        // The word is read when the dialog is made, so a new dialog is needed to picture the
        // second step with an item selected, here 6 with two wires.
        ASSERT_NO_FATAL_FAILURE(setWord(106));
        form = dialog();
        form->show();
        ok(*form)->click();
        EXPECT_TRUE(shoot(*form, QStringLiteral("encoder_2_two_wires_") + suffix));
    }
}
} // namespace
