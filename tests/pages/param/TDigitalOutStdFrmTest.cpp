/*
 * Checks the page on which the outputs have fixed functions and a single threshold can be edited.
 * Each test builds a page on the fixture's data set, types into the field through commit() where
 * needed, and then looks at parameter 41, the modified marker, the recorded message boxes and the
 * export rows. The data set has to be chosen and filled before the page is built and shown. A
 * refused entry must leave both the parameter and the marker as they were.
 */
#include "TDigitalOutStdFrm.h"

#include "CDigitalOutFixture.h"
#include "NRangeBoxTexts.h"

#include "TBasePageFrame.h"
#include "TKQIntEdit.h"

#include "CUserLevel.h"

#include <QFrame>
#include <QTest>

#include <gtest/gtest.h>

using namespace NSDataConst;

namespace
{
// Here parameter 41 holds a percentage, whereas the advanced page uses the same number for the
// function code of output 1.
constexpr int THRESHOLD = 41;

// The standard page on a protocol-1 data set (logic code 21800431).
class TDigitalOutStdFrmTest : public CDigitalOutFixture
{
protected:
    // The threshold is stored after the data set for this device is set up, so that the page finds
    // it there. 80 lies inside the range and is the value a refused entry must fall back to.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CDigitalOutFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(newDataSet(E_DEVICE_80_50));
        ASSERT_NO_FATAL_FAILURE(set(THRESHOLD, CEditValue(80)));
    }
    std::unique_ptr<TDigitalOutStdFrm> page() const
    {
        return std::make_unique<TDigitalOutStdFrm>(nullptr, m_data.get());
    }
    static TKQIntEdit *threshold(const TDigitalOutStdFrm &page)
    {
        return child<TKQIntEdit>(page, "EditThreshold");
    }
    // Enters a text as a user would. setText clears the modified flag of a line edit, so the flag
    // is set afterwards; the Return key then completes the entry. Turning the first two lines
    // round would make the text look untouched.
    static void commit(TKQIntEdit *edit, const QString &text)
    {
        edit->setText(text);
        edit->setModified(true);
        QTest::keyClick(edit, Qt::Key_Return);
    }
};

TEST_F(TDigitalOutStdFrmTest, ShowsTheFixedFunctionsOfTheOutputs)
{
    auto form = page();
    EXPECT_EQ(child<QLabel>(*form, "PanelFormTitle")->text(), "Digital outputs");
    for (int output = 1; output <= 4; ++output) {
        const QByteArray label = "LabelOut" + QByteArray::number(output);
        // The odd spelling is part of the widget's object name and must stay as it is for the
        // lookup to succeed.
        const QByteArray function = "LFuction" + QByteArray::number(output);
        EXPECT_EQ(child<QLabel>(*form, label)->text(), QStringLiteral("Output %1").arg(output));
        EXPECT_FALSE(child<QLabel>(*form, function)->text().isEmpty());
    }
    EXPECT_EQ(child<QLabel>(*form, "LFuction1")->text(), "Load message: threshold");
    EXPECT_EQ(child<QLabel>(*form, "LThresholdN")->text(), "Load-message threshold");
    EXPECT_EQ(child<QLabel>(*form, "LThresholdU")->text(), "%");
}

// The page is never shown here, so tags and help context must be in place once it is constructed.
// The help context is a dynamic property of the field, separate from its tag 2404.
TEST_F(TDigitalOutStdFrmTest, ControlsCarryTheirTagsAndHelpContext)
{
    auto form = page();
    EXPECT_EQ(CUserLevel::tagOf(form.get()), 2400);
    const std::pair<const char *, int> tags[] = {
        {"BackPanel", 2410},   {"LabelOut1", 2411},     {"LabelOut2", 2413},
        {"LabelOut3", 2415},   {"LabelOut4", 2417},     {"LThresholdN", 2403},
        {"EditThreshold", 2404}, {"LThresholdU", 2405},
    };
    for (const auto &[name, tag] : tags)
        EXPECT_EQ(CUserLevel::tagOf(child<QWidget>(*form, name)), tag) << name;
    EXPECT_EQ(threshold(*form)->property(TBasePageFrame::HELP_CONTEXT_PROPERTY).toInt(), 10701);
}

// Parameter 41 is one byte of 0 to 255: shown, stored and exported unsigned, whatever the
// protocol; a value kept signed by an older data set (-56) is the byte 200.
TEST_F(TDigitalOutStdFrmTest, ThresholdIsAnUnsignedByte)
{
    // Both device codes must give the same result, which shows that the unsigned reading does not
    // depend on the kind of device.
    for (const int code : {int(E_DEVICE_80_50), int(E_DEVICE_UNKNOWN)}) {
        SCOPED_TRACE(code);
        ASSERT_NO_FATAL_FAILURE(newDataSet(code));
        // The same byte in two forms: -56 + 256 = 200, so both must appear as 200 in the field and
        // in the export.
        for (const int stored : {200, -56}) {
            ASSERT_NO_FATAL_FAILURE(set(THRESHOLD, CEditValue(stored)));
            auto form = page();
            form->show();
            EXPECT_EQ(threshold(*form)->text(), "200") << "stored " << stored;
            QStringList list;
            ASSERT_EQ(form->getParamExportList(&list), 0);
            EXPECT_EQ(list.at(2), "Load-message threshold=200 %");
        }
        auto form = page();
        form->show();
        // The field already shows 200 at this point, from the stored -56. Entering 255 first tries
        // the upper limit and makes the following 200 a real change, which must be stored as 200
        // and not as -56.
        ASSERT_NO_FATAL_FAILURE(commit(threshold(*form), QStringLiteral("255")));
        ASSERT_NO_FATAL_FAILURE(commit(threshold(*form), QStringLiteral("200")));
        EXPECT_EQ(wdu(THRESHOLD), CEditValue(200));     // reaches the device as the byte 200
        EXPECT_EQ(wdu(MARKER), CEditValue(MODIFIED));
        EXPECT_EQ(m_boxes.count(), 0);
    }
}

// Tries two refusals in a row, a number above 255 and an empty field, each with its own message.
// Afterwards the stored 80 is back in the field and the data set does not count as modified.
TEST_F(TDigitalOutStdFrmTest, ThresholdAboveTheMaximumIsRefused)
{
    auto form = page();
    form->show();
    ASSERT_NO_FATAL_FAILURE(commit(threshold(*form), QStringLiteral("300")));
    // Comparing the whole list also proves that exactly one box appeared.
    EXPECT_EQ(m_boxes.texts(), QStringList{NRangeBoxTexts::above("255")});
    ASSERT_NO_FATAL_FAILURE(commit(threshold(*form), QString()));
    EXPECT_EQ(m_boxes.last().text, "Please enter a value.");
    EXPECT_EQ(wdu(THRESHOLD), CEditValue(80));
    EXPECT_EQ(wdu(MARKER), CEditValue(0));
    EXPECT_EQ(threshold(*form)->text(), "80");
}

// Exports once from a page that was never shown and once from a visible one.
TEST_F(TDigitalOutStdFrmTest, ExportListsTheStoredThresholdAlsoBeforeTheFirstShow)
{
    const QStringList expected = {
        "Digital outputs=Title_1",
        "Output 1=Load message: threshold",
        "Load-message threshold=80 %",
        "Output 2=Output function 2",
        "Output 3=Output function 3",
        "Output 4=Output function 4",
        "=",
    };
    auto form = page();
    QStringList list;
    EXPECT_EQ(form->getParamExportList(&list), 0);
    EXPECT_EQ(list, expected);
    form->show();
    // The parameter changes without the field being told, so the field cannot have supplied the
    // 120 expected below: the export reads the data set.
    ASSERT_NO_FATAL_FAILURE(set(THRESHOLD, CEditValue(120)));
    list.clear();
    EXPECT_EQ(form->getParamExportList(&list), 0);
    EXPECT_EQ(list.at(2), "Load-message threshold=120 %");
    // Without a list to fill, the export reports 1 instead of 0.
    EXPECT_EQ(form->getParamExportList(nullptr), 1);
    EXPECT_EQ(wdu(MARKER), CEditValue(0)) << "showing and exporting leave the marker";
}

TEST_F(TDigitalOutStdFrmTest, EachLanguageHasItsTexts)
{
    for (const char *language : {".ger", ".eng", ".jpn", ".chs"}) {
        SCOPED_TRACE(language);
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language));
        auto form = page();
        form->show();
        expectNoPlaceholder(shownTexts(*form), language);
        QStringList list;
        EXPECT_EQ(form->getParamExportList(&list), 0);
        expectNoPlaceholder(list, language);
    }
    // The loop left Chinese as the option, so the German texts checked next can only come from the
    // change of language.
    auto form = page();
    EXPECT_EQ(form->changeFormTextFile(LANGUAGE_GERMAN), 0);
    EXPECT_EQ(child<QLabel>(*form, "LabelOut2")->text(), "Ausgang 2");
    EXPECT_EQ(child<QLabel>(*form, "LFuction1")->text(), "Lastmeldung: Schwelle");
    // With the text files gone the change reports 1 and the German texts stay on the page. This
    // comes last because no later step could load texts from those files.
    ASSERT_NO_FATAL_FAILURE(removeTextFiles(QStringLiteral("ParamDigital")));
    EXPECT_EQ(form->changeFormTextFile(LANGUAGE_ENGLISH), 1);
    EXPECT_EQ(child<QLabel>(*form, "LabelOut2")->text(), "Ausgang 2") << "texts kept";
}

// The page in German and in Chinese; runs only when QVN_SHOT_DIR is set.
TEST_F(TDigitalOutStdFrmTest, RenderedForALook)
{
    // GTEST_SKIP returns from the test, so nothing is rendered in an ordinary run.
    if (shotDirectory().isEmpty())
        GTEST_SKIP() << "QVN_SHOT_DIR not set";
    for (const char *language : {".ger", ".chs"}) {
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language));
        auto form = page();
        form->resize(TBasePageFrame::MIN_WIDTH, TBasePageFrame::MIN_HEIGHT);
        form->show();
        // The 1 added to the pointer drops the dot of the language, as in digital_out_std_ger.
        EXPECT_TRUE(shoot(*form, QStringLiteral("digital_out_std_%1").arg(language + 1)));
    }
}
} // namespace
