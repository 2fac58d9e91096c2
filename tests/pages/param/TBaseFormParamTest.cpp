#include "TBaseFormParam.h"

#include "CParamFormFixture.h"

#include "TKQIntEdit.h"
#include "TKQRealEdit.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWhatsThis>

#include <gtest/gtest.h>

namespace
{
constexpr EStateStatusBar STATE_ERROR = EStateStatusBar(2);

// A page with one real-number edit that filters its keys as the pages do.
class TProbePage : public TBaseFormParam
{
public:
    TProbePage() : TBaseFormParam(nullptr)
    {
        auto *layout = new QVBoxLayout(PanelBackGround);
        m_edit = new TKQRealEdit(PanelBackGround);
        m_edit->SetDigits(2);
        layout->addWidget(m_edit);
        m_plain = new QLabel(QStringLiteral("plain"), PanelBackGround);
        layout->addWidget(m_plain);
        connect(m_edit, &TKQRealEdit::OnKeyPress, this, &TBaseFormParam::OnEditKeyPress);
    }

    TKQRealEdit *m_edit = nullptr;
    QLabel *m_plain = nullptr;         ///< carries no help context
};

using TBaseFormParamTest = CParamFormFixture;

TEST_F(TBaseFormParamTest, TypedCommaReachesTheRealEditAsPoint)
{
    TProbePage page;
    page.show();
    page.m_edit->setFocus();
    page.m_edit->selectAll();
    QTest::keyClicks(page.m_edit, QStringLiteral("12,5"));
    EXPECT_EQ(page.m_edit->text(), "12.5");

    const struct
    {
        QChar typed;
        QChar passed;
    } cases[] = {{u',', u'.'}, {u'.', u'.'}, {u'3', u'3'}, {u';', u';'}, {QChar(8), QChar(8)}};
    for (const auto &c : cases) {
        QChar key = c.typed;
        page.OnEditKeyPress(page.m_edit, key);
        EXPECT_EQ(key, c.passed) << int(c.typed.unicode());
    }
}

TEST_F(TBaseFormParamTest, EditErrorCodesShowTheirStandardMessageOnly)
{
    TProbePage page;
    const struct
    {
        int code;
        const char *text;         ///< nullptr: no box
    } cases[] = {{0, nullptr},
                 {1, "Please enter a value."},
                 {2, "The text is not a number."},
                 {3, "The value is below the lower limit."},
                 {4, "The value is above the upper limit."},
                 {5, nullptr}};
    for (const auto &c : cases) {
        for (const bool integerEdit : {false, true}) {
            m_boxes.clear();
            if (integerEdit) {
                IE_Error error = IE_Error(c.code);
                page.showEditErrorMessage(error);
            } else {
                RE_Error error = RE_Error(c.code);
                page.showEditErrorMessage(error);
            }
            if (!c.text) {
                EXPECT_EQ(m_boxes.count(), 0) << c.code;
                continue;
            }
            ASSERT_EQ(m_boxes.count(), 1) << c.code;
            EXPECT_EQ(m_boxes.last().text, c.text);
            EXPECT_EQ(m_boxes.last().icon, EMsgIcon::Error);
            EXPECT_EQ(m_boxes.last().caption, QCoreApplication::applicationName());
        }
    }
}

TEST_F(TBaseFormParamTest, CommittingAnEmptyEditShowsTheFirstEditMessage)
{
    TProbePage page;
    QObject::connect(page.m_edit, &TKQRealEdit::OnValueChanged, &page,
            [&page](TKQRealEdit *, double, RE_Error error) {
                if (error != RE_Error::NoError)
                    page.showEditErrorMessage(error);
            });
    page.show();
    page.m_edit->setFocus();
    page.m_edit->setText(QString());
    QTest::keyClick(page.m_edit, Qt::Key_Return);
    ASSERT_EQ(m_boxes.count(), 1);
    EXPECT_EQ(m_boxes.last().text, "Please enter a value.");
}

TEST_F(TBaseFormParamTest, StandardMessagesKeepTheLanguageThePageWasMadeIn)
{
    setOptionLanguage(".ger");
    TProbePage page;
    setOptionLanguage(".chs");
    EXPECT_EQ(page.getStdMsgText("Edit", 0), "Bitte einen Wert eingeben.");
    EXPECT_EQ(page.getFormTextFile("Dialogs"), 0);
    EXPECT_EQ(page.getFormText("Button", 4), "取消");
    EXPECT_EQ(page.getFormTextFile("Dialogs", LANGUAGE_JAPANESE), 0);
    EXPECT_EQ(page.getFormText("Button", 4), "キャンセル");
    EXPECT_EQ(page.getFormTextFile("Dialogs", LANGUAGE_OF_OPTIONS), 0);
    EXPECT_EQ(page.getFormText("Button", 4), "取消");
}

TEST_F(TBaseFormParamTest, MissingStandardMessagesShowTheFailureTextUnreadableOnesNoText)
{
    removeTextFiles("qvnStdMessages");
    {
        TProbePage page;
        RE_Error error = RE_Error::AboveMaximum;
        page.showEditErrorMessage(error);
        ASSERT_EQ(m_boxes.count(), 1);
        EXPECT_EQ(m_boxes.last().text, "<#no text file loaded#>");
    }
    makeUnreadable("qvnStdMessages");
    TProbePage page;
    IE_Error error = IE_Error(1);
    page.showEditErrorMessage(error);
    ASSERT_EQ(m_boxes.count(), 2);
    EXPECT_EQ(m_boxes.last().text, "-no text-");
}

TEST_F(TBaseFormParamTest, PageTextsTellNoFileFromAMissingOne)
{
    TProbePage page;
    EXPECT_EQ(page.getFormText("Button", 4), "-no text-");
    EXPECT_EQ(page.getFormTextFile("Dialogs"), 0);
    EXPECT_EQ(page.getFormText("Button", 4), "Cancel");
    EXPECT_EQ(page.getFormText("Button", 4000000000u), "<#index exceeded#>");
    EXPECT_EQ(page.getFormTextFile("NoSuchPage"), 1);
    EXPECT_EQ(page.getFormText("Button", 4), "<#no text file loaded#>");
    ASSERT_EQ(page.getFormTextFile("Dialogs"), 0);
    page.removeFormTextFile();
    EXPECT_EQ(page.getFormText("Button", 4), "-no text-");
}

TEST_F(TBaseFormParamTest, MessageBoxesShowNothingForAnEmptyText)
{
    TProbePage page;
    page.showStdMessageError(QString());
    page.showStdMessageInfo(QString());
    page.showStdMessageWarning(QString());
    EXPECT_EQ(m_boxes.count(), 0);
    page.showStdMessageError("e");
    page.showStdMessageInfo("i");
    page.showStdMessageWarning("w");
    ASSERT_EQ(m_boxes.count(), 3);
    EXPECT_EQ(m_boxes.boxes().at(0).icon, EMsgIcon::Error);
    EXPECT_EQ(m_boxes.boxes().at(1).icon, EMsgIcon::Information);
    EXPECT_EQ(m_boxes.boxes().at(2).icon, EMsgIcon::Warning);
    for (const sMessageBox &box : m_boxes.boxes())
        EXPECT_EQ(box.buttons, EMsgButtons::Ok);
}

TEST_F(TBaseFormParamTest, MessagesReachTheMainFormAtOnceWithTheirPackedState)
{
    TProbePage page;
    page.sendStatusBarMessage(5, STATE_ERROR, true);
    page.sendStatusBarMessage(7, EStateStatusBar(0), false);
    m_mainForm.answer(42);
    EXPECT_EQ(page.sendMessage(CMainFormMessages::WM_DATA_CHANGED, 0, 0), 42);
    const QList<CMainFormRecorder::sMessage> expected = {
        {1055, 5, 65538}, {1055, 7, 0}, {1054, 0, 0}};
    EXPECT_EQ(m_mainForm.messages(), expected);
}

TEST(TBaseFormParamWithoutMainForm, MessagesGoNowhereAndGiveZero)
{
    ASSERT_EQ(CMainFormMessages::mainForm(), nullptr);
    TProbePage page;
    EXPECT_EQ(page.sendMessage(CMainFormMessages::WM_DATA_CHANGED, 0, 0), 0);
    page.sendStatusBarMessage(5, STATE_ERROR, true);
}

TEST_F(TBaseFormParamTest, DpiCorrectionScalesGivenSizesHeightFirstAndTruncates)
{
    const struct
    {
        int width;
        int height;
        int pixelsPerInch;
        int expectedWidth;        ///< -1: unchanged
        int expectedHeight;
    } cases[] = {{0, 40, 120, -1, 50}, {0, 25, 120, -1, 31}, {30, 0, 144, 45, -1},
                 {97, 97, 96, 97, 97}, {-5, -5, 120, -1, -1}, {10, 10, 100, 10, 10}};
    for (const auto &c : cases) {
        TProbePage page;
        page.setPixelsPerInch(c.pixelsPerInch);
        QWidget control;
        control.resize(77, 66);
        page.setDpiCorrection(&control, c.width, c.height);
        EXPECT_EQ(control.width(), c.expectedWidth < 0 ? 77 : c.expectedWidth) << c.width;
        EXPECT_EQ(control.height(), c.expectedHeight < 0 ? 66 : c.expectedHeight) << c.height;
    }
    TProbePage page;
    page.setDpiCorrection(nullptr, 10, 10);
}

TEST_F(TBaseFormParamTest, HelpButtonStaysSevenPixelsFromTheRightEdge)
{
    TProbePage page;
    page.show();
    auto *help = child<QToolButton>(page, "SPBtnHelp");
    for (const int width : {560, 800, 1234, 561}) {
        page.resize(width, 500);
        QCoreApplication::processEvents();
        EXPECT_EQ(help->mapTo(&page, QPoint(0, 0)).x(),
                  page.width() - help->width() - TBaseFormParam::HELP_BUTTON_RIGHT_GAP)
            << width;
    }
}

TEST_F(TBaseFormParamTest, ContextHelpAsksForTheClickedControlsContextOnly)
{
    TProbePage page;
    TBaseFormParam::setHelpContext(page.m_edit, 4711);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

    QTest::mouseClick(child<QToolButton>(page, "SPBtnHelp"), Qt::LeftButton);
    ASSERT_TRUE(QWhatsThis::inWhatsThisMode());
    QTest::mouseClick(page.m_plain, Qt::LeftButton);
    EXPECT_TRUE(m_mainForm.help().isEmpty());
    QWhatsThis::leaveWhatsThisMode();

    QTest::mouseClick(child<QToolButton>(page, "SPBtnHelp"), Qt::LeftButton);
    QTest::mouseClick(page.m_edit, Qt::LeftButton);
    const QList<CMainFormRecorder::sHelp> expected = {
        {CMainFormMessages::HELP_CONTEXT_POPUP, 4711}};
    EXPECT_EQ(m_mainForm.help(), expected);
    QWhatsThis::leaveWhatsThisMode();
}

TEST_F(TBaseFormParamTest, PageWithoutVariantOperationsRefusesThemAndMayBeLeft)
{
    TProbePage page;
    QStringList list{QStringLiteral("kept")};
    EXPECT_EQ(page.getParamExportList(&list), 1);
    EXPECT_EQ(page.getParamExportList(nullptr), 1);
    EXPECT_EQ(list, QStringList{QStringLiteral("kept")});
    EXPECT_EQ(page.setMotorNum(0), 1);
    EXPECT_TRUE(page.hideQuery());
    EXPECT_TRUE(page.canHide());
    EXPECT_EQ(page.changeFormTextFile(LANGUAGE_GERMAN), 0);
}

TEST(TBaseFormParamReport, LinesJoinLabelValueAndUnitAsTheReportListReadsThem)
{
    EXPECT_EQ(TBaseFormParam::exportTitleLine("Analog input"), "Analog input=Title_1");
    EXPECT_EQ(TBaseFormParam::exportValueLine("Maximum voltage", "10.00", "V"),
              "Maximum voltage:=10.00 V");
    EXPECT_EQ(TBaseFormParam::exportTextLine("Input 1", "Start"), "Input 1=Start");
    EXPECT_EQ(TBaseFormParam::exportEmptyLine(), "=");
}

TEST(TBaseFormParamReport, RealsFollowTheirFixedPattern)
{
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
        EXPECT_EQ(TBaseFormParam::formatFloat(QString::fromLatin1(c.pattern), c.value), c.text)
            << c.pattern << " " << c.value;
    }
}
} // namespace
