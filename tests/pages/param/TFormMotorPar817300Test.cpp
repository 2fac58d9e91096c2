/*
 * Checks a parameter page whose rows are described once, in the table from rowCases, and compared
 * with controls, stored data and export. SetUp writes that table into motor set 2 and clears the
 * marker, so a test starts from known values and a later mark comes from what the test does. A
 * page reads its set when shown or exported; an edit then travels from the typed text through the
 * control's range check to the row's datum, and a refused text ends in a message box instead.
 * Table order, datum number and export order are one and the same sequence.
 */
#include "TFormMotorPar817300.h"

#include "CMotorPageFixture.h"
#include "NRangeBoxTexts.h"

#include "TKQIntEdit.h"
#include "TKQParamBackGrid.h"
#include "TKQRealEdit.h"

#include "CCustomData.h"
#include "NSDataConst.h"
#include "NSMD_UNI.h"

#include "CEditValue.h"
#include "CUserLevel.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Sets count from 0 while titles count from 1, so set 2 appears as Motor 3 in the export.
constexpr int MOTOR = 2;

using NRangeBoxTexts::above;
using NRangeBoxTexts::below;

const QString NOT_A_NUMBER = QStringLiteral("The text is not a number.");

enum class EKind { Integer, Real, List };

// One row as the page shows, limits and exports it, with a stored value of motor set 2.
struct sRowCase
{
    // The first three are object names on the page, by which the tests find the controls.
    std::string label;
    std::string value;
    std::string unit;
    EKind kind;
    // Limits are compared as text, so 20.00 and 20 differ; a list row leaves them empty and skips
    // the comparison.
    const char *minimum;            ///< as the edit shows its limits
    const char *maximum;
    int digits;
    int tags[3];                    ///< label, value, unit; 0: none
    // The value may carry more digits than the row shows: 250.4 is stored for the integral time,
    // and 250 is expected on the page and in the export.
    CEditValue stored;
    std::string exported;           ///< the export line in English
};

std::vector<sRowCase> rowCases()
{
    // The position in this vector is the datum number: SetUp stores element n under number n, and
    // the export is compared in the same order. A row inserted or moved here shifts everything
    // behind it.
    std::vector<sRowCase> rows = {
        {"LabelFmax", "EditFmax", "LabelUFmax", EKind::Integer, "0", "65535", 0,
         {2221, 2222, 2223}, CEditValue(50000), "Maximum frequency fmax:=50000 Hz"},
        {"LabelFmin", "EditFmin", "LabelUFmin", EKind::Integer, "0", "32767", 0,
         {2221, 2222, 2223}, CEditValue(5), "Minimum frequency fmin:=5 Hz"},
        {"LabelUout", "EditUout", "LabelUUout", EKind::Integer, "0", "600", 0,
         {2221, 2222, 2223}, CEditValue(400), "Output voltage uout:=400 V"},
        {"LabelInom", "EditInom", "LabelUInom", EKind::Real, "0.00", "327.67", 2,
         {2232, 2233, 2234}, CEditValue(7.5), "Rated current:=7.50 A"},
        {"LabelImax", "EditImax", "LabelUImax", EKind::Real, "0.00", "327.67", 2,
         {2235, 2236, 2237}, CEditValue(15.25), "Maximum current:=15.25 A"},
        {"LabelI2tTime", "EditI2tTime", "LabelUI2tTime", EKind::Real, "0.00", "20.00", 2,
         {2221, 2236, 2223}, CEditValue(12.5), "I²t time:=12.50 s"},
        {"LabelTRatio", "EditTRatio", "LabelUTRatio", EKind::Integer, "5", "20", 0,
         {2221, 2222, 2223}, CEditValue(10), "Ratio (tratio):=10 ----"},
        {"LabelRegMod", "CBRegMod", "LabelURegMod", EKind::List, "", "", 0, {2221, 0, 2223},
         CEditValue(1), "Control mode:=Voltage regulation ----"},
        {"LabelPGain", "EditPGain", "LabelUPGain", EKind::Real, "0.01", "100.00", 2,
         {2221, 2236, 2223}, CEditValue(2.35), "Proportional gain:=2.35 ----"},
        {"LabelIGain", "EditIGain", "LabelUIGain", EKind::Real, "0", "10000", 0,
         {2221, 2236, 2223}, CEditValue(250.4), "Integral time:=250 ms"},
    };
    // The free rows 00 to 22 take the numbers 10 to 32. Row 05, for example, has the controls
    // LabelPar05N, EditPar05 and LabelPar05U, holds 15.4 and must export as Parameter 15 with the
    // value 15.
    for (int free = 0; free <= 22; ++free) {
        const std::string number = (free < 10 ? "0" : "") + std::to_string(free);
        const int id = free + 10;
        rows.push_back({"LabelPar" + number + "N", "EditPar" + number, "LabelPar" + number + "U",
                        EKind::Real, "0", "100", 0, {0, 0, 2260}, CEditValue(id + 0.4),
                        "Parameter " + std::to_string(id) + ":=" + std::to_string(id) + " ----"});
    }
    // Ten named rows and 23 free ones come before it, so this is number 33 and the table has 34
    // rows.
    rows.push_back({"LabelBitfield", "EditBitfield", "LabelUBitfield", EKind::Integer, "0", "180",
                    0, {2254, 2256, 2257}, CEditValue(170), "Bit field:=170 ----"});
    return rows;
}

// The page on a series-81 data set of the real data model, in the shipped texts; motor set 2
// holds the values of the row table, the other sets zero.
class TFormMotorPar817300Test : public CMotorPageFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CMotorPageFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(setDevice(NSDataConst::E_DEVICE_81_10));
        ASSERT_EQ(m_data->setUniData(NSMD_UNI::NAME, CEditValue(QStringLiteral("Fan 3")), MOTOR),
                  0);
        const std::vector<sRowCase> rows = rowCases();
        // ROWS is the page's own count; the table must have at least that many elements, or the
        // index would run past its end.
        for (int id = 0; id < TFormMotorPar817300::ROWS; ++id)
            ASSERT_NO_FATAL_FAILURE(store(id, rows[id].stored));
        // This comes last so that a mark left by the filling cannot pass for one made during a
        // test.
        unmark();
    }

    void store(int id, const CEditValue &value, int set = MOTOR) const
    {
        ASSERT_EQ(m_data->setData(CMotorData(id), value, set), 0) << id;
    }
    CEditValue stored(int id, int set = MOTOR) const
    {
        return m_data->getData(CMotorData(id), set);
    }

    std::unique_ptr<TFormMotorPar817300> page() const
    {
        return std::make_unique<TFormMotorPar817300>(nullptr, m_data.get());
    }
    /// The page shown for a motor set, so that the show handler has refilled it.
    std::unique_ptr<TFormMotorPar817300> shownPage(int motor = MOTOR) const
    {
        auto form = page();
        EXPECT_EQ(form->setMotorNum(motor), 0);
        form->show();
        return form;
    }

    using CMotorPageFixture::commit;
    // This overload takes an object name. Declaring it hides the base versions of commit, so the
    // using declaration above is needed for the call inside to reach the one that takes a line
    // edit.
    static void commit(const QWidget &form, const std::string &edit, const QString &text)
    {
        commit(child<QLineEdit>(form, edit.c_str()), text);
    }
    static QString shown(const QWidget &form, const std::string &edit)
    {
        return child<QLineEdit>(form, edit.c_str())->text();
    }
};

// An export starts with these two lines, so the row of datum n is found at index n + 2.
const QStringList HEAD{"Motor 3=Title_1", "Designation:=Fan 3"};

// ---- the rows ----------------------------------------------------------------------------

TEST_F(TFormMotorPar817300Test, EveryRowHasItsControlRangeDigitsAndTags)
{
    auto form = shownPage();
    for (const sRowCase &row : rowCases()) {
        SCOPED_TRACE(row.value);
        const QWidget *value = child<QWidget>(*form, row.value.c_str());
        ASSERT_NE(value, nullptr);
        // An integer edit returns its limits as numbers and a real edit as text, hence the two
        // ways to compare. A failed cast means that the row has the wrong kind of control.
        switch (row.kind) {
        case EKind::Integer: {
            const auto *edit = qobject_cast<const TKQIntEdit *>(value);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(QString::number(edit->MinRange()), row.minimum);
            EXPECT_EQ(QString::number(edit->MaxRange()), row.maximum);
            break;
        }
        case EKind::Real: {
            const auto *edit = qobject_cast<const TKQRealEdit *>(value);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->MinRange(), row.minimum);
            EXPECT_EQ(edit->MaxRange(), row.maximum);
            EXPECT_EQ(edit->Digits(), row.digits);
            break;
        }
        case EKind::List:
            ASSERT_NE(qobject_cast<const QComboBox *>(value), nullptr);
            break;
        }
        const QWidget *controls[] = {child<QLabel>(*form, row.label.c_str()), value,
                                     child<QLabel>(*form, row.unit.c_str())};
        // A 0 in the table stands for a control without a tag; the list CBRegMod and the name
        // labels and edits of the free rows are such cases.
        for (int column = 0; column < 3; ++column) {
            ASSERT_NE(controls[column], nullptr);
            EXPECT_EQ(CUserLevel::tagOf(controls[column]), row.tags[column]) << column;
        }
    }
    EXPECT_EQ(child<TKQParamBackGrid>(*form, "BackGrid")->Rows(), TFormMotorPar817300::ROWS);
    EXPECT_EQ(marker(), UNMODIFIED);
}

TEST_F(TFormMotorPar817300Test, ExportHasTheTitleTheDesignationAndAllRowsInOrder)
{
    auto form = page();                         // never shown: the export refills
    ASSERT_EQ(form->setMotorNum(MOTOR), 0);
    QStringList expected = HEAD;
    for (const sRowCase &row : rowCases())
        expected << QString::fromStdString(row.exported);
    EXPECT_EQ(exportOf(*form), expected);
    EXPECT_EQ(marker(), UNMODIFIED);
    EXPECT_EQ(form->getParamExtendedExpList(nullptr), 1);
}

TEST_F(TFormMotorPar817300Test, ShowFillsTheCurrentSetAndLeavesTheMarker)
{
    // Both starting states matter: a page that cleared the marker on filling would pass with
    // UNMODIFIED alone.
    for (const int before : {UNMODIFIED, MODIFIED}) {
        mark(before);
        // Set 0 holds zeros, so the values expected below must come from the second fill, which
        // the hide and show after the change of set triggers.
        auto form = shownPage(0);
        EXPECT_EQ(shown(*form, "EditFmax"), "0");
        form->hide();
        ASSERT_EQ(form->setMotorNum(MOTOR), 0);
        form->show();
        const std::pair<const char *, const char *> values[] = {
            {"EditFmax", "50000"}, {"EditInom", "7.50"}, {"EditPGain", "2.35"},
            {"EditIGain", "250"},  {"EditPar00", "10"},  {"EditPar22", "32"},
            {"EditBitfield", "170"}, {"EditName", "Fan 3"},
        };
        for (const auto &[name, value] : values)
            EXPECT_EQ(shown(*form, name), value) << name;
        EXPECT_EQ(child<QComboBox>(*form, "CBRegMod")->currentIndex(), 1);
        EXPECT_EQ(marker(), before);
    }
    // Filling from set 0 showed a 0 where the ratio needs at least 5 and the proportional gain at
    // least 0.01; the limits apply to entries, not to filling.
    EXPECT_EQ(m_boxes.count(), 0);
}

TEST_F(TFormMotorPar817300Test, ControlModeOutsideTheListSelectsNone)
{
    // -1 is also Qt's index for no selection, while 4 and 5 lie past the end; those must leave the
    // list blank too instead of falling back to some entry.
    for (const int mode : {-1, 4, 5}) {
        ASSERT_NO_FATAL_FAILURE(store(NSMD_P2V2::REG_MOD, CEditValue(mode)));
        auto form = shownPage();
        EXPECT_EQ(child<QComboBox>(*form, "CBRegMod")->currentIndex(), -1) << mode;
        QStringList lines = exportOf(*form);
        // An unselected list exports an empty value but keeps its unit. Control mode has number 7,
        // so its line is at index 9.
        EXPECT_EQ(lines.value(2 + NSMD_P2V2::REG_MOD), "Control mode:= ----") << mode;
    }
}

// ---- storing -----------------------------------------------------------------------------

TEST_F(TFormMotorPar817300Test, FreeRowShowsAndExportsWholeNumbersAndStoresWhatItShows)
{
    ASSERT_NO_FATAL_FAILURE(store(NSMD_P2V2::PAR_00, CEditValue(12.6)));
    auto form = shownPage();
    EXPECT_EQ(shown(*form, "EditPar00"), "13");
    EXPECT_EQ(exportOf(*form).value(2 + NSMD_P2V2::PAR_00), "Parameter 10:=13 ----");
    // Committing the text as shown replaces the stored 12.6 by 13.0: the fraction survives display
    // and export but not a commit, even one that leaves the text as it was.
    commit(*form, "EditPar00", shown(*form, "EditPar00"));
    EXPECT_EQ(stored(NSMD_P2V2::PAR_00), CEditValue(13.0));
    EXPECT_EQ(marker(), MODIFIED);
}

struct sCommitCase
{
    const char *edit;
    int id;
    const char *typed;
    CEditValue written;                 ///< also its type: integers stay integers
};

TEST_F(TFormMotorPar817300Test, EachEditStoresItsIdInTheShownSetAndMarks)
{
    // Many entries sit exactly on a limit, such as 65535 or 0.01, to show that the limits are
    // inclusive. The expected type matters too: 20 typed into the time edit is stored as the real
    // 20.0.
    const sCommitCase cases[] = {
        {"EditFmax", NSMD_P2V2::FMAX, "65535", CEditValue(65535)},
        {"EditFmin", NSMD_P2V2::FMIN, "0", CEditValue(0)},
        {"EditUout", NSMD_P2V2::UOUT, "600", CEditValue(600)},
        {"EditInom", NSMD_P2V2::INOM, "327.67", CEditValue(327.67)},
        {"EditImax", NSMD_P2V2::IMAX, "0.5", CEditValue(0.5)},
        {"EditI2tTime", NSMD_P2V2::I2TT, "20", CEditValue(20.0)},
        {"EditTRatio", NSMD_P2V2::TRATIO, "5", CEditValue(5)},
        {"EditPGain", NSMD_P2V2::PGAIN, "0.01", CEditValue(0.01)},
        {"EditIGain", NSMD_P2V2::IGAIN, "10000", CEditValue(10000.0)},
        {"EditPar11", NSMD_P2V2::PAR_00 + 11, "100", CEditValue(100.0)},
        {"EditPar22", NSMD_P2V2::PAR_22, "0", CEditValue(0.0)},
        {"EditBitfield", NSMD_P2V2::BITFIELD, "180", CEditValue(180)},
    };
    auto form = shownPage();
    for (const sCommitCase &c : cases) {
        unmark();
        // The neighbouring set is read before the edit, to show afterwards that the edit did not
        // spill over into it.
        const CEditValue otherSet = stored(c.id, MOTOR + 1);
        commit(*form, c.edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(stored(c.id), c.written) << c.edit;
        EXPECT_EQ(stored(c.id, MOTOR + 1), otherSet) << c.edit;
        EXPECT_EQ(marker(), MODIFIED) << c.edit;
    }
    EXPECT_EQ(m_boxes.count(), 0) << m_boxes.texts().join(u'|').toStdString();
}

struct sRefusedCase
{
    const char *edit;
    int id;
    const char *typed;
    QString box;
};

TEST_F(TFormMotorPar817300Test, RefusedEntryShowsTheEditErrorAndStoresNothing)
{
    // The numeric cases go one step past a limit: 327.68 against 327.67, 21 against 20, -1 against
    // 0. The last case fails for another reason: a free row does not turn the comma into a point,
    // so the text is no number.
    const sRefusedCase cases[] = {
        {"EditBitfield", NSMD_P2V2::BITFIELD, "181", above("180")},
        {"EditTRatio", NSMD_P2V2::TRATIO, "4", below("5")},
        {"EditTRatio", NSMD_P2V2::TRATIO, "21", above("20")},
        {"EditFmax", NSMD_P2V2::FMAX, "65536", above("65535")},
        {"EditFmin", NSMD_P2V2::FMIN, "32768", above("32767")},
        {"EditUout", NSMD_P2V2::UOUT, "-1", below("0")},
        {"EditInom", NSMD_P2V2::INOM, "327.68", above("327.67")},
        {"EditImax", NSMD_P2V2::IMAX, "327.68", above("327.67")},
        {"EditI2tTime", NSMD_P2V2::I2TT, "20.01", above("20.00")},
        {"EditPGain", NSMD_P2V2::PGAIN, "0", below("0.01")},
        {"EditIGain", NSMD_P2V2::IGAIN, "10001", above("10000")},
        {"EditPar05", NSMD_P2V2::PAR_00 + 5, "101", above("100")},
        {"EditPar05", NSMD_P2V2::PAR_00 + 5, "1,5", NOT_A_NUMBER},
    };
    auto form = shownPage();
    for (const sRefusedCase &c : cases) {
        const CEditValue before = stored(c.id);
        m_boxes.clear();
        commit(*form, c.edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(m_boxes.texts(), QStringList{c.box}) << c.edit << " " << c.typed;
        EXPECT_EQ(stored(c.id), before) << c.edit << " " << c.typed;
        EXPECT_EQ(marker(), UNMODIFIED) << c.edit << " " << c.typed;
    }
}

TEST_F(TFormMotorPar817300Test, ChoosingAControlModeStoresItsIndex)
{
    auto form = shownPage();
    auto *modes = child<QComboBox>(*form, "CBRegMod");
    ASSERT_EQ(modes->count(), TFormMotorPar817300::CONTROL_MODES);
    // Qt emits activated for a choice by the user and not for an index set from code, so this must
    // store nothing; emitting the signal by hand then plays the user.
    modes->setCurrentIndex(2);
    EXPECT_EQ(marker(), UNMODIFIED) << "a selection from code stores nothing";
    emit modes->activated(2);
    EXPECT_EQ(stored(NSMD_P2V2::REG_MOD), CEditValue(2));
    EXPECT_EQ(marker(), MODIFIED);
    EXPECT_EQ(stored(NSMD_P2V2::REG_MOD, 0), CEditValue(0));
}

TEST_F(TFormMotorPar817300Test, TypedCommaBecomesAPointOnlyInTheFiveNamedEdits)
{
    auto form = shownPage();
    for (const sRowCase &row : rowCases()) {
        if (row.kind != EKind::Real)
            continue;
        const bool converted = row.value == "EditInom" || row.value == "EditImax"
                               || row.value == "EditI2tTime" || row.value == "EditPGain"
                               || row.value == "EditIGain";
        auto *edit = child<QLineEdit>(*form, row.value.c_str());
        edit->clear();
        // The text goes in key by key because the conversion belongs to typing; setting it as a
        // whole could bypass it.
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("1,5"));
        EXPECT_EQ(edit->text(), converted ? "1.5" : "1,5") << row.value;
    }
    auto *rated = child<QLineEdit>(*form, "EditInom");
    QTest::keyClick(rated, Qt::Key_Return);
    EXPECT_EQ(stored(NSMD_P2V2::INOM), CEditValue(1.5));
}

// ---- know-how protection -----------------------------------------------------------------

TEST_F(TFormMotorPar817300Test, LockedProtectionHidesTheTableAndExportsNoRows)
{
    ASSERT_NO_FATAL_FAILURE(setProtection(PROTECTED, PROTECTED));
    auto form = shownPage();
    EXPECT_FALSE(child<QFrame>(*form, "BackPanelTable")->isVisible());
    EXPECT_EQ(exportOf(*form), HEAD);
}

// ---- layout and texts --------------------------------------------------------------------

TEST_F(TFormMotorPar817300Test, TableScrollsAtTheSmallestPageSize)
{
    auto form = shownPage();
    form->resize(TBasePageFrame::MIN_WIDTH, TBasePageFrame::MIN_HEIGHT);
    // The pending layout events have to run first; until then the scroll bar may still have its
    // old range.
    QApplication::processEvents();
    auto *scroll = child<QScrollArea>(*form, "ScrollBox");
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    auto *grid = child<TKQParamBackGrid>(*form, "BackGrid");
    EXPECT_EQ(grid->height(),
              TFormMotorPar817300::ROWS * grid->GetRowHeight() + TKQParamBackGrid::FRAME);
    const QWidget *last = child<QWidget>(*form, "EditBitfield");
    // The position within the grid divided by the row height gives the row index, here 33 for the
    // 34th row.
    EXPECT_EQ(last->y() / grid->GetRowHeight(), NSMD_P2V2::BITFIELD) << "the last grid row";
}

// Each language in turn, first from the option file, then by a change of language.
TEST_F(TFormMotorPar817300Test, EveryLanguageGivesEveryTextAndKeepsTheChoice)
{
    struct sLanguage
    {
        const char *extension;
        EGLanguage language;
        const char *ratedCurrent;
        const char *firstMode;
    };
    const sLanguage languages[] = {
        {".ger", LANGUAGE_GERMAN, "Nennstrom", "Pulsweitenmodulation"},
        {".eng", LANGUAGE_ENGLISH, "Rated current", "Pulse width modulation"},
        {".jpn", LANGUAGE_JAPANESE, "定格電流", "パルス幅変調"},
        {".chs", LANGUAGE_CHINESE, "额定电流", "脉宽调制"},
    };
    // This page lives through the whole loop and changes language in place, while the other is
    // built anew from the option file; both must end up with the same texts.
    auto changed = shownPage();
    for (const sLanguage &c : languages) {
        SCOPED_TRACE(c.extension);
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(c.extension));
        auto form = shownPage();
        ASSERT_EQ(changed->changeFormTextFile(c.language), 0);
        for (const TFormMotorPar817300 *page : {form.get(), changed.get()}) {
            EXPECT_EQ(child<QLabel>(*page, "LabelInom")->text(),
                      QString::fromUtf8(c.ratedCurrent));
            auto *modes = child<QComboBox>(*page, "CBRegMod");
            EXPECT_EQ(modes->count(), TFormMotorPar817300::CONTROL_MODES);
            EXPECT_EQ(modes->itemText(0), QString::fromUtf8(c.firstMode));
            // A new language replaces the entry texts, and the selected index 1 has to come
            // through that.
            EXPECT_EQ(modes->currentIndex(), 1) << "the choice stays";
            expectNoPlaceholder(shownTexts(*page));
        }
        QStringList texts = labelTexts(*form, "LMDNImage1");
        ASSERT_EQ(form->getParamExportList(&texts), 0);
        expectEveryTextGiven(texts);
    }
}

// Without its text file the rows show the placeholder of a missing text, and the page works.
TEST_F(TFormMotorPar817300Test, MissingTextFileShowsPlaceholdersAndThePageWorks)
{
    removeTextFiles(QString::fromLatin1(TBaseFormMotorPar0::TEXT_FILE));
    auto form = shownPage();
    // 1 reports that no text file could be used, against 0 for success in the language test; the
    // page must stay usable after the call.
    EXPECT_EQ(form->changeFormTextFile(LANGUAGE_ENGLISH), 1);
    EXPECT_TRUE(child<QLabel>(*form, "LabelFmax")->text().startsWith("<#"));
    EXPECT_EQ(child<QComboBox>(*form, "CBRegMod")->count(), TFormMotorPar817300::CONTROL_MODES);
    EXPECT_EQ(shown(*form, "EditFmax"), "50000");
    commit(*form, "EditFmax", QStringLiteral("60000"));
    EXPECT_EQ(stored(NSMD_P2V2::FMAX), CEditValue(60000));
}

// Renders the page for a look; runs only when QVN_SHOT_DIR names a folder.
TEST_F(TFormMotorPar817300Test, RenderedForALook)
{
    if (shotDirectory().isEmpty())
        GTEST_SKIP() << "QVN_SHOT_DIR not set";
    for (const char *language : {".ger", ".jpn", ".chs"}) {
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language));
        // 0 comes first, and each language starts by storing it again, so the protection of the
        // previous round does not carry over.
        for (const int active : {0, PROTECTED}) {
            (void)m_data->setData(E_WDU_PROTECTION_ACTIVE, CEditValue(active));
            auto form = page();
            ASSERT_EQ(form->setMotorNum(MOTOR), 0);
            // The size is set before the page is shown, which is why page() is used here and not
            // shownPage().
            form->resize(TBasePageFrame::MIN_WIDTH, TBasePageFrame::MIN_HEIGHT);
            form->show();
            const QString name = QStringLiteral("motor_817300_%1_%2")
                                     .arg(language + 1, active ? "protected" : "open");
            EXPECT_TRUE(shoot(*form, name));
            if (active)
                continue;
            form->resize(900, 860);
            EXPECT_TRUE(shoot(*form, name + QStringLiteral("_large")));
            // A scroll bar clamps the value to its maximum, so 10000 means the end of the table.
            child<QScrollArea>(*form, "ScrollBox")->verticalScrollBar()->setValue(10000);
            form->resize(TBasePageFrame::MIN_WIDTH, TBasePageFrame::MIN_HEIGHT);
            QApplication::processEvents();
            // Shrinking the page enlarges the scroll range, so the earlier position need not be
            // the end any more; the value is set again once the layout has settled.
            child<QScrollArea>(*form, "ScrollBox")->verticalScrollBar()->setValue(10000);
            EXPECT_TRUE(shoot(*form, name + QStringLiteral("_scrolled")));
        }
    }
}
} // namespace
