/*
 * Checks the debug page from both ends: the 11-byte block it sends and what it makes of the block
 * that comes back. One fixture runs the page against a simulated drive that echoes each block,
 * which covers the encoding, the input checks and the failures. The other uses a fake device with
 * a fixed answer, for answers that differ from what was sent. Both compare whole blocks, so a
 * value or bit in the wrong place shows up at once. Records on the simulated drive are cleared
 * after the page is shown, so the counts cover just the actions of the test.
 */
#include "TFormDebug1.h"

#include "../common/CPageFormFixture.h"
#include "CFakeDeviceOperations.h"
#include "CSimulatedDriveFixture.h"
#include "CTextFile.h"
#include "TCSpinButton.h"

#include "EDevSimFault.h"
#include "sDevSimFault.h"
#include "sDevSimRequest.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The English texts of the page's boxes.
constexpr const char *WRONG_CHARACTER_TEXT = "Wrong character.";
constexpr const char *UNABLE_TO_SEND_TEXT = "Unable to send Data.";
constexpr const char *ARTICLE = "047.82.1012";
// Picks the debug blocks out of the drive's request log and also aims the injected faults at them,
// so other traffic of the polling thread is neither counted nor disturbed.
constexpr quint8 DEBUG_INDEX = 73;

QString latin1(const char *text)
{
    return QString::fromLatin1(text);
}

/// Hexadecimal digits without blanks, as the fake records a block.
QString hex(const char *spaced)
{
    // Decoding skips the blanks, so callers may group the digits by field. Encoding again gives
    // plain lower-case digits, and "00 03E8" becomes "0003e8".
    return QString::fromLatin1(QByteArray::fromHex(spaced).toHex());
}

// The debug page on the real polling thread of a simulated drive, which answers each debug
// block with the block it received.
class TFormDebug1Drive : public CSimulatedDriveFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CSimulatedDriveFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(latin1(TFormDebug1::TEXT_FILE)));
        // The drive must be detected before the page is made, because the page is tested on a
        // working connection.
        ASSERT_NO_FATAL_FAILURE(startDetected(NDevSimTest::stateOf(latin1(ARTICLE))));
        makePage();
    }
    void TearDown() override
    {
        // The page holds a pointer to the device, so it has to go before the base class takes the
        // connection down.
        m_page.reset();
        CSimulatedDriveFixture::TearDown();
    }

    // Can be called again within a test to start over: the old page is replaced, and the cleared
    // records make the block count begin at zero.
    void makePage()
    {
        m_page = std::make_unique<TFormDebug1>(nullptr, &device(), m_data.get());
        m_page->show();
        m_drive.sim().clearRecords();
    }
    /// Types the text into a value edit (0 to 3) and releases Enter in it.
    void enter(int edit, const QString &text)
    {
        // Setting the text alone sends nothing; the Return key click that follows is what starts
        // the exchange.
        m_page->LabeledEdit[edit]->setText(text);
        QTest::keyClick(m_page->LabeledEdit[edit], Qt::Key_Return);
    }
    /// The debug blocks the drive accepted.
    QList<QByteArray> blocksSent() const
    {
        QList<QByteArray> sent;
        for (const sDevSimRequest &request : m_drive.requestLog()) {
            if (request.index == DEBUG_INDEX)
                sent.append(request.data);
        }
        return sent;
    }

    std::unique_ptr<TFormDebug1> m_page;
};

TEST_F(TFormDebug1Drive, EnterSendsTheValuesBigEndianAndTheAnswerIsShown)
{
    enter(0, QStringLiteral("1000"));
    // Byte 0 is zero, the four values follow as 16-bit numbers with the high byte first, and bytes
    // 9 and 10 hold the check boxes. 1000 is 0x03e8 and lands in bytes 1 and 2.
    ASSERT_EQ(blocksSent(), QList<QByteArray>({QByteArray::fromHex("00 03e8 0000 0000 0000 00 00")}));
    EXPECT_EQ(m_drive.state().debugData, QByteArray::fromHex("00 03e8 0000 0000 0000 00 00"));
    EXPECT_EQ(m_page->LabeledEdit[0]->text(), "1000");
    enter(3, QStringLiteral("-2"));
    // -2 is fffe in two's complement and fills bytes 7 and 8. The first value is still 03e8
    // because every send carries all four edits, not just the one where Enter was pressed.
    EXPECT_EQ(blocksSent().last(), QByteArray::fromHex("00 03e8 0000 0000 fffe 00 00"));
    EXPECT_EQ(m_boxes.count(), 0);
}

TEST_F(TFormDebug1Drive, AnAnswerOfAllOnesShowsMinusOne)
{
    enter(0, QStringLiteral("65535"));
    ASSERT_EQ(blocksSent().size(), 1);
    EXPECT_EQ(blocksSent().first().mid(1, 2), QByteArray::fromHex("ffff"));
    // The same 16 bits can be typed as unsigned but are shown as signed: 65535 goes out as ffff
    // and comes back as -1.
    EXPECT_EQ(m_page->LabeledEdit[0]->text(), "-1");
}

TEST_F(TFormDebug1Drive, EachBoxGoesToItsBitOfBytes9And10)
{
    struct sCase
    {
        int box;
        quint8 byte9, byte10;
    };
    // Boxes 1 to 8 are bits 0 to 7 of byte 10 and boxes 9 to 16 those of byte 9. The cases take
    // both ends of each byte: box 8 gives 0x80 in byte 10, box 9 gives 0x01 in byte 9.
    for (const sCase c : {sCase{9, 0x01, 0x00}, sCase{1, 0x00, 0x01}, sCase{8, 0x00, 0x80},
                          sCase{16, 0x80, 0x00}}) {
        // A fresh page for each case, as a box left checked by the case before would add its bit
        // to the block.
        makePage();
        m_page->CheckBox[c.box - 1]->click();
        ASSERT_EQ(blocksSent().size(), 1) << "the echo checks no further box: " << c.box;
        const QByteArray block = blocksSent().first();
        ASSERT_EQ(block.size(), 11);
        EXPECT_EQ(block.left(9), QByteArray(9, '\0')) << c.box;
        EXPECT_EQ(quint8(block.at(9)), c.byte9) << c.box;
        EXPECT_EQ(quint8(block.at(10)), c.byte10) << c.box;
    }
}

TEST_F(TFormDebug1Drive, TheUpDownButtonsOnlyStepAndEnterSends)
{
    // Three steps up and one down from 0 leave 2. Stepping changes the text without sending, which
    // the request count further down confirms.
    for (int click = 0; click < 3; ++click)
        m_page->UpDown[1]->upButton()->click();
    m_page->UpDown[1]->downButton()->click();
    EXPECT_EQ(m_page->LabeledEdit[1]->text(), "2");
    m_page->UpDown[0]->downButton()->click();                 // at the bottom of the range
    EXPECT_EQ(m_page->LabeledEdit[0]->text(), "0");
    m_page->LabeledEdit[2]->setText(QStringLiteral("1000"));
    m_page->UpDown[2]->upButton()->click();                   // at the top of the range
    EXPECT_EQ(m_page->LabeledEdit[2]->text(), "1000");
    EXPECT_EQ(m_drive.requestsOf(DEBUG_INDEX), 0);

    QTest::keyClick(m_page->LabeledEdit[1], Qt::Key_Return);
    ASSERT_EQ(blocksSent().size(), 1);
    // Enter in the second edit sends the third one too: 2 is 0002 in bytes 3 and 4, and 1000 is
    // 03e8 in bytes 5 and 6.
    EXPECT_EQ(blocksSent().first(), QByteArray::fromHex("00 0000 0002 03e8 0000 00 00"));
    QTest::keyClick(m_page->LabeledEdit[1], Qt::Key_A);     // other keys send nothing
    EXPECT_EQ(blocksSent().size(), 1);
}

TEST_F(TFormDebug1Drive, AFailedExchangeSaysUnableToSendData)
{
    sDevSimFault refuse;
    refuse.index = DEBUG_INDEX;
    // The drive now refuses requests with this index, while its other traffic goes on and the
    // connection stays up.
    sim().injectFault(EDevSimFault::Nak, refuse);
    enter(0, QStringLiteral("7"));
    EXPECT_EQ(m_boxes.texts(), QStringList({latin1(UNABLE_TO_SEND_TEXT)}));
    EXPECT_EQ(m_page->LabeledEdit[0]->text(), "7");
}

TEST_F(TFormDebug1Drive, AFailedExchangeSaysSoInThePageLanguage)
{
    sDevSimFault refuse;
    refuse.index = DEBUG_INDEX;
    sim().injectFault(EDevSimFault::Nak, refuse);
    // The fault was injected once before the loop and still holds in the second round. The page is
    // made anew after each language change so that it takes its texts from the new option.
    for (const char *language : {".ger", ".jpn"}) {
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language));
        m_boxes.clear();
        makePage();
        enter(0, QStringLiteral("7"));
        CTextFile texts;
        ASSERT_EQ(texts.loadFile(QStringLiteral(QVN_RESOURCE_DIR "/Txt/Debug")
                                 + latin1(language).toUpper()),
                  CTextFile::LOAD_OK);
        // The expected text is read from the shipped file, so the test does not repeat the
        // translations. The check for an empty text keeps a missing entry from matching an empty
        // box.
        const QString expected = texts.getText(latin1(TFormDebug1::TEXT_SECTION),
                                               int(TFormDebug1::TEXT_UNABLE_TO_SEND));
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(m_boxes.texts(), QStringList{expected}) << language;
    }
}

// A value that is no 16-bit number sends nothing at all, not zeros in its place.
TEST_F(TFormDebug1Drive, AValueThatIsNoNumberInRangeSendsNothing)
{
    for (const char *text : {"x", "12a", "", "1.5", "65536", "-32769", "99999999999"}) {
        m_boxes.clear();
        m_page->LabeledEdit[2]->setText(QStringLiteral("0"));
        // The bad value sits in the second edit while Enter is pressed in the first. All values
        // are therefore checked before a send, whichever edit starts it.
        m_page->LabeledEdit[1]->setText(latin1(text));
        enter(0, QStringLiteral("1"));
        EXPECT_EQ(m_boxes.texts(), QStringList({latin1(WRONG_CHARACTER_TEXT)})) << text;
        // Switching a box starts a send as well and meets the same check, hence the second message
        // for each value.
        m_page->CheckBox[4]->setChecked(!m_page->CheckBox[4]->isChecked());
        EXPECT_EQ(m_boxes.count(), 2) << text;
    }
    EXPECT_EQ(m_drive.requestsOf(DEBUG_INDEX), 0);

    // The accepted range joins signed and unsigned 16-bit numbers, from -32768 to 65535, which is
    // why 65536 and -32769 failed above. A leading blank and a leading dollar sign are accepted
    // too.
    for (const char *text : {"-32768", "65535", " 12", "$10"}) {
        m_page->LabeledEdit[1]->setText(latin1(text));
        enter(0, QStringLiteral("1"));
    }
    EXPECT_EQ(m_drive.requestsOf(DEBUG_INDEX), 4);
    // Still the two boxes from the last round of the first loop, so the four accepted values added
    // none.
    EXPECT_EQ(m_boxes.count(), 2);
}

TEST_F(TFormDebug1Drive, ScreenshotsOnline)
{
    for (const char *language : {".ger", ".jpn"}) {
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language));
        makePage();
        m_page->resize(640, 480);
        enter(0, QStringLiteral("1000"));
        m_page->CheckBox[2]->click();
        m_page->CheckBox[9]->click();
        EXPECT_TRUE(shoot(*m_page, QStringLiteral("serial-debug-online") + language));
    }
}

// Where the simulator cannot answer: a device whose answer differs from the block sent. A
// fake answers every exchange with one block.
class TFormDebug1Answer : public CPageFormFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(latin1(TFormDebug1::TEXT_FILE)));
        // The page is not shown and gets no data set; the fake device alone is enough for the
        // exchange.
        m_page = std::make_unique<TFormDebug1>(nullptr, &m_device, nullptr);
    }
    QStringList exchanges() const
    {
        QStringList sent;
        for (const QString &call : m_device.calls()) {
            // A recorded call is the name, a blank and the block as hexadecimal digits. Cutting at
            // the first blank leaves the block in the form that hex() produces.
            if (call.startsWith(QStringLiteral("setDebugData")))
                sent << call.section(u' ', 1);
        }
        return sent;
    }

    CFakeDeviceOperations m_device;
    std::unique_ptr<TFormDebug1> m_page;
};

TEST_F(TFormDebug1Answer, ASetAnswerBitChecksItsBoxAndSendsOnceMore)
{
    // In the answer, 01 in byte 9 stands for box 9 and 04 in byte 10 for box 3. Checking a box
    // from an answer sends again, so one click leads to three blocks: 01, then 01 + 04 = 05 in
    // byte 10, then 01 in byte 9 as well.
    m_device.answer = QByteArray::fromHex("00 fffe 0001 0002 0003 01 04");     // boxes 9 and 3
    m_page->CheckBox[0]->click();
    // box 1, then box 3 and box 9 from the answer, with the answer's values shown meanwhile
    EXPECT_EQ(exchanges(), QStringList({hex("00 0000 0000 0000 0000 00 01"),
                                        hex("00 fffe 0001 0002 0003 00 05"),
                                        hex("00 fffe 0001 0002 0003 01 05")}));
    EXPECT_TRUE(m_page->CheckBox[2]->isChecked());
    EXPECT_TRUE(m_page->CheckBox[8]->isChecked());
    EXPECT_EQ(m_page->LabeledEdit[0]->text(), "-2");
    EXPECT_EQ(m_page->LabeledEdit[3]->text(), "3");

    // the same answer again checks nothing new, and its clear bits uncheck nothing
    m_page->CheckBox[15]->click();
    // One more block on top of the three, for the click itself. Boxes 3 and 9 are already checked,
    // so this answer changes nothing and the chain ends.
    EXPECT_EQ(exchanges().size(), 4);
    EXPECT_TRUE(m_page->CheckBox[0]->isChecked());
    EXPECT_TRUE(m_page->CheckBox[15]->isChecked());
}

TEST_F(TFormDebug1Answer, ClearAnswerBitsNeverUncheck)
{
    m_device.answer = QByteArray(11, '\0');
    for (int box = 0; box < TFormDebug1::SWITCHES; ++box)
        m_page->CheckBox[box]->click();
    EXPECT_EQ(exchanges().size(), TFormDebug1::SWITCHES);
    // With all 16 boxes checked one after another, both bytes reach ff. Had a zero answer cleared
    // a box on the way, its bit would be missing here.
    EXPECT_EQ(exchanges().last(), hex("00 0000 0000 0000 0000 ff ff"));
    for (const QCheckBox *box : m_page->CheckBox)
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
}

TEST_F(TFormDebug1Answer, EveryLanguageGivesEveryTextWithoutPlaceholder)
{
    for (const char *language : {".ger", ".eng", ".jpn", ".chs"}) {
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language));
        TFormDebug1 page(nullptr, &m_device, nullptr);
        QStringList texts{child<QLabel>(page, "PanelFormTitle")->text()};
        for (const QLabel *label : page.LabeledEditLabel)
            texts << label->text();
        for (const QCheckBox *box : page.CheckBox)
            texts << box->text();
        expectEveryTextGiven(texts);
        expectNoPlaceholder(shownTexts(page), language);
        // One title, four labels of the edits and 16 boxes. The set in the next check must reach
        // the same size, so no two of these texts may be equal in a language.
        EXPECT_EQ(texts.size(), 21);
        EXPECT_EQ(QSet<QString>(texts.begin(), texts.end()).size(), 21) << language;
    }
    EXPECT_TRUE(exchanges().isEmpty()) << "making the page sends nothing";
}
} // namespace
