#include "CDriveMainFormFixture.h"

#include "NMotorSetBlock.h"

#include "TBaseFormMotorPar0.h"

#include "TKQRealEdit.h"

#include "EPageIDs.h"
#include "NDevSimTypes.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <vector>

using namespace NMainFormTest;

namespace
{
/// How a row's control shows its motor-data word.
enum class EShown
{
    Number,         ///< an edit's text
    ListText,       ///< the text of a list's entry
    ListIndex,      ///< the index of a list's entry
    Encoder,        ///< the entry of the word in the device type's encoder codes
};

/// One row of a motor page: its value control and the motor-data word of the drive it shows.
struct sRow
{
    QString control;
    int id;
    EShown shown = EShown::Number;
};

/// A value typed into a row, and how the drive then holds it; without a text, the middle of
/// the edit's range (a current within the device's).
struct sChange
{
    const char *control;
    int id;
    const char *typed = nullptr;
    double sent = 0.0;
};

struct sVariantCase
{
    int drive;                          ///< in DRIVES
    const char *pageClass;
    std::function<std::vector<sRow>()> rows;
    std::vector<int> encoderCodes;      ///< the device type's encoder list, in entry order
    sChange ownRow;                     ///< a row of the page's own
    sChange commonRow;
    double tolerance;                   ///< of the rows' digits
};

void PrintTo(const sVariantCase &c, std::ostream *out)
{
    *out << c.pageClass;
}

const std::vector<int> CODES_ASYNC_EXTENDED = {0, 101, 1, 102, 2, 106, 6, 112, 12, 124, 24, 103, 3};
const std::vector<int> CODES_ASYNC = {0, 101, 1, 102, 2, 106, 6, 112, 12, 124, 24};
const std::vector<int> CODES_SYNC = {0, 6, 106};
const std::vector<sRow> MAGNETIZING_15 = {{"EditLoadMagn", 15}, {"EditStartCurrL", 16},
                                          {"EditNoLoadMagn", 17}, {"EditHoldCurr", 18}};

/// The thirteen rows of the common motor table on the motor data of the protocol; a hidden
/// rated-slip row is left out.
std::vector<sRow> commonRows(int protocol, bool slipShown = true)
{
    const int first = protocol == 1 ? 1 : 0;        // protocol 1 keeps a voltage code at 3
    std::vector<sRow> rows = {{"EditRatedSpeed", 0}, {"EditAcc", 1}, {"EditDec", 2}};
    const sRow rest[] = {{"EditRatedCurr", 3},
                         {"EditMaxCurr", 4},
                         {"EditI2t", 5},
                         {"ComboPolp", 6, EShown::ListText},
                         {"CbEncoder", 7, EShown::Encoder},
                         {"EditRatedSlip", 8},
                         {"EditRpmOK", 9},
                         {"EditRpmNull", 10},
                         {"ComboModfrq", 11, EShown::ListText},
                         {"EditNtcPtc", 12}};
    for (sRow row : rest) {
        row.id += first;
        if (slipShown || row.control != "EditRatedSlip")
            rows.push_back(row);
    }
    return rows;
}

std::vector<sRow> withRows(std::vector<sRow> rows, const std::vector<sRow> &more)
{
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

/// The common rows, the twenty free rows (words 13 to 32) and the bit field (word 33).
std::vector<sRow> commonAndFreeRows()
{
    std::vector<sRow> rows = commonRows(2);
    for (int free = 0; free < 20; ++free)
        rows.push_back({QStringLiteral("EditPar%1").arg(free, 2, 10, QLatin1Char('0')), 13 + free});
    rows.push_back({QStringLiteral("EditBitfield"), 33});
    return rows;
}

/// The series-81 table: words 0 to 33 in order.
std::vector<sRow> series81Rows()
{
    std::vector<sRow> rows = {{"EditFmax", 0},    {"EditFmin", 1},
                              {"EditUout", 2},    {"EditInom", 3},
                              {"EditImax", 4},    {"EditI2tTime", 5},
                              {"EditTRatio", 6},  {"CBRegMod", 7, EShown::ListIndex},
                              {"EditPGain", 8},   {"EditIGain", 9}};
    for (int free = 0; free <= 22; ++free)
        rows.push_back({QStringLiteral("EditPar%1").arg(free, 2, 10, QLatin1Char('0')), 10 + free});
    rows.push_back({QStringLiteral("EditBitfield"), 33});
    return rows;
}

const sVariantCase VARIANTS[] = {
    {.drive = 0, .pageClass = "TFormMotorPar0431",
     .rows = [] { return withRows(commonRows(1, false), MAGNETIZING_15); },
     .encoderCodes = CODES_ASYNC, .ownRow = {"EditLoadMagn", 15, "12.3", 12.3},
     .commonRow = {"EditRatedCurr", 4}, .tolerance = 0.005},
    {.drive = 1, .pageClass = "TFormMotorPar0432",
     .rows = [] { return withRows(commonRows(1, false), {{"EditBreakCurr", 15}}); },
     .encoderCodes = CODES_SYNC, .ownRow = {"EditBreakCurr", 15, "12.3", 12.3},
     .commonRow = {"EditRatedCurr", 4}, .tolerance = 0.005},
    {.drive = 2, .pageClass = "TFormMotorPar0447",
     .rows = [] { return withRows(commonRows(1), MAGNETIZING_15); },
     .encoderCodes = CODES_ASYNC, .ownRow = {"EditHoldCurr", 18, "7.5", 7.5},
     .commonRow = {"EditRatedCurr", 4}, .tolerance = 0.005},
    {.drive = 3, .pageClass = "TFormMotorPar0518",
     .rows = [] { return withRows(commonRows(2, false), {{"EditBreakCurr", 13}}); },
     .encoderCodes = CODES_SYNC, .ownRow = {"EditBreakCurr", 13, "12", 12},
     .commonRow = {"EditRatedCurr", 3}, .tolerance = 0.005},
    {.drive = 4, .pageClass = "TFormMotorPar0523",
     .rows = [] {
         return withRows(commonRows(2), {{"EditLoadMagn", 13}, {"EditStartCurrL", 14},
                                         {"EditNoLoadMagn", 15}, {"EditHoldCurr", 16}});
     },
     .encoderCodes = CODES_ASYNC_EXTENDED, .ownRow = {"EditNoLoadMagn", 15, "45.6", 45.6},
     .commonRow = {"EditRatedCurr", 3}, .tolerance = 0.005},
    {.drive = 5, .pageClass = "TFormMotorParDev", .rows = commonAndFreeRows,
     .encoderCodes = CODES_ASYNC,
     .ownRow = {"EditPar04", 17, "-1234", -1234},
     .commonRow = {"EditRatedCurr", 3}, .tolerance = 0.005},
    {.drive = 6, .pageClass = "TFormMotorPar817300", .rows = series81Rows, .encoderCodes = {},
     .ownRow = {"EditPar05", 15, "42", 42},
     .commonRow = {"EditInom", 3, "3.21", 3.21}, .tolerance = 0.005},
    {.drive = 7, .pageClass = "TFormMotorPar826400", .rows = commonAndFreeRows,
     .encoderCodes = CODES_ASYNC_EXTENDED,
     .ownRow = {"EditPar12", 25, "1.25", 1.25},
     .commonRow = {"EditRatedCurr", 3}, .tolerance = 0.005},
};

// The main window on a simulated drive whose device type has a motor page of its own: every
// motor node shows the drive's motor set row by row, and a row of the page's own and a common
// one, changed on the page, arrive in the drive's motor set when it is sent.
class TqvnMainFormMotorVariantPagesTest : public CDriveMainFormFixture,
                                          public testing::WithParamInterface<sVariantCase>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CDriveMainFormFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(startDrive(DRIVES[GetParam().drive]));
        ASSERT_TRUE(
            NDevSimTypes::identify(QString::fromLatin1(m_driveCase->article), -1, &m_type));
    }

    TBaseFormMotorPar0 *chooseMotor(int set)
    {
        return choose<TBaseFormMotorPar0>(PAGE_MOTOR_PARAM + PAGE_MOTOR_STEP * set);
    }

    double inDrive(int set, int id) const
    {
        return m_protocol == 1 ? NMotorSetBlock::p1Value(m_drive.motorSet(set), id)
                               : NMotorSetBlock::p2Value(m_drive.motorSet(set), id, m_type.coding);
    }

    /// What the row's control shows, in the units of its word.
    double shown(const QWidget &page, const sRow &row) const
    {
        if (row.shown == EShown::Number) {
            const auto *edit = page.findChild<QLineEdit *>(row.control);
            EXPECT_NE(edit, nullptr) << row.control.toStdString();
            return edit ? edit->text().toDouble() : -1;
        }
        const auto *list = page.findChild<QComboBox *>(row.control);
        EXPECT_NE(list, nullptr) << row.control.toStdString();
        if (!list)
            return -1;
        if (row.shown == EShown::ListText)
            return list->currentText().toDouble();
        if (row.shown == EShown::ListIndex)
            return list->currentIndex();
        const std::vector<int> &codes = GetParam().encoderCodes;
        return list->currentIndex() >= 0 && list->currentIndex() < int(codes.size())
                   ? codes[std::size_t(list->currentIndex())]
                   : -1;
    }

    sDevSimType m_type;
};

TEST_P(TqvnMainFormMotorVariantPagesTest, EveryMotorSetShownAndChangedRowsSent)
{
    const sVariantCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(readFromTheDrive());
    const std::vector<sRow> rows = c.rows();
    for (int set = 0; set < TBaseFormMotorPar0::MOTOR_SETS; ++set) {
        TBaseFormMotorPar0 *page = chooseMotor(set);
        ASSERT_NE(page, nullptr);
        ASSERT_STREQ(page->metaObject()->className(), c.pageClass);
        for (const sRow &row : rows) {
            double expected = inDrive(set, row.id);
            if (row.shown == EShown::Encoder)
                expected = int(expected) & 0x7FFF;         // zero-speed use is not a code
            EXPECT_NEAR(shown(*page, row), expected, c.tolerance)
                << "motor " << set + 1 << ", " << row.control.toStdString();
        }
    }

    constexpr int SET = 4;
    TBaseFormMotorPar0 *page = chooseMotor(SET);
    ASSERT_NE(page, nullptr);
    std::vector<sChange> changes = {c.ownRow, c.commonRow};
    for (sChange &change : changes) {
        auto *edit = page->findChild<QLineEdit *>(QString::fromLatin1(change.control));
        ASSERT_NE(edit, nullptr) << change.control;
        QString typed = QString::fromLatin1(change.typed);
        if (!change.typed) {
            const auto *real = qobject_cast<const TKQRealEdit *>(edit);
            ASSERT_NE(real, nullptr) << change.control;
            ASSERT_LT(real->lowerLimit(), real->upperLimit()) << m_driveCase->article;
            change.sent = std::round((real->lowerLimit() + real->upperLimit()) * 50.0) / 100.0;
            typed = QString::number(change.sent, 'f', 2);
        }
        enter(edit, typed);
    }
    EXPECT_TRUE(m_boxes.texts().isEmpty()) << m_boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(data().getData(E_WDU_MODIFIED).getInt(), 127);
    const double otherSet = inDrive(SET - 1, c.ownRow.id);

    send();
    for (const sChange &change : changes)
        EXPECT_NEAR(inDrive(SET, change.id), change.sent, c.tolerance) << change.control;
    EXPECT_EQ(inDrive(SET - 1, c.ownRow.id), otherSet) << "the other sets keep theirs";
}

INSTANTIATE_TEST_SUITE_P(Pages, TqvnMainFormMotorVariantPagesTest, testing::ValuesIn(VARIANTS),
                         [](const auto &info) { return std::string(info.param.pageClass); });
} // namespace
