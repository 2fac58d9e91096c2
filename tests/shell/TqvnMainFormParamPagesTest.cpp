#include "CDriveMainFormFixture.h"

#include "NParameterBlock.h"

#include "TDigitalInAdvFrm.h"
#include "TDigitalInStdFrm.h"
#include "TDigitalOutAdvFrm.h"
#include "TDigitalOutStdFrm.h"
#include "TFormAnalogInput.h"
#include "TFormBasicDevice.h"

#include "TKQBaseEdit.h"
#include "TKQIntEdit.h"

#include "EPageIDs.h"
#include "NDevSimTypes.h"

#include <QComboBox>

using namespace NMainFormTest;

namespace
{
constexpr int FILTER_TIME = 86;             // analog input, advanced id
constexpr int OUTPUT_1 = 41;                // function, or the load-message threshold
constexpr int INPUT_1 = 49;

/// Where a device type keeps the analog filter time in its parameter block.
int filterTimeId(int protocol)
{
    return protocol == 1 ? 43 : 58;
}

/// A function for input 1 that no other input has: the last one, or none.
int unusedInputFunction(const QWidget &page)
{
    constexpr int LAST_FUNCTION = 9;
    for (int input = 2; input <= 8; ++input) {
        const auto *list = page.findChild<QComboBox *>(QStringLiteral("CBInput%1").arg(input));
        if (list && list->currentIndex() == LAST_FUNCTION)
            return 0;
    }
    return LAST_FUNCTION;
}

/// Picks the next item of a closed list with the arrow key, as a user does.
void pickNext(QComboBox *list)
{
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
}

// The main window on a simulated drive of each device type: the parameter pages show what was
// read from the drive, and what is changed on them arrives in the drive when it is sent.
class TqvnMainFormParamPagesTest : public CDriveParamFixture
{
protected:
    double inDrive(int id) const
    {
        const std::optional<double> value =
            NParameterBlock::valueOf(m_drive.parameterBlock(), m_protocol, id);
        EXPECT_TRUE(value.has_value()) << "parameter " << id;
        return value.value_or(-1);
    }
};

TEST_P(TqvnMainFormParamPagesTest, PagesShowTheDrivesValuesAndSendTheirChanges)
{
    ASSERT_NO_FATAL_FAILURE(readFromTheDrive());
    const QString article = QString::fromLatin1(GetParam().article);

    // the basic device shows the drive's article, and a click keeps it
    auto *basic = choose<TFormBasicDevice>(PAGE_BASIC_DEVICE);
    ASSERT_NE(basic, nullptr);
    auto *series = basic->findChild<QComboBox *>(QStringLiteral("CBSeries"));
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(series->currentText(), article.mid(4, 2));
    EXPECT_EQ(basic->findChild<QComboBox *>(QStringLiteral("CBPower"))->currentText(),
              article.mid(9, 2));
    emit series->activated(series->currentIndex());
    EXPECT_EQ(data().getData(E_WDUGL_CODE_ART_NUMBER).getText(), article);
    EXPECT_EQ(data().getData(E_WDU_LOGIC_CODE).getInt(), GetParam().logicCode);

    // the analog input's filter time, one more millisecond
    auto *analog = choose<TFormAnalogInput>(PAGE_ANALOG_INPUT);
    ASSERT_NE(analog, nullptr);
    auto *filter = analog->findChild<TKQIntEdit *>(QStringLiteral("EditIn1Filt"));
    ASSERT_NE(filter, nullptr);
    const int filterTime = int(inDrive(filterTimeId(m_protocol)));
    EXPECT_EQ(filter->text().toInt(), filterTime);
    const int newFilterTime = filterTime < 1000 ? filterTime + 1 : filterTime - 1;
    enter(filter, QString::number(newFilterTime));
    EXPECT_EQ(data().getData(CWduData(FILTER_TIME)).getInt(), newFilterTime);

    int newInput = -1;
    int newOutput = -1;
    if (GetParam().selectableIO) {
        auto *inputs = choose<TDigitalInAdvFrm>(PAGE_DIGITAL_IN);
        ASSERT_NE(inputs, nullptr);
        auto *input1 = inputs->findChild<QComboBox *>(QStringLiteral("CBInput1"));
        ASSERT_NE(input1, nullptr);
        EXPECT_EQ(input1->currentIndex(), int(inDrive(INPUT_1)));
        newInput = unusedInputFunction(*inputs);            // the inputs stay free of clashes
        ASSERT_NE(newInput, input1->currentIndex());
        input1->setCurrentIndex(newInput);
        emit input1->activated(newInput);

        auto *outputs = choose<TDigitalOutAdvFrm>(PAGE_DIGITAL_OUT);
        ASSERT_NE(outputs, nullptr);
        auto *output1 = outputs->findChild<QComboBox *>(QStringLiteral("CBoxOut1"));
        ASSERT_NE(output1, nullptr);
        EXPECT_EQ(output1->currentIndex(), int(inDrive(OUTPUT_1)));
        pickNext(output1);
        newOutput = output1->currentIndex();
        EXPECT_NE(newOutput, int(inDrive(OUTPUT_1)));
    } else {
        EXPECT_NE(choose<TDigitalInStdFrm>(PAGE_DIGITAL_IN), nullptr);
        auto *outputs = choose<TDigitalOutStdFrm>(PAGE_DIGITAL_OUT);
        ASSERT_NE(outputs, nullptr);
        auto *threshold = outputs->findChild<TKQIntEdit *>(QStringLiteral("EditThreshold"));
        ASSERT_NE(threshold, nullptr);
        const int stored = int(inDrive(OUTPUT_1));
        EXPECT_EQ(threshold->text().toInt(), stored);
        newOutput = stored == 200 ? 201 : 200;          // above 127: the byte is unsigned
        enter(threshold, QString::number(newOutput));
    }
    EXPECT_EQ(data().getData(E_WDU_MODIFIED).getInt(), 127);

    send();
    EXPECT_EQ(int(inDrive(filterTimeId(m_protocol))), newFilterTime);
    EXPECT_EQ(int(inDrive(OUTPUT_1)), newOutput);
    if (newInput >= 0) {
        EXPECT_EQ(int(inDrive(INPUT_1)), newInput);
    }
}

// Another article on the basic-device page does not fit the drive: the send is refused and
// the drive keeps its parameters; the drive's own article sends again.
TEST_P(TqvnMainFormParamPagesTest, ArticleOfAnotherPowerClassIsNotSentToTheDrive)
{
    if (GetParam().logicCode == 21817299)
        GTEST_SKIP() << "the development device takes any power class";
    ASSERT_NO_FATAL_FAILURE(readFromTheDrive());
    auto *basic = choose<TFormBasicDevice>(PAGE_BASIC_DEVICE);
    ASSERT_NE(basic, nullptr);
    auto *power = basic->findChild<QComboBox *>(QStringLiteral("CBPower"));
    ASSERT_NE(power, nullptr);
    const int ownPower = power->currentIndex();
    power->setCurrentIndex(power->findText(QStringLiteral("12")) == ownPower
                               ? power->findText(QStringLiteral("13"))
                               : power->findText(QStringLiteral("12")));
    emit power->activated(power->currentIndex());
    if (basic->findChild<QComboBox *>(QStringLiteral("CBLogic"))->currentIndex() < 0) {
        // no list offers the type: the article stays whole and the drive's own
        EXPECT_EQ(data().getData(E_WDUGL_CODE_ART_NUMBER).getText(),
                  QString::fromLatin1(GetParam().article));
        return;
    }
    const QByteArray before = m_drive.parameterBlock();

    trigger("ACLoaderSetPar");
    EXPECT_NE(form().statusLine().text, SEND_DONE);
    EXPECT_EQ(m_drive.parameterBlock(), before);

    power->setCurrentIndex(ownPower);
    emit power->activated(ownPower);
    EXPECT_EQ(data().getData(E_WDUGL_CODE_ART_NUMBER).getText(),
              QString::fromLatin1(GetParam().article));
    m_boxes.clear();
    send();
}

INSTANTIATE_TEST_SUITE_P(Devices, TqvnMainFormParamPagesTest, testing::ValuesIn(DRIVES),
                         driveCaseName);
} // namespace
