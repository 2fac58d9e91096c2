/*
 * Checks that the language text files in the resource directory match across languages. The test
 * groups the files by window name, reduces each to a list of sections with their text counts, and
 * compares that list with the English one. Expectations do not stop the run, so one pass reports
 * the faults of all windows.
 */
#include "CTextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QStringDecoder>

#include <gtest/gtest.h>

namespace
{
const QStringList LANGUAGE_EXTENSIONS = {"GER", "ENG", "JPN", "CHS"};
const QString TEXT_DIRECTORY = QStringLiteral(QVN_RESOURCE_DIR "/Txt/");

/// The section names of a language text file, in file order.
QStringList sectionNames(const QString &text)
{
    QStringList names;
    for (const QString &rawLine : text.split(QRegularExpression("\r\n|\n|\r"))) {
        const QString line = rawLine.trimmed();
        const qsizetype close = line.indexOf(u']');
        // The closing bracket must be at index 2 or later, so "[]" is dropped while "[A]" gives
        // "A". Text after the bracket is ignored.
        if (line.startsWith(u'[') && close >= 2)
            names.append(line.mid(1, close - 1).trimmed());
    }
    return names;
}

/// "name=count" per section: what every language of one window must agree on.
QStringList shapeOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    // Asked only after the conversion to QString above, which does the decoding and sets the error
    // state.
    EXPECT_FALSE(utf8.hasError()) << path.toStdString() << " is not UTF-8";
    CTextFile texts;
    EXPECT_EQ(texts.loadFile(path), CTextFile::LOAD_OK) << path.toStdString();
    QStringList shape;
    // Names come from the raw text and counts from CTextFile, so a section "A" with three texts
    // becomes "A=3". Order and repeated names count in the comparison.
    for (const QString &name : sectionNames(text))
        shape.append(name + u'=' + QString::number(texts.getTextCount(name)));
    return shape;
}
} // namespace

TEST(ShippedTextFiles, EveryWindowFileParsesAlikeInAllFourLanguages)
{
    const QFileInfoList files = QDir(TEXT_DIRECTORY).entryInfoList(QDir::Files, QDir::Name);
    if (files.isEmpty())
        GTEST_SKIP() << "no language text files are shipped";
    QMap<QString, QStringList> languagesOfWindow;
    for (const QFileInfo &file : files) {
        const QString extension = file.suffix().toUpper();
        EXPECT_TRUE(LANGUAGE_EXTENSIONS.contains(extension)) << file.fileName().toStdString();
        languagesOfWindow[file.completeBaseName()].append(extension);
    }
    for (auto window = languagesOfWindow.cbegin(); window != languagesOfWindow.cend(); ++window) {
        const QString english = TEXT_DIRECTORY + window.key() + ".ENG";
        // A missing English file gives an empty list, which fails the next check.
        const QStringList expected = shapeOf(english);
        EXPECT_FALSE(expected.isEmpty()) << english.toStdString() << " has no section";
        for (const QString &extension : LANGUAGE_EXTENSIONS) {
            const QString path = TEXT_DIRECTORY + window.key() + u'.' + extension;
            EXPECT_TRUE(window.value().contains(extension)) << path.toStdString() << " missing";
            // A missing language is already reported above; skipping it here avoids a second
            // failure for the same file.
            if (window.value().contains(extension)) {
                EXPECT_EQ(shapeOf(path), expected) << path.toStdString();
            }
        }
    }
}
