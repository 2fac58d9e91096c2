#include "CDriveMainFormFixture.h"

#include "NMotorSetBlock.h"

#include "TFormMotorPar817300.h"

#include "EPageIDs.h"
#include "NDevSimTypes.h"

#include <QComboBox>
#include <QLineEdit>

#include <cmath>
#include <vector>

using namespace NMainFormTest;

namespace
{
/// One row of a variant page: its value control and the motor-data word it shows.
struct sRow
{
    QString control;
    int id;
};

/// The series-81 page: motor data 0 to 33 in table order.
std::vector<sRow> series81Rows()
{
    std::vector<sRow> rows = {{"EditFmax", 0},    {"EditFmin", 1}, {"EditUout", 2},
                              {"EditInom", 3},    {"EditImax", 4}, {"EditI2tTime", 5},
                              {"EditTRatio", 6},  {"CBRegMod", 7}, {"EditPGain", 8},
                              {"EditIGain", 9}};
    for (int free = 0; free <= 22; ++free)
        rows.push_back({QStringLiteral("EditPar%1").arg(free, 2, 10, QLatin1Char('0')), 10 + free});
    rows.push_back({QStringLiteral("EditBitfield"), 33});
    return rows;
}

/// What a row's control shows, as a number: an edit's text, a list's entry index.
double shown(const QWidget &page, const QString &control)
{
    if (const auto *edit = page.findChild<QLineEdit *>(control))
        return edit->text().toDouble();
    if (const auto *list = page.findChild<QComboBox *>(control))
        return list->currentIndex();
    ADD_FAILURE() << "no control " << control.toStdString();
    return -1;
}

// The main window on a simulated drive whose device type has a motor page of its own: every
// motor node shows the drive's motor set row by row, and a row of the page's own and a
// common one, changed on the page, arrive in the drive's motor set when it is sent.
class TqvnMainFormMotorVariantPagesTest : public CDriveMainFormFixture
{
protected:
    template <typename TPage>
    TPage *chooseMotor(int set)
    {
        return choose<TPage>(PAGE_MOTOR_PARAM + PAGE_MOTOR_STEP * set);
    }

    double inDrive(int set, int id) const
    {
        sDevSimType type;
        EXPECT_TRUE(NDevSimTypes::identify(QString::fromLatin1(GetParam().article), -1, &type));
        return NMotorSetBlock::p2Value(m_drive.motorSet(set), id, type.coding);
    }

    /// Every row of every motor set as the drive holds it, within the row's digits.
    template <typename TPage>
    void expectEverySetAsInTheDrive(const std::vector<sRow> &rows, double tolerance)
    {
        for (int set = 0; set < TBaseFormMotorPar0::MOTOR_SETS; ++set) {
            TPage *page = chooseMotor<TPage>(set);
            ASSERT_NE(page, nullptr);
            for (const sRow &row : rows) {
                EXPECT_NEAR(shown(*page, row.control), inDrive(set, row.id), tolerance)
                    << "motor " << set + 1 << ", " << row.control.toStdString();
            }
        }
    }
};

using TqvnMainFormSeries81MotorPageTest = TqvnMainFormMotorVariantPagesTest;

TEST_P(TqvnMainFormSeries81MotorPageTest, EveryMotorSetShownAndChangedRowsSent)
{
    ASSERT_NO_FATAL_FAILURE(readFromTheDrive());
    const std::vector<sRow> rows = series81Rows();
    ASSERT_EQ(rows.size(), std::size_t(TFormMotorPar817300::ROWS));
    ASSERT_NO_FATAL_FAILURE(expectEverySetAsInTheDrive<TFormMotorPar817300>(rows, 0.005));

    constexpr int SET = 4;
    auto *page = chooseMotor<TFormMotorPar817300>(SET);
    ASSERT_NE(page, nullptr);
    const double current = inDrive(SET, 3) + 0.37;
    enter(page->findChild<QLineEdit *>(QStringLiteral("EditInom")),
          QString::number(current, 'f', 2));
    enter(page->findChild<QLineEdit *>(QStringLiteral("EditPar05")), QStringLiteral("42"));
    EXPECT_TRUE(m_boxes.texts().isEmpty()) << m_boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(data().getData(E_WDU_MODIFIED).getInt(), 127);

    send();
    EXPECT_NEAR(inDrive(SET, 3), current, 0.005);
    EXPECT_EQ(inDrive(SET, 15), 42);
    EXPECT_EQ(inDrive(SET - 1, 15), 0) << "the other sets keep theirs";
}

INSTANTIATE_TEST_SUITE_P(Devices, TqvnMainFormSeries81MotorPageTest,
                         testing::Values(DRIVES[6]), driveCaseName);
} // namespace
