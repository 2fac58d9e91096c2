/*
 * Checks that texts Qt supplies by itself, such as the Cancel of a standard button, follow the
 * program language. One test opens the main form and triggers the language actions in a row; the
 * other stores a language in the option file before the form is made. Both read the result through
 * the application-wide translation lookup.
 */
#include "CMainFormFixture.h"

#include "CQtTranslation.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace
{
// Qt's own text of a Cancel button (QDialogButtonBox, the file and print dialogs).
QString qtCancel()
{
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

struct sQtTextCase
{
    const char *action;
    EGLanguage language;
    const char *cancel;
};

// The order matters: German stands first and last, so that it is also reached from another
// language and not just from the starting English.
const sQtTextCase QT_TEXT_CASES[] = {
    {"ACSettingGerman", LANGUAGE_GERMAN, "Abbrechen"},
    {"ACSettingEnglish", LANGUAGE_ENGLISH, "Cancel"},
    {"ACSettingJapanese", LANGUAGE_JAPANESE, "キャンセル"},
    {"ACSettingChinese", LANGUAGE_CHINESE, "取消"},
    {"ACSettingGerman", LANGUAGE_GERMAN, "Abbrechen"},
};

class CMainLanguageTest : public CMainFormFixture
{
protected:
    static void expectInstalled(EGLanguage language)
    {
        const QString name = CQtTranslation::fileName(language);
        // No file name means there is nothing to look for, so such a language passes unchecked.
        if (name.isEmpty())
            return;
        const QString path = CQtTranslation::folder() + u'/' + name;
        EXPECT_TRUE(QFile::exists(path))
            << path.toStdString()
            << " is not installed: scripts/setup.sh installs it (qt6-translations-l10n)";
    }
};

TEST_F(CMainLanguageTest, QtOwnTextsFollowEverySwitchOfTheProgramLanguage)
{
    makeForm();
    ASSERT_EQ(qtCancel(), QStringLiteral("Cancel"));
    for (const sQtTextCase &c : QT_TEXT_CASES) {
        expectInstalled(c.language);
        trigger(c.action);
        EXPECT_EQ(qtCancel(), QString::fromUtf8(c.cancel)) << c.action;
    }
    m_form.reset();
    EXPECT_EQ(qtCancel(), QStringLiteral("Cancel")) << "the closed window leaves Qt English";
}

TEST_F(CMainLanguageTest, QtOwnTextsStartInTheStoredLanguage)
{
    expectInstalled(LANGUAGE_GERMAN);
    writeOptionFile("[Options]\nLangID=0\nLangExt=.ger\nStartoption=0\n[Comm]\nComPort=COM0\n");
    makeForm();
    EXPECT_EQ(qtCancel(), QStringLiteral("Abbrechen"));
}
} // namespace
