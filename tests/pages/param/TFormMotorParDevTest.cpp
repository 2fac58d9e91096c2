/*
 * Checks the development page for motor parameters by finding its child widgets by object name,
 * typing into them and comparing their texts with the data set. A test stores values through the
 * fixture, builds a page for one motor set, acts on it, then reads the set back with freeValue,
 * bits and marker, while m_boxes holds the range messages that came up. Language and data are put
 * in place before the page is built, because the page takes them up from there. The expected
 * numbers rest on the fixture's filling, in which a free row holds 100 * set + row, so row 19 of
 * set 5 reads 519.
 */
#include "TFormMotorParDev.h"

#include "CMotorPar2Fixture.h"
#include "NRangeBoxTexts.h"

#include "TKQIntEdit.h"
#include "TKQParamBackGrid.h"
#include "TKQRealEdit.h"

#include "CUserLevel.h"

#include <QComboBox>
#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// The range boxes of the twenty free rows.
const QString ROW_ABOVE = NRangeBoxTexts::above("10000");
// Both box texts are namespace constants because the row cases keep pointers to them and compare
// the recorded boxes with the text behind the pointer.
const QString ROW_BELOW = NRangeBoxTexts::below("-10000");

// The development page on a data set of its logic code.
class TFormMotorParDevTest : public CMotorPar2Fixture
{
protected:
    // A fatal failure inside setUpData ends SetUp here, and GoogleTest then skips the test body,
    // so no test runs on a half-built data set.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(setUpData(NSDataConst::E_DEVICE_80_99)); }

    // Gives a page for motor 0 that has not been shown, for tests on texts, names and tags and for
    // the export that has to fill itself.
    std::unique_ptr<TFormMotorParDev> page() const
    {
        return makePage<TFormMotorParDev>(0, false);
    }
    // The motor index counts from 0 while the export's title counts from 1: shownPage(1) exports
    // "Motor 2".
    std::unique_ptr<TFormMotorParDev> shownPage(int motor = 0) const
    {
        return makePage<TFormMotorParDev>(motor, true);
    }
};

struct sLanguageCase
{
    // Starts with a dot, as setOptionLanguage takes it; the suite's name generator skips that dot.
    const char *extension;
    EGLanguage language;
};

// Adds only the parameter to the common fixture, so the language cases run on the same data set as
// the plain tests.
class TFormMotorParDevLanguage : public TFormMotorParDevTest,
                                 public testing::WithParamInterface<sLanguageCase>
{
};

TEST_P(TFormMotorParDevLanguage, PageShowsTheGermanTextsWhateverTheLanguage)
{
    const sLanguageCase &c = GetParam();
    // Has to come before the page is built, otherwise the case would not show that the option
    // language leaves the German texts alone.
    ASSERT_NO_FATAL_FAILURE(setOptionLanguage(c.extension));
    auto form = shownPage();
    // One sample for each kind of label: headings, common rows, units, the first and last free
    // row, and the bit field. Free row r is named Parameter 13 + r, so row 00 gives 13 and row 19
    // gives 32.
    const std::pair<const char *, const char *> texts[] = {
        {"PanelGloMotorData", "Allgemeine Motordaten"},
        {"LabelMotorBez", "Bezeichnung"},
        {"PanelMotorParam", "Motordaten"},
        {"LabelTopMiddle", "Wert"},
        {"LabelRetedSpeed", "Nenndrehzahl"},
        {"LabelRatedCurr", "Nennstrom"},
        {"LabelMaxCurr", "Maximalstrom"},
        {"LabelURatedSpeed", "U/min"},
        {"LabelUAcc", "U/s²"},
        {"LabelUNtcPtc", "Ohm"},
        {"LabelPar00N", "Parameter 13"},
        {"LabelPar19N", "Parameter 32"},
        {"LabelPar07U", "----"},
        {"LabelBitFieldN", "Bitfeld"},
    };
    // fromUtf8 is needed for the texts outside ASCII, such as the superscript in "U/s²".
    for (const auto &[name, shown] : texts)
        EXPECT_EQ(child<QLabel>(*form, name)->text(), QString::fromUtf8(shown)) << name;
    EXPECT_EQ(child<QComboBox>(*form, "ComboModfrq")->count(), 7);
    auto *encoder = child<QComboBox>(*form, "CbEncoder");
    ASSERT_EQ(encoder->count(), 8) << "the design list stays";
    EXPECT_EQ(encoder->itemText(0), QString::fromUtf8("Sinus/Cosinus Geber   64 Zähne"));
    expectEveryTextGiven(labelTexts(*form, "LMDNImage1"));
    expectNoPlaceholder(shownTexts(*form), c.extension);
    // value(0) gives an empty string for an empty list, so a failed export shows up as a failed
    // comparison and not as an access out of range.
    QStringList lines = exportOf(*form);
    EXPECT_EQ(lines.value(0), "Motor 1=Title_1");
    expectNoPlaceholder(lines, c.extension);

    // The second way to the texts: the language is handed over directly on a living page. 0 means
    // the text file was read, and the label must still be German afterwards, also for English,
    // Japanese and Chinese.
    ASSERT_EQ(form->changeFormTextFile(c.language), 0);
    EXPECT_EQ(child<QLabel>(*form, "LabelRetedSpeed")->text(), "Nenndrehzahl")
        << "a language change reloads the German texts";
}

// GoogleTest allows no dot in a test name, so extension + 1 turns ".eng" into "eng".
INSTANTIATE_TEST_SUITE_P(Languages, TFormMotorParDevLanguage,
                         testing::Values(sLanguageCase{".eng", LANGUAGE_ENGLISH},
                                         sLanguageCase{".ger", LANGUAGE_GERMAN},
                                         sLanguageCase{".jpn", LANGUAGE_JAPANESE},
                                         sLanguageCase{".chs", LANGUAGE_CHINESE}),
                         [](const auto &info) { return std::string(info.param.extension + 1); });

// The shipped files of the other languages hold the same sections, translated.
TEST_F(TFormMotorParDevTest, EveryLanguageFileHoldsEveryText)
{
    // Each language adds 34 + 9 + 2 + 1 = 46 texts to a fresh list. The page itself shows only
    // German, so the other files are read through getFormText and not through the labels.
    for (const char *extension : {".ger", ".eng", ".jpn", ".chs"}) {
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(extension));
        auto form = page();
        // The file has to be loaded before getFormText can answer from it; a failure ends the
        // test, since the texts below would say nothing.
        ASSERT_EQ(form->getFormTextFile(QString::fromLatin1(TFormMotorParDev::TEXT_FILE)), 0)
            << extension;
        QStringList texts;
        for (unsigned index = 0; index <= 33; ++index)
            texts << form->getFormText(QStringLiteral("MotorDataDev"), index);
        // The unit section is asked only at these nine indices, not as a closed range.
        for (const unsigned index : {1u, 8u, 14u, 17u, 19u, 20u, 21u, 22u, 23u})
            texts << form->getFormText(QStringLiteral("Unit"), index);
        for (const char *section : {"Main", "GloMotorfile"})
            texts << form->getFormText(QString::fromLatin1(section), 0);
        texts << form->getFormText(QStringLiteral("MotorData"), 3);
        expectEveryTextGiven(texts);
    }
}

TEST_F(TFormMotorParDevTest, MissingTextFileKeepsTheTexts)
{
    // The page is built while the text files still exist; removed earlier, they could not have
    // given the texts that must survive the failed change.
    auto form = page();
    removeTextFiles(QString::fromLatin1(TFormMotorParDev::TEXT_FILE));
    // 1 reports the missing file, in contrast to the 0 of a successful change.
    EXPECT_EQ(form->changeFormTextFile(LANGUAGE_GERMAN), 1);
    EXPECT_EQ(child<QLabel>(*form, "LabelPar00N")->text(), "Parameter 13");
}

TEST_F(TFormMotorParDevTest, RowsCarryTheirNamesTagsAndRanges)
{
    auto form = page();
    EXPECT_EQ(child<TKQParamBackGrid>(*form, "BackGrid")->Rows(), 34);
    EXPECT_EQ(form->minimumHeight(), 469);
    for (int row = 0; row < TBaseFormMotorPar2::FREE_ROWS; ++row) {
        // freeName puts the row into the pattern with two digits, so row 4 is looked up as
        // "EditPar04".
        const QString edit = freeName("EditPar%1", row);
        auto *value = form->findChild<TKQRealEdit *>(edit);
        // Fatal because the pointer is used right below; the row's name in the message tells which
        // of the twenty is missing.
        ASSERT_NE(value, nullptr) << edit.toStdString();
        EXPECT_EQ(value->Digits(), 0);
        // The real edit gives its bounds as text, the integer edit of the bit field further down
        // as numbers.
        EXPECT_EQ(value->MinRange(), "-10000");
        EXPECT_EQ(value->MaxRange(), "10000");
        EXPECT_EQ(CUserLevel::tagOf(value), 0);
        auto *unit = form->findChild<QLabel *>(freeName("LabelPar%1U", row));
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(CUserLevel::tagOf(unit), 2260);
        // Masked, so that only the horizontal part is compared and a vertical flag in the
        // alignment does not matter.
        EXPECT_EQ(unit->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        EXPECT_NE(form->findChild<QLabel *>(freeName("LabelPar%1N", row)), nullptr);
    }
    // The four widgets of the bit field row have separate user level tags, unlike the free rows,
    // where the edits share 0 and the units share 2260.
    const std::pair<const char *, int> tags[] = {
        {"LabelBitFieldN", 2254}, {"EditBitfield", 2256}, {"LabelBitFieldU", 2257},
        {"BtnBitWizard", 2226},
    };
    for (const auto &[name, tag] : tags)
        EXPECT_EQ(CUserLevel::tagOf(child<QWidget>(*form, name)), tag) << name;
    auto *bits = child<TKQIntEdit>(*form, "EditBitfield");
    EXPECT_EQ(bits->MinRange(), 0);
    // 65535 is 0xFFFF, the largest value of sixteen bits.
    EXPECT_EQ(bits->MaxRange(), 65535);
    EXPECT_EQ(child<QToolButton>(*form, "BtnBitWizard")->size(), QSize(20, 20));
    EXPECT_EQ(child<QWidget>(*form, "EditRatedSpeed")->property(
                  TBasePageFrame::HELP_CONTEXT_PROPERTY),
              10302)
        << "the table's help numbers stay";
}

TEST_F(TFormMotorParDevTest, ShowingFillsTheRowsOfTheSetAndLeavesTheMarker)
{
    // Arguments are row, value, set. 12.6 has a decimal place the edit does not show, so rounding
    // in the display can be told from rounding in the data set.
    ASSERT_NO_FATAL_FAILURE(storeFree(4, 12.6, 5));
    ASSERT_NO_FATAL_FAILURE(storeBits(0x1234, 5));
    // Both marker states are tried, since showing the page may neither set the marker nor clear
    // one that was already there.
    for (const int marked : {UNMODIFIED, MODIFIED}) {
        (void)m_data->setData(E_WDU_MODIFIED, CEditValue(marked));
        auto form = shownPage(5);
        // Row 0 of set 5 still has its filling, 100 * 5 + 0; only row 4 was overwritten above.
        EXPECT_EQ(text(*form, "EditPar00"), "500");
        EXPECT_EQ(text(*form, "EditPar04"), "13") << "shown without decimals";
        EXPECT_EQ(text(*form, "EditPar19"), "519");
        // 0x1234 is 4660 in decimal, the form in which the edit shows the bit field.
        EXPECT_EQ(text(*form, "EditBitfield"), "4660");
        EXPECT_EQ(child<TKQIntEdit>(*form, "EditAcc")->MaxRange(), 32767)
            << "the development device's limits";
        EXPECT_EQ(marker(), marked);
        // The edit shows 13, yet the data set must keep 12.6: filling the row is no commit.
        EXPECT_DOUBLE_EQ(freeValue(4, 5), 12.6);
        const QStringList lines = exportOf(*form);
        // Row 4 is Parameter 13 + 4 = 17, and the export gives the rounded text of the edit, not
        // the stored 12.6.
        EXPECT_TRUE(lines.contains("Parameter 17:=13 ----")) << lines.join(u'|').toStdString();
        EXPECT_DOUBLE_EQ(freeValue(4, 5), 12.6) << "until the row is committed";
    }
}

// One typed text with its outcome: either a range box comes up and the old value stays, or the
// value is stored. In the refused cases the stored member is not looked at.
struct sRowEntryCase
{
    const char *typed;
    const QString *box;         ///< null: stored
    double stored;
};

TEST_F(TFormMotorParDevTest, EveryRowTakesMinusToPlusTenThousand)
{
    // Both bounds are accepted themselves; one step beyond, 10001 or -10001, is refused.
    const sRowEntryCase cases[] = {
        {"-10000", nullptr, -10000}, {"10000", nullptr, 10000}, {"10001", &ROW_ABOVE, 0},
        {"-10001", &ROW_BELOW, 0},       {"0", nullptr, 0},
    };
    // One page serves all 20 * 5 = 100 entries, so each pass has to reset value, marker and boxes
    // itself.
    auto form = shownPage(3);
    for (int row = 0; row < TBaseFormMotorPar2::FREE_ROWS; ++row) {
        const QString edit = freeName("EditPar%1", row);
        for (const sRowEntryCase &c : cases) {
            // 42 differs from every typed value, so a stored 0 is told from an untouched row, and
            // a refused entry must leave exactly 42.
            ASSERT_NO_FATAL_FAILURE(storeFree(row, 42, 3));
            // Comes after storeFree and before the commit, so that a marker found set below can
            // only come from the entry.
            unmark();
            m_boxes.clear();
            commit(form->findChild<QLineEdit *>(edit), QString::fromLatin1(c.typed));
            const std::string where = edit.toStdString() + " " + c.typed;
            if (c.box) {
                EXPECT_EQ(m_boxes.texts(), QStringList{*c.box}) << where;
                EXPECT_DOUBLE_EQ(freeValue(row, 3), 42) << where;
                EXPECT_EQ(marker(), UNMODIFIED) << where;
            } else {
                EXPECT_EQ(m_boxes.count(), 0) << where;
                EXPECT_DOUBLE_EQ(freeValue(row, 3), c.stored) << where;
                EXPECT_EQ(marker(), MODIFIED) << where;
            }
        }
    }
    // Set 2 still has its filling of 100 * 2 + 0, although the same row of set 3 was rewritten
    // many times.
    EXPECT_DOUBLE_EQ(freeValue(0, 2), 200) << "other sets keep theirs";
}

TEST_F(TFormMotorParDevTest, TypedCommaBecomesAPointInTheRows)
{
    auto form = shownPage();
    auto *edit = child<QLineEdit>(*form, "EditPar11");
    edit->clear();
    edit->setFocus();
    // Sent key by key, because the replacement belongs to typing; setting the text in one go would
    // not test it. Nothing is committed here, so the decimal place stays visible.
    QTest::keyClicks(edit, QStringLiteral("3,5"));
    EXPECT_EQ(edit->text(), "3.5");
}

TEST_F(TFormMotorParDevTest, BitFieldRowStoresAnIntegerAndRefusesAboveSixteenBits)
{
    auto form = shownPage(1);
    commit(*form, "EditBitfield", QStringLiteral("65535"));
    EXPECT_EQ(bits(1), 65535);
    EXPECT_EQ(marker(), MODIFIED);
    // The accepted entry has set the marker; without clearing it the refused one could not be
    // shown to leave it alone.
    unmark();
    commit(*form, "EditBitfield", QStringLiteral("65536"));
    EXPECT_EQ(m_boxes.texts(), QStringList{NRangeBoxTexts::above("65535")});
    // The refused 65536 is neither clipped nor wrapped to 0: the earlier 65535 stays stored.
    EXPECT_EQ(bits(1), 65535);
    EXPECT_EQ(marker(), UNMODIFIED);
}

TEST_F(TFormMotorParDevTest, BitAssistantOkShowsTheStoredBitsAndCancelChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(storeBits(0x0009, 2));
    auto form = shownPage(2);
    sBitAnswer seen;
    // The assistant is answered with all bits set but cancelled, so a page that took the answer
    // regardless would store 65535 and not keep 9.
    runBitAssistant(*form, seen, 0xFFFF, false);
    EXPECT_EQ(seen.runs, 1);
    EXPECT_EQ(seen.title, "Bitfeld");
    EXPECT_EQ(seen.shown, 0x0009);
    EXPECT_EQ(bits(2), 9);
    EXPECT_EQ(text(*form, "EditBitfield"), "9");
    EXPECT_EQ(marker(), UNMODIFIED);

    // The same record is passed again and its run counter goes on, hence 2 below. This time the
    // answer is confirmed: 0x0100 reaches data set, edit and export as 256.
    runBitAssistant(*form, seen, 0x0100, true);
    EXPECT_EQ(seen.runs, 2);
    EXPECT_EQ(bits(2), 256);
    EXPECT_EQ(text(*form, "EditBitfield"), "256");
    EXPECT_EQ(marker(), MODIFIED);
    EXPECT_TRUE(exportOf(*form).contains("Bitfeld:=256 ----"));
}

TEST_F(TFormMotorParDevTest, ExportHoldsTheCommonRowsTheTwentyRowsAndTheBitField)
{
    // The top bit is set on purpose: 0x8001 must be exported as 32769 and not as a negative
    // sixteen-bit number.
    ASSERT_NO_FATAL_FAILURE(storeBits(0x8001, 3));
    // With no decimals -2.6 is exported as -3, so rounding goes to the nearest number and does not
    // cut off.
    ASSERT_NO_FATAL_FAILURE(storeFree(0, -2.6, 3));
    auto form = page();                                     // never shown: the export refills
    ASSERT_EQ(form->setMotorNum(3), 0);
    const QStringList lines = exportOf(*form);
    // Title, name, the common rows, twenty free rows and the bit field. Fatal, because the slices
    // below count on these positions.
    ASSERT_EQ(lines.size(), 2 + TBaseFormMotorPar1::ROWS + 20 + 1)
        << lines.join(u'|').toStdString();
    EXPECT_EQ(lines.mid(0, 2), (QStringList{"Motor 4=Title_1", "Bezeichnung:=Axis 4"}));
    EXPECT_TRUE(lines.value(2).startsWith("Nenndrehzahl:=")) << lines.value(2).toStdString();
    EXPECT_TRUE(lines.value(5).startsWith("Nennstrom:=")) << "no unit joined to the name";
    QStringList rows;
    rows << "Parameter 13:=-3 ----";
    // Row 0 was overwritten and is listed by hand; the others follow the filling of set 3, so row
    // 1 gives "Parameter 14:=301 ----".
    for (int row = 1; row < TBaseFormMotorPar2::FREE_ROWS; ++row)
        rows << QStringLiteral("Parameter %1:=%2 ----").arg(13 + row).arg(300 + row);
    rows << "Bitfeld:=32769 ----";
    EXPECT_EQ(lines.mid(2 + TBaseFormMotorPar1::ROWS), rows);
    EXPECT_EQ(marker(), UNMODIFIED);
}

TEST_F(TFormMotorParDevTest, ProtectedSetShowsNoTableAndExportsTitleAndNameOnly)
{
    (void)m_data->setData(E_WDU_KNOWHOW_PROTECTION, CEditValue(PROTECTED));
    // Protection is stored before the page is built and shown. The table is then hidden and the
    // export shrinks to two lines, so the values do not leave through the list either.
    auto form = shownPage(1);
    EXPECT_TRUE(child<QWidget>(*form, "BackPanelTable")->isHidden());
    EXPECT_EQ(exportOf(*form), (QStringList{"Motor 2=Title_1", "Bezeichnung:=Axis 2"}));
    // A null list is answered with 1 by both export methods.
    EXPECT_EQ(form->getParamExtendedExpList(nullptr), 1);
    EXPECT_EQ(form->getParamExportList(nullptr), 1);
}

// Renders the page for a look; runs only when QVN_SHOT_DIR names a folder.
TEST_F(TFormMotorParDevTest, RenderedForALook)
{
    if (shotDirectory().isEmpty())
        GTEST_SKIP() << "QVN_SHOT_DIR not set";
    ASSERT_NO_FATAL_FAILURE(storeBits(0x0108, 0));
    ASSERT_NO_FATAL_FAILURE(storeCommonRows(0));
    // Two languages and two protection states give four pictures, such as motor_dev_ger_open.
    for (const char *language : {".ger", ".jpn"}) {
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language));
        for (const int active : {0, PROTECTED}) {
            (void)m_data->setData(E_WDU_KNOWHOW_PROTECTION, CEditValue(active));
            auto form = page();
            shootPage(*form,
                      QStringLiteral("motor_dev_%1_%2")
                          .arg(language + 1, active ? "protected" : "open"),
                      active == 0);
        }
    }
}
} // namespace
