/*
 * Checks the digital I/O page: lamps from the I/O bits, terminal numbers from the article,
 * function names from the parameters, and a panel that depends on the device's protocol type.
 * Lamps change on a timer tick while the page is shown; the rest is read at show, so the tests
 * change the data, then hide and show the page again. TDigitalIOStdFrmTest writes the data model
 * directly and uses a fake device, while TDigitalIOStdFrmDriveTest lets values travel from the
 * simulated drive through the polling thread into the model. Helpers find the widgets by object
 * name and turn them into plain lists to compare.
 */
#include "TDigitalIOStdFrm.h"

#include "CFakeDeviceOperations.h"
#include "CSimulatedDriveFixture.h"
#include "../common/CPageFormFixture.h"

#include "CPageRefresh.h"
#include "TBasePageFrame.h"

#include "CCustomData.h"

#include <QFrame>
#include <QLabel>

#include <gtest/gtest.h>

#include <array>
#include <memory>

using namespace NSDataConst;

namespace
{
// ARTICLE_80_72 has a terminal numbering of its own in the cases below, ARTICLE_80_31 is the
// article the fixture starts with, and ARTICLE_PROTOCOL_1 turns the simulated drive into a
// protocol-1 device.
constexpr const char *ARTICLE_80_72 = "047.80.7205A";
constexpr const char *ARTICLE_80_31 = "047.80.3105A";
constexpr const char *ARTICLE_PROTOCOL_1 = "047.80.5023";
constexpr int STATUS_IO_VALUE = 2;          ///< of the drive's six status values: the I/O bits

// Lamp names count from 0, unlike the labels, which count from 1: kind "Out" with index 0 gives
// ImageOut0, the lamp of output 1.
QLabel *lamp(const QWidget &page, const char *kind, int index)
{
    return page.findChild<QLabel *>(QStringLiteral("Image%1%2").arg(kind).arg(index));
}

/// The lit lamps: outputs from 1, inputs from 1.
struct sLit
{
    QList<int> outputs;
    QList<int> inputs;
    // Compares the lists element by element, so expected numbers must be written in ascending
    // order, as litLamps() collects them.
    bool operator==(const sLit &) const = default;
};

// GoogleTest finds this operator through the type's namespace and prints the lamp numbers when a
// comparison fails, instead of raw bytes.
std::ostream &operator<<(std::ostream &out, const sLit &lit)
{
    out << "outputs";
    for (const int output : lit.outputs)
        out << ' ' << output;
    out << ", inputs";
    for (const int input : lit.inputs)
        out << ' ' << input;
    return out;
}

// Reads the image index property rather than pixels. A missing lamp is reported and skipped, so
// the scan still covers the others. The index is raised by one on the way out: lamp 2 becomes
// output 3.
sLit litLamps(const QWidget &page)
{
    sLit lit;
    for (int output = 0; output < TBaseDigitalIOFrm::OUTPUTS; ++output) {
        const QLabel *image = lamp(page, "Out", output);
        EXPECT_NE(image, nullptr);
        if (image && image->property(TDigitalIOStdFrm::IMAGE_INDEX_PROPERTY).toInt()
                         == TDigitalIOStdFrm::IMAGE_ON)
            lit.outputs << output + 1;
    }
    for (int input = 0; input < TBaseDigitalIOFrm::INPUTS; ++input) {
        const QLabel *image = lamp(page, "In", input);
        EXPECT_NE(image, nullptr);
        if (image && image->property(TDigitalIOStdFrm::IMAGE_INDEX_PROPERTY).toInt()
                         == TDigitalIOStdFrm::IMAGE_ON)
            lit.inputs << input + 1;
    }
    return lit;
}

// The pattern holds %1 for the number, so "LabelIn%1V" gives LabelIn5V for item 5. A label not
// found leaves "<missing>" in its place, which keeps the list at its full length and shows in a
// failure which item it was.
QStringList labels(const QWidget &page, const char *pattern, int count)
{
    QStringList texts;
    for (int item = 1; item <= count; ++item) {
        const auto *label = page.findChild<QLabel *>(QString::fromLatin1(pattern).arg(item));
        texts << (label ? label->text() : QStringLiteral("<missing>"));
    }
    return texts;
}

// Builds the expected captions: the word "Terminal" with 6 and 18 gives "Terminal 6" and "Terminal
// 18".
QStringList terminals(const char *word, std::initializer_list<int> numbers)
{
    QStringList texts;
    for (const int number : numbers)
        texts << QStringLiteral("%1 %2").arg(QString::fromUtf8(word)).arg(number);
    return texts;
}

// isVisible() also needs the page itself to be shown, so the answer means something only after
// show().
bool panelShown(const QWidget &page)
{
    const auto *panel = page.findChild<QFrame *>(QStringLiteral("BackPanel"));
    EXPECT_NE(panel, nullptr);
    return panel && panel->isVisible();
}

// Ticks by hand, so a test needn't wait for the timer's interval. The ASSERTs leave only this
// function; callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
void refresh(const QWidget &page)
{
    auto *timer = page.findChild<CPageRefresh *>(QStringLiteral("TimerUpdate"));
    ASSERT_NE(timer, nullptr);
    ASSERT_TRUE(timer->isOpen());
    timer->tick();
}

// The page on a data set of its own, with a device that only tells its protocol type.
class TDigitalIOStdFrmTest : public CPageFormFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(QStringLiteral("ParamDigital")));
        m_data = std::make_unique<CCustomData>(m_level);
        // Comes after m_data exists, since setArticle() writes through it. Tests that name no
        // article get this one.
        ASSERT_NO_FATAL_FAILURE(setArticle(ARTICLE_80_31));
    }
    void TearDown() override
    {
        m_data.reset();
        CPageFormFixture::TearDown();
    }
    // Takes the device as a parameter so that a test can pass null for a page without one. The
    // page refers to m_data by plain pointer and must be gone before TearDown.
    std::unique_ptr<TDigitalIOStdFrm> page(CqvnDeviceOperations *device)
    {
        auto form = std::make_unique<TDigitalIOStdFrm>(nullptr, device, m_data.get());
        form->resize(TBasePageFrame::MIN_WIDTH, TBasePageFrame::MIN_HEIGHT);
        return form;
    }
    std::unique_ptr<TDigitalIOStdFrm> page() { return page(&m_device); }
    void setArticle(const char *article) const
    {
        ASSERT_EQ(m_data->setData(E_WDUGL_CODE_ART_NUMBER, CEditValue(article)), 0);
    }
    void set(int id, int value) const
    {
        // The id is a plain number cast to CWduData, so callers can count on from
        // FIRST_IN_FUNCTION or FIRST_OUT_FUNCTION.
        ASSERT_EQ(m_data->setData(CWduData(id), CEditValue(value)), 0) << id;
    }
    void setBits(int bits) const
    {
        ASSERT_EQ(m_data->setRntData(E_RNT_DIGITAL_IO, CEditValue(bits)), 0);
    }

    EUserLevel m_level = 0;
    std::unique_ptr<CCustomData> m_data;
    CFakeDeviceOperations m_device;
};

struct sBitsCase
{
    int bits;
    sLit lit;
};

TEST_F(TDigitalIOStdFrmTest, LampsShowTheOutputBitsFromBitZeroAndTheInputBitsFromBitEight)
{
    // Output n is bit n-1 and input n is bit n+7. 0x0105 has bits 0, 2 and 8 set: outputs 1 and 3,
    // input 1. 0x8002 has bits 1 and 15 set: output 2, input 8. With -1, where each bit is set,
    // just the four outputs and eight inputs light up.
    const sBitsCase cases[] = {
        {0x0105, {{1, 3}, {1}}},
        {0, {}},
        {0x000F, {{1, 2, 3, 4}, {}}},
        {0x00F0, {}},                               // bits 4 to 7 are not shown
        {0xFF00, {{}, {1, 2, 3, 4, 5, 6, 7, 8}}},
        {0x8002, {{2}, {8}}},
        {0x7FFF0000, {}},                           // nor is anything from bit 16 on
        {-1, {{1, 2, 3, 4}, {1, 2, 3, 4, 5, 6, 7, 8}}},
    };
    auto form = page();
    form->show();
    EXPECT_EQ(litLamps(*form), sLit{}) << "off until the first refresh";
    for (const sBitsCase &c : cases) {
        SCOPED_TRACE(c.bits);
        ASSERT_NO_FATAL_FAILURE(setBits(c.bits));
        ASSERT_NO_FATAL_FAILURE(refresh(*form));
        EXPECT_EQ(litLamps(*form), c.lit);
    }
    // The single call comes from the one show() above; the eight refreshes added none.
    EXPECT_EQ(m_device.calls(), QStringList{"getProtocollType"}) << "the lamps ask no device";
}

TEST_F(TDigitalIOStdFrmTest, LampsFollowTheDataModelOnlyWhileThePageIsShown)
{
    auto form = page();
    auto *timer = form->findChild<CPageRefresh *>(QStringLiteral("TimerUpdate"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 40);
    EXPECT_FALSE(timer->isActive());
    form->show();
    EXPECT_TRUE(timer->isActive());
    form->hide();
    EXPECT_FALSE(timer->isActive());
    ASSERT_NO_FATAL_FAILURE(setBits(0x0105));
    // A tick by hand goes past the stopped timer, so the page itself must ignore it while hidden.
    // Had it read the model, 0x0105 would have lit outputs 1 and 3 and input 1.
    timer->tick();
    EXPECT_EQ(litLamps(*form), sLit{}) << "hidden";
}

struct sTerminalCase
{
    const char *article;
    QStringList inputs;
    QStringList outputs;
};

TEST_F(TDigitalIOStdFrmTest, TerminalsAreThoseOfTheArticleAtEachShow)
{
    // The last three cases bound the special numbering: 047.80.7105A shares the first two groups
    // with ARTICLE_80_72, and 047.81.7205A shares the last one, yet both get the consecutive
    // terminals 2 to 13. Neither part alone decides.
    const sTerminalCase cases[] = {
        {ARTICLE_80_72, terminals("Terminal", {6, 18, 5, 17, 19, 7, 20, 8}),
         terminals("Terminal", {9, 22, 23, 10})},
        {"047.80.7215A", terminals("Terminal", {6, 18, 5, 17, 19, 7, 20, 8}),
         terminals("Terminal", {9, 22, 23, 10})},
        {"047.80.7105A", terminals("Terminal", {2, 3, 4, 5, 6, 7, 8, 9}),
         terminals("Terminal", {10, 11, 12, 13})},
        {"047.81.7205A", terminals("Terminal", {2, 3, 4, 5, 6, 7, 8, 9}),
         terminals("Terminal", {10, 11, 12, 13})},
        {"047.72.8005A", terminals("Terminal", {2, 3, 4, 5, 6, 7, 8, 9}),
         terminals("Terminal", {10, 11, 12, 13})},
    };
    auto form = page();
    for (const sTerminalCase &c : cases) {
        SCOPED_TRACE(c.article);
        ASSERT_NO_FATAL_FAILURE(setArticle(c.article));
        // show() on a page already visible does nothing, so the page has to be hidden first for
        // the new article to be read.
        form->hide();
        form->show();
        EXPECT_EQ(labels(*form, "LabelIn%1", TBaseDigitalIOFrm::INPUTS), c.inputs);
        EXPECT_EQ(labels(*form, "LabelOut%1", TBaseDigitalIOFrm::OUTPUTS), c.outputs);
    }
}

struct sFunctionCase
{
    int value;
    const char *inputText;
    const char *outputText;
};

TEST_F(TDigitalIOStdFrmTest, FunctionLabelsNameTheFunctionsInRangeAndAreEmptyOutside)
{
    // The two ranges end at different values: inputs have a text for 0 to 9, outputs for 0 to 8.
    // So 9 names an input function but leaves the outputs empty, and 10 leaves both empty, as do
    // -1 and 127.
    const sFunctionCase cases[] = {
        {0, "No function", "Output function 0"},
        {5, "Emergency stop", "Load message: threshold with hysteresis"},
        {8, "Input function 8", "Load message: threshold 2"},
        {9, "Input function 9", ""},
        {10, "", ""},
        {-1, "", ""},
        {127, "", ""},
    };
    auto form = page();
    for (const sFunctionCase &c : cases) {
        SCOPED_TRACE(c.value);
        // The same value goes into all inputs and outputs, so the expected list is one text
        // repeated.
        for (int input = 0; input < TBaseDigitalIOFrm::INPUTS; ++input)
            ASSERT_NO_FATAL_FAILURE(set(TDigitalIOStdFrm::FIRST_IN_FUNCTION + input, c.value));
        for (int output = 0; output < TBaseDigitalIOFrm::OUTPUTS; ++output)
            ASSERT_NO_FATAL_FAILURE(set(TDigitalIOStdFrm::FIRST_OUT_FUNCTION + output, c.value));
        form->hide();
        form->show();                               // the functions are read at each show
        const QString input = QString::fromUtf8(c.inputText);
        const QString output = QString::fromUtf8(c.outputText);
        EXPECT_EQ(labels(*form, "LabelIn%1V", TBaseDigitalIOFrm::INPUTS),
                  QStringList(TBaseDigitalIOFrm::INPUTS, input));
        EXPECT_EQ(labels(*form, "LabelOut%1V", TBaseDigitalIOFrm::OUTPUTS),
                  QStringList(TBaseDigitalIOFrm::OUTPUTS, output));
    }
    // each input and output its own parameter
    for (int input = 0; input < TBaseDigitalIOFrm::INPUTS; ++input)
        ASSERT_NO_FATAL_FAILURE(set(TDigitalIOStdFrm::FIRST_IN_FUNCTION + input, input + 1));
    // Outputs 1 to 4 get functions 5 to 8, and inputs 1 to 8 got functions 1 to 8 above.
    for (int output = 0; output < TBaseDigitalIOFrm::OUTPUTS; ++output)
        ASSERT_NO_FATAL_FAILURE(set(TDigitalIOStdFrm::FIRST_OUT_FUNCTION + output, output + 5));
    form->hide();
    form->show();
    // The ends of the rows show that no label reads its neighbour: input 5 holds 5, input 8 holds
    // 8, output 1 holds 5 and output 4 holds 8.
    EXPECT_EQ(child<QLabel>(*form, "LabelIn5V")->text(), "Emergency stop");
    EXPECT_EQ(child<QLabel>(*form, "LabelIn8V")->text(), "Input function 8");
    EXPECT_EQ(child<QLabel>(*form, "LabelOut1V")->text(),
              "Load message: threshold with hysteresis");
    EXPECT_EQ(child<QLabel>(*form, "LabelOut4V")->text(), "Load message: threshold 2");
}

struct sProtocolCase
{
    int type;
    int result;
    bool shown;
    bool nothingToShow;         ///< the line that says so, in place of the panel
};

// Demands a text as well as visibility, since a shown but empty line would tell the user nothing.
bool nothingToShow(const QWidget &page)
{
    const auto *line = page.findChild<QLabel *>(QStringLiteral("LabelNothingToShow"));
    return line && line->isVisible() && !line->text().isEmpty();
}

// Every show asks anew; the answer of an earlier show does not stick.
TEST_F(TDigitalIOStdFrmTest, PanelIsShownExactlyForProtocolTypeTwoOrMore)
{
    // There are three outcomes, not two. A type of 2 or more shows the panel, a lower one shows
    // the line instead, and a nonzero result, as in {2, 1}, shows neither, because the type is
    // then unknown. The last case repeats type 2 with result 0 to see the panel come back after
    // the failure.
    const sProtocolCase cases[] = {
        {1, 0, false, true},  {2, 0, true, false},   {0, 0, false, true}, {3, 0, true, false},
        {-1, 0, false, true}, {2, 1, false, false}, {2, 0, true, false},
    };
    auto form = page();
    for (const sProtocolCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " result " << c.result);
        m_device.protocolType = c.type;
        m_device.result(QStringLiteral("getProtocollType"), c.result);
        form->hide();
        form->show();
        EXPECT_EQ(panelShown(*form), c.shown);
        EXPECT_EQ(nothingToShow(*form), c.nothingToShow);
        EXPECT_TRUE(child<QLabel>(*form, "PanelFormTitle")->isVisible());
    }
    // No device counts like a failed query: neither the panel nor the line appears.
    auto withoutDevice = page(nullptr);
    withoutDevice->show();
    EXPECT_FALSE(panelShown(*withoutDevice));
    EXPECT_FALSE(nothingToShow(*withoutDevice)) << "no type known";
}

TEST_F(TDigitalIOStdFrmTest, ProtocolOnePageSaysInItsLanguageThatItHasNothingToShow)
{
    ASSERT_NO_FATAL_FAILURE(setOptionLanguage(".ger"));
    m_device.protocolType = 1;
    auto form = page();
    form->show();
    const auto *line = child<QLabel>(*form, "LabelNothingToShow");
    EXPECT_EQ(line->text(), "Für diesen Gerätetyp zeigt diese Seite nichts an.");
    // Changes the language on the page already shown. The label pointer fetched before is used
    // again below, so the text must change in the same widget.
    EXPECT_EQ(form->changeFormTextFile(LANGUAGE_JAPANESE), 0);
    EXPECT_EQ(line->text(), "このデバイスタイプでは、このページに表示する内容はありません。");
    EXPECT_EQ(form->windowTitle(), child<QLabel>(*form, "PanelFormTitle")->text());
}

TEST_F(TDigitalIOStdFrmTest, DesignedRowsOfOutputsFiveToEightStayHidden)
{
    auto form = page();
    form->show();
    for (const char *name : {"LMDSimplePanel1", "LMDSimplePanel2", "LMDSimplePanel3", "PanelOut8"})
        EXPECT_FALSE(child<QFrame>(*form, name)->isVisible()) << name;
    // Mind the two countings: LabelOut5 and LabelOut8V belong to outputs 5 and 8, and ImageOut7,
    // counted from 0, is the lamp of output 8.
    for (const char *name : {"LabelOut5", "LabelOut8V", "ImageOut7"})
        EXPECT_FALSE(child<QLabel>(*form, name)->isVisible()) << name;
}

TEST_F(TDigitalIOStdFrmTest, EachLanguageHasItsTexts)
{
    for (const char *language : {".ger", ".eng", ".jpn", ".chs"}) {
        SCOPED_TRACE(language);
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language));
        auto form = page();
        form->show();
        const QStringList texts = shownTexts(*form);
        expectNoPlaceholder(texts, language);
        expectEveryTextGiven({form->windowTitle(), child<QLabel>(*form, "LTitleIn")->text(),
                              child<QLabel>(*form, "LTitleOut")->text(),
                              child<QLabel>(*form, "LabelIn1")->text(),
                              child<QLabel>(*form, "LabelIn1V")->text(),
                              child<QLabel>(*form, "LabelOut1V")->text()});
    }
    auto form = page();
    // The page was built in the loop's last language, Chinese, so the German texts below can come
    // only from this call.
    EXPECT_EQ(form->changeFormTextFile(LANGUAGE_GERMAN), 0);
    EXPECT_EQ(form->windowTitle(), "Ein-/Ausgänge");
    EXPECT_EQ(child<QLabel>(*form, "PanelFormTitle")->text(), "Ein-/Ausgänge");
    EXPECT_EQ(child<QLabel>(*form, "LTitleIn")->text(), "Digitaleingänge");
    // Output 4 in the consecutive numbering, where the outputs have terminals 10 to 13; the
    // article is still the one from SetUp.
    EXPECT_EQ(child<QLabel>(*form, "LabelOut4")->text(), "Klemme 13");
    // With the files gone the change returns 1, and the German texts must stay rather than turn
    // empty.
    ASSERT_NO_FATAL_FAILURE(removeTextFiles(QStringLiteral("ParamDigital")));
    EXPECT_EQ(form->changeFormTextFile(LANGUAGE_ENGLISH), 1);
    EXPECT_EQ(form->windowTitle(), "Ein-/Ausgänge") << "texts kept";
}

// The page in German and in Japanese: lamps lit, the special terminals and another article,
// and a protocol-1 device; runs only when QVN_SHOT_DIR is set.
TEST_F(TDigitalIOStdFrmTest, RenderedForALook)
{
    if (shotDirectory().isEmpty())
        GTEST_SKIP() << "QVN_SHOT_DIR not set";
    // Inputs get functions 0 to 7 and outputs 5 to 8, all within the named ranges, so no function
    // label in the picture is empty.
    for (int input = 0; input < TBaseDigitalIOFrm::INPUTS; ++input)
        ASSERT_NO_FATAL_FAILURE(set(TDigitalIOStdFrm::FIRST_IN_FUNCTION + input, input));
    for (int output = 0; output < TBaseDigitalIOFrm::OUTPUTS; ++output)
        ASSERT_NO_FATAL_FAILURE(set(TDigitalIOStdFrm::FIRST_OUT_FUNCTION + output, 5 + output));
    // Bits 0, 2, 8, 9 and 12: outputs 1 and 3, inputs 1, 2 and 5 are lit once refreshed.
    ASSERT_NO_FATAL_FAILURE(setBits(0x1305));
    for (const char *language : {".ger", ".jpn", ".chs"}) {
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language));
        for (const char *article : {ARTICLE_80_72, ARTICLE_80_31}) {
            ASSERT_NO_FATAL_FAILURE(setArticle(article));
            m_device.protocolType = 2;
            auto form = page();
            form->show();
            ASSERT_NO_FATAL_FAILURE(refresh(*form));
            // language + 1 steps over the leading dot, so ".ger" enters the picture's name as
            // "ger".
            EXPECT_TRUE(shoot(*form, QStringLiteral("digital_io_%1_%2")
                                         .arg(language + 1, QString::fromLatin1(article))));
        }
        // Set before the page is built and shown, because the type is asked for at show. The next
        // round of the article loop sets it back to 2.
        m_device.protocolType = 1;
        auto form = page();
        form->show();
        EXPECT_TRUE(shoot(*form, QStringLiteral("digital_io_%1_protocol1").arg(language + 1)));
    }
}

// The page against the simulated drive through the real polling thread.
class TDigitalIOStdFrmDriveTest : public CSimulatedDriveFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CSimulatedDriveFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(QStringLiteral("ParamDigital")));
    }
    std::unique_ptr<TDigitalIOStdFrm> page()
    {
        auto form = std::make_unique<TDigitalIOStdFrm>(nullptr, &device(), &data());
        form->resize(TBasePageFrame::MIN_WIDTH, TBasePageFrame::MIN_HEIGHT);
        return form;
    }
    /// Waits until the polling thread has brought the drive's I/O bits into the data model.
    bool bitsArrive(int bits)
    {
        // The bits come in with a status read on the polling thread, so this processes events
        // until the model holds exactly this value, or gives false after DETECT_TIMEOUT.
        return NDevSimTest::waitUntilProcessingEvents(
            [this, bits]() { return data().getRntData(E_RNT_DIGITAL_IO).getInt() == bits; },
            DETECT_TIMEOUT);
    }
    /// The drive becomes another device, as after a swap on the same port, and the polling
    /// thread detects it anew with the protocol of the new device. The swap happens while the
    /// loop pauses, as the communication manager's detection holds it, so that no status read
    /// of the old protocol waits for an answer of the other length.
    void becomeDevice(const char *article)
    {
        {
            // Lives until the inner brace, so the loop is free again when detect() runs below.
            const CqvnCommBaseThread::CExclusiveMode exclusive(thread());
            ASSERT_TRUE(exclusive.taken());
            ASSERT_TRUE(sim().setState(NDevSimTest::stateOf(QString::fromLatin1(article))));
            // The identity has to be read from the new device first, since switchProtocol() below
            // takes its protocol from it. With the old identity the thread would go on with the
            // former protocol.
            ASSERT_EQ(thread().getWduInfos(), 0);
            ASSERT_EQ(thread().getDeviceNumber(), 0);
            (void)thread().switchProtocol(
                thread().getDeviceIdentity().value(E_WDU_PROTOCOLL).getInt());
        }
        ASSERT_NO_FATAL_FAILURE(detect());
    }
};

// Bytes 21-22 of the status answer carry the I/O bits; the functions come from the
// parameter block (one byte per parameter from id 33).
TEST_F(TDigitalIOStdFrmDriveTest, ShowsTheDrivesFunctionsAndFollowsItsIOBits)
{
    // The block starts at this id, so the byte for a parameter is its id less 33: id 33 is byte 0.
    constexpr int FIRST_BLOCK_ID = 33;
    sDevSimState state = NDevSimTest::stateOf(QString::fromLatin1(ARTICLE_80_31));
    // Input 8 gets 10 and output 4 gets 9, the first values past their ranges, so the last label
    // of each row is expected to be empty.
    const std::array<int, TBaseDigitalIOFrm::INPUTS> inputs = {0, 5, 1, 2, 3, 4, 6, 10};
    const std::array<int, TBaseDigitalIOFrm::OUTPUTS> outputs = {1, 5, 8, 9};
    for (int input = 0; input < TBaseDigitalIOFrm::INPUTS; ++input)
        state.parameterBlock[TDigitalIOStdFrm::FIRST_IN_FUNCTION + input - FIRST_BLOCK_ID] =
            char(inputs[input]);
    for (int output = 0; output < TBaseDigitalIOFrm::OUTPUTS; ++output)
        state.parameterBlock[TDigitalIOStdFrm::FIRST_OUT_FUNCTION + output - FIRST_BLOCK_ID] =
            char(outputs[output]);
    ASSERT_NO_FATAL_FAILURE(startDetected(state));
    // Fills the data model with the drive's parameters. It must come before show(), which is when
    // the page reads the functions.
    ASSERT_EQ(readAll(), 0);
    auto form = page();
    form->show();
    ASSERT_TRUE(panelShown(*form));
    EXPECT_EQ(labels(*form, "LabelIn%1V", TBaseDigitalIOFrm::INPUTS),
              QStringList({"No function", "Emergency stop", "Input function 1",
                           "Input function 2", "Input function 3", "Input function 4",
                           "Input function 6", ""}));
    EXPECT_EQ(labels(*form, "LabelOut%1V", TBaseDigitalIOFrm::OUTPUTS),
              QStringList({"Load message: threshold", "Load message: threshold with hysteresis",
                           "Load message: threshold 2", ""}));

    // 0x0A02 has bits 1, 9 and 11 set: output 2, inputs 2 and 4. The last step checks that lit
    // lamps go out again.
    const std::pair<int, sLit> steps[] = {
        {0x0105, {{1, 3}, {1}}},
        {0x0A02, {{2}, {2, 4}}},
        {0, {}},
    };
    for (const auto &[bits, lit] : steps) {
        SCOPED_TRACE(bits);
        ASSERT_TRUE(sim().modifyState(
            [bits](sDevSimState &s) { s.actual.values[STATUS_IO_VALUE] = quint16(bits); }));
        // Three stages in this order: the drive changes, the model receives the bits, the page is
        // ticked. A tick before the bits have arrived would show the lamps of the previous step.
        ASSERT_TRUE(bitsArrive(bits));
        ASSERT_NO_FATAL_FAILURE(refresh(*form));
        EXPECT_EQ(litLamps(*form), lit);
    }
}

TEST_F(TDigitalIOStdFrmDriveTest, PageOfAProtocolOneDeviceShowsItsPanelForALaterProtocolTwoOne)
{
    ASSERT_NO_FATAL_FAILURE(startDetected(NDevSimTest::stateOf(QString::fromLatin1(ARTICLE_PROTOCOL_1))));
    auto form = page();
    form->show();
    EXPECT_FALSE(panelShown(*form));
    form->hide();

    // One page object lives through both swaps and is hidden during each, so the panel's state
    // must come from the question asked at the next show.
    ASSERT_NO_FATAL_FAILURE(becomeDevice(ARTICLE_80_31));
    form->show();
    EXPECT_TRUE(panelShown(*form));

    form->hide();
    ASSERT_NO_FATAL_FAILURE(becomeDevice(ARTICLE_PROTOCOL_1));
    form->show();
    EXPECT_FALSE(panelShown(*form)) << "and hidden again for a protocol-1 device";
}

TEST_F(TDigitalIOStdFrmDriveTest, PageOpenedBeforeTheDeviceWasFoundShowsItsPanelOnceItIs)
{
    // Starts the thread without detecting the device, unlike startDetected(), so the first show
    // finds no protocol.
    ASSERT_NO_FATAL_FAILURE(startThread(NDevSimTest::stateOf(QString::fromLatin1(ARTICLE_80_31))));
    auto form = page();
    form->show();
    EXPECT_FALSE(panelShown(*form)) << "no protocol yet";
    form->hide();
    // Detection alone isn't expected to change the hidden page; the show that follows asks again
    // and gets the type.
    ASSERT_NO_FATAL_FAILURE(detect());
    form->show();
    EXPECT_TRUE(panelShown(*form));
}

// The page online against the drive, lamps lit; runs only when QVN_SHOT_DIR is set.
TEST_F(TDigitalIOStdFrmDriveTest, RenderedOnlineForALook)
{
    if (shotDirectory().isEmpty())
        GTEST_SKIP() << "QVN_SHOT_DIR not set";
    ASSERT_NO_FATAL_FAILURE(setOptionLanguage(".ger"));
    ASSERT_NO_FATAL_FAILURE(startDetected(NDevSimTest::stateOf(QString::fromLatin1(ARTICLE_80_31))));
    ASSERT_EQ(readAll(), 0);
    // Bits 1, 2, 8 and 13: outputs 2 and 3, inputs 1 and 6.
    ASSERT_TRUE(sim().modifyState([](sDevSimState &s) { s.actual.values[STATUS_IO_VALUE] = 0x2106; }));
    ASSERT_TRUE(bitsArrive(0x2106));
    auto form = page();
    form->show();
    ASSERT_NO_FATAL_FAILURE(refresh(*form));
    EXPECT_TRUE(shoot(*form, QStringLiteral("digital_io_ger_online_devsim")));
}
} // namespace
