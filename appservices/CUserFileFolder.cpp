/*
 * Chooses the start folder of a file dialog and stores the folder of the file picked there.
 * optionKeyOf maps the kind to a section and key of the option file, and startFolder and remember
 * both go through it, so what one writes the other reads. An object holds only the kind; the
 * folder itself lives in the option file.
 */
#include "CUserFileFolder.h"

#include "CqvnOption.h"
#include "NOptionIni.h"

#include "NUserFolder.h"

#include <QFileInfo>

namespace
{
struct sOptionKey
{
    QString section;
    QString key;
};

/// Where the kind keeps its last folder; an empty key keeps none.
sOptionKey optionKeyOf(EUserFile kind)
{
    switch (kind) {
    case EUserFile::DataFile:
        return {NOptionIni::SEC_OPTIONS, NOptionIni::KEY_FILE_PATH};
    case EUserFile::MotorFile:
        return {NOptionIni::SEC_OPTIONS, NOptionIni::KEY_MOTOR_PATH};
    case EUserFile::ErrorList:
        return {NOptionIni::SEC_OPTIONS, NOptionIni::KEY_ERROR_LIST_PATH};
    case EUserFile::Firmware:
        return {NOptionIni::SEC_FIRMWARE, NOptionIni::KEY_FIRM_PATH};
    case EUserFile::Report:
        break;
    }
    // Report ends here: the empty key makes startFolder give the user's folder and remember do
    // nothing.
    return {};
}

QString withSlash(const QString &folder)
{
    // The root "/" already ends in a slash and stays as it is instead of becoming "//".
    return folder.endsWith(u'/') ? folder : folder + u'/';
}
} // namespace

CUserFileFolder::CUserFileFolder(EUserFile kind)
    : m_kind(kind)
{
}

QString CUserFileFolder::startFolder() const
{
    const sOptionKey where = optionKeyOf(m_kind);
    if (where.key.isEmpty())
        return userFolder();
    const QString last = CqvnOption().getIniStr(where.section, where.key, QString());
    // a folder that went away would leave the dialog in the working directory
    if (last.isEmpty() || !QFileInfo(last).isDir())
        return userFolder();
    return withSlash(last);
}

void CUserFileFolder::remember(const QString &file) const
{
    const sOptionKey where = optionKeyOf(m_kind);
    // An empty name, which Qt's file dialogs return on cancel, leaves the stored folder as it is.
    if (where.key.isEmpty() || file.isEmpty())
        return;
    (void)CqvnOption().setIniStr(where.section, where.key, folderOf(file));
}

QString CUserFileFolder::userFolder()
{
    return NUserFolder::path();
}

QString CUserFileFolder::folderOf(const QString &file)
{
    return withSlash(QFileInfo(file).absolutePath());
}
