/*
 * Gives protocol tests a table of devices and a fixture that wires data set, link and protocol
 * object together. A test calls startDevice to talk to the simulated drive, or startFake to script
 * the answers itself; both store the logic code in the data set and then build the protocol on raw
 * pointers to link and data. With the fake port, answers are queued before the request that
 * consumes them, and a counter kept in step with the link's numbers them. Snapshots and markers
 * show afterwards which values an exchange touched.
 */
#pragma once

#include "CFakeBytePort.h"
#include "CqvnCustomComm.h"
#include "CqvnProtocol1.h"
#include "CqvnProtocol2.h"
#include "CqvnProtocol2V1.h"
#include "CqvnProtocol2V1_800523.h"
#include "CqvnProtocol2V1_826400.h"
#include "CqvnProtocol2V2.h"
#include "NTelegram.h"

#include "CCustomData.h"

#include "CqvnOption.h"

#include "CInstallationFixture.h"
#include "CSimulatedDrive.h"
#include "NDevSimTest.h"

#include "CDevSim.h"
#include "NDevSimTypes.h"

#include "CMessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace NProtocolTest
{
/// The protocol class a device gets, by its protocol type and logic code.
enum class EProtocolClass
{
    // No row of DEVICES uses this one; makeProtocol answers it with the plain base class.
    Base,
    Protocol1,
    Protocol2,
    V1,
    V1_800523,
    V1_826400,
    V2,
};

/// One device of the identity tables, as the simulator plays it.
struct sDeviceCase
{
    const char *name;
    const char *article;
    int protocolType;           ///< -1: the one of the article's logic code
    int logicCode;
    EProtocolClass protocolClass;
};

// The size is written out, so it has to change with the rows: a missing row would be filled with
// zeros and leave caseName a null name to turn into a string. The names also become test names,
// which is why they are unique and hold just letters, digits and underscores. Two rows share logic
// code 21800523 and differ in the article.
inline const std::array<sDeviceCase, 10> DEVICES = {{
    {.name = "p1_80_50", .article = "047.80.5023", .protocolType = -1, .logicCode = 21800431,
     .protocolClass = EProtocolClass::Protocol1},
    {.name = "p1_80_30", .article = "047.80.3005", .protocolType = -1, .logicCode = 21800432,
     .protocolClass = EProtocolClass::Protocol1},
    {.name = "p1_80_70", .article = "047.80.7005", .protocolType = -1, .logicCode = 21800447,
     .protocolClass = EProtocolClass::Protocol1},
    {.name = "v1_80_31", .article = "047.80.3105A", .protocolType = -1, .logicCode = 21800518,
     .protocolClass = EProtocolClass::V1},
    {.name = "v1_80_99", .article = "047.80.9905A", .protocolType = -1, .logicCode = 21817299,
     .protocolClass = EProtocolClass::V1},
    {.name = "v1_800523_80_71", .article = "047.80.7105A", .protocolType = -1,
     .logicCode = 21800523, .protocolClass = EProtocolClass::V1_800523},
    {.name = "v1_800523_80_72", .article = "047.80.7205A", .protocolType = -1,
     .logicCode = 21800523, .protocolClass = EProtocolClass::V1_800523},
    {.name = "v1_826400_82_10", .article = "047.82.1005A", .protocolType = -1,
     .logicCode = 21826400, .protocolClass = EProtocolClass::V1_826400},
    {.name = "v2_81_10", .article = "047.81.1005A", .protocolType = -1, .logicCode = 21817300,
     .protocolClass = EProtocolClass::V2},
    {.name = "plain_p2_80_10", .article = "047.80.1005A", .protocolType = 2, .logicCode = 0,
     .protocolClass = EProtocolClass::Protocol2},
}};

inline bool isProtocol1(const sDeviceCase &device)
{
    return device.protocolClass == EProtocolClass::Protocol1;
}

// True for Protocol1 and for the V1 and V2 classes; the plain Protocol2 device and the base class
// have none.
inline bool hasMotorSets(const sDeviceCase &device)
{
    return device.protocolClass != EProtocolClass::Protocol2
           && device.protocolClass != EProtocolClass::Base;
}

// The caller keeps ownership of link and data. The fixture destroys the protocol before either of
// them, and a test that builds its own has to do the same.
inline std::unique_ptr<CqvnProtocolBase> makeProtocol(EProtocolClass protocolClass,
                                                      CqvnAdvComm *link, CCustomData *data)
{
    switch (protocolClass) {
    case EProtocolClass::Protocol1:
        return std::make_unique<CqvnProtocol1>(link, data);
    case EProtocolClass::Protocol2:
        return std::make_unique<CqvnProtocol2>(link, data);
    case EProtocolClass::V1:
        return std::make_unique<CqvnProtocol2V1>(link, data);
    case EProtocolClass::V1_800523:
        return std::make_unique<CqvnProtocol2V1_800523>(link, data);
    case EProtocolClass::V1_826400:
        return std::make_unique<CqvnProtocol2V1_826400>(link, data);
    case EProtocolClass::V2:
        return std::make_unique<CqvnProtocol2V2>(link, data);
    case EProtocolClass::Base:
        break;
    }
    return std::make_unique<CqvnProtocolBase>(link, data);
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// sDeviceCase. Failures then show the device's name instead of a dump of the struct's bytes.
inline void PrintTo(const sDeviceCase &device, std::ostream *os)
{
    *os << device.name;
}

inline std::string caseName(const testing::TestParamInfo<sDeviceCase> &info)
{
    return info.param.name;
}

inline sDevSimState stateOf(const sDeviceCase &device)
{
    sDevSimType type;
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
    // returns void.
    EXPECT_TRUE(NDevSimTypes::identify(QString::fromLatin1(device.article), device.protocolType,
                                       &type))
        << device.article;
    return NDevSimTypes::defaultState(type);
}

using NDevSimTest::fastConfig;
using NDevSimTest::u16At;

// Reads the same two bytes as u16At but as a signed value: 0xFFFF gives -1, 0x8000 gives -32768.
inline qint16 s16At(const QByteArray &bytes, int offset)
{
    return qint16(u16At(bytes, offset));
}

// High byte first: 1230 is 0x04CE and is stored as 04 CE, and -2 as FF FE. Bits above the lowest
// 16 are dropped. The array must already reach offset + 2 bytes, since this overwrites and does
// not append.
inline void put16(QByteArray &bytes, int offset, int value)
{
    bytes[offset] = char((value >> 8) & 0xFF);
    bytes[offset + 1] = char(value & 0xFF);
}

/// Bytes that differ from each other and from a default block, seeded by salt.
inline QByteArray pattern(int length, int salt)
{
    QByteArray bytes(length, '\0');
    // The same salt gives the same bytes in each run, so a test can rebuild what it expects.
    // Adding 1 keeps salt 0 from starting at state zero.
    quint32 state = 0x9E3779B9u * quint32(salt + 1);
    for (int i = 0; i < length; ++i) {
        state = state * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after a short
        // cycle. The unsigned multiplication is meant to wrap at 32 bits.
        bytes[i] = char(state >> 24);
    }
    return bytes;
}
} // namespace NProtocolTest

// A data set in a temporary installation (fixture catalogue and option file), the program's
// link, and either the simulated drive on a pseudo-terminal or a scripted fake port.
class CProtocolTestFixture : public CInstallationFixture
{
protected:
    void SetUp() override
    {
        // A fatal assertion leaves only the function it stands in, so the wrapper is needed to
        // stop here too when the base set-up fails.
        ASSERT_NO_FATAL_FAILURE(CInstallationFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installCatalogue());
        m_data = std::make_unique<CCustomData>(m_level);
    }

    // Undoes SetUp in reverse: device end first, then the data set, and the temporary installation
    // last.
    void TearDown() override
    {
        stopDevice();
        m_data.reset();
        CInstallationFixture::TearDown();
    }

    /// Protocol, link and device end; the data set stays.
    void stopDevice()
    {
        // The order follows who points at whom. The protocol holds raw pointers to the link, so it
        // goes first; the link is closed while the drive still runs; m_fake pointed into the link
        // and is cleared with it. Works when nothing was started, and lets one test start a second
        // device on the same data set.
        m_protocol.reset();
        if (m_link)
            (void)m_link->closeCOMPort();
        m_link.reset();
        m_drive.stop();
        m_fake = nullptr;
    }

    /// The simulated device, the link on it at 19200 and the device's protocol class.
    void startDevice(const NProtocolTest::sDeviceCase &device,
                     const sDevSimConfig &config = NProtocolTest::fastConfig())
    {
        startDevice(NProtocolTest::stateOf(device), device.protocolClass, device.logicCode,
                    config);
    }

    void startDevice(const sDevSimState &state, NProtocolTest::EProtocolClass protocolClass,
                     int logicCode, const sDevSimConfig &config = NProtocolTest::fastConfig())
    {
        // The drive has to run first, because portName() is what the link then opens.
        ASSERT_NO_FATAL_FAILURE(m_drive.start(state, config));
        m_link = std::make_unique<CqvnCustomComm>();
        ASSERT_EQ(m_link->openCOMPort(m_drive.portName()), 0);
        ASSERT_EQ(m_data->setData(E_WDU_LOGIC_CODE, CEditValue(logicCode)), 0);
        m_protocol = NProtocolTest::makeProtocol(protocolClass, m_link.get(), m_data.get());
    }

    /// The link on a scripted fake port instead of a device.
    void startFake(NProtocolTest::EProtocolClass protocolClass, int logicCode = 21800518)
    {
        auto port = std::make_unique<CFakeBytePort>();
        // Taken before the move, after which port is empty. The pointer is good for as long as the
        // link lives.
        m_fake = port.get();
        m_link = std::make_unique<CqvnCustomComm>(std::move(port));
        ASSERT_EQ(m_link->openCOMPort(QStringLiteral("COM129")), 0);
        ASSERT_EQ(m_data->setData(E_WDU_LOGIC_CODE, CEditValue(logicCode)), 0);
        m_protocol = NProtocolTest::makeProtocol(protocolClass, m_link.get(), m_data.get());
        // Read after opening, so the next fakeAnswer carries the number that follows the link's
        // current one.
        m_fakeCounter = m_link->counter();
    }

    /// The fake device answers the next request with this payload.
    void fakeAnswer(const QByteArray &payload)
    {
        QByteArray telegram;
        // The length byte leaves one byte of the telegram uncounted: six bytes of head, the
        // payload and a checksum make payload + 7. A payload of 37 bytes gives a length of 43 in a
        // telegram of 44 bytes. The length has to fit one byte, so 249 bytes of payload is the
        // limit.
        telegram.append(char(payload.size() + 6));
        telegram.append(char(++m_fakeCounter));
        telegram.append(char(0x01));
        telegram.append(char(0x6B));
        telegram.append(char(0x66));
        telegram.append(char(0));
        telegram.append(payload);
        // Computed over head and payload, so it has to come after both are appended.
        telegram.append(char(NTelegram::checksum(telegram)));
        // The acknowledgement and the answer are queued as one response, so they arrive together.
        m_fake->respond(QByteArray(1, char(NTelegram::ACK)) + telegram);
        m_fake->respond(QByteArray());                  // nothing after the program's ACK
    }

    /// The fake device acknowledges the next request.
    void fakeAcknowledge()
    {
        // An ACK carries no number, but the request used one up; without this step the next
        // fakeAnswer would be one behind.
        ++m_fakeCounter;
        m_fake->respond(QByteArray(1, char(NTelegram::ACK)));
    }

    /// The fake device refuses every attempt of the next request.
    void fakeRefuse()
    {
        // Counted once for the whole series, as repeated attempts are the same request under the
        // same number.
        ++m_fakeCounter;
        for (int attempt = 0; attempt < CqvnBaseComm::MAXTRAIL; ++attempt)
            m_fake->respond(QByteArray(1, char(NTelegram::NAK)));
    }

    /// The request telegrams the program wrote to the fake port (no ACK or NAK bytes).
    QList<QByteArray> fakeRequests() const
    {
        // Needs startFake first, since m_fake is null with the simulated drive. Telegrams are
        // longer than one byte, so the size alone tells them from the single ACK and NAK bytes.
        QList<QByteArray> requests;
        for (const QByteArray &bytes : m_fake->written()) {
            if (bytes.size() > 1)
                requests.append(bytes);
        }
        return requests;
    }

    void setUnlockCode(const QString &code)
    {
        ASSERT_EQ(CqvnOption().setOptUnlockCode(code), 0);
    }

    // These accessors dereference without a check: protocol() and link() can be used only between
    // a start call and stopDevice().
    CCustomData &data() { return *m_data; }
    CqvnProtocolBase &protocol() { return *m_protocol; }
    CDevSim &sim() { return m_drive.sim(); }
    CqvnCustomComm &link() { return *m_link; }

    CEditValue wdu(int id) const { return m_data->getData(CWduData(id)); }
    /// A value of the link's record of the connected device.
    CEditValue device(int id) const { return m_link->connectedDevice().value(CWduData(id)); }
    CEditValue rnt(int id) const { return m_data->getRntData(ERunTimeData(id)); }
    CEditValue motor(int id, int set) const { return m_data->getData(CMotorData(id), set); }
    void setWdu(int id, const CEditValue &value)
    {
        ASSERT_EQ(m_data->setData(CWduData(id), value), 0) << "id " << id;
    }
    void setMotor(int id, int set, const CEditValue &value)
    {
        ASSERT_EQ(m_data->setData(CMotorData(id), value, set), 0) << "id " << id;
    }

    /// Every value of the data set and of the connected device's record, to show that a
    /// failed exchange changed nothing.
    struct sSnapshot
    {
        std::array<CEditValue, NSDataConst::WDU_DATA_COUNT> wdu;
        std::array<CEditValue, sDeviceIdentity::COUNT> device;
        std::array<std::array<CEditValue, NSDataConst::MOTOR_DATA_COUNT>,
                   NSDataConst::MOTOR_SETS> motor;
        std::array<CEditValue, NSDataConst::RUNTIME_DATA_COUNT> rnt;
        bool operator==(const sSnapshot &) const = default;
    };
    sSnapshot snapshot() const
    {
        sSnapshot values;
        for (int id = 0; id < NSDataConst::WDU_DATA_COUNT; ++id)
            values.wdu[id] = wdu(id);
        // Without a link the device part keeps its default values, so compare snapshots only if
        // both were taken with a link or both without.
        if (m_link)
            values.device = m_link->connectedDevice().identity().values;
        for (int set = 0; set < NSDataConst::MOTOR_SETS; ++set) {
            for (int id = 0; id < NSDataConst::MOTOR_DATA_COUNT; ++id)
                values.motor[set][id] = motor(id, set);
        }
        for (int id = 0; id < NSDataConst::RUNTIME_DATA_COUNT; ++id)
            values.rnt[id] = rnt(id);
        return values;
    }
    /// Marks every value, so what a read stores can be told from what was there.
    void fillWithMarkers()
    {
        // Each store has its own range: -7000 - id here, -8000 - 100 * set - id for motor data and
        // -9000 - id for run-time data. Motor set 1, id 5 becomes -8105, so a value found later
        // tells where it came from. The logic code stored by the start call and the article number
        // are left as they are.
        for (int id = 0; id < NSDataConst::WDU_DATA_COUNT; ++id) {
            if (id != E_WDU_LOGIC_CODE && id != E_WDUGL_CODE_ART_NUMBER)
                (void)m_data->setDataLL(CWduData(id), CEditValue(-7000 - id));
        }
        for (int set = 0; set < NSDataConst::MOTOR_SETS; ++set) {
            for (int id = 0; id < NSDataConst::MOTOR_DATA_COUNT; ++id)
                (void)m_data->setDataLL(CMotorData(id), CEditValue(-8000 - 100 * set - id), set);
        }
        for (int id = 0; id < NSDataConst::RUNTIME_DATA_COUNT; ++id)
            (void)m_data->setRntDataLL(ERunTimeData(id), CEditValue(-9000 - id));
        if (m_link) {
            // The connected device's record gets the same marker per id as the data set, and here
            // no id is left out.
            m_link->connectedDevice().update([](sDeviceIdentity &device) {
                for (int id = sDeviceIdentity::FIRST; id <= sDeviceIdentity::LAST; ++id)
                    device.setValue(CWduData(id), CEditValue(-7000 - id));
            });
        }
    }

    CMessageBoxRecorder m_boxes;
    EUserLevel m_level = 0;
    // Members are destroyed in reverse order of declaration: protocol, link, drive, then data set.
    // This matches stopDevice(), so keep the order even if TearDown is not reached.
    std::unique_ptr<CCustomData> m_data;
    CSimulatedDrive m_drive;
    std::unique_ptr<CqvnCustomComm> m_link;
    std::unique_ptr<CqvnProtocolBase> m_protocol;
    CFakeBytePort *m_fake = nullptr;            // owned by the link
    quint8 m_fakeCounter = 0;
};
