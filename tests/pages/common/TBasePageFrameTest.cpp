/*
 * Checks the page frame: the shared frame suite, the gate that lets one device operation run at a
 * time, the line of a page with nothing to show, the report lines and their number format, and the
 * loading of pictures. In the gate tests a call goes through the page to a fake device, whose
 * during hook looks at the gate or calls again from inside the exchange. A refusal because of
 * another operation must reach the main form recorder as a status text and must not open a message
 * box. The report tests send lines through the HTML and print code and compare what comes out.
 */
#include "TPageFrameCopyTests.h"

#include "CFakeDeviceOperations.h"

#include "CDeviceOperationScope.h"

#include "../../utilities/CFakePrinterDevice.h"
#include "../../utilities/CSuppliedReportTexts.h"
#include "CHtmlFile.h"
#include "CPrint.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <optional>

namespace
{
struct sPageFrame
{
    using Page = TBasePageFrame;
    static constexpr EKeyHandler KEY_HANDLER = EKeyHandler::None;
    static constexpr bool DOUBLE_BUFFERING = false;
    static constexpr bool FONT_CHARSET = true;
};
} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Frame, PageFrameCopy, sPageFrame);

namespace
{
// What one refusal sends to the main form. Whole messages are compared, so the state and the flag
// packed into the last value must match too.
const CMainFormRecorder::sMessage OPERATION_RUNNING_TEXT = {
    CMainFormMessages::WM_STATUS_TEXT, TBasePageFrame::STATUS_OPERATION_RUNNING,
    CMainFormMessages::statusLParam(E_STATE_IDLE, true)};

// Sends the command without data. The fake lists it together with the command's number, as
// "setDeviceData 5".
int sendStop(CqvnDeviceOperations &device)
{
    return device.setDeviceData(CMD_STOP, QByteArrayView());
}

// A refusal and a failing command both give the result 1 in these cases; only called and
// statusText tell them apart.
struct sDeviceCallCase
{
    const char *name;
    bool otherOperationRuns;        ///< the main window's read, say
    bool withDevice;
    int deviceResult;
    int result;
    bool called;
    bool statusText;
};

class TBasePageFrameDeviceCall : public CPageFormFixture,
                                 public testing::WithParamInterface<sDeviceCallCase>
{
};

TEST_P(TBasePageFrameDeviceCall, RunsOnlyWhenNoOtherOperationRunsAndNeverShowsABox)
{
    const sDeviceCallCase &c = GetParam();
    TBasePageFrame page(nullptr);
    CFakeDeviceOperations device;
    device.result(QStringLiteral("setDeviceData"), c.deviceResult);
    // Optional, so that the other operation can start by the case's choice and end before the last
    // check of the test.
    std::optional<CDeviceOperationScope> other;
    if (c.otherOperationRuns)
        other.emplace();
    bool markedDuringCall = false;
    // Runs inside the device call. Without a call the flag stays false, so the check against
    // c.called covers both the call and the mark set around it.
    device.during = [&markedDuringCall] {
        markedDuringCall = CDeviceOperationScope::isRunning();
    };

    EXPECT_EQ(page.runDeviceOperation(c.withDevice ? &device : nullptr, sendStop), c.result);
    EXPECT_EQ(device.calls(), c.called ? QStringList{"setDeviceData 5"} : QStringList());
    EXPECT_EQ(markedDuringCall, c.called);
    const QList<CMainFormRecorder::sMessage> texts =
        c.statusText ? QList{OPERATION_RUNNING_TEXT} : QList<CMainFormRecorder::sMessage>();
    EXPECT_EQ(m_mainForm.messages(), texts);
    EXPECT_EQ(m_boxes.count(), 0);
    // With the other operation ended the gate must be free, which also shows that the page gave up
    // its own mark after a failing call.
    other.reset();
    EXPECT_FALSE(CDeviceOperationScope::isRunning());
}

// Without a device the result is 1 and no status text is sent, even while another operation runs:
// a missing device is not reported as a running operation.
INSTANTIATE_TEST_SUITE_P(Cases, TBasePageFrameDeviceCall, testing::Values(
    sDeviceCallCase{.name = "free", .otherOperationRuns = false, .withDevice = true,
                    .deviceResult = 0, .result = 0, .called = true, .statusText = false},
    sDeviceCallCase{.name = "failingCommand", .otherOperationRuns = false, .withDevice = true,
                    .deviceResult = 1, .result = 1, .called = true, .statusText = false},
    sDeviceCallCase{.name = "duringAnotherOperation", .otherOperationRuns = true,
                    .withDevice = true, .deviceResult = 0, .result = 1, .called = false,
                    .statusText = true},
    sDeviceCallCase{.name = "noDevice", .otherOperationRuns = false, .withDevice = false,
                    .deviceResult = 0, .result = 1, .called = false, .statusText = false},
    sDeviceCallCase{.name = "noDeviceDuringAnotherOperation", .otherOperationRuns = true,
                    .withDevice = false, .deviceResult = 0, .result = 1, .called = false,
                    .statusText = false}),
    [](const auto &info) { return std::string(info.param.name); });

using TBasePageFrameTest = CPageFormFixture;

TEST_F(TBasePageFrameTest, CallOfAnotherPageInsideARunningCallIsRefusedWithOneStatusText)
{
    // Two pages, because the gate is common to all of them: a call of one page has to keep out the
    // other.
    TBasePageFrame speedPage(nullptr);
    TBasePageFrame errorListPage(nullptr);
    CFakeDeviceOperations device;
    QList<int> innerResults;
    device.during = [&] {
        // The hook runs for each device call. This guard keeps later calls from starting inner
        // ones of their own, which could nest without end if the gate let them through.
        if (device.calls().size() > 1)
            return;
        // Two attempts, each of which must be refused and send its own status text, so two
        // messages are expected below and no second entry in the device's calls.
        for (int click = 0; click < 2; ++click) {
            innerResults.append(errorListPage.runDeviceOperation(
                &device, [](CqvnDeviceOperations &inner) { return inner.getWduInfos(); }));
        }
    };

    EXPECT_EQ(speedPage.runDeviceOperation(&device, sendStop), 0);
    EXPECT_EQ(device.calls(), QStringList{"setDeviceData 5"});
    EXPECT_EQ(innerResults, (QList<int>{TBasePageFrame::OPERATION_REFUSED,
                                        TBasePageFrame::OPERATION_REFUSED}));
    EXPECT_EQ(m_mainForm.messages(), (QList{OPERATION_RUNNING_TEXT, OPERATION_RUNNING_TEXT}));
    EXPECT_EQ(m_boxes.count(), 0);

    // The page that was refused gets through as soon as the outer call has returned; a refusal
    // leaves nothing behind that blocks it.
    EXPECT_EQ(errorListPage.runDeviceOperation(
                  &device, [](CqvnDeviceOperations &again) { return again.getWduInfos(); }),
              0);
    EXPECT_EQ(device.calls(), (QStringList{"setDeviceData 5", "getWduInfos"}));
}

// A batch is one device operation at the gate, its calls in one section that holds the link.
TEST_F(TBasePageFrameTest, BatchRunsItsCallsInOneHeldSectionOrIsRefusedWhole)
{
    TBasePageFrame page(nullptr);
    CFakeDeviceOperations device;
    QList<bool> marked;
    device.during = [&marked] { marked.append(CDeviceOperationScope::isRunning()); };
    // The second call is made only when the first returns 0, and its result is then the result of
    // the batch. The list of two calls below thus also shows that the first one succeeded.
    const auto readBoth = [](CqvnDeviceOperations &operations) {
        return operations.getWduInfos() != 0 ? 1 : operations.getDeviceNumber();
    };

    EXPECT_EQ(page.runDeviceBatch(&device, readBoth), 0);
    const QStringList both{"getWduInfos", "getDeviceNumber"};
    EXPECT_EQ(device.calls(), both);
    // The same two calls in the same order as in calls(): neither was made outside the held
    // section.
    EXPECT_EQ(device.exclusiveCalls(), both);
    EXPECT_EQ(marked, (QList<bool>{true, true}));
    {
        const CDeviceOperationScope other;
        EXPECT_EQ(page.runDeviceBatch(&device, readBoth), TBasePageFrame::OPERATION_REFUSED);
    }
    EXPECT_EQ(page.runDeviceBatch(nullptr, readBoth), TBasePageFrame::OPERATION_REFUSED);
    EXPECT_EQ(device.calls(), both) << "a refused batch makes no call";
    // Two batches were refused but only one text was sent: the batch without a device is refused
    // silently.
    EXPECT_EQ(m_mainForm.messages(), QList{OPERATION_RUNNING_TEXT});
    EXPECT_EQ(m_boxes.count(), 0);
}

// A converter question that cannot run because another operation runs never reads as "go on".
TEST_F(TBasePageFrameTest, ARefusedConverterQuestionCancels)
{
    TBasePageFrame page(nullptr);
    CFakeDeviceOperations device;
    // Nothing is set on the fake yet; its plain answer already means to go on.
    EXPECT_EQ(page.askConverterState(&device), CqvnDeviceOperations::CONVERTER_GO_ON);
    device.result(QStringLiteral("askForConverterState"), CqvnDeviceOperations::CONVERTER_STILL_ON);
    EXPECT_EQ(page.askConverterState(&device), CqvnDeviceOperations::CONVERTER_STILL_ON);
    EXPECT_EQ(device.calls().size(), 2);
    {
        const CDeviceOperationScope other;
        // The fake would still answer CONVERTER_STILL_ON, so the cancel can only come from the
        // page's refusal.
        EXPECT_EQ(page.askConverterState(&device), CqvnDeviceOperations::CONVERTER_CANCELLED);
    }
    EXPECT_EQ(page.askConverterState(nullptr), CqvnDeviceOperations::CONVERTER_CANCELLED);
    EXPECT_EQ(device.calls().size(), 2) << "not asked while another operation runs";
    // One text for two refusals, as the question without a device sends none.
    EXPECT_EQ(m_mainForm.messages(), QList{OPERATION_RUNNING_TEXT});
}

// The line of a page with nothing to show stands where the page's controls were, in the
// language of the page's texts, while the standard messages keep the language they have.
TEST_F(TBasePageFrameTest, NothingToShowLineTakesThePlaceOfTheControlsInThePagesLanguage)
{
    // Set before the page is made, so that both the page's texts and the standard messages start
    // in German.
    ASSERT_NO_FATAL_FAILURE(setOptionLanguage(".ger"));
    TProbeFramePage<TBasePageFrame> page;
    page.resize(TBasePageFrame::MIN_WIDTH, TBasePageFrame::MIN_HEIGHT);
    page.show();
    EXPECT_EQ(page.findChild<QLabel *>(QStringLiteral("LabelNothingToShow")), nullptr)
        << "no empty label on a page with something to show";
    auto *controls = child<QFrame>(page, "PanelBackGround");
    ASSERT_NE(controls, nullptr);
    EXPECT_TRUE(page.m_edit->isVisible());

    page.showNothingToShow(true);
    auto *line = child<QLabel>(page, "LabelNothingToShow");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    EXPECT_FALSE(controls->isVisible());
    EXPECT_EQ(line->text(), "Für diesen Gerätetyp zeigt diese Seite nichts an.");
    EXPECT_TRUE(child<QLabel>(page, "PanelFormTitle")->isVisible());
    EXPECT_EQ(line->geometry().top(), controls->geometry().top()) << "right below the title";

    // The line stays shown during these cases and showNothingToShow() is not called again: loading
    // a text file in another language must be enough to change it. LANGUAGE_OF_OPTIONS comes last
    // and leads back to the German set in the option file.
    const struct
    {
        EGLanguage language;
        const char *text;
    } cases[] = {
        {LANGUAGE_CHINESE, "对于此设备类型，本页面没有可显示的内容。"},
        {LANGUAGE_JAPANESE, "このデバイスタイプでは、このページに表示する内容はありません。"},
        {LANGUAGE_ENGLISH, "This page has nothing to show for this device type."},
        {LANGUAGE_OF_OPTIONS, "Für diesen Gerätetyp zeigt diese Seite nichts an."},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(page.getFormTextFile(QStringLiteral("Dialogs"), c.language), 0);
        EXPECT_EQ(line->text(), QString::fromUtf8(c.text)) << int(c.language);
    }
    // Still German after the page's own texts went through three other languages.
    EXPECT_EQ(page.getStdMsgText("Edit", 0), "Bitte einen Wert eingeben.");

    page.showNothingToShow(false);
    EXPECT_FALSE(line->isVisible());
    EXPECT_TRUE(page.m_edit->isVisible());
}

TEST_F(TBasePageFrameTest, TheMainWindowHasTheRefusalTextInEveryLanguage)
{
    // The fixture's set-up installs only the standard messages and the dialog texts, so the main
    // window's files are copied here.
    ASSERT_NO_FATAL_FAILURE(copyShippedTexts(QStringLiteral("Main"), txtPath()));
    TBasePageFrame page(nullptr);
    QStringList texts;
    for (const EGLanguage language :
         {LANGUAGE_GERMAN, LANGUAGE_ENGLISH, LANGUAGE_JAPANESE, LANGUAGE_CHINESE}) {
        ASSERT_EQ(page.getFormTextFile(QStringLiteral("Main"), language), 0) << int(language);
        const QString text = page.getFormText(QStringLiteral("Message"),
                                              TBasePageFrame::STATUS_OPERATION_RUNNING);
        // The text shown in place of a missing one begins with "<#", hence the check of the first
        // character.
        EXPECT_FALSE(text.isEmpty() || text.startsWith(u'<')) << int(language);
        // Each language must have a wording of its own; a text copied from another language file
        // would turn up here a second time.
        EXPECT_FALSE(texts.contains(text)) << int(language);
        texts.append(text);
    }
}

TEST(TBasePageFrameReport, LinesJoinLabelValueAndUnitAsTheReportListReadsThem)
{
    // A line is a label, an equals sign and a value. A heading has Title_1 as its value, and a
    // value line differs from a text line by the colon after its label.
    EXPECT_EQ(TBasePageFrame::exportTitleLine("Analog input"), "Analog input=Title_1");
    EXPECT_EQ(TBasePageFrame::exportValueLine("Maximum voltage", "10.00", "V"),
              "Maximum voltage:=10.00 V");
    EXPECT_EQ(TBasePageFrame::exportTextLine("Input 1", "Start"), "Input 1=Start");
    EXPECT_EQ(TBasePageFrame::exportEmptyLine(), "=");
}

// Texts of a user, a file or a device in the lines of the pages: each line keeps its layout,
// in HTML and in print, and shows the text whole.
TEST(TBasePageFrameReport, SuppliedTextsNeverTurnALineIntoLayout)
{
    struct sLine
    {
        QString line;
        QString name;               // shown before the value, or the heading
        // Null and not merely empty: isNull() below picks the heading checks, while an empty but
        // non-null value would still be checked as a table row.
        QString value;              // null for a heading
    };
    const QString label = QStringLiteral("Designation");
    for (const QString &text : NSuppliedReportTexts::texts()) {
        SCOPED_TRACE(text.toStdString());
        // The supplied text stands once in each place a page may put it: as value, as unit, as
        // plain text, as label and as heading. The first line has an empty unit, yet the blank
        // between value and unit remains, hence the blank after the expected text.
        const QList<sLine> lines{
            {TBasePageFrame::exportValueLine(label, text, QString()), label + u':', text + u' '},
            {TBasePageFrame::exportValueLine(label, QStringLiteral("KR52"), u'(' + text + u')'),
             label + u':', QStringLiteral("KR52 (") + text + u')'},
            {TBasePageFrame::exportTextLine(label, text), label, text},
            {TBasePageFrame::exportTextLine(text, QStringLiteral("on")), text,
             QStringLiteral("on")},
            {TBasePageFrame::exportTitleLine(text), text, QString()}};
        for (const sLine &c : lines) {
            SCOPED_TRACE(c.line.toStdString());
            const QStringList report{c.line};
            QStringList html;
            ASSERT_EQ(CHtmlFile().setHtmlBody(&html, &report), 0);
            // The cells must hold the escaped form; characters that mean something in HTML would
            // otherwise act as markup.
            const QString name = CHtmlFile::escaped(c.name);
            if (c.value.isNull()) {
                EXPECT_EQ(html, QStringList{QStringLiteral("<h2>") + name
                                            + QStringLiteral("</h2>")});
            } else {
                // Label and value are separate entries of the list, the value right after the
                // label, so the position found here also leads to the value.
                const qsizetype at = html.indexOf(QStringLiteral("<td>") + name
                                                  + QStringLiteral("</td>"));
                ASSERT_GE(at, 0) << html.join(u'\n').toStdString();
                EXPECT_EQ(html.value(at + 1), QStringLiteral("<td>") + CHtmlFile::escaped(c.value)
                                                  + QStringLiteral("</td>"));
                // Counts entries that are exactly this tag. A third one would mean that the text
                // had opened a row of its own.
                EXPECT_EQ(html.count(QStringLiteral("<tr>")), 2)
                    << "the indent block's and one row";
            }

            CFakePrinterDevice printer;
            ASSERT_EQ(CPrint().printReport(&printer, &report, QStringLiteral("Report")), 0);
            QStringList printed;
            // value(0) gives an empty page when nothing was printed, so the comparison below fails
            // instead of the access.
            for (const CFakePrinterDevice::sText &drawn : printer.pages().value(0).texts)
                printed << drawn.text;
            const QStringList shown = c.value.isNull() ? QStringList{c.name}
                                                       : QStringList{c.name, c.value};
            // The "1" at the end is drawn by the print code and is not part of the line. Nothing
            // else may be drawn, neither a piece split off the text nor a layout element made from
            // it.
            EXPECT_EQ(printed, shown + QStringList{QStringLiteral("1")});
        }
    }
}

TEST(TBasePageFrameReport, RealsFollowTheirFixedPattern)
{
    // Halves are rounded away from zero: 12.25 gives 12.3, 2.5 gives 3 and -2.5 gives -3. A value
    // rounded to zero loses its sign, so -0.001 is "0.00". A place marked # is dropped when it
    // would end in zero: with "0.0#" 2.0 stays "2.0", and with "0.##" 3.0 is "3", without a point.
    // Thousands are not grouped.
    const struct
    {
        const char *pattern;
        double value;
        const char *text;
    } cases[] = {
        {"0.00", 2.5, "2.50"},    {"0.00", -0.001, "0.00"}, {"0.0", 12.25, "12.3"},
        {"0.0", -0.04, "0.0"},    {"0.0#", 2.5, "2.5"},     {"0.0#", 2.567, "2.57"},
        {"0.0#", 2.0, "2.0"},     {"0.0#", 2.25, "2.25"},   {"0", 2.5, "3"},
        {"0", -2.5, "-3"},        {"0.##", 3.0, "3"},       {"0.##", 3.1, "3.1"},
        {"0.00", 1234567.5, "1234567.50"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TBasePageFrame::formatFloat(QString::fromLatin1(c.pattern), c.value), c.text)
            << c.pattern << " " << c.value;
    }
}
} // namespace

namespace
{
using TBasePageFramePictureTest = CPageFormFixture;

TEST_F(TBasePageFramePictureTest, PictureOfTheImageDirectoryIsShownWhenItExists)
{
    ASSERT_TRUE(QDir().mkpath(m_base + QStringLiteral("KQ_Img")));
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    ASSERT_TRUE(picture.save(m_base + QStringLiteral("KQ_Img/terminals.bmp"), "BMP"));
    // Opening for writing creates the file, and the temporary QFile closes it at once, still
    // empty: it exists but holds no picture.
    ASSERT_TRUE(QFile(m_base + QStringLiteral("KQ_Img/broken.bmp")).open(QIODevice::WriteOnly));

    QLabel image;
    image.setText(QStringLiteral("designed"));
    EXPECT_FALSE(TBasePageFrame::loadIOPicture(&image, QStringLiteral("missing.bmp")));
    EXPECT_FALSE(TBasePageFrame::loadIOPicture(&image, QStringLiteral("broken.bmp")));
    // A failed load must leave the label as it was, with its caption and without a pixmap.
    EXPECT_EQ(image.text(), QStringLiteral("designed"));
    EXPECT_TRUE(image.pixmap().isNull());

    EXPECT_TRUE(TBasePageFrame::loadIOPicture(&image, QStringLiteral("terminals.bmp")));
    // The size of the file's own picture, so it is shown unscaled.
    EXPECT_EQ(image.pixmap().size(), QSize(8, 6));
    // The file is known to load by now, so the missing label alone makes the call fail.
    EXPECT_FALSE(TBasePageFrame::loadIOPicture(nullptr, QStringLiteral("terminals.bmp")));
}
} // namespace
