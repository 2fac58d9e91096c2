#pragma once

#include "torvibase_export.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CIniFile;
class QAction;
class QObject;

// The user-level table: the user-level file gives tags (the "Tag" property of controls,
// actions and timers) a required level, and what needs a higher level than the current
// user's (the master level) is disabled. The file holds the levels in a coding of its own.
class TORVIBASE_EXPORT CUserLevel
{
public:
    static constexpr const char *KEY_SECTION = "Keys";
    /// The dynamic property that holds an object's tag; 0 when it has none.
    static constexpr const char *TAG_PROPERTY = "Tag";

    CUserLevel();
    virtual ~CUserLevel();
    CUserLevel(const CUserLevel &) = delete;
    CUserLevel &operator=(const CUserLevel &) = delete;

    int setMasterUserlevel(unsigned char level);
    unsigned char getMasterUserLevel() const { return m_masterLevel; }

    /// 0 when the file exists and has its key section (then it is kept), else 1 and no file
    /// is held.
    int loadUserLevelFile(const QString &file);
    /// The level a tag needs; 0 (free) while no file is loaded, for a tag without a key and
    /// for a value that is no valid coding. The file is read anew every time.
    unsigned char getUserLevel(int tag) const;

    /// Applies the levels to the timers and then to the widgets below the owner: what needs
    /// more than the master level is disabled (all of it while no file is loaded), a widget
    /// whose level is allowed is enabled when enableAllowed is true. Level 0 is left alone;
    /// a timer is never started.
    int showComponentByUserlevel(QObject *owner, bool enableAllowed = true);
    /// The widgets' rule applied to actions.
    int showComponentByUserlevel(const QList<QAction *> &actions, bool enableAllowed = true);

    /// A coded number (never 0, below 2^31) for the level; many numbers code each level.
    static int codeUserLevel(unsigned char level, unsigned int &coded);
    /// 0 and the level when the number is a valid coding; 1 (level untouched) when not.
    [[nodiscard]] static int decodeUserLevel(unsigned int coded, unsigned char &level);
    /// Codes the key lines (those beginning with '0', "key=level") of a list in place: 0, or
    /// 1 with the index of the first bad line (no integer, a repeated key).
    [[nodiscard]] static int codeUserLevelList(QStringList *list, int &errorLine);
    /// Turns the coded key lines of a list back into plain levels: 0, or 1 at a bad line.
    [[nodiscard]] static int decodeUserLevelList(QStringList *list, int &errorLine);
    /// The loaded file's key section with plain levels; 1 without a file or at a bad line.
    int getDecodedUserLevelList(QStringList *list) const;
    [[nodiscard]] static int getCodedUserLevelList(QStringList *list, int &errorLine);

    static int tagOf(const QObject *object);
    static void setTag(QObject *object, int tag);

private:
    /// The rule for a widget or an action of that tag.
    void _apply(int tag, bool enableAllowed, const std::function<void(bool)> &setEnabled);

    unsigned char m_masterLevel = 0;
    std::unique_ptr<CIniFile> m_file;       // the loaded user-level file; null without one
};
