/*
 * Runs a CDataFileTransaction against a filled data set and checks what is left afterwards. Each
 * test starts from the values of seed 1 plus a password and the know-how flag. Changes that stand
 * in for a load use seed 2, so old and new values can be told apart. Leaving the scope of a
 * transaction without commit has to restore the data set, which is why some tests open an inner
 * block and compare after it.
 */
#include "CDataFileTransaction.h"

#include "CDataFileFixture.h"

#include <gtest/gtest.h>

using namespace NSDataConst;

namespace
{
class CDataFileTransactionTest : public CDataFileFixture
{
protected:
    void SetUp() override
    {
        CDataFileFixture::SetUp();
        m_data = dataSet(QStringLiteral("047.80.5015A"), E_DEVICE_80_50);
        fill(*m_data, 1);
        // Set after fill, so fill cannot overwrite the two protection values.
        m_data->setData(E_WDU_PASSWORD, CEditValue(QStringLiteral("secret")));
        m_data->setData(E_WDU_KNOWHOW_PROTECTION, CEditValue(ON));
    }
    /// Every stored value changed, as a load would change it.
    void changeEverything()
    {
        // The motor values keep what seed 2 gives them; the loop below then overwrites each device
        // parameter with the same text.
        fill(*m_data, 2);
        for (int id = 0; id < WDU_DATA_COUNT; ++id)
            (void)m_data->setDataLL(CWduData(id), CEditValue(QStringLiteral("changed")));
    }

    std::unique_ptr<CCustomData> m_data;
};

TEST_F(CDataFileTransactionTest, DestroyedWithoutCommitPutsEveryValueBack)
{
    // The vector holds the device parameters first, indexed by their id, and then the motor values
    // set by set. The checks below split it at WDU_DATA_COUNT.
    const std::vector<CEditValue> before = stateOf(*m_data);
    {
        CDataFileTransaction transaction(*m_data);
        transaction.clearProtectedContent();
        transaction.clearDeviceIdentity();
        changeEverything();
    }
    const std::vector<CEditValue> after = stateOf(*m_data);
    for (int id = 0; id < WDU_DATA_COUNT; ++id)
        EXPECT_EQ(after[id], before[id]) << id;             // the device identity included
    EXPECT_EQ(std::vector(after.begin() + WDU_DATA_COUNT, after.end()),
              std::vector(before.begin() + WDU_DATA_COUNT, before.end()));
}

TEST_F(CDataFileTransactionTest, DeviceIdentityStartsFromTheDefaultsOfANewDataSet)
{
    for (int id = E_WDU_DEVICE_TYPE; id <= E_WDU_DEVICE_HWCONF; ++id)
        (void)m_data->setData(CWduData(id), CEditValue(QStringLiteral("device %1").arg(id)));
    // Taken after the identity texts are written, so that ids outside the identity range are
    // compared with their latest value.
    const std::vector<CEditValue> before = stateOf(*m_data);
    CDataFileTransaction transaction(*m_data);
    transaction.clearDeviceIdentity();
    const auto fresh = std::make_unique<CCustomData>(m_level);
    const std::vector<CEditValue> after = stateOf(*m_data);
    for (int id = 0; id < WDU_DATA_COUNT; ++id) {
        const bool identity = id >= E_WDU_DEVICE_TYPE && id <= E_WDU_SW_IDENT;
        EXPECT_EQ(after[id], identity ? fresh->getDataLL(CWduData(id)) : before[id]) << id;
    }
}

TEST_F(CDataFileTransactionTest, CommitKeepsWhatTheLoadLeft)
{
    {
        CDataFileTransaction transaction(*m_data);
        changeEverything();
        transaction.commit();
    }
    EXPECT_EQ(m_data->getData(E_WDU_PASSWORD), CEditValue(QStringLiteral("changed")));
    // fill numbers motor values as set * 35 + id, here 144. With seed 2 that is the 16-bit value
    // -2010, while seed 1 had left the 8-bit value -46.
    EXPECT_EQ(m_data->getData(CMotorData(4), 4), valueOfKind(4 * 35 + 4, 2));
}

TEST_F(CDataFileTransactionTest, ProtectedContentStartsFromTheDefaultsOfANewDataSet)
{
    CDataFileTransaction transaction(*m_data);
    transaction.clearProtectedContent();
    const auto fresh = std::make_unique<CCustomData>(m_level);
    for (int id = 0; id <= E_WDU_PROTECTION_ACTIVE; ++id)
        EXPECT_EQ(m_data->getData(CWduData(id)), fresh->getDataLL(CWduData(id))) << id;
    for (int set = 0; set < MOTOR_SETS; ++set) {
        for (int id = 0; id < MOTOR_DATA_COUNT; ++id)
            EXPECT_EQ(m_data->getData(CMotorData(id), set), fresh->getDataLL(CMotorData(id), set));
    }
    // The article number survives the clearing, so the data set still names its device.
    EXPECT_EQ(m_data->getData(E_WDUGL_CODE_ART_NUMBER),
              CEditValue(QStringLiteral("047.80.5015A")));
}

TEST_F(CDataFileTransactionTest, ProtectionIsTheKnowHowFlagOrItsHiddenContent)
{
    struct sProtectionCase
    {
        int knowHow;
        int active;
        bool isProtected;
    };
    // A flag counts as set when it is not zero: the last case uses 1 instead of ON.
    const sProtectionCase cases[] = {
        {.knowHow = 0, .active = 0, .isProtected = false},
        {.knowHow = ON, .active = ON, .isProtected = true},
        {.knowHow = ON, .active = 0, .isProtected = true},
        {.knowHow = 0, .active = ON, .isProtected = true},
        {.knowHow = 1, .active = 0, .isProtected = true},
    };
    for (const sProtectionCase &c : cases) {
        m_data->setDataLL(E_WDU_KNOWHOW_PROTECTION, CEditValue(c.knowHow));
        m_data->setDataLL(E_WDU_PROTECTION_ACTIVE, CEditValue(c.active));
        EXPECT_EQ(CDataFileTransaction::isKnowHowProtected(*m_data), c.isProtected)
            << c.knowHow << " " << c.active;
    }
}
} // namespace
