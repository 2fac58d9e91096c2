/*
 * Reads and writes the program's settings in one INI file. Most operations are a single call on
 * m_ini with a fixed section and key, and done() turns its success into 0 and its failure into 1.
 * The file histories instead go through a CFileHistory built for the call on the same path. Two
 * settings are more than one value: the language, an ID and an extension written together, and the
 * window placement, five numbers packed into one string.
 */
#include "CqvnOption.h"

#include "NStoredLanguage.h"

#include "CFileHistory.h"
#include "CPath.h"

#include "CIniFile.h"
#include "NNumberParse.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace
{
constexpr int MOTOR_HISTORY_LENGTH = 4;
constexpr int WDU_HISTORY_LENGTH = 2;
constexpr int NO_NUMBER_VALUE = 10;            ///< a placement value that is no integer
constexpr int STATE_NORMAL = 0;
constexpr int STATE_MAXIMIZED = 2;

const QString HELP_FILE_GERMAN = QStringLiteral("quorivanthHelp_de.chm");
const QString HELP_FILE_OTHER = QStringLiteral("quorivanthHelp_eng.chm");
const QString HELP_CONTEXT_GERMAN = QStringLiteral("::/CSHelp_de.txt");
const QString HELP_CONTEXT_OTHER = QStringLiteral("::/CSHelp_eng.txt");

int done(bool ok)
{
    return ok ? 0 : 1;
}

// Lower case, as stored under LangExt; CFormText matches it to the shipped spelling without regard
// to case. A language not named here gets the default extension.
QString languageExtension(EGLanguage language)
{
    switch (language) {
    case LANGUAGE_GERMAN:
        return QStringLiteral(".ger");
    case LANGUAGE_JAPANESE:
        return QStringLiteral(".jpn");
    case LANGUAGE_CHINESE:
        return QStringLiteral(".chs");
    default:
        return NOptionIni::DEFAULT_LANG_EXT;
    }
}

struct sHistory
{
    QString section;
    int length = 0;
};

/// The section and length of a history; an empty section for an unknown type.
sHistory historyOf(NOptionIni::EFileType type)
{
    switch (type) {
    case NOptionIni::E_MOTOR_FILE:
        return {NOptionIni::SEC_MOTOR_FILES, MOTOR_HISTORY_LENGTH};
    case NOptionIni::E_WDU_FILE:
        return {NOptionIni::SEC_WDU_FILES, WDU_HISTORY_LENGTH};
    }
    return {};
}

/// The values of the section's "key=value" lines in file order.
QStringList sectionValues(const CIniFile &ini, const QString &section)
{
    QStringList values;
    // Cut at the first '=', so "Item_0=a=b" gives "a=b". A line without one is kept whole, because
    // indexOf gives -1 and mid then starts at 0.
    for (const QString &line : ini.readSectionValues(section))
        values.append(line.mid(line.indexOf(u'=') + 1));
    return values;
}
} // namespace

CqvnOption::CqvnOption()
    : m_ini(std::make_unique<CIniFile>(CPath().getKQIniPath() + NOptionIni::FILE_NAME))
{
}

// Defined here because unique_ptr needs the complete CIniFile to delete it, and the header only
// declares that class.
CqvnOption::~CqvnOption() = default;

QString CqvnOption::fileName() const
{
    return m_ini->fileName();
}

int CqvnOption::setIniStr(const QString &section, const QString &key, const QString &value)
{
    return done(m_ini->writeString(section, key, value));
}

QString CqvnOption::getIniStr(const QString &section, const QString &key,
                              const QString &defaultValue) const
{
    return m_ini->readString(section, key, defaultValue);
}

int CqvnOption::setIniI32(const QString &section, const QString &key, int value)
{
    return done(m_ini->writeInteger(section, key, value));
}

int CqvnOption::getIniI32(const QString &section, const QString &key, int defaultValue) const
{
    return m_ini->readInteger(section, key, defaultValue);
}

int CqvnOption::setOptLanguage(EGLanguage language)
{
    if (!m_ini->writeInteger(NOptionIni::SEC_OPTIONS, NOptionIni::KEY_LANG_ID, language))
        return 1;
    const QString extension = languageExtension(language);
    if (!m_ini->writeString(NOptionIni::SEC_OPTIONS, NOptionIni::KEY_LANG_EXT, extension))
        return 1;
    // Reached only when both keys were written, so a failed write does not change the remembered
    // extension.
    NStoredLanguage::remember(extension);
    return 0;
}

EGLanguage CqvnOption::getOptLanguageID() const
{
    return static_cast<EGLanguage>(
        m_ini->readInteger(NOptionIni::SEC_OPTIONS, NOptionIni::KEY_LANG_ID, LANGUAGE_ENGLISH));
}

QString CqvnOption::getOptLanguageStr() const
{
    return m_ini->readString(NOptionIni::SEC_OPTIONS, NOptionIni::KEY_LANG_EXT,
                             NOptionIni::DEFAULT_LANG_EXT);
}

QString CqvnOption::getHelpFile(bool context) const
{
    // Every language but German, and also a missing LangID, gets the English file. With context
    // the result is one string that ends in "quorivanthHelp_eng.chm::/CSHelp_eng.txt", not two
    // separate names.
    const bool german = getOptLanguageID() == LANGUAGE_GERMAN;
    QString file = CPath().getKQHlpPath() + (german ? HELP_FILE_GERMAN : HELP_FILE_OTHER);
    if (context)
        file += german ? HELP_CONTEXT_GERMAN : HELP_CONTEXT_OTHER;
    return file;
}

int CqvnOption::setOptHint(bool hint)
{
    return done(m_ini->writeBool(NOptionIni::SEC_OPTIONS, NOptionIni::KEY_HINT, hint));
}

bool CqvnOption::getOptHint() const
{
    // Hints count as switched on while the option file does not hold the key.
    return m_ini->readBool(NOptionIni::SEC_OPTIONS, NOptionIni::KEY_HINT, true);
}

int CqvnOption::setOptComPort(const QString &port)
{
    return done(m_ini->writeString(NOptionIni::SEC_COMM, NOptionIni::KEY_COM_PORT, port));
}

QString CqvnOption::getOptComPort() const
{
    return m_ini->readString(NOptionIni::SEC_COMM, NOptionIni::KEY_COM_PORT,
                             NOptionIni::DEFAULT_COM_PORT);
}

int CqvnOption::setOptStart(bool start)
{
    return done(m_ini->writeInteger(NOptionIni::SEC_OPTIONS, NOptionIni::KEY_START_OPTION,
                                    start ? 1 : 0));
}

bool CqvnOption::getOptStart() const
{
    // A missing key counts as on, and so does any number other than 0.
    return m_ini->readInteger(NOptionIni::SEC_OPTIONS, NOptionIni::KEY_START_OPTION, 1) != 0;
}

void CqvnOption::setOptInfo(bool info)
{
    // No result to report: the setting is only a convenience.
    static_cast<void>(m_ini->writeInteger(NOptionIni::SEC_OPTIONS,
                                          NOptionIni::KEY_INFORMATION, info ? 1 : 0));
}

bool CqvnOption::optInfo() const
{
    return m_ini->readInteger(NOptionIni::SEC_OPTIONS, NOptionIni::KEY_INFORMATION, 1) != 0;
}

int CqvnOption::setOptUnlockCode(const QString &code)
{
    return done(m_ini->writeString(NOptionIni::SEC_COMM, NOptionIni::KEY_UNLOCK_CODE, code));
}

QString CqvnOption::getOptUnlockCode() const
{
    return m_ini->readString(NOptionIni::SEC_COMM, NOptionIni::KEY_UNLOCK_CODE,
                             NOptionIni::DEFAULT_UNLOCK_CODE);
}

int CqvnOption::setOptProductionDataCode(const QString &code)
{
    return done(m_ini->writeString(NOptionIni::SEC_OPTIONS,
                                   NOptionIni::KEY_PRODUCTION_DATA_CODE, code));
}

QString CqvnOption::getOptProductionDataCode() const
{
    return m_ini->readString(NOptionIni::SEC_OPTIONS, NOptionIni::KEY_PRODUCTION_DATA_CODE,
                             QString());
}

int CqvnOption::getHistoryList(NOptionIni::EFileType type, QStringList *list) const
{
    const sHistory history = historyOf(type);
    // Tested before a CFileHistory is built, since an unknown type has neither a section nor a
    // length to give it.
    if (list == nullptr || history.section.isEmpty())
        return 1;
    // Opens the option file by its path, beside m_ini. This works because settings are not cached:
    // each side sees what the other has written.
    const CFileHistory files(history.section, history.length, fileName());
    return done(files.getHistoryList(list));
}

QString CqvnOption::getHistoryFileByIndex(NOptionIni::EFileType type, int index) const
{
    QString file;
    const sHistory history = historyOf(type);
    if (history.section.isEmpty())
        return file;
    const CFileHistory files(history.section, history.length, fileName());
    // A missing entry reads as "Error"; without option file the name stays empty.
    static_cast<void>(files.getFileByIndex(static_cast<quint8>(index), file));
    return file;
}

int CqvnOption::setFileToHistory(NOptionIni::EFileType type, const QString &file)
{
    const sHistory history = historyOf(type);
    if (history.section.isEmpty())
        return 1;
    CFileHistory files(history.section, history.length, fileName());
    return files.setLatestFile(file);
}

int CqvnOption::setFormDimensions(const QWidget *form)
{
    if (form == nullptr)
        return 1;
    // Read back first because a maximized or minimized window has no normal size to offer. With
    // "100;50;800;600;0;" stored, a window now maximized at position 0, 0 is written as
    // "0;0;800;600;2;".
    sFormValues values{};
    static_cast<void>(_getFormDimensions(values));      // nothing stored: the size stays 0
    const Qt::WindowStates state = form->windowState();
    // Full screen counts as maximized, so such a window comes back maximized and not in full
    // screen.
    const bool maximized = state & (Qt::WindowMaximized | Qt::WindowFullScreen);
    const bool minimized = state & Qt::WindowMinimized;
    values[0] = form->x();
    values[1] = form->y();
    if (!maximized && !minimized) {
        values[2] = form->width();
        values[3] = form->height();
    }
    // Minimized wins over maximized: a window with both flags is stored with state 0 and comes
    // back as a normal one.
    values[4] = maximized && !minimized ? STATE_MAXIMIZED : STATE_NORMAL;
    QString text;
    // The semicolon after the last number is needed too, because _getFormDimensions reads only
    // numbers that have one behind them.
    for (const int value : values)
        text += QString::number(value) + u';';
    return done(m_ini->writeString(NOptionIni::SEC_OPTIONS, NOptionIni::KEY_MAIN_FORM, text));
}

int CqvnOption::_getFormDimensions(sFormValues &values) const
{
    QString text = m_ini->readString(NOptionIni::SEC_OPTIONS, NOptionIni::KEY_MAIN_FORM,
                                     QString());
    if (text.isEmpty())
        return 1;
    for (int &value : values) {
        // Each round takes the text before the next semicolon and cuts it off. "100;50;800" sets
        // left to 100 and top to 50 and leaves the other three values as the caller passed them,
        // which is why both callers pass zeros.
        const qsizetype semicolon = text.indexOf(u';');
        if (semicolon < 0)
            continue;
        value = NNumberParse::readInteger(QStringView(text).left(semicolon), NO_NUMBER_VALUE);
        text.remove(0, semicolon + 1);
    }
    return 0;
}

int CqvnOption::getFormDimensions(QWidget *form) const
{
    if (form == nullptr)
        return 1;
    sFormValues values{};
    if (_getFormDimensions(values) != 0)
        return 1;
    int width = values[2];
    int height = values[3];
    if (const QScreen *screen = form->screen()) {
        const QRect workArea = screen->availableGeometry();
        // A size stored on a larger screen is cut to the work area: a width of 2560 on an area
        // 1920 wide becomes 1920. Without a screen the stored size is used as it is.
        width = std::min(width, workArea.width());
        height = std::min(height, workArea.height());
    }
    // Only the low byte is compared, so 258 counts as maximized just as 2 does. The return comes
    // before move and resize; the normal size stays in the option file, where setFormDimensions
    // picks it up again.
    if ((values[4] & 0xFF) == STATE_MAXIMIZED) {
        form->setWindowState(Qt::WindowMaximized);
        return 0;
    }
    // The state is cleared first so that position and size are applied to a normal window.
    form->setWindowState(Qt::WindowNoState);
    form->move(values[0], values[1]);
    if (width > 0 && height > 0)          // a window stored while maximized has no size of its own
        form->resize(width, height);
    return 0;
}

int CqvnOption::setStrToList(const QString &section, const QString &value, int max)
{
    QStringList values = sectionValues(*m_ini, section);
    // Compared without regard to case. A match leaves the list and its order untouched and counts
    // as done.
    for (qsizetype i = 0; i < std::min<qsizetype>(max, values.size()); ++i) {
        if (values[i].compare(value, Qt::CaseInsensitive) == 0)
            return 0;
    }
    // Entries run from oldest to newest, so dropping the first makes room. With max 3 and A, B, C
    // stored, adding D writes B as Item_0 and C as Item_1, and the last write puts D at Item_2.
    // The isEmpty test matters for a max of 0 or less, as removeFirst needs an entry to remove.
    if (values.size() >= max && !values.isEmpty()) {
        values.removeFirst();
        // Erased so that no key of the old numbering survives beside the new one.
        if (!m_ini->eraseSection(section))
            return 1;
        for (qsizetype i = 0; i < values.size(); ++i) {
            if (!m_ini->writeString(section, NOptionIni::KEY_ITEM + QString::number(i),
                                    values[i]))
                return 1;
        }
    }
    // The count is the next free number as long as the keys run from Item_0 without a gap; the
    // rewrite above keeps them that way.
    return done(m_ini->writeString(section, NOptionIni::KEY_ITEM + QString::number(values.size()),
                                   value));
}

QString CqvnOption::getStrFromList(const QString &section, int index) const
{
    // An index without an entry reads as an empty string, just like an entry stored empty.
    return m_ini->readString(section, NOptionIni::KEY_ITEM + QString::number(index), QString());
}

// The caller's list is replaced, not extended, and keeps the order of the file, so the oldest
// entry comes first.
int CqvnOption::getStrList(const QString &section, QStringList *list) const
{
    if (list == nullptr)
        return 1;
    *list = sectionValues(*m_ini, section);
    return 0;
}
