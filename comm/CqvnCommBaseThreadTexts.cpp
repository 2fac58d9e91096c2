/*
 * Loads the texts of one language and looks them up, with one mutex guarding the pointer between
 * lookups and a reload. Without loaded texts, an error lookup gives an empty string and a message
 * lookup its caller's fallback.
 */
#include "CqvnCommBaseThread.h"

#include "CFormText.h"
#include "CTextFile.h"

// The thread's texts: the device's error texts and the messages of its operations.

namespace
{
constexpr int ERROR_TEXTS_DIRECT = 100;     ///< error numbers 0 to 100 have texts 0 to 100
constexpr unsigned int ERROR_HIGH_FIRST = 256;
constexpr unsigned int ERROR_HIGH_LAST = 258;
constexpr int ERROR_HIGH_TEXT = 101;
const QString SECTION_ERRORS = QStringLiteral("ErrorText");
} // namespace

int CqvnCommBaseThread::changeTexte(EGLanguage language)
{
    // Loading runs before the lock is taken, so lookups in other threads wait only for the pointer
    // swap.
    std::unique_ptr<CTextFile> texts;
    const int result = CFormText().getFormTextFile(texts, TEXT_FILE, language);
    const std::scoped_lock lock(m_textLock);
    m_texts = std::move(texts);
    return result;
}

QString CqvnCommBaseThread::getErrorText(unsigned int code)
{
    const std::scoped_lock lock(m_textLock);
    if (!m_texts)
        return QString();
    if (code <= unsigned(ERROR_TEXTS_DIRECT))
        return m_texts->getText(SECTION_ERRORS, int(code));
    // These codes continue behind the direct block: 257 gives text 101 + 1 = 102, while 101 to 255
    // fall through to the unknown text.
    if (code >= ERROR_HIGH_FIRST && code <= ERROR_HIGH_LAST)
        return m_texts->getText(SECTION_ERRORS, ERROR_HIGH_TEXT + int(code - ERROR_HIGH_FIRST));
    return QStringLiteral("Unknown error number");
}

QString CqvnCommBaseThread::_text(const QString &section, int index,
                                  const QString &fallback) const
{
    const std::scoped_lock lock(m_textLock);
    if (!m_texts)
        return fallback;
    bool found = false;
    const QString text = m_texts->getText(section, index, found);
    return found ? text : fallback;
}
