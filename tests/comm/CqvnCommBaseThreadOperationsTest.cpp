/*
 * Runs the communication thread's whole-set read and send, and several of its single device
 * operations, against a simulated drive. A test builds a simulator state, starts the thread on it
 * with or without detection, calls one operation through thread() and compares up to four traces:
 * the lines the main window got, the requests the simulator logged, the data set and the
 * simulator's own state. Small helpers compute the expected request order and report lines, so one
 * test body serves both telegram protocols. Order matters throughout: records are cleared after
 * preparation, and faults are injected after the start, so that the checks see the operation under
 * test and not its set-up.
 */
#include "CqvnCommBaseThreadFixture.h"

#include "NClock.h"

#include <QStringList>

#include <algorithm>

using namespace NCommTest;

namespace
{
// Motor data ids at which the read test expects the text "MOTOR n"; the place differs between the
// two protocols.
constexpr int P2_NAME_ID = 34;
constexpr int P1_NAME_ID = 20;

// One row of the device table. The name becomes the suffix of the test's name, so googletest needs
// it unique and made of letters, digits and underscores.
struct sDeviceCase
{
    const char *name;
    const char *article;
    int protocolType;                   ///< -1: the one of the article's logic code
};

// Article 047.80.5023 stands here twice: once with the type taken from its logic code and once
// with type 0 passed explicitly, which the read must then bring back as the protocol type.
const sDeviceCase DEVICES[] = {
    {"P1_80_50", "047.80.5023", -1},
    {"P1_80_30", "047.80.3005", -1},
    {"P1_80_70", "047.80.7005", -1},
    {"P1_reportingType0", "047.80.5023", 0},
    {"V1_80_31", "047.80.3105A", -1},
    {"V1_80_99", "047.80.9905A", -1},
    {"V1_800523_80_71", "047.80.7105A", -1},
    {"V1_800523_80_72", "047.80.7205A", -1},
    {"V1_826400_82_10", "047.82.1005A", -1},
    {"V2_81_10", "047.81.1005A", -1},
};

// Compares the telegram protocol that the reported type maps to, not the reported type itself, so
// several types can share one answer.
bool isProtocol2(const sDevSimState &state)
{
    return NDevSimTypes::telegramProtocol(state.protocolType) == 2;
}

// The exact request order of a successful whole read. Protocol 2 starts with the password; after
// that both protocols agree. The select behind the loop has no read after it: the loop has moved
// through the motor sets, and this one closes the operation.
QList<int> readAllRequests(bool protocol2)
{
    QList<int> indexes;
    if (protocol2)
        indexes << CMD_READ_PASSWORD;
    indexes << CMD_DEVICE_INFO << CMD_READ_PARAMETERS << CMD_DEVICE_NUMBER << CMD_HARDWARE_CONFIG;
    for (int set = 0; set < NSDataConst::MOTOR_SETS; ++set)
        indexes << CMD_SELECT_MOTOR_SET << CMD_READ_MOTOR_SET;
    return indexes << CMD_SELECT_MOTOR_SET;
}

// The exact request order of a successful whole send. Access comes first: protocol 2 writes its
// password and reads it back, protocol 1 sends an unlock. Each motor set is then written and
// stored before the next one, and a select ends the run.
QList<int> sendAllRequests(bool protocol2)
{
    QList<int> indexes;
    if (protocol2)
        indexes << CMD_WRITE_PASSWORD << CMD_READ_PASSWORD;
    else
        indexes << CMD_UNLOCK;
    indexes << CMD_WRITE_PARAMETERS;
    for (int set = 0; set < NSDataConst::MOTOR_SETS; ++set)
        indexes << CMD_WRITE_MOTOR_SET << CMD_STORE_MOTOR_DATA;
    return indexes << CMD_SELECT_MOTOR_SET;
}

/// The reports of a whole-set operation: its start, a step per part, then its end.
QStringList wholeSetReports(int start, int step, int parts, const char *end)
{
    // For start 3, step 20 and 6 parts this gives "status 3 0 0", six times "step 20" and then the
    // end line, eight lines in all.
    QStringList lines{QStringLiteral("status %1 0 0").arg(start)};
    for (int part = 0; part < parts; ++part)
        lines << QStringLiteral("step %1").arg(step);
    return lines << QString::fromLatin1(end);
}

// The six steps hold for failed reads too: the tests that stop early pass another end line but
// expect the same count.
QStringList readReports(const char *end)
{
    return wholeSetReports(3, 20, 6, end);
}

// Four steps, again independent of how far the send got; a failing send differs just in its end
// line.
QStringList sendReports(const char *end)
{
    return wholeSetReports(4, 40, 4, end);
}

// Reads a big-endian word: the bytes 01 2C give 300. The quint8 casts keep a byte of 0x80 or more
// from being sign-extended where char is signed, which would spoil the high bits. Both offset and
// offset + 1 must lie inside the array.
quint16 u16At(const QByteArray &bytes, int offset)
{
    return quint16((quint8(bytes[offset]) << 8) | quint8(bytes[offset + 1]));
}

/// The device's rated speed of a motor set in rpm, as its coding gives it.
int ratedSpeed(const sDevSimState &state, int set)
{
    const QByteArray &block = state.motorSets[set];
    // Protocol 1 holds a signed count of 10 rpm: a word of 300 stands for 3000 rpm, and a negative
    // word gives a negative speed.
    if (!isProtocol2(state))
        return qint16(u16At(block, 2)) * 10;
    // Within protocol 2 the unit depends on the article: a 047.81 device counts single rpm, the
    // others tens, so the word 300 means 300 rpm on the former and 3000 rpm on the latter.
    const bool perRpm = state.article.startsWith(QLatin1String("047.81"));
    return u16At(block, 2) * (perRpm ? 1 : 10);
}

/// Another plausible content of the same device: motor sets, parameters and password differ.
void changeSettings(sDevSimState &state)
{
    // Moves the first set to the end and the others one place forward, so slot 0 now holds what
    // was in slot 1. The sets carry different names, hence no slot keeps its content.
    std::rotate(state.motorSets.begin(), state.motorSets.begin() + 1, state.motorSets.end());
    if (isProtocol2(state)) {
        // Raises the low byte of the eight big-endian words at offsets 44 to 58 by 7 and leaves
        // their high bytes alone. The cast wraps at 256: FC becomes 03, which still differs from
        // before.
        for (int offset = 44; offset < 60; offset += 2)
            state.parameterBlock[offset + 1] = char(quint8(state.parameterBlock[offset + 1]) + 7);
        // Password and flags must differ as well, or the send test could not tell a restored
        // password from one that was never written.
        state.password = QStringLiteral("other");
        state.passwordFlags = 0;
    } else {
        state.parameterBlock[6] = char(quint8(state.parameterBlock[6]) + 9);
    }
}

// Flattens the data set into one list that two == comparisons can judge as a whole. The device
// values come first, then set after set, so motor value id of a set sits at WDU_DATA_COUNT + set *
// MOTOR_DATA_COUNT + id; that finds the culprit when a comparison fails. Run-time values are not
// included, so polling results do not disturb it.
QList<CEditValue> deviceParameters(const CCustomData &data)
{
    QList<CEditValue> values;
    for (int id = 0; id < NSDataConst::WDU_DATA_COUNT; ++id)
        values << data.getData(CWduData(id));
    for (int set = 0; set < NSDataConst::MOTOR_SETS; ++set) {
        for (int id = 0; id < NSDataConst::MOTOR_DATA_COUNT; ++id)
            values << data.getData(CMotorData(id), set);
    }
    return values;
}

// Gives both whole-set tests the same device for a table row, so the send is judged against the
// state the read is judged against.
class WholeSetOnEveryDevice : public CqvnCommBaseThreadFixture,
                              public testing::WithParamInterface<sDeviceCase>
{
protected:
    sDevSimState deviceState() const
    {
        sDevSimState state = stateOf(QString::fromLatin1(GetParam().article),
                                     GetParam().protocolType);
        // Only protocol 2 devices get a password here, matching the password requests that the
        // expected sequences contain for that protocol alone.
        if (isProtocol2(state)) {
            state.password = QStringLiteral("Qvn4");
            state.passwordFlags = 1;
        }
        return state;
    }
};

// The state handed to the simulator also serves as the expectation: each identity field, rated
// speed and name in the data set must match what the drive was given.
TEST_P(WholeSetOnEveryDevice, ReadAllBringsTheDeviceIntoTheDataSet)
{
    const sDevSimState state = deviceState();
    startDetected(state);

    ASSERT_EQ(thread().getAllDataFromDev(), 0);

    EXPECT_EQ(m_mainWindow.lines(), readReports("status 5 0 1"));
    // Cyclic status reads may fall anywhere between the requests, so they are left out before the
    // order is compared.
    EXPECT_EQ(requestsBesidesPolls(sim()), readAllRequests(isProtocol2(state)));
    EXPECT_EQ(data().getData(E_WDU_DEVICE_TYPE).getText(), state.article);
    EXPECT_EQ(data().getData(E_WDU_DEVICE_NUM).getText(), state.serialNumber);
    EXPECT_EQ(data().getData(E_WDU_DEVICE_DATE).getText(), state.productionDate);
    EXPECT_EQ(data().getData(E_WDU_DEVICE_HWV).getText(), state.hardwareVersion);
    EXPECT_EQ(data().getData(E_WDU_DEVICE_EPROM).getText(), state.epromId);
    EXPECT_EQ(data().getData(E_WDU_DEVICE_HWCONF).getText(), state.hardwareConfig);
    EXPECT_EQ(data().getData(E_WDU_PROTOCOLL).getInt(), state.protocolType);
    EXPECT_EQ(data().getData(E_WDU_SW_VERSION).getInt(), state.softwareVersion);
    EXPECT_EQ(data().getData(E_WDUGL_CODE_ART_NUMBER).getText(), state.article);
    sDevSimType type;
    // Works out the expected logic code from article and type without asking the thread. It is
    // asserted because the next check would otherwise read an unfilled type.
    ASSERT_TRUE(NDevSimTypes::identify(state.article, state.protocolType, &type));
    EXPECT_EQ(data().getData(E_WDU_LOGIC_CODE).getInt(), int(type.logicCode));
    const int nameId = isProtocol2(state) ? P2_NAME_ID : P1_NAME_ID;
    for (int set = 0; set < NSDataConst::MOTOR_SETS; ++set) {
        SCOPED_TRACE(set);
        EXPECT_EQ(data().getData(E_MOTOR_RATED_SPEED, set).getInt(), ratedSpeed(state, set));
        // Sets are indexed from 0 but named from 1: index 0 must hold "MOTOR 1".
        EXPECT_EQ(data().getData(CMotorData(nameId), set).getText(),
                  QStringLiteral("MOTOR %1").arg(set + 1));
    }
    if (isProtocol2(state)) {
        EXPECT_DOUBLE_EQ(data().getData(CWduData(57)).getDouble(), 10.0);   // 10000 x 0.001 V
        EXPECT_EQ(data().getData(E_WDU_SPEED_1).getInt(), 3000);
        EXPECT_EQ(data().getData(E_WDU_KNOWHOW_PROTECTION).getInt(), 127);
        // The device was given "Qvn4"; lowering the text makes the check independent of the case
        // in which the password comes back.
        EXPECT_EQ(data().getData(E_WDU_PASSWORD).getText().toLower(), QStringLiteral("qvn4"));
    } else {
        EXPECT_DOUBLE_EQ(data().getData(CWduData(39)).getDouble(), 10.0);
        EXPECT_EQ(data().getData(CWduData(41)).getInt(), 80);
    }
}

// Works in a circle: read the device into the data set, change the device behind its back, send
// the data set, and expect the device as it was at first.
TEST_P(WholeSetOnEveryDevice, SendAllLeavesTheDataSetInTheDevice)
{
    const sDevSimState original = deviceState();
    startDetected(original);
    ASSERT_EQ(thread().getAllDataFromDev(), 0);
    // Without this change the device would already equal the data set, and a send that wrote
    // nothing would pass.
    ASSERT_TRUE(sim().modifyState(changeSettings));
    // The read above left report lines and requests of its own; both are dropped so that the next
    // comparisons cover the send alone.
    m_mainWindow.clear();
    sim().clearRecords();

    ASSERT_EQ(thread().setAllDataToDev(), 0);

    EXPECT_EQ(m_mainWindow.lines(), sendReports("status 6 0 1"));
    EXPECT_EQ(requestsBesidesPolls(sim()), sendAllRequests(isProtocol2(original)));
    const sDevSimState sent = sim().state();
    // Compared as spaced hex text so that a failure prints readable bytes.
    EXPECT_EQ(sent.parameterBlock.toHex(' '), original.parameterBlock.toHex(' '));
    for (int set = 0; set < NSDataConst::MOTOR_SETS; ++set) {
        SCOPED_TRACE(set);
        EXPECT_EQ(sent.motorSets[set].toHex(' '), original.motorSets[set].toHex(' '));
    }
    EXPECT_EQ(sent.password, original.password);
    EXPECT_EQ(sent.passwordFlags, original.passwordFlags);
    // The send passes through all motor sets, so this shows that it leaves the drive on the set
    // that was active before.
    EXPECT_EQ(sent.activeMotorSet, original.activeMotorSet);
}

// Two tests over ten rows give twenty runs, named like
// Devices/WholeSetOnEveryDevice.ReadAllBringsTheDeviceIntoTheDataSet/P1_80_50.
INSTANTIATE_TEST_SUITE_P(Devices, WholeSetOnEveryDevice, testing::ValuesIn(DEVICES),
                         [](const auto &info) { return std::string(info.param.name); });

using CqvnCommBaseThreadOperations = CqvnCommBaseThreadFixture;

TEST_F(CqvnCommBaseThreadOperations, ReadAllOfAPlainProtocol2DeviceFailsAtTheMotorStep)
{
    startDetected(stateOf(QStringLiteral("047.80.2005A"), 2));   // no logic code: no motor sets
    // The failure comes from the motor step, after the device data was read, yet the report still
    // shows all six steps before its end line.
    EXPECT_EQ(thread().getAllDataFromDev(), 1);
    EXPECT_EQ(m_mainWindow.lines(), readReports("status 10 2 1"));
    // The motor step gives up before it sends a read, so the drive never sees a request for a set
    // it lacks.
    EXPECT_FALSE(requestsBesidesPolls(sim()).contains(CMD_READ_MOTOR_SET));
}

TEST_F(CqvnCommBaseThreadOperations, WholeSetOperationsRefuseAnOfflineDeviceWithFailure)
{
    startThread(stateOf(QStringLiteral("047.80.3105A")));       // never detected: offline
    EXPECT_EQ(thread().getAllDataFromDev(), 1);
    EXPECT_EQ(thread().setAllDataToDev(), 1);
    // A refused operation reports one line and neither a start nor a step; two calls therefore
    // leave two lines.
    EXPECT_EQ(m_mainWindow.lines(),
              QStringList({QStringLiteral("status 8 2 1"), QStringLiteral("status 8 2 1")}));
    // The whole log is checked, polls included: the idle thread has sent nothing, so any entry
    // would come from the refused calls.
    EXPECT_TRUE(sim().requestLog().isEmpty());
}

TEST_F(CqvnCommBaseThreadOperations, WholeSetOperationsRefuseARunningConverterWithFailure)
{
    startDetected(stateOf(QStringLiteral("047.80.3105A")));
    ASSERT_TRUE(sim().modifyState([](sDevSimState &state) { state.statusWord |= 0x04; }));
    // The operations judge the converter by the value in the data set, which a later status read
    // has to bring in. Calling them before it arrives could find the converter still off.
    ASSERT_TRUE(waitUntil([this]() {
        return data().getRntData(E_RNT_CONVERTER_ENABLED).getInt() == 1;
    }));
    sim().clearRecords();

    EXPECT_EQ(thread().getAllDataFromDev(), 1);
    EXPECT_EQ(thread().setAllDataToDev(), 1);
    EXPECT_EQ(m_mainWindow.lines(),
              QStringList({QStringLiteral("status 40 2 1"), QStringLiteral("status 40 2 1")}));
    EXPECT_TRUE(requestsBesidesPolls(sim()).isEmpty());
}

// A polling thread whose parameter-block operations fail as a broken device would.
class CFailingParameterThread : public CqvnCommBaseThread
{
public:
    using CqvnCommBaseThread::CqvnCommBaseThread;
    // An unusual code, so the test can see that the whole read hands a step's own result on to its
    // caller.
    int getWduParam() override { return 141; }
    int setWduParam() override { return 1; }
    // Sets 0 to 2 go through the real write, set 3 fails without sending anything. That leaves a
    // trace of exactly three written sets.
    int writeMotorDataToDevice(int motorSet) override
    {
        return motorSet == 3 ? 1 : CqvnCommBaseThread::writeMotorDataToDevice(motorSet);
    }
};

class CqvnCommBaseThreadFailingSteps : public CqvnCommBaseThreadFixture
{
protected:
    // Detection runs with the ordinary thread; only then is that thread exchanged for the failing
    // one, on the same link and data set.
    void SetUp() override
    {
        CqvnCommBaseThreadFixture::SetUp();
        startDetected(stateOf(QStringLiteral("047.80.3105A")));
        // Ended before its successor is built, so that two polling loops never share the link.
        m_thread.reset();
        m_thread = std::make_unique<CFailingParameterThread>(m_link.get(), m_data.get());
        m_thread->setMainWindow(&m_mainWindow);
        (void)m_thread->switchProtocol(2);
        // Must follow the protocol switch, because installing a new protocol object turns the mode
        // to cyclic. Idle mode keeps polls out of the log.
        m_thread->setCommMode(NSComm::E_UPDATE_IDLE);
        sim().clearRecords();
    }
};

TEST_F(CqvnCommBaseThreadFailingSteps, ReadAllStopsAtItsFirstFailingStepAndStillCountsEveryStep)
{
    EXPECT_EQ(thread().getAllDataFromDev(), 141);
    EXPECT_EQ(m_mainWindow.lines(), readReports("status 10 2 1"));
    // Password and device information were read before the parameter step failed; neither the
    // device number nor a later request may follow.
    EXPECT_EQ(requestsBesidesPolls(sim()), QList<int>({CMD_READ_PASSWORD, CMD_DEVICE_INFO}));
}

TEST_F(CqvnCommBaseThreadFailingSteps, SendAllStopsAtItsFirstFailingStep)
{
    EXPECT_EQ(thread().setAllDataToDev(), 1);
    EXPECT_EQ(m_mainWindow.lines(), sendReports("status 9 2 1"));
    // The password exchange precedes the parameter step, so these two requests remain although the
    // step itself sends none.
    EXPECT_EQ(requestsBesidesPolls(sim()), QList<int>({CMD_WRITE_PASSWORD, CMD_READ_PASSWORD}));
}

TEST_F(CqvnCommBaseThreadFailingSteps, MotorWriteStopsAtTheFailingSetAndSelectsTheActiveSetAgain)
{
    // No whole read has run in this test, so the logic code and the active motor set are put into
    // the data set by hand.
    ASSERT_EQ(data().setData(E_WDU_LOGIC_CODE, CEditValue(int(NSDataConst::E_DEVICE_80_31))), 0);
    ASSERT_EQ(data().setData(E_WDU_ADV_MOTOR_SET, CEditValue(5)), 0);
    EXPECT_EQ(thread().setMotorParam(), 1);
    const QList<int> stored = {CMD_WRITE_MOTOR_SET, CMD_STORE_MOTOR_DATA};
    // Three write-and-store pairs stand for sets 0 to 2. Set 3 fails, no further set is tried, and
    // the closing select is sent all the same.
    EXPECT_EQ(requestsBesidesPolls(sim()),
              stored + stored + stored + QList<int>({CMD_SELECT_MOTOR_SET}));
    // QByteArray(1, 5) is a single byte of value 5: the select must name the active set from the
    // data set, not the set at which the loop stopped.
    EXPECT_EQ(sim().requestLog().last().data, QByteArray(1, 5));
}

struct sMidReadFault
{
    const char *name;
    quint8 refusedIndex;                ///< the first request of the read the drive refuses
};

// Adds nothing to the fixture but the parameter, which TEST_P needs.
class ReadAllRefusedMidway : public CqvnCommBaseThreadFixture,
                             public testing::WithParamInterface<sMidReadFault>
{
};

// The data set holds what it was opened from or read last, its device identity included.
TEST_P(ReadAllRefusedMidway, LeavesTheWholeDataSetAsItWas)
{
    startDetected(stateOf(QStringLiteral("047.80.3105A")));
    // Fills the identity fields with texts no drive reports, so a single value that slipped in
    // from the read would show up in the comparison.
    for (int id = sDeviceIdentity::FIRST; id <= sDeviceIdentity::LAST; ++id)
        ASSERT_EQ(data().setData(CWduData(id), CEditValue(QStringLiteral("file %1").arg(id))), 0);
    const QList<CEditValue> before = deviceParameters(data());
    sDevSimFault refused;
    // The fault is tied to one request; those before it are answered, so the read has values in
    // hand when it fails.
    refused.index = GetParam().refusedIndex;
    sim().injectFault(EDevSimFault::Nak, refused);

    EXPECT_NE(thread().getAllDataFromDev(), 0);

    EXPECT_EQ(deviceParameters(data()), before);
    // Guards the test against passing for the wrong reason: an operation refused at its start
    // would leave the data set alone too.
    EXPECT_GT(requestCount(sim(), CMD_DEVICE_INFO), 0) << "the device information was read";
}

// The refusals move from an early step of the read to a late one. In the last row the parameters,
// number and hardware configuration have arrived before the first motor set is refused.
INSTANTIATE_TEST_SUITE_P(
    Steps, ReadAllRefusedMidway,
    testing::Values(sMidReadFault{"parameterBlock", CMD_READ_PARAMETERS},
                    sMidReadFault{"deviceNumber", CMD_DEVICE_NUMBER},
                    sMidReadFault{"hardwareConfiguration", CMD_HARDWARE_CONFIG},
                    sMidReadFault{"motorSets", CMD_READ_MOTOR_SET}),
    [](const auto &info) { return std::string(info.param.name); });

struct sByteFault
{
    const char *name;
    EDevSimFault fault;
};

class ReadAllUnderByteFaults : public CqvnCommBaseThreadFixture,
                               public testing::WithParamInterface<sByteFault>
{
};

// Reads once undisturbed for reference, empties the data set, then reads again under faults and
// compares the two results.
TEST_P(ReadAllUnderByteFaults, RetriesSurviveAndNoDamagedValueLands)
{
    startDetected(stateOf(QStringLiteral("047.80.3105A")));
    thread().setCommMode(NSComm::E_UPDATE_IDLE);            // every fault hits the read
    ASSERT_EQ(thread().getAllDataFromDev(), 0);
    const QList<CEditValue> clean = deviceParameters(data());
    (void)data().initDataBase();
    // A whole read is refused while the device counts as offline, so the second read has to wait
    // for the online value.
    ASSERT_TRUE(waitUntil([this]() { return isOnline(); }));
    sDevSimFault setting;
    setting.count = 3;                      // fewer bad bursts in a row than the retries
    setting.rate = 0.2;
    sim().injectFault(GetParam().fault, setting);

    EXPECT_EQ(thread().getAllDataFromDev(), 0);

    // A fault with a count vanishes once it is used up, so one that is still there means the read
    // met too little of it.
    EXPECT_FALSE(sim().fault(GetParam().fault).has_value()) << "the fault never acted";
    // Damage can strike either direction and is then noticed at a different end, hence the sum of
    // both counters.
    EXPECT_GT(sim().counters().naksReceived + sim().counters().telegramsRefused, 0);
    // The data set was emptied in between, so equal values must have come from the disturbed read.
    EXPECT_EQ(deviceParameters(data()), clean);
}

INSTANTIATE_TEST_SUITE_P(Faults, ReadAllUnderByteFaults,
                         testing::Values(sByteFault{"lostBytes", EDevSimFault::LoseBytes},
                                         sByteFault{"corruptedBytes", EDevSimFault::CorruptBytes}),
                         [](const auto &info) { return std::string(info.param.name); });

// The second entry is the one compared in full, since it shows what each protocol can report
// beside the number.
struct sErrorListCase
{
    const char *name;
    const char *article;
    NSTypeDef::sErrorNum second;        ///< protocol 1 reports numbers only
};

class ErrorListOfEitherProtocol : public CqvnCommBaseThreadFixture,
                                  public testing::WithParamInterface<sErrorListCase>
{
};

TEST_P(ErrorListOfEitherProtocol, HasTenEntries)
{
    startDetected(stateOf(QString::fromLatin1(GetParam().article)));
    QList<NSTypeDef::sErrorNum> list;
    ASSERT_EQ(thread().getErrorList(&list), 0);
    // Asserted, not expected, because the checks below index up to entry 9.
    ASSERT_EQ(list.size(), 10);
    EXPECT_EQ(list[0].errorNumber, 12);
    EXPECT_EQ(list[1], GetParam().second);
    EXPECT_EQ(list[9].errorNumber, 0);
}

// Both drives report error 5 in second place; protocol 2 adds 16 in the last field, while protocol
// 1 leaves -1 there.
INSTANTIATE_TEST_SUITE_P(Protocols, ErrorListOfEitherProtocol,
                         testing::Values(sErrorListCase{"protocol2", "047.80.3105A", {5, -1, 16}},
                                         sErrorListCase{"protocol1", "047.80.5023", {5, -1, -1}}),
                         [](const auto &info) { return std::string(info.param.name); });

// Article is what the simulated drive is given, storedArticle what must come back; the two differ
// for the old form.
struct sDeviceNumberCase
{
    const char *name;
    const char *article;
    const char *serial;
    const char *storedArticle;
    int powerCode;
};

class DeviceNumberFields : public CqvnCommBaseThreadFixture,
                           public testing::WithParamInterface<sDeviceNumberCase>
{
};

TEST_P(DeviceNumberFields, EachFieldEndsAtItsZeroByteOrItsLength)
{
    const sDeviceNumberCase &c = GetParam();
    sDevSimState state = stateOf(QString::fromLatin1(c.article), 2);
    state.serialNumber = QString::fromLatin1(c.serial);
    // Blanks at both ends must be trimmed while the one inside the text stays.
    state.hardwareConfig = QStringLiteral("  KR5x 400 V  ");
    startThread(state);

    ASSERT_EQ(thread().getDeviceNumber(), 0);
    ASSERT_EQ(thread().getHardwareConfig(), 0);

    // The two operations write to the record of the connected device, not to the data set, whose
    // own device type must remain untouched.
    const sDeviceIdentity device = thread().getDeviceIdentity();
    EXPECT_EQ(device.value(E_WDU_DEVICE_TYPE).getText(), QString::fromLatin1(c.storedArticle));
    EXPECT_EQ(device.value(E_WDU_DEVICE_NUM).getText(), QString::fromLatin1(c.serial));
    EXPECT_EQ(device.value(E_WDU_DEVICE_DATE).getText(), state.productionDate);
    EXPECT_EQ(device.value(E_WDU_DEVICE_EPROM).getText(), state.epromId);
    EXPECT_EQ(device.value(E_WDU_POWERCODE).getInt(), c.powerCode);
    EXPECT_EQ(device.value(E_WDU_DEVICE_HWCONF).getText(), QStringLiteral("KR5x 400 V"));
    EXPECT_EQ(data().getData(E_WDU_DEVICE_TYPE), CEditValue(0)) << "the data set's stays";
}

// Twelve characters fill the serial field, so no zero byte ends it and its length has to. In the
// first and last row the power code equals the two digits before the letter: 3105A gives 5, 1012B
// gives 12. The old form yields 0.
INSTANTIATE_TEST_SUITE_P(
    Answers, DeviceNumberFields,
    testing::Values(
        sDeviceNumberCase{"serialWithoutZeroByte", "047.80.3105A", "ABCDEFGHIJKL", "047.80.3105A",
                          5},
        sDeviceNumberCase{"oldFormEmptySerial", "047.80.100.3A", "", "047.80.10003x", 0},
        sDeviceNumberCase{"shortSerial", "047.82.1012B", "7", "047.82.1012B", 12}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CqvnCommBaseThreadOperations, FailedDeviceNumberAndHardwareConfigurationLeaveTheRecord)
{
    startThread(stateOf(QStringLiteral("047.80.3105A")));
    // Puts known texts into the record first, so that a failed read that cleared or half filled it
    // would be noticed.
    m_link->connectedDevice().update([](sDeviceIdentity &device) {
        device.setValue(E_WDU_DEVICE_TYPE, CEditValue(QStringLiteral("before")));
        device.setValue(E_WDU_DEVICE_HWCONF, CEditValue(QStringLiteral("config")));
    });
    sim().injectFault(EDevSimFault::Nak);

    // Each operation has its own failure code, 142 for the device number and 143 for the hardware
    // configuration.
    EXPECT_EQ(thread().getDeviceNumber(), 142);
    EXPECT_EQ(thread().getHardwareConfig(), 143);
    const sDeviceIdentity device = thread().getDeviceIdentity();
    EXPECT_EQ(device.value(E_WDU_DEVICE_TYPE).getText(), QStringLiteral("before"));
    EXPECT_EQ(device.value(E_WDU_DEVICE_HWCONF).getText(), QStringLiteral("config"));
}

TEST_F(CqvnCommBaseThreadOperations, ElevenByteExchangesNeedElevenBytesAndAnAnswerBuffer)
{
    startThread(stateOf(QStringLiteral("047.82.1005A")));
    const QByteArray data = QByteArray::fromHex("00016800000000000000ff");
    using Exchange = int (CqvnCommBaseThread::*)(QByteArrayView, QByteArray *, int &);
    const std::pair<Exchange, quint8> exchanges[] = {
        {&CqvnCommBaseThread::setMeasureData, CMD_MEASUREMENT},
        {&CqvnCommBaseThread::setDebugData, CMD_DEBUG_DATA},
    };
    for (const auto &[exchange, index] : exchanges) {
        SCOPED_TRACE(int(index));
        sim().clearRecords();
        QByteArray answer;
        int length = 0;
        // Without an answer buffer the call fails but still reports the 11 bytes it needs.
        EXPECT_EQ((thread().*exchange)(data, nullptr, length), 1);
        EXPECT_EQ(length, 11);
        // Reset so that the 11 after the next call is known to come from that call.
        length = 0;
        EXPECT_EQ((thread().*exchange)(data.first(10), &answer, length), 1);
        EXPECT_EQ(length, 11);
        // Both refused calls were turned down before anything was sent.
        EXPECT_EQ(requestCount(sim(), index), 0);
        EXPECT_EQ((thread().*exchange)(data, &answer, length), 0);
        EXPECT_EQ(length, 11);
        EXPECT_EQ(answer, data);                            // the device echoes
        EXPECT_EQ(requestCount(sim(), index), 1);
    }
}

class CqvnConverterQuery : public CqvnCommBaseThreadFixture
{
protected:
    // Switches the converter on in the drive and waits until polling has carried that into the
    // data set. It needs a detected, polled device; on an idle thread the value would never
    // arrive.
    void converterOn()
    {
        ASSERT_TRUE(sim().modifyState([](sDevSimState &state) { state.statusWord |= 0x04; }));
        ASSERT_TRUE(waitUntil([this]() {
            return data().getRntData(E_RNT_CONVERTER_ENABLED).getInt() == 1;
        }));
        sim().clearRecords();
    }
};

TEST_F(CqvnConverterQuery, ConverterOffGoesOnWithoutAsking)
{
    startDetected(stateOf(QStringLiteral("047.80.3105A")));
    EXPECT_EQ(thread().askForConverterState(), CqvnCommBaseThread::CONVERTER_GO_ON);
    EXPECT_EQ(m_boxes.count(), 0);
}

TEST_F(CqvnConverterQuery, CancelLeavesTheConverterOn)
{
    startDetected(stateOf(QStringLiteral("047.80.3105A")));
    converterOn();
    // The reply must be in place before the call, which asks and returns in one go.
    m_boxes.answer(EMsgResult::Cancel);
    EXPECT_EQ(thread().askForConverterState(), CqvnCommBaseThread::CONVERTER_CANCELLED);
    EXPECT_EQ(m_boxes.last().text,
              QStringLiteral("The converter is switched on. Switch it off now?"));
    EXPECT_EQ(m_boxes.last().buttons, EMsgButtons::OkCancel);
    EXPECT_EQ(requestCount(sim(), CMD_CONVERTER_OFF), 0);
}

TEST_F(CqvnConverterQuery, OkSwitchesTheConverterOffAndGoesOnOnceItIsOff)
{
    startDetected(stateOf(QStringLiteral("047.80.5023")));
    converterOn();
    // No reply was set here, so the message box's default has to count as OK for the off command
    // to be sent.
    EXPECT_EQ(thread().askForConverterState(), CqvnCommBaseThread::CONVERTER_GO_ON);
    EXPECT_EQ(requestCount(sim(), CMD_CONVERTER_OFF), 1);
    EXPECT_EQ(data().getRntData(E_RNT_CONVERTER_ENABLED).getInt(), 0);
    EXPECT_EQ(sim().state().statusWord & 0x04, 0u);
}

TEST_F(CqvnConverterQuery, ConverterStillOnAfterTheWaitStopsTheCaller)
{
    startThread(stateOf(QStringLiteral("047.80.3105A")));       // idle: nothing refreshes it
    // Set by hand, and no poll corrects it on an idle thread, so the value stays 1 even though the
    // drive accepts the off command.
    ASSERT_EQ(data().setRntData(E_RNT_CONVERTER_ENABLED, CEditValue(1)), 0);
    const CManualClock clock;
    EXPECT_EQ(thread().askForConverterState(), CqvnCommBaseThread::CONVERTER_STILL_ON);
    EXPECT_EQ(requestCount(sim(), CMD_CONVERTER_OFF), 1);
    // First the question, then the notice that the converter did not switch off.
    ASSERT_EQ(m_boxes.count(), 2);
    EXPECT_EQ(m_boxes.last().text, QStringLiteral("The converter did not switch off. "
                                                  "The action was not carried out."));
}

TEST_F(CqvnConverterQuery, WithoutItsTextFileItStillAsks)
{
    // All four languages go, so the text cannot come from another language's file either.
    for (const char *extension : {".ENG", ".GER", ".JPN", ".CHS"})
        ASSERT_TRUE(QFile::remove(txtPath() + QStringLiteral("qvnCommMsg") + extension));
    startThread(stateOf(QStringLiteral("047.80.3105A")));
    ASSERT_EQ(data().setRntData(E_RNT_CONVERTER_ENABLED, CEditValue(1)), 0);
    m_boxes.answer(EMsgResult::Cancel);
    EXPECT_EQ(thread().askForConverterState(), CqvnCommBaseThread::CONVERTER_CANCELLED);
    // With no file to look in, the question falls back to the constant built into the thread
    // class.
    EXPECT_EQ(m_boxes.last().text, CqvnCommBaseThread::CONVERTER_QUESTION);
}

TEST_F(CqvnConverterQuery, AsksInTheLanguageOfTheTexts)
{
    startThread(stateOf(QStringLiteral("047.80.3105A")));
    // The language is changed on the running thread; the question must follow it without a
    // restart.
    ASSERT_EQ(thread().changeTexte(LANGUAGE_GERMAN), 0);
    ASSERT_EQ(data().setRntData(E_RNT_CONVERTER_ENABLED, CEditValue(1)), 0);
    m_boxes.answer(EMsgResult::Cancel);
    (void)thread().askForConverterState();
    EXPECT_EQ(m_boxes.last().text,
              QStringLiteral("Der Umrichter ist eingeschaltet. Jetzt ausschalten?"));
}
} // namespace
