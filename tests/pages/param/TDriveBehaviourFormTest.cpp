/*
 * Runs the drive behaviour page against a real CCustomData set and checks what it shows, stores,
 * exports and captions. The fixture lays out text files and a device catalogue, opens the data set
 * and selects the device, and a test then builds its page on that data set. Most checks follow one
 * path: store a configuration word with the marker reset, show the page, pick an item, then read
 * word and marker back. Page and test share the data set through a raw pointer, so the fixture has
 * to outlive the page.
 */
#include "TDriveBehaviourForm.h"

#include "../common/CPageFormFixture.h"

#include "TKQComboBox.h"

#include "CAdvData.h"
#include "CCustomData.h"

#include "CUserLevel.h"

#include <QFile>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace
{
// Compared exactly, so a page that marked the data set with another non-zero number would fail as
// well.
constexpr int MODIFIED = 127;
constexpr int UNMODIFIED = 0;
// Bit 1 of the word is the one the list stands for: 0x0006 & 0x0002 is non-zero, so the item with
// value 1 belongs to it, while 0x0005 gives 0.
constexpr int CONTROLLER_OFF_MASK = 0x0002;

// Both texts must match the installed English text file to the letter, since they are compared
// with the box's text and searched for in it.
const QString ITEM_CLEAR = QStringLiteral("Reaction 0 (configuration bit 1 clear)");
const QString ITEM_SET = QStringLiteral("Reaction 1 (configuration bit 1 set)");

// The page on a data set of a series-80 type-71 device, in the shipped texts.
class TDriveBehaviourFormTest : public CPageFormFixture
{
protected:
    // The order matters: the data set is opened only after the texts and a catalogue are in place.
    // ASSERT_NO_FATAL_FAILURE is needed around the helpers because a failed ASSERT_ inside one
    // returns from that helper alone and would let SetUp() run on.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(QString::fromLatin1(
            TDriveBehaviourForm::TEXT_FILE)));
        if (m_shippedCatalogue) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(QVN_RESOURCE_DIR "/Ini/Device.xml"),
                                    iniPath() + QStringLiteral("Device.xml")));
        } else {
            ASSERT_NO_FATAL_FAILURE(installCatalogue());
        }
        // A new data set for each test, as gtest builds a new fixture object per test; no word or
        // marker carries over.
        m_data = std::make_unique<CCustomData>(m_level);
        ASSERT_EQ(m_data->initDataBase(), 0);
        ASSERT_EQ(m_data->setData(E_WDU_LOGIC_CODE, CEditValue(NSDataConst::E_DEVICE_80_71)), 0);
    }

    /// The configuration word, with the data set unmodified.
    void storeWord(int word) const
    {
        ASSERT_EQ(m_data->setData(E_WDU_CONFIG_WORD, CEditValue(word)), 0);
        // Reading back catches a word the data set would alter, before it can confuse a later
        // comparison. The marker is reset after that, so whatever the write did to it does not
        // reach the test.
        ASSERT_EQ(m_data->getData(E_WDU_CONFIG_WORD).getInt(), word);
        (void)m_data->setData(E_WDU_MODIFIED, CEditValue(UNMODIFIED));
    }
    int word() const { return m_data->getData(E_WDU_CONFIG_WORD).getInt(); }
    int marker() const { return m_data->getData(E_WDU_MODIFIED).getInt(); }

    // Found by object name at run time, so renaming the control breaks these tests and not the
    // build.
    static TKQComboBox *list(const TDriveBehaviourForm &page)
    {
        return child<TKQComboBox>(page, "CBControllerOff");
    }
    /// The value of the item the list shows; -1 for none.
    static int shownValue(const TDriveBehaviourForm &page)
    {
        int value = -1;
        (void)list(page)->GetValueOfActualString(value);
        return value;
    }
    /// The user picks the list's item.
    static void choose(const TDriveBehaviourForm &page, int item)
    {
        TKQComboBox *box = list(page);
        // QComboBox sends activated() for user action but not for setCurrentIndex(), so the signal
        // is emitted by hand; without it the page would not learn of the choice.
        box->setCurrentIndex(item);
        emit box->activated(item);
    }
    /// The item of the list that carries the value.
    static int itemOf(const TDriveBehaviourForm &page, int value)
    {
        // The search moves the box's own selection and leaves it on the match, or on the last item
        // if there is none. Check shownValue() before calling this, not after.
        TKQComboBox *box = list(page);
        for (int item = 0; item < box->count(); ++item) {
            // Reset for each item, so that one without a value cannot pass with the number of the
            // item before it.
            int carried = -1;
            box->setCurrentIndex(item);
            if (box->GetValueOfActualString(carried) && carried == value)
                return item;
        }
        // Callers must rule this out before using the result as an index.
        return -1;
    }

    bool m_shippedCatalogue = false;        // set before SetUp: the installation's catalogue
    // Declared before m_data, so it is initialised first and destroyed last.
    EUserLevel m_level = 9;
    // Owned here; the pages get the bare pointer and, being locals of the test body, are gone
    // before it is released.
    std::unique_ptr<CCustomData> m_data;
};

// ---- the configuration word: only bit 1 changes --------------------------------------------

// The starting word, on the fixture's and on the shipped catalogue.
class TDriveBehaviourFormWord : public TDriveBehaviourFormTest,
                                public testing::WithParamInterface<std::tuple<bool, int>>
{
protected:
    // gtest constructs the fixture before it calls SetUp(), and GetParam() already works here.
    // Setting the flag in the test body would be too late, as the catalogue is installed by then.
    TDriveBehaviourFormWord() { m_shippedCatalogue = std::get<0>(GetParam()); }
};

// Takes one starting word through showing, setting and clearing. With 0x00F9 bit 1 is clear, so
// the list shows 0, the set item stores 0x00FB and the clear item brings back 0x00F9.
TEST_P(TDriveBehaviourFormWord, ShowsBitOneAndEachChoiceChangesOnlyIt)
{
    const int start = std::get<1>(GetParam());
    ASSERT_NO_FATAL_FAILURE(storeWord(start));
    TDriveBehaviourForm page(nullptr, m_data.get());
    page.show();
    EXPECT_EQ(shownValue(page), (start & CONTROLLER_OFF_MASK) ? 1 : 0);
    // Filling the list must not count as a choice: neither marker nor word may move when the page
    // is merely shown.
    EXPECT_EQ(marker(), UNMODIFIED) << "showing";
    EXPECT_EQ(word(), start) << "showing";

    // The positions are looked up by value, so the test does not depend on the order of the items
    // in the text file.
    const int clearItem = itemOf(page, 0);
    const int setItem = itemOf(page, 1);
    ASSERT_GE(clearItem, 0);
    ASSERT_GE(setItem, 0);
    choose(page, setItem);
    EXPECT_EQ(word(), start | CONTROLLER_OFF_MASK);
    // With a start such as 0x0002 the word is the same as before, yet the marker is expected: the
    // choice counts, not a difference in value.
    EXPECT_EQ(marker(), MODIFIED);

    (void)m_data->setData(E_WDU_MODIFIED, CEditValue(UNMODIFIED));
    // The marker was put back to 0 above, so this second choice has to set it by itself.
    choose(page, clearItem);
    // The inverted mask keeps all bits of the int but bit 1, so 0xFFFF becomes 0xFFFD and the high
    // bits survive.
    EXPECT_EQ(word(), start & ~CONTROLLER_OFF_MASK);
    EXPECT_EQ(marker(), MODIFIED);
    EXPECT_TRUE(m_mainForm.messages().isEmpty()) << "no message to the main window";
    EXPECT_EQ(m_boxes.count(), 0);
}

// Two catalogues times twelve words give 24 cases. The words 0 to 7 cover every mix of the lowest
// three bits, the others add high bits that must stay untouched.
INSTANTIATE_TEST_SUITE_P(StartingWords, TDriveBehaviourFormWord,
                         testing::Combine(testing::Bool(),
                                          testing::Values(0x0000, 0x0001, 0x0002, 0x0003,
                                                          0x0004, 0x0005, 0x0006, 0x0007,
                                                          0x00F9, 0x8000, 0xFFFD, 0xFFFF)),
                         [](const auto &info) {
                             // to_string() writes decimal, so 0x00F9 on the shipped catalogue
                             // appears as ShippedWord249.
                             return std::string(std::get<0>(info.param) ? "Shipped" : "Fixture")
                                    + "Word" + std::to_string(std::get<1>(info.param));
                         });

// Checks the visible texts instead of the values: 0x0003 has bit 1 set, and clearing it leaves bit
// 0, hence 0x0001.
TEST_F(TDriveBehaviourFormTest, WordThreeShowsTheSetItemAndTheClearItemStoresOne)
{
    ASSERT_NO_FATAL_FAILURE(storeWord(0x0003));
    TDriveBehaviourForm page(nullptr, m_data.get());
    page.show();
    EXPECT_EQ(list(page)->currentText(), ITEM_SET);
    EXPECT_FALSE(list(page)->showsExternalText());
    choose(page, list(page)->findText(ITEM_CLEAR));
    EXPECT_EQ(word(), 0x0001);
    EXPECT_EQ(marker(), MODIFIED);
}

// The word is changed behind the page's back while it is hidden, so the second show() has to read
// it again instead of keeping the old selection.
TEST_F(TDriveBehaviourFormTest, ShowingAgainReadsTheWordAnew)
{
    ASSERT_NO_FATAL_FAILURE(storeWord(0x0000));
    TDriveBehaviourForm page(nullptr, m_data.get());
    page.show();
    EXPECT_EQ(shownValue(page), 0);
    page.hide();
    ASSERT_NO_FATAL_FAILURE(storeWord(0x0002));
    page.show();
    EXPECT_EQ(shownValue(page), 1);
    EXPECT_EQ(marker(), UNMODIFIED);
}

// ---- texts without values ------------------------------------------------------------------

TEST_F(TDriveBehaviourFormTest, TextsWithoutValuesShowUnknownAndAChoiceClearsBitOne)
{
    // The installed texts go first, so that the file written next, whose two item lines carry no
    // values, is the one the page finds.
    ASSERT_NO_FATAL_FAILURE(removeTextFiles(QString::fromLatin1(TDriveBehaviourForm::TEXT_FILE)));
    ASSERT_NO_FATAL_FAILURE(writeFile(txtPath() + QStringLiteral("ParamDriveBehavior.ENG"),
                                      "[Main]\n\"Drive behaviour\"\n\"Controller-off command\"\n"
                                      "\"Reaction\"\n\n[SelectableShutdownMode]\n"
                                      "\"Ramp down\"\n\"Coast\"\n"));
    ASSERT_NO_FATAL_FAILURE(storeWord(0x0003));
    TDriveBehaviourForm page(nullptr, m_data.get());
    page.show();
    TKQComboBox *box = list(page);
    EXPECT_EQ(box->count(), 2);
    // No item can be matched to the word, so the box shows a text from outside its two items, and
    // the export below repeats that text.
    EXPECT_TRUE(box->showsExternalText());
    EXPECT_EQ(box->ExternalText(), "Unknown");
    QStringList lines;
    ASSERT_EQ(page.getParamExportList(&lines), 0);
    EXPECT_EQ(lines, (QStringList{"Drive behaviour=Title_1", "Reaction:=Unknown"}));
    EXPECT_EQ(marker(), UNMODIFIED);

    // Both items lead to the same result, 0x0007 without bit 1 being 0x0005. The word is stored
    // anew in each round, or the second would have no bit left to clear.
    for (int item : {1, 0}) {
        ASSERT_NO_FATAL_FAILURE(storeWord(0x0007));
        choose(page, item);
        EXPECT_EQ(word(), 0x0005) << "item " << item;
        EXPECT_EQ(marker(), MODIFIED) << "item " << item;
    }
}

// ---- export list ---------------------------------------------------------------------------

struct sExportCase
{
    // Becomes part of the test's name, where gtest accepts letters and digits but no spaces or
    // dots.
    const char *name;
    const char *language;
    // False exports from a page that was never shown, which must then take the word from the data
    // set without a show.
    bool shown;
    int word;
    QStringList lines;
};

class TDriveBehaviourFormExport : public TDriveBehaviourFormTest,
                                  public testing::WithParamInterface<sExportCase>
{
};

TEST_P(TDriveBehaviourFormExport, IsTheTitleAndOneRowWithNoClosingLine)
{
    const sExportCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(setOptionLanguage(c.language));
    ASSERT_NO_FATAL_FAILURE(storeWord(c.word));
    TDriveBehaviourForm page(nullptr, m_data.get());
    if (c.shown)
        page.show();
    // The line put in beforehand shows that the export appends to the caller's list and does not
    // clear it.
    QStringList lines{QStringLiteral("kept")};
    ASSERT_EQ(page.getParamExportList(&lines), 0);
    EXPECT_EQ(lines, QStringList{"kept"} + c.lines);
    EXPECT_EQ(marker(), UNMODIFIED);
}

// The words 0x0006 and 0x0002 have bit 1 set and expect reaction 1; 0x0005 has it clear and
// expects reaction 0.
INSTANTIATE_TEST_SUITE_P(
    Lists, TDriveBehaviourFormExport,
    testing::Values(
        sExportCase{"bitSetNeverShown", ".eng", false, 0x0006,
                    {"Drive behaviour=Title_1",
                     "Reaction to controller off:=Reaction 1 (configuration bit 1 set)"}},
        sExportCase{"bitClear", ".eng", true, 0x0005,
                    {"Drive behaviour=Title_1",
                     "Reaction to controller off:=Reaction 0 (configuration bit 1 clear)"}},
        sExportCase{"german", ".ger", true, 0x0002,
                    {"Antriebsverhalten=Title_1",
                     "Reaktion auf Regler aus:=Reaktion 1 (Konfigurationsbit 1 gesetzt)"}}),
    [](const auto &info) { return std::string(info.param.name); });

// A null list must come back as error code 1, where the other exports return 0.
TEST_F(TDriveBehaviourFormTest, NullListIsRefused)
{
    TDriveBehaviourForm page(nullptr, m_data.get());
    EXPECT_EQ(page.getParamExportList(nullptr), 1);
}

// ---- texts, tags and help ------------------------------------------------------------------

struct sLanguageCase
{
    // Kept with its dot for setOptionLanguage(); the name generator skips the dot with + 1.
    const char *extension;
    EGLanguage language;
    const char *title;
};

class TDriveBehaviourFormLanguage : public TDriveBehaviourFormTest,
                                    public testing::WithParamInterface<sLanguageCase>
{
};

TEST_P(TDriveBehaviourFormLanguage, PageHasEveryText)
{
    const sLanguageCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(setOptionLanguage(c.extension));
    ASSERT_NO_FATAL_FAILURE(storeWord(0x0002));
    TDriveBehaviourForm page(nullptr, m_data.get());
    page.show();
    EXPECT_EQ(child<QLabel>(page, "PanelFormTitle")->text(), QString::fromUtf8(c.title));
    EXPECT_EQ(list(page)->count(), 2);
    EXPECT_FALSE(list(page)->showsExternalText());
    QStringList texts = shownTexts(page);
    texts.removeAll(QString());                     // the help button has no caption
    // The export appends to the texts already gathered, so one check covers labels and export
    // lines together.
    ASSERT_EQ(page.getParamExportList(&texts), 0);
    expectEveryTextGiven(texts);
}

// The page is never shown here, so the call alone has to replace the captions. A count of two also
// shows that the items were replaced and not added to the old ones.
TEST_P(TDriveBehaviourFormLanguage, LanguageChangeReplacesEveryText)
{
    const sLanguageCase &c = GetParam();
    TDriveBehaviourForm page(nullptr, m_data.get());
    ASSERT_EQ(page.changeFormTextFile(c.language), 0);
    EXPECT_EQ(child<QLabel>(page, "PanelFormTitle")->text(), QString::fromUtf8(c.title));
    EXPECT_EQ(list(page)->count(), 2);
    EXPECT_EQ(shownValue(page), 0) << "the value-0 item is selected";
    expectEveryTextGiven(labelTexts(page));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, TDriveBehaviourFormLanguage,
    testing::Values(sLanguageCase{".ger", LANGUAGE_GERMAN, "Antriebsverhalten"},
                    sLanguageCase{".eng", LANGUAGE_ENGLISH, "Drive behaviour"},
                    sLanguageCase{".jpn", LANGUAGE_JAPANESE, "ドライブ動作"},
                    sLanguageCase{".chs", LANGUAGE_CHINESE, "驱动行为"}),
    [](const auto &info) { return std::string(info.param.extension + 1); });

// The files are removed after the page was built, so it has English captions to keep. The failed
// change returns 1 and must leave no caption half replaced.
TEST_F(TDriveBehaviourFormTest, MissingTextFileKeepsTheTexts)
{
    TDriveBehaviourForm page(nullptr, m_data.get());
    ASSERT_NO_FATAL_FAILURE(removeTextFiles(QString::fromLatin1(TDriveBehaviourForm::TEXT_FILE)));
    EXPECT_EQ(page.changeFormTextFile(LANGUAGE_GERMAN), 1);
    EXPECT_EQ(child<QLabel>(page, "PanelFormTitle")->text(), "Drive behaviour");
    EXPECT_EQ(child<QLabel>(page, "LabelControllerOff")->text(), "Reaction to controller off");
    EXPECT_EQ(list(page)->count(), 2);
}

TEST_F(TDriveBehaviourFormTest, ControlsCarryTheirTagHelpNumberAndNoTabStop)
{
    TDriveBehaviourForm page(nullptr, m_data.get());
    EXPECT_EQ(CUserLevel::tagOf(child<QWidget>(page, "BackPanelTop")), 2210);
    for (const char *name : {"PanelSubTitle1", "LabelControllerOff", "CBControllerOff"})
        EXPECT_EQ(child<QWidget>(page, name)->parentWidget()->objectName(), "BackPanelTop") << name;
    EXPECT_EQ(list(page)->property(TBasePageFrame::HELP_CONTEXT_PROPERTY), 12301);
    // Qt::TabFocus is a single bit of the policy; masking it leaves open whether the box takes
    // focus by mouse click.
    EXPECT_FALSE(list(page)->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(list(page)->AlwaysShowComment());
}

// Renders the page for a look; runs only when QVN_SHOT_DIR names a folder.
TEST_F(TDriveBehaviourFormTest, RenderedForALook)
{
    if (shotDirectory().isEmpty())
        GTEST_SKIP() << "QVN_SHOT_DIR not set";
    for (const char *language : {".ger", ".jpn", ".chs"}) {
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language));
        ASSERT_NO_FATAL_FAILURE(storeWord(0x0002));
        TDriveBehaviourForm page(nullptr, m_data.get());
        page.resize(TBasePageFrame::MIN_WIDTH, TBasePageFrame::MIN_HEIGHT);
        page.show();
        EXPECT_TRUE(shoot(page, QStringLiteral("drive_behaviour_%1").arg(language + 1)));
        // The new word is stored while the page is still up; the hide and show that follow make
        // the page read it for the large picture.
        ASSERT_NO_FATAL_FAILURE(storeWord(0x0000));
        page.hide();
        page.resize(800, 600);
        page.show();
        EXPECT_TRUE(shoot(page, QStringLiteral("drive_behaviour_%1_large").arg(language + 1)));
    }
    // Done after the loop, since the three languages need the installed texts. The replacement
    // gives two items without values, which leads to the unknown state.
    ASSERT_NO_FATAL_FAILURE(removeTextFiles(QString::fromLatin1(TDriveBehaviourForm::TEXT_FILE)));
    ASSERT_NO_FATAL_FAILURE(writeFile(txtPath() + QStringLiteral("ParamDriveBehavior.GER"),
                                      "[Main]\n\"Antriebsverhalten\"\n\"Befehl Regler aus\"\n"
                                      "\"Reaktion\"\n\n[SelectableShutdownMode]\n\"A\"\n\"B\"\n"));
    ASSERT_NO_FATAL_FAILURE(setOptionLanguage(".ger"));
    TDriveBehaviourForm page(nullptr, m_data.get());
    page.resize(TBasePageFrame::MIN_WIDTH, TBasePageFrame::MIN_HEIGHT);
    page.show();
    EXPECT_TRUE(shoot(page, QStringLiteral("drive_behaviour_unknown")));
}
} // namespace
