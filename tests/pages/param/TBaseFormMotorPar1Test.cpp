#include "TBaseFormMotorPar1.h"

#include "CMotorPageFixture.h"
#include "NRangeBoxTexts.h"
#include "TMotorTableProbe.h"

#include "TDlgCalcAccForm.h"

#include "TKQIntEdit.h"
#include "TKQRealEdit.h"

#include "CCustomData.h"
#include "NSDataConst.h"
#include "NSMD_UNI.h"

#include "CEditValue.h"
#include "CUserLevel.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
constexpr int ZERO_SPEED_ONLY = 0x8000;

const QString EMPTY = QStringLiteral("Please enter a value.");
const QString NOT_A_NUMBER = QStringLiteral("The text is not a number.");

const QString ARTICLE_71 = QStringLiteral("047.80.7105A");          // 10 A, peak 30 A

using NRangeBoxTexts::above;
using NRangeBoxTexts::below;
using NSMD_UNI::EMotorData;

// One motor set's thirteen universal data, as stored for a refill.
struct sMotor
{
    int ratedSpeed = 6000;
    int acc = 10;
    int dec = 20;
    double ratedCurrent = 7.5;
    double maxCurrent = 25.25;
    double i2t = 12.5;
    int poles = 6;
    int encoder = 106;
    double slip = -2.5;
    int speedOk = 15;
    int speedZero = 800;
    int modulation = 100;
    int sensor = -500;
};

// The common table through the probe variant on a series-80 type-71 data set with the
// fixture catalogue, in the shipped texts.
class TBaseFormMotorPar1Test : public CMotorPageFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CMotorPageFixture::SetUp());
        (void)m_data->setData(E_WDUGL_CODE_ART_NUMBER, CEditValue(ARTICLE_71));
        for (int set = 0; set < TBaseFormMotorPar0::MOTOR_SETS; ++set) {
            ASSERT_EQ(m_data->setUniData(NSMD_UNI::NAME,
                                         CEditValue(QStringLiteral("Pump %1").arg(set + 1)), set),
                      0);
            ASSERT_NO_FATAL_FAILURE(storeMotor(set, sMotor()));
        }
        unmark();
    }

    void store(EMotorData id, const CEditValue &value, int set = 0) const
    {
        ASSERT_EQ(m_data->setUniData(id, value, set), 0) << int(id);
    }
    void storeMotor(int set, const sMotor &motor) const
    {
        const std::pair<EMotorData, CEditValue> values[] = {
            {NSMD_UNI::NMAX, CEditValue(motor.ratedSpeed)},
            {NSMD_UNI::ACCL, CEditValue(motor.acc)},
            {NSMD_UNI::DECL, CEditValue(motor.dec)},
            {NSMD_UNI::INOM, CEditValue(motor.ratedCurrent)},
            {NSMD_UNI::IMAX, CEditValue(motor.maxCurrent)},
            {NSMD_UNI::I2TT, CEditValue(motor.i2t)},
            {NSMD_UNI::POLP, CEditValue(motor.poles)},
            {NSMD_UNI::SENSOR, CEditValue(motor.encoder)},
            {NSMD_UNI::SLIP, CEditValue(motor.slip)},
            {NSMD_UNI::NOK, CEditValue(motor.speedOk)},
            {NSMD_UNI::NNULL, CEditValue(motor.speedZero)},
            {NSMD_UNI::MODFRQ, CEditValue(motor.modulation)},
            {NSMD_UNI::NTCPTC, CEditValue(motor.sensor)},
        };
        for (const auto &[id, value] : values)
            ASSERT_NO_FATAL_FAILURE(store(id, value, set));
    }
    CEditValue uni(EMotorData id, int set = 0) const { return m_data->getUniData(id, set); }

    std::unique_ptr<TMotorTableProbe> page(TMotorTableProbe::sOptions options = {}) const
    {
        return std::make_unique<TMotorTableProbe>(nullptr, m_data.get(), options);
    }
    /// The page shown for a motor set, so that the show handler has refilled it.
    std::unique_ptr<TMotorTableProbe> shownPage(int motor = 0,
                                                TMotorTableProbe::sOptions options = {}) const
    {
        auto form = page(options);
        EXPECT_EQ(form->setMotorNum(motor), 0);
        form->show();
        return form;
    }


};

// ---- limits ------------------------------------------------------------------------------

struct sLimitCase
{
    const char *name;
    int logicCode;
    const char *article;
    int ratedSpeed;
    int accMax;                 ///< acceleration and deceleration, lower bound 0
    int speedOkMax;
    int speedZeroMax;
    const char *ratedCurrent[2];
    const char *maxCurrent[2];
};

class TBaseFormMotorPar1Limits : public TBaseFormMotorPar1Test,
                                 public testing::WithParamInterface<sLimitCase>
{
};

TEST_P(TBaseFormMotorPar1Limits, FollowTheRatedSpeedTheDeviceAndItsCatalogueEntry)
{
    const sLimitCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(setDevice(c.logicCode));
    (void)m_data->setData(E_WDUGL_CODE_ART_NUMBER, CEditValue(QString::fromLatin1(c.article)));
    ASSERT_NO_FATAL_FAILURE(store(NSMD_UNI::NMAX, CEditValue(c.ratedSpeed), 2));
    auto form = shownPage(2);
    for (const char *name : {"EditAcc", "EditDec"}) {
        auto *edit = child<TKQIntEdit>(*form, name);
        EXPECT_EQ(edit->MinRange(), 0) << name;
        EXPECT_EQ(edit->MaxRange(), c.accMax) << name;
    }
    EXPECT_EQ(child<TKQIntEdit>(*form, "EditRpmOK")->MaxRange(), c.speedOkMax);
    auto *speedZero = child<TKQIntEdit>(*form, "EditRpmNull");
    EXPECT_EQ(speedZero->MinRange(), 0);
    EXPECT_EQ(speedZero->MaxRange(), c.speedZeroMax);
    auto *rated = child<TKQRealEdit>(*form, "EditRatedCurr");
    EXPECT_EQ(rated->MinRange(), c.ratedCurrent[0]);
    EXPECT_EQ(rated->MaxRange(), c.ratedCurrent[1]);
    auto *maximum = child<TKQRealEdit>(*form, "EditMaxCurr");
    EXPECT_EQ(maximum->MinRange(), c.maxCurrent[0]);
    EXPECT_EQ(maximum->MaxRange(), c.maxCurrent[1]);
    auto *i2t = child<TKQRealEdit>(*form, "EditI2t");
    EXPECT_EQ(i2t->MinRange(), "2.00");
    EXPECT_EQ(i2t->MaxRange(), "20.00");
    auto *sensor = child<TKQIntEdit>(*form, "EditNtcPtc");
    EXPECT_EQ(sensor->MinRange(), -10000);
    EXPECT_EQ(sensor->MaxRange(), 10000);
    EXPECT_EQ(child<TKQIntEdit>(*form, "EditRatedSpeed")->MaxRange(), 320000);
    EXPECT_EQ(marker(), UNMODIFIED);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, TBaseFormMotorPar1Limits,
    testing::Values(
        sLimitCase{"rated60000", NSDataConst::E_DEVICE_80_71, "047.80.7105A", 60000, 1000, 20, 1000,
                   {"2.00", "10.00"}, {"0.00", "30.00"}},
        sLimitCase{"rated59", NSDataConst::E_DEVICE_80_71, "047.80.7105A", 59, 0, 20, 1000,
                   {"2.00", "10.00"}, {"0.00", "30.00"}},
        sLimitCase{"ratedHighest", NSDataConst::E_DEVICE_80_71, "047.80.7105A", 320000, 5333, 20,
                   1000, {"2.00", "10.00"}, {"0.00", "30.00"}},
        sLimitCase{"development", NSDataConst::E_DEVICE_80_99, "047.80.7105A", 60000, 32767, 32767,
                   32767, {"2.00", "10.00"}, {"0.00", "30.00"}},
        sLimitCase{"unknownArticle", NSDataConst::E_DEVICE_80_71, "047.80.7199A", 60000, 1000,
                   20, 1000, {"0.00", "0.00"}, {"0.00", "0.00"}}),
    [](const auto &info) { return std::string(info.param.name); });

// Without its article in the catalogue the current limits are 0.00 to 0.00: the box says so.
TEST_F(TBaseFormMotorPar1Test, UnlistedArticleNamesTheCurrentLimitOfZeroInTheBox)
{
    ASSERT_NO_FATAL_FAILURE(setDevice(NSDataConst::E_DEVICE_80_71));
    (void)m_data->setData(E_WDUGL_CODE_ART_NUMBER, CEditValue(QStringLiteral("047.80.7199A")));
    auto form = shownPage(2);
    for (const auto &[edit, datum] : {std::pair{"EditRatedCurr", NSMD_UNI::INOM},
                                      std::pair{"EditMaxCurr", NSMD_UNI::IMAX}}) {
        const CEditValue stored = uni(datum, 2);
        m_boxes.clear();
        commit(*form, edit, QStringLiteral("1.00"));
        EXPECT_EQ(m_boxes.texts(), QStringList{above("0.00")}) << edit;
        EXPECT_EQ(uni(datum, 2), stored) << edit;
        EXPECT_EQ(marker(), UNMODIFIED) << edit;
    }
}

// The box names the bound in every language; rendered for a look when QVN_SHOT_DIR is set.
TEST_F(TBaseFormMotorPar1Test, RangeBoxNamesTheBoundInEveryLanguage)
{
    ASSERT_NO_FATAL_FAILURE(setDevice(NSDataConst::E_DEVICE_80_71));
    (void)m_data->setData(E_WDUGL_CODE_ART_NUMBER, CEditValue(QStringLiteral("047.80.7199A")));
    for (const auto &[language, box] :
         {std::pair{".ger", "Der Wert liegt über der oberen Grenze von 0.00."},
          std::pair{".jpn", "値が上限値 0.00 を超えています。"},
          std::pair{".chs", "数值高于上限 0.00。"},
          std::pair{".eng", "The value is above the upper limit of 0.00."}}) {
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language));
        auto form = shownPage(2);
        m_boxes.clear();
        commit(*form, "EditMaxCurr", QStringLiteral("1.00"));
        EXPECT_EQ(m_boxes.texts(), QStringList{QString::fromUtf8(box)}) << language;
        if (shotDirectory().isEmpty() || m_boxes.count() != 1)
            continue;
        QMessageBox shown(QMessageBox::Critical, m_boxes.last().caption, m_boxes.last().text,
                          QMessageBox::Ok);
        shown.show();
        EXPECT_TRUE(shoot(shown, QStringLiteral("range_box_%1").arg(language + 1)));
    }
}

TEST_F(TBaseFormMotorPar1Test, CurrentLimitsComeFromTheShippedCatalogueToo)
{
    const QString catalogue = iniPath() + QStringLiteral("Device.xml");
    ASSERT_TRUE(QFile::remove(catalogue));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QVN_RESOURCE_DIR "/Ini/Device.xml"), catalogue));
    CCustomData shipped(m_level);
    ASSERT_EQ(shipped.initDataBase(), 0);
    ASSERT_EQ(shipped.setData(E_WDU_LOGIC_CODE, CEditValue(NSDataConst::E_DEVICE_80_50)), 0);
    (void)shipped.setData(E_WDUGL_CODE_ART_NUMBER, CEditValue(QStringLiteral("047.80.5013B")));
    TMotorTableProbe form(nullptr, &shipped);
    form.show();
    EXPECT_EQ(child<TKQRealEdit>(form, "EditRatedCurr")->MinRange(), "0.76") << "3.8 A";
    EXPECT_EQ(child<TKQRealEdit>(form, "EditRatedCurr")->MaxRange(), "3.80");
    EXPECT_EQ(child<TKQRealEdit>(form, "EditMaxCurr")->MinRange(), "0.00");
    EXPECT_EQ(child<TKQRealEdit>(form, "EditMaxCurr")->MaxRange(), "7.60");
}

TEST_F(TBaseFormMotorPar1Test, DesignRangesHoldUntilTheFirstLimitsAndAVariantMayRaiseThem)
{
    auto form = page({.ratedSpeedMax = 480000});
    EXPECT_EQ(child<TKQIntEdit>(*form, "EditRatedSpeed")->MaxRange(), 320000);
    EXPECT_EQ(child<TKQIntEdit>(*form, "EditAcc")->MaxRange(), 1000);
    EXPECT_EQ(child<TKQRealEdit>(*form, "EditI2t")->MaxRange(), "60.00");
    EXPECT_EQ(child<TKQRealEdit>(*form, "EditRatedSlip")->MinRange(), "-50.0");
    EXPECT_EQ(child<TKQRealEdit>(*form, "EditRatedSlip")->MaxRange(), "50.0");
    EXPECT_EQ(child<TKQIntEdit>(*form, "EditNtcPtc")->MaxRange(), 180);
    form->show();
    EXPECT_EQ(child<TKQIntEdit>(*form, "EditRatedSpeed")->MaxRange(), 480000);
    EXPECT_EQ(child<TKQIntEdit>(*form, "EditAcc")->MaxRange(), 100) << "6000 rpm";
    EXPECT_EQ(child<TKQRealEdit>(*form, "EditRatedSlip")->MaxRange(), "50.0")
        << "the slip keeps the form's range";
}

// Committing the rated speed keeps the stored acceleration and deceleration within the new
// bounds, in the data model and in the edits.
struct sRatedSpeedCase
{
    const char *name;
    int logicCode;
    int acc;
    int dec;
    int keptAcc;
    int keptDec;
    int accMax;
};

class TBaseFormMotorPar1RatedSpeed : public TBaseFormMotorPar1Test,
                                     public testing::WithParamInterface<sRatedSpeedCase>
{
};

TEST_P(TBaseFormMotorPar1RatedSpeed, CommitCutsTheStoredAccelerationToTheNewBounds)
{
    const sRatedSpeedCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(setDevice(c.logicCode));
    ASSERT_NO_FATAL_FAILURE(storeMotor(1, {.ratedSpeed = 120000, .acc = c.acc, .dec = c.dec}));
    unmark();
    auto form = shownPage(1);
    commit(*form, "EditRatedSpeed", QStringLiteral("60000"));
    EXPECT_EQ(uni(NSMD_UNI::NMAX, 1).getInt(), 60000);
    EXPECT_EQ(uni(NSMD_UNI::ACCL, 1).getInt(), c.keptAcc);
    EXPECT_EQ(uni(NSMD_UNI::DECL, 1).getInt(), c.keptDec);
    EXPECT_EQ(text(*form, "EditAcc"), QString::number(c.keptAcc));
    EXPECT_EQ(text(*form, "EditDec"), QString::number(c.keptDec));
    for (const char *name : {"EditAcc", "EditDec"}) {
        EXPECT_EQ(child<TKQIntEdit>(*form, name)->MaxRange(), c.accMax) << name;
        EXPECT_EQ(child<TKQIntEdit>(*form, name)->MinRange(), 0) << name;
    }
    EXPECT_EQ(uni(NSMD_UNI::ACCL, 0).getInt(), sMotor().acc) << "other sets untouched";
    EXPECT_EQ(marker(), MODIFIED);
    EXPECT_EQ(m_boxes.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Stored, TBaseFormMotorPar1RatedSpeed,
    testing::Values(
        sRatedSpeedCase{"bothAbove", NSDataConst::E_DEVICE_80_71, 1500, 1600, 1000, 1000, 1000},
        sRatedSpeedCase{"decAbove", NSDataConst::E_DEVICE_80_71, 1000, 1001, 1000, 1000, 1000},
        sRatedSpeedCase{"within", NSDataConst::E_DEVICE_80_71, 999, 0, 999, 0, 1000},
        sRatedSpeedCase{"development", NSDataConst::E_DEVICE_80_99, 1500, 1600, 1500, 1600,
                        32767}),
    [](const auto &info) { return std::string(info.param.name); });

// A typed value the edit refuses shows the edit-error box and stores nothing.
struct sRefusedCase
{
    const char *edit;
    const char *typed;
    EMotorData datum;
    QString box;
};

TEST_F(TBaseFormMotorPar1Test, RefusedEntryShowsTheEditErrorAndStoresNothing)
{
    ASSERT_NO_FATAL_FAILURE(store(NSMD_UNI::NMAX, CEditValue(60000)));
    const sRefusedCase cases[] = {
        {"EditRatedSpeed", "320001", NSMD_UNI::NMAX, above("320000")},
        {"EditRatedSpeed", "", NSMD_UNI::NMAX, EMPTY},
        {"EditAcc", "1001", NSMD_UNI::ACCL, above("1000")},
        {"EditDec", "-1", NSMD_UNI::DECL, below("0")},
        {"EditDec", "fast", NSMD_UNI::DECL, NOT_A_NUMBER},
        {"EditRatedCurr", "1.99", NSMD_UNI::INOM, below("2.00")},
        {"EditRatedCurr", "10.01", NSMD_UNI::INOM, above("10.00")},
        {"EditMaxCurr", "30.01", NSMD_UNI::IMAX, above("30.00")},
        {"EditI2t", "1.99", NSMD_UNI::I2TT, below("2.00")},
        {"EditI2t", "20.01", NSMD_UNI::I2TT, above("20.00")},
        {"EditRatedSlip", "50.1", NSMD_UNI::SLIP, above("50.0")},
        {"EditRpmOK", "21", NSMD_UNI::NOK, above("20")},
        {"EditRpmNull", "1001", NSMD_UNI::NNULL, above("1000")},
        {"EditNtcPtc", "10001", NSMD_UNI::NTCPTC, above("10000")},
        {"EditNtcPtc", "-10001", NSMD_UNI::NTCPTC, below("-10000")},
    };
    auto form = shownPage();
    for (const sRefusedCase &c : cases) {
        const CEditValue stored = uni(c.datum);
        m_boxes.clear();
        commit(*form, c.edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(m_boxes.texts(), QStringList{c.box}) << c.edit << " " << c.typed;
        EXPECT_EQ(uni(c.datum), stored) << c.edit << " " << c.typed;
        EXPECT_EQ(marker(), UNMODIFIED) << c.edit << " " << c.typed;
    }
}

// ---- value handlers ----------------------------------------------------------------------

struct sCommitCase
{
    const char *edit;
    const char *typed;
    EMotorData datum;
    double stored;
};

TEST_F(TBaseFormMotorPar1Test, EachEditWritesItsDatumOfTheCurrentSetAndMarks)
{
    const sCommitCase cases[] = {
        {"EditRatedSpeed", "6600", NSMD_UNI::NMAX, 6600},
        {"EditAcc", "55", NSMD_UNI::ACCL, 55},
        {"EditDec", "66", NSMD_UNI::DECL, 66},
        {"EditRatedCurr", "9.25", NSMD_UNI::INOM, 9.25},
        {"EditMaxCurr", "29.5", NSMD_UNI::IMAX, 29.5},
        {"EditI2t", "2", NSMD_UNI::I2TT, 2.0},
        {"EditRatedSlip", "-3.5", NSMD_UNI::SLIP, -3.5},
        {"EditRpmOK", "20", NSMD_UNI::NOK, 20},
        {"EditRpmNull", "0", NSMD_UNI::NNULL, 0},
        {"EditNtcPtc", "-10000", NSMD_UNI::NTCPTC, -10000},
    };
    auto form = shownPage(3);
    for (const sCommitCase &c : cases) {
        unmark();
        commit(*form, c.edit, QString::fromLatin1(c.typed));
        EXPECT_DOUBLE_EQ(uni(c.datum, 3).getNumber(), c.stored) << c.edit;
        EXPECT_EQ(marker(), MODIFIED) << c.edit;
    }
    EXPECT_EQ(m_boxes.count(), 0) << m_boxes.texts().join(u'|').toStdString();
    for (const sCommitCase &c : cases)
        EXPECT_EQ(uni(c.datum, 2), uni(c.datum, 4)) << "other sets keep theirs: " << c.edit;
    EXPECT_EQ(uni(NSMD_UNI::INOM, 2).getNumber(), sMotor().ratedCurrent);
}

TEST_F(TBaseFormMotorPar1Test, TypedCommaBecomesAPointInTheRealEdits)
{
    auto form = shownPage();
    for (const char *name : {"EditRatedCurr", "EditMaxCurr", "EditI2t", "EditRatedSlip"}) {
        auto *edit = child<QLineEdit>(*form, name);
        edit->clear();
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("3,5"));
        EXPECT_EQ(edit->text(), "3.5") << name;
    }
}

TEST_F(TBaseFormMotorPar1Test, ListsWriteTheChosenValueAndMark)
{
    auto form = shownPage(5);
    auto *poles = child<QComboBox>(*form, "ComboPolp");
    EXPECT_EQ(poles->count(), 4);
    choose(poles, 3);
    EXPECT_EQ(uni(NSMD_UNI::POLP, 5).getInt(), 8);
    EXPECT_EQ(marker(), MODIFIED);

    unmark();
    auto *modulation = child<QComboBox>(*form, "ComboModfrq");
    EXPECT_EQ(modulation->count(), 7) << "the lines of \"ModulFrequenz\"";
    choose(modulation, 6);
    EXPECT_EQ(uni(NSMD_UNI::MODFRQ, 5).getInt(), 160);
    EXPECT_EQ(marker(), MODIFIED);
    EXPECT_EQ(uni(NSMD_UNI::MODFRQ, 4).getInt(), sMotor().modulation);
    EXPECT_EQ(m_boxes.count(), 0);
}

// The encoder list's index is mapped to the code through the data model, by the logic code.
struct sEncoderCase
{
    const char *name;
    int logicCode;
    int stored;
    int shownIndex;
    int chosenIndex;
    int written;
};

class TBaseFormMotorPar1Encoder : public TBaseFormMotorPar1Test,
                                  public testing::WithParamInterface<sEncoderCase>
{
};

TEST_P(TBaseFormMotorPar1Encoder, ListIndexAndCodeMapThroughTheDataModel)
{
    const sEncoderCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(setDevice(c.logicCode));
    ASSERT_NO_FATAL_FAILURE(store(NSMD_UNI::SENSOR, CEditValue(c.stored), 1));
    unmark();
    auto form = shownPage(1);
    QComboBox *encoder = form->encoderList();
    EXPECT_EQ(encoder->currentIndex(), c.shownIndex);
    EXPECT_EQ(marker(), UNMODIFIED);
    choose(encoder, c.chosenIndex);
    EXPECT_EQ(uni(NSMD_UNI::SENSOR, 1).getInt(), c.written);
    EXPECT_EQ(marker(), MODIFIED);
}

INSTANTIATE_TEST_SUITE_P(
    LogicCodes, TBaseFormMotorPar1Encoder,
    testing::Values(
        sEncoderCase{"type71", NSDataConst::E_DEVICE_80_71, 106, 5, 12, 3},
        sEncoderCase{"type30", NSDataConst::E_DEVICE_80_30, 106, 2, 1, 6},
        sEncoderCase{"type50", NSDataConst::E_DEVICE_80_50, 24, 10, 0, 0},
        sEncoderCase{"codeNotListed", NSDataConst::E_DEVICE_80_30, 24, 0, 2, 106}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TBaseFormMotorPar1Test, ModulationEntryThatIsNoNumberShowsTheConversionError)
{
    const QString file = txtPath() + QStringLiteral("ParamMotor.ENG");
    QFile texts(file);
    ASSERT_TRUE(texts.open(QIODevice::ReadOnly));
    QByteArray content = texts.readAll();
    texts.close();
    ASSERT_TRUE(content.contains("\"160\""));
    content.replace("\"160\"", "\"fast\"");
    ASSERT_TRUE(texts.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(texts.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(texts.write(content), content.size());
    texts.close();

    auto form = shownPage();
    auto *modulation = child<QComboBox>(*form, "ComboModfrq");
    ASSERT_EQ(modulation->itemText(6), "fast");
    choose(modulation, 6);
    EXPECT_EQ(m_boxes.texts(), QStringList{"'fast' is not a valid integer value."});
    EXPECT_EQ(QString::fromLatin1(TBaseFormMotorPar1::NOT_AN_INTEGER).arg("fast"),
              m_boxes.texts().value(0));
    EXPECT_EQ(uni(NSMD_UNI::MODFRQ).getInt(), sMotor().modulation);
    EXPECT_EQ(marker(), UNMODIFIED);
}

// A protocol without universal motor data (series 81) refuses every write; the data set is
// marked all the same.
TEST_F(TBaseFormMotorPar1Test, RefusedWriteStillMarksTheDataSet)
{
    ASSERT_NO_FATAL_FAILURE(setDevice(NSDataConst::E_DEVICE_81_10));
    unmark();
    auto form = shownPage();
    const std::pair<const char *, const char *> edits[] = {
        {"EditRatedSpeed", "6000"}, {"EditI2t", "5"},       {"EditRatedSlip", "1.5"},
        {"EditRpmOK", "10"},        {"EditNtcPtc", "100"},
    };
    for (const auto &[name, typed] : edits) {
        unmark();
        commit(*form, name, QString::fromLatin1(typed));
        EXPECT_EQ(marker(), MODIFIED) << name;
    }
    for (const char *name : {"ComboPolp", "ComboModfrq"}) {
        unmark();
        choose(child<QComboBox>(*form, name), 1);
        EXPECT_EQ(marker(), MODIFIED) << name;
    }
    unmark();
    choose(form->encoderList(), 0);
    EXPECT_EQ(marker(), MODIFIED) << "CbEncoder";
    EXPECT_EQ(uni(NSMD_UNI::NMAX).getInt(), 0) << "nothing kept";
    EXPECT_EQ(m_boxes.count(), 0);
}

// ---- refill ------------------------------------------------------------------------------

class TBaseFormMotorPar1Refill : public TBaseFormMotorPar1Test,
                                 public testing::WithParamInterface<int>
{
};

TEST_P(TBaseFormMotorPar1Refill, ShowsTheCurrentSetAndLeavesTheMarkerAsItWas)
{
    const sMotor motor{.ratedSpeed = 3000, .acc = 40, .dec = 45, .ratedCurrent = 4.25,
                       .maxCurrent = 12, .i2t = 3.5, .poles = 2, .encoder = 12, .slip = 1.5,
                       .speedOk = 5, .speedZero = 30, .modulation = 80, .sensor = 2500};
    ASSERT_NO_FATAL_FAILURE(storeMotor(6, motor));
    mark(GetParam());
    auto form = page();
    form->show();
    EXPECT_EQ(text(*form, "EditRatedSpeed"), "6000");
    form->hide();
    ASSERT_EQ(form->setMotorNum(6), 0);
    form->show();
    const std::pair<const char *, const char *> shown[] = {
        {"EditRatedSpeed", "3000"}, {"EditAcc", "40"},       {"EditDec", "45"},
        {"EditRatedCurr", "4.25"},  {"EditMaxCurr", "12.00"}, {"EditI2t", "3.50"},
        {"EditRatedSlip", "1.5"},   {"EditRpmOK", "5"},       {"EditRpmNull", "30"},
        {"EditNtcPtc", "2500"},
    };
    for (const auto &[name, value] : shown)
        EXPECT_EQ(text(*form, name), value) << name;
    EXPECT_EQ(child<QComboBox>(*form, "ComboPolp")->currentText(), "2");
    EXPECT_EQ(child<QComboBox>(*form, "ComboModfrq")->currentText(), "80");
    EXPECT_EQ(form->encoderList()->currentText(), "code 12");
    EXPECT_EQ(marker(), GetParam());
    EXPECT_EQ(m_boxes.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Markers, TBaseFormMotorPar1Refill,
                         testing::Values(CMotorPageFixture::UNMODIFIED,
                                         CMotorPageFixture::MODIFIED),
                         [](const auto &info) { return std::to_string(info.param); });

TEST_F(TBaseFormMotorPar1Test, ValueNoListOffersSelectsNone)
{
    ASSERT_NO_FATAL_FAILURE(storeMotor(0, {.poles = 5, .modulation = 70}));
    auto form = shownPage();
    EXPECT_EQ(child<QComboBox>(*form, "ComboPolp")->currentIndex(), -1);
    EXPECT_EQ(child<QComboBox>(*form, "ComboModfrq")->currentIndex(), -1);
}

// ---- calculator buttons ------------------------------------------------------------------

struct sCalculatorCase
{
    const char *name;
    const char *button;
    const char *edit;
    EMotorData datum;
    const char *caption;
};

class TBaseFormMotorPar1Calculator : public TBaseFormMotorPar1Test,
                                     public testing::WithParamInterface<sCalculatorCase>
{
protected:
    struct sSeen
    {
        int runs = 0;
        QString caption;
        int speedMax = -1;
        QString timeMin;                    ///< at a speed of 3000 rpm
    };

    /// Answers the calculator: a speed of 3000 rpm in 2.5 s (20 rev/s²), then OK or Cancel.
    static void answer(TMotorTableProbe &form, sSeen &seen, bool accept)
    {
        form.setDialogRunner([&seen, accept](QDialog &dialog) {
            ++seen.runs;
            EXPECT_NE(dynamic_cast<TDlgCalcAccForm *>(&dialog), nullptr);
            dialog.show();
            seen.caption = child<QLabel>(dialog, "LabelAccDec")->text();
            auto *speed = child<TKQIntEdit>(dialog, "EditSpeed");
            seen.speedMax = speed->MaxRange();
            commit(speed, QStringLiteral("3000"));
            seen.timeMin = child<TKQRealEdit>(dialog, "EditTime")->MinRange();
            commit(child<TKQRealEdit>(dialog, "EditTime"), QStringLiteral("2.5"));
            if (accept)
                child<QPushButton>(dialog, "BtnOk")->click();
            else
                dialog.reject();
            return dialog.result();
        });
    }
};

TEST_P(TBaseFormMotorPar1Calculator, AcceptedResultIsShownWrittenAndMarked)
{
    const sCalculatorCase &c = GetParam();
    auto form = shownPage(2);
    commit(*form, "EditRatedSpeed", QStringLiteral("12000"));   // the rows' bound: 200
    unmark();
    sSeen seen;
    answer(*form, seen, true);
    child<QToolButton>(*form, c.button)->click();
    EXPECT_EQ(seen.runs, 1);
    EXPECT_EQ(seen.caption, c.caption);
    EXPECT_EQ(seen.speedMax, 12000) << "the rated speed";
    EXPECT_EQ(seen.timeMin, "0.25") << "3000 rpm at the row's bound of 200 rev/s²";
    EXPECT_EQ(text(*form, c.edit), "20");
    EXPECT_EQ(uni(c.datum, 2).getInt(), 20);
    EXPECT_EQ(marker(), MODIFIED) << "a taken result is an edit as any other";
    EXPECT_EQ(m_boxes.count(), 0);
}

TEST_P(TBaseFormMotorPar1Calculator, RejectedDialogWritesNothing)
{
    const sCalculatorCase &c = GetParam();
    auto form = shownPage(2);
    const CEditValue stored = uni(c.datum, 2);
    const QString shown = text(*form, c.edit);
    sSeen seen;
    answer(*form, seen, false);
    child<QToolButton>(*form, c.button)->click();
    EXPECT_EQ(seen.runs, 1);
    EXPECT_EQ(seen.timeMin, "0.50") << "3000 rpm at the bound of 100 rev/s² of 6000 rpm";
    EXPECT_EQ(text(*form, c.edit), shown);
    EXPECT_EQ(uni(c.datum, 2), stored);
    EXPECT_EQ(marker(), UNMODIFIED);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, TBaseFormMotorPar1Calculator,
    testing::Values(sCalculatorCase{"acceleration", "BtnAccWizard", "EditAcc", NSMD_UNI::ACCL,
                                    "Acceleration"},
                    sCalculatorCase{"deceleration", "BtnDecWizard", "EditDec", NSMD_UNI::DECL,
                                    "Deceleration"}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- export ------------------------------------------------------------------------------

const QStringList HEAD{"Motor 1=Title_1", "Designation:=Pump 1"};
const QStringList ROWS{
    "Rated speed:=6000 rpm",
    "Acceleration:=10 rev/s²",
    "Deceleration:=20 rev/s²",
    "Rated current In:=7.50 A",
    "Maximum current Imax:=25.25 A",
    "I²t time:=12.50 s",
    "Number of poles:=6 ----",
    "Encoder:=code 106 ----",
    "Rated slip:=-2.50 Hz",
    "Speed-OK tolerance:=±15.00 %",
    "Speed-zero tolerance:=±800.00 rpm",
    "Modulation frequency:=100 x 100 Hz",
    "Temp. sensor (NTC/PTC/KTY):=-500 Ohm",
};
const QString OWN_ROW = QStringLiteral("Probe datum:=7 ----");

struct sExportCase
{
    const char *name;
    int hiddenRow;
};

class TBaseFormMotorPar1Export : public TBaseFormMotorPar1Test,
                                 public testing::WithParamInterface<sExportCase>
{
};

TEST_P(TBaseFormMotorPar1Export, ShownRowsInTableOrderThenTheVariantsOwn)
{
    const sExportCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(store(TMotorTableProbe::OWN_DATUM, CEditValue(7)));
    unmark();
    auto form = page({.hiddenRow = c.hiddenRow});           // never shown: the export refills
    QStringList rows = ROWS;
    if (c.hiddenRow >= 0)
        rows.removeAt(c.hiddenRow);
    EXPECT_EQ(exportOf(*form), HEAD + rows + QStringList{OWN_ROW});
    EXPECT_EQ(form->m_shows, 1);
    EXPECT_EQ(marker(), UNMODIFIED);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TBaseFormMotorPar1Export,
    testing::Values(sExportCase{"allShown", -1},
                    sExportCase{"slipHidden", TBaseFormMotorPar1::ROW_SLIP},
                    sExportCase{"encoderHidden", TBaseFormMotorPar1::ROW_ENCODER},
                    sExportCase{"sensorHidden", TBaseFormMotorPar1::ROW_TEMPERATURE_SENSOR},
                    sExportCase{"ratedSpeedHidden", TBaseFormMotorPar1::ROW_RATED_SPEED}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TBaseFormMotorPar1Test, ExportReadsTheDataAtTheTimeOfTheExport)
{
    auto form = shownPage();
    ASSERT_NO_FATAL_FAILURE(store(NSMD_UNI::NMAX, CEditValue(4200)));
    ASSERT_NO_FATAL_FAILURE(store(NSMD_UNI::NOK, CEditValue(0)));
    const QStringList lines = exportOf(*form);
    EXPECT_EQ(lines.value(2), "Rated speed:=4200 rpm");
    EXPECT_EQ(lines.value(11), "Speed-OK tolerance:=±0.00 %");
}

TEST_F(TBaseFormMotorPar1Test, ProtectedTableExportsTitleAndDesignationOnly)
{
    (void)m_data->setData(E_WDU_KNOWHOW_PROTECTION, CEditValue(PROTECTED));
    auto form = page();
    EXPECT_EQ(exportOf(*form), HEAD);
}

TEST_F(TBaseFormMotorPar1Test, NullListIsRefused)
{
    auto form = page();
    EXPECT_EQ(form->getParamExtendedExpList(nullptr), 1);
    EXPECT_EQ(form->m_shows, 0);
}

struct sEncoderListCase
{
    int items;
    int kept;
};

TEST_F(TBaseFormMotorPar1Test, CorrectEncoderListCutsTheLastTwoOfMoreThanTen)
{
    const sEncoderListCase cases[] = {{12, 10}, {10, 10}, {11, 9}, {13, 11}, {3, 3}};
    auto form = page();
    QComboBox *encoder = form->encoderList();
    for (const sEncoderListCase &c : cases) {
        encoder->clear();
        for (int item = 0; item < c.items; ++item)
            encoder->addItem(QStringLiteral("item %1").arg(item));
        form->correctEncoderList();
        ASSERT_EQ(encoder->count(), c.kept) << c.items;
        EXPECT_EQ(encoder->itemText(c.kept - 1), QStringLiteral("item %1").arg(c.kept - 1))
            << "the first items stay";
    }
}

TEST_F(TBaseFormMotorPar1Test, ProbeOfType71OffersEveryCodeOfItsDeviceType)
{
    auto form = page();
    EXPECT_EQ(form->encoderList()->count(), 13);
    auto design = page({.ownEncoderList = false});
    ASSERT_EQ(design->encoderList()->count(), 8) << "the design list";
    EXPECT_EQ(design->encoderList()->itemText(0), "Sinus/Cosinus Geber   64 Zähne");
    EXPECT_EQ(design->encoderList()->itemText(7), "3 Draht 24 Fach Hallsensorgeber");
}

// The zero-speed line of the encoder goes right behind the encoder row of the page's motor.
struct sZeroSpeedCase
{
    const char *name;
    int word;                           ///< the encoder word of motor set 2
    const char *state;
};

class TBaseFormMotorPar1ZeroSpeed : public TBaseFormMotorPar1Test,
                                    public testing::WithParamInterface<sZeroSpeedCase>
{
protected:
    /// The exports of motor sets 1 and 2 (indexes 0 and 1), one after the other.
    QStringList twoMotors() const
    {
        QStringList lines;
        for (int motor : {0, 1}) {
            auto form = page();
            EXPECT_EQ(form->setMotorNum(motor), 0);
            lines << exportOf(*form);
        }
        return lines;
    }
};

TEST_P(TBaseFormMotorPar1ZeroSpeed, LineLandsBehindTheEncoderRowOfTheRightMotor)
{
    const sZeroSpeedCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(store(NSMD_UNI::SENSOR, CEditValue(c.word), 1));
    const QStringList lines = twoMotors();
    const qsizetype second = lines.indexOf("Motor 2=Title_1");
    ASSERT_GT(second, 0);
    const qsizetype encoderRow = lines.indexOf(QRegularExpression("Encoder:=.*"), second);
    ASSERT_GT(encoderRow, second);

    auto form = page();
    ASSERT_EQ(form->setMotorNum(1), 0);
    QStringList list = lines;
    form->insertEncoderTexte(&list);
    QStringList expected = lines;
    expected.insert(encoderRow + 1,
                    QStringLiteral("Encoder for Speed ZERO detection only:=") + c.state);
    EXPECT_EQ(list, expected);
    EXPECT_EQ(marker(), UNMODIFIED);
}

INSTANTIATE_TEST_SUITE_P(
    Words, TBaseFormMotorPar1ZeroSpeed,
    testing::Values(sZeroSpeedCase{"zeroSpeedOnly", ZERO_SPEED_ONLY | 106, "Yes"},
                    sZeroSpeedCase{"fullEncoder", 106, "No"},
                    sZeroSpeedCase{"threeWires", ZERO_SPEED_ONLY | 12, "Yes"},
                    sZeroSpeedCase{"noEncoder", ZERO_SPEED_ONLY, "No"}),
    [](const auto &info) { return std::string(info.param.name); });

// The line belongs to its motor: without the motor's title it goes nowhere, not even behind
// another motor's encoder row.
TEST_F(TBaseFormMotorPar1Test, ZeroSpeedLineNeedsTheMotorsTitle)
{
    auto form = page();
    ASSERT_EQ(form->setMotorNum(2), 0);
    const QStringList unrelated{"Digital outputs=Title_1", "Terminal 10:=Ready", "Motor 2=Title_1",
                                "Designation:=Pump 2"};
    QStringList list = unrelated;
    form->insertEncoderTexte(&list);
    EXPECT_EQ(list, unrelated) << "neither the motor's title nor an encoder row";
    const QStringList otherMotor{"Motor 2=Title_1", "Designation:=Pump 2", "Encoder:=code 0"};
    list = otherMotor;
    form->insertEncoderTexte(&list);
    EXPECT_EQ(list, otherMotor) << "motor 3's line behind motor 2's encoder row";

    // The title alone: the line goes right behind it.
    list = QStringList{"Motor 3=Title_1", "Designation:=Pump 3"};
    form->insertEncoderTexte(&list);
    EXPECT_EQ(list, (QStringList{"Motor 3=Title_1",
                                 "Encoder for Speed ZERO detection only:=No",
                                 "Designation:=Pump 3"}));
    form->insertEncoderTexte(nullptr);
}

// ---- texts, tags and help ----------------------------------------------------------------

struct sLanguageCase
{
    const char *extension;
    EGLanguage language;
    const char *ratedCurrent;
    const char *encoder;
};

class TBaseFormMotorPar1Language : public TBaseFormMotorPar1Test,
                                   public testing::WithParamInterface<sLanguageCase>
{
};

TEST_P(TBaseFormMotorPar1Language, PageHasEveryText)
{
    const sLanguageCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(setOptionLanguage(c.extension));
    auto form = shownPage();
    EXPECT_EQ(child<QLabel>(*form, "LabelRatedCurr")->text(),
              QString::fromUtf8(c.ratedCurrent) + " In")
        << "\"MotorData\" 8 directly followed by \"Unit\" 26";
    EXPECT_EQ(child<QLabel>(*form, "LabelEncoder")->text(), QString::fromUtf8(c.encoder));
    QStringList texts = labelTexts(*form, "LMDNImage1");
    ASSERT_EQ(form->getParamExportList(&texts), 0);
    expectEveryTextGiven(texts);
    expectNoPlaceholder(shownTexts(*form));
}

TEST_P(TBaseFormMotorPar1Language, LanguageChangeReplacesTheTableTexts)
{
    const sLanguageCase &c = GetParam();
    auto form = shownPage();
    choose(child<QComboBox>(*form, "ComboModfrq"), 2);
    ASSERT_EQ(form->changeFormTextFile(c.language), 0);
    EXPECT_EQ(child<QLabel>(*form, "LabelRatedCurr")->text(),
              QString::fromUtf8(c.ratedCurrent) + " In");
    EXPECT_EQ(child<QLabel>(*form, "LabelEncoder")->text(), QString::fromUtf8(c.encoder));
    EXPECT_EQ(child<QComboBox>(*form, "ComboModfrq")->currentText(), "60")
        << "the choice stays";
    EXPECT_EQ(child<QComboBox>(*form, "ComboPolp")->count(), 4);
    expectEveryTextGiven(labelTexts(*form, "LMDNImage1"));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, TBaseFormMotorPar1Language,
    testing::Values(sLanguageCase{".ger", LANGUAGE_GERMAN, "Nennstrom", "Geber"},
                    sLanguageCase{".eng", LANGUAGE_ENGLISH, "Rated current", "Encoder"},
                    sLanguageCase{".jpn", LANGUAGE_JAPANESE, "定格電流", "エンコーダ"},
                    sLanguageCase{".chs", LANGUAGE_CHINESE, "额定电流", "编码器"}),
    [](const auto &info) { return std::string(info.param.extension + 1); });

TEST_F(TBaseFormMotorPar1Test, ControlsCarryTheirUserLevelTagsAndHelpNumbers)
{
    const std::pair<const char *, int> tags[] = {
        {"LabelRetedSpeed", 2221}, {"EditRatedSpeed", 2222}, {"LabelURatedSpeed", 2223},
        {"LabelAcc", 2224},        {"EditAcc", 2225},        {"BtnAccWizard", 2226},
        {"LabelUAcc", 2227},       {"LabelDec", 2228},       {"EditDec", 2229},
        {"BtnDecWizard", 2230},    {"LabelUDec", 2231},      {"LabelRatedCurr", 2232},
        {"EditRatedCurr", 2233},   {"LabelURatedCurr", 2234}, {"LabelMaxCurr", 2235},
        {"EditMaxCurr", 2236},     {"LabelUMaxCurr", 2237},  {"LabelI2T", 2238},
        {"EditI2t", 2239},         {"LabelUI2T", 2240},      {"LabelPols", 2241},
        {"ComboPolp", 2242},       {"LabelUPols", 2243},     {"LabelEncoder", 2244},
        {"CbEncoder", 2245},       {"LabelUEncoder", 2246},  {"LabelSlip", 2247},
        {"EditRatedSlip", 2248},   {"LabelUSlip", 2249},     {"LabelRpmOK", 2250},
        {"LabelRpmOKS", 2251},     {"EditRpmOK", 2252},      {"LabelURpmOK", 2253},
        {"LabelRpm0", 2254},       {"LabelRpm0S", 2255},     {"EditRpmNull", 2256},
        {"LabelURpm0", 2257},      {"LabelModFrq", 2258},    {"ComboModfrq", 2259},
        {"LabelUModFrq", 2260},    {"LabelNtcPtc", 2261},    {"EditNtcPtc", 2262},
        {"LabelUNtcPtc", 2263},
    };
    const std::pair<const char *, int> helps[] = {
        {"EditRatedSpeed", 10302}, {"EditAcc", 10303},       {"BtnAccWizard", 10304},
        {"BtnDecWizard", 10304},   {"EditDec", 10305},       {"EditRatedCurr", 10306},
        {"EditMaxCurr", 10307},    {"EditI2t", 10308},       {"ComboPolp", 10309},
        {"CbEncoder", 10310},      {"EditRatedSlip", 10312}, {"EditRpmOK", 10313},
        {"EditRpmNull", 10314},    {"ComboModfrq", 10315},   {"EditNtcPtc", 10316},
    };
    auto form = page();
    for (const auto &[name, tag] : tags) {
        const QWidget *control = child<QWidget>(*form, name);
        if (control) {
            EXPECT_EQ(CUserLevel::tagOf(control), tag) << name;
        }
    }
    for (const auto &[name, help] : helps) {
        const QWidget *control = child<QWidget>(*form, name);
        if (control) {
            EXPECT_EQ(control->property(TBasePageFrame::HELP_CONTEXT_PROPERTY), help) << name;
        }
    }
    EXPECT_EQ(child<QLabel>(*form, "LabelRpmOKS")->text(), "±");
    EXPECT_EQ(child<TKQRealEdit>(*form, "EditRatedSlip")->Digits(), 1);
    for (const char *name : {"EditRatedCurr", "EditMaxCurr", "EditI2t"})
        EXPECT_EQ(child<TKQRealEdit>(*form, name)->Digits(), 2) << name;
}

// Renders the probe for a look; runs only when QVN_SHOT_DIR names a folder.
TEST_F(TBaseFormMotorPar1Test, RenderedForALook)
{
    if (shotDirectory().isEmpty())
        GTEST_SKIP() << "QVN_SHOT_DIR not set";
    for (const char *language : {".ger", ".jpn", ".chs"}) {
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language));
        for (const int active : {0, PROTECTED}) {
            (void)m_data->setData(E_WDU_KNOWHOW_PROTECTION, CEditValue(active));
            auto form = page();
            form->resize(TBasePageFrame::MIN_WIDTH, TBasePageFrame::MIN_HEIGHT);
            form->show();
            const QString name = QStringLiteral("motor_table_%1_%2")
                                     .arg(language + 1, active ? "protected" : "open");
            EXPECT_TRUE(shoot(*form, name));
            form->resize(900, 760);
            EXPECT_TRUE(shoot(*form, name + QStringLiteral("_large")));
        }
    }
}
} // namespace
