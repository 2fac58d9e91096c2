/*
 * Runs one suite over two pages that offer the same rows but keep them under different datum
 * numbers and in different units. The variant table supplies the numbers, so a test can store,
 * edit and read back through the same steps and vary its expectation by wholeUnits. Tests that
 * need certain data store it before building a page, then act on controls by object name and check
 * the stored data, the marker or the export. Showing and exporting must leave stored values alone.
 */
#include "TFormMotorPar0432.h"
#include "TFormMotorPar0518.h"

#include "CMotorPar80Fixture.h"

#include "TKQRealEdit.h"

#include <QLabel>

// The pages of variants 0518 and 0432: the same rows on different motor data.
namespace
{
constexpr int MOTOR = 4;

struct sVariant
{
    const char *name;
    int logicCode;
    const char *article;
    CMotorPar80Fixture::FPage make;
    // These four are datum numbers, not values. The pages overlap: 16 is the speed gain for 0518
    // and the inductance for 0432, so a mixed-up number would overwrite another row's datum.
    int brakeCurrent;
    int inductance;
    int flags;
    int speedGain;
    bool wholeUnits;                ///< the words count whole units, not tenths
};

void PrintTo(const sVariant &c, std::ostream *os)
{
    *os << c.name;
}

const sVariant VARIANTS[] = {
    {"p0518", 21800518, "047.80.3112A", CMotorPar80Fixture::factory<TFormMotorPar0518>(),
     13, 14, 33, 16, true},
    {"p0432", 21800432, "047.80.3012A", CMotorPar80Fixture::factory<TFormMotorPar0432>(),
     15, 16, 19, 18, false},
};

class TFormMotorPar0518Test : public CMotorPar80Fixture,
                              public testing::WithParamInterface<sVariant>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(setUpData(GetParam().logicCode, GetParam().article));
    }
    std::unique_ptr<TBaseFormMotorPar0> page() const { return shownPage(GetParam().make, MOTOR); }
};

// One data set with every datum 13 to 33 set: each page changes only its own.
TEST_P(TFormMotorPar0518Test, EditsChangeOnlyThePagesMotorData)
{
    const sVariant &c = GetParam();
    for (int datum = FIRST_OWN_DATUM; datum <= LAST_OWN_DATUM; ++datum)
        ASSERT_NO_FATAL_FAILURE(storeInt(datum, 0x0F0F, MOTOR));
    // This follows the loop because the loop writes the inductance datum as well, and 0x0F0F
    // matches no list entry.
    ASSERT_NO_FATAL_FAILURE(storeReal(c.inductance, 5.0, MOTOR));
    auto form = page();
    EXPECT_EQ(child<QComboBox>(*form, "CbInductance")->currentText(), "5.0");
    // Whole units round a half up: 0518 stores 22.5 as 23 and the later 64.5 as 65, while 0432
    // keeps both as typed.
    commit(*form, "EditBreakCurr", QStringLiteral("22.5"));
    auto *inductance = child<QComboBox>(*form, "CbInductance");
    // The entry is looked up by text because 10.0 sits at index 2 in the short list and at index 5
    // in the long one.
    choose(*form, "CbInductance", inductance->findText(QStringLiteral("10.0")));
    // Bit 5 is clear in 0x0F0F, so the click sets it and the flag word becomes 0x0F2F with its
    // other bits as before.
    child<QCheckBox>(*form, "CbPController")->click();
    commit(*form, "EditGainSpReg", QStringLiteral("64.5"));
    // Filling the brake current edit from 0x0F0F, which is 3855 and far beyond its limit of 50,
    // must open no message box either.
    EXPECT_EQ(m_boxes.count(), 0);
    EXPECT_EQ(marker(), MODIFIED);
    for (int datum = FIRST_OWN_DATUM; datum <= LAST_OWN_DATUM; ++datum) {
        SCOPED_TRACE(datum);
        if (datum == c.brakeCurrent)
            EXPECT_EQ(stored(datum, MOTOR), CEditValue(c.wholeUnits ? 23.0 : 22.5));
        else if (datum == c.inductance)
            EXPECT_EQ(stored(datum, MOTOR), CEditValue(10.0));
        else if (datum == c.flags)
            EXPECT_EQ(stored(datum, MOTOR), CEditValue(0x0F2F));
        else if (datum == c.speedGain)
            EXPECT_EQ(stored(datum, MOTOR), CEditValue(c.wholeUnits ? 65.0 : 64.5));
        else
            EXPECT_EQ(stored(datum, MOTOR), CEditValue(0x0F0F));
    }
}

// The 0518 words count whole units: the list offers no inductance below 1 mH and the edits
// take whole numbers; the 0432 words count tenths.
TEST_P(TFormMotorPar0518Test, OffersOnlyValuesItsWordsCarry)
{
    const sVariant &c = GetParam();
    auto form = page();
    const QStringList whole{"1.0", "5.0", "10.0"};
    const QStringList all = QStringList{"0.1", "0.2", "0.5"} + whole;
    EXPECT_EQ(items(*form, "CbInductance"), c.wholeUnits ? whole : all);
    for (const char *edit : {"EditBreakCurr", "EditGainSpReg"})
        EXPECT_EQ(child<TKQRealEdit>(*form, edit)->Digits(), c.wholeUnits ? 0 : 1) << edit;
    EXPECT_EQ(child<TKQRealEdit>(*form, "EditBreakCurr")->MaxRange(),
              c.wholeUnits ? "50" : "50.0");
    // A language change fills the list anew, so the entries below 1 mH have to be left out again.
    ASSERT_EQ(form->changeFormTextFile(LANGUAGE_GERMAN), 0);
    EXPECT_EQ(items(*form, "CbInductance").size(), c.wholeUnits ? 3 : 6) << "in every language";
}

// A fraction a file brought in stays in the data set: the list shows no entry for it and the
// edits show it rounded, until the user changes them.
TEST_P(TFormMotorPar0518Test, FractionsFromAFileStayStored)
{
    const sVariant &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(storeReal(c.inductance, 0.5, MOTOR));
    ASSERT_NO_FATAL_FAILURE(storeReal(c.speedGain, 33.3, MOTOR));
    auto form = page();
    EXPECT_EQ(child<QComboBox>(*form, "CbInductance")->currentText(), c.wholeUnits ? "" : "0.5");
    EXPECT_EQ(child<TKQRealEdit>(*form, "EditGainSpReg")->text(), c.wholeUnits ? "33" : "33.3");
    (void)exportOf(*form);
    // The export ran in between; it may print rounded values but must not write them back.
    EXPECT_EQ(stored(c.inductance, MOTOR), CEditValue(0.5));
    EXPECT_EQ(stored(c.speedGain, MOTOR), CEditValue(33.3));
    EXPECT_EQ(marker(), UNMODIFIED);
}

TEST_P(TFormMotorPar0518Test, InductanceWithoutAnEntrySelectsNothingAndStoresNothing)
{
    const sVariant &c = GetParam();
    // 0.7 lies between two entries, 0.25 could be rounded onto 0.2, and 100.0 is above the
    // largest; none may be matched to a neighbour.
    for (const double value : {0.7, 0.25, 100.0}) {
        ASSERT_NO_FATAL_FAILURE(storeReal(c.inductance, value, MOTOR));
        auto form = page();
        EXPECT_EQ(selected(*form, "CbInductance"), -1) << value;
        (void)exportOf(*form);
        EXPECT_EQ(stored(c.inductance, MOTOR), CEditValue(value));
        EXPECT_EQ(marker(), UNMODIFIED);
    }
}

TEST_P(TFormMotorPar0518Test, InductanceEntryThatIsNoNumberShowsTheErrorAndStoresNothing)
{
    const sVariant &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(storeReal(c.inductance, 1.0, MOTOR));
    auto form = page();
    auto *list = child<QComboBox>(*form, "CbInductance");
    // The test adds its own faulty entry at the end: the comma makes the text unreadable as a
    // number, and the 1.0 stored before has to survive the choice.
    list->addItem(QStringLiteral("1,5"));
    choose(*form, "CbInductance", list->count() - 1);
    EXPECT_EQ(m_boxes.texts(), QStringList{"'1,5' is not a valid floating point value."});
    EXPECT_EQ(stored(c.inductance, MOTOR), CEditValue(1.0));
    EXPECT_EQ(marker(), UNMODIFIED);
}

TEST_P(TFormMotorPar0518Test, ExportHasTheRowsInOrderAndNoSlipRow)
{
    const sVariant &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(storeReal(c.brakeCurrent, 12.0, MOTOR));
    ASSERT_NO_FATAL_FAILURE(storeReal(c.inductance, 5.0, MOTOR));
    ASSERT_NO_FATAL_FAILURE(storeInt(c.flags, 0x20, MOTOR));
    ASSERT_NO_FATAL_FAILURE(storeReal(c.speedGain, 33.3, MOTOR));
    auto form = page();
    EXPECT_TRUE(child<QWidget>(*form, "EditRatedSlip")->isHidden());
    const QStringList lines = exportOf(*form);
    EXPECT_TRUE(exportLine(lines, *form, "LabelSlip").isEmpty());
    // The last four lines are the page's own rows in order. 0518 rounds 33.3 to a whole number yet
    // prints it with a decimal, as 33.0.
    EXPECT_EQ(lines.mid(lines.size() - 4),
              (QStringList{"Brake current limitation:=12.0 % Imax", "Inductance:=5.0 mH",
                           "P controller:=Yes----",
                           c.wholeUnits ? "Speed controller gain:=33.0 ----"
                                        : "Speed controller gain:=33.3 ----"}))
        << lines.join(u'\n').toStdString();
    EXPECT_EQ(items(*form, "CbEncoder").size(), 3);
}

TEST_P(TFormMotorPar0518Test, EncoderListFollowsTheWholeEncoderWord)
{
    ASSERT_NO_FATAL_FAILURE(storeEncoder(6, MOTOR));
    // The temporary page lives until the end of the full expression, so it still exists while the
    // list is read.
    EXPECT_EQ(selected(*page(), "CbEncoder"), 1);
    // With bit 15 added the word no longer matches the entry that 6 selects, so the selection
    // falls to entry 0.
    ASSERT_NO_FATAL_FAILURE(storeEncoder(0x8000 | 6, MOTOR));
    EXPECT_EQ(selected(*page(), "CbEncoder"), 0) << "bit 15 is passed along";
}

// Renders the page for a look; runs only when QVN_SHOT_DIR names a folder.
TEST_P(TFormMotorPar0518Test, RenderedForALook)
{
    if (shotDirectory().isEmpty())
        GTEST_SKIP() << "QVN_SHOT_DIR not set";
    const sVariant &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(storeReal(c.brakeCurrent, 12.0, MOTOR));
    ASSERT_NO_FATAL_FAILURE(storeReal(c.inductance, 5.0, MOTOR));
    ASSERT_NO_FATAL_FAILURE(storeReal(c.speedGain, 33.3, MOTOR));
    for (const char *language : {".ger", ".jpn"}) {
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language));
        auto form = page();
        // Adding 1 skips the p of the name and the dot of the language, which gives
        // motor_0518_ger.
        shootPage(*form, QStringLiteral("motor_%1_%2").arg(c.name + 1, language + 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, TFormMotorPar0518Test, testing::ValuesIn(VARIANTS),
                         [](const testing::TestParamInfo<sVariant> &info) {
                             return std::string(info.param.name);
                         });
} // namespace
