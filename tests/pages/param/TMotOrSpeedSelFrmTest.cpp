/*
 * Drives the page on which the user chooses between several motors and several speeds, a choice
 * kept in bit 0 of the configuration word. Tests store a word, build a page on the same data set,
 * show it and click a radio button, then read back the word, the modified marker and the messages
 * the main window received. Showing reads the word and sends a message without marking; a click
 * writes the bit, marks and sends another. The word must be stored before the page is shown, and
 * storeWord clears the marker so that a mark found later comes from the page.
 */
#include "TMotOrSpeedSelFrm.h"

#include "../common/CPageFormFixture.h"

#include "CCustomData.h"
#include "CMainFormMessages.h"

#include "CUserLevel.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// The marker and the protection flag both use 127 for set and 0 for clear; they are separate
// entries of the data set.
constexpr int MODIFIED = 127;
constexpr int UNMODIFIED = 0;
constexpr int PROTECTED = 127;

using sMessage = CMainFormRecorder::sMessage;
// Whole messages are compared, so both zero parameters have to match as well as the message
// number.
const sMessage DATA_CHANGED{CMainFormMessages::WM_DATA_CHANGED, 0, 0};

// The choice page on a protocol-2 data set of the fixture catalogue, in the shipped texts.
class TMotOrSpeedSelFrmTest : public CPageFormFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, since the helpers below are used on it. Each step is
        // fatal: a test without texts, catalogue or data set would fail for a misleading reason.
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(
            installShippedTexts(QString::fromLatin1(TMotOrSpeedSelFrm::TEXT_FILE)));
        ASSERT_NO_FATAL_FAILURE(installCatalogue());
        m_data = std::make_unique<CCustomData>(m_level);
        ASSERT_EQ(m_data->initDataBase(), 0);
        // The logic code picks the device, which is why it is written only after initDataBase has
        // succeeded.
        ASSERT_EQ(m_data->setData(E_WDU_LOGIC_CODE, CEditValue(NSDataConst::E_DEVICE_80_71)), 0);
    }

    /// The configuration word, with the data set unmodified.
    void storeWord(int word) const
    {
        // The assertions leave only this method, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
        // stop as well.
        ASSERT_EQ(m_data->setData(E_WDU_CONFIG_WORD, CEditValue(word)), 0);
        // Read back to prove that the data set took the word unchanged, since the tests compare
        // single bits of it.
        ASSERT_EQ(m_data->getData(E_WDU_CONFIG_WORD).getInt(), word);
        unmark();
    }
    // Writes the marker entry directly; the result is dropped, and a failure would show in the
    // tests that expect UNMODIFIED.
    void unmark() const { (void)m_data->setData(E_WDU_MODIFIED, CEditValue(UNMODIFIED)); }
    int marker() const { return m_data->getData(E_WDU_MODIFIED).getInt(); }
    int word() const { return m_data->getData(E_WDU_CONFIG_WORD).getInt(); }

    static QRadioButton *item(const TMotOrSpeedSelFrm &page, int index)
    {
        // Index 1 gives "RGMotSpeedSelItem1". The string is a named local, so its c_str() stays
        // valid during the lookup.
        const std::string name = "RGMotSpeedSelItem" + std::to_string(index);
        return child<QRadioButton>(page, name.c_str());
    }

    // Declared before m_data, so it has its value when the data set is built and is destroyed
    // after it.
    EUserLevel m_level = 9;
    std::unique_ptr<CCustomData> m_data;
};

} // namespace

TEST_F(TMotOrSpeedSelFrmTest, ShowsItemZeroForWordSixAndItemOneStoresSevenMarksAndTells)
{
    // 6 is binary 110: bit 0 is clear, which stands for item 0, while the two set bits must
    // survive the click.
    ASSERT_NO_FATAL_FAILURE(storeWord(0x0006));
    TMotOrSpeedSelFrm page(nullptr, m_data.get());
    page.show();
    EXPECT_EQ(page.itemIndex(), TMotOrSpeedSelFrm::ITEM_EIGHT_MOTORS);
    EXPECT_TRUE(item(page, 0)->isChecked());
    // Showing alone has already sent one message, although nothing was changed.
    EXPECT_EQ(m_mainForm.messages(), QList<sMessage>{DATA_CHANGED});

    item(page, 1)->click();
    // 0x0006 with bit 0 set is 0x0007.
    EXPECT_EQ(word(), 0x0007);
    EXPECT_EQ(marker(), MODIFIED);
    EXPECT_EQ(m_mainForm.messages(), (QList<sMessage>{DATA_CHANGED, DATA_CHANGED}));
    EXPECT_EQ(m_boxes.count(), 0);
}

TEST_F(TMotOrSpeedSelFrmTest, ShowingTellsTheMainWindowEveryTimeAndNeverMarks)
{
    ASSERT_NO_FATAL_FAILURE(storeWord(0x0001));
    TMotOrSpeedSelFrm page(nullptr, m_data.get());
    // The constructor must stay silent; the count of two at the end then belongs to the two calls
    // of show().
    EXPECT_TRUE(m_mainForm.messages().isEmpty()) << "building the page";
    page.show();
    EXPECT_EQ(page.itemIndex(), TMotOrSpeedSelFrm::ITEM_EIGHT_SPEEDS);
    page.hide();
    // Changed while the page is hidden, so the second show has to read the word anew and move from
    // item 1 to item 0.
    ASSERT_NO_FATAL_FAILURE(storeWord(0x0000));
    page.show();
    EXPECT_EQ(page.itemIndex(), TMotOrSpeedSelFrm::ITEM_EIGHT_MOTORS);
    EXPECT_EQ(m_mainForm.messages(), (QList<sMessage>{DATA_CHANGED, DATA_CHANGED}));
    EXPECT_EQ(marker(), UNMODIFIED);
    EXPECT_EQ(word(), 0x0000);
}

TEST_F(TMotOrSpeedSelFrmTest, UnderKnowHowProtectionTheChoiceIsDisabledButShowsTheMode)
{
    // A fresh page is built for each state. The unprotected pass proves that the group is disabled
    // by the protection and not in general.
    for (const int protection : {PROTECTED, 0}) {
        SCOPED_TRACE(protection);
        ASSERT_EQ(m_data->setData(E_WDU_KNOWHOW_PROTECTION, CEditValue(protection)), 0);
        // 5 has bit 0 set, so the eight speeds must be shown even where the choice is locked.
        ASSERT_NO_FATAL_FAILURE(storeWord(0x0005));
        TMotOrSpeedSelFrm page(nullptr, m_data.get());
        page.show();
        EXPECT_EQ(page.itemIndex(), TMotOrSpeedSelFrm::ITEM_EIGHT_SPEEDS);
        EXPECT_EQ(child<QGroupBox>(page, "RGMotSpeedSel")->isEnabled(), protection != PROTECTED);
    }
}

// Each page that writes the configuration word owns one bit: the choice page bit 0.
TEST_F(TMotOrSpeedSelFrmTest, ChoiceChangesOnlyBitZeroOfAnyStartingWord)
{
    // The stored word, the item clicked, and the word expected afterwards.
    struct sWordCase
    {
        int stored;
        int item;
        int written;
    };
    // Item 1 sets bit 0, as in 0x10F4 to 0x10F5, and item 0 clears it, as in 0x7FFF to 0x7FFE. In
    // the cases 0x0002 and 0x0005 the clicked item is already the chosen one, so the word stays as
    // it was.
    for (const sWordCase &c :
         {sWordCase{0x0000, 1, 0x0001}, sWordCase{0x0001, 0, 0x0000},
          sWordCase{0x0006, 1, 0x0007}, sWordCase{0x0007, 0, 0x0006},
          sWordCase{0x7FFE, 1, 0x7FFF}, sWordCase{0x7FFF, 0, 0x7FFE},
          sWordCase{0x0002, 0, 0x0002}, sWordCase{0x0005, 1, 0x0005},
          sWordCase{0x10F4, 1, 0x10F5}}) {
        SCOPED_TRACE(testing::Message() << std::hex << c.stored << " item " << c.item);
        ASSERT_NO_FATAL_FAILURE(storeWord(c.stored));
        TMotOrSpeedSelFrm page(nullptr, m_data.get());
        page.show();
        item(page, c.item)->click();
        EXPECT_EQ(word(), c.written);
        // Holds for the two unchanged words too: a click counts as a choice even when it stores
        // the same value.
        EXPECT_EQ(marker(), MODIFIED);
    }
}

TEST_F(TMotOrSpeedSelFrmTest, SelectingFromCodeIsNoChoice)
{
    ASSERT_NO_FATAL_FAILURE(storeWord(0x0004));
    TMotOrSpeedSelFrm page(nullptr, m_data.get());
    page.show();
    // In Qt setChecked() does not emit clicked(), only toggled(). The button moves, but the word,
    // the marker and the message count stay, so the page may store only on a real click.
    item(page, 1)->setChecked(true);
    EXPECT_EQ(word(), 0x0004);
    EXPECT_EQ(marker(), UNMODIFIED);
    // The single message comes from show().
    EXPECT_EQ(m_mainForm.messages().size(), 1);
}

// ---- texts -------------------------------------------------------------------------------

struct sChoiceLanguage
{
    const char *extension;
    EGLanguage language;
    // UTF-8 bytes, therefore compared through fromUtf8.
    const char *title;
};

class TMotOrSpeedSelFrmLanguage : public TMotOrSpeedSelFrmTest,
                                  public testing::WithParamInterface<sChoiceLanguage>
{
protected:
    // Title, both items and the info text, gathered in one list for the check that none is left
    // empty.
    static QStringList givenTexts(const TMotOrSpeedSelFrm &page)
    {
        return {child<QLabel>(page, "PanelFormTitle")->text(), item(page, 0)->text(),
                item(page, 1)->text(), child<QLabel>(page, "LabelInfo")->text()};
    }
};

TEST_P(TMotOrSpeedSelFrmLanguage, PageHasEveryText)
{
    const sChoiceLanguage &c = GetParam();
    // Here the language comes from the options and is set before the page is built; the next test
    // hands it to a page that already exists.
    ASSERT_NO_FATAL_FAILURE(setOptionLanguage(c.extension));
    TMotOrSpeedSelFrm page(nullptr, m_data.get());
    page.show();
    EXPECT_EQ(child<QLabel>(page, "PanelFormTitle")->text(), QString::fromUtf8(c.title));
    expectEveryTextGiven(givenTexts(page));
    expectNoPlaceholder(shownTexts(page));
}

TEST_P(TMotOrSpeedSelFrmLanguage, LanguageChangeReplacesEveryTextAndReleasesTheFile)
{
    const sChoiceLanguage &c = GetParam();
    TMotOrSpeedSelFrm page(nullptr, m_data.get());
    // Runs on a page that was not shown, so the new texts must not depend on show().
    ASSERT_EQ(page.changeFormTextFile(c.language), 0);
    EXPECT_EQ(child<QLabel>(page, "PanelFormTitle")->text(), QString::fromUtf8(c.title));
    expectEveryTextGiven(givenTexts(page));
    // After the change the page no longer answers from the text file and gives its fallback, while
    // the labels keep their texts.
    EXPECT_EQ(page.getFormText(QStringLiteral("Main"), 4), "-no text-");
}

INSTANTIATE_TEST_SUITE_P(
    Languages, TMotOrSpeedSelFrmLanguage,
    testing::Values(sChoiceLanguage{".ger", LANGUAGE_GERMAN, "Motor- oder Drehzahlkonfiguration"},
                    sChoiceLanguage{".eng", LANGUAGE_ENGLISH, "Motor or speed configuration"},
                    sChoiceLanguage{".jpn", LANGUAGE_JAPANESE, "モータ／速度設定"},
                    sChoiceLanguage{".chs", LANGUAGE_CHINESE, "电机或速度配置"}),
    [](const auto &info) { return std::string(info.param.extension + 1); });

TEST_F(TMotOrSpeedSelFrmTest, MissingTextFileKeepsTheTexts)
{
    TMotOrSpeedSelFrm page(nullptr, m_data.get());
    // Removed only after the page is built, so that the failure hits the change and not the
    // construction.
    ASSERT_NO_FATAL_FAILURE(removeTextFiles(QString::fromLatin1(TMotOrSpeedSelFrm::TEXT_FILE)));
    EXPECT_EQ(page.changeFormTextFile(LANGUAGE_GERMAN), 1);
    // The English texts stay although German was asked for: a failed load must not empty or half
    // replace them.
    EXPECT_EQ(child<QLabel>(page, "PanelFormTitle")->text(), "Motor or speed configuration");
    EXPECT_EQ(item(page, 1)->text(), "1 motor configuration with 8 speed configurations");
}

TEST_F(TMotOrSpeedSelFrmTest, BackPanelCarriesItsUserLevelTag)
{
    TMotOrSpeedSelFrm page(nullptr, m_data.get());
    EXPECT_EQ(CUserLevel::tagOf(child<QWidget>(page, "BackPanel")), 2310);
}

// Renders the page for a look; runs only when QVN_SHOT_DIR names a folder.
TEST_F(TMotOrSpeedSelFrmTest, RenderedForALook)
{
    if (shotDirectory().isEmpty())
        GTEST_SKIP() << "QVN_SHOT_DIR not set";
    for (const char *language : {".ger", ".jpn", ".chs"}) {
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language));
        // Three languages and two states give six pictures, such as motor_or_speed_ger_protected.
        for (const int protection : {0, PROTECTED}) {
            ASSERT_EQ(m_data->setData(E_WDU_KNOWHOW_PROTECTION, CEditValue(protection)), 0);
            // The protected picture gets bit 0 set and the open one clear, so both choices appear
            // among the pictures.
            ASSERT_NO_FATAL_FAILURE(storeWord(protection ? 0x0001 : 0x0000));
            TMotOrSpeedSelFrm page(nullptr, m_data.get());
            // Sized before showing to the smallest frame, where long texts run out of room first.
            page.resize(TBasePageFrame::MIN_WIDTH, TBasePageFrame::MIN_HEIGHT);
            page.show();
            EXPECT_TRUE(shoot(page, QStringLiteral("motor_or_speed_%1%2")
                                        .arg(language + 1, protection ? "_protected" : "")));
        }
    }
}
