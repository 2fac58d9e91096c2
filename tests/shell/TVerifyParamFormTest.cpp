#include "../pages/common/CFakeDeviceOperations.h"
#include "CShellFixture.h"

#include "TVerifyParamForm.h"

#include "CMainFormMessages.h"
#include "EStateStatusBar.h"

#include "CCustomData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTableWidget>

#include <algorithm>
#include <array>

namespace
{
constexpr int CODE_0518 = NSDataConst::E_DEVICE_80_31;
constexpr int CODE_0523 = NSDataConst::E_DEVICE_80_71;
constexpr int CODE_DEV = NSDataConst::E_DEVICE_80_99;

constexpr CWduData FIRST_INPUT_FUNCTION = CWduData(49);
constexpr CMotorData MOTOR_BIT_ARRAY = CMotorData(33);

using sInputs = std::array<int, 8>;
using sMotorBits = std::array<int, 8>;

constexpr sInputs SAFE_INPUTS{5, 2, 3, 4, 0, 0, 0, 0};

struct sBox
{
    EMsgIcon icon;
    unsigned message;
};

struct sVerifyCase
{
    const char *name;
    int logicCode;
    QString dataArticle;
    QString deviceArticle;
    int result;
    QList<int> lines{};          // "Check" indexes
    QList<int> pictures{};
    QList<sBox> boxes{};
    sInputs inputs = SAFE_INPUTS;
    sMotorBits motorBits{};
    int printCode = 3;
    int wduInfosResult = 0;
    int deviceNumberResult = 0;
};

const QList<int> ALL_LINES{0, 1, 3, 2, 5};
const QList<int> ALL_PASSED{0, 0, 0, 0, -1};
} // namespace

// A temporary installation with the catalogue and the window's texts, a data set that the
// case fills, a device without a thread answering the two device reads, and the window. A
// successful information read writes the print code, a device-number read the article.
class TVerifyParamFormTest : public CShellFixture
{
protected:
    void SetUp() override
    {
        CShellFixture::SetUp();
        ASSERT_TRUE(QFile::copy(QStringLiteral(QVN_RESOURCE_DIR "/Ini/Device.xml"),
                                m_base + QStringLiteral("KQ_Ini/Device.xml")));
        ASSERT_NO_FATAL_FAILURE(copyShippedTexts(QStringLiteral("VersionInfo"), txtPath()));
        writeOptions("LangID=1\nLangExt=.eng\n");
        m_data = std::make_unique<CCustomData>(m_level);
        (void)m_data->initDataBase();
        m_device.during = [this]() { _answer(m_device.calls().constLast()); };
        setRunTime(E_RNT_ONLINE, 1);
        setRunTime(E_RNT_CONVERTER_ENABLED, 0);
    }

    void TearDown() override
    {
        m_form.reset();
        m_data.reset();
        CShellFixture::TearDown();
    }

    void prepare(const sVerifyCase &c)
    {
        (void)m_data->setData(E_WDUGL_CODE_ART_NUMBER, CEditValue(c.dataArticle));
        (void)m_data->setData(E_WDU_LOGIC_CODE, CEditValue(c.logicCode));
        for (int input = 0; input < 8; ++input)
            (void)m_data->setData(CWduData(FIRST_INPUT_FUNCTION + input),
                                  CEditValue(c.inputs[input]));
        for (int set = 0; set < 8; ++set)
            (void)m_data->setData(MOTOR_BIT_ARRAY, CEditValue(c.motorBits[set]), set);
        m_case = c;
        m_device.result(QStringLiteral("getWduInfos"), c.wduInfosResult);
        m_device.result(QStringLiteral("getDeviceNumber"), c.deviceNumberResult);
    }

    TVerifyParamForm &makeForm(CqvnDeviceOperations *device)
    {
        m_form = std::make_unique<TVerifyParamForm>(nullptr, device, m_data.get());
        m_form->show();
        return *m_form;
    }

    void setRunTime(ERunTimeData id, int value)
    {
        (void)m_data->setRntData(id, CEditValue(value));
    }


    EUserLevel m_level = 9;
    std::unique_ptr<CCustomData> m_data;
    CFakeDeviceOperations m_device;
    std::unique_ptr<TVerifyParamForm> m_form;

private:
    void _answer(const QString &call)
    {
        if (call == QStringLiteral("getWduInfos") && m_case.wduInfosResult == 0)
            (void)m_data->setData(E_WDU_PRINTCODE, CEditValue(m_case.printCode));
        else if (call == QStringLiteral("getDeviceNumber") && m_case.deviceNumberResult == 0)
            (void)m_data->setData(E_WDU_DEVICE_TYPE, CEditValue(m_case.deviceArticle));
    }

    sVerifyCase m_case{};               // what the device answers
};

class TVerifyParamFormCases : public TVerifyParamFormTest,
                              public testing::WithParamInterface<sVerifyCase>
{
};

TEST_P(TVerifyParamFormCases, ChecksStopAtTheFirstRefusalWithItsMark)
{
    const sVerifyCase &c = GetParam();
    prepare(c);
    TVerifyParamForm &form = makeForm(&m_device);
    EXPECT_EQ(form.verifyAllData(), c.result);

    QStringList lines;
    for (const int check : c.lines)
        lines << form.getFormText(QStringLiteral("Check"), unsigned(check));
    EXPECT_EQ(form.lineTexts(), lines);
    QStringList pictures;
    for (const int picture : c.pictures)
        pictures << QString::number(picture);
    EXPECT_EQ(form.linePictures(), pictures);
    ASSERT_EQ(m_boxes.count(), c.boxes.size());
    for (int index = 0; index < c.boxes.size(); ++index) {
        EXPECT_EQ(m_boxes.boxes().at(index).icon, c.boxes.at(index).icon) << index;
        EXPECT_EQ(m_boxes.boxes().at(index).text,
                  form.getFormText(QStringLiteral("Message"), c.boxes.at(index).message))
            << index;
    }
    EXPECT_TRUE(m_mainForm.messages().isEmpty());
    // a refusal that a box named needs no second box from the main window
    const bool namedByBox = std::any_of(c.boxes.cbegin(), c.boxes.cend(), [](const sBox &box) {
        return box.icon == EMsgIcon::Error;
    });
    EXPECT_EQ(form.refusalShown(), namedByBox ? TVerifyParamForm::ERefusal::Box
                                              : TVerifyParamForm::ERefusal::Unshown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TVerifyParamFormCases,
    testing::Values(
        sVerifyCase{"allPassed", CODE_0518, "047.80.3105A", "047.80.3105A", 0, ALL_LINES,
                    ALL_PASSED, {}},
        sVerifyCase{"suffixIgnored", CODE_0518, "047.80.3105A7", "047.80.3105A1", 0,
                    ALL_LINES, ALL_PASSED, {}},
        sVerifyCase{.name = "infosFail", .logicCode = CODE_0518, .dataArticle = "047.80.3105A",
                    .deviceArticle = "047.80.3105A", .result = 1, .wduInfosResult = 140},
        sVerifyCase{.name = "deviceNumberFails", .logicCode = CODE_0518,
                    .dataArticle = "047.80.3105A", .deviceArticle = "047.80.3105A",
                    .result = 142, .deviceNumberResult = 142},
        sVerifyCase{.name = "deviceNumberFailureLikeAWarning", .logicCode = CODE_0518,
                    .dataArticle = "047.80.3105A", .deviceArticle = "047.80.3105A",
                    .result = 1, .deviceNumberResult = 5},
        sVerifyCase{"otherSeries", CODE_0518, "047.80.3105A", "047.81.3105A", 1, {0}, {1},
                    {{EMsgIcon::Error, 10}}},
        sVerifyCase{"otherGroup", CODE_0518, "047.80.3105A", "048.80.3105A", 1, {0}, {1},
                    {{EMsgIcon::Error, 10}}},
        sVerifyCase{"unreadableDataArticle", CODE_0518, "", "047.80.3105A", 1, {0}, {1},
                    {{EMsgIcon::Error, 10}}},
        sVerifyCase{"otherPowerClass", CODE_0518, "047.80.3105A", "047.80.3107A", 1, {0, 1},
                    {0, 1}, {{EMsgIcon::Error, 11}}},
        sVerifyCase{"powerClassByCase", CODE_0518, "047.80.31DCA", "047.80.31dcA", 0,
                    ALL_LINES, ALL_PASSED, {}},
        sVerifyCase{"developmentDeviceOtherPower", CODE_DEV, "047.80.9905A", "047.80.9907A",
                    0, ALL_LINES, ALL_PASSED, {}},
        sVerifyCase{"developmentDeviceOtherLetter", CODE_DEV, "047.80.9905A", "047.80.9905B",
                    1, {0, 1, 3}, {0, 0, 1}, {{EMsgIcon::Error, 13}}},
        sVerifyCase{"letterOnOneSideOnly", CODE_0518, "047.80.3105", "047.80.3105X", 1,
                    {0, 1, 3}, {0, 0, 1}, {{EMsgIcon::Error, 13}}},
        sVerifyCase{"noLetterOnBothSides", CODE_0518, "047.80.3105", "047.80.3105", 0,
                    ALL_LINES, ALL_PASSED, {}},
        sVerifyCase{"inputClash", CODE_0523, "047.80.7105A", "047.80.7105A", 1, {0, 1, 3},
                    {0, 0, 1}, {{EMsgIcon::Error, 15}}, {5, 1, 1, 0, 0, 0, 0, 0}},
        sVerifyCase{"noSafetyInput", CODE_0523, "047.80.7105A", "047.80.7105A", 1, {0, 1, 3},
                    {0, 0, 1}, {{EMsgIcon::Error, 15}}, {2, 3, 4, 0, 0, 0, 0, 0}},
        sVerifyCase{"type72NeedsNoSafetyInput", CODE_0523, "047.80.7205A", "047.80.7205A", 0,
                    ALL_LINES, ALL_PASSED, {}, {0, 0, 0, 0, 0, 0, 0, 0}},
        sVerifyCase{"hardwareWarningOnce", CODE_0523, "047.80.7105A", "047.80.7105A", 5,
                    {0, 1, 3, 2}, {0, 0, 0, 3}, {{EMsgIcon::Information, 14}}, SAFE_INPUTS,
                    {0, 0, 1, 0, 0, 1, 0, 0}},
        sVerifyCase{"hardwareBitPresent", CODE_0523, "047.80.7105A", "047.80.7105A", 0,
                    ALL_LINES, ALL_PASSED, {}, SAFE_INPUTS, {0x41, 0, 0, 0, 0, 0, 0, 0}},
        sVerifyCase{.name = "hardwareOnPrintCode5", .logicCode = CODE_0523,
                    .dataArticle = "047.80.7105A", .deviceArticle = "047.80.7105A", .result = 0,
                    .lines = ALL_LINES, .pictures = ALL_PASSED,
                    .motorBits = {1, 1, 0, 0, 0, 0, 0, 0}, .printCode = 5},
        sVerifyCase{"otherTypeSkipsInputsAndHardware", CODE_0518, "047.80.3105A",
                    "047.80.3105A", 0, ALL_LINES, ALL_PASSED, {}, {1, 1, 0, 0, 0, 0, 0, 0},
                    {1, 1, 1, 1, 1, 1, 1, 1}}),
    [](const auto &info) { return std::string(info.param.name); });

struct sRefusalCase
{
    const char *name;
    bool withDevice;
    int online;
    int converter;
    int statusText;
};

class TVerifyParamFormDeviceState : public TVerifyParamFormTest,
                                    public testing::WithParamInterface<sRefusalCase>
{
};

TEST_P(TVerifyParamFormDeviceState, RefusesWithTheStatusTextOfReadingAndSending)
{
    const sRefusalCase &c = GetParam();
    prepare({"", CODE_0518, "047.80.3105A", "047.80.3105A", 0, {}, {}, {}});
    setRunTime(E_RNT_ONLINE, c.online);
    setRunTime(E_RNT_CONVERTER_ENABLED, c.converter);
    TVerifyParamForm &form = makeForm(c.withDevice ? &m_device : nullptr);
    EXPECT_EQ(form.verifyAllData(), 1);
    const CMainFormRecorder::sMessage status{
        CMainFormMessages::WM_STATUS_TEXT, c.statusText,
        CMainFormMessages::statusLParam(E_STATE_ERROR, true)};
    EXPECT_EQ(m_mainForm.messages(), QList<CMainFormRecorder::sMessage>{status});
    EXPECT_TRUE(form.lineTexts().isEmpty());
    EXPECT_TRUE(m_device.calls().isEmpty()) << m_device.calls().join(u' ').toStdString();
    EXPECT_EQ(m_boxes.count(), 0);
    EXPECT_EQ(form.refusalShown(), TVerifyParamForm::ERefusal::StatusText);
}

INSTANTIATE_TEST_SUITE_P(States, TVerifyParamFormDeviceState,
                         testing::Values(sRefusalCase{"offline", true, 0, 0, 8},
                                         sRefusalCase{"offlineConverterOn", true, 0, 1, 8},
                                         sRefusalCase{"converterOn", true, 1, 1, 40},
                                         sRefusalCase{"noPollingThread", false, 1, 0, 8}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(TVerifyParamFormTest, GridFollowsTheLastLineWithoutScrollBars)
{
    prepare({"", CODE_0518, "047.80.3105A", "047.80.3105A", 0, {}, {}, {}});
    TVerifyParamForm &form = makeForm(&m_device);
    EXPECT_EQ(form.grid()->rowCount(), 1);
    ASSERT_EQ(form.verifyAllData(), 0);
    EXPECT_EQ(form.grid()->rowCount(), 5);
    EXPECT_EQ(form.grid()->currentRow(), 4);
    EXPECT_EQ(form.grid()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(form.size(), QSize(TVerifyParamForm::CLIENT_WIDTH,
                                 TVerifyParamForm::CLIENT_HEIGHT));
    shoot(*m_form, "verify-passed");
}

TEST_F(TVerifyParamFormTest, PaintedCellsShowTheLineTextAndItsPicture)
{
    prepare({"", CODE_0518, "047.80.3105A", "047.80.3107A", 0, {}, {}, {}});
    TVerifyParamForm &form = makeForm(&m_device);
    ASSERT_EQ(form.verifyAllData(), 1);
    shoot(*m_form, "verify-refused");
    const QImage image = form.grab().toImage();
    // the refusal mark of the second line: red in the middle of its picture cell
    const QColor mark = image.pixelColor(TVerifyParamForm::TEXT_COLUMN_WIDTH + 8,
                                         TVerifyParamForm::ROW_HEIGHT + 4);
    EXPECT_GT(mark.red(), 150);
    EXPECT_LT(mark.green(), 100);
    // navy text somewhere in the first line's text cell
    bool navy = false;
    for (int x = 4; x < TVerifyParamForm::TEXT_COLUMN_WIDTH && !navy; ++x) {
        for (int y = 2; y < TVerifyParamForm::ROW_HEIGHT && !navy; ++y) {
            const QColor pixel = image.pixelColor(x, y);
            navy = pixel.blue() > 60 && pixel.red() < 60 && pixel.green() < 60;
        }
    }
    EXPECT_TRUE(navy);
}

TEST_F(TVerifyParamFormTest, MissingTextsShowThePlaceholderAndTheChecksGoOn)
{
    removeTextFiles(QStringLiteral("VersionInfo"));
    prepare({"", CODE_0518, "047.80.3105A", "047.80.3105A", 0, {}, {}, {}});
    TVerifyParamForm &form = makeForm(&m_device);
    EXPECT_EQ(form.verifyAllData(), 0);
    ASSERT_EQ(form.lineTexts().size(), 5);
    EXPECT_TRUE(form.lineTexts().first().startsWith(QStringLiteral("<#")))
        << form.lineTexts().first().toStdString();
}

TEST_F(TVerifyParamFormTest, WindowTextsFollowTheOptionLanguage)
{
    writeOptions("LangID=0\nLangExt=.ger\n");
    prepare({"", CODE_0518, "047.80.3105A", "047.80.3105A", 0, {}, {}, {}});
    TVerifyParamForm &form = makeForm(&m_device);
    ASSERT_EQ(form.verifyAllData(), 0);
    EXPECT_EQ(form.lineTexts().last(), QStringLiteral("Alle Prüfungen bestanden"));
}
