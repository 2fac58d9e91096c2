/*
 * Checks the page for choosing a drive's control sources at two depths. The first fixture puts the
 * page on a data model and a fake device that records its calls and returns prepared results, so
 * lists, availability and texts can be checked alone. The second runs the page against a simulated
 * drive and follows a choice from its list through the data model into the drive's parameters.
 * Settings are compared as lists of six numbers in one fixed order: motor select, motor set,
 * enable, start, direction, speed reference. Messages to the main window and message boxes go to
 * recorders, which the tests compare or count.
 */
#include "TFormToolControl.h"

#include "../common/CPageFormFixture.h"
#include "CFakeDeviceOperations.h"
#include "CMainFormRecorder.h"
#include "CSimulatedDriveFixture.h"

#include "CDevSimDevice.h"
#include "EDevSimFault.h"
#include "NDevSimTypes.h"
#include "sDevSimFault.h"

#include "CAdvData.h"
#include "CCustomData.h"
#include "CEditValue.h"
#include "CMainFormMessages.h"
#include "NSMD_UNI.h"

#include "CMessageBoxRecorder.h"

#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace
{
const CWduData SOURCES[] = {E_WDU_ADV_SOURCE_MOTOR_SELECT, E_WDU_ADV_SOURCE_ENABLE,
                            E_WDU_ADV_SOURCE_START, E_WDU_ADV_SOURCE_DIRECTION,
                            E_WDU_ADV_SOURCE_SPEED_REFERENCE};
// The whole message is compared, number and both parameters, so a right text sent with the wrong
// state fails as well.
const CMainFormRecorder::sMessage REFUSED{CMainFormMessages::WM_STATUS_TEXT,
                                          TFormToolControl::STATUS_CONVERTER_ON,
                                          CMainFormMessages::statusLParam(E_STATE_ERROR, true)};
const CMainFormRecorder::sMessage APPLIED{CMainFormMessages::WM_STATUS_TEXT,
                                          TFormToolControl::STATUS_SOURCES_APPLIED,
                                          CMainFormMessages::statusLParam(E_STATE_SUCCESS, true)};

/// A choice in a list as the user makes it.
void choose(QComboBox *list, int entry)
{
    // Qt emits activated() only for a choice by the user, not for setCurrentIndex(), so it is
    // emitted by hand. The index is set first because a slot may read it. The signal goes out even
    // if the entry was already the current one.
    list->setCurrentIndex(entry);
    emit list->activated(entry);
}

/// Device parameters 87, 83 and 88 to 91 as the data model holds them.
QList<int> modelSettings(const CCustomData &data)
{
    QList<int> values;
    // The order is the contract between this function, setSettings() and driveSettingsP2(). {1, 5,
    // 2, 3, 0, 1} reads as motor select 1, motor set 5, enable 2, start 3, direction 0 and speed
    // reference 1.
    for (const CWduData id : {E_WDU_ADV_SOURCE_MOTOR_SELECT, E_WDU_ADV_MOTOR_SET,
                              E_WDU_ADV_SOURCE_ENABLE, E_WDU_ADV_SOURCE_START,
                              E_WDU_ADV_SOURCE_DIRECTION, E_WDU_ADV_SOURCE_SPEED_REFERENCE})
        values << data.getData(id).getInt();
    return values;
}

// The page on a data model with a recording device: lists, availability and texts.
class TFormToolControlWindow : public CPageFormFixture
{
protected:
    void SetUp() override
    {
        // A failed ASSERT leaves only the function it stands in. The wrapper makes the caller stop
        // too, so no test goes on with a half-built fixture.
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(QString::fromLatin1(
            TFormToolControl::TEXT_FILE)));
        ASSERT_NO_FATAL_FAILURE(installCatalogue());
        m_data = std::make_unique<CCustomData>(m_level);
        ASSERT_EQ(m_data->initDataBase(), 0);
        // This logic code offers four sources, so a test that sets no code of its own can use the
        // values 0 to 3.
        ASSERT_NO_FATAL_FAILURE(setLogicCode(NSDataConst::E_DEVICE_82_10));
    }
    void setLogicCode(int code)
    {
        ASSERT_EQ(m_data->setData(E_WDU_LOGIC_CODE, CEditValue(code)), 0);
    }
    // Sets the leading settings only, as many as there are values: {1} changes the motor select
    // and leaves the other five. More than six values would run past the end of ids.
    void setSettings(const QList<int> &values)
    {
        const CWduData ids[] = {E_WDU_ADV_SOURCE_MOTOR_SELECT, E_WDU_ADV_MOTOR_SET,
                                E_WDU_ADV_SOURCE_ENABLE,       E_WDU_ADV_SOURCE_START,
                                E_WDU_ADV_SOURCE_DIRECTION,    E_WDU_ADV_SOURCE_SPEED_REFERENCE};
        for (int i = 0; i < values.size(); ++i)
            ASSERT_EQ(m_data->setData(ids[i], CEditValue(values[i])), 0) << i;
        // Reading back makes sure that the model holds exactly these values before the page is
        // judged by them.
        ASSERT_EQ(modelSettings(*m_data).mid(0, values.size()), values);
    }
    // The caller owns the page, which is given plain pointers to m_device and m_data. It must
    // therefore go before the fixture does, as a local variable of the test does. Logic code,
    // settings and language are set before this call, because the page is filled from them.
    std::unique_ptr<TFormToolControl> shownPage()
    {
        auto page = std::make_unique<TFormToolControl>(nullptr, &m_device, m_data.get());
        page->FormShow();
        return page;
    }

    // Members are destroyed in reverse order, so the data model goes before the level that was
    // passed to its constructor.
    EUserLevel m_level = 0;
    std::unique_ptr<CCustomData> m_data;
    CFakeDeviceOperations m_device;
};

TEST_F(TFormToolControlWindow, TheListsOfferTheSourcesOfTheLogicCode)
{
    struct sCase
    {
        int code, sources;
    };
    using namespace NSDataConst;
    // Three codes give four sources and the others two. The unknown device is among those with
    // two, so an unrecognised code gets the shorter lists.
    for (const sCase c : {sCase{E_DEVICE_82_10, 4}, sCase{E_DEVICE_81_10, 4},
                          sCase{E_DEVICE_80_99, 4}, sCase{E_DEVICE_80_71, 2},
                          sCase{E_DEVICE_80_31, 2}, sCase{E_DEVICE_80_50, 2},
                          sCase{E_DEVICE_UNKNOWN, 2}}) {
        SCOPED_TRACE(c.code);
        ASSERT_NO_FATAL_FAILURE(setLogicCode(c.code));
        auto page = shownPage();
        for (QComboBox *list : {page->CBMotSel, page->CBIne, page->CBStart, page->CBRef}) {
            EXPECT_EQ(list->count(), c.sources) << list->objectName().toStdString();
            EXPECT_EQ(list->itemText(0), QStringLiteral("Outside (drive inputs)"));
            EXPECT_EQ(list->itemText(1), QStringLiteral("This program"));
        }
        // The direction offers a single entry whatever the logic code is, so the only direction
        // value that can be shown as selected is 0.
        EXPECT_EQ(page->CBRev->count(), 1);
        EXPECT_EQ(page->CBRev->itemText(0), QStringLiteral("Outside (drive inputs)"));
        EXPECT_EQ(page->CBMotLst->count(), NSDataConst::MOTOR_SETS);
        EXPECT_FALSE(page->CBMotSel->isEditable());
    }
}

TEST_F(TFormToolControlWindow, ShowReadsTheDeviceAndSelectsTheModelsValues)
{
    // The name is stored under index 5 and the motor set below is 5 too, so the motor list must
    // select entry 5 and show the stored name as its text.
    ASSERT_EQ(m_data->setUniData(NSMD_UNI::NAME, CEditValue(QStringLiteral("Spindle")), 5), 0);
    ASSERT_NO_FATAL_FAILURE(setSettings({1, 5, 2, 3, 0, 1}));
    auto page = shownPage();
    // The list of calls is compared whole: showing the page reads the sources once and does
    // nothing else with the device.
    EXPECT_EQ(m_device.calls(), QStringList{QStringLiteral("getWduCtrlSrc")});
    EXPECT_EQ(page->CBMotSel->currentIndex(), 1);
    EXPECT_EQ(page->CBMotLst->currentIndex(), 5);
    EXPECT_EQ(page->CBMotLst->currentText(), QStringLiteral("Spindle"));
    EXPECT_EQ(page->CBIne->currentIndex(), 2);
    EXPECT_EQ(page->CBStart->currentIndex(), 3);
    EXPECT_EQ(page->CBRev->currentIndex(), 0);
    EXPECT_EQ(page->CBRef->currentIndex(), 1);
    EXPECT_FALSE(page->BtnApply->isEnabled()) << "showing is no choice";
}

TEST_F(TFormToolControlWindow, AValueWithoutEntryLeavesItsListWithoutSelection)
{
    ASSERT_NO_FATAL_FAILURE(setLogicCode(NSDataConst::E_DEVICE_80_71));
    // This logic code has entries 0 and 1 only. Motor select 2 and enable 3 therefore end at index
    // -1, while start 1 and speed reference 0 find their entries. Falling back to entry 0 would
    // show a source that the device does not use.
    ASSERT_NO_FATAL_FAILURE(setSettings({2, 0, 3, 1, 1, 0}));
    auto page = shownPage();
    EXPECT_EQ(page->CBMotSel->currentIndex(), -1);
    EXPECT_EQ(page->CBIne->currentIndex(), -1);
    EXPECT_EQ(page->CBStart->currentIndex(), 1);
    EXPECT_EQ(page->CBRev->currentIndex(), -1) << "direction 1 has no entry";
    EXPECT_EQ(page->CBRef->currentIndex(), 0);
}

TEST_F(TFormToolControlWindow, TheMotorListIsOnlyWhileThisProgramSelectsTheSet)
{
    for (const int source : {0, 1, 2, 3}) {
        ASSERT_NO_FATAL_FAILURE(setSettings({source}));
        auto page = shownPage();
        EXPECT_EQ(page->CBMotLst->isEnabled(), source == 1) << "shown with " << source;
        // The order passes from 1 to another source and back again, so the motor list has to be
        // switched off and on repeatedly by the choices and not just once when the page is shown.
        for (const int chosen : {1, 0, 2, 1, 3}) {
            choose(page->CBMotSel, chosen);
            EXPECT_EQ(page->CBMotLst->isEnabled(), chosen == 1) << "chose " << chosen;
        }
    }
}

TEST_F(TFormToolControlWindow, AChoiceInAnyListEnablesApply)
{
    auto page = shownPage();
    for (QComboBox *list : {page->CBMotSel, page->CBMotLst, page->CBIne, page->CBStart,
                            page->CBRev, page->CBRef}) {
        // Without this reset the choice in the first list would leave the button enabled, and the
        // remaining lists would pass untested.
        page->BtnApply->setEnabled(false);
        // Entry 0 exists in each of these lists, even in the direction list with its single entry.
        // It may already be the current one: the user's act counts, not a change of the index.
        choose(list, 0);
        EXPECT_TRUE(page->BtnApply->isEnabled()) << list->objectName().toStdString();
    }
}

// Before the mend a refusal went out as a message the main window does not handle.
TEST_F(TFormToolControlWindow, ARefusalAtTheConverterQuestionIsReportedAndChangesNothing)
{
    // Cancelling the question and a converter that stays on are different answers of the device,
    // but the page must treat them alike.
    for (const int answer : {CqvnDeviceOperations::CONVERTER_CANCELLED,
                             CqvnDeviceOperations::CONVERTER_STILL_ON}) {
        SCOPED_TRACE(answer);
        ASSERT_NO_FATAL_FAILURE(setSettings({1, 2, 1, 1, 0, 1}));
        auto page = shownPage();
        m_device.result(QStringLiteral("askForConverterState"), answer);
        // Both lists held 1, so the choices differ from the model and an early store into it would
        // show up below.
        choose(page->CBRef, 0);
        choose(page->CBIne, 0);
        // The recorder keeps the messages of the earlier pass, so only those after this count
        // belong to the click.
        const qsizetype before = m_mainForm.messages().size();
        page->BtnApply->click();
        EXPECT_EQ(m_mainForm.messages().mid(before), QList<CMainFormRecorder::sMessage>{REFUSED});
        // The question is the last call, so nothing was written after the refusal. The model still
        // holds the old values, which means the choices may be stored only after the question is
        // answered.
        EXPECT_EQ(m_device.calls().last(), QStringLiteral("askForConverterState"));
        EXPECT_EQ(modelSettings(*m_data), (QList<int>{1, 2, 1, 1, 0, 1}));
        // The choice is still open after a refusal, so the user can apply it again without
        // choosing anew.
        EXPECT_TRUE(page->BtnApply->isEnabled());
        EXPECT_EQ(m_boxes.count(), 0);
    }
}

TEST_F(TFormToolControlWindow, EveryLanguageGivesEveryText)
{
    for (const char *extension : {".ger", ".eng", ".jpn", ".chs"}) {
        SCOPED_TRACE(extension);
        // The language is set before the page is created, and each pass builds a new page so that
        // no text is left from the language before.
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(extension));
        auto page = shownPage();
        const QStringList texts = shownTexts(*page);
        expectNoPlaceholder(texts, extension);
        for (const QLabel *label : {page->PanelTitle, page->LabelMotSel, page->LabelMotLst,
                                    page->LabelIne, page->LabelStart, page->LabelRev,
                                    page->LabelRef})
            EXPECT_FALSE(label->text().isEmpty()) << label->objectName().toStdString();
        EXPECT_FALSE(page->BtnApply->text().isEmpty());
        EXPECT_EQ(page->CBRef->count(), 4);
        EXPECT_EQ(page->CBRev->count(), 1);
        QStringList sources;
        for (int entry = 0; entry < page->CBRef->count(); ++entry)
            sources << page->CBRef->itemText(entry);
        // removeDuplicates() returns how many entries it took out, so 0 means that all four names
        // differ.
        EXPECT_EQ(sources.removeDuplicates(), 0) << "each source has its own name";
    }
}

// The page on the real polling thread against a simulated drive.
class TFormToolControlDrive : public CSimulatedDriveFixture
{
protected:
    static constexpr quint8 CMD_WRITE_PARAMETERS = 40;
    static constexpr quint8 CMD_READ_PARAMETERS = 41;
    static constexpr int ACTIVE_SET_P2 = 66;
    // Number 33 has two meanings: the control word on a protocol-1 drive, and the motor select,
    // first in driveSettingsP2(), on a protocol-2 drive.
    static constexpr int CONTROL_WORD_P1 = 33;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CSimulatedDriveFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(QString::fromLatin1(
            TFormToolControl::TEXT_FILE)));
    }
    void TearDown() override
    {
        // The page holds pointers to the device and the data model, so it is destroyed before the
        // base fixture is torn down.
        m_page.reset();
        CSimulatedDriveFixture::TearDown();
    }
    /// A drive of the article, read whole, and the page shown on it.
    void startPage(const QString &article)
    {
        // The order matters: the drive must be detected and read before the page is shown, since
        // the page builds its lists from the data model.
        ASSERT_NO_FATAL_FAILURE(startDetected(NDevSimTest::stateOf(article)));
        ASSERT_EQ(readAll(), 0);
        m_page = std::make_unique<TFormToolControl>(nullptr, &device(), m_data.get());
        m_page->FormShow();
        // Showing the page reads from the drive. Clearing the records afterwards leaves only the
        // requests that the test itself causes.
        sim().clearRecords();
    }
    /// The indexes of the accepted requests but the status polls, oldest first.
    QList<int> pageRequests() const
    {
        QList<int> indexes;
        // The polling thread sends status requests at moments the test does not control. Without
        // them the rest has a fixed order and can be compared exactly.
        for (const sDevSimRequest &request : m_drive.requestLog()) {
            if (request.index != CMD_STATUS)
                indexes << request.index;
        }
        return indexes;
    }
    QList<int> driveSettingsP2() const
    {
        QList<int> values;
        // The ids follow the order of modelSettings(), so that drive and model can be checked
        // against the same list. They fit protocol 2 only.
        for (const int id : {33, ACTIVE_SET_P2, 34, 35, 36, 37})
            values << int(simulatorValue(id));
        return values;
    }
    void switchConverterOn()
    {
        // This replaces the whole status word, not just one bit.
        ASSERT_TRUE(sim().modifyState([](sDevSimState &state) {
            state.statusWord = CDevSimDevice::STATUS_CONVERTER_ON;
        }));
        // The simulator changes at once, but the program learns of it only with a later poll.
        // Waiting until the data model shows the converter as on keeps a test from clicking Apply
        // too early.
        ASSERT_TRUE(NDevSimTest::waitUntilProcessingEvents(
            [this]() { return m_data->getRntData(E_RNT_CONVERTER_ENABLED).getInt() == 1; },
            DETECT_TIMEOUT));
    }

    CMainFormRecorder m_mainForm;
    std::unique_ptr<TFormToolControl> m_page;
};

TEST_F(TFormToolControlDrive, ApplyLeavesTheDriveHoldingTheChosenSources)
{
    ASSERT_NO_FATAL_FAILURE(startPage(QStringLiteral("047.82.1012")));
    ASSERT_EQ(m_page->CBRef->count(), 4);
    choose(m_page->CBMotSel, 1);
    choose(m_page->CBMotLst, 3);
    choose(m_page->CBIne, 2);
    choose(m_page->CBStart, 3);
    choose(m_page->CBRev, 0);
    choose(m_page->CBRef, 1);
    m_page->BtnApply->click();
    // The model and the drive are checked separately: the same six numbers must have reached both.
    EXPECT_EQ(modelSettings(*m_data), (QList<int>{1, 3, 2, 3, 0, 1}));
    EXPECT_EQ(pageRequests(), (QList<int>{CMD_READ_PARAMETERS, CMD_WRITE_PARAMETERS}))
        << "no speed reference while this program gives it";
    EXPECT_EQ(driveSettingsP2(), (QList<int>{1, 3, 2, 3, 0, 1}));
    // Only a successful write disables the button; after a refusal or an error it stays enabled.
    EXPECT_FALSE(m_page->BtnApply->isEnabled());
    EXPECT_EQ(m_boxes.count(), 0);
    EXPECT_EQ(m_mainForm.messages(), QList<CMainFormRecorder::sMessage>{APPLIED});

    // shown again, the page reads what the drive now holds
    ASSERT_EQ(m_data->setData(E_WDU_ADV_SOURCE_START, CEditValue(0)), 0);
    m_page->FormShow();
    EXPECT_EQ(m_page->CBStart->currentIndex(), 3);
}

TEST_F(TFormToolControlDrive, AnOutsideSpeedReferenceSendsZeroBeforeTheWrite)
{
    ASSERT_NO_FATAL_FAILURE(startPage(QStringLiteral("047.82.1012")));
    // A reference other than zero has to be there first, or the zero at the end would prove
    // nothing.
    ASSERT_TRUE(sim().modifyState([](sDevSimState &state) { state.speedReference = 1500; }));
    choose(m_page->CBRef, 0);
    m_page->BtnApply->click();
    // The order is the point: the zero goes out before the parameters are read and written, thus
    // before the drive takes its reference from outside.
    EXPECT_EQ(pageRequests(), (QList<int>{16, CMD_READ_PARAMETERS, CMD_WRITE_PARAMETERS}));
    for (const sDevSimRequest &request : m_drive.requestLog()) {
        if (request.index == 16) {
            EXPECT_EQ(request.data, QByteArray(2, '\0'));
        }
    }
    EXPECT_EQ(m_drive.state().speedReference, 0);
    EXPECT_EQ(int(simulatorValue(37)), 0);
}

TEST_F(TFormToolControlDrive, AListWithoutSelectionKeepsItsParameter)
{
    ASSERT_NO_FATAL_FAILURE(startPage(QStringLiteral("047.82.1012")));
    // the drive reports direction 1, which the direction list does not offer
    ASSERT_EQ(m_data->setData(E_WDU_ADV_SOURCE_DIRECTION, CEditValue(1)), 0);
    // Writes the model to the drive, so that both hold direction 1. Otherwise the next FormShow()
    // would read the old value back and the list would have a selection.
    ASSERT_EQ(device().setWduCtrlSrc(), 0);
    m_page->FormShow();
    ASSERT_EQ(m_page->CBRev->currentIndex(), -1);
    // A choice in another list makes Apply write, with the direction list still at -1.
    choose(m_page->CBStart, 0);
    m_page->BtnApply->click();
    EXPECT_EQ(m_data->getData(E_WDU_ADV_SOURCE_DIRECTION).getInt(), 1);
    // An index of -1 stored as an unsigned byte would become 255. The parameter has to keep its 1
    // while the start source, chosen in the same step, goes to 0.
    EXPECT_EQ(int(simulatorValue(36)), 1) << "not 255 nor -1";
    EXPECT_EQ(int(simulatorValue(35)), 0);
    EXPECT_FALSE(m_page->BtnApply->isEnabled());
}

TEST_F(TFormToolControlDrive, AProtocol1DriveTakesTheSourcesInItsControlWord)
{
    ASSERT_NO_FATAL_FAILURE(startPage(QStringLiteral("047.80.5023")));
    ASSERT_EQ(m_page->CBRef->count(), 2);
    // Entry 1 clears the bits of these four sources, 0, 1, 2 and 4, while direction 0 sets bit 3.
    // The lowest five bits are then 01000, which is 0x08; the mask 0x1F leaves the rest of the
    // control word out of the comparison.
    for (QComboBox *list : {m_page->CBMotSel, m_page->CBIne, m_page->CBStart, m_page->CBRef})
        choose(list, 1);
    choose(m_page->CBRev, 0);
    m_page->BtnApply->click();
    EXPECT_EQ(m_boxes.count(), 0);
    // a source of 0 sets its bit: only the direction (bit 3) comes from outside
    EXPECT_EQ(int(simulatorValue(CONTROL_WORD_P1)) & 0x1F, 0x08);
    EXPECT_FALSE(m_page->BtnApply->isEnabled());
}

TEST_F(TFormToolControlDrive, AFailedWriteShowsTheErrorAndKeepsApply)
{
    ASSERT_NO_FATAL_FAILURE(startPage(QStringLiteral("047.82.1012")));
    const QList<int> held = driveSettingsP2();
    sDevSimFault onlyTheBlockWrite;
    // The fault is limited to this one command, so status polls and the read before the write
    // still succeed and only the write itself fails.
    onlyTheBlockWrite.index = CMD_WRITE_PARAMETERS;
    sim().injectFault(EDevSimFault::Nak, onlyTheBlockWrite);
    // Takes an entry that differs from what the drive holds: 0 if it holds 1, else 1. Only then
    // can the model and the drive be told apart after the failure.
    choose(m_page->CBIne, held[2] == 1 ? 0 : 1);
    m_page->BtnApply->click();
    ASSERT_EQ(m_boxes.count(), 1);
    EXPECT_EQ(m_boxes.last().text,
              QStringLiteral("The control sources could not be written to the device."));
    // Unlike a refusal, a failed write comes after the choice was stored in the model. Model and
    // drive differ now, and the enabled button is the way to bring them together.
    EXPECT_TRUE(m_page->BtnApply->isEnabled());
    EXPECT_EQ(driveSettingsP2(), held);
    EXPECT_NE(m_data->getData(E_WDU_ADV_SOURCE_ENABLE).getInt(), held[2])
        << "the data model holds the new choice";
    EXPECT_TRUE(m_mainForm.messages().isEmpty()) << "nothing applied";

    sim().clearFaults();
    // No new choice is made: the second click must send what the first could not. The count of
    // boxes stays at 1 because no further error is shown.
    m_page->BtnApply->click();
    EXPECT_EQ(m_boxes.count(), 1);
    EXPECT_NE(driveSettingsP2(), held);
    EXPECT_FALSE(m_page->BtnApply->isEnabled());
    EXPECT_EQ(m_mainForm.messages(), QList<CMainFormRecorder::sMessage>{APPLIED});
}

// Before the mend the refusal was sent as a message the main window does not handle.
TEST_F(TFormToolControlDrive, CancelAtTheConverterQuestionChangesNothingAndIsReported)
{
    ASSERT_NO_FATAL_FAILURE(startPage(QStringLiteral("047.82.1012")));
    const QList<int> held = driveSettingsP2();
    const QList<int> model = modelSettings(*m_data);
    ASSERT_NO_FATAL_FAILURE(switchConverterOn());
    sim().clearRecords();
    // Both choices are made with the converter on, so the question comes only with Apply and not
    // while choosing.
    choose(m_page->CBRef, 0);
    choose(m_page->CBStart, held[3] == 1 ? 0 : 1);
    // The box opens inside click(), so its answer has to be prepared before.
    m_boxes.answer(EMsgResult::Cancel);
    m_page->BtnApply->click();
    EXPECT_EQ(m_boxes.count(), 1) << "the converter question";
    EXPECT_EQ(m_mainForm.messages(), QList<CMainFormRecorder::sMessage>{REFUSED});
    // Not a single request may go out, neither one to the converter nor a part of the write.
    EXPECT_TRUE(pageRequests().isEmpty());
    EXPECT_EQ(modelSettings(*m_data), model);
    EXPECT_EQ(driveSettingsP2(), held);
    EXPECT_TRUE(m_page->BtnApply->isEnabled());
}

TEST_F(TFormToolControlDrive, OkAtTheConverterQuestionSwitchesOffThenWrites)
{
    ASSERT_NO_FATAL_FAILURE(startPage(QStringLiteral("047.82.1012")));
    ASSERT_NO_FATAL_FAILURE(switchConverterOn());
    sim().clearRecords();
    choose(m_page->CBIne, 0);
    m_boxes.answer(EMsgResult::Ok);
    m_page->BtnApply->click();
    // Only the first and the last request are fixed; what the device side sends between them is
    // left open.
    EXPECT_EQ(pageRequests().first(), 8);
    EXPECT_EQ(pageRequests().last(), CMD_WRITE_PARAMETERS);
    EXPECT_EQ(int(simulatorValue(34)), 0);
    EXPECT_EQ(m_mainForm.messages(), QList<CMainFormRecorder::sMessage>{APPLIED})
        << "no refusal";
}
// Each list of the page chosen anew on its own and applied, on a drive of each protocol: the
// drive's block holds the choice where the device side keeps it, and every other byte as
// before. Before the mend a protocol-1 drive kept its active motor set.
struct sSourceDrive
{
    // Becomes part of the test's name, so it must be unique and may hold only letters, digits and
    // underscores.
    const char *name;
    const char *article;
};

// GoogleTest finds this function through the type's namespace and prints the article in failure
// messages instead of the bytes of the struct.
void PrintTo(const sSourceDrive &drive, std::ostream *out)
{
    *out << drive.article;
}

class TFormToolControlEveryChoice : public TFormToolControlDrive,
                                    public testing::WithParamInterface<sSourceDrive>
{
protected:
    /// One list of the page and where the drive keeps its choice.
    struct sRow
    {
        QComboBox *list;
        int source;             ///< bit of the protocol-1 control word, byte of protocol 2
        // The motor set has its own byte in the block; source is not used for this row.
        bool isMotorSet;
    };
    // Call it only after startPage(), because the rows point to the lists of the page and are
    // valid only as long as it lives.
    QList<sRow> rows() const
    {
        return {{m_page->CBMotSel, 0, false}, {m_page->CBMotLst, 0, true},
                {m_page->CBIne, 1, false},    {m_page->CBStart, 2, false},
                {m_page->CBRev, 3, false},    {m_page->CBRef, 4, false}};
    }
    /// The block the drive should hold after the row's list took the entry.
    static QByteArray expectedBlock(QByteArray block, int protocol, const sRow &row, int entry)
    {
        constexpr int P1_ACTIVE_SET = 3;
        constexpr int P2_ACTIVE_SET = 41;
        if (row.isMotorSet) {
            // The motor set is a plain number in one byte in both protocols; only the position
            // differs.
            block[protocol == 1 ? P1_ACTIVE_SET : P2_ACTIVE_SET] = char(entry);
        } else if (protocol == 1) {
            // a source of 0, outside, sets its bit
            const quint8 bit = quint8(1u << row.source);
            // With block[0] at 0x1F, entry 1 for the enable source (bit 1) gives 0x1F & ~0x02 =
            // 0x1D, and entry 0 brings back 0x1F. The other bits stay as they are.
            block[0] = char(entry == 0 ? quint8(block[0]) | bit : quint8(block[0]) & ~bit);
        } else {
            // Protocol 2 has a byte for each source, bytes 0 to 4, which takes the entry itself.
            // This leaves room for sources 2 and 3, which a single bit could not tell apart.
            block[row.source] = char(entry);
        }
        return block;
    }
};

TEST_P(TFormToolControlEveryChoice, EachChoiceAppliedIsWhatTheDriveHolds)
{
    ASSERT_NO_FATAL_FAILURE(startPage(QString::fromLatin1(GetParam().article)));
    const int protocol = NDevSimTypes::telegramProtocol(m_drive.state().protocolType);
    int changed = 0;
    for (const sRow &row : rows()) {
        SCOPED_TRACE(row.list->objectName().toStdString());
        // the entries after the shown one, then the one before it
        const int shown = row.list->currentIndex();
        // The shown entry is left out because choosing it would change nothing. With entry 1 shown
        // out of four, the choices are 0, 2 and 3. A direction list that shows its single entry
        // gives no choice at all.
        QList<int> entries;
        for (int entry = 0; entry < row.list->count(); ++entry) {
            if (entry != shown)
                entries << entry;
        }
        for (const int entry : entries) {
            SCOPED_TRACE(entry);
            // Taken anew for each choice, since the choices add up: the block left by one is the
            // starting point of the next.
            const QByteArray before = m_drive.parameterBlock();
            const qsizetype messages = m_mainForm.messages().size();
            choose(row.list, entry);
            m_page->BtnApply->click();
            ASSERT_EQ(m_mainForm.messages().mid(messages),
                      QList<CMainFormRecorder::sMessage>{APPLIED});
            // The whole block is compared, so a write that also disturbs a neighbouring byte
            // fails. Hex text makes the differing byte readable in the message.
            EXPECT_EQ(m_drive.parameterBlock().toHex(' ').toStdString(),
                      expectedBlock(before, protocol, row, entry).toHex(' ').toStdString());
            if (row.isMotorSet) {
                EXPECT_EQ(m_drive.state().activeMotorSet, entry);
            }
            ++changed;

            // shown again, the page shows what the drive holds
            m_page->FormShow();
            EXPECT_EQ(row.list->currentIndex(), entry);
        }
    }
    EXPECT_EQ(m_boxes.count(), 0) << m_boxes.texts().join(u'|').toStdString();
    // Guards against loops that run empty, which would pass without checking anything. On a drive
    // with four sources, the four source lists alone give 4 * 3 = 12 choices if each shows an
    // entry.
    EXPECT_GE(changed, 2 * 5) << "every list with a choice but the direction's";
}

// The three drives cover both ways of storing a source, as a bit and as a byte, and for protocol 2
// both lengths of the lists.
const sSourceDrive SOURCE_DRIVES[] = {
    {"protocol1", "047.80.5023"},
    {"protocol2TwoSources", "047.80.3113A"},
    {"protocol2FourSources", "047.82.1012"},
};

INSTANTIATE_TEST_SUITE_P(Drives, TFormToolControlEveryChoice, testing::ValuesIn(SOURCE_DRIVES),
                         [](const testing::TestParamInfo<sSourceDrive> &info) {
                             return std::string(info.param.name);
                         });
} // namespace
