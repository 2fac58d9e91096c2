/*
 * Reads two global settings through the inherited store and falls back to defaults when a read
 * fails. The text-file lookup also writes its default back, so it can change the store.
 */
#include "CGlobalDataFile.h"

#include "CPath.h"

CGlobalDataFile::CGlobalDataFile(const QString &fileName) : CRegistryKiller(fileName) {}

CGlobalDataFile::~CGlobalDataFile() = default;

QString CGlobalDataFile::getFullTextFile(const QString &name)
{
    const QString key = QLatin1String(KEY_GLOBAL);
    const QString valueName = QLatin1String(VALUE_LANGUAGE_EXT);
    QString extension;
    if (!getString(key, valueName, extension)) {
        extension = QLatin1String(DEFAULT_LANGUAGE_EXT);
        (void)setString(key, valueName, extension, true);
    }
    return CPath().getKQTxtPath() + name + extension;
}

int CGlobalDataFile::getActualProductCode() const
{
    int code = DEFAULT_PRODUCT_CODE;
    // Returns the constant, so the result does not depend on what a failed read leaves in code.
    if (!getInt(QLatin1String(KEY_GLOBAL), QLatin1String(VALUE_PRODUCT_CODE), code))
        return DEFAULT_PRODUCT_CODE;
    return code;
}
