#pragma once

#include "TFormErrorList.h"

#include "CSimulatedDriveFixture.h"

#include "NProductionData.h"
#include "TSecurityCodeDialog.h"

#include "CCustomData.h"
#include "CTextFile.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <memory>

// The error list page's tests: the shipped texts, the simulator's error entries, the show with
// its read after the paint, the hidden key combination, and the page on a simulated drive.
namespace NErrorListTest
{
inline constexpr const char *PROTOCOL_1_ARTICLE = "047.80.5023";     // series 80 type 50
inline constexpr const char *PROTOCOL_2_ARTICLE = "047.80.7105A";    // series 80 type 71
inline constexpr const char *SECURITY_CODE = "5826";                 // of the shipped options
inline constexpr int HEADING_LINES = 6;     // two headings, blank, date, time, blank
inline constexpr std::chrono::milliseconds READ_TIMEOUT{20000};     // a bound for a loaded machine

// Native codes of X11 key events.
inline constexpr quint32 KEYCODE_CONTROL_LEFT = 37;
inline constexpr quint32 KEYCODE_CONTROL_RIGHT = 105;
inline constexpr quint32 KEYCODE_Q = 24;
inline constexpr quint32 KEYSYM_CONTROL_LEFT = 0xffe3;
inline constexpr quint32 KEYSYM_CONTROL_RIGHT = 0xffe4;
inline constexpr quint32 KEYSYM_Q = 0x71;

/// The English texts the page shows.
inline QString englishText(const char *section, int index)
{
    CTextFile texts;
    EXPECT_EQ(texts.loadFile(QStringLiteral(QVN_RESOURCE_DIR "/Txt/ErrorList.ENG")),
              CTextFile::LOAD_OK);
    return texts.getText(QString::fromLatin1(section), index);
}
inline QString line(int index)
{
    return englishText("Lines", index);
}
/// A label of "Lines" padded to 20 characters, then the value.
inline QString row(int index, const QString &value)
{
    return QStringLiteral("%1%2").arg(line(index), -20).arg(value);
}

/// Errors for the simulator: numbers, empty slots (-1) and a 0 entry among them.
inline std::array<sDevSimError, sDevSimState::ERROR_ENTRIES> someErrors()
{
    std::array<sDevSimError, sDevSimState::ERROR_ENTRIES> errors{};
    errors.fill({-1, -1, -1});
    errors[0] = {12, 3, -4};
    errors[1] = {0, 0, 0};
    errors[2] = {7, 100, 200};
    return errors;
}

/// Lets the read that waits for the page's paint run.
inline void readAfterPaint(const TFormErrorList &page)
{
    ASSERT_TRUE(NDevSimTest::waitUntilProcessingEvents(
        [&page]() { return !page.isReadPending(); }, READ_TIMEOUT));
}

/// Shows the page as the navigation does and lets the read after its paint run.
inline void showAndRead(TFormErrorList &page)
{
    page.show();
    ASSERT_NO_FATAL_FAILURE(readAfterPaint(page));
}

/// Left Ctrl, right Ctrl, Q and the releases, as X11 delivers them to the page.
inline void pressCombinationOn(QWidget &target, bool alreadyHandled = false,
                        quint32 leftScan = KEYCODE_CONTROL_LEFT,
                        quint32 leftSym = KEYSYM_CONTROL_LEFT,
                        quint32 rightScan = KEYCODE_CONTROL_RIGHT,
                        quint32 rightSym = KEYSYM_CONTROL_RIGHT)
{
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier, leftScan, leftSym, 0);
    QCoreApplication::sendEvent(&target, &left);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, rightScan, rightSym,
                    0x4);
    QCoreApplication::sendEvent(&target, &right);
    QKeyEvent q(QEvent::ShortcutOverride, Qt::Key_Q, Qt::ControlModifier, KEYCODE_Q, KEYSYM_Q,
                0x4, QStringLiteral("q"));
    if (alreadyHandled)
        q.accept();
    QCoreApplication::sendEvent(&target, &q);
    QKeyEvent leftUp(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier, leftScan, leftSym,
                     0x4);
    QCoreApplication::sendEvent(&target, &leftUp);
    QKeyEvent rightUp(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier, rightScan,
                      rightSym, 0x4);
    QCoreApplication::sendEvent(&target, &rightUp);
}

// The error list page on the real polling thread of a simulated drive, with the shipped
// texts and option file; the test answers its dialogs.
class TFormErrorListTest : public CSimulatedDriveFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CSimulatedDriveFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(QString::fromLatin1(TFormErrorList::TEXT_FILE)));
        ASSERT_NO_FATAL_FAILURE(installShippedOptionFile());
    }
    void TearDown() override
    {
        m_page.reset();
        CSimulatedDriveFixture::TearDown();
    }

    static sDevSimState stateWithErrors(const char *article)
    {
        sDevSimState state = NDevSimTest::stateOf(QString::fromLatin1(article));
        state.errors = someErrors();
        state.softwareVersion = 0x0203;
        return state;
    }

    /// The page on the polling thread; the security prompt is answered with m_typedCode.
    TFormErrorList &makePage()
    {
        m_page = std::make_unique<TFormErrorList>(nullptr, &device(), m_data.get());
        m_page->setDialogRunner([this](QDialog &dialog) {
            if (auto *prompt = dynamic_cast<TSecurityCodeDialog *>(&dialog)) {
                ++m_prompts;
                m_promptTexts = {prompt->windowTitle(), prompt->LabelPrompt->text()};
                QTest::keyClicks(prompt->EditCode, m_typedCode);
                return m_promptAnswer;
            }
            ADD_FAILURE() << "unexpected dialog";
            return int(QDialog::Rejected);
        });
        return *m_page;
    }

    void pressCombination(bool alreadyHandled = false, quint32 leftScan = KEYCODE_CONTROL_LEFT,
                          quint32 leftSym = KEYSYM_CONTROL_LEFT,
                          quint32 rightScan = KEYCODE_CONTROL_RIGHT,
                          quint32 rightSym = KEYSYM_CONTROL_RIGHT)
    {
        pressCombinationOn(*m_page, alreadyHandled, leftScan, leftSym, rightScan, rightSym);
    }

    /// The production-data requests the drive accepted.
    QList<QByteArray> productionDataSent() const
    {
        QList<QByteArray> sent;
        for (const sDevSimRequest &request : m_drive.requestLog()) {
            if (request.index == NProductionData::COMMAND_INDEX)
                sent.append(request.data);
        }
        return sent;
    }

    /// The report lines after the memo's heading.
    QStringList reportOfMemo() const { return m_page->memoLines().mid(HEADING_LINES); }

    std::unique_ptr<TFormErrorList> m_page;
    QString m_typedCode = QString::fromLatin1(SECURITY_CODE);
    int m_promptAnswer = QDialog::Accepted;
    int m_prompts = 0;
    QStringList m_promptTexts;          // caption and prompt of the last security prompt
};
} // namespace NErrorListTest
