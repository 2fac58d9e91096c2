/*
 * Runs one set of checks against a page class chosen by the including test file, so that several
 * base pages are held to the same frame behaviour. The description type names the page and says
 * which optional operations it must offer; the fixture wraps that page in a probe which opens up
 * protected members and counts show and hide events. The tests build a probe, drive it directly or
 * through simulated mouse clicks, and read the outcome from the widgets or from the fixture's
 * recorders for message boxes and main-form messages. Language and text files are read at
 * different moments, so tests which change them do so before or after building the probe on
 * purpose. A new test takes effect once it is also named in the registration at the end.
 */
#pragma once

// The page frame as every base page shows it. A test file of a page library instantiates the
// suite with a description of its base page:
//   struct sCopy { using Page = TBaseDiagParam; static constexpr EKeyHandler KEY_HANDLER = ...;
//                  static constexpr bool DOUBLE_BUFFERING = ...; FONT_CHARSET = ...; };
//   INSTANTIATE_TYPED_TEST_SUITE_P(Diag, PageFrameCopy, sCopy);
// Include it in one test file per executable.

#include "CPageFormFixture.h"

#include "TBasePageFrame.h"

#include "CMainFormMessages.h"

#include <QCoreApplication>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWhatsThis>
#include <QWidget>

#include <gtest/gtest.h>

/// The name under which a base page offers the key filter of its real-number edits.
enum class EKeyHandler
{
    None,                   ///< the frame itself: the filter only
    OnEditKeyPress,
    OnKeyPress,
};

// A page of the copy with a line edit and a label in its background.
template <typename TPage>
class TProbeFramePage : public TPage
{
public:
    // The members come from a base that depends on the template parameter, so they need this-> to
    // be found at all. Both controls are children of PanelBackGround and are deleted with it; the
    // probe's pointers do not own them.
    TProbeFramePage() : TPage(nullptr)
    {
        auto *layout = new QVBoxLayout(this->PanelBackGround);
        m_edit = new QLineEdit(this->PanelBackGround);
        layout->addWidget(m_edit);
        m_plain = new QLabel(QStringLiteral("plain"), this->PanelBackGround);
        layout->addWidget(m_plain);
    }
    QString title() const { return this->PanelFormTitle->text(); }
    /// The key as the copy's key handler passes it on.
    template <EKeyHandler HANDLER>
    QChar pressed(QChar key)
    {
        if constexpr (HANDLER == EKeyHandler::OnEditKeyPress)
            this->OnEditKeyPress(m_edit, key);
        else if constexpr (HANDLER == EKeyHandler::OnKeyPress)
            this->OnKeyPress(m_edit, key);
        else
            TPage::_filterKey(key);
        return key;
    }

    QLineEdit *m_edit = nullptr;
    QLabel *m_plain = nullptr;          ///< carries no help context
    // Counted before the base handler is called, so an event that arrives here counts even if the
    // base would ignore it. The first show of a page gives 1.
    int m_shows = 0;                    ///< of the page's show and hide handlers
    int m_hides = 0;

protected:
    void showEvent(QShowEvent *event) override
    {
        ++m_shows;
        TPage::showEvent(event);
    }
    void hideEvent(QHideEvent *event) override
    {
        ++m_hides;
        TPage::hideEvent(event);
    }
};

// TCopy is the description, not the page itself. The tests must write typename TestFixture::Probe
// and this->template child<...>, because the fixture is a dependent base and its names are not
// looked up otherwise.
template <typename TCopy>
class PageFrameCopy : public CPageFormFixture
{
protected:
    using Page = typename TCopy::Page;
    using Probe = TProbeFramePage<Page>;
};

// Must stand before the first TYPED_TEST_P, and the registration must come after the last one.
TYPED_TEST_SUITE_P(PageFrameCopy);

TYPED_TEST_P(PageFrameCopy, HasTheFrameAndOnlyItsLibrarysOwnOperations)
{
    using Page = typename TypeParam::Page;
    typename TestFixture::Probe page;
    EXPECT_EQ(page.title(), "Title");
    EXPECT_EQ(page.minimumSize(), QSize(TBasePageFrame::MIN_WIDTH, TBasePageFrame::MIN_HEIGHT));
    // The lookup is by object name, so the names "SPBtnHelp" and "PanelFormTitle" are part of what
    // a page has to keep. The ASSERT stops the test before a missing button is dereferenced.
    auto *help = this->template child<QToolButton>(page, "SPBtnHelp");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->text(), "?");
    EXPECT_EQ(help->size(),
              QSize(TBasePageFrame::HELP_BUTTON_WIDTH, TBasePageFrame::HELP_BUTTON_HEIGHT));
    EXPECT_EQ(this->template child<QLabel>(page, "PanelFormTitle")->height(),
              TBasePageFrame::TITLE_HEIGHT);

    // A requires expression gives false for a call that does not compile, but only because Page
    // depends on the template parameter; with a fixed type it would be a compile error. Access
    // counts as well: the operation must be public to be found here. Nothing is called, so the
    // nullptr arguments are never used.
    constexpr bool doubleBuffering = requires(Page &p) { p.setComponentsDoubleBufferd(true); };
    constexpr bool fontCharset = requires(Page &p, QObject *component) {
        p.setFontCharset(component, LANGUAGE_GERMAN);
    };
    constexpr bool onKeyPress = requires(Page &p, QChar &key) { p.OnKeyPress(nullptr, key); };
    constexpr bool onEditKeyPress = requires(Page &p, QChar &key) {
        p.OnEditKeyPress(nullptr, key);
    };
    // Compared in both directions: a page fails when it lacks an operation its description
    // promises and also when it offers one the description denies. With EKeyHandler::None both key
    // handlers must be absent.
    EXPECT_EQ(doubleBuffering, TypeParam::DOUBLE_BUFFERING);
    EXPECT_EQ(fontCharset, TypeParam::FONT_CHARSET);
    EXPECT_EQ(onKeyPress, TypeParam::KEY_HANDLER == EKeyHandler::OnKeyPress);
    EXPECT_EQ(onEditKeyPress, TypeParam::KEY_HANDLER == EKeyHandler::OnEditKeyPress);
}

TYPED_TEST_P(PageFrameCopy, KeyHandlerTurnsACommaIntoAPointOnly)
{
    typename TestFixture::Probe page;
    // Besides the comma, the cases cover the point itself, a digit, a similar separator and the
    // control character 8 (backspace), which has to pass or the edit could not be corrected.
    const struct
    {
        QChar typed;
        QChar passed;
    } cases[] = {{u',', u'.'}, {u'.', u'.'}, {u'3', u'3'}, {u';', u';'}, {QChar(8), QChar(8)}};
    for (const auto &c : cases) {
        // The code is printed as a number on failure, since a control character would not be
        // readable.
        EXPECT_EQ(page.template pressed<TypeParam::KEY_HANDLER>(c.typed), c.passed)
            << int(c.typed.unicode());
    }
}

TYPED_TEST_P(PageFrameCopy, ShowsItsTextsInEachLanguage)
{
    const struct
    {
        const char *extension;
        const char *emptyEdit;          ///< standard message "Edit" 0
        const char *aboveMaximum;       ///< standard message "Edit" 3
        const char *cancel;             ///< "Dialogs", "Button" 4
    } cases[] = {
        {".ger", "Bitte einen Wert eingeben.", "Der Wert liegt über der oberen Grenze.",
         "Abbrechen"},
        {".eng", "Please enter a value.", "The value is above the upper limit.", "Cancel"},
        {".jpn", "値を入力してください。", "値が上限を超えています。", "キャンセル"},
        {".chs", "请输入数值。", "数值高于上限。", "取消"},
    };
    for (const auto &c : cases) {
        // The language has to be set before the probe is built, because the page takes its
        // standard messages at construction. The macro is needed because a failed ASSERT inside
        // the helper leaves the helper only, not this test.
        ASSERT_NO_FATAL_FAILURE(this->setOptionLanguage(c.extension));
        typename TestFixture::Probe page;
        EXPECT_EQ(page.getStdMsgText("Edit", 0), QString::fromUtf8(c.emptyEdit)) << c.extension;
        EXPECT_EQ(page.getFormTextFile("Dialogs"), 0) << c.extension;
        EXPECT_EQ(page.getFormText("Button", 4), QString::fromUtf8(c.cancel)) << c.extension;
        // The recorder belongs to the fixture and outlives the probe, so without clearing it the
        // count would grow with each language and the check for one box would fail in the second
        // round.
        this->m_boxes.clear();
        // The error code is one higher than the message index: code 4 shows "Edit" 3, as code 1
        // shows "Edit" 0.
        RE_Error error = RE_Error(4);
        page.showEditErrorMessage(error);
        ASSERT_EQ(this->m_boxes.count(), 1) << c.extension;
        EXPECT_EQ(this->m_boxes.last().text, QString::fromUtf8(c.aboveMaximum)) << c.extension;
    }
}

TYPED_TEST_P(PageFrameCopy, EditErrorCodesShowTheirStandardMessageOnly)
{
    typename TestFixture::Probe page;
    // Codes 1 to 4 each have a message; 0 (no error) and 5 (past the last one) mark both ends of
    // the range and must open no box. The texts are English because the test leaves the fixture's
    // language as it is.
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
        // Real-number and integer edits have separate error types and overloads, so each code goes
        // through both and must give the same box.
        for (const bool integerEdit : {false, true}) {
            this->m_boxes.clear();
            if (integerEdit) {
                IE_Error error = IE_Error(c.code);
                page.showEditErrorMessage(error);
            } else {
                RE_Error error = RE_Error(c.code);
                page.showEditErrorMessage(error);
            }
            if (!c.text) {
                EXPECT_EQ(this->m_boxes.count(), 0) << c.code;
                continue;
            }
            ASSERT_EQ(this->m_boxes.count(), 1) << c.code;
            EXPECT_EQ(this->m_boxes.last().text, c.text);
            EXPECT_EQ(this->m_boxes.last().icon, EMsgIcon::Error);
            EXPECT_EQ(this->m_boxes.last().caption, QCoreApplication::applicationName());
        }
    }
}

TYPED_TEST_P(PageFrameCopy, StandardMessagesKeepTheLanguageThePageWasMadeIn)
{
    ASSERT_NO_FATAL_FAILURE(this->setOptionLanguage(".ger"));
    typename TestFixture::Probe page;
    // The options change while the page exists. Its standard messages stay German, whereas a page
    // text file loaded from now on follows the new setting.
    ASSERT_NO_FATAL_FAILURE(this->setOptionLanguage(".chs"));
    EXPECT_EQ(page.getStdMsgText("Edit", 0), "Bitte einen Wert eingeben.");
    EXPECT_EQ(page.getFormTextFile("Dialogs"), 0);
    EXPECT_EQ(page.getFormText("Button", 4), "取消");
    // An explicit language overrides the options for this load only; the next load with
    // LANGUAGE_OF_OPTIONS is Chinese again.
    EXPECT_EQ(page.getFormTextFile("Dialogs", LANGUAGE_JAPANESE), 0);
    EXPECT_EQ(page.getFormText("Button", 4), "キャンセル");
    EXPECT_EQ(page.getFormTextFile("Dialogs", LANGUAGE_OF_OPTIONS), 0);
    EXPECT_EQ(page.getFormText("Button", 4), "取消");
}

TYPED_TEST_P(PageFrameCopy, MissingStandardMessagesShowTheFailureTextUnreadableOnesNoText)
{
    // The files must be gone before the probe is built, since that is when the standard messages
    // are loaded. The inner block ends the first probe before the files are put into their second
    // state.
    ASSERT_NO_FATAL_FAILURE(this->removeTextFiles("qvnStdMessages"));
    {
        typename TestFixture::Probe page;
        RE_Error error = RE_Error(4);
        page.showEditErrorMessage(error);
        ASSERT_EQ(this->m_boxes.count(), 1);
        EXPECT_EQ(this->m_boxes.last().text, "<#no text file loaded#>");
    }
    ASSERT_NO_FATAL_FAILURE(this->makeUnreadable("qvnStdMessages"));
    typename TestFixture::Probe page;
    IE_Error error = IE_Error(1);
    page.showEditErrorMessage(error);
    // The boxes are not cleared in between, so the second failure brings the count to 2. A missing
    // file and an unreadable one are told apart by the text: the first shows the failure text, the
    // second "-no text-".
    ASSERT_EQ(this->m_boxes.count(), 2);
    EXPECT_EQ(this->m_boxes.last().text, "-no text-");
}

TYPED_TEST_P(PageFrameCopy, PageTextsTellNoFileFromAMissingOne)
{
    typename TestFixture::Probe page;
    // Three states are told apart: no file asked for gives "-no text-", a file asked for but not
    // found gives "<#no text file loaded#>", and a loaded file gives its text or "<#index
    // exceeded#>".
    EXPECT_EQ(page.getFormText("Button", 4), "-no text-");
    EXPECT_EQ(page.getFormTextFile("Dialogs"), 0);
    EXPECT_EQ(page.getFormText("Button", 4), "Cancel");
    // 4000000000 is above the largest 32-bit signed value, 2147483647, so an index turned into an
    // int would become negative and slip past a plain upper-bound check.
    EXPECT_EQ(page.getFormText("Button", 4000000000u), "<#index exceeded#>");
    // A failed load also drops the texts loaded before: "Cancel" is no longer found afterwards.
    EXPECT_EQ(page.getFormTextFile("NoSuchPage"), 1);
    EXPECT_EQ(page.getFormText("Button", 4), "<#no text file loaded#>");
    ASSERT_EQ(page.getFormTextFile("Dialogs"), 0);
    // Removing the file returns the page to the state before the first load, not to the state of a
    // failed load.
    page.removeFormTextFile();
    EXPECT_EQ(page.getFormText("Button", 4), "-no text-");
    // The frame's own defaults, which a page without special needs relies on: it may be hidden,
    // and a language change reports success.
    EXPECT_TRUE(page.canHide());
    EXPECT_EQ(page.changeFormTextFile(LANGUAGE_GERMAN), 0);
}

TYPED_TEST_P(PageFrameCopy, MessageBoxesShowNothingForAnEmptyText)
{
    typename TestFixture::Probe page;
    // An empty text must be dropped in all three kinds of box; the count stays 0 before the same
    // calls with a text give one box each, in the order of the calls.
    page.showStdMessageError(QString());
    page.showStdMessageInfo(QString());
    page.showStdMessageWarning(QString());
    EXPECT_EQ(this->m_boxes.count(), 0);
    page.showStdMessageError("e");
    page.showStdMessageInfo("i");
    page.showStdMessageWarning("w");
    ASSERT_EQ(this->m_boxes.count(), 3);
    EXPECT_EQ(this->m_boxes.boxes().at(0).icon, EMsgIcon::Error);
    EXPECT_EQ(this->m_boxes.boxes().at(1).icon, EMsgIcon::Information);
    EXPECT_EQ(this->m_boxes.boxes().at(2).icon, EMsgIcon::Warning);
    for (const sMessageBox &box : this->m_boxes.boxes())
        EXPECT_EQ(box.buttons, EMsgButtons::Ok);
}

TYPED_TEST_P(PageFrameCopy, MessagesReachTheMainFormAtOnceWithTheirPackedState)
{
    typename TestFixture::Probe page;
    page.sendStatusBarMessage(5, E_STATE_ERROR, true);
    page.sendStatusBarMessage(7, E_STATE_SUCCESS, false);
    // The answer coming back as the return value shows that the message is delivered within the
    // call and not queued.
    this->m_mainForm.answer(42);
    EXPECT_EQ(page.sendMessage(CMainFormMessages::WM_DATA_CHANGED, 0, 0), 42);
    // The last number packs the flag into the high word and the state into the low one: 65538 is
    // 65536 + 2, a set flag with state 2; success without the flag gives 0. The list also fixes
    // the order of delivery.
    const QList<CMainFormRecorder::sMessage> expected = {
        {1055, 5, 65538}, {1055, 7, 0}, {1054, 0, 0}};
    EXPECT_EQ(this->m_mainForm.messages(), expected);
}

TYPED_TEST_P(PageFrameCopy, WithoutMainFormMessagesGoNowhereAndGiveZero)
{
    // setMainForm returns the receiver it replaces. It is put back below, so that the fixture ends
    // with its recorder registered and the empty list can be checked.
    CMainFormMessages *const recorder = CMainFormMessages::setMainForm(nullptr);
    {
        typename TestFixture::Probe page;
        EXPECT_EQ(page.sendMessage(CMainFormMessages::WM_DATA_CHANGED, 0, 0), 0);
        page.sendStatusBarMessage(5, E_STATE_ERROR, true);
    }
    CMainFormMessages::setMainForm(recorder);
    EXPECT_TRUE(this->m_mainForm.messages().isEmpty());
}

TYPED_TEST_P(PageFrameCopy, DpiCorrectionScalesGivenSizesHeightFirstAndTruncates)
{
    // The scale is pixelsPerInch / 96 with the fraction cut off: 40 * 120 / 96 = 50, 25 * 120 / 96
    // = 31.25 gives 31, and 10 * 100 / 96 = 10.4 gives 10. A side given as zero or negative is
    // left as it is, so one side can be scaled alone.
    const struct
    {
        int width;
        int height;
        int pixelsPerInch;
        int expectedWidth;        ///< -1: unchanged
        int expectedHeight;
    } cases[] = {{.width = 0, .height = 40, .pixelsPerInch = 120, .expectedWidth = -1,
                  .expectedHeight = 50},
                 {.width = 0, .height = 25, .pixelsPerInch = 120, .expectedWidth = -1,
                  .expectedHeight = 31},
                 {.width = 30, .height = 0, .pixelsPerInch = 144, .expectedWidth = 45,
                  .expectedHeight = -1},
                 {.width = 97, .height = 97, .pixelsPerInch = 96, .expectedWidth = 97,
                  .expectedHeight = 97},
                 {.width = -5, .height = -5, .pixelsPerInch = 120, .expectedWidth = -1,
                  .expectedHeight = -1},
                 {.width = 10, .height = 10, .pixelsPerInch = 100, .expectedWidth = 10,
                  .expectedHeight = 10}};
    for (const auto &c : cases) {
        typename TestFixture::Probe page;
        page.setPixelsPerInch(c.pixelsPerInch);
        QWidget control;
        // 77 by 66 differs from every expected result, so an unchanged side cannot be mistaken for
        // a scaled one.
        control.resize(77, 66);
        page.setDpiCorrection(&control, c.width, c.height);
        EXPECT_EQ(control.width(), c.expectedWidth < 0 ? 77 : c.expectedWidth) << c.width;
        EXPECT_EQ(control.height(), c.expectedHeight < 0 ? 66 : c.expectedHeight) << c.height;
    }
    typename TestFixture::Probe page;
    // Has no expectation of its own: the test passes if the call returns without touching the null
    // control.
    page.setDpiCorrection(nullptr, 10, 10);
}

TYPED_TEST_P(PageFrameCopy, HelpButtonStaysSevenPixelsFromTheRightEdge)
{
    typename TestFixture::Probe page;
    page.show();
    auto *help = this->template child<QToolButton>(page, "SPBtnHelp");
    // The widths go up and down again, so a button that follows only a growing page would be
    // caught.
    for (const int width : {560, 800, 1234, 561}) {
        page.resize(width, 500);
        // The layout is applied through posted events; without processing them the button could
        // still stand at its old place.
        QCoreApplication::processEvents();
        // The position is mapped to the page because the button's own x() is relative to its
        // parent. It is measured against page.width() and not the requested width, which a minimum
        // size could have raised.
        EXPECT_EQ(help->mapTo(&page, QPoint(0, 0)).x(),
                  page.width() - help->width() - TBasePageFrame::HELP_BUTTON_RIGHT_GAP)
            << width;
    }
}

TYPED_TEST_P(PageFrameCopy, ContextHelpAsksForTheClickedControlsContextOnly)
{
    typename TestFixture::Probe page;
    TBasePageFrame::setHelpContext(page.m_edit, 4711);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

    // The first round clicks a control without a help context: the mode must start, yet no help
    // may be requested.
    QTest::mouseClick(this->template child<QToolButton>(page, "SPBtnHelp"), Qt::LeftButton);
    ASSERT_TRUE(QWhatsThis::inWhatsThisMode());
    QTest::mouseClick(page.m_plain, Qt::LeftButton);
    EXPECT_TRUE(this->m_mainForm.help().isEmpty());
    // Ends the mode left from the first round, so that the next click on the button starts it anew
    // instead of being taken as a click for help.
    QWhatsThis::leaveWhatsThisMode();

    QTest::mouseClick(this->template child<QToolButton>(page, "SPBtnHelp"), Qt::LeftButton);
    QTest::mouseClick(page.m_edit, Qt::LeftButton);
    // Comparing the whole list shows that one request was sent, and that the plain label added
    // none.
    const QList<CMainFormRecorder::sHelp> expected = {
        {CMainFormMessages::HELP_CONTEXT_POPUP, 4711}};
    EXPECT_EQ(this->m_mainForm.help(), expected);
    QWhatsThis::leaveWhatsThisMode();
}

// A minimised and restored main window hides and shows the page as the window system sees it,
// which is no hide or show by the program: the page's handlers run for the program's only.
TYPED_TEST_P(PageFrameCopy, ShowAndHideHandlersRunForTheProgramsShowAndHideOnly)
{
    QWidget window;
    // The window owns the page through setParent and deletes it at the end of the test. setParent
    // comes before window.show(), so showing the window shows the page once.
    auto *page = new typename TestFixture::Probe;
    page->setParent(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(page->m_shows, 1);
    ASSERT_EQ(page->m_hides, 0);

    window.showMinimized();
    ASSERT_TRUE(window.isMinimized());
    window.showNormal();
    ASSERT_FALSE(window.isMinimized());
    // Qt marks hides and shows caused by the window system as spontaneous. The probe counts
    // whatever reaches showEvent and hideEvent, so unchanged counts mean the frame holds such
    // events back before these handlers.
    EXPECT_EQ(page->m_shows, 1);
    EXPECT_EQ(page->m_hides, 0);

    page->hide();
    page->show();
    EXPECT_EQ(page->m_shows, 2);
    EXPECT_EQ(page->m_hides, 1);
}

// Each TYPED_TEST_P above must be listed here, spelled the same; googletest stops the program at
// start when one is left out.
REGISTER_TYPED_TEST_SUITE_P(PageFrameCopy, HasTheFrameAndOnlyItsLibrarysOwnOperations,
                            KeyHandlerTurnsACommaIntoAPointOnly, ShowsItsTextsInEachLanguage,
                            EditErrorCodesShowTheirStandardMessageOnly,
                            StandardMessagesKeepTheLanguageThePageWasMadeIn,
                            MissingStandardMessagesShowTheFailureTextUnreadableOnesNoText,
                            PageTextsTellNoFileFromAMissingOne,
                            MessageBoxesShowNothingForAnEmptyText,
                            MessagesReachTheMainFormAtOnceWithTheirPackedState,
                            WithoutMainFormMessagesGoNowhereAndGiveZero,
                            DpiCorrectionScalesGivenSizesHeightFirstAndTruncates,
                            HelpButtonStaysSevenPixelsFromTheRightEdge,
                            ContextHelpAsksForTheClickedControlsContextOnly,
                            ShowAndHideHandlersRunForTheProgramsShowAndHideOnly);
