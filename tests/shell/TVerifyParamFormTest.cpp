/*
 * Runs the check of a data set against a connected device and compares its lines, pictures,
 * message boxes and result. A test calls prepare() to fill the data set and the device's replies,
 * then makeForm(), then verifyAllData() on the window. While the window reads, the fake device
 * calls back into the fixture, which puts the print code or article of the current case into the
 * device's identity. Refusals over the connection are expected as a status text to the main
 * window, refusals by a check as a box.
 */
#include "CFakeDeviceOperations.h"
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

// The first of eight consecutive ids: input 0 is 49 and input 7 is 56.
constexpr CWduData FIRST_INPUT_FUNCTION = CWduData(49);
// One id for all motor sets; the set number is passed separately as an index.
constexpr CMotorData MOTOR_BIT_ARRAY = CMotorData(33);

using sInputs = std::array<int, 8>;
using sMotorBits = std::array<int, 8>;

// Passes the input check: no function other than 0 appears twice, and 5 is among them. In the
// cases below {5, 1, 1} is refused for the repeated 1 and {2, 3, 4} for the lack of a 5.
constexpr sInputs SAFE_INPUTS{5, 2, 3, 4, 0, 0, 0, 0};

struct sBox
{
    EMsgIcon icon;
    unsigned message;
};

// The defaults describe a device that answers both reads, suitable inputs and no motor bits, so a
// case names only what differs. The order of the fields matters too, because some tests fill the
// first eight by position.
struct sVerifyCase
{
    const char *name;
    int logicCode;
    // The two articles are compared in steps. Against 047.80.3105A, 047.81 or 048.80 fails at the
    // first line, 3107 at the second and another letter at the third. Digits after the letter do
    // not count, so 3105A7 matches 3105A1.
    QString dataArticle;
    QString deviceArticle;
    // 0 is passed, 1 refused and 5 passed with a warning. A failed device number read returns its
    // own code, such as 142, except that 5 becomes 1 because it would read as the warning.
    int result;
    QList<int> lines{};          // "Check" indexes
    // One picture for each line: 0 for a passed check, 1 for a refusal, 3 for a warning and -1 for
    // the closing line.
    QList<int> pictures{};
    QList<sBox> boxes{};
    sInputs inputs = SAFE_INPUTS;
    // With the default print code, a 1 in any set brings the hardware warning, and two such sets
    // still bring just one box. 0x41 is 0x40 | 0x01 and passes, because the higher bit is there
    // too.
    sMotorBits motorBits{};
    // The hardware warning depends on it: the same motor bits that warn with 3 pass with 5.
    int printCode = 3;
    // 0 lets the read succeed. Any other value is returned by the fake device, and its identity is
    // then left as it was.
    int wduInfosResult = 0;
    int deviceNumberResult = 0;
};

// The order in which the lines appear, which is not the order of the text numbers. Text 5 closes
// the list once the checks have passed.
const QList<int> ALL_LINES{0, 1, 3, 2, 5};
const QList<int> ALL_PASSED{0, 0, 0, 0, -1};
} // namespace

// A temporary installation with the catalogue and the window's texts, a data set that the
// case fills, a device without a thread answering the two device reads, and the window. A
// successful information read gives the connected device's print code, a device-number read
// its article.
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
        // Runs during a device call and takes the last logged call as the one to answer, so the
        // call has to be in the log before this runs.
        m_device.during = [this]() { _answer(m_device.calls().constLast()); };
        // Online with the converter not enabled is the state in which the checks may start; the
        // device state tests change one or both values.
        setRunTime(E_RNT_ONLINE, 1);
        setRunTime(E_RNT_CONVERTER_ENABLED, 0);
    }

    void TearDown() override
    {
        // The window was given a plain pointer to the data set, so it has to go first.
        m_form.reset();
        m_data.reset();
        CShellFixture::TearDown();
    }

    // Call it before verifyAllData(): it fills the data set and also stores the case that the fake
    // device answers from.
    void prepare(const sVerifyCase &c)
    {
        (void)m_data->setData(E_WDUGL_CODE_ART_NUMBER, CEditValue(c.dataArticle));
        (void)m_data->setData(E_WDU_LOGIC_CODE, CEditValue(c.logicCode));
        // The eight inputs are separate ids, while the motor bits below are one id with eight
        // indexes.
        for (int input = 0; input < 8; ++input)
            (void)m_data->setData(CWduData(FIRST_INPUT_FUNCTION + input),
                                  CEditValue(c.inputs[input]));
        for (int set = 0; set < 8; ++set)
            (void)m_data->setData(MOTOR_BIT_ARRAY, CEditValue(c.motorBits[set]), set);
        m_case = c;
        m_device.result(QStringLiteral("getWduInfos"), c.wduInfosResult);
        m_device.result(QStringLiteral("getDeviceNumber"), c.deviceNumberResult);
    }

    // The reference stays valid until the next call or TearDown, as the fixture owns the window. A
    // null device gives a window without a connection.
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
    // Declared after the data set and the device, so it is destroyed before both even if TearDown
    // did not release it.
    std::unique_ptr<TVerifyParamForm> m_form;

private:
    // Fills the identity only for a read that is meant to succeed. A failing read leaves the old
    // value, so a check that went on regardless would not find the article of the case.
    void _answer(const QString &call)
    {
        if (call == QStringLiteral("getWduInfos") && m_case.wduInfosResult == 0)
            m_device.identity.setValue(E_WDU_PRINTCODE, CEditValue(m_case.printCode));
        else if (call == QStringLiteral("getDeviceNumber") && m_case.deviceNumberResult == 0)
            m_device.identity.setValue(E_WDU_DEVICE_TYPE, CEditValue(m_case.deviceArticle));
    }

    // A copy, so that the answers do not depend on the lifetime of the object given to prepare().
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
    // The expected lines are fetched from the window by number, so the cases do not depend on the
    // wording of the text file.
    for (const int check : c.lines)
        lines << form.getFormText(QStringLiteral("Check"), unsigned(check));
    EXPECT_EQ(form.lineTexts(), lines);
    QStringList pictures;
    for (const int picture : c.pictures)
        pictures << QString::number(picture);
    EXPECT_EQ(form.linePictures(), pictures);
    // Fatal, because the loop below reads both lists by the same index.
    ASSERT_EQ(m_boxes.count(), c.boxes.size());
    for (int index = 0; index < c.boxes.size(); ++index) {
        EXPECT_EQ(m_boxes.boxes().at(index).icon, c.boxes.at(index).icon) << index;
        EXPECT_EQ(m_boxes.boxes().at(index).text,
                  form.getFormText(QStringLiteral("Message"), c.boxes.at(index).message))
            << index;
    }
    // With the device connected, the main window gets no status text, whether the checks pass or
    // refuse.
    EXPECT_TRUE(m_mainForm.messages().isEmpty());
    // a refusal that a box named needs no second box from the main window
    const bool namedByBox = std::any_of(c.boxes.cbegin(), c.boxes.cend(), [](const sBox &box) {
        // Only an error box counts as having named a refusal. The hardware warning uses an
        // information box, and a failed read shows none, so both are expected as Unshown, like a
        // pass.
        return box.icon == EMsgIcon::Error;
    });
    EXPECT_EQ(form.refusalShown(), namedByBox ? TVerifyParamForm::ERefusal::Box
                                              : TVerifyParamForm::ERefusal::Unshown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TVerifyParamFormCases,
    testing::Values(
        sVerifyCase{.name = "allPassed", .logicCode = CODE_0518, .dataArticle = "047.80.3105A",
                    .deviceArticle = "047.80.3105A", .result = 0, .lines = ALL_LINES,
                    .pictures = ALL_PASSED, .boxes = {}},
        sVerifyCase{.name = "suffixIgnored", .logicCode = CODE_0518,
                    .dataArticle = "047.80.3105A7", .deviceArticle = "047.80.3105A1", .result = 0,
                    .lines = ALL_LINES, .pictures = ALL_PASSED, .boxes = {}},
        sVerifyCase{.name = "infosFail", .logicCode = CODE_0518, .dataArticle = "047.80.3105A",
                    .deviceArticle = "047.80.3105A", .result = 1, .wduInfosResult = 140},
        sVerifyCase{.name = "deviceNumberFails", .logicCode = CODE_0518,
                    .dataArticle = "047.80.3105A", .deviceArticle = "047.80.3105A",
                    .result = 142, .deviceNumberResult = 142},
        sVerifyCase{.name = "deviceNumberFailureLikeAWarning", .logicCode = CODE_0518,
                    .dataArticle = "047.80.3105A", .deviceArticle = "047.80.3105A",
                    .result = 1, .deviceNumberResult = 5},
        sVerifyCase{.name = "otherSeries", .logicCode = CODE_0518, .dataArticle = "047.80.3105A",
                    .deviceArticle = "047.81.3105A", .result = 1, .lines = {0}, .pictures = {1},
                    .boxes = {{EMsgIcon::Error, 10}}},
        sVerifyCase{.name = "otherGroup", .logicCode = CODE_0518, .dataArticle = "047.80.3105A",
                    .deviceArticle = "048.80.3105A", .result = 1, .lines = {0}, .pictures = {1},
                    .boxes = {{EMsgIcon::Error, 10}}},
        sVerifyCase{.name = "unreadableDataArticle", .logicCode = CODE_0518, .dataArticle = "",
                    .deviceArticle = "047.80.3105A", .result = 1, .lines = {0}, .pictures = {1},
                    .boxes = {{EMsgIcon::Error, 10}}},
        sVerifyCase{.name = "otherPowerClass", .logicCode = CODE_0518,
                    .dataArticle = "047.80.3105A", .deviceArticle = "047.80.3107A", .result = 1,
                    .lines = {0, 1}, .pictures = {0, 1}, .boxes = {{EMsgIcon::Error, 11}}},
        sVerifyCase{.name = "powerClassByCase", .logicCode = CODE_0518,
                    .dataArticle = "047.80.31DCA", .deviceArticle = "047.80.31dcA", .result = 0,
                    .lines = ALL_LINES, .pictures = ALL_PASSED, .boxes = {}},
        sVerifyCase{.name = "developmentDeviceOtherPower", .logicCode = CODE_DEV,
                    .dataArticle = "047.80.9905A", .deviceArticle = "047.80.9907A", .result = 0,
                    .lines = ALL_LINES, .pictures = ALL_PASSED, .boxes = {}},
        sVerifyCase{.name = "developmentDeviceOtherLetter", .logicCode = CODE_DEV,
                    .dataArticle = "047.80.9905A", .deviceArticle = "047.80.9905B", .result = 1,
                    .lines = {0, 1, 3}, .pictures = {0, 0, 1}, .boxes = {{EMsgIcon::Error, 13}}},
        sVerifyCase{.name = "letterOnOneSideOnly", .logicCode = CODE_0518,
                    .dataArticle = "047.80.3105", .deviceArticle = "047.80.3105X", .result = 1,
                    .lines = {0, 1, 3}, .pictures = {0, 0, 1}, .boxes = {{EMsgIcon::Error, 13}}},
        sVerifyCase{.name = "noLetterOnBothSides", .logicCode = CODE_0518,
                    .dataArticle = "047.80.3105", .deviceArticle = "047.80.3105", .result = 0,
                    .lines = ALL_LINES, .pictures = ALL_PASSED, .boxes = {}},
        sVerifyCase{.name = "inputClash", .logicCode = CODE_0523, .dataArticle = "047.80.7105A",
                    .deviceArticle = "047.80.7105A", .result = 1, .lines = {0, 1, 3},
                    .pictures = {0, 0, 1}, .boxes = {{EMsgIcon::Error, 15}},
                    .inputs = {5, 1, 1, 0, 0, 0, 0, 0}},
        sVerifyCase{.name = "noSafetyInput", .logicCode = CODE_0523, .dataArticle = "047.80.7105A",
                    .deviceArticle = "047.80.7105A", .result = 1, .lines = {0, 1, 3},
                    .pictures = {0, 0, 1}, .boxes = {{EMsgIcon::Error, 15}},
                    .inputs = {2, 3, 4, 0, 0, 0, 0, 0}},
        sVerifyCase{.name = "type72NeedsNoSafetyInput", .logicCode = CODE_0523,
                    .dataArticle = "047.80.7205A", .deviceArticle = "047.80.7205A", .result = 0,
                    .lines = ALL_LINES, .pictures = ALL_PASSED, .boxes = {},
                    .inputs = {0, 0, 0, 0, 0, 0, 0, 0}},
        sVerifyCase{.name = "hardwareWarningOnce", .logicCode = CODE_0523,
                    .dataArticle = "047.80.7105A", .deviceArticle = "047.80.7105A", .result = 5,
                    .lines = {0, 1, 3, 2}, .pictures = {0, 0, 0, 3},
                    .boxes = {{EMsgIcon::Information, 14}}, .inputs = SAFE_INPUTS,
                    .motorBits = {0, 0, 1, 0, 0, 1, 0, 0}},
        sVerifyCase{.name = "hardwareBitPresent", .logicCode = CODE_0523,
                    .dataArticle = "047.80.7105A", .deviceArticle = "047.80.7105A", .result = 0,
                    .lines = ALL_LINES, .pictures = ALL_PASSED, .boxes = {}, .inputs = SAFE_INPUTS,
                    .motorBits = {0x41, 0, 0, 0, 0, 0, 0, 0}},
        sVerifyCase{.name = "hardwareOnPrintCode5", .logicCode = CODE_0523,
                    .dataArticle = "047.80.7105A", .deviceArticle = "047.80.7105A", .result = 0,
                    .lines = ALL_LINES, .pictures = ALL_PASSED,
                    .motorBits = {1, 1, 0, 0, 0, 0, 0, 0}, .printCode = 5},
        sVerifyCase{.name = "otherTypeSkipsInputsAndHardware", .logicCode = CODE_0518,
                    .dataArticle = "047.80.3105A", .deviceArticle = "047.80.3105A", .result = 0,
                    .lines = ALL_LINES, .pictures = ALL_PASSED, .boxes = {},
                    .inputs = {1, 1, 0, 0, 0, 0, 0, 0}, .motorBits = {1, 1, 1, 1, 1, 1, 1, 1}}),
    [](const auto &info) { return std::string(info.param.name); });

// A state of the connection in which the checks must not start, with the number of the status text
// that tells why.
struct sRefusalCase
{
    const char *name;
    bool withDevice;
    int online;
    int converter;
    // 8 when there is no device or it is offline, 40 when the converter is enabled. Offline wins
    // if both apply, as offlineConverterOn shows.
    int statusText;
};

class TVerifyParamFormDeviceState : public TVerifyParamFormTest,
                                    public testing::WithParamInterface<sRefusalCase>
{
};

TEST_P(TVerifyParamFormDeviceState, RefusesWithTheStatusTextOfReadingAndSending)
{
    const sRefusalCase &c = GetParam();
    // Articles and inputs would pass the checks, so the refusal can only come from the connection
    // state. The fields are filled by position: name, logic code, both articles, result and three
    // empty lists.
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
    // The refusal has to come before the first read; the log must be empty, and a failure prints
    // what was called.
    EXPECT_TRUE(m_device.calls().isEmpty()) << m_device.calls().join(u' ').toStdString();
    EXPECT_EQ(m_boxes.count(), 0);
    EXPECT_EQ(form.refusalShown(), TVerifyParamForm::ERefusal::StatusText);
}

INSTANTIATE_TEST_SUITE_P(States, TVerifyParamFormDeviceState, testing::Values(
    sRefusalCase{.name = "offline", .withDevice = true, .online = 0, .converter = 0,
                 .statusText = 8},
    sRefusalCase{.name = "offlineConverterOn", .withDevice = true, .online = 0, .converter = 1,
                 .statusText = 8},
    sRefusalCase{.name = "converterOn", .withDevice = true, .online = 1, .converter = 1,
                 .statusText = 40},
    sRefusalCase{.name = "noPollingThread", .withDevice = false, .online = 1, .converter = 0,
                 .statusText = 8}),
    [](const auto &info) { return std::string(info.param.name); });

// No status exchange may come between the two reads the checks rely on.
TEST_F(TVerifyParamFormTest, BothDeviceReadsRunInOneSection)
{
    // The case passes, so verifyAllData() gets through both reads.
    prepare({"", CODE_0518, "047.80.3105A", "047.80.3105A", 0, {}, {}, {}});
    TVerifyParamForm &form = makeForm(&m_device);
    ASSERT_EQ(form.verifyAllData(), 0);
    const QStringList reads{QStringLiteral("getWduInfos"), QStringLiteral("getDeviceNumber")};
    EXPECT_EQ(m_device.calls(), reads);
    // Equal lists mean that no read ran outside a section, and the count of 1 below rules out a
    // separate section for each read.
    EXPECT_EQ(m_device.exclusiveCalls(), reads);
    EXPECT_EQ(m_device.sections(), 1);
}

TEST_F(TVerifyParamFormTest, GridFollowsTheLastLineWithoutScrollBars)
{
    prepare({"", CODE_0518, "047.80.3105A", "047.80.3105A", 0, {}, {}, {}});
    TVerifyParamForm &form = makeForm(&m_device);
    // The grid already has one row before the first line is written, so five lines end at row
    // count 5 and not 6.
    EXPECT_EQ(form.grid()->rowCount(), 1);
    ASSERT_EQ(form.verifyAllData(), 0);
    EXPECT_EQ(form.grid()->rowCount(), 5);
    // Rows count from 0, so the fifth line is row 4.
    EXPECT_EQ(form.grid()->currentRow(), 4);
    EXPECT_EQ(form.grid()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(form.size(), QSize(TVerifyParamForm::CLIENT_WIDTH,
                                 TVerifyParamForm::CLIENT_HEIGHT));
    shoot(*m_form, "V2-verify-passed");
}

TEST_F(TVerifyParamFormTest, PaintedCellsShowTheLineTextAndItsPicture)
{
    // 3105 against 3107 fails at the power class, so the first line has passed and the second
    // carries the refusal mark.
    prepare({"", CODE_0518, "047.80.3105A", "047.80.3107A", 0, {}, {}, {}});
    TVerifyParamForm &form = makeForm(&m_device);
    ASSERT_EQ(form.verifyAllData(), 1);
    shoot(*m_form, "V2-verify-refused");
    const QImage image = form.grab().toImage();
    // the refusal mark of the second line: red in the middle of its picture cell
    const QColor mark = image.pixelColor(TVerifyParamForm::TEXT_COLUMN_WIDTH + 8,
                                         TVerifyParamForm::ROW_HEIGHT + 4);
    // Limits in place of an exact colour leave room for shading at the edges of the mark.
    EXPECT_GT(mark.red(), 150);
    EXPECT_LT(mark.green(), 100);
    // navy text somewhere in the first line's text cell
    bool navy = false;
    // Both loops test navy, so the search ends at the first hit.
    for (int x = 4; x < TVerifyParamForm::TEXT_COLUMN_WIDTH && !navy; ++x) {
        for (int y = 2; y < TVerifyParamForm::ROW_HEIGHT && !navy; ++y) {
            const QColor pixel = image.pixelColor(x, y);
            // A pixel of (0, 0, 128) counts, while white fails on red and green and black fails on
            // blue.
            navy = pixel.blue() > 60 && pixel.red() < 60 && pixel.green() < 60;
        }
    }
    EXPECT_TRUE(navy);
}

TEST_F(TVerifyParamFormTest, MissingTextsShowThePlaceholderAndTheChecksGoOn)
{
    // Removed before the window is made, which then has no text to show.
    removeTextFiles(QStringLiteral("VersionInfo"));
    prepare({"", CODE_0518, "047.80.3105A", "047.80.3105A", 0, {}, {}, {}});
    TVerifyParamForm &form = makeForm(&m_device);
    EXPECT_EQ(form.verifyAllData(), 0);
    // Fatal, because first() below needs a list that is not empty. The five lines show that no
    // check was skipped for lack of texts.
    ASSERT_EQ(form.lineTexts().size(), 5);
    EXPECT_TRUE(form.lineTexts().first().startsWith(QStringLiteral("<#")))
        << form.lineTexts().first().toStdString();
}

TEST_F(TVerifyParamFormTest, WindowTextsFollowTheOptionLanguage)
{
    // Replaces the English setting from SetUp and has to come before the window is made.
    writeOptions("LangID=0\nLangExt=.ger\n");
    prepare({"", CODE_0518, "047.80.3105A", "047.80.3105A", 0, {}, {}, {}});
    TVerifyParamForm &form = makeForm(&m_device);
    ASSERT_EQ(form.verifyAllData(), 0);
    // The last line is the closing one, number 5 of the check texts, which is reached only when
    // the checks pass.
    EXPECT_EQ(form.lineTexts().last(), QStringLiteral("Alle Prüfungen bestanden"));
}
