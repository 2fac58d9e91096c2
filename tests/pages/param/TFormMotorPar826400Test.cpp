/*
 * Runs the 82 series motor parameter page against a live data set and checks three things
 * together: the state of its widgets, the stored values and the modified marker. A test stores its
 * values first and then builds the page, because the page fills its controls from the data set
 * when it is shown or exported. Motor sets are counted from 0, while the exported titles count
 * from 1, so set 3 appears as "Motor 4". Parameterised suites repeat one body over stored bit
 * words, encoder words and languages.
 */
#include "TFormMotorPar826400.h"

#include "CMotorPar2Fixture.h"
#include "NRangeBoxTexts.h"

#include "TDlgEncoderForm.h"

#include "TKQIntEdit.h"
#include "TKQParamBackGrid.h"
#include "TKQRealEdit.h"

#include "CUserLevel.h"

#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Used as a mask on the stored bit word, in which it has the value 8. The type is synchronous when
// the masked result is not 0, whatever the other bits hold.
constexpr int SYNCHRONOUS = TFormMotorPar826400::SYNCHRONOUS_BIT;

// Rows by the motor type that can edit them.
const std::vector<int> ASYNCHRONOUS_ROWS{1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 19};
// The three row lists together name each row from 0 to 19 exactly once. A row that changes sides
// must move between them, or the enabling checks fail.
const std::vector<int> SYNCHRONOUS_ROWS{16};
// These rows stay enabled whichever type is chosen.
const std::vector<int> BOTH_ROWS{0, 2, 12, 15, 17, 18};
// Object names of controls outside the numbered rows that are enabled for the asynchronous type
// and disabled for the synchronous one. They must match the names on the form exactly.
const char *const ASYNCHRONOUS_COMMON[] = {"LabelSlip",   "EditRatedSlip", "LabelUSlip",
                                           "LabelModFrq", "ComboModfrq",   "LabelUModFrq"};

// The series-82 page on a data set of its logic code.
class TFormMotorPar826400Test : public CMotorPar2Fixture
{
protected:
    // A fatal assertion returns only from the function it stands in, so calls to checking helpers
    // are wrapped to end the caller as well. A fatal failure here keeps the test body from
    // running.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(setUpData(NSDataConst::E_DEVICE_82_10)); }

    // Builds the page for set 0 without showing it, for tests of fixed properties or of an export
    // from a page that was never visible.
    std::unique_ptr<TFormMotorPar826400> page() const
    {
        return makePage<TFormMotorPar826400>(0, false);
    }
    // Builds the page and shows it, so its controls already hold the values of the given set.
    // Anything the test wants displayed must be stored before this call.
    std::unique_ptr<TFormMotorPar826400> shownPage(int motor = 0) const
    {
        return makePage<TFormMotorPar826400>(motor, true);
    }
    // Reads the enabled state of the name, edit and unit widgets of one row and returns that of
    // the edit. Row 12, for example, is looked up as "EditPar12". A mismatch is recorded with
    // EXPECT because the fatal macros need a function that returns void.
    static bool rowEnabled(const QWidget &form, int row)
    {
        const bool name = form.findChild<QWidget *>(freeName("LabelPar%1N", row))->isEnabled();
        const bool edit = form.findChild<QWidget *>(freeName("EditPar%1", row))->isEnabled();
        const bool unit = form.findChild<QWidget *>(freeName("LabelPar%1U", row))->isEnabled();
        EXPECT_TRUE(name == edit && edit == unit) << "row " << row << " as one";
        return edit;
    }
    /// The rows and the common controls of each motor type have the state of that type.
    static void expectTypeRows(const QWidget &form, bool synchronous)
    {
        // Entry 0 of the type list is the asynchronous motor and entry 1 the synchronous one.
        EXPECT_EQ(child<QComboBox>(form, "CbMotorType")->currentIndex(), synchronous ? 1 : 0);
        for (int row : ASYNCHRONOUS_ROWS)
            EXPECT_EQ(rowEnabled(form, row), !synchronous) << "row " << row;
        for (int row : SYNCHRONOUS_ROWS)
            EXPECT_EQ(rowEnabled(form, row), synchronous) << "row " << row;
        for (const char *name : ASYNCHRONOUS_COMMON)
            EXPECT_EQ(child<QWidget>(form, name)->isEnabled(), !synchronous) << name;
    }
    // Complements expectTypeRows: the shared rows and the bit field must stay usable for either
    // type, so this check takes no type.
    static void expectBothRowsEnabled(const QWidget &form)
    {
        for (int row : BOTH_ROWS)
            EXPECT_TRUE(rowEnabled(form, row)) << "row " << row;
        EXPECT_TRUE(child<QWidget>(form, "EditBitfield")->isEnabled());
        EXPECT_TRUE(child<QWidget>(form, "LabelBitFieldN")->isEnabled());
    }
    // Reads straight from the data set and not from the page, which lets a test tell a stored
    // value from a merely displayed one.
    int uniInt(NSMD_UNI::EMotorData id, int set = 0) const
    {
        return m_data->getUniData(id, set).getInt();
    }
};

// The parameter is the complete bit word to store, not just the type bit.
class TFormMotorPar826400Type : public TFormMotorPar826400Test,
                                public testing::WithParamInterface<int>
{
};

TEST_P(TFormMotorPar826400Type, StoredTypeSwitchesTheRowsOnShowing)
{
    // Set 4 is used instead of the default 0, so a page that read the wrong set would fail here.
    ASSERT_NO_FATAL_FAILURE(storeBits(GetParam(), 4));
    auto form = shownPage(4);
    // 0x0108 & 8 gives 8 and means synchronous, while 0xFFF7 & 8 gives 0 and means asynchronous
    // although all the other bits are set.
    ASSERT_NO_FATAL_FAILURE(expectTypeRows(*form, (GetParam() & SYNCHRONOUS) != 0));
    expectBothRowsEnabled(*form);
    EXPECT_EQ(text(*form, "EditBitfield"), QString::number(GetParam()));
    // Filling the type list must not be taken for a choice by the user: the word stays as stored
    // and the marker stays unset.
    EXPECT_EQ(bits(4), GetParam());
    EXPECT_EQ(marker(), UNMODIFIED);
}

// The words cover the type bit clear and set, each alone and among other bits. The test names use
// the decimal value, so 0xFFF7 becomes "65527".
INSTANTIATE_TEST_SUITE_P(BitFields, TFormMotorPar826400Type,
                         testing::Values(0x0000, 0x0008, 0x0108, 0xFFF7, 0xFFFF),
                         [](const auto &info) { return std::to_string(info.param); });

TEST_F(TFormMotorPar826400Test, ChosenTypeStoresBitThreeOnlyAndMarks)
{
    // 0x0108 is 256 + 8. Choosing entry 0 clears the 8 and leaves 256, and choosing entry 1 sets
    // it again for 264, so bit 8 shows that neighbouring bits survive both ways.
    ASSERT_NO_FATAL_FAILURE(storeBits(0x0108, 2));
    auto form = shownPage(2);
    auto *type = child<QComboBox>(*form, "CbMotorType");
    choose(type, 0);
    EXPECT_EQ(bits(2), 0x0100);
    EXPECT_EQ(text(*form, "EditBitfield"), "256");
    EXPECT_EQ(marker(), MODIFIED);
    ASSERT_NO_FATAL_FAILURE(expectTypeRows(*form, false));

    // Without this reset the marker would still be set from the first choice and could not show
    // that the second one marks too.
    unmark();
    choose(type, 1);
    EXPECT_EQ(bits(2), 0x0108);
    EXPECT_EQ(text(*form, "EditBitfield"), "264");
    EXPECT_EQ(marker(), MODIFIED);
    ASSERT_NO_FATAL_FAILURE(expectTypeRows(*form, true));
    expectBothRowsEnabled(*form);
    EXPECT_EQ(bits(1), 0) << "other sets keep theirs";
}

TEST_F(TFormMotorPar826400Test, ShowingAnotherMotorSwitchesTheTypeWithoutStoring)
{
    ASSERT_NO_FATAL_FAILURE(storeBits(SYNCHRONOUS, 0));
    ASSERT_NO_FATAL_FAILURE(storeBits(0x0100, 1));
    auto form = shownPage(0);
    ASSERT_NO_FATAL_FAILURE(expectTypeRows(*form, true));
    // The new set is selected while the page is hidden, and showing it again refills the controls.
    // The two sets differ in type, so rows left over from set 0 would be noticed.
    form->hide();
    ASSERT_EQ(form->setMotorNum(1), 0);
    form->show();
    ASSERT_NO_FATAL_FAILURE(expectTypeRows(*form, false));
    EXPECT_EQ(bits(0), SYNCHRONOUS);
    EXPECT_EQ(bits(1), 0x0100);
    EXPECT_EQ(marker(), UNMODIFIED);
}

TEST_F(TFormMotorPar826400Test, BitThreeSetInTheAssistantSwitchesTheType)
{
    ASSERT_NO_FATAL_FAILURE(storeBits(0x0001, 3));
    auto form = shownPage(3);
    sBitAnswer seen;
    // The last argument says whether the assistant is accepted. The first run cancels the answer
    // 0x0009 and must leave the stored 1, and the second accepts it: 9 is the old 1 plus the type
    // bit 8.
    runBitAssistant(*form, seen, 0x0009, false);
    EXPECT_EQ(seen.runs, 1);
    EXPECT_EQ(seen.title, "Bit field");
    EXPECT_EQ(bits(3), 1) << "cancelled";
    EXPECT_EQ(marker(), UNMODIFIED);
    ASSERT_NO_FATAL_FAILURE(expectTypeRows(*form, false));

    runBitAssistant(*form, seen, 0x0009, true);
    EXPECT_EQ(bits(3), 9);
    EXPECT_EQ(text(*form, "EditBitfield"), "9");
    EXPECT_EQ(marker(), MODIFIED);
    // The rows must follow a type bit that was changed through the assistant just as they follow
    // the type list.
    ASSERT_NO_FATAL_FAILURE(expectTypeRows(*form, true));
}

// One text typed into a row, with either the message box it must raise or the value it must store.
struct sEntryCase
{
    int row;
    const char *typed;
    const QString *box;         ///< null: stored
    // Compared only when no box is expected. The refused cases carry a 0 here that is not read.
    double stored;
};

TEST_F(TFormMotorPar826400Test, RowsTakeTheirOwnRanges)
{
    const QString belowZero = NRangeBoxTexts::below("0");
    const QString aboveAngle = NRangeBoxTexts::above("360");
    const QString aboveReal = NRangeBoxTexts::above("327.67");
    const QString aboveInteger = NRangeBoxTexts::above("10000");
    // Both ends of a range count as inside it: 0 and 360 are taken for row 15, -1 and 361 refused.
    // Row 12 is not symmetrical: -327.68 is taken, while 327.68 is above its maximum of 327.67.
    const sEntryCase cases[] = {
        {15, "0", nullptr, 0},             {15, "360", nullptr, 360},
        {15, "-1", &belowZero, 0},         {15, "361", &aboveAngle, 0},
        {12, "1.25", nullptr, 1.25},       {12, "-327.68", nullptr, -327.68},
        {12, "327.68", &aboveReal, 0},     {0, "-10000", nullptr, -10000},
        {19, "10001", &aboveInteger, 0},
    };
    auto form = shownPage(1);
    for (const sEntryCase &c : cases) {
        // Each case starts from 42, which no accepted case stores. A refused entry is then
        // recognised by the 42 that remains, and an accepted one by its replacement.
        ASSERT_NO_FATAL_FAILURE(storeFree(c.row, 42, 1));
        unmark();
        // The boxes and the marker are reset per case, since the form and the data set are shared
        // by the whole loop.
        m_boxes.clear();
        commit(form->findChild<QLineEdit *>(freeName("EditPar%1", c.row)),
               QString::fromLatin1(c.typed));
        const std::string where = std::to_string(c.row) + " " + c.typed;
        // A refused entry raises exactly one box and changes neither the value nor the marker.
        if (c.box) {
            EXPECT_EQ(m_boxes.texts(), QStringList{*c.box}) << where;
            EXPECT_DOUBLE_EQ(freeValue(c.row, 1), 42) << where;
            EXPECT_EQ(marker(), UNMODIFIED) << where;
        } else {
            EXPECT_EQ(m_boxes.count(), 0) << where;
            EXPECT_DOUBLE_EQ(freeValue(c.row, 1), c.stored) << where;
            EXPECT_EQ(marker(), MODIFIED) << where;
        }
    }
}

TEST_F(TFormMotorPar826400Test, RowsCarryTheirDigitsRangesTagsAndHelpNumbers)
{
    auto form = page();
    EXPECT_EQ(child<TKQParamBackGrid>(*form, "BackGrid")->Rows(), 34);
    EXPECT_EQ(form->minimumHeight(), 469);
    for (int row = 0; row < TBaseFormMotorPar2::FREE_ROWS; ++row) {
        auto *edit = form->findChild<TKQRealEdit *>(freeName("EditPar%1", row));
        // Fatal, because the checks below dereference the edit.
        ASSERT_NE(edit, nullptr);
        // Rows 12 and 15 are the exceptions: the first has two digits and its own range, the
        // second its own range only. The other rows share 0 digits and -10000 to 10000.
        const bool current = row == 12;
        const bool phase = row == 15;
        EXPECT_EQ(edit->Digits(), current ? 2 : 0) << row;
        EXPECT_EQ(edit->MinRange(), current ? "-327.68" : (phase ? "0" : "-10000")) << row;
        EXPECT_EQ(edit->MaxRange(), current ? "327.67" : (phase ? "360" : "10000")) << row;
        // The help numbers follow the row order, from 10332 for row 0 to 10351 for row 19. The bit
        // field continues with 10352.
        EXPECT_EQ(edit->property(TBasePageFrame::HELP_CONTEXT_PROPERTY), 10332 + row) << row;
        EXPECT_EQ(CUserLevel::tagOf(form->findChild<QLabel *>(freeName("LabelPar%1U", row))),
                  2260);
    }
    EXPECT_EQ(child<QWidget>(*form, "EditBitfield")->property(
                  TBasePageFrame::HELP_CONTEXT_PROPERTY),
              10352);
    const std::pair<const char *, int> tags[] = {
        {"CbMotorType", 2212},    {"BtnEncoder", 2245},     {"EditName", 2212},
        {"LabelBitFieldN", 2254}, {"EditBitfield", 2256},   {"LabelBitFieldU", 2257},
        {"BtnBitWizard", 2226},   {"CbEncoder", 2245},
    };
    for (const auto &[name, tag] : tags)
        EXPECT_EQ(CUserLevel::tagOf(child<QWidget>(*form, name)), tag) << name;
    EXPECT_EQ(CUserLevel::tagOf(child<QWidget>(*form, "LabelMotorTyp")), 0);
    EXPECT_EQ(child<QToolButton>(*form, "BtnEncoder")->size(), QSize(20, 20));
    EXPECT_FALSE(child<QWidget>(*form, "CbEncoder")->isEnabled());
}

TEST_F(TFormMotorPar826400Test, ButtonStandsAtTheEndOfTheEncoderRowBesideTheList)
{
    auto form = shownPage();
    // Two sizes are tried so that the placement is proved to follow the resizing of the page.
    for (const QSize size : {QSize(560, 475), QSize(900, 700)}) {
        form->resize(size);
        // Pending layout events must be handled before the geometry is read, or the rectangles
        // could still belong to the previous size.
        QCoreApplication::processEvents();
        const QRect list = child<QWidget>(*form, "CbEncoder")->geometry();
        const QRect button = child<QWidget>(*form, "BtnEncoder")->geometry();
        const auto *grid = child<TKQParamBackGrid>(*form, "BackGrid");
        // QRect::right() is the last pixel inside the rectangle, so a strict comparison means that
        // list and button do not overlap.
        EXPECT_LT(list.right(), button.left()) << size.width();
        EXPECT_GE(button.top(), list.top()) << size.width();
        EXPECT_LE(button.bottom(), list.bottom() + 1) << size.width();
        // The button must end before the last grid column begins.
        EXPECT_LE(button.right(), grid->width() - grid->LastColumnWidth()) << size.width();
        EXPECT_GT(list.width(), 100) << size.width();
    }
}

// The encoder entry follows the word without its zero-speed bit; the dialog alone stores.
struct sEncoderCase
{
    // Becomes part of the test name, so it may hold only letters, digits and underscores.
    const char *name;
    int word;
    // Expected index in the encoder list, counted from 0.
    int entry;
};

class TFormMotorPar826400Encoder : public TFormMotorPar826400Test,
                                   public testing::WithParamInterface<sEncoderCase>
{
};

TEST_P(TFormMotorPar826400Encoder, EntryFollowsTheWordWhateverItsZeroSpeedBit)
{
    const sEncoderCase &c = GetParam();
    // Each word is stored once without and once with the zero-speed bit, and both must select the
    // same entry. A lookup of the unmasked word would fail in the second pass.
    for (const int zeroSpeed : {0, TDlgEncoderForm::ZERO_SPEED_ONLY}) {
        ASSERT_EQ(m_data->setUniData(NSMD_UNI::SENSOR, CEditValue(c.word | zeroSpeed), 2), 0);
        auto form = shownPage(2);
        EXPECT_EQ(child<QComboBox>(*form, "CbEncoder")->currentIndex(), c.entry) << zeroSpeed;
        EXPECT_EQ(marker(), UNMODIFIED);
    }
}

INSTANTIATE_TEST_SUITE_P(Words, TFormMotorPar826400Encoder,
                         testing::Values(sEncoderCase{"none", 0, 0},
                                         sEncoderCase{"twoWires6", 106, 5},
                                         sEncoderCase{"threeWires24", 24, 10},
                                         sEncoderCase{"threeWires3", 3, 12}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(TFormMotorPar826400Test, EncoderButtonRunsTheDialogAndTheListFollowsTheWord)
{
    ASSERT_EQ(m_data->setUniData(NSMD_UNI::SENSOR, CEditValue(106), 1), 0);
    auto form = shownPage(1);
    auto *encoder = child<QComboBox>(*form, "CbEncoder");
    ASSERT_EQ(encoder->count(), 13) << "\"EncoderAsync\"";
    int runs = 0;
    int word = 0;
    // Stands in for running the dialog, so the test does not wait for a user. It captures by
    // reference, which is why the word assigned further down, after the runner is installed, is
    // the one that gets stored.
    form->setDialogRunner([&](QDialog &dialog) {
        ++runs;
        EXPECT_NE(dynamic_cast<TDlgEncoderForm *>(&dialog), nullptr);
        (void)m_data->setUniData(NSMD_UNI::SENSOR, CEditValue(word), 1);   // as its OK does
        return int(QDialog::Rejected);                                    // the page ignores it
    });
    // 24 selects entry 10 and the added zero-speed bit must not change that. The list moves away
    // from entry 5, which belongs to the 106 stored before, although the runner answers Rejected.
    word = 24 | TDlgEncoderForm::ZERO_SPEED_ONLY;
    child<QToolButton>(*form, "BtnEncoder")->click();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(encoder->currentIndex(), 10);
    EXPECT_EQ(uniInt(NSMD_UNI::SENSOR, 1), word) << "the page stores nothing";
    EXPECT_EQ(marker(), UNMODIFIED);
}

TEST_F(TFormMotorPar826400Test, ExportPutsTheZeroSpeedLineBehindTheEncoderRow)
{
    ASSERT_NO_FATAL_FAILURE(storeCommonRows(3));
    ASSERT_EQ(m_data->setUniData(NSMD_UNI::SENSOR,
                                 CEditValue(106 | TDlgEncoderForm::ZERO_SPEED_ONLY), 3),
              0);
    ASSERT_NO_FATAL_FAILURE(storeFree(12, 1.25, 3));
    ASSERT_NO_FATAL_FAILURE(storeBits(SYNCHRONOUS, 3));
    auto form = page();                                     // never shown: the export refills
    ASSERT_EQ(form->setMotorNum(3), 0);
    const QStringList lines = exportOf(*form);
    // Two heading lines, the common rows, one zero-speed line, twenty rows of this page and the
    // bit field.
    ASSERT_EQ(lines.size(), 2 + TBaseFormMotorPar1::ROWS + 1 + 20 + 1)
        << lines.join(u'|').toStdString();
    EXPECT_EQ(lines.mid(0, 2), (QStringList{"Motor 4=Title_1", "Designation:=Axis 4"}));
    const qsizetype encoderRow = lines.indexOf(QRegularExpression("^Encoder:=.*"));
    // The encoder row is found at its row number plus the two heading lines, so nothing may be
    // inserted ahead of it.
    ASSERT_EQ(encoderRow, 2 + TBaseFormMotorPar1::ROW_ENCODER);
    EXPECT_EQ(lines.value(encoderRow), "Encoder:=2 wires, 6 pulses/rev ----")
        << "the entry of the word without its zero-speed bit";
    EXPECT_EQ(lines.value(encoderRow + 1), "Encoder for Speed ZERO detection only:=Yes");
    // The added 1 allows for the zero-speed line, which pushes the rows behind the encoder row
    // down by one.
    EXPECT_EQ(lines.value(2 + TBaseFormMotorPar1::ROW_SLIP + 1), "Rated slip:=2.50 Hz")
        << "disabled rows are exported too";
    // Drops the headings, the common rows and the zero-speed line, so an index here equals the row
    // number: row 15 holds 315 and row 16 holds 316. Index 20 is the bit field.
    const QStringList own = lines.mid(2 + TBaseFormMotorPar1::ROWS + 1);
    EXPECT_EQ(own.value(0), "Parameter 13:=300 rev/s²");
    EXPECT_EQ(own.value(2), "Parameter 15:=302 %");
    EXPECT_EQ(own.value(12), "Parameter 25:=1 A") << "shown with two decimals, exported with none";
    EXPECT_EQ(own.value(15), "Phase angle:=315 °");
    EXPECT_EQ(own.value(16), "Parameter 29:=316 ms");
    EXPECT_EQ(own.value(20), "Bit field:=8 ----");
    EXPECT_EQ(marker(), UNMODIFIED);

    // A page shown on the same set still displays 1.25, so the rounding to 1 belongs to the export
    // and has not touched the stored value.
    auto shown = shownPage(3);
    EXPECT_EQ(text(*shown, "EditPar12"), "1.25");
}

// Sets 1 to 3 in one report, set 1 named as set 3's title: each zero-speed line stays in the
// section of its own motor.
TEST_F(TFormMotorPar826400Test, ZeroSpeedLineStaysInTheSectionOfItsMotor)
{
    ASSERT_EQ(m_data->setUniData(NSMD_UNI::NAME, CEditValue(QStringLiteral("Motor 3")), 0), 0);
    ASSERT_EQ(m_data->setUniData(NSMD_UNI::SENSOR,
                                 CEditValue(106 | TDlgEncoderForm::ZERO_SPEED_ONLY), 2),
              0);
    const QStringList lines = exportOfSets<TFormMotorPar826400>({0, 1, 2});
    // Only set 2 has the bit stored, so the first two sections say "No" and the third says "Yes".
    ASSERT_NO_FATAL_FAILURE(expectZeroSpeedLines(lines, {"No", "No", "Yes"}));
    // The name of set 1's motor reads like a section title, yet it must remain an ordinary line of
    // its own section.
    EXPECT_EQ(section(lines, QStringLiteral("Motor 1")).value(1), "Designation:=Motor 3");
}

TEST_F(TFormMotorPar826400Test, ProtectedSetExportsTitleAndNameOnly)
{
    (void)m_data->setData(E_WDU_KNOWHOW_PROTECTION, CEditValue(PROTECTED));
    auto form = shownPage(0);
    // isHidden() reports that the panel itself was hidden, not merely that a parent is invisible.
    EXPECT_TRUE(child<QWidget>(*form, "BackPanelTable")->isHidden());
    EXPECT_EQ(exportOf(*form), (QStringList{"Motor 1=Title_1", "Designation:=Axis 1"}));
    EXPECT_EQ(form->getParamExtendedExpList(nullptr), 1);
}

// Names one language twice, by file extension for the option and by enum value for a change at run
// time, together with the texts expected from it.
struct sLanguageCase
{
    const char *extension;
    EGLanguage language;
    const char *motorType;
    const char *synchronous;
    const char *phase;
};

class TFormMotorPar826400Language : public TFormMotorPar826400Test,
                                    public testing::WithParamInterface<sLanguageCase>
{
};

TEST_P(TFormMotorPar826400Language, PageHasEveryTextOfItsLanguage)
{
    const sLanguageCase &c = GetParam();
    // The option is set before the page is built, so the page has to come up in this language
    // without a later change.
    ASSERT_NO_FATAL_FAILURE(setOptionLanguage(c.extension));
    ASSERT_NO_FATAL_FAILURE(storeBits(SYNCHRONOUS, 0));
    auto form = shownPage();
    EXPECT_EQ(child<QLabel>(*form, "LabelMotorTyp")->text(), QString::fromUtf8(c.motorType));
    EXPECT_EQ(child<QComboBox>(*form, "CbMotorType")->currentText(),
              QString::fromUtf8(c.synchronous));
    EXPECT_EQ(child<QLabel>(*form, "LabelPar15N")->text(), QString::fromUtf8(c.phase));
    EXPECT_EQ(child<QComboBox>(*form, "CbEncoder")->count(), 13);
    expectEveryTextGiven(labelTexts(*form, "LMDNImage1"));
    expectNoPlaceholder(shownTexts(*form), c.extension);
    // The export composes its lines separately from the labels, so its texts are checked too.
    QStringList lines;
    ASSERT_EQ(form->getParamExportList(&lines), 0);
    expectEveryTextGiven(lines);
}

TEST_P(TFormMotorPar826400Language, LanguageChangeReloadsEveryTextAndTheLists)
{
    const sLanguageCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(storeBits(SYNCHRONOUS, 0));
    ASSERT_NO_FATAL_FAILURE(storeCommonRows(0));
    // The page is built before the language changes, so the texts checked below must come from the
    // reload.
    auto form = shownPage();
    ASSERT_EQ(form->changeFormTextFile(c.language), 0);
    EXPECT_EQ(child<QLabel>(*form, "LabelMotorTyp")->text(), QString::fromUtf8(c.motorType));
    EXPECT_EQ(child<QLabel>(*form, "LabelPar15N")->text(), QString::fromUtf8(c.phase));
    auto *type = child<QComboBox>(*form, "CbMotorType");
    // Still two entries after the reload: the list has to be refilled, not appended to.
    ASSERT_EQ(type->count(), 2);
    EXPECT_EQ(type->itemText(1), QString::fromUtf8(c.synchronous));
    EXPECT_EQ(type->currentIndex(), 1) << "the type shown stays";
    // Hiding and showing fills the page from the data set again, and the reloaded encoder list
    // must still find entry 5 for the stored 106.
    form->hide();
    form->show();
    EXPECT_EQ(child<QComboBox>(*form, "CbEncoder")->currentIndex(), 5) << "106";
    EXPECT_EQ(marker(), UNMODIFIED);
}

// The test name drops the leading dot of the extension, giving "eng" for ".eng", because a dot is
// not allowed there.
INSTANTIATE_TEST_SUITE_P(
    Languages, TFormMotorPar826400Language,
    testing::Values(
        sLanguageCase{".eng", LANGUAGE_ENGLISH, "Motor type", "Synchronous motor", "Phase angle"},
        sLanguageCase{".ger", LANGUAGE_GERMAN, "Motortyp", "Synchronmotor", "Phasenwinkel"},
        sLanguageCase{".jpn", LANGUAGE_JAPANESE, "モータ種類", "同期モータ", "位相角"},
        sLanguageCase{".chs", LANGUAGE_CHINESE, "电机类型", "同步电机", "相位角"}),
    [](const auto &info) { return std::string(info.param.extension + 1); });

// Renders the page for a look; runs only when QVN_SHOT_DIR names a folder.
TEST_F(TFormMotorPar826400Test, RenderedForALook)
{
    // Skipping reports the test as not run, instead of letting it pass without having produced a
    // picture.
    if (shotDirectory().isEmpty())
        GTEST_SKIP() << "QVN_SHOT_DIR not set";
    ASSERT_NO_FATAL_FAILURE(storeCommonRows(0));
    ASSERT_NO_FATAL_FAILURE(storeCommonRows(1));
    ASSERT_NO_FATAL_FAILURE(storeBits(SYNCHRONOUS, 1));
    for (const char *language : {".ger", ".chs"}) {
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language));
        // Set 0 gives the asynchronous picture and set 1, which had the type bit stored above, the
        // synchronous one.
        for (const int motor : {0, 1}) {
            // A new page is built for each picture, so it picks up the language option set for
            // this pass.
            auto form = page();
            ASSERT_EQ(form->setMotorNum(motor), 0);
            shootPage(*form,
                      QStringLiteral("motor_826400_%1_%2")
                          .arg(language + 1, motor ? "synchronous" : "asynchronous"),
                      motor == 0);
        }
        (void)m_data->setData(E_WDU_KNOWHOW_PROTECTION, CEditValue(PROTECTED));
        // Built after the protection is set, to render the protected look at the minimum size. The
        // protection is set back to 0 afterwards because the data set serves both languages;
        // otherwise the motor pictures of the second pass would be protected as well.
        auto form = page();
        form->resize(TBasePageFrame::MIN_WIDTH, TBasePageFrame::MIN_HEIGHT);
        form->show();
        EXPECT_TRUE(shoot(*form, QStringLiteral("motor_826400_%1_protected").arg(language + 1)));
        (void)m_data->setData(E_WDU_KNOWHOW_PROTECTION, CEditValue(0));
    }
}
} // namespace
