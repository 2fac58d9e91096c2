#pragma once

#include "torvibase_export.h"

#include <QString>

class CCreateOnFirstUseIniFile;

// The maker's and its products' texts and picture files from "Setup.Ini" in the INI directory.
// A missing file, section or key gives the empty string; picture and program files come with
// their directory, an empty value stays empty.
class TORVIBASE_EXPORT CCompanyStrings
{
public:
    static constexpr const char *FILE_NAME = "Setup.Ini";

    static QString getCompanyLongName();
    static QString getCompanyMediumName();
    static QString getCompanyShortName();
    static QString getAddressName();
    static QString getAddressStreet();
    static QString getAddressCity();
    static QString getAddressHtml();
    static QString getWebUrl();
    static QString getEMail();
    static QString getLogoAndNameBitmapFile_145x52();
    static QString getLogoAndNameBitmapFile_105x30();
    static QString getLogoBitmapFile_32x32();
    static QString getLogoBitmapFile_16x16();

    static QString getProductName(int product);
    static QString getProductExeFile(int product);
    static QString getProductSplashScreenBitmapFile(int product);
    static QString getProductEMailAddress(int product);
    /// The language text is appended to the key unchanged, for example ".ENG".
    static QString getProductHelpMenuText(int product, int file, const QString &language);
    static QString getProductHelpFileName(int product, int file, const QString &language);

    /// The value as a file of the image directory.
    static QString getImageFile(const QString &section, const QString &key);
    static QString ProductSection(int product);
    static QString getHelpSectionName(int product);

private:
    static QString _readString(const QString &section, const QString &key);
    static QString _prefixed(const QString &directory, const QString &name);

    static CCreateOnFirstUseIniFile mIniFile;
};
