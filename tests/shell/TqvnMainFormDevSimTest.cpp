#include "CMainFormFixture.h"

#include "CDevSimDevice.h"
#include "E2180Command.h"

#include <QFileInfo>
#include <QProgressBar>
#include <QTimer>

using namespace NMainFormTest;

namespace
{
const QString READ_DONE = QStringLiteral("The parameters were read from the converter.");
const QString SEND_DONE = QStringLiteral("The parameters were sent to the converter.");
const QString OFFLINE = QStringLiteral("The converter is offline.");
const QString REFUSED = QStringLiteral(
    "The parameters were not sent: the data set does not fit the connected converter.");
const QString CONVERTER_ON =
    QStringLiteral("The converter is switched on. Switch it off and try again.");

// The main window on a simulated protocol-2 drive of the catalogue.
class TqvnMainFormDevSimTest : public CMainFormFixture
{
protected:
    void SetUp() override
    {
        CMainFormFixture::SetUp();
        startDevice(stateOf(ARTICLE));
    }

    /// The window online, its start done, the simulator's records cleared.
    TqvnMainForm &ready()
    {
        TqvnMainForm &created = makeFormOnline();
        if (auto *timer = created.findChild<QTimer *>(QStringLiteral("TimerStartScreen"));
            timer && timer->isActive())
            created.TimerStartScreenTimer();
        sim().clearRecords();
        return created;
    }

    int requestsOf(quint8 index) const { return m_sim->counters().telegramsPerIndex[index]; }
    bool linkOnline() const
    {
        return m_form->pollingThread()->isDevOnline() == CqvnCommBaseThread::DEV_ONLINE;
    }
    QByteArray deviceParameters() const { return m_sim->state().parameterBlock; }
};

TEST_F(TqvnMainFormDevSimTest, ReadSaveOpenAgainAndSendRoundTrip)
{
    ready();
    const QByteArray original = deviceParameters();

    trigger("ACLoaderGetPar");

    ASSERT_EQ(form().statusLine().text, READ_DONE);
    EXPECT_EQ(data().getData(E_WDUGL_CODE_ART_NUMBER).getText(), ARTICLE);
    EXPECT_EQ(form().progressMeter()->value(), 0);
    EXPECT_FALSE(form().progressMeter()->isTextVisible());
    EXPECT_TRUE(m_boxes.texts().isEmpty()) << m_boxes.texts().join(u'|').toStdString();
    const int speed = data().getData(E_WDU_SPEED_1).getInt();

    const QString file = dataPath() + QStringLiteral("FromDevice.qvn");
    m_nextFiles.append(file);
    trigger("acFileSaveAs");
    ASSERT_TRUE(QFileInfo::exists(file));
    ASSERT_EQ(form().currentFile(), file);

    (void)data().setData(E_WDU_SPEED_1, CEditValue(speed + 1000));
    (void)data().setData(E_WDU_MODIFIED, CEditValue(127));
    m_boxes.answer(EMsgResult::No);         // open again without saving the edit
    trigger("acDateiLastFile1");
    EXPECT_EQ(data().getData(E_WDU_SPEED_1).getInt(), speed);
    EXPECT_EQ(data().getData(E_WDU_MODIFIED).getInt(), 0);

    ASSERT_TRUE(sim().modifyState([](sDevSimState &state) { state.parameterBlock.fill(0); }));
    m_boxes.clear();
    trigger("ACLoaderSetPar");

    EXPECT_EQ(form().statusLine().text, SEND_DONE);
    EXPECT_TRUE(m_boxes.texts().isEmpty()) << m_boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(deviceParameters(), original);
    EXPECT_FALSE(form().deviceOperationRuns());
}

TEST_F(TqvnMainFormDevSimTest, SendOfDataForAnotherDeviceIsRefusedByTheVerification)
{
    ready();
    trigger("ACLoaderGetPar");
    ASSERT_EQ(form().statusLine().text, READ_DONE);
    (void)data().setData(E_WDUGL_CODE_ART_NUMBER, CEditValue(QStringLiteral("047.82.1015")));
    const QByteArray before = deviceParameters();
    sim().clearRecords();
    m_boxes.clear();

    trigger("ACLoaderSetPar");

    EXPECT_EQ(form().statusLine().text, REFUSED);
    EXPECT_TRUE(m_boxes.texts().contains(REFUSED));
    EXPECT_EQ(requestsOf(CMD_WRITE_PARAMETERS), 0);
    EXPECT_EQ(requestsOf(CMD_WRITE_MOTOR_SET), 0);
    EXPECT_EQ(deviceParameters(), before);
}

// The link gives a cut wire up only after its retries: some seconds.
TEST_F(TqvnMainFormDevSimTest, DeviceLostAndFoundAgainWhileTheWindowIsOpenSlow)
{
    ready();
    sim().injectFault(EDevSimFault::CutLink);
    ASSERT_TRUE(waitUntil([this]() {
        return !linkOnline() && data().getRntData(E_RNT_ONLINE).getInt() != 1;
    }, 30s));

    trigger("ACLoaderGetPar");
    EXPECT_EQ(form().statusLine().text, OFFLINE);
    EXPECT_TRUE(m_boxes.texts().contains(OFFLINE));

    sim().clearFault(EDevSimFault::CutLink);
    ASSERT_TRUE(waitUntil([this]() {
        return linkOnline() && data().getRntData(E_RNT_ONLINE).getInt() == 1;
    }, 30s));
    trigger("ACLoaderGetPar");
    EXPECT_EQ(form().statusLine().text, READ_DONE);
    EXPECT_EQ(data().getData(E_WDUGL_CODE_ART_NUMBER).getText(), ARTICLE);
}

TEST_F(TqvnMainFormDevSimTest, ActionsAreRefusedWhileAReadRuns)
{
    ready();
    bool closed = true;
    QTimer::singleShot(0, &form(), [this, &closed]() {
        trigger("acFileOpen");
        trigger("ACSettingGerman");
        trigger("ACLoaderSetPar");
        closed = form().close();
    });

    trigger("ACLoaderGetPar");

    EXPECT_EQ(form().statusLine().text, READ_DONE);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(m_fileDialogs.isEmpty());
    EXPECT_EQ(requestsOf(CMD_WRITE_PARAMETERS), 0);
    EXPECT_TRUE(action("ACSettingEnglish")->isChecked());
}

TEST_F(TqvnMainFormDevSimTest, ClosingIsRefusedWhileTheProgramRunsTheConverter)
{
    ASSERT_TRUE(sim().modifyState([](sDevSimState &state) {
        state.statusWord |= CDevSimDevice::STATUS_CONVERTER_ON;
    }));
    ready();
    ASSERT_TRUE(waitUntil([this]() {
        return data().getRntData(E_RNT_CONVERTER_ENABLED).getInt() == 1;
    }));
    (void)data().setData(E_WDU_LOGIC_CODE, CEditValue(21800518));
    (void)data().setData(E_WDU_ADV_SOURCE_ENABLE, CEditValue(1));
    ASSERT_EQ(data().getData(E_WDU_ADV_SOURCE_ENABLE).getInt(), 1);

    EXPECT_FALSE(form().close());
    EXPECT_EQ(m_boxes.texts(), QStringList{CONVERTER_ON});

    (void)data().setData(E_WDU_ADV_SOURCE_ENABLE, CEditValue(0));
    (void)data().setData(E_WDU_MODIFIED, CEditValue(0));
    EXPECT_TRUE(form().close());
}

TEST_F(TqvnMainFormDevSimTest, ReadStopsWhenTheUserKeepsTheConverterOn)
{
    ASSERT_TRUE(sim().modifyState([](sDevSimState &state) {
        state.statusWord |= CDevSimDevice::STATUS_CONVERTER_ON;
    }));
    ready();
    ASSERT_TRUE(waitUntil([this]() {
        return data().getRntData(E_RNT_CONVERTER_ENABLED).getInt() == 1;
    }));
    m_boxes.answer(EMsgResult::Cancel);     // the converter question

    trigger("ACLoaderGetPar");

    EXPECT_EQ(m_boxes.count(), 1);
    EXPECT_EQ(requestsOf(CMD_READ_PARAMETERS), 0);
    EXPECT_EQ(requestsOf(CMD_CONVERTER_OFF), 0);
}
} // namespace
