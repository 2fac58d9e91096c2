/*
 * Looks up texts by section and key in one INI file, held in a static object that all getters
 * share. Company texts come from a fixed section, while product and help texts come from a section
 * named after the product number. Values that name pictures or programs pass through _prefixed,
 * which puts the directory in front of them.
 */
#include "CCompanyStrings.h"

#include "CCreateOnFirstUseIniFile.h"
#include "CPath.h"

#include "CIniFile.h"

namespace
{
const QString SEC_COMPANY = QStringLiteral("COMPANY");
} // namespace

// This object and SEC_COMPANY are set up at program start, so a getter must not be called from a
// static initialiser in another source file, which may run earlier.
CCreateOnFirstUseIniFile CCompanyStrings::mIniFile{QLatin1String(CCompanyStrings::FILE_NAME)};

QString CCompanyStrings::_readString(const QString &section, const QString &key)
{
    return mIniFile.iniFile()->readString(section, key, QString());
}

// Adds no separator, so the directory has to end with its own. An empty name stays empty, which
// lets a caller tell a missing entry from a bare directory path.
QString CCompanyStrings::_prefixed(const QString &directory, const QString &name)
{
    return name.isEmpty() ? QString() : directory + name;
}

QString CCompanyStrings::getCompanyLongName()
{
    return _readString(SEC_COMPANY, QStringLiteral("NameLong"));
}

QString CCompanyStrings::getCompanyMediumName()
{
    return _readString(SEC_COMPANY, QStringLiteral("NameMedium"));
}

QString CCompanyStrings::getCompanyShortName()
{
    return _readString(SEC_COMPANY, QStringLiteral("NameShort"));
}

QString CCompanyStrings::getAddressName()
{
    return _readString(SEC_COMPANY, QStringLiteral("AddressName"));
}

QString CCompanyStrings::getAddressStreet()
{
    return _readString(SEC_COMPANY, QStringLiteral("AddressStreet"));
}

QString CCompanyStrings::getAddressCity()
{
    return _readString(SEC_COMPANY, QStringLiteral("AddressCity"));
}

QString CCompanyStrings::getAddressHtml()
{
    return _readString(SEC_COMPANY, QStringLiteral("AddressHtml"));
}

QString CCompanyStrings::getWebUrl()
{
    return _readString(SEC_COMPANY, QStringLiteral("WebUrl"));
}

QString CCompanyStrings::getEMail()
{
    return _readString(SEC_COMPANY, QStringLiteral("eMail"));
}

QString CCompanyStrings::getLogoAndNameBitmapFile_145x52()
{
    return getImageFile(SEC_COMPANY, QStringLiteral("LogoAndNameBitmap_145x52"));
}

QString CCompanyStrings::getLogoAndNameBitmapFile_105x30()
{
    return getImageFile(SEC_COMPANY, QStringLiteral("LogoAndNameBitmap_105x30"));
}

QString CCompanyStrings::getLogoBitmapFile_32x32()
{
    return getImageFile(SEC_COMPANY, QStringLiteral("Logo_32x32"));
}

QString CCompanyStrings::getLogoBitmapFile_16x16()
{
    return getImageFile(SEC_COMPANY, QStringLiteral("Logo_16x16"));
}

QString CCompanyStrings::getProductName(int product)
{
    return _readString(ProductSection(product), QStringLiteral("Name"));
}

QString CCompanyStrings::getProductExeFile(int product)
{
    return _prefixed(CPath().getKQExePath(),
                     _readString(ProductSection(product), QStringLiteral("ExeFile")));
}

QString CCompanyStrings::getProductSplashScreenBitmapFile(int product)
{
    return getImageFile(ProductSection(product), QStringLiteral("SplashScreen"));
}

QString CCompanyStrings::getProductEMailAddress(int product)
{
    return _readString(ProductSection(product), QStringLiteral("eMail"));
}

// The number is filled in before the language is appended, so a percent sign in the language is
// left alone. Product 1, file 2 and ".ENG" read the key "File2_Menu_.ENG" in section HELP1.
QString CCompanyStrings::getProductHelpMenuText(int product, int file, const QString &language)
{
    return _readString(getHelpSectionName(product),
                       QStringLiteral("File%1_Menu_").arg(file) + language);
}

// Returns the name as the INI file gives it, without a directory, unlike getProductExeFile.
QString CCompanyStrings::getProductHelpFileName(int product, int file, const QString &language)
{
    return _readString(getHelpSectionName(product),
                       QStringLiteral("File%1_Name_").arg(file) + language);
}

// Both company and product pictures take this way. It only builds the path and does not look
// whether the file exists.
QString CCompanyStrings::getImageFile(const QString &section, const QString &key)
{
    return _prefixed(CPath().getKQImagePath(), _readString(section, key));
}

// The number is not checked: 3 gives "PRODUCT3", and a product without such a section reads as
// empty texts.
QString CCompanyStrings::ProductSection(int product)
{
    return QStringLiteral("PRODUCT%1").arg(product);
}

QString CCompanyStrings::getHelpSectionName(int product)
{
    return QStringLiteral("HELP%1").arg(product);
}
