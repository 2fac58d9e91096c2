/*
 * Runs the analog input page against a real CCustomData set and checks its three edits, its export
 * lines, its captions and its picture. The fixture installs texts and catalogue, opens the data
 * set and selects a device; a test then stores voltage, scale and filter time and builds the page
 * on them. Entries are typed as key events, so they pass through the edits' own checks before the
 * page writes them. The modified marker tells the outcomes apart: it is reset before an action and
 * must change just when a value was really stored.
 */
#include "TFormAnalogInput.h"

#include "../common/CPageFormFixture.h"

#include "TKQIntEdit.h"
#include "TKQRealEdit.h"

#include "CAdvData.h"
#include "CCustomData.h"

#include "CUserLevel.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace
{
constexpr int MODIFIED = 127;
constexpr int UNMODIFIED = 0;

// The analog page on a data set of the fixture catalogue, in the shipped texts.
class TFormAnalogInputTest : public CPageFormFixture
{
protected:
    // Texts and catalogue have to be in place before the data set is opened. If a fatal failure is
    // raised in here, gtest does not run the test body, so the tests can use m_data without
    // checking it.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(QString::fromLatin1(
            TFormAnalogInput::TEXT_FILE)));
        ASSERT_NO_FATAL_FAILURE(installCatalogue());
        m_data = std::make_unique<CCustomData>(m_level);
        ASSERT_EQ(m_data->initDataBase(), 0);
        setDevice(NSDataConst::E_DEVICE_80_71);
    }

    // Returns void because the ASSERT_ macros leave a function with a plain return. It can be
    // const, as it changes the data set behind the pointer and not the pointer.
    void setDevice(int logicCode) const
    {
        ASSERT_EQ(m_data->setData(E_WDU_LOGIC_CODE, CEditValue(logicCode)), 0);
    }
    /// Maximum voltage, scale and filter time, with the data set unmodified.
    void store(double maxVoltage, int scale, int filter) const
    {
        // The three writes come first and unmark() last, so that preparing the values cannot be
        // mistaken for an edit made by the page.
        ASSERT_EQ(m_data->setData(E_WDU_ADV_ANALOG_MAX_VOLTAGE, CEditValue(maxVoltage)), 0);
        ASSERT_EQ(m_data->setData(E_WDU_ADV_ANALOG_SCALE, CEditValue(scale)), 0);
        ASSERT_EQ(m_data->setData(E_WDU_ADV_ANALOG_FILTER, CEditValue(filter)), 0);
        unmark();
    }
    void unmark() const { (void)m_data->setData(E_WDU_MODIFIED, CEditValue(UNMODIFIED)); }
    int marker() const { return m_data->getData(E_WDU_MODIFIED).getInt(); }
    // Gives back the CEditValue itself, so one helper serves the real voltage and the two
    // whole-number parameters.
    CEditValue stored(CWduData id) const { return m_data->getData(id); }

    /// Types the text over the edit's text and commits it with Enter.
    static void enter(TKQBaseEdit *edit, const QString &text)
    {
        // The keys go to the edit as a user's would. Backspace removes the selected text as a step
        // of its own, because an empty text sends no keys: without it the filterEmpty case would
        // commit the old value.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // Declared before m_data, so it is set when SetUp() passes it on and is destroyed after the
    // data set.
    EUserLevel m_level = 9;
    // Owned here and lent to the pages as a raw pointer; they are locals of the test body and end
    // before the fixture does.
    std::unique_ptr<CCustomData> m_data;
};

// ---- one device of each protocol -------------------------------------------------------

class TFormAnalogInputProtocol : public TFormAnalogInputTest,
                                 public testing::WithParamInterface<int>
{
protected:
    // The base SetUp() has already selected a device; the one from the parameter replaces it
    // before any page exists.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TFormAnalogInputTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(setDevice(GetParam()));
    }
};

// The correction belongs to showing, not to construction: with 3.5 stored the marker is still 0
// after the constructor, and show() then displays 5.00, stores 5.0 and marks the data set. Scale
// and filter time pass through unchanged and no box appears.
TEST_P(TFormAnalogInputProtocol, MaximumVoltageBelowFiveIsShownStoredAndMarkedAsFive)
{
    ASSERT_NO_FATAL_FAILURE(store(3.5, 250, 20));
    TFormAnalogInput page(nullptr, m_data.get());
    EXPECT_EQ(marker(), UNMODIFIED);
    page.show();
    EXPECT_EQ(child<TKQRealEdit>(page, "EditIn1Vmax")->text(), "5.00");
    EXPECT_EQ(stored(E_WDU_ADV_ANALOG_MAX_VOLTAGE), CEditValue(5.0));
    EXPECT_EQ(marker(), MODIFIED);
    EXPECT_EQ(child<TKQIntEdit>(page, "EditIn1Alterate")->text(), "250");
    EXPECT_EQ(child<TKQIntEdit>(page, "EditIn1Filt")->text(), "20");
    EXPECT_EQ(m_boxes.count(), 0);
}

TEST_P(TFormAnalogInputProtocol, EveryAcceptedEntryIsStoredAndMarksTheDataSet)
{
    ASSERT_NO_FATAL_FAILURE(store(6.0, 100, 10));
    TFormAnalogInput page(nullptr, m_data.get());
    page.show();
    // A voltage of 6.0 needs no correction, so filling the edits must not look like an entry.
    EXPECT_EQ(marker(), UNMODIFIED) << "filling the edits";

    enter(child<TKQIntEdit>(page, "EditIn1Filt"), QStringLiteral("250"));
    EXPECT_EQ(stored(E_WDU_ADV_ANALOG_FILTER), CEditValue(250));
    EXPECT_EQ(marker(), MODIFIED);

    // Reset between entries, so each edit has to set the marker by itself and cannot pass on the
    // mark of the one before.
    unmark();
    // Exactly the upper limit, which must still be accepted; 1001 is refused in the cases further
    // down.
    enter(child<TKQIntEdit>(page, "EditIn1Alterate"), QStringLiteral("1000"));
    EXPECT_EQ(stored(E_WDU_ADV_ANALOG_SCALE), CEditValue(1000));
    EXPECT_EQ(marker(), MODIFIED);

    unmark();
    auto *maxVoltage = child<TKQRealEdit>(page, "EditIn1Vmax");
    // Typed with a comma: it is taken as the decimal sign, and the edit rewrites its text with a
    // point and two decimals.
    enter(maxVoltage, QStringLiteral("7,5"));
    EXPECT_EQ(maxVoltage->text(), "7.50");
    EXPECT_EQ(stored(E_WDU_ADV_ANALOG_MAX_VOLTAGE), CEditValue(7.5));
    EXPECT_EQ(marker(), MODIFIED);
    EXPECT_EQ(m_boxes.count(), 0);
}

// One device per protocol, so the same behaviour is checked on all three; the generator names the
// cases by the device's code number.
INSTANTIATE_TEST_SUITE_P(Devices, TFormAnalogInputProtocol,
                         testing::Values(NSDataConst::E_DEVICE_80_50,     // protocol 1
                                         NSDataConst::E_DEVICE_80_71,     // protocol 2
                                         NSDataConst::E_DEVICE_81_10),    // protocol 3
                         [](const auto &info) { return "Code" + std::to_string(info.param); });

// ---- entries refused by the edits --------------------------------------------------------

struct sRefusedEntry
{
    const char *name;
    // Object name of the edit the text is typed into.
    const char *edit;
    const char *text;
    // The full error text expected, including the limit as the edit formats it: 1 for whole
    // numbers, 5.00 for the voltage.
    const char *box;
};

class TFormAnalogInputRefused : public TFormAnalogInputTest,
                                public testing::WithParamInterface<sRefusedEntry>
{
};

// Starts from valid values, types one bad entry and then compares all three parameters, so a write
// that went to the wrong one is noticed too.
TEST_P(TFormAnalogInputRefused, ShowsTheEditErrorAndWritesNothing)
{
    const sRefusedEntry &entry = GetParam();
    ASSERT_NO_FATAL_FAILURE(store(6.0, 100, 10));
    TFormAnalogInput page(nullptr, m_data.get());
    page.show();
    // Fetched as TKQBaseEdit, so that the same line serves the whole-number and the real edits.
    enter(child<TKQBaseEdit>(page, entry.edit), QString::fromLatin1(entry.text));
    // Comparing the whole list also proves that the error is reported once and not repeated.
    EXPECT_EQ(m_boxes.texts(), QStringList{QString::fromLatin1(entry.box)});
    EXPECT_EQ(stored(E_WDU_ADV_ANALOG_MAX_VOLTAGE), CEditValue(6.0));
    EXPECT_EQ(stored(E_WDU_ADV_ANALOG_SCALE), CEditValue(100));
    EXPECT_EQ(stored(E_WDU_ADV_ANALOG_FILTER), CEditValue(10));
    EXPECT_EQ(marker(), UNMODIFIED);
}

// The numbers lie just outside the ranges: 0 below 1, 1001 above 1000, 4.99 and 10.01 a hundredth
// beyond 5 to 10. Empty text and a letter cover input that gives no number.
INSTANTIATE_TEST_SUITE_P(
    Entries, TFormAnalogInputRefused,
    testing::Values(
        sRefusedEntry{"filterZero", "EditIn1Filt", "0", "The value is below the lower limit of 1."},
        sRefusedEntry{"filterEmpty", "EditIn1Filt", "", "Please enter a value."},
        sRefusedEntry{"scaleAboveMaximum", "EditIn1Alterate", "1001",
                      "The value is above the upper limit of 1000."},
        sRefusedEntry{"maxVoltageBelowFive", "EditIn1Vmax", "4.99",
                      "The value is below the lower limit of 5.00."},
        sRefusedEntry{"maxVoltageAboveTen", "EditIn1Vmax", "10.01",
                      "The value is above the upper limit of 10.00."},
        sRefusedEntry{"maxVoltageNoNumber", "EditIn1Vmax", "x", "The text is not a number."}),
    [](const auto &info) { return std::string(info.param.name); });

// The upper side differs from the lower one: a stored 12.0 is not corrected by showing, and the
// limit takes effect when the edit is committed.
TEST_F(TFormAnalogInputTest, StoredMaximumAboveTenIsShownUnchangedAndRefusedOnCommit)
{
    ASSERT_NO_FATAL_FAILURE(store(12.0, 100, 10));
    TFormAnalogInput page(nullptr, m_data.get());
    page.show();
    auto *maxVoltage = child<TKQRealEdit>(page, "EditIn1Vmax");
    EXPECT_EQ(maxVoltage->text(), "12.00");
    EXPECT_EQ(marker(), UNMODIFIED);

    // Enter is pressed without going through enter(), which would retype the text; the stored
    // value has to be refused as it stands.
    maxVoltage->setFocus();
    QTest::keyClick(maxVoltage, Qt::Key_Return);
    EXPECT_EQ(m_boxes.texts(), QStringList{"The value is above the upper limit of 10.00."});
    EXPECT_EQ(stored(E_WDU_ADV_ANALOG_MAX_VOLTAGE), CEditValue(12.0));
    EXPECT_EQ(marker(), UNMODIFIED);
}

// ---- writes the data set refuses ---------------------------------------------------------

// The page on a data set that refuses the analog parameters.
class TRefusingAnalogInput : public TFormAnalogInput
{
public:
    using TFormAnalogInput::TFormAnalogInput;

protected:
    // Stands in for the page's write step: it reports failure with 1 and never reaches the data
    // set, whichever parameter is passed.
    int _storeParameter(CWduData, const CEditValue &) override { return 1; }
};

// Covers both ways to a write, the correction while showing and a typed entry. The edit still
// displays 5.00 for the stored 3.5, but the marker may follow only a write that succeeded.
TEST_F(TFormAnalogInputTest, RefusedWriteLeavesTheMarkerAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(store(3.5, 100, 10));
    TRefusingAnalogInput page(nullptr, m_data.get());
    page.show();
    EXPECT_EQ(child<TKQRealEdit>(page, "EditIn1Vmax")->text(), "5.00");
    EXPECT_EQ(marker(), UNMODIFIED);
    // A value the edit itself accepts, so no error box appears and the refusal comes from the
    // write step alone.
    enter(child<TKQIntEdit>(page, "EditIn1Filt"), QStringLiteral("250"));
    EXPECT_EQ(marker(), UNMODIFIED);
    EXPECT_EQ(m_boxes.count(), 0);
}

TEST_F(TFormAnalogInputTest, ShowingAgainReadsTheDataSetAnew)
{
    ASSERT_NO_FATAL_FAILURE(store(6.0, 100, 10));
    TFormAnalogInput page(nullptr, m_data.get());
    page.show();
    page.hide();
    // Stored while the page is hidden, so the edits can show the new numbers only if the second
    // show() reads the data set again.
    ASSERT_NO_FATAL_FAILURE(store(8.25, 300, 40));
    page.show();
    EXPECT_EQ(child<TKQRealEdit>(page, "EditIn1Vmax")->text(), "8.25");
    EXPECT_EQ(child<TKQIntEdit>(page, "EditIn1Alterate")->text(), "300");
    EXPECT_EQ(child<TKQIntEdit>(page, "EditIn1Filt")->text(), "40");
    EXPECT_EQ(marker(), UNMODIFIED);
}

// ---- export list -------------------------------------------------------------------------

struct sExportCase
{
    // Used as the test's name, so letters and digits only. The unnamed namespace keeps this struct
    // apart from the one of the same name in the drive behaviour tests.
    const char *name;
    const char *language;
    bool shown;
    // The voltage alone varies between cases; the test stores scale 250 and filter time 20
    // throughout.
    double maxVoltage;
    QStringList lines;
};

class TFormAnalogInputExport : public TFormAnalogInputTest,
                               public testing::WithParamInterface<sExportCase>
{
};

TEST_P(TFormAnalogInputExport, GivesTheGoldenLines)
{
    const sExportCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(setOptionLanguage(c.language));
    ASSERT_NO_FATAL_FAILURE(store(c.maxVoltage, 250, 20));
    TFormAnalogInput page(nullptr, m_data.get());
    if (c.shown)
        page.show();
    // This first line must survive, which shows that the export appends.
    QStringList lines{QStringLiteral("kept")};
    ASSERT_EQ(page.getParamExportList(&lines), 0);
    EXPECT_EQ(lines, QStringList{"kept"} + c.lines);
}

// The first two cases differ in show() alone: never shown, the export gives the stored 3.50; once
// shown, the corrected 5.00. The third pins the rounding: 7.125 is exact in binary, a true tie,
// and has to come out as 7.13. The lone equals sign closes the list.
INSTANTIATE_TEST_SUITE_P(
    Lists, TFormAnalogInputExport,
    testing::Values(
        sExportCase{"neverShown", ".eng", false, 3.5,
                    {"Analog inputs=Title_1", "Filter time:=20 ms", "Scale:=250 mV",
                     "Maximum voltage:=3.50 V", "="}},
        sExportCase{"shownAfterTheCorrection", ".eng", true, 3.5,
                    {"Analog inputs=Title_1", "Filter time:=20 ms", "Scale:=250 mV",
                     "Maximum voltage:=5.00 V", "="}},
        sExportCase{"german", ".ger", true, 7.125,
                    {"Analogeingänge=Title_1", "Filterzeit:=20 ms", "Skalierung:=250 mV",
                     "Maximalspannung:=7.13 V", "="}}),
    [](const auto &info) { return std::string(info.param.name); });

// Error code 1 is expected, and the null pointer must not be written through.
TEST_F(TFormAnalogInputTest, NullListIsRefused)
{
    TFormAnalogInput page(nullptr, m_data.get());
    EXPECT_EQ(page.getParamExportList(nullptr), 1);
}

// ---- texts, tags and picture -------------------------------------------------------------

struct sLanguageCase
{
    // The dot belongs to what setOptionLanguage() gets; the name generator steps over it, since
    // gtest names may not contain one.
    const char *extension;
    EGLanguage language;
    // UTF-8 bytes, read back with fromUtf8(); fromLatin1() would garble the umlaut and the
    // Japanese and Chinese titles.
    const char *title;
};

class TFormAnalogInputLanguage : public TFormAnalogInputTest,
                                 public testing::WithParamInterface<sLanguageCase>
{
protected:
    // Inside this suite the name takes precedence over a shownTexts() further out, so both tests
    // below go through labelTexts() with the picture label named.
    static QStringList shownTexts(const QWidget &page) { return labelTexts(page, "ImageWDU"); }
};

TEST_P(TFormAnalogInputLanguage, PageHasEveryText)
{
    const sLanguageCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(setOptionLanguage(c.extension));
    TFormAnalogInput page(nullptr, m_data.get());
    page.show();
    EXPECT_EQ(child<QLabel>(page, "PanelFormTitle")->text(), QString::fromUtf8(c.title));
    QStringList texts = shownTexts(page);
    ASSERT_EQ(page.getParamExportList(&texts), 0);
    // The closing line carries no caption, so it is taken out before the check for given texts.
    texts.removeAll(QStringLiteral("="));
    expectEveryTextGiven(texts);
}

// Calls the change on a page that is never shown, so the captions must be replaced at once and not
// at the next show().
TEST_P(TFormAnalogInputLanguage, LanguageChangeReplacesEveryText)
{
    const sLanguageCase &c = GetParam();
    TFormAnalogInput page(nullptr, m_data.get());
    ASSERT_EQ(page.changeFormTextFile(c.language), 0);
    EXPECT_EQ(child<QLabel>(page, "PanelFormTitle")->text(), QString::fromUtf8(c.title));
    expectEveryTextGiven(shownTexts(page));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, TFormAnalogInputLanguage,
    testing::Values(sLanguageCase{".ger", LANGUAGE_GERMAN, "Analogeingänge"},
                    sLanguageCase{".eng", LANGUAGE_ENGLISH, "Analog inputs"},
                    sLanguageCase{".jpn", LANGUAGE_JAPANESE, "アナログ入力"},
                    sLanguageCase{".chs", LANGUAGE_CHINESE, "模拟输入"}),
    [](const auto &info) { return std::string(info.param.extension + 1); });

// The page is built while the texts still exist and loses them afterwards; the failed change
// returns 1 and the English captions stay.
TEST_F(TFormAnalogInputTest, MissingTextFileKeepsTheTexts)
{
    TFormAnalogInput page(nullptr, m_data.get());
    ASSERT_NO_FATAL_FAILURE(removeTextFiles(QString::fromLatin1(TFormAnalogInput::TEXT_FILE)));
    EXPECT_EQ(page.changeFormTextFile(LANGUAGE_GERMAN), 1);
    EXPECT_EQ(child<QLabel>(page, "PanelFormTitle")->text(), "Analog inputs");
    EXPECT_EQ(child<QLabel>(page, "LabelIn1Fil")->text(), "Filter time");
}

TEST_F(TFormAnalogInputTest, ControlsCarryTheirUserLevelTagsAndHelpNumbers)
{
    TFormAnalogInput page(nullptr, m_data.get());
    EXPECT_EQ(CUserLevel::tagOf(&page), 2300);
    // The three edits share tag 2322, while the labels and panels listed here each have their own.
    const std::pair<const char *, int> tags[] = {
        {"BackPanel", 2310},        {"ImageWDU", 2312},       {"LabelIn1", 2313},
        {"LabelIn1Function", 2314}, {"gbIn1", 2320},          {"LabelIn1Fil", 2321},
        {"EditIn1Filt", 2322},      {"EditIn1Alterate", 2322}, {"EditIn1Vmax", 2322},
        {"LabelIn1FilU", 2323},     {"LabelIn1Alterate1", 2324}, {"LabelIn1ScaleU", 2327},
        {"LabelIn1Vmax", 2328},     {"LabelIn1VmaxU", 2330},
    };
    // The streamed name is what tells the controls apart when a comparison in the loop fails.
    for (const auto &[name, tag] : tags)
        EXPECT_EQ(CUserLevel::tagOf(child<QWidget>(page, name)), tag) << name;
    const std::pair<const char *, int> help[] = {
        {"EditIn1Filt", 10401}, {"EditIn1Alterate", 10402}, {"EditIn1Vmax", 10403}};
    for (const auto &[name, context] : help) {
        EXPECT_EQ(child<QWidget>(page, name)->property(TBasePageFrame::HELP_CONTEXT_PROPERTY),
                  context)
            << name;
    }
}

// The block ends the first page before the picture is copied, so the second is built with the file
// in place. Without it the label stays hidden and the rest of the page still works.
TEST_F(TFormAnalogInputTest, WorksWithoutThePictureAndShowsTheShippedOne)
{
    {
        TFormAnalogInput page(nullptr, m_data.get());
        page.show();
        EXPECT_FALSE(child<QLabel>(page, "ImageWDU")->isVisible());
        EXPECT_TRUE(child<QGroupBox>(page, "gbIn1")->isVisible());
    }
    // QFile::copy() does not create folders, so the target has to exist first.
    ASSERT_NO_FATAL_FAILURE(makeDirectory("KQ_Img"));
    const QString name = QString::fromLatin1(TFormAnalogInput::PICTURE_FILE);
    ASSERT_TRUE(QFile::copy(QStringLiteral(QVN_RESOURCE_DIR "/Img/") + name,
                            base() + QStringLiteral("KQ_Img/") + name));
    TFormAnalogInput page(nullptr, m_data.get());
    page.show();
    auto *image = child<QLabel>(page, "ImageWDU");
    // isVisible() is true for a child only once its parents are shown, hence the show() before it.
    EXPECT_TRUE(image->isVisible());
    EXPECT_FALSE(image->pixmap().isNull());
}

// Renders the page for a look; runs only when QVN_SHOT_DIR names a folder.
TEST_F(TFormAnalogInputTest, RenderedForALook)
{
    // GTEST_SKIP() returns from the test, so nothing below runs without a target folder.
    if (shotDirectory().isEmpty())
        GTEST_SKIP() << "QVN_SHOT_DIR not set";
    ASSERT_NO_FATAL_FAILURE(makeDirectory("KQ_Img"));
    const QString name = QString::fromLatin1(TFormAnalogInput::PICTURE_FILE);
    ASSERT_TRUE(QFile::copy(QStringLiteral(QVN_RESOURCE_DIR "/Img/") + name,
                            base() + QStringLiteral("KQ_Img/") + name));
    // Stored once, ahead of the loop. The first round types 12 for the filter time, so the later
    // languages start from 12 and not from 20.
    ASSERT_NO_FATAL_FAILURE(store(7.5, 250, 20));
    for (const char *language : {".ger", ".jpn", ".chs"}) {
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language));
        TFormAnalogInput page(nullptr, m_data.get());
        page.resize(TBasePageFrame::MIN_WIDTH, TBasePageFrame::MIN_HEIGHT);
        page.show();
        EXPECT_TRUE(shoot(page, QStringLiteral("analog_input_%1").arg(language + 1)));
        enter(child<TKQIntEdit>(page, "EditIn1Filt"), QStringLiteral("12"));
        page.resize(800, 600);
        EXPECT_TRUE(shoot(page, QStringLiteral("analog_input_%1_large").arg(language + 1)));
    }
    ASSERT_NO_FATAL_FAILURE(setOptionLanguage(".ger"));
    // Removed before the last page is built, so the final picture shows the layout without the
    // image.
    QFile::remove(base() + QStringLiteral("KQ_Img/") + name);
    TFormAnalogInput page(nullptr, m_data.get());
    page.resize(TBasePageFrame::MIN_WIDTH, TBasePageFrame::MIN_HEIGHT);
    page.show();
    EXPECT_TRUE(shoot(page, QStringLiteral("analog_input_ger_no_picture")));
}
} // namespace
