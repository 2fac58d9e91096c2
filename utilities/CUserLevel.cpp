/*
 * Switches widgets, actions and timers according to a master level and the level stored for each
 * object's tag. The tag becomes a zero-padded key, the loaded file gives a coded number for it,
 * and the decoded level is compared with the master level. Level 0 leaves an object as it is, and
 * a number that does not decode also counts as 0. The list methods convert whole "key=level" lines
 * to coded form and back. Load a file first: without one, widgets and actions are disabled and
 * timers stopped.
 */
#include "CUserLevel.h"

#include "CStringUtil.h"

#include "CIniFile.h"
#include "NFileLookup.h"

#include <QAction>
#include <QFileInfo>
#include <QSet>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <optional>

namespace
{
constexpr int KEY_DIGITS = 6;

// The coding: bits 24-30 a salt of 1 to 127, bits 16-23 the level masked by the salt, bits
// 0-15 a check over salt and level. Bit 31 stays clear and a valid number is never 0.
constexpr quint32 SALT_COUNT = 127;
// This key and the factor below shape every stored number, so changing either makes numbers coded
// earlier fail to decode. The seed only sets where the salt sequence starts.
constexpr quint32 CODING_KEY = 0x5A3C96E1u;
constexpr quint32 MIX_FACTOR = 0x045D9F3Bu;
constexpr quint32 SALT_SEED = 0x2545F491u;

std::atomic<quint32> s_saltState{SALT_SEED};

quint32 mixed(quint32 value)
{
    value ^= CODING_KEY;
    value *= MIX_FACTOR;
    value ^= value >> 16;
    value *= MIX_FACTOR;
    value ^= value >> 16;
    return value;
}

quint32 levelMask(quint32 salt)
{
    // The shifted salt is at least 1 048 576 while checkWord mixes values up to 32 767, so mask
    // and check never start from the same input.
    return mixed(salt << 20) & 0xFFu;
}

quint32 checkWord(quint32 salt, quint32 level)
{
    return mixed((salt << 8) | level) & 0xFFFFu;
}

/// 1 to 127, a different one for consecutive codings but the same sequence in every run.
quint32 nextSalt()
{
    quint32 state = s_saltState.load();
    quint32 next = 0;
    // A failed exchange reloads state, so next is computed again from the current value and
    // concurrent calls each take their own step.
    do
        next = state * 1664525u + 1013904223u;
    while (!s_saltState.compare_exchange_weak(state, next));
    // The upper half is used because the low bits of such a generator repeat after few steps.
    // Adding 1 avoids salt 0, which decodeUserLevel refuses.
    return 1 + (next >> 16) % SALT_COUNT;
}

/// A decimal integer with optional surrounding blanks and sign; nullopt otherwise.
std::optional<qint64> decimalNumber(const QString &text, qint64 minimum, qint64 maximum)
{
    constexpr qsizetype MAX_DIGITS = 12;
    const QString digits = CStringUtil::trim(text);
    qsizetype at = 0;
    bool negative = false;
    if (at < digits.size() && (digits.at(at) == u'-' || digits.at(at) == u'+'))
        negative = digits.at(at++) == u'-';
    // Refuses an empty text and a lone sign. Twelve digits, leading zeros included, stay below
    // 10^12, so value cannot overflow before the range check.
    if (at == digits.size() || digits.size() - at > MAX_DIGITS)
        return std::nullopt;
    qint64 value = 0;
    for (; at < digits.size(); ++at) {
        const char16_t digit = digits.at(at).unicode();
        if (digit < u'0' || digit > u'9')
            return std::nullopt;
        value = value * 10 + (digit - u'0');
    }
    if (negative)
        value = -value;
    if (value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

// Keys are zero-padded, as in 000042. Lines starting with anything else, even a blank, pass
// through both list conversions unchanged.
bool isKeyLine(const QString &line)
{
    return line.startsWith(u'0');
}
} // namespace

CUserLevel::CUserLevel() = default;

CUserLevel::~CUserLevel() = default;

int CUserLevel::setMasterUserlevel(unsigned char level)
{
    m_masterLevel = level;
    return 0;
}

int CUserLevel::loadUserLevelFile(const QString &file)
{
    // The old file is dropped first, so after a failed load no earlier levels remain in force.
    m_file.reset();
    const QString path = NFileLookup::resolve(file);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return 1;
    auto loaded = std::make_unique<CIniFile>(path);
    if (!loaded->sectionExists(QString::fromLatin1(KEY_SECTION)))
        return 1;
    m_file = std::move(loaded);
    return 0;
}

unsigned char CUserLevel::getUserLevel(int tag) const
{
    if (m_file == nullptr)
        return 0;
    const QString key = CStringUtil::convertIntToStrWithLeadingZero(tag, KEY_DIGITS);
    // Coded numbers keep bit 31 clear and so fit a signed integer. The default 0 has salt 0, fails
    // to decode and ends as level 0.
    const qint32 value = m_file->readInteger(QString::fromLatin1(KEY_SECTION), key, 0);
    unsigned char level = 0;
    if (decodeUserLevel(static_cast<quint32>(value), level) != 0)
        return 0;
    return level;
}

int CUserLevel::showComponentByUserlevel(QObject *owner, bool enableAllowed)
{
    if (owner == nullptr)
        return 0;
    // findChildren covers the whole tree below owner but not owner itself. Timers are only ever
    // stopped here; enableAllowed does not restart them.
    for (QTimer *timer : owner->findChildren<QTimer *>()) {
        const unsigned char level = getUserLevel(tagOf(timer));
        if (m_file == nullptr || (level != 0 && m_masterLevel < level))
            timer->stop();
    }
    for (QWidget *widget : owner->findChildren<QWidget *>())
        _apply(tagOf(widget), enableAllowed, [widget](bool on) { widget->setEnabled(on); });
    return 0;
}

int CUserLevel::showComponentByUserlevel(const QList<QAction *> &actions, bool enableAllowed)
{
    for (QAction *action : actions) {
        if (action != nullptr)
            _apply(tagOf(action), enableAllowed, [action](bool on) { action->setEnabled(on); });
    }
    return 0;
}

int CUserLevel::codeUserLevel(unsigned char level, unsigned int &coded)
{
    const quint32 salt = nextSalt();
    // Level and mask both fit 8 bits, so the middle part cannot spill into the salt. The fresh
    // salt makes the same level give different numbers on consecutive calls.
    coded = (salt << 24) | ((level ^ levelMask(salt)) << 16) | checkWord(salt, level);
    return 0;
}

int CUserLevel::decodeUserLevel(unsigned int coded, unsigned char &level)
{
    const quint32 salt = coded >> 24;
    if (salt == 0 || salt > SALT_COUNT)
        return 1;
    const quint32 candidate = ((coded >> 16) & 0xFFu) ^ levelMask(salt);
    // Applying the same mask again restores the level, and the check is then recomputed from it.
    // level is written only when both agree.
    if ((coded & 0xFFFFu) != checkWord(salt, candidate))
        return 1;
    level = static_cast<unsigned char>(candidate);
    return 0;
}

int CUserLevel::codeUserLevelList(QStringList *list, int &errorLine)
{
    if (list == nullptr)
        return 1;
    QSet<QString> keys;
    for (qsizetype index = 0; index < list->size(); ++index) {
        const QString line = list->at(index);
        if (!isKeyLine(line))
            continue;
        const qsizetype at = line.lastIndexOf(u'=');
        const QString key = at < 0 ? QString() : line.left(at);
        const std::optional<qint64> level
            = at < 0 ? std::nullopt : decimalNumber(line.mid(at + 1), INT32_MIN, INT32_MAX);
        // Duplicates are found on the trimmed upper-case key, while the line is written back with
        // the key as typed.
        const QString keyName = CStringUtil::trim(key).toUpper();
        if (!level || keys.contains(keyName)) {
            errorLine = static_cast<int>(index);
            return 1;
        }
        keys.insert(keyName);
        unsigned int coded = 0;
        // Only the low 8 bits are coded: 256 becomes 0 and -1 becomes 255.
        codeUserLevel(static_cast<unsigned char>(*level & 0xFF), coded);
        (*list)[index] = key + u'=' + QString::number(coded);
    }
    return 0;
}

int CUserLevel::decodeUserLevelList(QStringList *list, int &errorLine)
{
    if (list == nullptr)
        return 1;
    for (qsizetype index = 0; index < list->size(); ++index) {
        const QString line = list->at(index);
        if (!isKeyLine(line))
            continue;
        const qsizetype at = line.lastIndexOf(u'=');
        // The range admits signed and unsigned forms of a 32-bit number. A negative one still
        // fails: -1 turns into 4 294 967 295, whose salt of 255 is above the limit.
        const std::optional<qint64> coded
            = at < 0 ? std::nullopt : decimalNumber(line.mid(at + 1), INT32_MIN, UINT32_MAX);
        unsigned char level = 0;
        if (!coded || decodeUserLevel(static_cast<quint32>(*coded), level) != 0) {
            errorLine = static_cast<int>(index);
            return 1;
        }
        (*list)[index] = line.left(at) + u'=' + QString::number(level);
    }
    return 0;
}

int CUserLevel::getDecodedUserLevelList(QStringList *list) const
{
    if (list == nullptr || m_file == nullptr)
        return 1;
    *list = m_file->readSectionValues(QString::fromLatin1(KEY_SECTION));
    // The position of a bad line is not passed on. After such a failure the list holds decoded
    // lines before it and coded ones from there on.
    int errorLine = 0;
    return decodeUserLevelList(list, errorLine);
}

int CUserLevel::getCodedUserLevelList(QStringList *list, int &errorLine)
{
    return codeUserLevelList(list, errorLine);
}

int CUserLevel::tagOf(const QObject *object)
{
    // An object without the property gives 0 and is looked up like one tagged 0.
    return object == nullptr ? 0 : object->property(TAG_PROPERTY).toInt();
}

void CUserLevel::setTag(QObject *object, int tag)
{
    if (object != nullptr)
        object->setProperty(TAG_PROPERTY, tag);
}

void CUserLevel::_apply(int tag, bool enableAllowed, const std::function<void(bool)> &setEnabled)
{
    if (m_file == nullptr) {
        setEnabled(false);
        return;
    }
    const unsigned char level = getUserLevel(tag);
    if (level == 0)
        return;
    // With master level 3, a component of level 5 is disabled. With master level 5 and component
    // level 3 it is enabled only if enableAllowed is set; otherwise its state stays, so one
    // disabled for another reason is not switched on.
    if (m_masterLevel < level)
        setEnabled(false);
    else if (enableAllowed)
        setEnabled(true);
}
