/*
 * Checks one motor page against a data set of its device: which modulation frequencies an article
 * offers, how rows show and store their data, which controls the flag word and the encoder enable,
 * and what is exported. Many tests begin with storeMotor, which fills the page's data for motor
 * set 2, and build the page afterwards, since it reads the data when shown. From there clicks,
 * commits or a replaced dialog drive the page, and the outcome is read from the controls, the data
 * set, the marker and the export lines.
 */
#include "TFormMotorPar0523.h"

#include "CMotorPar80Fixture.h"
#include "NRangeBoxTexts.h"

#include "TDlgEncoderForm.h"

#include "TKQIntEdit.h"

#include <QDialog>
#include <QLabel>
#include <QToolButton>

namespace
{
constexpr int MOTOR = 2;
constexpr int ENCODER_106 = 106;                // list entry 5
constexpr int ENCODER_ENTRY_106 = 5;
// Both bits live in datum 33: bit 6 makes the motor synchronous, bit 0 switches slip compensation
// on.
constexpr int SYNCHRONOUS = 0x40;
constexpr int SLIP_COMPENSATION = 0x01;

class TFormMotorPar0523Test : public CMotorPar80Fixture
{
protected:
    void SetUp() override
    {
        // A fatal assertion inside a helper only leaves that helper; the wrapper passes the
        // failure on, and GoogleTest then skips the test body.
        ASSERT_NO_FATAL_FAILURE(setUpData(NSDataConst::E_DEVICE_80_71, "047.80.7105A"));
    }
    std::unique_ptr<TFormMotorPar0523> page(int motor = MOTOR) const
    {
        return shownPage<TFormMotorPar0523>(motor);
    }
    /// A filled motor set; synchronous or not, with an encoder or without.
    void storeMotor(bool synchronous, int encoder = ENCODER_106) const
    {
        ASSERT_NO_FATAL_FAILURE(storeReal(13, 80.5, MOTOR));
        ASSERT_NO_FATAL_FAILURE(storeReal(14, 45.0, MOTOR));
        ASSERT_NO_FATAL_FAILURE(storeReal(15, 30.2, MOTOR));
        ASSERT_NO_FATAL_FAILURE(storeReal(16, 12.5, MOTOR));
        // Datum 17 counts from 1, so 2 selects list index 1; datum 18 counts from 0, so 3 selects
        // index 3.
        ASSERT_NO_FATAL_FAILURE(storeInt(17, 2, MOTOR));
        ASSERT_NO_FATAL_FAILURE(storeInt(18, 3, MOTOR));
        ASSERT_NO_FATAL_FAILURE(storeInt(19, 35, MOTOR));
        // A synchronous motor gets 0x141, an asynchronous one 0x101. The bit 0x100 belongs to
        // neither check box; it is there to show that toggling the other two keeps it.
        ASSERT_NO_FATAL_FAILURE(
            storeInt(33, 0x100 | SLIP_COMPENSATION | (synchronous ? SYNCHRONOUS : 0), MOTOR));
        ASSERT_NO_FATAL_FAILURE(storeEncoder(encoder, MOTOR));
    }
};

// ---- modulation frequencies ----------------------------------------------------------------

struct sFrequencyCase
{
    const char *name;
    const char *article;
    QStringList removed;
};

void PrintTo(const sFrequencyCase &c, std::ostream *os)
{
    *os << c.name;
}

// A fixture of its own keeps the parameter out of the plain tests, which have no article to vary.
class TFormMotorPar0523Frequencies : public TFormMotorPar0523Test,
                                     public testing::WithParamInterface<sFrequencyCase>
{
};

TEST_P(TFormMotorPar0523Frequencies, FollowTheArticlesVoltageClassAndVariant)
{
    const sFrequencyCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(setArticle(c.article));
    ASSERT_NO_FATAL_FAILURE(storeEncoder(ENCODER_106, MOTOR));
    auto form = page();
    QStringList expected = form->getFormSectionTexts(QStringLiteral("ModulFrequenz_523"));
    // Both entries have to exist beforehand; otherwise removing them changes nothing, and a page
    // that filters nothing would pass.
    ASSERT_TRUE(expected.contains("100") && expected.contains("60"));
    for (const QString &entry : c.removed)
        expected.removeAll(entry);
    EXPECT_EQ(items(*form, "ComboModfrq"), expected);
    EXPECT_EQ(child<QComboBox>(*form, "ComboModfrq")->currentText(), "80") << "stored 80";
    EXPECT_EQ(marker(), UNMODIFIED);
}

// In these cases an article ending in Y loses 100, while 12, 14 or DC in the place before the last
// letter loses 60. 7112Y therefore loses both and 7115X neither.
INSTANTIATE_TEST_SUITE_P(
    Articles, TFormMotorPar0523Frequencies,
    testing::Values(sFrequencyCase{"Y12", "047.80.7112Y", {"100", "60"}},
                    sFrequencyCase{"DC", "047.80.71DCA", {"60"}},
                    sFrequencyCase{"X15", "047.80.7115X", {}},
                    sFrequencyCase{"Y15", "047.80.7115Y", {"100"}},
                    sFrequencyCase{"A14", "047.80.7114A", {"60"}}),
    [](const testing::TestParamInfo<sFrequencyCase> &info) { return std::string(info.param.name); });

// ---- rows ----------------------------------------------------------------------------------

TEST_F(TFormMotorPar0523Test, ShowsTheShownSetsMotorData)
{
    ASSERT_NO_FATAL_FAILURE(storeMotor(true));
    auto form = page();
    EXPECT_EQ(text(*form, "EditLoadMagn"), "80.5");
    EXPECT_EQ(text(*form, "EditStartCurrL"), "45.0");
    EXPECT_EQ(text(*form, "EditNoLoadMagn"), "30.2");
    EXPECT_EQ(text(*form, "EditHoldCurr"), "12.5");
    EXPECT_EQ(selected(*form, "CbPICurrentCtrl"), 1);
    EXPECT_EQ(selected(*form, "CbMagnTimeConst"), 3);
    EXPECT_EQ(text(*form, "EditTipControl"), "35");
    EXPECT_TRUE(checked(*form, "CbSynchron"));
    EXPECT_EQ(selected(*form, "CbEncoder"), ENCODER_ENTRY_106);
    // The list just displays the encoder; a change goes through the dialog behind BtnEncoder.
    EXPECT_FALSE(enabled(*form, "CbEncoder"));
    EXPECT_EQ(marker(), UNMODIFIED);
}

TEST_F(TFormMotorPar0523Test, PiControllerZeroSelectsNoneAndTheFirstEntryStoresOne)
{
    ASSERT_NO_FATAL_FAILURE(storeInt(17, 0, MOTOR));
    auto form = page();
    // 0 lies below the first value this datum uses for an entry, so nothing is selected; entry 0
    // is then written as 1.
    EXPECT_EQ(selected(*form, "CbPICurrentCtrl"), -1);
    choose(*form, "CbPICurrentCtrl", 0);
    EXPECT_EQ(stored(17, MOTOR), CEditValue(1));
    EXPECT_EQ(marker(), MODIFIED);
}

TEST_F(TFormMotorPar0523Test, TimeConstantStoresItsIndex)
{
    auto form = page();
    choose(*form, "CbMagnTimeConst", 2);
    EXPECT_EQ(stored(18, MOTOR), CEditValue(2));
    EXPECT_EQ(marker(), MODIFIED);
}

TEST_F(TFormMotorPar0523Test, SynchronousMotorEnablesTipControlAndUncheckingClearsBitSixOnly)
{
    ASSERT_NO_FATAL_FAILURE(storeMotor(true));
    auto form = page();
    EXPECT_TRUE(enabled(*form, "EditTipControl"));
    EXPECT_FALSE(enabled(*form, "CbSlipComp"));

    // The click turns 0x141 into 0x101. Slip compensation becomes usable because the motor is now
    // asynchronous and has an encoder, and its box shows the bit 0 that was stored all along.
    child<QCheckBox>(*form, "CbSynchron")->click();
    EXPECT_EQ(stored(33, MOTOR), CEditValue(0x100 | SLIP_COMPENSATION));
    EXPECT_EQ(marker(), MODIFIED);
    EXPECT_FALSE(enabled(*form, "EditTipControl"));
    EXPECT_TRUE(enabled(*form, "CbSlipComp")) << "an encoder is chosen";
    EXPECT_TRUE(checked(*form, "CbSlipComp"));

    child<QCheckBox>(*form, "CbSlipComp")->click();
    EXPECT_EQ(stored(33, MOTOR), CEditValue(0x100));
}

TEST_F(TFormMotorPar0523Test, AsynchronousMotorWithoutEncoderHasNoSlipCompensation)
{
    ASSERT_NO_FATAL_FAILURE(storeMotor(true, 0));
    auto form = page();
    // Encoder 0 means that none is chosen, so leaving synchronous mode still does not enable slip
    // compensation: both conditions have to hold.
    child<QCheckBox>(*form, "CbSynchron")->click();
    EXPECT_FALSE(enabled(*form, "EditTipControl"));
    EXPECT_FALSE(enabled(*form, "CbSlipComp"));
}

TEST_F(TFormMotorPar0523Test, TipControlStoresAnIntegerAndRefusesAboveHundred)
{
    ASSERT_NO_FATAL_FAILURE(storeMotor(true));
    auto form = page();
    commit(*form, "EditTipControl", QStringLiteral("101"));
    EXPECT_EQ(m_boxes.texts(), QStringList{NRangeBoxTexts::above("100")});
    EXPECT_EQ(stored(19, MOTOR), CEditValue(35));
    EXPECT_EQ(marker(), UNMODIFIED);
    commit(*form, "EditTipControl", QStringLiteral("60"));
    EXPECT_EQ(stored(19, MOTOR), CEditValue(60));
    // The type is checked on its own because other rows of this page store fractions while this
    // one must stay an integer.
    EXPECT_EQ(stored(19, MOTOR).type(), CEditValue::TYPE_INT32);
    EXPECT_EQ(marker(), MODIFIED);
}

TEST_F(TFormMotorPar0523Test, EncoderWordWithTheZeroSpeedBitSelectsTheSameEntry)
{
    // The extra bit has to be ignored when the entry is looked up, or the word would no longer
    // match 106.
    ASSERT_NO_FATAL_FAILURE(storeEncoder(TDlgEncoderForm::ZERO_SPEED_ONLY | ENCODER_106, MOTOR));
    auto form = page();
    EXPECT_EQ(selected(*form, "CbEncoder"), ENCODER_ENTRY_106);
    EXPECT_EQ(items(*form, "CbEncoder").size(), 13) << "the whole list";
}

TEST_F(TFormMotorPar0523Test, EncoderButtonRunsTheDialogAndTheListFollowsTheWord)
{
    ASSERT_NO_FATAL_FAILURE(storeMotor(false, 0));
    auto form = page();
    EXPECT_FALSE(enabled(*form, "CbSlipComp"));
    int runs = 0;
    // The runner stands in for the modal dialog, which would otherwise wait for a user. It writes
    // the new word as an accepted dialog would and returns Accepted; the page then has to read the
    // word again to update its list and the slip compensation box.
    form->setDialogRunner([&](QDialog &dialog) {
        ++runs;
        EXPECT_NE(dynamic_cast<TDlgEncoderForm *>(&dialog), nullptr);
        (void)m_data->setUniData(NSMD_UNI::SENSOR,
                                 CEditValue(TDlgEncoderForm::ZERO_SPEED_ONLY | ENCODER_106), MOTOR);
        return int(QDialog::Accepted);
    });
    child<QToolButton>(*form, "BtnEncoder")->click();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(selected(*form, "CbEncoder"), ENCODER_ENTRY_106);
    EXPECT_TRUE(enabled(*form, "CbSlipComp"));
}

TEST_F(TFormMotorPar0523Test, BrakeCurrentRowTakesZeroToFiftyAndCommaBecomesAPoint)
{
    auto form = page();
    EXPECT_EQ(child<QLabel>(*form, "LabelSlip")->text(), "Brake current limitation");
    commit(*form, "EditRatedSlip", QStringLiteral("50.1"));
    EXPECT_EQ(m_boxes.texts(), QStringList{NRangeBoxTexts::above("50.0")});
    type(*form, "EditRatedSlip", QStringLiteral("49,5"));
    EXPECT_EQ(m_data->getUniData(NSMD_UNI::SLIP, MOTOR), CEditValue(49.5));
    type(*form, "EditLoadMagn", QStringLiteral("2,5"));
    EXPECT_EQ(stored(13, MOTOR), CEditValue(2.5));
    // 480000 does not fit into 16 bits, so the speed has to be kept in a wider integer all the
    // way.
    commit(*form, "EditRatedSpeed", QStringLiteral("480000"));
    EXPECT_EQ(m_data->getUniData(NSMD_UNI::NMAX, MOTOR), CEditValue(480000));
}

// ---- export --------------------------------------------------------------------------------

TEST_F(TFormMotorPar0523Test, SynchronousExportHasTipControlAsynchronousSlipCompensation)
{
    for (const bool synchronous : {true, false}) {
        SCOPED_TRACE(synchronous);
        ASSERT_NO_FATAL_FAILURE(storeMotor(synchronous));
        auto form = page();
        const QStringList lines = exportOf(*form);
        const QString tip = exportLine(lines, *form, "LabelTipControlN");
        const QString slip = exportLine(lines, *form, "LabelSlipCompN");
        if (synchronous) {
            EXPECT_EQ(tip, "Tip control:=35 %");
            EXPECT_TRUE(slip.isEmpty());
        } else {
            EXPECT_TRUE(tip.isEmpty());
            EXPECT_EQ(slip, "Slip compensation:=Yes");
        }
        const qsizetype common = lines.indexOf(exportLine(lines, *form, "LabelNtcPtc"));
        // A line that is not found gives index -1, and the mid call below would then return the
        // whole export; the check stops before that.
        ASSERT_GT(common, 0);
        const QStringList own = lines.mid(common + 1);
        // The stored 2 and 3 appear as list texts 1 and 3, and these two rows end in a blank
        // because they have no unit. Comparing the complete tail shows that nothing follows the
        // eighth row.
        const QStringList expected = {
            "Load magnetizing:=80.5 %",
            "Starting current limitation:=45.0 % Imax",
            "No-load magnetizing:=30.2 %",
            "Holding current:=12.5 % Imax",
            "Current controller gain:=" + items(*form, "CbPICurrentCtrl").at(1) + " ",
            "Magnetizing time constant:=" + items(*form, "CbMagnTimeConst").at(3) + " ",
            "Synchronous motor:=" + QString::fromLatin1(synchronous ? "Yes" : "No"),
            synchronous ? tip : slip,
        };
        EXPECT_EQ(own, expected) << lines.join(u'\n').toStdString();
    }
}

TEST_F(TFormMotorPar0523Test, ExportHasTheEncoderDialogsZeroSpeedLineBehindTheEncoder)
{
    ASSERT_NO_FATAL_FAILURE(storeEncoder(TDlgEncoderForm::ZERO_SPEED_ONLY | ENCODER_106, MOTOR));
    auto form = page();
    const QStringList lines = exportOf(*form);
    // The dialog is built to supply its own caption, so the expected line does not depend on a
    // text copied into the test.
    const TDlgEncoderForm dialog(form.get(), m_data.get(), MOTOR);
    const qsizetype encoder = lines.indexOf(exportLine(lines, *form, "LabelEncoder"));
    ASSERT_GT(encoder, 0);
    EXPECT_EQ(lines.value(encoder + 1), dialog.zeroSpeedCaption() + ":=Yes")
        << lines.join(u'\n').toStdString();
    EXPECT_EQ(marker(), UNMODIFIED);
}

// Sets 1 to 3 in one report, set 1 named as set 3's title: each zero-speed line stays in the
// section of its own motor.
TEST_F(TFormMotorPar0523Test, ZeroSpeedLineStaysInTheSectionOfItsMotor)
{
    // Set 0 is titled Motor 1 and now bears the designation Motor 3, the title of set 2. A search
    // for that text anywhere in the report would hit the first section and put the Yes line there.
    ASSERT_EQ(m_data->setUniData(NSMD_UNI::NAME, CEditValue(QStringLiteral("Motor 3")), 0), 0);
    for (int set : {0, 1})
        ASSERT_NO_FATAL_FAILURE(storeEncoder(ENCODER_106, set));
    ASSERT_NO_FATAL_FAILURE(storeEncoder(TDlgEncoderForm::ZERO_SPEED_ONLY | ENCODER_106, 2));
    const QStringList lines = exportOfSets<TFormMotorPar0523>({0, 1, 2});
    ASSERT_NO_FATAL_FAILURE(expectZeroSpeedLines(lines, {"No", "No", "Yes"}));
    EXPECT_EQ(section(lines, QStringLiteral("Motor 1")).value(1), "Designation:=Motor 3");
}

// ---- look ----------------------------------------------------------------------------------

// Renders the page for a look; runs only when QVN_SHOT_DIR names a folder.
TEST_F(TFormMotorPar0523Test, RenderedForALook)
{
    if (shotDirectory().isEmpty())
        GTEST_SKIP() << "QVN_SHOT_DIR not set";
    for (const char *language : {".ger", ".jpn"}) {
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language));
        for (const bool synchronous : {true, false}) {
            ASSERT_NO_FATAL_FAILURE(storeMotor(synchronous));
            auto form = page();
            shootPage(*form, QStringLiteral("motor_0523_%1_%2")
                                 .arg(language + 1, synchronous ? "sync" : "async"));
        }
    }
    (void)m_data->setData(E_WDU_PROTECTION_ACTIVE, CEditValue(PROTECTED));
    // Built after the loop and after protection is stored, so this picture shows the protected
    // page in the last language, Japanese.
    auto form = page();
    EXPECT_TRUE(shoot(*form, QStringLiteral("motor_0523_jpn_protected")));
}
} // namespace
