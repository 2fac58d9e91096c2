/*
 * Checks two parameter pages against the fixture's data set: one parameterized suite runs the
 * shared flag word through both variants, and two plain fixtures check what differs. A test stores
 * a word, builds a page shown for a motor set, works its controls by object name, then reads back
 * the stored word, the marker or the export lines. Data is stored before the page is built,
 * because showing the page is what fills its controls.
 */
#include "TFormMotorPar0431.h"
#include "TFormMotorPar0447.h"

#include "CMotorPar80Fixture.h"
#include "NRangeBoxTexts.h"

#include <QLabel>

// The pages of variants 0431 and 0447: the flag word 19 and what the two pages do apart.
namespace
{
constexpr int MOTOR = 1;
// Bits 1 and 2 carry the time constant code, bits 3 and 4 the gain entry, and bit 6 the check box
// named by the variant; other bits have to come through an edit unchanged.
constexpr int FLAGS = 19;

struct sVariant
{
    const char *name;
    int logicCode;
    const char *article;
    CMotorPar80Fixture::FPage make;
    const char *bit6Box;
};

// GoogleTest finds this by argument-dependent lookup, so it stays in the namespace of sVariant;
// without it a failed case would be printed as raw bytes.
void PrintTo(const sVariant &c, std::ostream *os)
{
    *os << c.name;
}

const sVariant VARIANTS[] = {
    {"p0431", 21800431, "047.80.5015A", CMotorPar80Fixture::factory<TFormMotorPar0431>(),
     "CbSoftStart"},
    {"p0447", 21800447, "047.80.7012A", CMotorPar80Fixture::factory<TFormMotorPar0447>(),
     "CbSynchron"},
};

class TFormMotorPar0431Flags : public CMotorPar80Fixture,
                               public testing::WithParamInterface<sVariant>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(setUpData(GetParam().logicCode, GetParam().article));
    }
    std::unique_ptr<TBaseFormMotorPar0> page() const { return shownPage(GetParam().make, MOTOR); }
};

TEST_P(TFormMotorPar0431Flags, FlagWordShowsTimeConstantGainAndBitSix)
{
    // The time constant list is not in code order: codes 1, 3, 2 and 0 belong to entries 0, 1, 2
    // and 3. Word 94 is 0x5E, so bits 1 and 2 give code 3 and entry 1, bits 3 and 4 give gain 3,
    // and bit 6 checks the box.
    const struct
    {
        int word;
        int timeConstant;
        int gain;
        bool bit6;
    } cases[] = {
        {0, 3, 0, false},
        {94, 1, 3, true},               // bits 1, 2, 3, 4 and 6
        {0x02, 0, 0, false},            // t = 1
        {0x04 | 0x10, 2, 2, false},     // t = 2, gain 2
        {0x08 | 0x40, 3, 1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word);
        ASSERT_NO_FATAL_FAILURE(storeInt(FLAGS, c.word, MOTOR));
        auto form = page();
        EXPECT_EQ(selected(*form, "CbMagnTimeConst"), c.timeConstant);
        EXPECT_EQ(selected(*form, "CbGainIReg"), c.gain);
        EXPECT_EQ(checked(*form, GetParam().bit6Box), c.bit6);
        EXPECT_EQ(marker(), UNMODIFIED);
    }
}

TEST_P(TFormMotorPar0431Flags, ChosenEntriesSetTheirBitsAndKeepAllOthers)
{
    constexpr int OTHERS = 0x7F81 | 0x40;           // every bit but 1 to 4
    // Entry to code, the reverse of the table in the show test. Entry 0 must turn OTHERS | 0x1E
    // into OTHERS | 0x18 | 0x02, so the gain bits stay at 3.
    const int timeCodes[] = {1, 3, 2, 0};
    for (int entry = 0; entry < 4; ++entry) {
        SCOPED_TRACE(entry);
        ASSERT_NO_FATAL_FAILURE(storeInt(FLAGS, OTHERS | 0x1E, MOTOR));
        unmark();
        auto form = page();
        choose(*form, "CbMagnTimeConst", entry);
        EXPECT_EQ(stored(FLAGS, MOTOR), CEditValue(OTHERS | 0x18 | (timeCodes[entry] << 1)));
        EXPECT_EQ(marker(), MODIFIED);
        form->hide();
        form->show();
        EXPECT_EQ(selected(*form, "CbMagnTimeConst"), entry) << "after a refill";

        // The word is reset behind the open page. Storing the gain must start from the word in the
        // data set: after time entry 0, a word remembered by the page would yield time bits 0x02
        // here instead of 0x06.
        ASSERT_NO_FATAL_FAILURE(storeInt(FLAGS, OTHERS | 0x1E, MOTOR));
        choose(*form, "CbGainIReg", entry);
        EXPECT_EQ(stored(FLAGS, MOTOR), CEditValue(OTHERS | 0x06 | (entry << 3)));
    }
}

TEST_P(TFormMotorPar0431Flags, UnchangedEntryIsStoredAgain)
{
    ASSERT_NO_FATAL_FAILURE(storeInt(FLAGS, 94, MOTOR));
    auto form = page();
    // Gain 3 is already selected, since 94 has bits 3 and 4 set; choosing it again still counts as
    // an edit and marks the data.
    choose(*form, "CbGainIReg", 3);
    EXPECT_EQ(stored(FLAGS, MOTOR), CEditValue(94));
    EXPECT_EQ(marker(), MODIFIED);
}

TEST_P(TFormMotorPar0431Flags, ListsHoldFourTimeConstantsAndTheCutEncoderList)
{
    auto form = page();
    EXPECT_EQ(items(*form, "CbMagnTimeConst").size(), 4);
    EXPECT_LE(items(*form, "CbGainIReg").size(), 4);
    EXPECT_EQ(items(*form, "CbEncoder").size(), 11);
}

INSTANTIATE_TEST_SUITE_P(Variants, TFormMotorPar0431Flags, testing::ValuesIn(VARIANTS),
                         [](const testing::TestParamInfo<sVariant> &info) {
                             return std::string(info.param.name);
                         });

class TFormMotorPar0431Test : public CMotorPar80Fixture
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(setUpData(21800431, "047.80.5015A")); }
};

TEST_F(TFormMotorPar0431Test, ExportHasTheHiddenSoftStartRowAndNoSlipRow)
{
    ASSERT_NO_FATAL_FAILURE(storeInt(FLAGS, 0x40, MOTOR));
    auto form = shownPage<TFormMotorPar0431>(MOTOR);
    EXPECT_TRUE(child<QWidget>(*form, "CbSoftStart")->isHidden());
    EXPECT_TRUE(child<QWidget>(*form, "EditRatedSlip")->isHidden());
    const QStringList lines = exportOf(*form);
    EXPECT_EQ(lines.last(), "Soft start:=Yes");
    EXPECT_TRUE(exportLine(lines, *form, "LabelSlip").isEmpty());
    // The last seven lines are these four, then two that go unchecked here, then the soft start
    // row at size - 1.
    const QStringList own = lines.mid(lines.size() - 7, 4);
    EXPECT_EQ(own, (QStringList{"Load magnetizing:=0.0 % Imax",
                                "Starting current limitation:=0.0 %",
                                "No-load magnetizing:=0.0 % Imax", "Holding current:=0.0 %"}));
    EXPECT_EQ(items(*form, "ComboModfrq"), form->getFormSectionTexts("ModulFrequenz"));
}

class TFormMotorPar0447Test : public CMotorPar80Fixture
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(setUpData(21800447, "047.80.7012A")); }
};

TEST_F(TFormMotorPar0447Test, ModulationFrequenciesFollowTheVariantAndVoltageClass)
{
    // Of these articles just 7012Y loses the 60: the ending A, the digits 09, DC in either case
    // and the letters XX keep it.
    const struct
    {
        const char *article;
        bool without60;
    } cases[] = {
        {"047.80.70DCY", false}, {"047.80.70dcY", false}, {"047.80.7012Y", true},
        {"047.80.7012A", false}, {"047.80.7009Y", false}, {"047.80.70XXY", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.article);
        ASSERT_NO_FATAL_FAILURE(setArticle(c.article));
        auto form = shownPage<TFormMotorPar0447>(MOTOR);
        QStringList expected = form->getFormSectionTexts("ModulFrequenz");
        ASSERT_TRUE(expected.contains("60"));
        if (c.without60)
            expected.removeAll("60");
        EXPECT_EQ(items(*form, "ComboModfrq"), expected);
        EXPECT_EQ(child<QComboBox>(*form, "ComboModfrq")->currentText(), "80");
    }
}

TEST_F(TFormMotorPar0447Test, BrakeCurrentAboveFiftyIsRefused)
{
    auto form = shownPage<TFormMotorPar0447>(MOTOR);
    EXPECT_EQ(child<QLabel>(*form, "LabelSlip")->text(), "Brake current limitation");
    EXPECT_EQ(child<QLabel>(*form, "LabelUSlip")->text(), "% Imax");
    // The brake current uses the slip row and the slip datum on this page. 50.1 leaves the 2.5 in
    // place while 50.0 is accepted, so the limit itself is allowed.
    commit(*form, "EditRatedSlip", QStringLiteral("50.1"));
    EXPECT_EQ(m_boxes.texts(), QStringList{NRangeBoxTexts::above("50.0")});
    EXPECT_EQ(m_data->getUniData(NSMD_UNI::SLIP, MOTOR), CEditValue(2.5));
    EXPECT_EQ(marker(), UNMODIFIED);
    commit(*form, "EditRatedSlip", QStringLiteral("50.0"));
    EXPECT_EQ(m_data->getUniData(NSMD_UNI::SLIP, MOTOR), CEditValue(50.0));
}

TEST_F(TFormMotorPar0447Test, ExportEndsWithTheSynchronousRow)
{
    auto form = shownPage<TFormMotorPar0447>(MOTOR);
    const QStringList lines = exportOf(*form);
    EXPECT_EQ(lines.last(), "Synchronous motor:=No");
    EXPECT_FALSE(exportLine(lines, *form, "LabelSlip").isEmpty());
}

// Renders the pages for a look; runs only when QVN_SHOT_DIR names a folder.
TEST_F(TFormMotorPar0447Test, RenderedForALook)
{
    if (shotDirectory().isEmpty())
        GTEST_SKIP() << "QVN_SHOT_DIR not set";
    ASSERT_NO_FATAL_FAILURE(storeReal(15, 75.5, MOTOR));
    ASSERT_NO_FATAL_FAILURE(storeReal(18, 20.0, MOTOR));
    for (const char *language : {".ger", ".chs"}) {
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language));
        // 94 has bit 6 set and 0x1E does not, which picks the sync or async name; language + 1
        // skips the dot, giving motor_0447_ger_sync.
        for (const int word : {94, 0x1E}) {
            ASSERT_NO_FATAL_FAILURE(storeInt(FLAGS, word, MOTOR));
            auto form = shownPage<TFormMotorPar0447>(MOTOR);
            shootPage(*form, QStringLiteral("motor_0447_%1_%2")
                                 .arg(language + 1, word & 0x40 ? "sync" : "async"));
        }
        auto form = shownPage<TFormMotorPar0431>(MOTOR);
        shootPage(*form, QStringLiteral("motor_0431_%1").arg(language + 1));
    }
}
} // namespace
