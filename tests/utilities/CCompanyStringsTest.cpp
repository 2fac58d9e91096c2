/*
 * Checks the readers of company, product and help entries against a Setup.Ini written into a
 * temporary installation. A table of readers runs through three parameterized tests: with a full
 * file, with no file and with a file lacking the sections. Single tests then cover empty values,
 * the building of section and key names, rereading after a change and the shipped file. Picture
 * and program names come back with their directory in front, but a missing or empty value stays an
 * empty string.
 */
#include "CCompanyStrings.h"

#include "CInstallationFixture.h"

#include "NExecutable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// A temporary installation: the program pretends to run from its KQ_Exe directory.
class CCompanyStringsTest : public CInstallationFixture
{
protected:
    // Replaces the whole file. The file object closes on return, which flushes the text before a
    // reader opens it. A failed assertion leaves only this helper, not the calling test.
    void writeSetup(const QByteArray &text) const
    {
        QFile file(m_base + QStringLiteral("KQ_Ini/Setup.Ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(text), text.size());
    }
    QString imagePath() const { return m_base + QStringLiteral("KQ_Img/"); }
    QString exePath() const { return m_base + QStringLiteral("KQ_Exe/"); }
};

// Every reader against a file that holds a distinct value for each key, and against none.

enum class EPrefix { None, Image, Exe };

// One reader with the value it must find. The function wrapper lets plain static readers and
// lambdas that fix a product number, file number or language share one table.
struct sReaderCase
{
    // Also becomes the last part of the test's name, so it must be unique in the table and hold
    // only letters, digits or underscores.
    const char *name;
    std::function<QString()> read;
    const char *value;
    EPrefix prefix;
    // Found by GoogleTest through the argument's type; failures then show the reader's name
    // instead of the raw bytes of the struct.
    friend void PrintTo(const sReaderCase &c, std::ostream *out) { *out << c.name; }
};

namespace
{
// No two keys share a value, so a reader that takes a neighbour's key fails. eMail stands in both
// COMPANY and PRODUCT3 with different values, which also catches a wrong section.
const QByteArray FULL_SETUP = "[COMPANY]\n"
                              "NameLong=Long name\nNameMedium=Medium name\nNameShort=Short\n"
                              "AddressName=Address name\nAddressStreet=Street 1\n"
                              "AddressCity=City\nAddressHtml=<b>Html</b>\n"
                              "WebUrl=https://example.test\neMail=info@example.test\n"
                              "LogoAndNameBitmap_145x52=big.bmp\n"
                              "LogoAndNameBitmap_105x30=small.bmp\n"
                              "Logo_32x32=logo32.bmp\nLogo_16x16=logo16.bmp\n"
                              "[PRODUCT3]\nName=Product three\nExeFile=three\n"
                              "SplashScreen=splash3.bmp\neMail=three@example.test\n"
                              "[HELP3]\nFile2_Menu_.GER=Hilfe zwei\nFile2_Name_.GER=two.chm\n";
} // namespace

class CCompanyStringsReaders : public CCompanyStringsTest,
                               public testing::WithParamInterface<sReaderCase>
{
protected:
    // The full result for the current row: for logo32 the image directory followed by
    // "logo32.bmp", for longName just "Long name".
    QString expected() const
    {
        const QString value = QString::fromUtf8(GetParam().value);
        switch (GetParam().prefix) {
        case EPrefix::Image:
            return imagePath() + value;
        case EPrefix::Exe:
            return exePath() + value;
        case EPrefix::None:
            break;
        }
        return value;
    }
};

TEST_P(CCompanyStringsReaders, ReadsItsOwnKeyWithItsDirectory)
{
    writeSetup(FULL_SETUP);
    EXPECT_EQ(GetParam().read(), expected());
}

TEST_P(CCompanyStringsReaders, MissingFileGivesTheEmptyStringWithoutADirectory)
{
    // No setup is written first, so this relies on the fixture leaving none. A bare directory as
    // the result would look like a file name to a caller that tests for empty.
    EXPECT_EQ(GetParam().read(), QString());
}

TEST_P(CCompanyStringsReaders, MissingSectionGivesTheEmptyString)
{
    writeSetup("[OTHER]\nName=x\n");
    EXPECT_EQ(GetParam().read(), QString());
}

// The last argument names each test after its row instead of its index, so a new reader needs only
// a new row here.
INSTANTIATE_TEST_SUITE_P(Keys, CCompanyStringsReaders, testing::Values(
    sReaderCase{"longName", &CCompanyStrings::getCompanyLongName, "Long name", EPrefix::None},
    sReaderCase{"mediumName", &CCompanyStrings::getCompanyMediumName, "Medium name",
                EPrefix::None},
    sReaderCase{"shortName", &CCompanyStrings::getCompanyShortName, "Short", EPrefix::None},
    sReaderCase{"addressName", &CCompanyStrings::getAddressName, "Address name", EPrefix::None},
    sReaderCase{"street", &CCompanyStrings::getAddressStreet, "Street 1", EPrefix::None},
    sReaderCase{"city", &CCompanyStrings::getAddressCity, "City", EPrefix::None},
    sReaderCase{"html", &CCompanyStrings::getAddressHtml, "<b>Html</b>", EPrefix::None},
    sReaderCase{"webUrl", &CCompanyStrings::getWebUrl, "https://example.test", EPrefix::None},
    sReaderCase{"eMail", &CCompanyStrings::getEMail, "info@example.test", EPrefix::None},
    sReaderCase{"logo145x52", &CCompanyStrings::getLogoAndNameBitmapFile_145x52, "big.bmp",
                EPrefix::Image},
    sReaderCase{"logo105x30", &CCompanyStrings::getLogoAndNameBitmapFile_105x30, "small.bmp",
                EPrefix::Image},
    sReaderCase{"logo32", &CCompanyStrings::getLogoBitmapFile_32x32, "logo32.bmp",
                EPrefix::Image},
    sReaderCase{"logo16", &CCompanyStrings::getLogoBitmapFile_16x16, "logo16.bmp",
                EPrefix::Image},
    sReaderCase{"productName", [] { return CCompanyStrings::getProductName(3); },
                "Product three", EPrefix::None},
    sReaderCase{"productExe", [] { return CCompanyStrings::getProductExeFile(3); }, "three",
                EPrefix::Exe},
    sReaderCase{"productSplash",
                [] { return CCompanyStrings::getProductSplashScreenBitmapFile(3); },
                "splash3.bmp", EPrefix::Image},
    sReaderCase{"productEMail", [] { return CCompanyStrings::getProductEMailAddress(3); },
                "three@example.test", EPrefix::None},
    sReaderCase{"helpMenu",
                [] { return CCompanyStrings::getProductHelpMenuText(3, 2, ".GER"); },
                "Hilfe zwei", EPrefix::None},
    sReaderCase{"helpFile",
                [] { return CCompanyStrings::getProductHelpFileName(3, 2, ".GER"); },
                "two.chm", EPrefix::None},
    sReaderCase{"imageFile",
                [] { return CCompanyStrings::getImageFile("PRODUCT3", "SplashScreen"); },
                "splash3.bmp", EPrefix::Image}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CCompanyStringsTest, SplashScreenOfProductTwoLiesInTheImageDirectory)
{
    // Product 1 has a picture of its own, so a reader that ignores the number returns one.bmp.
    writeSetup("[PRODUCT1]\nSplashScreen=one.bmp\n[PRODUCT2]\nSplashScreen=splash.bmp\n");
    EXPECT_EQ(CCompanyStrings::getProductSplashScreenBitmapFile(2), imagePath() + "splash.bmp");
}

TEST_F(CCompanyStringsTest, EmptyPictureOrProgramValueGivesNoDirectory)
{
    // Here the keys exist with nothing after the equals sign, unlike the missing file or section
    // above; the result must be the same.
    writeSetup("[PRODUCT1]\nSplashScreen=\nExeFile=\n[COMPANY]\nLogo_16x16=\n");
    EXPECT_EQ(CCompanyStrings::getProductSplashScreenBitmapFile(1), QString());
    EXPECT_EQ(CCompanyStrings::getProductExeFile(1), QString());
    EXPECT_EQ(CCompanyStrings::getLogoBitmapFile_16x16(), QString());
}

TEST_F(CCompanyStringsTest, HelpKeyTakesFileNumberAndLanguageOfTheCall)
{
    // Each other entry differs from the wanted one in a single part: language, file number or
    // product. The call (1, 3, ".ENG") must combine section HELP1 with key File3_Menu_.ENG and
    // give "third".
    writeSetup("[HELP1]\nFile3_Menu_.GER=German\nFile1_Menu_.ENG=first\n"
               "File3_Menu_.ENG=third\nFile3_Name_.ENG=third.chm\n"
               "[HELP3]\nFile1_Menu_.ENG=other product\n");
    EXPECT_EQ(CCompanyStrings::getProductHelpMenuText(1, 3, ".ENG"), "third");
    EXPECT_EQ(CCompanyStrings::getProductHelpFileName(1, 3, ".ENG"), "third.chm");
    EXPECT_EQ(CCompanyStrings::getProductHelpMenuText(3, 1, ".ENG"), "other product");
    // A language without an entry gives an empty string; the reader does not fall back to the
    // German or English text.
    EXPECT_EQ(CCompanyStrings::getProductHelpMenuText(1, 3, ".JPN"), QString());
}

TEST_F(CCompanyStringsTest, SectionNamesCarryTheDecimalNumber)
{
    EXPECT_EQ(CCompanyStrings::ProductSection(1), "PRODUCT1");
    EXPECT_EQ(CCompanyStrings::ProductSection(12), "PRODUCT12");
    // The number is put in as it is, sign included, with no range check.
    EXPECT_EQ(CCompanyStrings::ProductSection(-1), "PRODUCT-1");
    EXPECT_EQ(CCompanyStrings::getHelpSectionName(0), "HELP0");
    EXPECT_EQ(CCompanyStrings::getHelpSectionName(107), "HELP107");
}

TEST_F(CCompanyStringsTest, EveryCallReadsTheFileAnew)
{
    writeSetup("[COMPANY]\nNameShort=before\n");
    EXPECT_EQ(CCompanyStrings::getCompanyShortName(), "before");
    // Fails if a reader keeps the first value; the removal further down shows that the last value
    // is not kept either.
    writeSetup("[COMPANY]\nNameShort=after\n");
    EXPECT_EQ(CCompanyStrings::getCompanyShortName(), "after");
    ASSERT_TRUE(QFile::remove(m_base + QStringLiteral("KQ_Ini/Setup.Ini")));
    EXPECT_EQ(CCompanyStrings::getCompanyShortName(), QString());
}

TEST_F(CCompanyStringsTest, MovedInstallationIsFollowed)
{
    writeSetup("[COMPANY]\nNameShort=first\n");
    EXPECT_EQ(CCompanyStrings::getCompanyShortName(), "first");

    // A second installation with only the KQ_Ini directory, as nothing else is read from it.
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    ASSERT_TRUE(QDir().mkpath(other.path() + QStringLiteral("/KQ_Ini")));
    QFile file(other.path() + QStringLiteral("/KQ_Ini/Setup.Ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[COMPANY]\nNameShort=second\n");
    // The object stays in scope during the read below, so the text must be flushed here; otherwise
    // the reader could find an empty file.
    file.close();
    // The program file itself is never created: the installation is located from the path alone,
    // as the directory above KQ_Exe.
    NExecutable::setFilePathOverride(other.path() + QStringLiteral("/KQ_Exe/quorivanth"));
    EXPECT_EQ(CCompanyStrings::getCompanyShortName(), "second");
}

TEST_F(CCompanyStringsTest, ShippedFileDescribesThisProgramAndItsHelpFiles)
{
    // QFile::copy refuses to overwrite, so no setup may have been written before this step.
    ASSERT_TRUE(QFile::copy(QStringLiteral(QVN_RESOURCE_DIR "/Ini/Setup.Ini"),
                            m_base + QStringLiteral("KQ_Ini/Setup.Ini")));
    EXPECT_EQ(CCompanyStrings::getProductName(1), "quorivanth");
    EXPECT_EQ(CCompanyStrings::getProductExeFile(1), exePath() + "quorivanth");
    EXPECT_EQ(CCompanyStrings::getProductHelpFileName(1, 1, ".ger"), "quorivanthHelp_de.chm");
    // Japanese and Chinese are given the English help file, while each language must still have a
    // menu text. The extension is accepted in lower and upper case.
    for (const char *language : {".eng", ".ENG", ".jpn", ".chs"}) {
        EXPECT_EQ(CCompanyStrings::getProductHelpFileName(1, 1, language),
                  "quorivanthHelp_eng.chm") << language;
        EXPECT_FALSE(CCompanyStrings::getProductHelpMenuText(1, 1, language).isEmpty())
            << language;
    }
    EXPECT_EQ(CCompanyStrings::getProductSplashScreenBitmapFile(1), QString())
        << "no picture is shipped";
}
