/*
 * Puts a base dialog through common checks of its texts, key handling, help button and size. The
 * dialog type named in a description is wrapped in a probe that loads its text file on
 * construction and gives the tests its title and a button caption. The tests are only registered
 * here; they run once for each description that a test file instantiates, with the constants of
 * that description as expected values.
 */
#pragma once

// The dialog frame as every base dialog shows it. A test file of a page library instantiates
// the suite with a description of its base dialog:
//   struct sCopy { using Dialog = TBaseDiagDialog; static constexpr int MIN_WIDTH = 390;
//                  static constexpr bool ERROR_BOX = false; };
//   INSTANTIATE_TYPED_TEST_SUITE_P(Diag, DialogFrameCopy, sCopy);
// Include it in one test file per executable.

#include "CPageFormFixture.h"

#include "TBaseDialogFrame.h"

#include "CMainFormMessages.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

// A dialog of the copy that takes its title from its text file.
template <typename TDialog>
class TProbeFrameDialog : public TDialog
{
public:
    // The members are reached through this-> because the base class is a template parameter, and
    // the compiler would not look for plain names in it.
    explicit TProbeFrameDialog(const QString &textFile) : TDialog(nullptr)
    {
        this->getFormTextFile(textFile);
        this->LabelTitle->setText(this->getFormText(QStringLiteral("Main"), 3));
    }
    QString title() const { return this->LabelTitle->text(); }
    QString cancelText() const { return this->getFormText(QStringLiteral("Button"), 4); }
};

// The parameter is the description and not the dialog, so that the expected values come along with
// the type.
template <typename TCopy>
class DialogFrameCopy : public CPageFormFixture
{
protected:
    using Probe = TProbeFrameDialog<typename TCopy::Dialog>;
};

TYPED_TEST_SUITE_P(DialogFrameCopy);

TYPED_TEST_P(DialogFrameCopy, HasTheErrorBoxOnlyWhereItsLibraryHasOne)
{
    using Dialog = typename TypeParam::Dialog;
    // Asks at compile time whether the call is possible. Dialog depends on the type parameter, so
    // a dialog without the method gives false here and not a compile error.
    constexpr bool errorBox = requires(Dialog &d) { d.showStdMessageError(QString()); };
    EXPECT_EQ(errorBox, TypeParam::ERROR_BOX);
}

TYPED_TEST_P(DialogFrameCopy, KeyHandlerTurnsACommaIntoAPointOnly)
{
    typename TestFixture::Probe dialog(QStringLiteral("Dialogs"));
    const struct
    {
        QChar typed;
        QChar passed;
    } cases[] = {{u',', u'.'}, {u'.', u'.'}, {u'7', u'7'}, {QChar(8), QChar(8)}};
    for (const auto &c : cases) {
        QChar key = c.typed;
        // The handler gets the key by reference and may replace it. Point, digit and backspace (8)
        // must come back unchanged.
        dialog.OnKeyPress(&dialog, key);
        EXPECT_EQ(key, c.passed) << int(c.typed.unicode());
    }
}

TYPED_TEST_P(DialogFrameCopy, ShowsItsTextsInEachLanguage)
{
    const struct
    {
        const char *extension;
        const char *title;              ///< "Dialogs", "Main" 3
        const char *cancel;             ///< "Dialogs", "Button" 4
    } cases[] = {
        {".ger", "Know-how-Schutz", "Abbrechen"},
        {".eng", "Know-how protection", "Cancel"},
        {".jpn", "ノウハウ保護", "キャンセル"},
        {".chs", "专有技术保护", "取消"},
    };
    for (const auto &c : cases) {
        // The language must be set before the probe is made, since its constructor reads the
        // texts; hence a new dialog for each language.
        ASSERT_NO_FATAL_FAILURE(this->setOptionLanguage(c.extension));
        typename TestFixture::Probe dialog(QStringLiteral("Dialogs"));
        EXPECT_EQ(dialog.title(), QString::fromUtf8(c.title)) << c.extension;
        EXPECT_EQ(dialog.cancelText(), QString::fromUtf8(c.cancel)) << c.extension;
    }
}

TYPED_TEST_P(DialogFrameCopy, TitleShowsTheFailureTextOfAMissingFileAndNoTextOfAnUnreadable)
{
    using Probe = typename TestFixture::Probe;
    EXPECT_EQ(Probe(QStringLiteral("Dialogs")).title(), "Know-how protection");
    ASSERT_NO_FATAL_FAILURE(this->removeTextFiles(QStringLiteral("Dialogs")));
    EXPECT_EQ(Probe(QStringLiteral("Dialogs")).title(), "<#no text file loaded#>");
    // A directory now bears the file's name. The title must tell the two failures apart: a
    // placeholder for a missing file, "-no text-" for one that cannot be read.
    ASSERT_NO_FATAL_FAILURE(this->makeUnreadable(QStringLiteral("Dialogs")));
    EXPECT_EQ(Probe(QStringLiteral("Dialogs")).title(), "-no text-");
}

TYPED_TEST_P(DialogFrameCopy, HelpButtonOpensTheHelpAndKeepsTheDialog)
{
    typename TestFixture::Probe dialog(QStringLiteral("Dialogs"));
    // open() returns at once, where exec() would wait for the dialog to end and the click would
    // never be made.
    dialog.open();
    QTest::mouseClick(this->template child<QPushButton>(dialog, "BtnHelp"), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    const QList<CMainFormRecorder::sHelp> expected = {{CMainFormMessages::HELP_CONTEXT, 0}};
    EXPECT_EQ(this->m_mainForm.help(), expected);
    EXPECT_EQ(this->m_boxes.count(), 0);
    dialog.reject();
}

TYPED_TEST_P(DialogFrameCopy, DialogsMayGrowButNeverBelowTheirMinimumSize)
{
    typename TestFixture::Probe dialog(QStringLiteral("Dialogs"));
    const int minimumHeight = TBaseDialogFrame::MIN_HEIGHT;
    // The dialog starts at the design width unless its own minimum is larger.
    const int designWidth = std::max(TBaseDialogFrame::DESIGN_WIDTH, TypeParam::MIN_WIDTH);
    EXPECT_EQ(dialog.minimumSize(), QSize(TypeParam::MIN_WIDTH, minimumHeight));
    EXPECT_EQ(dialog.size(), QSize(designWidth, minimumHeight));
    dialog.resize(520, 400);
    EXPECT_EQ(dialog.size(), QSize(520, 400));
    dialog.resize(520, 100);
    EXPECT_EQ(dialog.height(), minimumHeight);
    dialog.resize(300, 300);
    // Width and height are limited separately. A minimum of 390 turns the 300 asked for into 390,
    // while a minimum of 0 leaves 300.
    EXPECT_EQ(dialog.width(), std::max(300, TypeParam::MIN_WIDTH));
}

// GoogleTest needs each TYPED_TEST_P above named in this list, so a new test must be added here as
// well.
REGISTER_TYPED_TEST_SUITE_P(DialogFrameCopy, HasTheErrorBoxOnlyWhereItsLibraryHasOne,
                            KeyHandlerTurnsACommaIntoAPointOnly, ShowsItsTextsInEachLanguage,
                            TitleShowsTheFailureTextOfAMissingFileAndNoTextOfAnUnreadable,
                            HelpButtonOpensTheHelpAndKeepsTheDialog,
                            DialogsMayGrowButNeverBelowTheirMinimumSize);
