/*
 * Covers the page with eight speed edits whose common upper bound is the rated speed of motor set
 * 0. The helpers store the speeds in the data set, a page is built on it, and enter() types and
 * commits like a user; the tests then read the data set, the marker and the range boxes. A typed
 * value above the bound is refused, but a stored one is shown and exported as it is. The rated
 * speed has to be stored before the page is shown, and the marker cleared after the last store, or
 * a mark could not be traced to the page.
 */
#include "TSpeedParamFrm.h"

#include "CMotorPageFixture.h"
#include "NRangeBoxTexts.h"

#include "TKQIntEdit.h"

#include "CCustomData.h"

#include "CUserLevel.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace
{
constexpr int MODIFIED = CMotorPageFixture::MODIFIED;
constexpr int UNMODIFIED = CMotorPageFixture::UNMODIFIED;
// Upper bound in most tests; well above the stored speeds of 100 to 800, so these never touch it.
constexpr int RATED_SPEED = 24000;


// The speed page on a protocol-2 data set of the fixture catalogue, in the shipped texts.
class TSpeedParamFrmTest : public CMotorPageFixture
{
protected:
    /// The rated speed of motor set 0 and speeds 1 to 8 as 100 * n, with the data set unmodified.
    void store(int ratedSpeed) const
    {
        // The last argument is the motor set; the page takes its bound from set 0.
        ASSERT_EQ(m_data->setUniData(NSMD_UNI::NMAX, CEditValue(ratedSpeed), 0), 0);
        // Gives each speed its own value, 100 to 800, so that a mix-up of two edits shows in the
        // numbers.
        for (int n = 1; n <= TSpeedParamFrm::SPEED_COUNT; ++n)
            ASSERT_NO_FATAL_FAILURE(storeSpeed(n, 100 * n));
        // Last, so that the writes above leave no mark behind.
        unmark();
    }
    // Does not clear the marker; a test that checks it afterwards calls unmark() itself.
    void storeSpeed(int n, int speed) const
    {
        ASSERT_EQ(m_data->setData(speedId(n), CEditValue(speed)), 0);
        ASSERT_EQ(speedOf(n), speed);
    }
    int speedOf(int n) const { return m_data->getData(speedId(n)).getInt(); }
    // The eight speeds follow the configuration word directly in the enumeration, so n must lie in
    // 1 to 8. With n = 0 this would be the configuration word itself, and an enumerator put in
    // between would shift all speeds.
    static CWduData speedId(int n) { return CWduData(E_WDU_CONFIG_WORD + n); }

    static TKQIntEdit *edit(const TSpeedParamFrm &page, int n)
    {
        // Speed 3 is looked up as "Editi32Speed3"; the named string keeps c_str() valid for the
        // call.
        const std::string name = "Editi32Speed" + std::to_string(n);
        return child<TKQIntEdit>(page, name.c_str());
    }
    /// Types the text over the edit's text and commits it with Enter.
    static void enter(TKQIntEdit *edit, const QString &text)
    {
        edit->setFocus();
        // Selecting everything and deleting it comes first, otherwise the typed digits would join
        // the old ones and 300 would become part of the new number.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
};

} // namespace

TEST_F(TSpeedParamFrmTest, EverySpeedIsBoundedByTheRatedSpeedOfMotorSetZero)
{
    ASSERT_NO_FATAL_FAILURE(store(RATED_SPEED));
    // A decoy: a page that took the bound from set 1 would allow only 3000.
    ASSERT_EQ(m_data->setUniData(NSMD_UNI::NMAX, CEditValue(3000), 1), 0);   // another set
    TSpeedParamFrm page(nullptr, m_data.get());
    page.show();
    for (int n = 1; n <= TSpeedParamFrm::SPEED_COUNT; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(edit(page, n)->MinRange(), 0);
        EXPECT_EQ(edit(page, n)->MaxRange(), RATED_SPEED);
        EXPECT_EQ(edit(page, n)->text(), QString::number(100 * n));
    }
}

TEST_F(TSpeedParamFrmTest, CommittingSpeedNWritesParameter67PlusNAndMarks)
{
    ASSERT_NO_FATAL_FAILURE(store(RATED_SPEED));
    TSpeedParamFrm page(nullptr, m_data.get());
    page.show();
    // One place more than there are speeds, so the speed's number is the index; place 0 stays
    // unused.
    std::array<int, TSpeedParamFrm::SPEED_COUNT + 1> expected{};
    for (int n = 1; n <= TSpeedParamFrm::SPEED_COUNT; ++n)
        expected[n] = speedOf(n);
    for (int n = 1; n <= TSpeedParamFrm::SPEED_COUNT; ++n) {
        SCOPED_TRACE(n);
        unmark();
        // Speed 1 gets the lower bound 0, speed 8 the upper bound 24000, and the others a value of
        // their own, such as 1003 for speed 3. Both bounds must be accepted.
        expected[n] = n == 1 ? 0 : n == 8 ? RATED_SPEED : 1000 + n;
        enter(edit(page, n), QString::number(expected[n]));
        EXPECT_EQ(marker(), MODIFIED);
        // All eight are compared after each commit: the ones already typed have their new value,
        // the later ones still 100 * n. A write to the wrong parameter shows at once.
        for (int other = 1; other <= TSpeedParamFrm::SPEED_COUNT; ++other)
            EXPECT_EQ(speedOf(other), expected[other]) << other;
    }
    EXPECT_EQ(m_boxes.count(), 0);
}

TEST_F(TSpeedParamFrmTest, SpeedAboveTheRatedSpeedIsRefusedWithTheEditError)
{
    ASSERT_NO_FATAL_FAILURE(store(RATED_SPEED));
    TSpeedParamFrm page(nullptr, m_data.get());
    page.show();
    // 24001, the first value beyond the bound; the stored 300 must remain.
    enter(edit(page, 3), QString::number(RATED_SPEED + 1));
    EXPECT_EQ(m_boxes.texts(), QStringList{NRangeBoxTexts::above("24000")});
    EXPECT_EQ(speedOf(3), 300);
    EXPECT_EQ(marker(), UNMODIFIED);
}

TEST_F(TSpeedParamFrmTest, StoredSpeedAboveTheBoundIsShownAndExportedUnchanged)
{
    ASSERT_NO_FATAL_FAILURE(store(RATED_SPEED));
    // Written past the edit straight into the data set, which does not apply the page's bound of
    // 24000.
    ASSERT_NO_FATAL_FAILURE(storeSpeed(5, 30000));
    unmark();
    TSpeedParamFrm page(nullptr, m_data.get());
    page.show();
    EXPECT_EQ(edit(page, 5)->text(), "30000");
    QStringList lines;
    ASSERT_EQ(page.getParamExportList(&lines), 0);
    EXPECT_EQ(lines.value(5), "Speed 5:=30000 rpm");
    // Neither showing nor exporting may cut the value down to the bound or mark the data set.
    EXPECT_EQ(speedOf(5), 30000);
    EXPECT_EQ(marker(), UNMODIFIED);
}

// Series 81 has no place for the rated speed: it reads 0, and so does the bound.
TEST_F(TSpeedParamFrmTest, OnSeries81TheBoundIsZeroAndEveryPositiveSpeedIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(setDevice(NSDataConst::E_DEVICE_81_10));
    // The write must be refused on this device. For that reason store() is not used here: it
    // asserts that the rated speed can be written.
    ASSERT_NE(m_data->setUniData(NSMD_UNI::NMAX, CEditValue(RATED_SPEED), 0), 0);
    ASSERT_NO_FATAL_FAILURE(storeSpeed(2, 0));
    unmark();
    TSpeedParamFrm page(nullptr, m_data.get());
    page.show();
    // With a rated speed of 0 the range shrinks to the single value 0.
    EXPECT_EQ(edit(page, 2)->MaxRange(), 0);
    enter(edit(page, 2), QStringLiteral("1"));
    EXPECT_EQ(m_boxes.texts(), QStringList{NRangeBoxTexts::above("0")});
    EXPECT_EQ(speedOf(2), 0);
    // 0 lies on the bound and is accepted. The commit marks the data set even though 0 was stored
    // before.
    enter(edit(page, 2), QStringLiteral("0"));
    EXPECT_EQ(marker(), MODIFIED);
}

// ---- export list -------------------------------------------------------------------------

struct sSpeedExport
{
    // Becomes the name of the test case, so it may hold only letters, digits and underscores.
    const char *name;
    const char *language;
    // False exports from a page that was not shown; true shows it first and then changes speed 8
    // behind its back.
    bool shown;
    // The ten lines the export has to add, without the one already in the list.
    QStringList lines;
};

class TSpeedParamFrmExport : public TSpeedParamFrmTest,
                             public testing::WithParamInterface<sSpeedExport>
{
};

TEST_P(TSpeedParamFrmExport, GivesTenLinesReadAnewFromTheDataSet)
{
    const sSpeedExport &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(setOptionLanguage(c.language));
    ASSERT_NO_FATAL_FAILURE(store(RATED_SPEED));
    TSpeedParamFrm page(nullptr, m_data.get());
    if (c.shown) {
        page.show();
        // The edit was filled with 800 by the show, so 2345 in the list proves that the export
        // reads the data set and not what was shown.
        ASSERT_NO_FATAL_FAILURE(storeSpeed(8, 2345));       // after the show
    }
    // The entry put in beforehand must stay in front: the export appends and does not clear the
    // caller's list.
    QStringList lines{QStringLiteral("kept")};
    ASSERT_EQ(page.getParamExportList(&lines), 0);
    EXPECT_EQ(lines, QStringList{"kept"} + c.lines);
}

// Each list has a title, eight speeds and a closing "=". The German case expects 2345 in its last
// speed, the value stored after the show.
INSTANTIATE_TEST_SUITE_P(
    Lists, TSpeedParamFrmExport,
    testing::Values(
        sSpeedExport{"neverShown", ".eng", false,
                     {"Speed configuration=Title_1", "Speed 1:=100 rpm", "Speed 2:=200 rpm",
                      "Speed 3:=300 rpm", "Speed 4:=400 rpm", "Speed 5:=500 rpm",
                      "Speed 6:=600 rpm", "Speed 7:=700 rpm", "Speed 8:=800 rpm", "="}},
        sSpeedExport{"german", ".ger", true,
                     {"Drehzahlkonfiguration=Title_1", "Drehzahl 1:=100 U/min",
                      "Drehzahl 2:=200 U/min", "Drehzahl 3:=300 U/min", "Drehzahl 4:=400 U/min",
                      "Drehzahl 5:=500 U/min", "Drehzahl 6:=600 U/min", "Drehzahl 7:=700 U/min",
                      "Drehzahl 8:=2345 U/min", "="}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TSpeedParamFrmTest, NullListIsRefused)
{
    TSpeedParamFrm page(nullptr, m_data.get());
    // 1 is the refusal, against 0 for a list that was filled.
    EXPECT_EQ(page.getParamExportList(nullptr), 1);
}

// ---- texts -------------------------------------------------------------------------------

struct sSpeedLanguage
{
    const char *extension;
    EGLanguage language;
    const char *title;
    // One row name as a sample; like the title it is UTF-8 and is converted before the comparison.
    const char *speed3;
};

class TSpeedParamFrmLanguage : public TSpeedParamFrmTest,
                               public testing::WithParamInterface<sSpeedLanguage>
{
};

TEST_P(TSpeedParamFrmLanguage, PageHasEveryTextAndReleasesTheFile)
{
    const sSpeedLanguage &c = GetParam();
    // Option language first, page second: the texts are taken over without a call to
    // changeFormTextFile.
    ASSERT_NO_FATAL_FAILURE(setOptionLanguage(c.extension));
    TSpeedParamFrm page(nullptr, m_data.get());
    page.show();
    EXPECT_EQ(child<QLabel>(page, "PanelFormTitle")->text(), QString::fromUtf8(c.title));
    EXPECT_EQ(child<QLabel>(page, "LSpeed3N")->text(), QString::fromUtf8(c.speed3));
    QStringList texts = labelTexts(page);
    // Appends the export lines to the label texts, so that one check covers both.
    ASSERT_EQ(page.getParamExportList(&texts), 0);
    // The closing line of the export holds no text and is taken out before the check.
    texts.removeAll(QStringLiteral("="));
    expectEveryTextGiven(texts);
    // Asked after the export, so the page must not hold the text file open at that point either.
    EXPECT_EQ(page.getFormText(QStringLiteral("Main"), 7), "-no text-");
}

TEST_P(TSpeedParamFrmLanguage, LanguageChangeReplacesEveryText)
{
    const sSpeedLanguage &c = GetParam();
    TSpeedParamFrm page(nullptr, m_data.get());
    // The page exists already, and the language comes as an argument and not from the options.
    ASSERT_EQ(page.changeFormTextFile(c.language), 0);
    EXPECT_EQ(child<QLabel>(page, "PanelFormTitle")->text(), QString::fromUtf8(c.title));
    EXPECT_EQ(child<QLabel>(page, "LSpeed3N")->text(), QString::fromUtf8(c.speed3));
    expectEveryTextGiven(labelTexts(page));
}

// The extension without its dot names the case, since a dot is not allowed in a test name.
INSTANTIATE_TEST_SUITE_P(
    Languages, TSpeedParamFrmLanguage,
    testing::Values(sSpeedLanguage{".ger", LANGUAGE_GERMAN, "Drehzahlkonfiguration", "Drehzahl 3"},
                    sSpeedLanguage{".eng", LANGUAGE_ENGLISH, "Speed configuration", "Speed 3"},
                    sSpeedLanguage{".jpn", LANGUAGE_JAPANESE, "速度設定", "速度 3"},
                    sSpeedLanguage{".chs", LANGUAGE_CHINESE, "速度配置", "速度 3"}),
    [](const auto &info) { return std::string(info.param.extension + 1); });

TEST_F(TSpeedParamFrmTest, MissingTextFileKeepsTheTexts)
{
    TSpeedParamFrm page(nullptr, m_data.get());
    // The page has its texts by now; only the reload is meant to fail.
    ASSERT_NO_FATAL_FAILURE(removeTextFiles(QString::fromLatin1(TSpeedParamFrm::TEXT_FILE)));
    EXPECT_EQ(page.changeFormTextFile(LANGUAGE_GERMAN), 1);
    EXPECT_EQ(child<QLabel>(page, "PanelFormTitle")->text(), "Speed configuration");
    // The last row is checked along with the title, so a change that stops halfway would be
    // noticed.
    EXPECT_EQ(child<QLabel>(page, "LSpeed8N")->text(), "Speed 8");
}

TEST_F(TSpeedParamFrmTest, BackPanelCarriesItsUserLevelTag)
{
    TSpeedParamFrm page(nullptr, m_data.get());
    EXPECT_EQ(CUserLevel::tagOf(child<QWidget>(page, "BackPanel")), 2310);
}

// Renders the page for a look; runs only when QVN_SHOT_DIR names a folder.
TEST_F(TSpeedParamFrmTest, RenderedForALook)
{
    if (shotDirectory().isEmpty())
        GTEST_SKIP() << "QVN_SHOT_DIR not set";
    // Filled once for all three pictures, as showing and rendering do not alter the stored speeds.
    ASSERT_NO_FATAL_FAILURE(store(RATED_SPEED));
    for (const char *language : {".ger", ".jpn", ".chs"}) {
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language));
        // A new page for each language, since the option language is taken up when the page is
        // built and shown.
        TSpeedParamFrm page(nullptr, m_data.get());
        page.resize(TBasePageFrame::MIN_WIDTH, TBasePageFrame::MIN_HEIGHT);
        page.show();
        EXPECT_TRUE(shoot(page, QStringLiteral("speed_table_%1").arg(language + 1)));
    }
}
