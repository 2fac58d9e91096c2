#pragma once

#include <gtest/gtest.h>

#include "CTextFile.h"

#include <QString>

// Checks on the shipped language files of a window.
namespace NShippedTexts
{
/// Every language of window gives the text section/index, with the placeholders %1..%placeholders
/// and no other '%'.
inline void expectInEveryLanguage(const char *window, const char *section, int index,
                                  int placeholders)
{
    for (const char *extension : {"GER", "ENG", "JPN", "CHS"}) {
        SCOPED_TRACE(std::string(window) + '.' + extension + ' ' + section + ' '
                     + std::to_string(index));
        CTextFile texts;
        ASSERT_EQ(texts.loadFile(QStringLiteral(QVN_RESOURCE_DIR "/Txt/")
                                 + QString::fromLatin1(window) + u'.'
                                 + QString::fromLatin1(extension)),
                  CTextFile::LOAD_OK);
        bool found = false;
        const QString text = texts.getText(QString::fromLatin1(section), index, found);
        EXPECT_TRUE(found);
        EXPECT_FALSE(text.isEmpty());
        for (int number = 1; number <= placeholders; ++number)
            EXPECT_TRUE(text.contains(u'%' + QString::number(number))) << text.toStdString();
        EXPECT_EQ(text.count(u'%'), placeholders) << text.toStdString();
    }
}
} // namespace NShippedTexts
