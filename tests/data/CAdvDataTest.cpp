/*
 * Checks the data set that keeps device, motor and run-time values, and the rules it applies when
 * a value is written. Tests write through setData() or setRntData() and then read the stored ids,
 * often comparing a snapshot of the whole device store to catch side effects. The logic code
 * matters most: it selects the protocol type, which decides where the advanced ids 83 to 91 lead
 * and how single bytes are stored. Article numbers take their voltages from the device catalogue,
 * so the fixture installs it before the data set is created; a derived fixture leaves it out.
 */
#include "CAdvData.h"

#include "CInstallationFixture.h"

#include "CMessageBoxRecorder.h"
#include "NSystem.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <memory>
#include <thread>

using namespace NSDataConst;

namespace
{
const QString OPEN_FAILED_TEXT = QStringLiteral("Unable to open Device list.");

constexpr EDeviceType ALL_CODES[] = {
    E_DEVICE_80_50, E_DEVICE_80_30, E_DEVICE_80_70, E_DEVICE_80_31, E_DEVICE_80_71,
    E_DEVICE_80_99, E_DEVICE_81_10, E_DEVICE_82_10,
};

using WduSnapshot = std::array<CEditValue, WDU_DATA_COUNT>;

// A data set in a temporary installation whose KQ_Ini holds the fixture catalogue (or none).
class CAdvDataTest : public CInstallationFixture
{
protected:
    // The order matters: the data set looks for the catalogue while it is constructed, so the file
    // must be installed first. A missing catalogue is reported by one message box at that point,
    // hence the expected count of 0 or 1. The ASSERT_NO_FATAL_FAILURE wrappers are needed because
    // a fatal failure inside a called function ends just that function.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CInstallationFixture::SetUp());
        if (withCatalogue()) {
            ASSERT_NO_FATAL_FAILURE(installCatalogue());
        }
        m_data = std::make_unique<CAdvData>(m_level);
        ASSERT_EQ(m_boxes.count(), withCatalogue() ? 0 : 1);
        ASSERT_EQ(m_data->isDeviceCatalogueLoaded(), withCatalogue());
    }
    // The data set goes before the base class takes down the installation it was created in.
    void TearDown() override
    {
        m_data.reset();
        CInstallationFixture::TearDown();
    }
    // Called from SetUp() and not from a constructor, so the override of a derived fixture takes
    // effect.
    virtual bool withCatalogue() const { return true; }

    CAdvData &data() { return *m_data; }
    // The ASSERT returns from this helper alone; a calling test records the failure but runs on.
    void setLogicCode(int code)
    {
        ASSERT_EQ(data().setData(E_WDU_LOGIC_CODE, CEditValue(code)), 0);
    }
    // Reads a stored id as it is. The tests compare it with getData(), which also answers for the
    // advanced ids.
    CEditValue wdu(int id) const { return m_data->getDataLL(CWduData(id)); }
    WduSnapshot snapshot() const
    {
        WduSnapshot values;
        for (int id = 0; id < WDU_DATA_COUNT; ++id)
            values[id] = wdu(id);
        return values;
    }
    /// Every stored parameter but the one named is as in before.
    void expectOnlyChanged(const WduSnapshot &before, int changedId) const
    {
        for (int id = 0; id < WDU_DATA_COUNT; ++id) {
            if (id != changedId) {
                EXPECT_EQ(wdu(id), before[id]) << "device parameter " << id;
            }
        }
    }

    CMessageBoxRecorder m_boxes;
    // Declared before m_data, so it is destroyed after the data set that was constructed with it.
    EUserLevel m_level = 0;
    std::unique_ptr<CAdvData> m_data;
};

struct sLevelCase
{
    int level;
    int typesOffered;
};

TEST_F(CAdvDataTest, NewDataSetTurnsForwardAndOffersDevelopmentTypeFromLevel10)
{
    // The offer is 3 for levels 10 to 127 and 4 otherwise. Levels 128 and 255 fall in the lower
    // group, as they would when read as signed bytes, -128 and -1. The rows sit on both sides of
    // each change.
    const sLevelCase cases[] = {{.level = 0, .typesOffered = 4},
                                {.level = 9, .typesOffered = 4},
                                {.level = 10, .typesOffered = 3},
                                {.level = 127, .typesOffered = 3},
                                {.level = 128, .typesOffered = 4},
                                {.level = 255, .typesOffered = 4}};
    for (const sLevelCase &c : cases) {
        SCOPED_TRACE(c.level);
        EUserLevel level = EUserLevel(c.level);
        const CAdvData data(level);
        // A new data set starts with direction 1, whereas initDataBase() leaves it at 0. Ids 41
        // and 49 differ the other way round: 0 here, 1 after initDataBase().
        EXPECT_EQ(data.getRntData(E_RNT_DIRECTION), CEditValue(1));
        EXPECT_EQ(data.getRntData(E_RNT_DEVICE_TYPE_OFFER), CEditValue(c.typesOffered));
        EXPECT_EQ(data.getData(CWduData(41)), CEditValue(0));    // base defaults only
        EXPECT_EQ(data.getData(CWduData(49)), CEditValue(0));
    }
}

TEST_F(CAdvDataTest, ResetGivesTheDefaultDataWhateverTheDeviceTypeWas)
{
    for (const int code : {int(E_DEVICE_UNKNOWN), 21800431, 21800432, 21800447, 21800518,
                           21800523, 21817299, 21817300, 21826400}) {
        SCOPED_TRACE(code);
        setLogicCode(code);
        ASSERT_EQ(data().setData(E_WDUGL_CODE_ART_NUMBER, CEditValue("047.80.3122A")), 0);
        // The value 9 differs from the default expected for each of these ids, so one that the
        // reset misses is noticed.
        for (const int id : {15, 20, 41, 45, 49, 56, 67})
            ASSERT_EQ(data().setData(CWduData(id), CEditValue(9)), 0);
        ASSERT_EQ(data().setData(CMotorData(20), CEditValue("motor"), 3), 0);

        // Called through a CBaseData reference, so the defaults must also come out for a caller
        // that knows just the base class.
        CBaseData &base = data();
        EXPECT_EQ(base.initDataBase(), 0);
        // The ids count up from 1 in two groups: 41 to 44 hold 1 to 4, and 49 to 56 hold 1 to 8.
        // Ids 45 to 48 between them are 0.
        for (int id = 41; id <= 44; ++id)
            EXPECT_EQ(wdu(id), CEditValue(id - 40)) << id;
        for (int id = 45; id <= 48; ++id)
            EXPECT_EQ(wdu(id), CEditValue(0)) << id;
        for (int id = 49; id <= 56; ++id)
            EXPECT_EQ(wdu(id), CEditValue(id - 48)) << id;
        for (const int id : {15, 20, 21, 67})
            EXPECT_EQ(wdu(id), CEditValue(0)) << id;
        EXPECT_EQ(wdu(E_WDUGL_CODE_ART_NUMBER), CEditValue(QString()));
        // Group and series have defaults of their own, 47 and 80, although the article number
        // itself is empty.
        EXPECT_EQ(wdu(E_WDU_ART_GROUP), CEditValue(47));
        EXPECT_EQ(wdu(E_WDU_ART_SERIES), CEditValue(80));
        for (const int id : {25, 26, 27, 33})
            EXPECT_EQ(wdu(id), CEditValue(-1)) << id;
        EXPECT_EQ(wdu(E_WDU_VOLTAGE_BASE), CEditValue(0));
        // The text written to motor set 3 is gone as well, so the reset reaches the motor data and
        // not just the device parameters.
        EXPECT_EQ(data().getData(CMotorData(20), 3), CEditValue(0));
        EXPECT_EQ(data().getRntData(E_RNT_DIRECTION), CEditValue(0.0));
    }
}

struct sAdvancedCase
{
    int code;
    std::array<int, 9> targets;     ///< stored id of 83 to 91; -1: a bit of the control word
};

TEST_F(CAdvDataTest, AdvancedIdsReachTheStoredIdsOfTheProtocolType)
{
    // Index i stands for id 83 + i. For protocol 1, id 83 leads to stored id 40 and id 84 to 39,
    // while ids 87 to 91 are bits and are tested separately. For protocol 2, id 83 leads to 66 and
    // id 87 to 33.
    const std::array<int, 9> protocol1 = {40, 39, 42, 43, -1, -1, -1, -1, -1};
    const std::array<int, 9> protocol2 = {66, 57, 59, 58, 33, 34, 35, 36, 37};
    const sAdvancedCase cases[] = {
        {E_DEVICE_80_50, protocol1}, {E_DEVICE_80_30, protocol1}, {E_DEVICE_80_70, protocol1},
        {E_DEVICE_80_31, protocol2}, {E_DEVICE_80_71, protocol2}, {E_DEVICE_80_99, protocol2},
        {E_DEVICE_81_10, protocol2}, {E_DEVICE_82_10, protocol2},
    };
    for (const sAdvancedCase &c : cases) {
        setLogicCode(c.code);
        for (int i = 0; i < 9; ++i) {
            const int target = c.targets[i];
            if (target < 0)
                continue;
            SCOPED_TRACE(testing::Message() << c.code << ": " << 83 + i << " -> " << target);
            const WduSnapshot before = snapshot();
            // Each index gets its own value, 100 to 108, so two swapped targets cannot pass
            // unnoticed.
            const CEditValue value(100 + i);
            EXPECT_EQ(data().setData(CWduData(83 + i), value), 0);
            EXPECT_EQ(wdu(target), value);
            EXPECT_EQ(data().getData(CWduData(83 + i)), value);
            // The snapshot was taken just before the write, so a change to another stored id fails
            // here.
            expectOnlyChanged(before, target);
        }
    }
}

TEST_F(CAdvDataTest, AnalogMaximumOfProtocol2KeepsItsDouble)
{
    setLogicCode(E_DEVICE_80_31);
    // The fraction would be lost if the value passed through an integer on its way to stored id
    // 57.
    EXPECT_EQ(data().setData(E_WDU_ADV_ANALOG_MAX_VOLTAGE, CEditValue(7.5)), 0);
    EXPECT_EQ(wdu(57), CEditValue(7.5));
    EXPECT_EQ(data().getData(E_WDU_ADV_ANALOG_MAX_VOLTAGE), CEditValue(7.5));
}

TEST_F(CAdvDataTest, Protocol1ControlSourcesAreInvertedBitsOfTheControlWord)
{
    setLogicCode(E_DEVICE_80_50);
    ASSERT_EQ(data().setData(CWduData(33), CEditValue(0)), 0);
    // A source of 1 means that its bit is clear. Writing 1 to the empty word therefore leaves 0,
    // and writing 0 sets bit 1, which makes the word 2.
    EXPECT_EQ(data().setData(E_WDU_ADV_SOURCE_ENABLE, CEditValue(1)), 0);
    EXPECT_EQ(wdu(33), CEditValue(0));
    EXPECT_EQ(data().getData(E_WDU_ADV_SOURCE_ENABLE), CEditValue(1));
    EXPECT_EQ(data().setData(E_WDU_ADV_SOURCE_ENABLE, CEditValue(0)), 0);
    EXPECT_EQ(wdu(33), CEditValue(2));
    EXPECT_EQ(data().getData(E_WDU_ADV_SOURCE_ENABLE), CEditValue(0));

    for (int bit = 0; bit < 5; ++bit) {
        SCOPED_TRACE(bit);
        // The five source ids follow one another in bit order, starting with the motor selection
        // at bit 0. The arithmetic relies on that order.
        const CWduData source = CWduData(E_WDU_ADV_SOURCE_MOTOR_SELECT + bit);
        const WduSnapshot before = snapshot();
        // 0x1E0 has bits 5 to 8 set and the five source bits clear, so a write that disturbs the
        // other bits shows. For bit 2, writing 256 counts as 0 and gives 0x1E4; writing 1 brings
        // back 0x1E0.
        ASSERT_EQ(data().setData(CWduData(33), CEditValue(0x1E0)), 0);
        EXPECT_EQ(data().setData(source, CEditValue(256)), 0);   // only the low byte counts
        EXPECT_EQ(wdu(33), CEditValue(0x1E0 | (1 << bit)));
        EXPECT_EQ(data().getData(source), CEditValue(0));
        EXPECT_EQ(data().setData(source, CEditValue(1)), 0);
        EXPECT_EQ(wdu(33), CEditValue(0x1E0 & ~(1 << bit)));
        EXPECT_EQ(data().getData(source), CEditValue(1));
        // The snapshot is older than the preset of the control word, which does no harm since id
        // 33 is the one left out of the comparison.
        expectOnlyChanged(before, 33);
    }
    ASSERT_EQ(data().setData(CWduData(33), CEditValue(0x100)), 0);   // bit 8 is no source
    EXPECT_EQ(data().getData(E_WDU_ADV_SOURCE_MOTOR_SELECT), CEditValue(1));
}

TEST_F(CAdvDataTest, UnknownLogicCodeMapsAdvancedIdsToNothing)
{
    for (const int code : {0, 12345, 21817301}) {
        setLogicCode(code);
        for (int id = 83; id <= 91; ++id) {
            SCOPED_TRACE(testing::Message() << code << " / " << id);
            const WduSnapshot before = snapshot();
            // With no protocol known, the write reports success but stores nothing, and reading
            // gives 0. Callers cannot tell from the result that the value was dropped.
            EXPECT_EQ(data().setData(CWduData(id), CEditValue(3)), 0);
            // No parameter has the id -1, so nothing is left out and the whole store must be
            // unchanged.
            expectOnlyChanged(before, -1);
            EXPECT_EQ(data().getData(CWduData(id)), CEditValue(0));
        }
    }
}

TEST_F(CAdvDataTest, IdsOutsideTheStoreAndTheAdvancedIdsAreRefused)
{
    setLogicCode(E_DEVICE_82_10);
    // 82 and 92 are the direct neighbours of the advanced range 83 to 91. Unlike an advanced id
    // under an unknown logic code, these are refused with result 1.
    for (const int id : {82, 92, -1, -128}) {
        SCOPED_TRACE(id);
        const WduSnapshot before = snapshot();
        EXPECT_EQ(data().setData(CWduData(id), CEditValue(3)), 1);
        expectOnlyChanged(before, -1);
        EXPECT_EQ(data().getData(CWduData(id)), CEditValue(0));
    }
}

TEST_F(CAdvDataTest, KnowHowProtectionIsStoredInAllFourFlags)
{
    // First set, then cleared, so that both directions are seen to reach ids 1 to 4 from a single
    // write.
    for (const int value : {127, 0}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(data().setData(E_WDU_KNOWHOW_PROTECTION, CEditValue(value)), 0);
        for (int id = 1; id <= 4; ++id)
            EXPECT_EQ(wdu(id), CEditValue(value)) << id;
    }
}

TEST_F(CAdvDataTest, OnlyAProtocol1LogicCodeClearsTheConfigurationWord)
{
    for (const EDeviceType code : ALL_CODES) {
        SCOPED_TRACE(int(code));
        // The word is set again before each code, because writing the code is what may clear it. A
        // protocol 1 code leaves 0, the others keep the 5.
        ASSERT_EQ(data().setData(E_WDU_CONFIG_WORD, CEditValue(5)), 0);
        EXPECT_EQ(data().setData(E_WDU_LOGIC_CODE, CEditValue(int(code))), 0);
        EXPECT_EQ(wdu(E_WDU_LOGIC_CODE), CEditValue(int(code)));
        // The protocol is worked out from the code just stored, so this must follow the write.
        const bool protocol1 = data().getProtocolFromCode() == CAdvData::PROTOCOL_1;
        EXPECT_EQ(wdu(E_WDU_CONFIG_WORD), CEditValue(protocol1 ? 0 : 5));
    }
}

// Protocol 1 keeps ids 33 and 41 and motor ids 3, 7 and 12 as bytes of 0 to 255.
struct sByteCase
{
    const char *name;
    CEditValue given;
    CEditValue protocol1;       ///< as stored for a protocol-1 data set
};

// A whole number from -128 to -1 is stored plus 256, so -56 becomes 200 and -1 becomes 255. Values
// outside a byte, such as -129 and 300, stay as given, and so does the double -2.5. The conversion
// must happen both for a value written under a protocol 1 code and for one already stored when
// that code arrives.
TEST_F(CAdvDataTest, Protocol1SingleBytesAreStoredUnsignedWhateverTheOrder)
{
    const sByteCase cases[] = {
        {"signedByte", CEditValue(qint8(-56)), CEditValue(200)},
        {"signedInteger", CEditValue(-1), CEditValue(255)},
        {"lowestByte", CEditValue(short(-128)), CEditValue(128)},
        {"byte", CEditValue(qint8(80)), CEditValue(80)},
        {"beyondAByte", CEditValue(-129), CEditValue(-129)},
        {"aboveAByte", CEditValue(300), CEditValue(300)},
        {"double", CEditValue(-2.5), CEditValue(-2.5)},
    };
    for (const sByteCase &c : cases) {
        for (const bool codeFirst : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (codeFirst ? ", code first" : ""));
            // With the unknown code the values are first stored as given, and the later protocol 1
            // code has to convert them. In the other run that later call repeats the same code and
            // must not alter bytes that are already converted.
            setLogicCode(codeFirst ? E_DEVICE_80_50 : E_DEVICE_UNKNOWN);
            for (const int id : {33, 41})
                ASSERT_EQ(data().setData(CWduData(id), c.given), 0);
            for (const int id : {3, 7, 12})
                ASSERT_EQ(data().setData(CMotorData(id), c.given, 6), 0);
            ASSERT_EQ(data().setData(CWduData(40), c.given), 0);       // the active set: signed
            setLogicCode(E_DEVICE_80_50);
            for (const int id : {33, 41})
                EXPECT_EQ(wdu(id), c.protocol1) << "device id " << id;
            for (const int id : {3, 7, 12})
                EXPECT_EQ(data().getData(CMotorData(id), 6), c.protocol1) << "motor id " << id;
            EXPECT_EQ(wdu(40), c.given);
        }
    }
    // Protocol 2 has other values at these ids, signed.
    setLogicCode(E_DEVICE_80_31);
    // The same ids under protocol 2 keep -56, so converting them for this protocol would corrupt
    // valid negative values.
    ASSERT_EQ(data().setData(CWduData(41), CEditValue(-56)), 0);
    ASSERT_EQ(data().setData(CMotorData(7), CEditValue(-56), 1), 0);
    EXPECT_EQ(wdu(41), CEditValue(-56));
    EXPECT_EQ(data().getData(CMotorData(7), 1), CEditValue(-56));
}

struct sArticleCase
{
    const char *text;
    // Return value of setData(): 0 for a well-formed article number, 1 for one that is not. The
    // text is stored in both cases.
    int result;
    int group;
    int series;
    int type;
    // Holds a text such as "DC" or a number such as 22, which is why it is not a plain int.
    CEditValue variant;
    // -1 when the voltage class is not found in the catalogue; the voltage base is 0 then.
    int dcLink;
    int voltageBase;
};

// "047.80.3122A" splits into group 47, series 80, type 31, variant 22 and the class letter A,
// which the catalogue gives as 230. Without an upper-case class letter the class y with 400
// applies, so a final "a" gives 400 as well. A numeric field that cannot be read becomes -1 while
// the others are still derived. A text without the expected layout leaves group, series, type and
// variant at 0.
TEST_F(CAdvDataTest, ArticleNumberDerivesItsFieldsAndVoltClass)
{
    // Fixture classes: a 230, b 100, y 400, no x.
    const sArticleCase cases[] = {
        {.text = "047.80.50DCY", .result = 0, .group = 47, .series = 80, .type = 50,
         .variant = CEditValue("DC"), .dcLink = 400, .voltageBase = 400},
        {.text = "047.80.50dcB", .result = 0, .group = 47, .series = 80, .type = 50,
         .variant = CEditValue("dc"), .dcLink = 100, .voltageBase = 100},
        {.text = "047.80.3122A", .result = 0, .group = 47, .series = 80, .type = 31,
         .variant = CEditValue(22), .dcLink = 230, .voltageBase = 230},
        // no letter: y
        {.text = "047.80.3122a", .result = 0, .group = 47, .series = 80, .type = 31,
         .variant = CEditValue(22), .dcLink = 400, .voltageBase = 400},
        {.text = "047.82.1015", .result = 0, .group = 47, .series = 82, .type = 10,
         .variant = CEditValue(15), .dcLink = 400, .voltageBase = 400},
        {.text = "047.80.50XXA", .result = 0, .group = 47, .series = 80, .type = 50,
         .variant = CEditValue(-1), .dcLink = 230, .voltageBase = 230},
        // class not listed
        {.text = "047.80.7123X", .result = 0, .group = 47, .series = 80, .type = 71,
         .variant = CEditValue(23), .dcLink = -1, .voltageBase = 0},
        // Texts from a file or a device that are no article number.
        {.text = "047.8x.5023A", .result = 1, .group = 47, .series = -1, .type = 50,
         .variant = CEditValue(23), .dcLink = 230, .voltageBase = 230},
        {.text = "x47.80.5023A", .result = 1, .group = -1, .series = 80, .type = 50,
         .variant = CEditValue(23), .dcLink = 230, .voltageBase = 230},
        {.text = "047.80.5x23A", .result = 1, .group = 47, .series = 80, .type = -1,
         .variant = CEditValue(23), .dcLink = 230, .voltageBase = 230},
        {.text = "not an article", .result = 1, .group = 0, .series = 0, .type = 0,
         .variant = CEditValue(0), .dcLink = -1, .voltageBase = 0},
        {.text = "047-80.5023", .result = 1, .group = 0, .series = 0, .type = 0,
         .variant = CEditValue(0), .dcLink = -1, .voltageBase = 0},
    };
    for (const sArticleCase &c : cases) {
        SCOPED_TRACE(c.text);
        // The reset keeps fields of the previous article from making a case pass.
        ASSERT_EQ(data().initDataBase(), 0);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(data().setData(E_WDUGL_CODE_ART_NUMBER, CEditValue(text)), c.result);
        EXPECT_EQ(wdu(E_WDUGL_CODE_ART_NUMBER), CEditValue(text));
        EXPECT_EQ(wdu(E_WDU_ART_GROUP), CEditValue(c.group));
        EXPECT_EQ(wdu(E_WDU_ART_SERIES), CEditValue(c.series));
        EXPECT_EQ(wdu(E_WDU_ART_TYPE), CEditValue(c.type));
        EXPECT_EQ(wdu(E_WDU_ART_VARIANT), c.variant);
        EXPECT_EQ(wdu(E_WDU_DCLINK_VOLTAGE), CEditValue(c.dcLink));
        EXPECT_EQ(wdu(E_WDU_VOLTAGE_BASE), CEditValue(c.voltageBase));
    }
}

TEST_F(CAdvDataTest, EmptyArticleNumberClearsTheArticleParts)
{
    EUserLevel level = 0;
    // Supplies the defaults to compare with, so the test needs no list of its own for the cleared
    // fields.
    const CBaseData fresh(level);
    // An empty text and the number 0 both count as no article number.
    for (const CEditValue &empty : {CEditValue(QString()), CEditValue(0)}) {
        SCOPED_TRACE(empty.type());
        ASSERT_EQ(data().setData(E_WDUGL_CODE_ART_NUMBER, CEditValue("047.80.3122A")), 0);
        ASSERT_EQ(wdu(E_WDU_ART_TYPE), CEditValue(31));
        WduSnapshot expected = snapshot();
        expected[E_WDUGL_CODE_ART_NUMBER] = empty;
        // The ids from the group to the voltage base must stay consecutive for this loop to cover
        // just the derived fields.
        for (int id = E_WDU_ART_GROUP; id <= E_WDU_VOLTAGE_BASE; ++id)
            expected[id] = fresh.getDataLL(CWduData(id));
        // Clearing returns 1 like a malformed number, yet the derived fields go back to their
        // defaults and the rest of the store is untouched.
        EXPECT_EQ(data().setData(E_WDUGL_CODE_ART_NUMBER, empty), 1);
        EXPECT_EQ(snapshot(), expected);
        ASSERT_EQ(data().setData(E_WDUGL_CODE_ART_NUMBER, CEditValue("047.80.3122A")), 0);
        // The direct call clears the derived fields but does not touch the stored article number,
        // so the expected text is the earlier one again.
        EXPECT_EQ(data().setArcticleData(QString()), 1);
        expected[E_WDUGL_CODE_ART_NUMBER] = CEditValue("047.80.3122A");
        EXPECT_EQ(snapshot(), expected);
    }
}

TEST_F(CAdvDataTest, ActiveMotorSetOutsideZeroToSevenIsRefused)
{
    // 259 would turn into the valid set 3 if it were cut to a byte, so the range has to be checked
    // on the full value.
    const struct
    {
        CEditValue value;
        int result;
    } cases[] = {{CEditValue(0), 0}, {CEditValue(7), 0}, {CEditValue(8), 1},
                 {CEditValue(-1), 1}, {CEditValue(256 + 3), 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.getInt());
        // Set 5 is written first, so a refused value can be seen to leave the earlier set in
        // place.
        ASSERT_EQ(data().setRntData(E_RNT_MOTOR_SET, CEditValue(5)), 0);
        EXPECT_EQ(data().setRntData(E_RNT_MOTOR_SET, c.value), c.result);
        EXPECT_EQ(data().getRntData(E_RNT_MOTOR_SET), c.result == 0 ? c.value : CEditValue(5));
    }
    // The range of 0 to 7 applies to the motor set and not to run-time values in general: a
    // negative speed is stored as given.
    EXPECT_EQ(data().setRntData(E_RNT_SPEED, CEditValue(-1500)), 0);
    EXPECT_EQ(data().getRntData(E_RNT_SPEED), CEditValue(-1500));
    EXPECT_EQ(data().setRntData(ERunTimeData(39), CEditValue(1)), 1);
}

TEST_F(CAdvDataTest, MotorDataAndLimitsPassToTheStore)
{
    // Motor id 34 and motor set 7 are accepted, while id 35 and set 8, one further, are refused
    // with 1. Reading from set -1 gives an empty text.
    EXPECT_EQ(data().setData(CMotorData(34), CEditValue("motor"), 7), 0);
    EXPECT_EQ(data().getData(CMotorData(34), 7), CEditValue("motor"));
    EXPECT_EQ(data().setData(CMotorData(35), CEditValue(1), 0), 1);
    EXPECT_EQ(data().setData(CMotorData(0), CEditValue(1), 8), 1);
    EXPECT_EQ(data().getData(CMotorData(0), -1), CEditValue(QString()));
    EXPECT_EQ(data().getMaxData(CMotorData(3), 2), 2147483647);
    EXPECT_EQ(data().getMinData(CMotorData(3), 2), 0);
    EXPECT_EQ(data().getMaxData(CMotorData(35), 2), 1);
}

TEST_F(CAdvDataTest, CatalogueQueriesAnswerThroughTheDataSet)
{
    QStringList list = {"old"};
    // The form without a voltage clears the list, while the one with a voltage appends to it. The
    // second call therefore adds the single 400 V entry "3.0" to the three already there, and a
    // caller of that form has to empty the list itself.
    EXPECT_EQ(data().getPowerList(E_DEVICE_80_31, &list), 0);
    EXPECT_EQ(list, (QStringList{"1.5", "2.25", "3.0"}));               // cleared first
    EXPECT_EQ(data().getPowerList(E_DEVICE_80_31, 400, &list), 0);
    EXPECT_EQ(list, (QStringList{"1.5", "2.25", "3.0", "3.0"}));        // appended
    EXPECT_EQ(data().getPowerList(E_DEVICE_80_31, nullptr), 1);
    EXPECT_EQ(data().getPowerList(E_DEVICE_80_31, 400, nullptr), 1);

    EXPECT_EQ(data().getDeviceList(&list), 0);
    EXPECT_EQ(list.size(), 13);
    QString name;
    // Series, voltage and power together lead to the article name, which is then the key for
    // getDeviceData().
    EXPECT_EQ(data().getDeviceStr(E_DEVICE_80_31, 230, 2.25, name), 0);
    EXPECT_EQ(name, QStringLiteral("047.80.3122A"));
    NSTypeDef::sDevData device;
    EXPECT_EQ(data().getDeviceData(name, device), 0);
    EXPECT_EQ(device.dcLinkVoltage, 325);

    bool found = false;
    // The letter is looked up among the voltage classes. An empty letter gives the 400 of class y,
    // and an unlisted one gives -1 and sets found to false. The found pointer may be left out.
    EXPECT_EQ(data().getDCLinkValue(QStringLiteral("A"), &found), 230);
    EXPECT_TRUE(found);
    EXPECT_EQ(data().getDCLinkValue(QString()), 400);
    EXPECT_EQ(data().getDCLinkValue(QStringLiteral("X"), &found), -1);
    EXPECT_FALSE(found);
}

// The writer alternates between a text and a number under the same id, so a read that met a
// half-finished write would show a wrong type or a damaged text.
TEST_F(CAdvDataTest, DeviceInformationWrittenByAnotherThreadIsReadWhole)
{
    const CWduData id = E_WDU_SW_NAME;
    const QString text = QStringLiteral("firmware name");
    std::thread writer([this, id, &text] {
        for (int i = 0; i < 2000; ++i) {
            (void)m_data->setData(id, i % 2 == 0 ? CEditValue(text) : CEditValue(i));
        }
    });
    for (int i = 0; i < 2000; ++i) {
        // The checks work on one copy, because a second read could already see the writer's next
        // value.
        const CEditValue value = data().getData(id);
        if (value.hasText()) {
            ASSERT_EQ(value.getText(), text);
        } else {
            ASSERT_EQ(value.type(), CEditValue::TYPE_INT32);
        }
    }
    // The writer uses the local text and the data set, so it has to finish before the test ends
    // and both go away.
    writer.join();
}

// Runs the same setup with no catalogue installed, so SetUp() itself already expects one message
// box.
class CAdvDataWithoutCatalogueTest : public CAdvDataTest
{
protected:
    bool withCatalogue() const override { return false; }
};

TEST_F(CAdvDataWithoutCatalogueTest, EveryDataSetReportsTheMissingCatalogueOnce)
{
    ASSERT_EQ(m_boxes.count(), 1);
    // The message consists of the fixed sentence, the full path of the file and the system's own
    // text for a file that does not exist.
    EXPECT_EQ(m_boxes.last().text, OPEN_FAILED_TEXT + "\n\n" + iniPath() + "Device.xml\n"
                                       + NSystem::errorText(ENOENT));
    EXPECT_EQ(m_boxes.last().icon, EMsgIcon::Error);
    EXPECT_FALSE(data().isDeviceCatalogueLoaded());
    {
        // Its construction alone must bring the second message box: the report is made per data
        // set and not once per program run.
        const CAdvData second(m_level);
    }
    EXPECT_EQ(m_boxes.count(), 2);
    QStringList list = {"old"};
    // A missing catalogue is no error for this query: it returns 0 and empties the list, old entry
    // included.
    EXPECT_EQ(data().getDeviceList(&list), 0);
    EXPECT_TRUE(list.isEmpty());
}

// The number is still split into its parts and accepted, since that needs no catalogue. Only the
// voltages depend on it, so the DC link stays at -1 and the voltage base at 0, both for an article
// with a class letter and for one without.
TEST_F(CAdvDataWithoutCatalogueTest, VoltagesOfAnArticleStayAtTheirDefaults)
{
    for (const char *article : {"047.80.3122A", "047.82.1015"}) {
        SCOPED_TRACE(article);
        ASSERT_EQ(data().initDataBase(), 0);
        EXPECT_EQ(data().setData(E_WDUGL_CODE_ART_NUMBER, CEditValue(article)), 0);
        EXPECT_GT(wdu(E_WDU_ART_TYPE).getInt(), 0);
        EXPECT_EQ(wdu(E_WDU_DCLINK_VOLTAGE), CEditValue(-1));
        EXPECT_EQ(wdu(E_WDU_VOLTAGE_BASE), CEditValue(0));
    }
}
} // namespace
