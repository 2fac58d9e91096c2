/*
 * Checks the services of the base form: loading window texts, message boxes, DPI scaling, messages
 * to the main form and modal display. The fixture's recorders catch boxes and main-form messages,
 * so the tests read back what the form sent.
 */
#include "TBaseFormqvn.h"

#include "CShellFixture.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace
{
using TBaseFormqvnTest = CShellFixture;

TEST_F(TBaseFormqvnTest, TextsComeFromTheOptionLanguageOrTheOneAskedFor)
{
    writeOptions("LangExt=.jpn\n");
    TBaseFormqvn form(nullptr);
    EXPECT_EQ(form.getFormText("Main", 2), "-no text-");
    EXPECT_EQ(form.getFormTextFile("WDU_StartScreen", LANGUAGE_OF_OPTIONS), 0);
    EXPECT_EQ(form.getFormText("Main", 2), "データファイルを開く");
    EXPECT_EQ(form.getFormTextFile("WDU_StartScreen", LANGUAGE_GERMAN), 0);
    EXPECT_EQ(form.getFormText("Main", 2), "Datendatei öffnen");
    // Without a language argument the option language returns; the German of the call before does
    // not stick.
    EXPECT_EQ(form.getFormTextFile("WDU_StartScreen"), 0);
    EXPECT_EQ(form.getFormText("Main", 2), "データファイルを開く");
    // A failed load returns 1 and the earlier texts are no longer given out; the marker differs
    // from the one seen before any load.
    EXPECT_EQ(form.getFormTextFile("NoSuchWindow"), 1);
    EXPECT_EQ(form.getFormText("Main", 2), "<#no text file loaded#>");
    form.removeFormTextFile();
    EXPECT_EQ(form.getFormText("Main", 2), "-no text-");
}

TEST_F(TBaseFormqvnTest, EmptyTextsShowNoBoxOthersTheirKindWithTheApplicationTitle)
{
    TBaseFormqvn form(nullptr);
    form.showStdMessageWarning(QString());
    form.showStdMessageError(QString());
    form.showStdMessageInfo(QString());
    EXPECT_EQ(m_boxes.count(), 0);
    form.showStdMessageWarning("w");
    form.showStdMessageError("e");
    form.showStdMessageInfo("i");
    ASSERT_EQ(m_boxes.count(), 3);
    const EMsgIcon icons[] = {EMsgIcon::Warning, EMsgIcon::Error, EMsgIcon::Information};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m_boxes.boxes().at(i).icon, icons[i]);
        EXPECT_EQ(m_boxes.boxes().at(i).buttons, EMsgButtons::Ok);
        EXPECT_EQ(m_boxes.boxes().at(i).caption, QCoreApplication::applicationName());
    }
}

TEST_F(TBaseFormqvnTest, DpiCorrectionScalesOnlyTheGivenSizes)
{
    TBaseFormqvn form(nullptr);
    form.setPixelsPerInch(120);
    QWidget control;
    control.resize(80, 20);
    // Sizes count as given for 96 dpi: 25 * 120 / 96 = 31.25 gives height 31, and the width of 0
    // leaves 80 alone.
    form.setDpiCorrection(&control, 0, 25);
    EXPECT_EQ(control.size(), QSize(80, 31));
    form.setDpiCorrection(&control, 96, 0);
    EXPECT_EQ(control.size(), QSize(120, 31));
    form.setDpiCorrection(nullptr, 1, 1);
}

TEST_F(TBaseFormqvnTest, StatusBarMessageCarriesStateAndClearFlag)
{
    TBaseFormqvn form(nullptr);
    m_mainForm.answer(9);
    // State 0 with the clear flag set arrives as 65536, so the flag is carried in bit 16.
    EXPECT_EQ(form.sendStatusBarMessage(3, EStateStatusBar(0), true), 9);
    EXPECT_EQ(form.sendMessage(1056, 40, 65538), 9);
    const QList<CMainFormRecorder::sMessage> expected = {{1055, 3, 65536}, {1056, 40, 65538}};
    EXPECT_EQ(m_mainForm.messages(), expected);
}

TEST_F(TBaseFormqvnTest, ModalShowReturnsTheResultOnceTheWindowIsHidden)
{
    TBaseFormqvn form(nullptr, Qt::Dialog);
    // Queued beforehand because showModal() blocks; the timer fires in its event loop.
    QTimer::singleShot(0, &form, [&form] { form.setModalResult(2); });
    EXPECT_EQ(form.showModal(), 2);
    EXPECT_FALSE(form.isVisible());

    // The earlier result 2 must not carry over into this second run: plain closing gives 0.
    QTimer::singleShot(0, &form, [&form] { form.close(); });
    EXPECT_EQ(form.showModal(), 0);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(TBaseFormqvnTest, ModalShowEndsWhenTheWindowIsDeleted)
{
    // On the heap, as the timer deletes it while showModal() is still running; showModal() must
    // then return without touching the form's members.
    auto *form = new TBaseFormqvn(nullptr, Qt::Dialog);
    QTimer::singleShot(0, form, [form] { delete form; });
    EXPECT_EQ(form->showModal(), 0);
}
} // namespace
