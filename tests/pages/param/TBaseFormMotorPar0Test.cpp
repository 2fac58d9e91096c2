#include "TBaseFormMotorPar0.h"

#include "CMotorPageFixture.h"

#include "TKQIntEdit.h"
#include "TKQParamBackGrid.h"
#include "TKQStringEdit.h"

#include "CCustomData.h"
#include "NSDataConst.h"
#include "NSMD_UNI.h"

#include "CEditValue.h"
#include "CUserLevel.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
constexpr int WHEEL_NOTCH = 120;

// A device-variant page as the variants build one on the base: rows of universal motor data
// placed on the grid, one of them hidden; its own texts set after the base's; a grid and a
// table height of its own; a show handler that refills the table (the designation first) and
// then sets the limits; and an export of the shown rows, refilled through the show handler.
class TProbeMotorPage : public TBaseFormMotorPar0
{
public:
    static constexpr int GRID_ROWS = 12;
    static constexpr int TABLE_MAX_HEIGHT = 300;

    TProbeMotorPage(QWidget *owner, CCustomData *data)
        : TBaseFormMotorPar0(owner, data)
    {
        EditRatedSpeed = addRow(0, "EditRatedSpeed", "LabelRetedSpeed", "LabelURatedSpeed");
        EditAcc = addRow(1, "EditAcc", "LabelAcc", "LabelUAcc");
        EditRatedSlip = addRow(2, "EditRatedSlip", "LabelSlip", "LabelUSlip");
        for (QWidget *control : rowControls(2))
            control->hide();
        BackGrid->SetRows(GRID_ROWS);
        setTableMaxHeight(TABLE_MAX_HEIGHT);
        setOnShow([this] { FormShow(); });
        changeFormTextFile(LANGUAGE_OF_OPTIONS);
    }

    int changeFormTextFile(EGLanguage language) override
    {
        if (TBaseFormMotorPar0::changeFormTextFile(language) != 0)
            return 1;
        // The variants take their row texts from "ParamMotor"; the probe's are fixed.
        const char *const labels[][2] = {{"Rated speed", "rpm"}, {"Acceleration", "1/s²"},
                                         {"Rated slip", "Hz"}};
        for (int row = 0; row < int(std::size(labels)); ++row) {
            const QList<QWidget *> controls = rowControls(row);
            static_cast<QLabel *>(controls.at(0))->setText(QString::fromUtf8(labels[row][0]));
            static_cast<QLabel *>(controls.at(2))->setText(QString::fromUtf8(labels[row][1]));
        }
        return 0;
    }

    int getParamExtendedExpList(QStringList *list) override
    {
        if (!list)
            return 1;
        callOnShow();
        for (int row = 0; row < int(m_rows.size()); ++row) {
            const QList<QWidget *> controls = rowControls(row);
            if (controls.at(1)->isHidden())
                continue;
            *list << exportValueLine(static_cast<QLabel *>(controls.at(0))->text(),
                                     static_cast<TKQIntEdit *>(controls.at(1))->text(),
                                     static_cast<QLabel *>(controls.at(2))->text());
        }
        return 0;
    }

    QStringList m_events;                   // "fill" per refill, after "table shown"/"hidden"
    TKQIntEdit *EditRatedSpeed = nullptr;
    TKQIntEdit *EditAcc = nullptr;
    TKQIntEdit *EditRatedSlip = nullptr;

private:
    TKQIntEdit *addRow(int row, const char *edit, const char *label, const char *unit)
    {
        auto *name = new QLabel;
        name->setObjectName(QString::fromLatin1(label));
        auto *value = new TKQIntEdit;
        value->setObjectName(QString::fromLatin1(edit));
        value->setMaximumWidth(100);
        auto *unitLabel = new QLabel;
        unitLabel->setObjectName(QString::fromLatin1(unit));
        setTableRow(row, name, value, unitLabel);
        m_rows.push_back({name, value, unitLabel});
        return value;
    }
    QList<QWidget *> rowControls(int row) const { return m_rows.at(row); }

    void FormShow()
    {
        m_events << (BackPanelTable->isHidden() ? "table hidden" : "table shown");
        fillForm();
        EditRatedSpeed->SetValue(m_data->getUniData(NSMD_UNI::NMAX, getMotorNum()).getInt());
        EditAcc->SetValue(m_data->getUniData(NSMD_UNI::ACCL, getMotorNum()).getInt());
        EditRatedSlip->SetValue(m_data->getUniData(NSMD_UNI::SLIP, getMotorNum()).getInt());
        setTableLimits();
        m_events << "fill";
    }
    void setTableLimits()
    {
        EditAcc->SetMaxRange(m_data->getUniData(NSMD_UNI::NMAX, getMotorNum()).getInt() / 60);
    }

    std::vector<QList<QWidget *>> m_rows;
};

// The motor page base and the probe on a series-80 data set, in the shipped texts.
class TBaseFormMotorPar0Test : public CMotorPageFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CMotorPageFixture::SetUp());
        for (int set = 0; set < TBaseFormMotorPar0::MOTOR_SETS; ++set) {
            ASSERT_NO_FATAL_FAILURE(storeMotor(set, QStringLiteral("Pump %1").arg(set + 1),
                                               1000 * (set + 1), 10 + set));
        }
        unmark();
    }

    void storeMotor(int set, const QString &name, int ratedSpeed, int acceleration) const
    {
        ASSERT_EQ(m_data->setUniData(NSMD_UNI::NAME, CEditValue(name), set), 0);
        ASSERT_EQ(m_data->setUniData(NSMD_UNI::NMAX, CEditValue(ratedSpeed), set), 0);
        ASSERT_EQ(m_data->setUniData(NSMD_UNI::ACCL, CEditValue(acceleration), set), 0);
    }
    QString storedName(int set) const
    {
        return m_data->getUniData(NSMD_UNI::NAME, set).getText();
    }
    static void wheel(QWidget *target, int delta, bool *accepted = nullptr)
    {
        const QPointF at(10, 10);
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &event);
        if (accepted)
            *accepted = event.isAccepted();
    }
};

// ---- motor set ---------------------------------------------------------------------------

TEST_F(TBaseFormMotorPar0Test, TakesMotorSetsZeroToSevenAndKeepsItsSetOtherwise)
{
    const struct
    {
        int number;
        int result;
        int kept;
    } cases[] = {{.number = 0, .result = 0, .kept = 0}, {.number = 7, .result = 0, .kept = 7},
                 {.number = 8, .result = 1, .kept = 7}, {.number = 4, .result = 0, .kept = 4},
                 {.number = -1, .result = 1, .kept = 4}, {.number = 1, .result = 0, .kept = 1},
                 {.number = 1000, .result = 1, .kept = 1}};
    TBaseFormMotorPar0 page(nullptr, m_data.get());
    EXPECT_EQ(page.getMotorNum(), 0);
    for (const auto &c : cases) {
        EXPECT_EQ(page.setMotorNum(c.number), c.result) << c.number;
        EXPECT_EQ(page.getMotorNum(), c.kept) << c.number;
        EXPECT_EQ(exportOf(page).value(0), QStringLiteral("Motor %1=Title_1").arg(c.kept + 1))
            << c.number;
    }
}

TEST_F(TBaseFormMotorPar0Test, ChoosingAMotorSetRefillsNothingUntilTheNextShow)
{
    TProbeMotorPage page(nullptr, m_data.get());
    page.show();
    auto *name = child<TKQStringEdit>(page, "EditName");
    EXPECT_EQ(name->text(), "Pump 1");
    ASSERT_EQ(page.setMotorNum(2), 0);
    EXPECT_EQ(name->text(), "Pump 1");
    EXPECT_EQ(page.EditRatedSpeed->text(), "1000");
    page.hide();
    page.show();
    EXPECT_EQ(name->text(), "Pump 3");
    EXPECT_EQ(page.EditRatedSpeed->text(), "3000");
    EXPECT_EQ(marker(), UNMODIFIED);
}

// ---- export ------------------------------------------------------------------------------

struct sExportCase
{
    const char *name;
    const char *language;
    int motor;
    QStringList lines;
};

class TBaseFormMotorPar0Export : public TBaseFormMotorPar0Test,
                                 public testing::WithParamInterface<sExportCase>
{
};

TEST_P(TBaseFormMotorPar0Export, BeginsWithTheTitleOfTheSetAndItsDesignation)
{
    const sExportCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(setOptionLanguage(c.language));
    TProbeMotorPage page(nullptr, m_data.get());
    ASSERT_EQ(page.setMotorNum(c.motor), 0);
    QStringList lines{QStringLiteral("kept")};
    ASSERT_EQ(page.getParamExportList(&lines), 0);
    EXPECT_EQ(lines, QStringList{"kept"} + c.lines);
    EXPECT_EQ(marker(), UNMODIFIED);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, TBaseFormMotorPar0Export,
    testing::Values(
        sExportCase{"lastSet", ".eng", 7,
                    {"Motor 8=Title_1", "Designation:=Pump 8", "Rated speed:=8000 rpm",
                     "Acceleration:=17 1/s²"}},
        sExportCase{"firstSet", ".eng", 0,
                    {"Motor 1=Title_1", "Designation:=Pump 1", "Rated speed:=1000 rpm",
                     "Acceleration:=10 1/s²"}},
        sExportCase{"german", ".ger", 7,
                    {"Motor 8=Title_1", "Bezeichnung:=Pump 8", "Rated speed:=8000 rpm",
                     "Acceleration:=17 1/s²"}},
        sExportCase{"japanese", ".jpn", 3,
                    {"モータ 4=Title_1", "名称:=Pump 4", "Rated speed:=4000 rpm",
                     "Acceleration:=13 1/s²"}}),
    [](const auto &info) { return std::string(info.param.name); });

// The page alone shows the designation of the set it was shown for: a name typed on it
// belongs to that set and no other.
TEST_F(TBaseFormMotorPar0Test, PageOfItsOwnExportsTitleAndTheStoredDesignationOnly)
{
    TBaseFormMotorPar0 page(nullptr, m_data.get());
    ASSERT_EQ(page.setMotorNum(7), 0);
    EXPECT_EQ(exportOf(page), (QStringList{"Motor 8=Title_1", "Designation:=Pump 8"}));
    auto *name = child<TKQStringEdit>(page, "EditName");
    EXPECT_EQ(name->text(), "") << "construction fills nothing";
    page.show();
    EXPECT_EQ(name->text(), "Pump 8");
    page.hide();
    ASSERT_EQ(page.setMotorNum(2), 0);
    page.show();
    EXPECT_EQ(name->text(), "Pump 3");
    EXPECT_EQ(marker(), UNMODIFIED) << "showing is no edit";
}

TEST_F(TBaseFormMotorPar0Test, NullListIsRefused)
{
    TProbeMotorPage page(nullptr, m_data.get());
    EXPECT_EQ(page.getParamExportList(nullptr), 1);
    EXPECT_EQ(page.m_events, QStringList{}) << "no refill for a refused export";
}

// ---- know-how protection -----------------------------------------------------------------

struct sProtectionCase
{
    const char *name;
    int set;                ///< device parameter 3
    int active;             ///< device parameter 4
    bool tableShown;
    bool tableExported;
};

class TBaseFormMotorPar0Protection : public TBaseFormMotorPar0Test,
                                     public testing::WithParamInterface<sProtectionCase>
{
};

TEST_P(TBaseFormMotorPar0Protection, HidesTheTableWhileActiveAndExportsItOnlyWhenOff)
{
    const sProtectionCase &c = GetParam();
    TProbeMotorPage page(nullptr, m_data.get());
    page.show();                                        // unprotected first
    ASSERT_TRUE(child<QFrame>(page, "BackPanelTable")->isVisible());
    page.hide();
    ASSERT_NO_FATAL_FAILURE(setProtection(c.set, c.active));
    page.show();
    EXPECT_EQ(child<QFrame>(page, "BackPanelTable")->isVisible(), c.tableShown);
    EXPECT_EQ(page.m_events.value(2), c.tableShown ? "table shown" : "table hidden")
        << "the show handler runs after the table is shown or hidden";
    const QStringList head{"Motor 1=Title_1", "Designation:=Pump 1"};
    const QStringList rows{"Rated speed:=1000 rpm", "Acceleration:=10 1/s²"};
    EXPECT_EQ(exportOf(page), c.tableExported ? head + rows : head);
}

INSTANTIATE_TEST_SUITE_P(
    States, TBaseFormMotorPar0Protection,
    testing::Values(sProtectionCase{"off", 0, 0, true, true},
                    sProtectionCase{"setNotActive", CMotorPageFixture::PROTECTED, 0, true, false},
                    sProtectionCase{"active", 0, CMotorPageFixture::PROTECTED, false, false},
                    sProtectionCase{"setAndActive", CMotorPageFixture::PROTECTED,
                                    CMotorPageFixture::PROTECTED, false, false},
                    sProtectionCase{"activeOtherValue", 0, 1, true, false}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- show handler ------------------------------------------------------------------------

TEST_F(TBaseFormMotorPar0Test, EveryShowAndEveryExportRefillsThroughTheShowHandler)
{
    TProbeMotorPage page(nullptr, m_data.get());
    EXPECT_EQ(page.m_events, QStringList{}) << "construction fills nothing";
    page.show();
    EXPECT_EQ(page.m_events, (QStringList{"table shown", "fill"}));
    EXPECT_EQ(child<TKQStringEdit>(page, "EditName")->text(), "Pump 1");
    EXPECT_EQ(page.EditRatedSpeed->text(), "1000");
    EXPECT_EQ(page.EditAcc->MaxRange(), 16) << "limits after the refill";
    page.hide();
    ASSERT_NO_FATAL_FAILURE(storeMotor(0, QStringLiteral("Fan"), 6000, 50));
    const QStringList lines = exportOf(page);
    EXPECT_EQ(lines, (QStringList{"Motor 1=Title_1", "Designation:=Fan",
                                  "Rated speed:=6000 rpm", "Acceleration:=50 1/s²"}));
    EXPECT_EQ(page.EditAcc->MaxRange(), 100);
    EXPECT_EQ(page.m_events.size(), 4);
}

// ---- designation -------------------------------------------------------------------------

struct sNameCase
{
    const char *name;
    int logicCode;
    bool stored;
};

class TBaseFormMotorPar0Name : public TBaseFormMotorPar0Test,
                               public testing::WithParamInterface<sNameCase>
{
};

TEST_P(TBaseFormMotorPar0Name, CommittedNameMarksTheDataSetWhateverTheWriteGave)
{
    const sNameCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(setDevice(c.logicCode));
    const QString otherSet = storedName(4);
    unmark();
    TBaseFormMotorPar0 page(nullptr, m_data.get());
    ASSERT_EQ(page.setMotorNum(5), 0);
    page.show();
    auto *name = child<TKQStringEdit>(page, "EditName");
    name->setFocus();
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Backspace);
    QTest::keyClicks(name, QStringLiteral("Conveyor belt drive 2"));
    EXPECT_EQ(name->text(), "Conveyor belt dr") << "16 characters at most";
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(marker(), MODIFIED);
    EXPECT_EQ(storedName(5), c.stored ? "Conveyor belt dr" : "");
    EXPECT_EQ(storedName(4), otherSet);
    EXPECT_EQ(m_boxes.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, TBaseFormMotorPar0Name,
    testing::Values(sNameCase{"protocol1", NSDataConst::E_DEVICE_80_50, true},
                    sNameCase{"protocol2", NSDataConst::E_DEVICE_80_71, true},
                    sNameCase{"protocol3", NSDataConst::E_DEVICE_81_10, true},
                    sNameCase{"noMotorMapping", NSDataConst::E_DEVICE_UNKNOWN, false}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- development device ------------------------------------------------------------------

TEST_F(TBaseFormMotorPar0Test, OnlyTheDevelopmentDeviceIsOfTheDevelopmentClass)
{
    const std::pair<int, bool> cases[] = {{NSDataConst::E_DEVICE_80_99, true},
                                          {NSDataConst::E_DEVICE_80_71, false},
                                          {NSDataConst::E_DEVICE_82_10, false},
                                          {NSDataConst::E_DEVICE_UNKNOWN, false}};
    TBaseFormMotorPar0 page(nullptr, m_data.get());
    for (const auto &[code, development] : cases) {
        ASSERT_NO_FATAL_FAILURE(setDevice(code));
        EXPECT_EQ(page.isDevClass(), development) << code;
    }
}

// ---- resolution --------------------------------------------------------------------------

struct sDpiCase
{
    int pixelsPerInch;
    int firstColumn;
    int lastColumn;
    int rowHeight;
    int tableHeight;        ///< the table group's height and maximum in a tall page
    int probeMaxHeight;     ///< the probe's own maximum, scaled alike
};

class TBaseFormMotorPar0Dpi : public TBaseFormMotorPar0Test,
                              public testing::WithParamInterface<sDpiCase>
{
};

TEST_P(TBaseFormMotorPar0Dpi, GridScalesByTheRatioAndTheTableGroupByTheWholeFactor)
{
    const sDpiCase &c = GetParam();
    TBaseFormMotorPar0 page(nullptr, m_data.get());
    page.setPixelsPerInch(c.pixelsPerInch);
    page.resize(1000, 1500);
    page.show();
    QCoreApplication::processEvents();
    auto *grid = child<TKQParamBackGrid>(page, "BackGrid");
    EXPECT_EQ(grid->FirstColumnWidth(), c.firstColumn);
    EXPECT_EQ(grid->LastColumnWidth(), c.lastColumn);
    EXPECT_EQ(grid->GetRowHeight(), c.rowHeight);
    EXPECT_EQ(grid->height(), TBaseFormMotorPar0::GRID_ROWS * c.rowHeight
                                  + TKQParamBackGrid::FRAME);
    auto *table = child<QFrame>(page, "BackPanelTable");
    EXPECT_EQ(table->maximumHeight(), c.tableHeight);
    EXPECT_EQ(table->height(), c.tableHeight);

    // the column captions follow the grid
    const int gridLeft = grid->mapTo(&page, QPoint(0, 0)).x();
    auto left = [&page](const char *name) {
        return child<QLabel>(page, name)->mapTo(&page, QPoint(0, 0)).x();
    };
    EXPECT_EQ(left("LabelTopLeft"), gridLeft);
    EXPECT_EQ(child<QLabel>(page, "LabelTopLeft")->width(), c.firstColumn);
    EXPECT_EQ(left("LabelTopMiddle"), gridLeft + c.firstColumn);
    EXPECT_EQ(left("LabelTopRight"), gridLeft + grid->width() - c.lastColumn);
    EXPECT_EQ(child<QLabel>(page, "LabelTopMiddle")->width(),
              grid->width() - c.lastColumn - c.firstColumn);

    TProbeMotorPage probe(nullptr, m_data.get());
    probe.setPixelsPerInch(c.pixelsPerInch);
    probe.show();
    EXPECT_EQ(child<QFrame>(probe, "BackPanelTable")->maximumHeight(), c.probeMaxHeight);
    const QRect speed = probe.EditRatedSpeed->geometry();
    const QRect acceleration = probe.EditAcc->geometry();
    EXPECT_EQ(acceleration.top() - speed.top(), c.rowHeight) << "rows follow the grid";
    EXPECT_EQ(speed.left(), acceleration.left());
    EXPECT_GT(speed.left(), c.firstColumn);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, TBaseFormMotorPar0Dpi,
                         testing::Values(sDpiCase{96, 195, 110, 21, 588, 300},
                                         sDpiCase{120, 243, 137, 26, 588, 300},
                                         sDpiCase{144, 292, 165, 31, 588, 300},
                                         sDpiCase{192, 390, 220, 42, 1176, 600}),
                         [](const auto &info) {
                             return std::to_string(info.param.pixelsPerInch) + "dpi";
                         });

// ---- mouse wheel -------------------------------------------------------------------------

TEST_F(TBaseFormMotorPar0Test, WheelScrollsTheTableByMinusItsDeltaWithinItsRange)
{
    TProbeMotorPage page(nullptr, m_data.get());
    child<TKQParamBackGrid>(page, "BackGrid")->SetRows(TBaseFormMotorPar0::GRID_ROWS);
    page.resize(TBasePageFrame::MIN_WIDTH, TBasePageFrame::MIN_HEIGHT);
    page.show();
    QCoreApplication::processEvents();
    auto *box = child<QScrollArea>(page, "ScrollBox");
    QScrollBar *bar = box->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 2 * WHEEL_NOTCH) << "the grid is taller than the table shows";
    EXPECT_EQ(bar->value(), 0);

    bool accepted = false;
    wheel(box->viewport(), -WHEEL_NOTCH, &accepted);
    EXPECT_EQ(bar->value(), WHEEL_NOTCH) << "a notch down scrolls 120 px down";
    EXPECT_TRUE(accepted);
    wheel(box->viewport(), 50);
    EXPECT_EQ(bar->value(), WHEEL_NOTCH - 50);
    wheel(box->viewport(), 2 * WHEEL_NOTCH);
    EXPECT_EQ(bar->value(), 0) << "up stops at 0";
    for (int notch = 0; notch < 10; ++notch)
        wheel(box->viewport(), -WHEEL_NOTCH);
    EXPECT_EQ(bar->value(), bar->maximum()) << "down stops at the range";
}

// ---- texts, tags and help ----------------------------------------------------------------

struct sLanguageCase
{
    const char *extension;
    EGLanguage language;
    const char *title;
    const char *table;
};

class TBaseFormMotorPar0Language : public TBaseFormMotorPar0Test,
                                   public testing::WithParamInterface<sLanguageCase>
{
protected:
    static QStringList shownTexts(const QWidget &page) { return labelTexts(page, "LMDNImage1"); }
};

TEST_P(TBaseFormMotorPar0Language, PageHasEveryText)
{
    const sLanguageCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(setOptionLanguage(c.extension));
    TBaseFormMotorPar0 page(nullptr, m_data.get());
    page.show();
    EXPECT_EQ(child<QLabel>(page, "PanelFormTitle")->text(), QString::fromUtf8(c.title));
    EXPECT_EQ(child<QLabel>(page, "PanelMotorParam")->text(), QString::fromUtf8(c.table));
    QStringList texts = shownTexts(page);
    ASSERT_EQ(page.getParamExportList(&texts), 0);
    expectEveryTextGiven(texts);
}

TEST_P(TBaseFormMotorPar0Language, LanguageChangeReplacesEveryText)
{
    const sLanguageCase &c = GetParam();
    TProbeMotorPage page(nullptr, m_data.get());
    ASSERT_EQ(page.changeFormTextFile(c.language), 0);
    EXPECT_EQ(child<QLabel>(page, "PanelFormTitle")->text(), QString::fromUtf8(c.title));
    EXPECT_EQ(child<QLabel>(page, "PanelMotorParam")->text(), QString::fromUtf8(c.table));
    expectEveryTextGiven(shownTexts(page));
    EXPECT_EQ(child<QLabel>(page, "LabelRetedSpeed")->text(), "Rated speed")
        << "the variant's texts after the base's";
}

INSTANTIATE_TEST_SUITE_P(
    Languages, TBaseFormMotorPar0Language,
    testing::Values(
        sLanguageCase{".ger", LANGUAGE_GERMAN, "Motorparameter", "Motordaten"},
        sLanguageCase{".eng", LANGUAGE_ENGLISH, "Motor parameters", "Motor data"},
        sLanguageCase{".jpn", LANGUAGE_JAPANESE, "モータパラメータ", "モータデータ"},
        sLanguageCase{".chs", LANGUAGE_CHINESE, "电机参数", "电机数据"}),
    [](const auto &info) { return std::string(info.param.extension + 1); });

TEST_F(TBaseFormMotorPar0Test, MissingTextFileKeepsTheTexts)
{
    TBaseFormMotorPar0 page(nullptr, m_data.get());
    ASSERT_NO_FATAL_FAILURE(removeTextFiles(QString::fromLatin1(TBaseFormMotorPar0::TEXT_FILE)));
    EXPECT_EQ(page.changeFormTextFile(LANGUAGE_GERMAN), 1);
    EXPECT_EQ(child<QLabel>(page, "PanelFormTitle")->text(), "Motor parameters");
    EXPECT_EQ(child<QLabel>(page, "LabelMotorBez")->text(), "Designation");

    TBaseFormMotorPar0 withoutTexts(nullptr, m_data.get());
    EXPECT_EQ(child<QLabel>(withoutTexts, "LabelTopLeft")->text(), "Parameter")
        << "the design texts stay";
    EXPECT_EQ(child<QLabel>(withoutTexts, "PanelMotorParam")->text(), "Motor parameters");
}

TEST_F(TBaseFormMotorPar0Test, ControlsCarryTheirUserLevelTagsAndHelpNumbers)
{
    TBaseFormMotorPar0 page(nullptr, m_data.get());
    const std::pair<const char *, int> tags[] = {{"BackPanelTop", 2210},
                                                 {"LabelMotorBez", 2211},
                                                 {"EditName", 2212},
                                                 {"LMDNImage1", 2213},
                                                 {"BackPanelTable", 2220}};
    for (const auto &[name, tag] : tags)
        EXPECT_EQ(CUserLevel::tagOf(child<QWidget>(page, name)), tag) << name;
    auto *name = child<TKQStringEdit>(page, "EditName");
    EXPECT_EQ(name->property(TBasePageFrame::HELP_CONTEXT_PROPERTY), 10301);
    EXPECT_EQ(name->MaxChar(), TBaseFormMotorPar0::NAME_MAX_CHAR);
    for (const char *control : {"PanelGloMotorData", "PanelMotorParam", "PanelTableHeader",
                                "LabelTopLeft", "LabelTopMiddle", "LabelTopRight", "ScrollBox"})
        EXPECT_NE(child<QWidget>(page, control), nullptr);
}

// Renders the probe for a look; runs only when QVN_SHOT_DIR names a folder.
TEST_F(TBaseFormMotorPar0Test, RenderedForALook)
{
    if (shotDirectory().isEmpty())
        GTEST_SKIP() << "QVN_SHOT_DIR not set";
    for (const char *language : {".ger", ".jpn", ".chs"}) {
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language));
        for (const int active : {0, PROTECTED}) {
            ASSERT_NO_FATAL_FAILURE(setProtection(active, active));
            TProbeMotorPage page(nullptr, m_data.get());
            child<TKQParamBackGrid>(page, "BackGrid")->SetRows(TBaseFormMotorPar0::GRID_ROWS);
            page.resize(TBasePageFrame::MIN_WIDTH, TBasePageFrame::MIN_HEIGHT);
            page.show();
            const QString name = QStringLiteral("motor_base_%1_%2")
                                     .arg(language + 1, active ? "protected" : "open");
            EXPECT_TRUE(shoot(page, name));
            page.resize(900, 760);
            EXPECT_TRUE(shoot(page, name + QStringLiteral("_large")));
        }
    }
    ASSERT_NO_FATAL_FAILURE(setOptionLanguage(".ger"));
    ASSERT_NO_FATAL_FAILURE(setProtection(0, 0));
    TBaseFormMotorPar0 page(nullptr, m_data.get());       // as the shell makes it
    page.resize(TBasePageFrame::MIN_WIDTH, TBasePageFrame::MIN_HEIGHT);
    page.show();
    EXPECT_TRUE(shoot(page, QStringLiteral("motor_base_ger_page_alone")));
}
} // namespace
