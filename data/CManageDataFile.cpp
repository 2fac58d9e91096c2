/*
 * Opens and saves data and motor files for one data set and tells the user the outcome. The
 * extension of the path picks the reader or writer, and one that fits neither format leaves the
 * wrong-type result standing. Opens run inside a CDataFileTransaction that is committed only after
 * a successful load, while saves go straight to the file object. Each of these operations ends in
 * one place that turns its result code into a "MsgBox" text or lists texts that were changed.
 * Those texts are loaded lazily and shared by the boxes and the legacy reader.
 */
#include "CManageDataFile.h"

#include "CBaseDataFile.h"
#include "CCustomData.h"
#include "CCustomDataFile.h"
#include "CDataFileTransaction.h"
#include "CLoadSaveFile.h"

#include "CFormText.h"

#include "CMessages.h"
#include "CTextFile.h"

#include <QFileInfo>

using namespace NSDataConst;

namespace
{
constexpr int MODIFIED = 127;
constexpr int NOT_MODIFIED = 0;
constexpr int TEXT_FORMAT_ERROR = 2;
constexpr int TEXT_WRITE_ERROR = 6;
constexpr char16_t CONTROL_PICTURES = 0x2400;   ///< U+2400 + c shows the control character c
constexpr char16_t REPLACEMENT_CHARACTER = 0xFFFD;

struct sResultText
{
    int code;
    int textIndex;
};
// Code 1 is absent because its text depends on the direction; messageIndex handles it before
// searching here. Two codes may share a text, as cannot-open and section-missing both show 3.
constexpr sResultText RESULT_TEXTS[] = {
    {E_FILE_VERSION_LINE_MISSING, 4}, {E_FILE_WRONG_TYPE, 7},
    {E_FILE_CANNOT_OPEN, 3},          {E_FILE_CANNOT_CREATE, 5},
    {E_FILE_SECTION_MISSING, 3},      {E_FILE_FORMAT_ERROR, TEXT_FORMAT_ERROR},
    {E_FILE_WRITE_ERROR, TEXT_WRITE_ERROR}, {E_FILE_NEWER_VERSION, 8},
    {E_FILE_OLDER_VERSION, 9},        {E_FILE_OTHER_GENERATION, 10},
};

bool isExtension(const QString &extension, const char *expected)
{
    return extension.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

bool isMotorSet(int set)
{
    return set >= 0 && set < MOTOR_SETS;
}

// A text as a box can show it: control characters as their pictures.
QString visibleText(const QString &text)
{
    // Works on a copy, one UTF-16 unit at a time. A tab (0x09) becomes U+2409, and a character
    // stored as a surrogate pair becomes two replacement characters.
    QString visible = text;
    for (QChar &c : visible) {
        if (c.unicode() < 0x20)
            c = QChar(char16_t(CONTROL_PICTURES + c.unicode()));
        else if (c.isSurrogate() || c.unicode() >= 0xFFFE)
            c = QChar(REPLACEMENT_CHARACTER);
    }
    return visible;
}
} // namespace

CManageDataFile::CManageDataFile(CCustomData *data)
    : m_data(data)
    , m_formText(std::make_unique<CFormText>())
{
}

// Defined here, where CFormText and CTextFile are complete types; the header only forward-declares
// them, and the unique_ptr members need the full types to delete.
CManageDataFile::~CManageDataFile() = default;

int CManageDataFile::openqvnDataFile(const QString &path)
{
    const QString extension = extensionOf(path);
    const bool current = isExtension(extension, FILE_EXT_QVN);
    int result = E_FILE_WRONG_TYPE;
    bool unreadable = false;
    if (m_data == nullptr) {
        result = 1;
    } else if (current || isExtension(extension, FILE_EXT_OLD)) {
        // Must exist before the first change to the data set. A failed read leaves this block
        // without commit, which is what makes the open all or nothing.
        CDataFileTransaction transaction(*m_data);
        if (CDataFileTransaction::isKnowHowProtected(*m_data))
            transaction.clearProtectedContent();
        // Both clears come before the read; done afterwards they would wipe values the file has
        // just supplied.
        transaction.clearDeviceIdentity();
        if (current) {
            CCustomDataFile file(m_data, path);
            // header and basic device are in; the rest comes from the same document, read once
            result = file.getFileHead(path, E_DATA_FILE);
            // The sections are read only after the head was accepted, so a head failure is the
            // code the user sees.
            if (result == 0)
                result = file.readConfigurationSections();
            unreadable = result == 0 && file.unreadableItems() > 0;
        } else {
            // The legacy reader reports malformed reals itself, so unreadable stays false on this
            // path and the box does not appear twice.
            CLoadSaveFile legacy(_texts());
            result = legacy.openConfigurationFile(path, m_data);
        }
        if (result == 0) {
            (void)m_data->setData(E_WDU_MODIFIED, CEditValue(NOT_MODIFIED));
            transaction.commit();
        }
    }
    if (result != 0)
        _showMessage(result, false);
    else if (unreadable)
        _showError(CLoadSaveFile::MSG_UNREADABLE_VALUES);
    return result;
}

int CManageDataFile::saveqvnDataFile(const QString &path)
{
    const QString extension = extensionOf(path);
    int result = E_FILE_WRONG_TYPE;
    ChangedTexts changed;
    bool passwordRefused = false;
    QString writeError;
    if (m_data == nullptr) {
        result = 1;
    } else if (isExtension(extension, FILE_EXT_QVN)) {
        CCustomDataFile file(m_data, path);
        result = file.saveConfigurationFile(path);
        changed = file.changedTexts();
        passwordRefused = file.passwordRefused();
        writeError = file.writeError();
    } else if (isExtension(extension, FILE_EXT_OLD)) {
        // The legacy writer clears the modified marker itself, so its value is kept here and put
        // back if the save fails; otherwise unsaved edits would look saved.
        const CEditValue marker = m_data->getData(E_WDU_MODIFIED);
        CLoadSaveFile legacy(_texts());
        result = legacy.saveConfigurationFile(path, m_data, &changed);
        writeError = legacy.writeError();
        if (result != 0)
            (void)m_data->setData(E_WDU_MODIFIED, marker);
    }
    if (result == 0) {
        (void)m_data->setData(E_WDU_MODIFIED, CEditValue(NOT_MODIFIED));
        _showChangedTexts(changed);
    } else if (passwordRefused) {
        // A refused password gets its own text in place of the general one for the result code.
        _showError(MSG_PASSWORD_REFUSED);
    } else {
        _showMessage(result, true, writeError);
    }
    return result;
}

int CManageDataFile::openqvnMotorFile(const QString &path, int set)
{
    const QString extension = extensionOf(path);
    const bool current = isExtension(extension, FILE_EXT_QVNM);
    int result = E_FILE_WRONG_TYPE;
    bool unreadable = false;
    if (m_data == nullptr || !isMotorSet(set)) {
        result = 1;
    } else if (current || isExtension(extension, FILE_EXT_OLDM)) {
        CDataFileTransaction transaction(*m_data);
        bool loaded = false;
        if (current) {
            CCustomDataFile file(m_data, path);
            result = file.getFileHead(path, E_MOTOR_FILE);
            // The other-generation code does not stop the load. It stays the return value when the
            // motor set was read, and only a failing read replaces it, so callers must not take
            // every nonzero result as "nothing loaded".
            if (result == 0 || result == E_FILE_OTHER_GENERATION) {
                // another generation is loaded all the same, and the user is told
                const int read = file.openMotorFile(path, set);
                if (read != 0)
                    result = read;
                loaded = read == 0;
                unreadable = loaded && file.unreadableItems() > 0;
            }
        } else {
            CLoadSaveFile legacy(_texts());
            result = legacy.openMotorDataFile(path, m_data, set);
            loaded = result == 0;
        }
        if (loaded) {
            // the data set now differs from its data file
            (void)m_data->setData(E_WDU_MODIFIED, CEditValue(MODIFIED));
            transaction.commit();
        }
    }
    if (result != 0)
        _showMessage(result, false);
    // Not an else branch: a set from another generation can also hold unreadable values, and then
    // both boxes appear in turn.
    if (unreadable)
        _showError(CLoadSaveFile::MSG_UNREADABLE_VALUES);
    return result;
}

int CManageDataFile::saveqvnMotorFile(const QString &path, int set)
{
    int result = E_FILE_WRONG_TYPE;
    ChangedTexts changed;
    QString writeError;
    // Only the current motor format is written; the predecessor's extension can be opened but ends
    // here as a wrong type.
    if (m_data == nullptr || !isMotorSet(set)) {
        result = 1;
    } else if (isExtension(extensionOf(path), FILE_EXT_QVNM)) {
        CCustomDataFile file(m_data, path);
        result = file.saveMotorFile(path, set);
        changed = file.changedTexts();
        writeError = file.writeError();
    }
    if (result != 0)
        _showMessage(result, true, writeError);
    else
        _showChangedTexts(changed);
    return result;
}

int CManageDataFile::getqvnDataFileStr(const QString &path, QStringList *list)
{
    const QString extension = extensionOf(path);
    EDataFileType kind = E_DATA_FILE;
    // The predecessor's extensions are not served here and return 1 like any unknown one.
    if (isExtension(extension, FILE_EXT_QVNM))
        kind = E_MOTOR_FILE;
    else if (!isExtension(extension, FILE_EXT_QVN))
        return 1;
    CBaseDataFile file(m_data, path);
    return file.getqvnDataFileStr(path, kind, list);
}

void CManageDataFile::_showMessage(int code, bool saving, const QString &reason) const
{
    const int index = messageIndex(code, saving);
    if (index >= 0)
        _showError(index, reason);
}

int CManageDataFile::messageIndex(int code, bool saving)
{
    // The same code 1 gives text 2 after an open and text 6 after a save.
    if (code == 1)
        return saving ? TEXT_WRITE_ERROR : TEXT_FORMAT_ERROR;
    for (const sResultText &entry : RESULT_TEXTS) {
        if (entry.code == code)
            return entry.textIndex;
    }
    return -1;
}

void CManageDataFile::_showError(int index, const QString &reason) const
{
    CMessages::showStdError(_text(MSG_CAPTION), reason.isEmpty()
                                                    ? _text(index)
                                                    : _text(index) + QStringLiteral("\n\n")
                                                          + reason);
}

void CManageDataFile::_showChangedTexts(const ChangedTexts &changed) const
{
    if (changed.isEmpty())
        return;
    QStringList lines{_text(MSG_CHANGED_TEXTS)};
    for (const sChangedText &change : changed) {
        // A negative motorSet marks a text of the device data. Sets count from 0 inside and from 1
        // for the user, so set 0 is shown as 1.
        const QString place =
            change.motorSet >= 0
                ? _text(MSG_MOTOR_SET).replace(QStringLiteral("%1"),
                                               QString::number(change.motorSet + 1))
                : _text(MSG_DEVICE_DATA);
        // The three values go into one arg call, so a "%1" inside a user's text is not taken for a
        // placeholder, as it could be with chained calls.
        lines.append(QStringLiteral(u"%1: \u201C%2\u201D \u2192 \u201C%3\u201D")
                         .arg(place, visibleText(change.original), visibleText(change.written)));
    }
    CMessages::showStdInfo(_text(MSG_CAPTION), lines.join(u'\n'));
}

QString CManageDataFile::_text(int index) const
{
    const CTextFile *texts = _texts();
    return texts ? texts->getText(QString::fromLatin1(MSG_SECTION), index)
                 : QString::fromLatin1(CTextFile::TEXT_NO_FILE);
}

CTextFile *CManageDataFile::_texts() const
{
    // a successful operation shows nothing, so most managers never need their texts
    if (!m_textsLoaded) {
        // Set before the load, so a failed one is not retried; the pointer then stays null and
        // _text falls back to the placeholder.
        m_textsLoaded = true;
        (void)m_formText->getFormTextFile(m_texts, TEXT_FILE);
    }
    return m_texts.get();
}

QString CManageDataFile::extensionOf(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    // Searches the file name alone, so a dot in a folder name does not count. The dot is kept to
    // match the FILE_EXT constants: "a.b.wdu" gives ".wdu", and a name without a dot gives the
    // empty text.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}
