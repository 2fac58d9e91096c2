#pragma once

#include "CRegistryKiller.h"
#include "torvibase_export.h"

// A product's global settings in an XML settings file: the language extension of its text
// files and its product code, under the key path "Global".
class TORVIBASE_EXPORT CGlobalDataFile : public CRegistryKiller
{
public:
    static constexpr const char *KEY_GLOBAL = "Global";
    static constexpr const char *VALUE_LANGUAGE_EXT = "LanguageExt";
    static constexpr const char *VALUE_PRODUCT_CODE = "ProductCode";
    static constexpr const char *DEFAULT_LANGUAGE_EXT = ".Eng";
    static constexpr int DEFAULT_PRODUCT_CODE = 1;

    /// Loads the file, or writes an empty store when it is missing or broken.
    explicit CGlobalDataFile(const QString &fileName);
    ~CGlobalDataFile() override;

    /// Text directory + name + language extension; a missing extension is stored as ".Eng".
    QString getFullTextFile(const QString &name);
    /// 1 when the product code cannot be read.
    int getActualProductCode() const;

    void setShowTypeplate(bool show) { m_showTypeplate = show; }
    bool getShowTypeplate() const { return m_showTypeplate; }

private:
    bool m_showTypeplate = false;        // kept in memory only
};
