/*
 * Checks that showing or exporting a parameter page does not by itself mark a data set as
 * modified. One parameterised suite builds each listed page on a CCustomData, sets E_WDU_MODIFIED
 * to a known value, shows and exports the page and reads the marker back. A second suite leaves
 * the pages out and drives CUnmarkedRefill directly, writing one voltage inside its scope and
 * reading the marker after the scope has closed. In both, the data set must be initialised and
 * given its logic code before the marker is set, since the marker is the value under test.
 */
#include "CUnmarkedRefill.h"

#include "../common/CPageFormFixture.h"

#include "TBaseFormMotorPar0.h"
#include "TDigitalInAdvFrm.h"
#include "TDigitalInStdFrm.h"
#include "TDigitalOutAdvFrm.h"
#include "TDigitalOutStdFrm.h"
#include "TDriveBehaviourForm.h"
#include "TFormAnalogInput.h"
#include "TFormBasicDevice.h"
#include "TFormMotorOpenSave.h"
#include "TFormMotorPar0431.h"
#include "TFormMotorPar0432.h"
#include "TFormMotorPar0447.h"
#include "TFormMotorPar0518.h"
#include "TFormMotorPar0523.h"
#include "TFormMotorPar817300.h"
#include "TFormMotorPar826400.h"
#include "TFormMotorParDev.h"
#include "TMotOrSpeedSelFrm.h"
#include "TSpeedParamFrm.h"

#include "CCustomData.h"
#include "NSDataConst.h"

#include "CEditValue.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace NSDataConst;

namespace
{
constexpr int UNMODIFIED = 0;
constexpr int MODIFIED = TBaseFormParam::DATA_MODIFIED;
constexpr int FIRST_INPUT_FUNCTION = 49;
constexpr int FUNCTION_OUTSIDE_THE_CODES = 12;
// Starting voltage of the scope cases: writing 5.0 over it is a change, writing 3.5 again is not.
constexpr double MAX_VOLTAGE_BELOW_FIVE = 3.5;
constexpr double MAX_VOLTAGE_IN_RANGE = 7.5;

using FMaker = std::function<std::unique_ptr<TBaseFormParam>(CCustomData *)>;

// Serves the pages whose constructor takes the data set as second argument; a page without it
// needs a lambda of its own in the list below. The data set is passed as a plain pointer, so it
// has to outlive the page.
template <class TPage>
FMaker withData()
{
    return [](CCustomData *data) { return std::make_unique<TPage>(nullptr, data); };
}

struct sPageCase
{
    const char *name;
    FMaker make;
};

// Every parameter page, on a data set in the shipped texts with the fixture catalogue.
class CUnmarkedRefillTest : public CPageFormFixture,
                            public testing::WithParamInterface<sPageCase>
{
protected:
    // A failed ASSERT leaves only the function it stands in, so each helper call is wrapped to end
    // SetUp as well. Without the wrapper a failed installation would go on to build the data set
    // on an incomplete fixture.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installCatalogue());
        for (const char *file : {"ParamAnalog", "ParamBasic", "ParamDigital",
                                 "ParamDriveBehavior", "ParamMotor", "ParamMotorDev"})
            ASSERT_NO_FATAL_FAILURE(installShippedTexts(QString::fromLatin1(file)));
        m_data = std::make_unique<CCustomData>(m_level);
        ASSERT_EQ(m_data->initDataBase(), 0);
    }

    void setMarker(int marker) const
    {
        (void)m_data->setData(E_WDU_MODIFIED, CEditValue(marker));
    }
    int marker() const { return m_data->getData(E_WDU_MODIFIED).getInt(); }

    /// Made, then with the marker given shown twice, as the navigation comes back to it, and
    /// exported.
    void showAndExport(int marker) const
    {
        // The page is built before the marker is set, so whatever construction does to the marker
        // is overwritten and only the shows, the hide and the export are judged. The page is local
        // and is destroyed on return, before the caller reads the marker.
        auto page = GetParam().make(m_data.get());
        setMarker(marker);
        page->show();
        page->hide();
        // The second show catches a refill that leaves the marker alone the first time but sets it
        // when the page is entered again.
        page->show();
        QStringList lines;
        (void)page->getParamExportList(&lines);
    }

    EUserLevel m_level = 9;
    std::unique_ptr<CCustomData> m_data;
};

// A data set without a logic code keeps no advanced parameter: what a page corrects on
// showing reads back uncorrected on every show.
TEST_P(CUnmarkedRefillTest, ShowingADataSetWithoutLogicCodeLeavesItUnmarked)
{
    ASSERT_EQ(m_data->setData(E_WDU_LOGIC_CODE, CEditValue(0)), 0);
    ASSERT_NO_FATAL_FAILURE(showAndExport(UNMODIFIED));
    EXPECT_EQ(marker(), UNMODIFIED);
}

// A data set in which nothing needs correcting: every show and export keeps the marker, set
// or not.
TEST_P(CUnmarkedRefillTest, ShowingAnUnchangedDataSetKeepsTheMarker)
{
    ASSERT_EQ(m_data->setData(E_WDU_LOGIC_CODE, CEditValue(int(E_DEVICE_80_71))), 0);
    (void)m_data->setData(E_WDUGL_CODE_ART_NUMBER, CEditValue(QStringLiteral("047.80.7105A")));
    ASSERT_EQ(m_data->setData(E_WDU_ADV_ANALOG_MAX_VOLTAGE, CEditValue(MAX_VOLTAGE_IN_RANGE)),
              0);
    // Both directions are needed: starting unmarked finds a page that sets the marker, starting
    // marked finds one that clears it and so would lose a pending change. Each pass builds a new
    // page on the same data set, so the second also runs on whatever the first left there.
    for (int kept : {UNMODIFIED, MODIFIED}) {
        ASSERT_NO_FATAL_FAILURE(showAndExport(kept));
        EXPECT_EQ(marker(), kept);
    }
}

// The name of each case becomes the suffix of its test name, so it must be unique and hold only
// letters, digits or underscores. A new page is covered by both tests above once it has a row
// here.
INSTANTIATE_TEST_SUITE_P(
    Pages, CUnmarkedRefillTest,
    testing::Values(
        sPageCase{"basicDevice", withData<TFormBasicDevice>()},
        sPageCase{"analogInput", withData<TFormAnalogInput>()},
        sPageCase{"digitalInStd",
                  [](CCustomData *) { return std::make_unique<TDigitalInStdFrm>(nullptr); }},
        sPageCase{"digitalInAdv", withData<TDigitalInAdvFrm>()},
        sPageCase{"digitalOutStd", withData<TDigitalOutStdFrm>()},
        sPageCase{"digitalOutAdv", withData<TDigitalOutAdvFrm>()},
        sPageCase{"motorFile", withData<TFormMotorOpenSave>()},
        sPageCase{"driveBehaviour", withData<TDriveBehaviourForm>()},
        sPageCase{"motorOrSpeed", withData<TMotOrSpeedSelFrm>()},
        sPageCase{"speedTable", withData<TSpeedParamFrm>()},
        sPageCase{"motorBase", withData<TBaseFormMotorPar0>()},
        sPageCase{"motor0431", withData<TFormMotorPar0431>()},
        sPageCase{"motor0432", withData<TFormMotorPar0432>()},
        sPageCase{"motor0447", withData<TFormMotorPar0447>()},
        sPageCase{"motor0518", withData<TFormMotorPar0518>()},
        sPageCase{"motor0523", withData<TFormMotorPar0523>()},
        sPageCase{"motor817300", withData<TFormMotorPar817300>()},
        sPageCase{"motor826400", withData<TFormMotorPar826400>()},
        sPageCase{"motorDev", withData<TFormMotorParDev>()}),
    [](const auto &info) { return std::string(info.param.name); });

// The scope alone: what the refill writes inside it, and whether a watched value changed.
struct sScopeCase
{
    const char *name;
    int logicCode;
    int markerBefore;
    bool watched;
    double written;             ///< the maximum voltage written inside the scope
    int markerAfter;
};

class CUnmarkedRefillScope : public CPageFormFixture,
                             public testing::WithParamInterface<sScopeCase>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installCatalogue());
    }

    EUserLevel m_level = 9;
};

// The starting voltage and marker are written before the scope opens, so they count as the state
// to compare with and not as a change made by the refill.
TEST_P(CUnmarkedRefillScope, MarksOnlyWhenAWatchedValueChanged)
{
    const sScopeCase &c = GetParam();
    CCustomData data(m_level);
    ASSERT_EQ(data.initDataBase(), 0);
    ASSERT_EQ(data.setData(E_WDU_LOGIC_CODE, CEditValue(c.logicCode)), 0);
    (void)data.setData(E_WDU_ADV_ANALOG_MAX_VOLTAGE, CEditValue(MAX_VOLTAGE_BELOW_FIVE));
    (void)data.setData(E_WDU_MODIFIED, CEditValue(c.markerBefore));
    {
        // The inner block matters: the scope object is destroyed at its closing brace, and the
        // marker is read only after that. The watch is registered before the write, while the
        // voltage still holds 3.5.
        CUnmarkedRefill refill(&data);
        if (c.watched)
            refill.watch(E_WDU_ADV_ANALOG_MAX_VOLTAGE);
        (void)data.setData(E_WDU_ADV_ANALOG_MAX_VOLTAGE, CEditValue(c.written));
        TBaseFormParam::markModified(&data);    // as a handler the refill fires may do
    }
    EXPECT_EQ(data.getData(E_WDU_MODIFIED).getInt(), c.markerAfter);
}

// In "changed" the watched voltage goes from 3.5 to 5.0 and the marker ends up set; in
// "writtenUnchanged" 3.5 is written over 3.5 and the marker stays clear despite the markModified
// call. "notWatched" makes the same change as "changed" without a watch and stays unmarked.
// "keptNowhere" uses logic code 0, where the written 5.0 is not kept, so there is no change to
// see.
INSTANTIATE_TEST_SUITE_P(
    Cases, CUnmarkedRefillScope,
    testing::Values(
        sScopeCase{"changed", int(E_DEVICE_80_71), UNMODIFIED, true, 5.0, MODIFIED},
        sScopeCase{"changedAlreadyMarked", int(E_DEVICE_80_71), MODIFIED, true, 5.0, MODIFIED},
        sScopeCase{"writtenUnchanged", int(E_DEVICE_80_71), UNMODIFIED, true,
                   MAX_VOLTAGE_BELOW_FIVE, UNMODIFIED},
        sScopeCase{"keptNowhere", 0, UNMODIFIED, true, 5.0, UNMODIFIED},
        sScopeCase{"notWatched", int(E_DEVICE_80_71), UNMODIFIED, false, 5.0, UNMODIFIED}),
    [](const auto &info) { return std::string(info.param.name); });
} // namespace
