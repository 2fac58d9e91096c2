/*
 * Checks the start screen: which choice each button leaves, how the window closes, when the
 * converter button is enabled and which texts appear. Most tests write the option file first and
 * then build the window, which takes its language and the state of its box from there. The online
 * state comes from a query function passed with a thread pointer, and the tests change the
 * captured state to move the window between online and offline. Modal runs are answered by a zero
 * timer queued before showModal(), which blocks.
 */
#include "TFormStart.h"

#include "CShellFixture.h"

#include "CqvnOption.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

// Declared outside the unnamed namespace; inside it this would be a new type that does not match
// the pointer TFormStart takes.
class CqvnCommBaseThread;

namespace
{
// Any state other than DEV_ONLINE would do for the tests, which expect the converter button to be
// disabled with this one.
constexpr int DEV_OFFLINE = 4;

// The polling thread as the start screen sees it: a pointer handed to the online query, never
// dereferenced here.
CqvnCommBaseThread *standInThread()
{
    // Static, so each call returns the same address and a query can compare the pointer it gets
    // with a new call.
    static int storage = 0;
    return reinterpret_cast<CqvnCommBaseThread *>(&storage);
}

using TFormStartTest = CShellFixture;

struct sChoiceCase
{
    const char *button;
    quint8 choice;
};

TEST_F(TFormStartTest, EachButtonMakesItsChoiceAndClosesTheWindow)
{
    const sChoiceCase cases[] = {{"BtnConverter", TFormStart::CHOICE_DEVICE},
                                 {"BtnFile", TFormStart::CHOICE_FILE},
                                 {"BtnDefault", TFormStart::CHOICE_DEFAULT}};
    for (const sChoiceCase &c : cases) {
        // A new window for each button, so that each starts from CHOICE_NONE. The query reports
        // the device online because a disabled converter button would ignore the click.
        TFormStart start(nullptr, standInThread(),
                         [](CqvnCommBaseThread *) { return TFormStart::DEV_ONLINE; });
        start.show();
        EXPECT_EQ(start.getChoice(), TFormStart::CHOICE_NONE);
        QTest::mouseClick(child<QToolButton>(start, c.button), Qt::LeftButton);
        EXPECT_EQ(start.getChoice(), c.choice) << c.button;
        EXPECT_FALSE(start.isVisible()) << c.button;
    }
}

TEST_F(TFormStartTest, ModalScreenClosedWithoutAChoiceGivesNone)
{
    TFormStart start(nullptr, nullptr);
    // Passing the window as context drops the callback if the window is destroyed before it runs.
    QTimer::singleShot(0, &start, [&start] { start.close(); });
    start.showModal();
    EXPECT_EQ(start.getChoice(), TFormStart::CHOICE_NONE);

    QTimer::singleShot(0, &start, [this, &start] {
        QTest::mouseClick(child<QToolButton>(start, "BtnDefault"), Qt::LeftButton);
    });
    // The same window is shown a second time, so the choice must go from none to the default one
    // in this run.
    start.showModal();
    EXPECT_EQ(start.getChoice(), TFormStart::CHOICE_DEFAULT);
}

TEST_F(TFormStartTest, EscapeClosesTheModalScreenWithoutAChoice)
{
    TFormStart start(nullptr, nullptr);
    // Noted inside the loop, because once showModal() has returned the window is closed whichever
    // way it happened.
    bool closedByEscape = false;
    QTimer::singleShot(0, &start, [this, &start, &closedByEscape] {
        // a button has the focus: the key reaches the window through it
        QTest::keyClick(child<QToolButton>(start, "BtnFile"), Qt::Key_Escape);
        closedByEscape = !start.isVisible();
        // Ends the modal loop when Escape did not, so that a failure is reported and the test does
        // not hang.
        if (!closedByEscape)
            start.close();
    });
    start.showModal();
    EXPECT_TRUE(closedByEscape);
    EXPECT_EQ(start.getChoice(), TFormStart::CHOICE_NONE);
}

TEST_F(TFormStartTest, TickedBoxMeansNoStartScreenAtLaterStarts)
{
    // The box is the reverse of the option: 0 ticks it, 1 leaves it unticked.
    writeOptions("Startoption=0\n");
    {
        TFormStart start(nullptr, nullptr);
        EXPECT_TRUE(child<QCheckBox>(start, "CbStartScreen")->isChecked());
    }
    writeOptions("Startoption=1\n");
    TFormStart start(nullptr, nullptr);
    // Shown on request so that the box can take the mouse clicks below.
    start.setStartOptionVisible(true);
    start.show();
    auto *box = child<QCheckBox>(start, "CbStartScreen");
    EXPECT_FALSE(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton);
    // A new CqvnOption is built for each check, so the result does not depend on an object that
    // the window holds.
    EXPECT_FALSE(CqvnOption().getOptStart());
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(CqvnOption().getOptStart());
}

TEST_F(TFormStartTest, StartOptionBoxShowsOnlyWhenAsked)
{
    TFormStart start(nullptr, nullptr);
    start.setStartOptionVisible(false);
    start.show();
    EXPECT_FALSE(child<QCheckBox>(start, "CbStartScreen")->isVisible());
    // Switched while the window is already open, so the box has to appear without another show().
    start.setStartOptionVisible(true);
    EXPECT_TRUE(child<QCheckBox>(start, "CbStartScreen")->isVisible());
}

TEST_F(TFormStartTest, ConverterChoiceOnlyWhileTheDeviceIsOnline)
{
    {
        // An online answer is not enough: without a thread pointer the button stays disabled.
        TFormStart start(nullptr, nullptr,
                         [](CqvnCommBaseThread *) { return TFormStart::DEV_ONLINE; });
        EXPECT_FALSE(child<QToolButton>(start, "BtnConverter")->isEnabled()) << "no thread";
    }
    {
        // The reverse case, a thread but no query to ask about it.
        TFormStart start(nullptr, standInThread());
        EXPECT_FALSE(child<QToolButton>(start, "BtnConverter")->isEnabled()) << "no query";
    }
    // Atomic, so the query may read it from another thread while the test writes it. It is
    // declared before the window, which therefore goes first and cannot query a dead variable.
    std::atomic<int> state = DEV_OFFLINE;
    TFormStart start(nullptr, standInThread(),
                     [&state](CqvnCommBaseThread *thread) {
                         EXPECT_EQ(thread, standInThread());
                         return state.load();
                     });
    auto *converter = child<QToolButton>(start, "BtnConverter");
    EXPECT_FALSE(converter->isEnabled()) << "offline from the start";
    state = TFormStart::DEV_ONLINE;
    // qWaitFor keeps the event loop running, so the window can notice the new state by itself. It
    // returns as soon as the button changes; the ten seconds are only the limit.
    EXPECT_TRUE(QTest::qWaitFor([converter] { return converter->isEnabled(); }, 10000));
    state = DEV_OFFLINE;
    EXPECT_TRUE(QTest::qWaitFor([converter] { return !converter->isEnabled(); }, 10000));
}

struct sLanguageCase
{
    const char *extension;
    const char *file;
    const char *heading;
};

TEST_F(TFormStartTest, ShippedTextsInEveryLanguage)
{
    // The literals are UTF-8, which is also how QString reads a char string it is compared with.
    const sLanguageCase cases[] = {
        {".ger", "Datendatei öffnen", "Wie möchten Sie beginnen?"},
        {".eng", "Open a data file", "How do you want to begin?"},
        {".jpn", "データファイルを開く", "どの方法で開始しますか?"},
        {".chs", "打开数据文件", "您希望如何开始？"},
    };
    for (const sLanguageCase &c : cases) {
        // Written before the window is built, so the new window starts in this language.
        writeOptions(QByteArray("LangExt=") + c.extension + '\n');
        TFormStart start(nullptr, nullptr);
        EXPECT_EQ(child<QToolButton>(start, "BtnFile")->text(), c.file) << c.extension;
        EXPECT_EQ(child<QLabel>(start, "PanelTop")->text(), c.heading) << c.extension;
        for (const char *name : {"BtnConverter", "BtnFile", "BtnDefault"}) {
            const auto *button = child<QToolButton>(start, name);
            // A text that could not be found begins with these two characters, so a caption or
            // hint must not start with them.
            EXPECT_FALSE(button->text().startsWith("<#")) << c.extension << name;
            EXPECT_FALSE(button->toolTip().startsWith("<#")) << c.extension << name;
        }
        EXPECT_FALSE(child<QCheckBox>(start, "CbStartScreen")->toolTip().startsWith("<#"));
        EXPECT_FALSE(start.windowTitle().startsWith("<#"));
    }
}

struct sHintCase
{
    const char *extension;
    const char *online;
    const char *offline;
};

// The hint for the disabled button gives the reason and the remedy, and the one for the enabled
// button says what it does. Both are compared in full.
const sHintCase HINTS[] = {
    {".ger", "Liest den Parametersatz des angeschlossenen Umrichters",
     "Nicht verfügbar: An der COM-Schnittstelle antwortet kein Umrichter. Schließen Sie den "
     "Umrichter an, schalten Sie ihn ein und prüfen Sie die COM-Schnittstelle (Menü "
     "Einstellungen)"},
    {".eng", "Reads the parameter set of the connected converter",
     "Not available: no converter answers on the COM port. Connect the converter, switch it on "
     "and check the COM port (Setup menu)"},
    {".jpn", "接続されたインバータのパラメータセットを読み込みます",
     "使用できません: COMポートでインバータが応答しません。インバータを接続して電源を入れ、"
     "COMポートを確認してください(設定メニュー)"},
    {".chs", "读取所连接变频器的参数组",
     "不可用：COM 端口上没有变频器应答。请连接变频器并通电，然后检查 COM 端口(设置菜单)"},
};

// Goes from offline to online and back, so it also catches a hint that changes once and then
// stays.
TEST_F(TFormStartTest, GreyedReadButtonsHintSaysWhy)
{
    for (const sHintCase &c : HINTS) {
        SCOPED_TRACE(c.extension);
        writeOptions(QByteArray("LangExt=") + c.extension + '\n');
        int state = DEV_OFFLINE;
        TFormStart start(nullptr, standInThread(),
                         [&state](CqvnCommBaseThread *) { return state; });
        auto *converter = child<QToolButton>(start, "BtnConverter");
        EXPECT_FALSE(converter->isEnabled());
        EXPECT_EQ(converter->toolTip(), QString::fromUtf8(c.offline));
        state = TFormStart::DEV_ONLINE;
        // Calls the handler directly, so the change is seen without waiting for the timer.
        start.TimerOnlineTimer();
        EXPECT_TRUE(converter->isEnabled());
        EXPECT_EQ(converter->toolTip(), QString::fromUtf8(c.online));
        state = DEV_OFFLINE;
        start.TimerOnlineTimer();
        EXPECT_EQ(converter->toolTip(), QString::fromUtf8(c.offline));
    }
}

// The window offline with the read button's hint beside it, in German and Japanese; runs
// only when QVN_SHOT_DIR names a folder.
TEST_F(TFormStartTest, OfflineHintRenderedForALook)
{
    if (shotDirectory().isEmpty())
        GTEST_SKIP() << "QVN_SHOT_DIR not set";
    for (const char *extension : {".ger", ".jpn"}) {
        writeOptions(QByteArray("LangExt=") + extension + '\n');
        TFormStart start(nullptr, standInThread(),
                         [](CqvnCommBaseThread *) { return DEV_OFFLINE; });
        start.show();
        QCoreApplication::processEvents();
        auto *converter = child<QToolButton>(start, "BtnConverter");
        QToolTip::showText(converter->mapToGlobal(converter->rect().center()),
                           converter->toolTip(), converter);
        // Lets the tip be shown and painted; the search below accepts only a visible one.
        QCoreApplication::processEvents();
        QWidget *tip = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            // QTipLabel is private to Qt, so the window is recognised by its class name and not by
            // a cast.
            if (window->inherits("QTipLabel") && window->isVisible())
                tip = window;
        }
        ASSERT_NE(tip, nullptr);
        const QPixmap form = start.grab();
        const QPixmap hint = tip->grab();
        // The width is the larger of the two and the heights add up: a form of 400 by 300 with a
        // hint of 500 by 60 gives 500 by 360.
        QPixmap both(std::max(form.width(), hint.width()), form.height() + hint.height());
        // A new pixmap has undefined content, and the narrower picture does not cover its whole
        // row.
        both.fill(Qt::white);
        QPainter painter(&both);
        painter.drawPixmap(0, 0, form);
        painter.drawPixmap(0, form.height(), hint);
        // Painting has to be finished before the pixmap is saved.
        painter.end();
        // extension + 1 skips the dot, so .ger becomes start_offline_hint_ger.png.
        EXPECT_TRUE(both.save(shotDirectory() + QStringLiteral("/start_offline_hint_")
                              + QString::fromLatin1(extension + 1) + QStringLiteral(".png")));
        QToolTip::hideText();
    }
}

TEST_F(TFormStartTest, MissingTextFileKeepsTheDesignCaptions)
{
    // Removed before the window is built, so the captions can only be the designed ones.
    removeTextFiles("WDU_StartScreen");
    TFormStart start(nullptr, nullptr);
    EXPECT_EQ(child<QToolButton>(start, "BtnConverter")->text(), "Converter");
    EXPECT_EQ(child<QToolButton>(start, "BtnFile")->text(), "Datei");
    EXPECT_EQ(child<QToolButton>(start, "BtnDefault")->text(), "Default");
    EXPECT_EQ(child<QCheckBox>(start, "CbStartScreen")->text(), "CbStartScreen");
    EXPECT_EQ(child<QLabel>(start, "PanelTop")->text(), "Panel");
}
} // namespace
