#include "CMainFormRecorder.h"
#include "CSimulatedDriveFixture.h"
#include "NMotorSetBlock.h"
#include "NParameterBlock.h"

#include "TBaseFormMotorPar0.h"
#include "TDigitalInAdvFrm.h"
#include "TDigitalOutAdvFrm.h"
#include "TDigitalOutStdFrm.h"
#include "TDriveBehaviourForm.h"
#include "TFormAnalogInput.h"
#include "TFormMotorPar0431.h"
#include "TFormMotorPar0432.h"
#include "TFormMotorPar0447.h"
#include "TFormMotorPar0518.h"
#include "TFormMotorPar0523.h"
#include "TFormMotorPar817300.h"
#include "TFormMotorPar826400.h"
#include "TFormMotorParDev.h"
#include "TMotOrSpeedSelFrm.h"
#include "TSpeedParamFrm.h"

#include "TKQIntEdit.h"
#include "TKQRealEdit.h"
#include "TKQStringEdit.h"

#include "EDevSimCoding.h"
#include "NDevSimTypes.h"
#include "sDevSimType.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
struct sDrive
{
    const char *name;
    const char *article;        ///< in the shipped catalogue
    int logicCode;
};

void PrintTo(const sDrive &drive, std::ostream *out)
{
    *out << drive.article;
}

constexpr int MOTOR_SET = 3;                    ///< the set the motor page edits
constexpr int P1_MOTOR_NAME = 20;
constexpr int P2_MOTOR_NAME = 34;
constexpr int MOTOR_NAME_LENGTH = 16;

/// Every stored value of the data set, as the pages leave it.
struct sValues
{
    std::array<CEditValue, NSDataConst::WDU_DATA_COUNT> wdu;
    std::array<std::array<CEditValue, NSDataConst::MOTOR_DATA_COUNT>, NSDataConst::MOTOR_SETS>
        motor;
};

sValues valuesOf(const CCustomData &data)
{
    sValues values;
    for (int id = 0; id < NSDataConst::WDU_DATA_COUNT; ++id)
        values.wdu[id] = data.getDataLL(CWduData(id));
    for (int set = 0; set < NSDataConst::MOTOR_SETS; ++set) {
        for (int id = 0; id < NSDataConst::MOTOR_DATA_COUNT; ++id)
            values.motor[set][id] = data.getDataLL(CMotorData(id), set);
    }
    return values;
}

/// A changed value of the data set: a device parameter (set -1) or a motor datum.
struct sChanged
{
    int set;
    int id;
};

std::vector<sChanged> changes(const sValues &before, const sValues &after)
{
    std::vector<sChanged> found;
    for (int id = 0; id < NSDataConst::WDU_DATA_COUNT; ++id) {
        if (id != E_WDU_MODIFIED && !(before.wdu[id] == after.wdu[id]))
            found.push_back({-1, id});
    }
    for (int set = 0; set < NSDataConst::MOTOR_SETS; ++set) {
        for (int id = 0; id < NSDataConst::MOTOR_DATA_COUNT; ++id) {
            if (!(before.motor[set][id] == after.motor[set][id]))
                found.push_back({set, id});
        }
    }
    return found;
}

/// A number in the range other than the current one, as round as the range allows, so the
/// wire's coarsest unit (100 for a temperature sensor) carries it. It stays within what a
/// signed 16-bit word carries at the finest unit of its kind (1, or 0.01 for a real): the
/// bit fields offer 0 to 65535, and a word above 32767 reads back negative.
double otherNumber(double current, double low, double high, int digits)
{
    const double carried = digits == 0 ? 32767.0 : 327.67;
    low = std::max(low, -carried);
    high = std::min(high, carried);
    for (const double step : {100.0, 10.0, 1.0, 0.1, 0.01}) {
        if (step < std::pow(10.0, -digits) - 1e-12)
            break;
        for (const double candidate : {std::round((low + high) / 2 / step) * step,
                                       std::round(current / step) * step + step,
                                       std::round(current / step) * step - step}) {
            if (candidate >= low - 1e-9 && candidate <= high + 1e-9
                && std::abs(candidate - current) >= step / 2)
                return candidate;
        }
    }
    return current;
}

/// Whether a value in the wire's units has no fraction to cut off.
bool isWhole(double units)
{
    return std::abs(units - std::round(units)) <= 1e-6 * std::max(1.0, std::abs(units));
}

/// Types the text over the edit's and commits it with Enter, as a user does.
void enter(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

/// What a control shows.
QString shownOf(const QWidget *control)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text().trimmed();
    if (const auto *list = qobject_cast<const QComboBox *>(control))
        return QString::number(list->currentIndex()) + u':' + list->currentText();
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->isChecked() ? QStringLiteral("checked") : QStringLiteral("clear");
    return {};
}

/// Changes the control to another value as the user does; false when it offers none.
bool changeControl(QWidget *control)
{
    if (auto *edit = qobject_cast<TKQIntEdit *>(control)) {
        const double next = otherNumber(edit->text().trimmed().toInt(), edit->MinRange(),
                                        edit->MaxRange(), 0);
        if (int(next) == edit->text().trimmed().toInt())
            return false;
        enter(edit, QString::number(int(next)));
        return true;
    }
    if (auto *edit = qobject_cast<TKQRealEdit *>(control)) {
        const double current = edit->text().trimmed().toDouble();
        const double next = otherNumber(current, edit->MinRange().toDouble(),
                                        edit->MaxRange().toDouble(), edit->Digits());
        if (next == current)
            return false;
        enter(edit, QString::number(next, 'f', edit->Digits()));
        return true;
    }
    if (auto *edit = qobject_cast<TKQStringEdit *>(control)) {
        const QString other = edit->text().startsWith(u'Q') ? QStringLiteral("Spindle 7")
                                                            : QStringLiteral("Q-motor 12");
        enter(edit, other.left(edit->MaxChar()));
        return true;
    }
    if (auto *list = qobject_cast<QComboBox *>(control)) {
        if (list->count() < 2)
            return false;
        // the last entry, the largest where a list offers numbers
        const int entry = list->currentIndex() == list->count() - 1 ? 0 : list->count() - 1;
        list->setCurrentIndex(entry);
        emit list->activated(entry);
        return true;
    }
    if (auto *box = qobject_cast<QCheckBox *>(control)) {
        box->click();
        return true;
    }
    if (auto *button = qobject_cast<QRadioButton *>(control)) {
        if (button->isChecked())
            return false;
        button->click();
        return true;
    }
    return false;
}

/// The controls of the page a user can change a value with, in the order of the page.
std::vector<QWidget *> editableControls(QWidget &page)
{
    std::vector<QWidget *> found;
    for (QWidget *control : page.findChildren<QWidget *>()) {
        if (!control->isVisibleTo(&page) || !control->isEnabled())
            continue;
        const auto *edit = qobject_cast<const QLineEdit *>(control);
        if (edit && edit->isReadOnly())
            continue;
        if ((edit && qobject_cast<const TKQBaseEdit *>(control))
            || qobject_cast<const QComboBox *>(control)
            || qobject_cast<const QCheckBox *>(control)
            || qobject_cast<const QRadioButton *>(control))
            found.push_back(control);
    }
    return found;
}

std::unique_ptr<TBaseFormMotorPar0> motorPage(int logicCode, CCustomData *data)
{
    switch (logicCode) {
    case 21800431: return std::make_unique<TFormMotorPar0431>(nullptr, data);
    case 21800432: return std::make_unique<TFormMotorPar0432>(nullptr, data);
    case 21800447: return std::make_unique<TFormMotorPar0447>(nullptr, data);
    case 21800518: return std::make_unique<TFormMotorPar0518>(nullptr, data);
    case 21800523: return std::make_unique<TFormMotorPar0523>(nullptr, data);
    case 21817299: return std::make_unique<TFormMotorParDev>(nullptr, data);
    case 21817300: return std::make_unique<TFormMotorPar817300>(nullptr, data);
    case 21826400: return std::make_unique<TFormMotorPar826400>(nullptr, data);
    default: return nullptr;
    }
}

bool isProtocol1Code(int logicCode)
{
    return logicCode == 21800431 || logicCode == 21800432 || logicCode == 21800447;
}

// The parameter pages of each device type on a drive read whole: every value a page lets the
// user change is changed as the user changes it, the set is sent, and the drive holds each
// changed value in its own bytes (decoded as the device side describes them); with those
// values marked in the data set and read from the drive again, every page shows what the user
// left on it.
class CParamPagesOnADrive : public CSimulatedDriveFixture,
                            public testing::WithParamInterface<sDrive>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CSimulatedDriveFixture::SetUp());
        // the shipped catalogue knows every device type's articles and currents
        ASSERT_TRUE(QFile::remove(iniPath() + QStringLiteral("Device.xml")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QVN_RESOURCE_DIR "/Ini/Device.xml"),
                                iniPath() + QStringLiteral("Device.xml")));
        for (const char *window : {TBaseFormMotorPar0::TEXT_FILE, TFormMotorParDev::TEXT_FILE,
                                   TFormAnalogInput::TEXT_FILE, TBaseFormDigitalIn::TEXT_FILE,
                                   TDriveBehaviourForm::TEXT_FILE})
            ASSERT_NO_FATAL_FAILURE(installShippedTexts(QString::fromLatin1(window)));
        ASSERT_TRUE(NDevSimTypes::identify(QString::fromLatin1(GetParam().article), -1, &m_type));
        ASSERT_NO_FATAL_FAILURE(startDetected(NDevSimTypes::defaultState(m_type)));
        m_protocol = NDevSimTypes::telegramProtocol(m_drive.state().protocolType);
        ASSERT_EQ(readAll(), 0);
        ASSERT_EQ(m_data->getData(E_WDU_LOGIC_CODE).getInt(), GetParam().logicCode);
    }
    void TearDown() override
    {
        m_pages.clear();
        CSimulatedDriveFixture::TearDown();
    }

    /// The parameter pages the navigation offers for the device type, shown.
    void makePages()
    {
        const int code = GetParam().logicCode;
        CCustomData *data = m_data.get();
        m_pages.push_back(std::make_unique<TFormAnalogInput>(nullptr, data));
        if (isProtocol1Code(code)) {
            m_pages.push_back(std::make_unique<TDigitalOutStdFrm>(nullptr, data));
        } else {
            m_pages.push_back(std::make_unique<TDigitalInAdvFrm>(nullptr, data));
            m_pages.push_back(std::make_unique<TDigitalOutAdvFrm>(nullptr, data));
            m_pages.push_back(std::make_unique<TMotOrSpeedSelFrm>(nullptr, data));
            m_pages.push_back(std::make_unique<TSpeedParamFrm>(nullptr, data));
        }
        if (code == 21800523)
            m_pages.push_back(std::make_unique<TDriveBehaviourForm>(nullptr, data));
        std::unique_ptr<TBaseFormMotorPar0> motor = motorPage(code, data);
        ASSERT_NE(motor, nullptr);
        ASSERT_EQ(motor->setMotorNum(MOTOR_SET), 0);
        m_pages.push_back(std::move(motor));
        for (const auto &page : m_pages)
            page->show();
        QCoreApplication::processEvents();
    }
    void reshowPages()
    {
        for (const auto &page : m_pages) {
            page->hide();
            page->show();
        }
        QCoreApplication::processEvents();
    }

    /// Where the drive's bytes differ from the data set's changed value; empty when they
    /// carry it (whole: every unit of it, nothing cut off by the wire's unit).
    QString driveMismatch(const sChanged &changed, bool whole = false) const
    {
        const CEditValue value = changed.set < 0 ? m_data->getDataLL(CWduData(changed.id))
                                                 : m_data->getDataLL(CMotorData(changed.id),
                                                                     changed.set);
        if (changed.set < 0)
            return parameterMismatch(changed.id, value, whole);
        return motorMismatch(changed.set, changed.id, value, whole);
    }
    QString parameterMismatch(int id, const CEditValue &value, bool whole) const
    {
        const std::optional<NParameterBlock::sField> field =
            NParameterBlock::fieldOf(m_protocol, id);
        if (!field)
            return QStringLiteral("device parameter %1 has no place in the block").arg(id);
        const QByteArray block = m_drive.parameterBlock();
        const double held = NParameterBlock::valueOf(block, m_protocol, id).value_or(NAN);
        // the wire's units, truncated toward zero, in the field's width
        const int mask = field->bytes == 1 ? 0xFF : 0xFFFF;
        const double sent = std::trunc(value.getNumber() / field->scale * (1 + 1e-12));
        const bool fits = sent >= -(mask + 1) / 2 && sent <= mask
                          && (!whole || isWhole(value.getNumber() / field->scale));
        if (fits && (qint64(sent) & mask) == (std::llround(held / field->scale) & mask))
            return {};
        return QStringLiteral("device parameter %1: the data set %2, the drive %3")
            .arg(id)
            .arg(value.getNumber())
            .arg(held);
    }
    QString motorMismatch(int set, int id, const CEditValue &value, bool whole) const
    {
        const QByteArray block = m_drive.motorSet(set);
        const int nameId = m_protocol == 1 ? P1_MOTOR_NAME : P2_MOTOR_NAME;
        if (id == nameId) {
            const int offset = m_protocol == 1 ? 35 : 70;
            const QString held = NMotorSetBlock::text(block, offset, MOTOR_NAME_LENGTH);
            return held == value.getText().left(MOTOR_NAME_LENGTH)
                       ? QString()
                       : QStringLiteral("motor name: the data set %1, the drive %2")
                             .arg(value.getText(), held);
        }
        double held = 0.0;
        double unit = 1.0;
        if (m_protocol == 1) {
            // the 51-byte block carries neither the voltage code (read only) nor these
            if (id == 3 || id == 14 || id == 21 || id > 22)
                return QStringLiteral("motor datum %1 has no place in the set").arg(id);
            held = NMotorSetBlock::p1Value(block, id);
            switch (id) {
            case 0: case 11: unit = 10; break;
            case 13: unit = 100; break;
            case 4: case 5: case 6: unit = 0.01; break;
            case 9: case 15: case 16: case 17: case 18: unit = 0.1; break;
            default: break;
            }
        } else {
            if (id > 33)
                return QStringLiteral("motor datum %1 has no place in the set").arg(id);
            held = NMotorSetBlock::p2Value(block, id, m_type.coding);
            QByteArray one(86, '\0');
            one[2 + 2 * id + 1] = 1;
            unit = std::abs(NMotorSetBlock::p2Value(one, id, m_type.coding));
        }
        // the value in the wire's units must fit the field, and the drive hold its bits
        const bool isByte = m_protocol == 1 && (id == 7 || id == 12 || id == 13);
        const double sent = std::trunc(value.getNumber() / unit * (1 + 1e-12));
        const bool fits = (isByte ? sent >= -128 && sent <= 255 : sent >= -32768 && sent <= 65535)
                          && (!whole || isWhole(value.getNumber() / unit));
        const int mask = isByte ? 0xFF : 0xFFFF;
        if (fits && (qint64(sent) & mask) == (std::llround(held / unit) & mask))
            return {};
        return QStringLiteral("motor datum %1 of set %2: the data set %3, the drive %4")
            .arg(id)
            .arg(set)
            .arg(value.getNumber())
            .arg(held);
    }

    sDevSimType m_type;
    int m_protocol = 0;
    CMainFormRecorder m_mainForm;
    std::vector<std::unique_ptr<QWidget>> m_pages;
};

TEST_P(CParamPagesOnADrive, EveryValueChangedOnAPageIsWhatTheDriveHoldsAfterTheSend)
{
    ASSERT_NO_FATAL_FAILURE(makePages());
    struct sField
    {
        QWidget *control;
        std::string name;
        std::vector<sChanged> changed;
    };
    std::vector<sField> fields;
    QStringList faults;
    for (const auto &page : m_pages) {
        for (QWidget *control : editableControls(*page)) {
            const std::string name = page->objectName().toStdString() + "."
                                     + control->objectName().toStdString();
            if (!control->isVisibleTo(page.get()) || !control->isEnabled())
                continue;                   // an earlier change hid it
            const sValues before = valuesOf(*m_data);
            if (!changeControl(control))
                continue;
            fields.push_back({control, name, changes(before, valuesOf(*m_data))});
            if (fields.back().changed.empty())
                faults << QString::fromStdString(name) + QStringLiteral(": no value changed");
        }
    }
    ASSERT_GE(fields.size(), 5u);

    std::vector<QString> shown;
    for (const sField &field : fields)
        shown.push_back(shownOf(field.control));
    ASSERT_EQ(sendAll(), 0) << "reported sent";
    for (const sField &field : fields) {
        for (const sChanged &changed : field.changed) {
            const QString mismatch = driveMismatch(changed);
            if (!mismatch.isEmpty())
                faults << QString::fromStdString(field.name) + QStringLiteral(": ") + mismatch;
        }
    }

    // the changed values marked, then read from the drive: each page shows the value the
    // user left on it
    for (const sField &field : fields) {
        for (const sChanged &changed : field.changed) {
            const CEditValue marker(-77);
            if (changed.set < 0)
                (void)m_data->setDataLL(CWduData(changed.id), marker);
            else
                (void)m_data->setDataLL(CMotorData(changed.id), marker, changed.set);
        }
    }
    ASSERT_EQ(readAll(), 0);
    reshowPages();
    const auto superseded = [&fields](std::size_t field) {
        // a later control changed the same value: this one may show it as it was before
        for (std::size_t later = field + 1; later < fields.size(); ++later) {
            for (const sChanged &mine : fields[field].changed) {
                for (const sChanged &theirs : fields[later].changed) {
                    if (mine.set == theirs.set && mine.id == theirs.id)
                        return true;
                }
            }
        }
        return false;
    };
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!superseded(i) && shownOf(fields[i].control) != shown[i]) {
            faults << QString::fromStdString(fields[i].name)
                          + QStringLiteral(": left as %1, read back as %2")
                                .arg(shown[i], shownOf(fields[i].control));
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    EXPECT_EQ(m_boxes.count(), 0) << m_boxes.texts().join(u'|').toStdString();
}

// Before the mend the development page took accelerations and speed tolerances up to 500000
// and the series-81 page frequencies up to 120000 and currents up to 1000 A, which their
// 16-bit words cannot carry: the drive got another number.
TEST_P(CParamPagesOnADrive, EveryNumberEditsBoundsAreWhatTheDriveHoldsAfterTheSend)
{
    ASSERT_NO_FATAL_FAILURE(makePages());
    QStringList faults;
    for (const bool upper : {true, false}) {
        std::vector<std::pair<std::string, std::vector<sChanged>>> fields;
        for (const auto &page : m_pages) {
            for (QWidget *control : editableControls(*page)) {
                QString bound;
                if (const auto *edit = qobject_cast<const TKQIntEdit *>(control))
                    bound = QString::number(upper ? edit->MaxRange() : edit->MinRange());
                else if (const auto *edit = qobject_cast<const TKQRealEdit *>(control))
                    bound = upper ? edit->MaxRange() : edit->MinRange();
                if (bound.isEmpty() || !control->isVisibleTo(page.get()) || !control->isEnabled())
                    continue;
                const sValues before = valuesOf(*m_data);
                enter(static_cast<QLineEdit *>(control), bound);
                fields.emplace_back(page->objectName().toStdString() + "."
                                        + control->objectName().toStdString() + " at "
                                        + bound.toStdString(),
                                    changes(before, valuesOf(*m_data)));
            }
        }
        ASSERT_GE(fields.size(), 3u);
        ASSERT_EQ(sendAll(), 0) << "reported sent";
        for (const auto &[name, changed] : fields) {
            for (const sChanged &value : changed) {
                const QString mismatch = driveMismatch(value);
                if (!mismatch.isEmpty())
                    faults << QString::fromStdString(name) + QStringLiteral(": ") + mismatch;
            }
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    EXPECT_EQ(m_boxes.count(), 0) << m_boxes.texts().join(u'|').toStdString();
}

/// A text for the edit with a fraction below its last digit (0 digits) or at it, about the
/// middle of its range; empty when the range has no room for one.
QString fractionalText(const TKQRealEdit &edit)
{
    const double low = std::max(edit.MinRange().toDouble(), -327.0);
    const double high = std::min(edit.MaxRange().toDouble(), 327.0);
    const int digits = edit.Digits();
    const double fraction = digits == 0 ? 0.4 : 3 * std::pow(10.0, -digits);
    const double typed = std::floor((low + high) / 2) + fraction;
    if (typed < low || typed > high)
        return {};
    return QString::number(typed, 'f', std::max(digits, 1));
}

// Each entry of every list and a number typed with a fraction in every real edit: the drive
// holds exactly what the data set holds, no unit of it cut off, and the page shows the same
// after a read. Before the mend the 0518 page offered inductances of 0.1, 0.2 and 0.5 mH and
// brake currents and gains with a decimal, which its whole-unit words cut to whole numbers.
TEST_P(CParamPagesOnADrive, EveryListEntryAndEveryFractionTypedIsWhatTheDriveHoldsAfterTheSend)
{
    ASSERT_NO_FATAL_FAILURE(makePages());
    struct sField
    {
        QWidget *control;
        std::string name;
    };
    std::vector<sField> lists;
    std::vector<sField> edits;
    for (const auto &page : m_pages) {
        for (QWidget *control : editableControls(*page)) {
            const std::string name = page->objectName().toStdString() + "."
                                     + control->objectName().toStdString();
            if (qobject_cast<QComboBox *>(control))
                lists.push_back({control, name});
            else if (qobject_cast<TKQRealEdit *>(control))
                edits.push_back({control, name});
        }
    }
    ASSERT_FALSE(lists.empty());
    QStringList faults;
    // one round per entry index: each list that has it chooses it; the first round types the
    // fractions too
    int longest = 0;
    for (const sField &list : lists)
        longest = std::max(longest, static_cast<QComboBox *>(list.control)->count());
    for (int entry = 0; entry < longest; ++entry) {
        std::vector<std::pair<sField, std::vector<sChanged>>> changed;
        const auto change = [&](const sField &field, const auto &act) {
            if (!field.control->isVisibleTo(field.control->window()) || !field.control->isEnabled())
                return;                     // an earlier change hid it
            const sValues before = valuesOf(*m_data);
            act();
            changed.emplace_back(field, changes(before, valuesOf(*m_data)));
        };
        for (const sField &field : lists) {
            auto *list = static_cast<QComboBox *>(field.control);
            if (entry >= list->count())
                continue;
            change({field.control, field.name + " entry " + list->itemText(entry).toStdString()},
                   [&] {
                       list->setCurrentIndex(entry);
                       emit list->activated(entry);
                   });
        }
        if (entry == 0) {
            for (const sField &field : edits) {
                auto *edit = static_cast<TKQRealEdit *>(field.control);
                const QString typed = fractionalText(*edit);
                if (!typed.isEmpty())
                    change({field.control, field.name + " typed " + typed.toStdString()},
                           [&] { enter(edit, typed); });
            }
        }
        std::vector<QString> shown;
        for (const auto &[field, values] : changed)
            shown.push_back(shownOf(field.control));
        ASSERT_EQ(sendAll(), 0) << "reported sent";
        for (const auto &[field, values] : changed) {
            for (const sChanged &value : values) {
                const QString mismatch = driveMismatch(value, true);
                if (!mismatch.isEmpty())
                    faults << QString::fromStdString(field.name) + QStringLiteral(": ") + mismatch;
            }
        }
        ASSERT_EQ(readAll(), 0);
        reshowPages();
        for (std::size_t i = 0; i < changed.size(); ++i) {
            const QString read = shownOf(changed[i].first.control);
            if (!changed[i].second.empty() && read != shown[i])
                faults << QString::fromStdString(changed[i].first.name)
                              + QStringLiteral(": left as %1, read back as %2").arg(shown[i], read);
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    EXPECT_EQ(m_boxes.count(), 0) << m_boxes.texts().join(u'|').toStdString();
}

const sDrive DRIVES[] = {
    {"s80t50", "047.80.5013A", 21800431}, {"s80t30", "047.80.3013A", 21800432},
    {"s80t70", "047.80.7013A", 21800447}, {"s80t31", "047.80.3113A", 21800518},
    {"s80t71", "047.80.7113A", 21800523}, {"s80t99", "047.80.9913A", 21817299},
    {"s81t10", "047.81.1012", 21817300},  {"s82t10", "047.82.1012", 21826400},
};

INSTANTIATE_TEST_SUITE_P(Drives, CParamPagesOnADrive, testing::ValuesIn(DRIVES),
                         [](const testing::TestParamInfo<sDrive> &info) {
                             return std::string(info.param.name);
                         });
} // namespace
