/*
 * Runs the same checks on five series-80 motor parameter pages, with one row of PAGE_CASES
 * describing each page. Where a test needs motor data, it writes them through the fixture before
 * it builds the page, so that the page starts from them. It then works one real row, list row or
 * check box by its object name, and compares the stored data, the modified marker and the message
 * boxes with what it expects. After a change of the motor set the tests hide and show the page, so
 * that its show path runs for the new set.
 */
#include "TBaseFormMotorPar80.h"

#include "CMotorPar80Fixture.h"

#include "TKQParamBackGrid.h"
#include "TKQRealEdit.h"

#include <QApplication>
#include <QLabel>

namespace
{
// What every series-80 page shares, with one row of each kind the page has.
struct sPageCase
{
    const char *name;
    // Goes to the fixture's set-up together with the article, so both must belong to the page that
    // make builds.
    int logicCode;
    const char *article;
    CMotorPar80Fixture::FPage make;
    const char *realEdit;           ///< a real row
    const char *realLabel;
    int realDatum;
    const char *list;               ///< a list row
    const char *listLabel;
    const char *check;              ///< a check-box row on a flag word
    const char *checkLabel;
    // Number of the datum that holds the flag word; bit is a mask within that word, not a bit
    // position.
    int flagsDatum;
    int bit;
    int grid;                       ///< grid rows
    // Only the p0518 row overrides this. It sets the step beyond the limits, the limits' text in
    // the error box, and the rounding expected of stored and exported numbers.
    int digits = 1;                 ///< of the real row: 0 where its word counts whole units
};

/// The number as the real row shows it.
QString shown(const sPageCase &c, double number)
{
    // The limit 100 gives "100.0" with one digit and "100" with none, and the error box must
    // repeat that same form.
    return QString::number(number, 'f', c.digits);
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// sPageCase. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const sPageCase &c, std::ostream *os)
{
    *os << c.name;
}

class TBaseFormMotorPar80Pattern : public CMotorPar80Fixture,
                                   public testing::WithParamInterface<sPageCase>
{
protected:
    void SetUp() override
    {
        // A fatal failure inside a called function only leaves that function; the wrapper also
        // ends SetUp, so that no further set-up runs on half-made data.
        ASSERT_NO_FATAL_FAILURE(setUpData(GetParam().logicCode, GetParam().article));
    }
    // Builds a new page on each call, owned by the caller, so one test can hold two pages at once.
    std::unique_ptr<TBaseFormMotorPar0> page() const { return shownPage(GetParam().make); }
};

// Motor data that no list shows and flag words with every bit set.
TEST_P(TBaseFormMotorPar80Pattern, ShowingNeverChangesTheMarkerWhateverTheDataHold)
{
    const sPageCase &c = GetParam();
    for (int datum = FIRST_OWN_DATUM; datum <= LAST_OWN_DATUM; ++datum)
        ASSERT_NO_FATAL_FAILURE(storeInt(datum, 0xFFFF));
    // Comes after the loop, which would otherwise overwrite the real row's number with 0xFFFF.
    ASSERT_NO_FATAL_FAILURE(storeReal(c.realDatum, 12.5));
    // Starting unmodified catches a page that sets the marker while showing; starting modified
    // catches one that clears it.
    for (const int before : {UNMODIFIED, MODIFIED}) {
        mark(before);
        auto form = page();
        EXPECT_EQ(marker(), before);
        // Visits the sets from 1 up to MOTOR_SETS - 1, and hiding and showing runs the show path
        // for each of them.
        for (int motor = 1; motor < TBaseFormMotorPar0::MOTOR_SETS; ++motor) {
            ASSERT_EQ(form->setMotorNum(motor), 0);
            form->hide();
            form->show();
        }
        (void)exportOf(*form);
        EXPECT_EQ(marker(), before);
    }
    // Odd data must not raise a message either, in either pass.
    EXPECT_EQ(m_boxes.count(), 0);
}

TEST_P(TBaseFormMotorPar80Pattern, AcceptedEditStoresInTheShownSetAndMarks)
{
    const sPageCase &c = GetParam();
    auto form = page();
    ASSERT_EQ(form->setMotorNum(3), 0);
    form->hide();
    form->show();
    commit(*form, c.realEdit, QStringLiteral("7.5"));
    // A row without decimals stores whole units, so the typed 7.5 is expected as 8; the other rows
    // keep 7.5.
    EXPECT_EQ(stored(c.realDatum, 3), CEditValue(c.digits == 0 ? 8.0 : 7.5));
    // Set 0 must still hold zero: an edit that ignored the chosen set 3 would have ended up here.
    EXPECT_EQ(stored(c.realDatum, 0), CEditValue(0));
    EXPECT_EQ(marker(), MODIFIED);
}

TEST_P(TBaseFormMotorPar80Pattern, EditErrorShowsTheBoxStoresNothingAndLeavesTheMarker)
{
    const sPageCase &c = GetParam();
    // A number other than zero, so that a rejected edit which still wrote something would be
    // noticed.
    ASSERT_NO_FATAL_FAILURE(storeReal(c.realDatum, 3.5));
    auto form = page();
    // The smallest step the row can show. With one digit the texts typed are "-0.1" and "100.1",
    // with none "-1" and "101", each just outside the range 0 to 100.
    const double step = c.digits == 0 ? 1.0 : 0.1;
    const struct
    {
        QString typed;
        QString box;
    } cases[] = {
        {"", "Please enter a value."},
        {"abc", "The text is not a number."},
        {shown(c, -step), "The value is below the lower limit of " + shown(c, 0) + "."},
        {shown(c, 100 + step), "The value is above the upper limit of " + shown(c, 100) + "."},
    };
    for (const auto &typed : cases) {
        // The recorder keeps earlier boxes, so it is emptied for each text; comparing with a
        // one-item list then also proves that exactly one box came.
        m_boxes.clear();
        commit(*form, c.realEdit, typed.typed);
        EXPECT_EQ(m_boxes.texts(), QStringList{typed.box}) << typed.typed.toStdString();
        EXPECT_EQ(stored(c.realDatum), CEditValue(3.5));
        EXPECT_EQ(marker(), UNMODIFIED);
    }
}

TEST_P(TBaseFormMotorPar80Pattern, ListWithoutSelectionStoresNothing)
{
    const sPageCase &c = GetParam();
    // Data 19 and 33 are the flag words used in PAGE_CASES. Both are filled whatever the page, and
    // not with zero, so that a write caused by the empty selection would show up as a difference.
    ASSERT_NO_FATAL_FAILURE(storeInt(19, 0x5A));
    ASSERT_NO_FATAL_FAILURE(storeInt(33, 0x5A));
    ASSERT_NO_FATAL_FAILURE(storeReal(14, 2.5));
    ASSERT_NO_FATAL_FAILURE(storeReal(16, 2.5));
    auto form = page();
    // Taken after the page has been shown, so that the comparison below covers the choice alone
    // and not the showing.
    QList<CEditValue> before;
    for (int datum = FIRST_OWN_DATUM; datum <= LAST_OWN_DATUM; ++datum)
        before << stored(datum);
    // Index -1 is how a QComboBox says that nothing is selected.
    choose(*form, c.list, -1);
    for (int datum = FIRST_OWN_DATUM; datum <= LAST_OWN_DATUM; ++datum)
        EXPECT_EQ(stored(datum), before.at(datum - FIRST_OWN_DATUM)) << datum;
    EXPECT_EQ(marker(), UNMODIFIED);
    EXPECT_EQ(m_boxes.count(), 0);
}

TEST_P(TBaseFormMotorPar80Pattern, CheckBoxStoresOnlyABitThatDiffersAndKeepsTheOthers)
{
    const sPageCase &c = GetParam();
    // For bit 0x40 this gives 0x7F1F, and the word stored next is 0x7F5F; for 0x20 it is 0x7F3F.
    // The mask keeps the tested bit out of the others even if a new case uses a bit that lies
    // inside 0x7F1F.
    const int others = 0x7F1F & ~c.bit;
    ASSERT_NO_FATAL_FAILURE(storeInt(c.flagsDatum, others | c.bit));
    auto form = page();
    auto *box = child<QCheckBox>(*form, c.check);
    ASSERT_TRUE(box->isChecked());
    // Emitting the signal by hand leaves the box as it is, so the reported state equals the stored
    // bit and neither the word nor the marker may change.
    emit box->clicked(true);                    // the state a refill has set
    EXPECT_EQ(stored(c.flagsDatum), CEditValue(others | c.bit));
    EXPECT_EQ(marker(), UNMODIFIED);

    // QAbstractButton::click does nothing on a disabled button, so the box is enabled whatever
    // state the page gave it.
    box->setEnabled(true);
    box->click();
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(stored(c.flagsDatum), CEditValue(others));
    EXPECT_EQ(marker(), MODIFIED);
    // The second click must set the bit again and bring back the word from the start of the test.
    box->click();
    EXPECT_EQ(stored(c.flagsDatum), CEditValue(others | c.bit));
}

TEST_P(TBaseFormMotorPar80Pattern, ExportLinesFollowTheRowKinds)
{
    const sPageCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(storeReal(c.realDatum, 12.34));
    ASSERT_NO_FATAL_FAILURE(storeInt(c.flagsDatum, c.bit));
    auto form = page();
    // Item 1 is chosen through the page, because its text is looked up again for the expected
    // line.
    choose(*form, c.list, 1);
    const QStringList lines = exportOf(*form);
    const auto label = [&](const char *name) { return child<QLabel>(*form, name)->text(); };
    // A row's unit label has the name of its text label with the final N replaced by U:
    // LabelLoadMagnN leads to LabelLoadMagnU.
    const auto unitOf = [&](const char *name) {
        return child<QLabel>(*form, (QString::fromLatin1(name).chopped(1) + u'U').toLatin1())
            ->text();
    };
    const QString realUnit = unitOf(c.realLabel);
    // a number row's line has one decimal of what the edit shows
    const QString line = c.digits == 0 ? QStringLiteral(":=12.0 ") : QStringLiteral(":=12.3 ");
    EXPECT_TRUE(lines.contains(label(c.realLabel) + line + realUnit))
        << lines.join(u'\n').toStdString();
    // Number and list rows put a space between value and unit, whereas the check-box line below
    // has none.
    EXPECT_TRUE(lines.contains(label(c.listLabel) + ":=" + items(*form, c.list).at(1) + u' '
                               + unitOf(c.listLabel)))
        << lines.join(u'\n').toStdString();
    const QString yes = QStringLiteral("Yes");
    EXPECT_TRUE(lines.contains(label(c.checkLabel) + ":=" + yes + unitOf(c.checkLabel)))
        << lines.join(u'\n').toStdString();
    EXPECT_FALSE(lines.last().isEmpty());
    // The digital input pages end their export with a "=" line; here the last line must be a real
    // one.
    EXPECT_NE(lines.last(), QStringLiteral("=")) << "no closing line";
}

TEST_P(TBaseFormMotorPar80Pattern, RowsStandBelowTheCommonRowsOnTheGrid)
{
    const sPageCase &c = GetParam();
    auto form = page();
    auto *grid = child<TKQParamBackGrid>(*form, "BackGrid");
    EXPECT_EQ(grid->Rows(), c.grid);
    const int rowHeight = grid->GetRowHeight();
    // Whole-number division of the top edge by the row height gives the row counted from 0. The
    // common rows take 0 to ROWS - 1, so the page's own rows may start at ROWS; in a grid of 22
    // the last one is 21.
    EXPECT_GE(child<QWidget>(*form, c.realEdit)->y() / rowHeight, TBaseFormMotorPar1::ROWS);
    EXPECT_LT(child<QWidget>(*form, c.check)->y() / rowHeight, c.grid);
}

// Each language from the option file and by a change of language: every text given.
TEST_P(TBaseFormMotorPar80Pattern, EveryLanguageGivesEveryText)
{
    const sPageCase &c = GetParam();
    // This one page lives through the whole loop and changes its language in place, while form is
    // built anew in each pass from the option file. Both ways must give complete texts.
    auto changed = page();
    for (const auto &[extension, language] :
         {std::pair{".ger", LANGUAGE_GERMAN}, std::pair{".eng", LANGUAGE_ENGLISH},
          std::pair{".jpn", LANGUAGE_JAPANESE}, std::pair{".chs", LANGUAGE_CHINESE}}) {
        SCOPED_TRACE(extension);
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(extension));
        auto form = page();
        ASSERT_EQ(changed->changeFormTextFile(language), 0);
        for (const TBaseFormMotorPar0 *shown : {form.get(), changed.get()}) {
            expectNoPlaceholder(shownTexts(*shown), c.name);
            EXPECT_FALSE(items(*shown, c.list).isEmpty());
            EXPECT_FALSE(items(*shown, "CbEncoder").isEmpty());
            EXPECT_FALSE(child<QLabel>(*shown, c.checkLabel)->text().isEmpty());
        }
        QStringList texts = labelTexts(*form, "LMDNImage1");
        ASSERT_EQ(form->getParamExportList(&texts), 0);
        expectNoPlaceholder(texts, c.name);
    }
}

TEST_P(TBaseFormMotorPar80Pattern, LockedProtectionHidesTheTableAndExportsNoRows)
{
    (void)m_data->setData(E_WDU_PROTECTION_ACTIVE, CEditValue(PROTECTED));
    auto form = page();
    // Unlike isVisible, isHidden tells that the panel itself was hidden, whatever the state of its
    // parents.
    EXPECT_TRUE(child<QWidget>(*form, "BackPanelTable")->isHidden());
    // Two lines are left once the parameter rows are dropped.
    EXPECT_EQ(exportOf(*form).size(), 2);
    EXPECT_EQ(marker(), UNMODIFIED);
}

// The values fill sPageCase by position, so a new field belongs at its end with a default, or
// every row must change. The first row reads: real row on datum 13, flag word 33 with bit 0x40, 22
// grid rows, one digit by default.
const sPageCase PAGE_CASES[] = {
    {"p0523", 21800523, "047.80.7105A", CMotorPar80Fixture::factory<TFormMotorPar0523>(),
     "EditLoadMagn", "LabelLoadMagnN", 13, "CbMagnTimeConst", "LabelMagnTimeConstN",
     "CbSynchron", "LabelSynchronN", 33, 0x40, 22},
    {"p0431", 21800431, "047.80.5015A", CMotorPar80Fixture::factory<TFormMotorPar0431>(),
     "EditNoLoadMagn", "LabelNoLoadMagnN", 17, "CbGainIReg", "LabelGainIRegN", "CbSoftStart",
     "LabelSoftStartN", 19, 0x40, 20},
    {"p0447", 21800447, "047.80.7012A", CMotorPar80Fixture::factory<TFormMotorPar0447>(),
     "EditStartCurrL", "LabelStartCurrLN", 16, "CbMagnTimeConst", "LabelMagnTimeConstN",
     "CbSynchron", "LabelSynchronN", 19, 0x40, 20},
    {"p0518", 21800518, "047.80.3112A", CMotorPar80Fixture::factory<TFormMotorPar0518>(),
     "EditGainSpReg", "LabelGainSpRegN", 16, "CbInductance", "LabelInductanceN",
     "CbPController", "LabelPControllerN", 33, 0x20, 17, 0},
    {"p0432", 21800432, "047.80.3012A", CMotorPar80Fixture::factory<TFormMotorPar0432>(),
     "EditGainSpReg", "LabelGainSpRegN", 18, "CbInductance", "LabelInductanceN",
     "CbPController", "LabelPControllerN", 19, 0x20, 17},
};

INSTANTIATE_TEST_SUITE_P(Series80, TBaseFormMotorPar80Pattern, testing::ValuesIn(PAGE_CASES),
                         [](const testing::TestParamInfo<sPageCase> &info) {
                             // Test names must be unique and hold only letters, digits and
                             // underscores, so the page name serves unchanged.
                             return std::string(info.param.name);
                         });
} // namespace
