/*
 * Checks how a window's geometry is written to an INI file and restored from it. The value is five
 * numbers joined by semicolons: left, top, width, height and window state. A missing or incomplete
 * value leaves the window alone and returns false, while a complete but unusable one still returns
 * true and gives a default size centred on the primary screen. Most tests put the value straight
 * into the file, and so can try ones that no real window has.
 */
#include "CWindowPos.h"

#include "CIniFile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
const QString SECTION = QStringLiteral("Common");
const QString KEY = QStringLiteral("MainForm");
// Differs from the stored rectangles used here, so a window that still has it was not moved.
const QRect UNTOUCHED(11, 22, 333, 244);

class WindowPosFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_iniPath = m_dir.filePath(QStringLiteral("window.ini"));
        m_form.setGeometry(UNTOUCHED);
    }

    void store(const QString &value)
    {
        ASSERT_TRUE(CIniFile(m_iniPath).writeString(SECTION, KEY, value));
    }

    static QRect work() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    static QRect defaultRect()
    {
        // On a screen smaller than the default size the expected size shrinks to the work area, so
        // the test does not depend on the machine's screen.
        QRect rect(0, 0, std::min(CWindowPos::DEFAULT_WIDTH, work().width()),
                   std::min(CWindowPos::DEFAULT_HEIGHT, work().height()));
        rect.moveCenter(work().center());
        return rect;
    }

    QTemporaryDir m_dir;
    QString m_iniPath;
    QWidget m_form;
};

TEST_F(WindowPosFixture, StoredPositionRoundTrips)
{
    m_form.setGeometry(40, 30, 320, 200);
    ASSERT_TRUE(CWindowPos(m_iniPath).setPosToFile(&m_form));
    EXPECT_EQ(CIniFile(m_iniPath).readString(SECTION, KEY, QString()),
              QStringLiteral("40;30;320;200;0"));
    // A second widget takes the position, so the match can come only from the file and not from
    // what m_form still holds.
    QWidget restored;
    ASSERT_TRUE(CWindowPos(m_iniPath).getPosFormFile(&restored));
    EXPECT_EQ(restored.geometry(), QRect(40, 30, 320, 200));
}

TEST_F(WindowPosFixture, MissingOrErrorValueLeavesTheWindow)
{
    CWindowPos positions(m_iniPath);
    EXPECT_FALSE(positions.getPosFormFile(&m_form));
    store(QStringLiteral("ERROR"));
    EXPECT_FALSE(positions.getPosFormFile(&m_form));
    store(QStringLiteral("10;20;300"));
    EXPECT_FALSE(positions.getPosFormFile(&m_form)) << "fewer than five numbers";
    EXPECT_EQ(m_form.geometry(), UNTOUCHED);
    EXPECT_FALSE(positions.getPosFormFile(nullptr));
    EXPECT_FALSE(positions.setPosToFile(nullptr));
}

TEST_F(WindowPosFixture, MaximizedStateWinsOverTheNumbers)
{
    // The state holds bits: 258 is 256 + 2, and 2 is Qt::WindowMaximized. The flag counts beside
    // another bit, and although the size is zero and the position far off.
    store(QStringLiteral("-30000;0;0;0;258"));
    ASSERT_TRUE(CWindowPos(m_iniPath).getPosFormFile(&m_form));
    EXPECT_TRUE(m_form.windowState().testFlag(Qt::WindowMaximized));
}

TEST_F(WindowPosFixture, OversizeIsCutToTheWorkArea)
{
    store(QStringLiteral("-8;0;%1;%2;0").arg(work().width() + 500).arg(work().height() + 1));
    ASSERT_TRUE(CWindowPos(m_iniPath).getPosFormFile(&m_form));
    EXPECT_EQ(m_form.geometry(), QRect(-8, 0, work().width(), work().height()))
        << "a negative left is taken as stored";
}

struct sUnusableCase
{
    const char *name;
    const char *stored;
};

class WindowPosUnusable : public WindowPosFixture,
                          public testing::WithParamInterface<sUnusableCase> {};

TEST_P(WindowPosUnusable, GivesTheDefaultCentredOnThePrimaryScreen)
{
    store(QString::fromLatin1(GetParam().stored));
    ASSERT_TRUE(CWindowPos(m_iniPath).getPosFormFile(&m_form));
    EXPECT_EQ(m_form.geometry(), defaultRect());
    EXPECT_FALSE(m_form.windowState().testFlag(Qt::WindowMaximized));
}

// None of these is maximized. In the last case the window ends at -395 + 400 = 5 and -295 + 300 =
// 5, so on a screen that begins at 0;0 only a corner of 5 by 5 pixels would show, which is too
// little to keep the position.
INSTANTIATE_TEST_SUITE_P(Table, WindowPosUnusable, testing::Values(
    sUnusableCase{"zeroSize", "100;100;0;0;0"},
    sUnusableCase{"negativeSize", "100;100;-5;300;0"},
    sUnusableCase{"offEveryScreen", "30000;30000;400;300;0"},
    sUnusableCase{"onlyACornerVisible", "-395;-295;400;300;1"}),
    [](const auto &info) { return std::string(info.param.name); });
} // namespace
