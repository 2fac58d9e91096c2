/*
 * Drives the device page against data sets in a temporary installation and compares what the page
 * stores, shows, exports and sends to the main window. A test fills a data set, shows a page on it
 * and picks list items; the page looks the article up and writes article, logic code and marker
 * back. Two kinds of numbered motor values let a test tell whether a change of device moved them
 * to the other protocol's ids or left them alone. The page holds a plain pointer to its data set,
 * so a page has to go before its data set is replaced.
 */
#include "TFormBasicDevice.h"
#include "TRoundRectShape.h"

#include "../common/CPageFormFixture.h"

#include "CArticleNum.h"
#include "CCustomData.h"
#include "CManageDataFile.h"
#include "NSDataConst.h"
#include "NSMD_UNI.h"

#include "CMainFormMessages.h"

#include "CEditValue.h"
#include "CUserLevel.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace NSDataConst;

namespace
{
// Marker value a user's choice leaves in E_WDU_MODIFIED, on a hit and on a miss alike. Some tests
// also write it by hand, to see whether building or showing a page resets it to 0.
constexpr int MODIFIED = 127;
// The two levels lie on either side of the limit for the development item 99, which the lists
// offer from level 10 on.
constexpr EUserLevel USER_LEVEL = 9;
constexpr EUserLevel DEVELOPER_LEVEL = 10;

// Order of the parts in an article number: series, type, variant, letter, suffix. The item arrays,
// the digits in sStoredCase and the help numbers are indexed in step with it, so a new order here
// has to be repeated there.
const char *const ARTICLE_COMBOS[] = {"CBSeries", "CBLogic", "CBPower", "CBDCLink",
                                      "CBDCLogic"};

// Motor ids of one layout: the universal ids 1 to 13 and the name reach both through their
// universal id; the variant parameters and the bit field sit at ids of their own.
constexpr int COMMON_VALUES = 13;
// The id ranges of the two layouts overlap: id 15 holds variant 0 under protocol 1 but variant 2
// under protocol 2. Motor data left unconverted would therefore be read as another parameter.
struct sVariantIds
{
    int protocol1;
    int protocol2;
};
constexpr sVariantIds VARIANT_IDS[] = {{15, 13}, {16, 14}, {17, 15}, {18, 16}, {19, 33}};

// Encodes set and id, so a value found in the wrong place tells where it came from: set 2, id 13
// gives 213.
CEditValue commonValue(int set, int universalId)
{
    return CEditValue(set * 100 + universalId);
}

CEditValue motorName(int set)
{
    return CEditValue(QStringLiteral("Motor %1").arg(set));
}

// The offset 50 keeps these apart from the common values of the same set, which end at 13: set 1,
// variant 2 gives 152.
CEditValue variantValue(int set, int variant)
{
    return CEditValue(set * 100 + 50 + variant);
}

int variantId(const sVariantIds &ids, bool protocol1)
{
    return protocol1 ? ids.protocol1 : ids.protocol2;
}

// The motor data one layout holds in every set, to be found converted in the other.
void fillLayout(CCustomData &data, bool protocol1)
{
    // The flag picks the variant ids and is not checked against the data set, so it has to agree
    // with the logic code the caller stored beforehand. A failed ASSERT leaves just this function,
    // which is why callers wrap the call in ASSERT_NO_FATAL_FAILURE.
    for (int set = 0; set < MOTOR_SETS; ++set) {
        for (int id = 1; id <= COMMON_VALUES; ++id)
            ASSERT_EQ(data.setUniData(NSMD_UNI::EMotorData(id), commonValue(set, id), set), 0);
        ASSERT_EQ(data.setUniData(NSMD_UNI::NAME, motorName(set), set), 0);
        for (int variant = 0; variant < int(std::size(VARIANT_IDS)); ++variant) {
            const CMotorData id = CMotorData(variantId(VARIANT_IDS[variant], protocol1));
            ASSERT_EQ(data.setData(id, variantValue(set, variant), set), 0);
        }
    }
}

// Uses the same value formulas as fillLayout, so filling with one flag and expecting with the
// other proves that each variant value moved to its new id. EXPECT instead of ASSERT lets one run
// report every misplaced value.
void expectLayout(const CCustomData &data, bool protocol1)
{
    for (int set = 0; set < MOTOR_SETS; ++set) {
        SCOPED_TRACE(set);
        for (int id = 1; id <= COMMON_VALUES; ++id)
            EXPECT_EQ(data.getUniData(NSMD_UNI::EMotorData(id), set), commonValue(set, id))
                << "universal id " << id;
        EXPECT_EQ(data.getUniData(NSMD_UNI::NAME, set), motorName(set));
        for (int variant = 0; variant < int(std::size(VARIANT_IDS)); ++variant) {
            const CMotorData id = CMotorData(variantId(VARIANT_IDS[variant], protocol1));
            EXPECT_EQ(data.getData(id, set), variantValue(set, variant)) << "motor id " << id;
        }
    }
}

using MotorValues = QList<CEditValue>;

// Snapshot by plain motor id, one set after the other, without regard to a layout. Two equal
// snapshots mean that no value changed or moved, including ids that fillLayout does not touch.
MotorValues allMotorValues(const CCustomData &data)
{
    MotorValues values;
    for (int set = 0; set < MOTOR_SETS; ++set) {
        for (int id = 0; id < MOTOR_DATA_COUNT; ++id)
            values << data.getData(CMotorData(id), set);
    }
    return values;
}

// Writes a value to each plain id, for example 1115 for id 15 of set 1. Values of neighbouring
// sets stay distinct as long as MOTOR_DATA_COUNT is at most 100.
void fillAllMotorValues(CCustomData &data)
{
    for (int set = 0; set < MOTOR_SETS; ++set) {
        for (int id = 0; id < MOTOR_DATA_COUNT; ++id)
            ASSERT_EQ(data.setData(CMotorData(id), CEditValue(1000 + set * 100 + id), set), 0);
    }
}

// The page on data sets in a temporary installation with the fixture catalogue and the
// shipped texts.
class TFormBasicDeviceTest : public CPageFormFixture
{
protected:
    void SetUp() override
    {
        // The base has to succeed first, because the texts and the catalogue are installed into
        // what it sets up. The wrapper also ends this function when a nested ASSERT fails.
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(QString::fromLatin1(
            TFormBasicDevice::TEXT_FILE)));
        ASSERT_NO_FATAL_FAILURE(installCatalogueFile());
    }
    // Hook for a derived fixture to install another catalogue while the rest of SetUp stays the
    // same.
    virtual void installCatalogueFile() { installCatalogue(); }

    // Replaces the current data set, if there is one. A page still shown on the old one would keep
    // a dangling pointer, so m_page must be reset before a second call.
    CCustomData &dataSet(EUserLevel level = USER_LEVEL)
    {
        m_level = level;
        m_data = std::make_unique<CCustomData>(m_level);
        return *m_data;
    }
    /// The data set holding the article and code, shown on the page.
    TFormBasicDevice &shownPage(const char *article, int logicCode,
                                EUserLevel level = USER_LEVEL)
    {
        // An existing data set is reused and then the level argument has no effect. A caller that
        // needs another level must call dataSet or reset m_data first.
        CCustomData &data = m_data ? *m_data : dataSet(level);
        (void)data.setData(E_WDUGL_CODE_ART_NUMBER, CEditValue(article));   // 1 for no article, kept
        // EXPECT because ASSERT needs a function returning void, and this one returns the page.
        EXPECT_EQ(data.setData(E_WDU_LOGIC_CODE, CEditValue(logicCode)), 0);
        return shownPage();
    }
    TFormBasicDevice &shownPage()
    {
        if (!m_data)
            dataSet();
        // The assignment destroys the previous page after the new one is built, so for a moment
        // both work on the same data set. Building a page also resets the marker to 0.
        m_page = std::make_unique<TFormBasicDevice>(nullptr, m_data.get());
        m_page->resize(TBasePageFrame::MIN_WIDTH, TBasePageFrame::MIN_HEIGHT);
        m_page->show();
        return *m_page;
    }

    // The lookups below dereference m_page, so they need a page made by shownPage.
    QComboBox *combo(const char *name) const { return child<QComboBox>(*m_page, name); }
    QString label(const char *name) const { return child<QLabel>(*m_page, name)->text(); }
    TRoundRectShape *shape(const char *name) const
    {
        return child<TRoundRectShape>(*m_page, name);
    }
    /// Selects the item as code does: no click.
    void select(const char *name, const QString &item) const
    {
        QComboBox *box = combo(name);
        const int index = box->findText(item);
        // findText gives -1 for an unknown item, and setCurrentIndex(-1) would silently clear the
        // selection instead of failing.
        ASSERT_GE(index, 0) << name << " " << item.toStdString();
        box->setCurrentIndex(index);
    }
    /// The user chooses the item.
    void choose(const char *name, const QString &item) const
    {
        ASSERT_NO_FATAL_FAILURE(select(name, item));
        QComboBox *box = combo(name);
        // Qt emits activated for user interaction but not for setCurrentIndex, so the click is
        // imitated here. It is also sent when the item was already selected, just as when a user
        // picks the same item again.
        emit box->activated(box->currentIndex());
    }
    // Counts over the whole test, since the recorder is not cleared in between. Each message
    // counted is also checked for zero parameters.
    int dataChangedMessages() const
    {
        int count = 0;
        for (const CMainFormRecorder::sMessage &message : m_mainForm.messages()) {
            if (message.message == CMainFormMessages::WM_DATA_CHANGED) {
                EXPECT_EQ(message.wParam, 0);
                EXPECT_EQ(message.lParam, 0);
                ++count;
            }
        }
        return count;
    }
    QString storedArticle() const { return m_data->getData(E_WDUGL_CODE_ART_NUMBER).getText(); }
    int storedCode() const { return m_data->getData(E_WDU_LOGIC_CODE).getInt(); }
    int marker() const { return m_data->getData(E_WDU_MODIFIED).getInt(); }
    // The two shapes have different brushes for a known article but share one brush for an unknown
    // one; the pen is the same for both in either state.
    void expectShapes(bool known) const
    {
        EXPECT_EQ(shape("ShapeInfo2")->BrushColor(), known
                      ? TFormBasicDevice::KNOWN_VALUES_BRUSH : TFormBasicDevice::UNKNOWN_BRUSH);
        EXPECT_EQ(shape("ShapeInfo3")->BrushColor(), known
                      ? TFormBasicDevice::KNOWN_TEXTS_BRUSH : TFormBasicDevice::UNKNOWN_BRUSH);
        for (const char *name : {"ShapeInfo2", "ShapeInfo3"})
            EXPECT_EQ(shape(name)->PenColor(), known ? TFormBasicDevice::KNOWN_PEN
                                                     : TFormBasicDevice::UNKNOWN_PEN);
    }

    // Members are destroyed in reverse order, so the level outlives the data set built from it.
    EUserLevel m_level = USER_LEVEL;
    std::unique_ptr<CCustomData> m_data;
    std::unique_ptr<TFormBasicDevice> m_page;   // before the data set it shows goes
};

// The five parts follow the order of ARTICLE_COMBOS; the last four fields are what a single click
// must leave behind.
struct sChoiceCase
{
    // Also becomes the suffix of the test name, where gtest requires unique names made of letters,
    // digits and underscores.
    const char *name;
    const char *series;
    const char *type;
    const char *variant;
    const char *letter;
    const char *suffix;
    const char *article;
    int logicCode;
    int dataChanged;
    bool known;
};

class TFormBasicDeviceChoice : public TFormBasicDeviceTest,
                               public testing::WithParamInterface<sChoiceCase>
{
};

TEST_P(TFormBasicDeviceChoice, StoresTheArticleTheCatalogueKnowsAndTellsTheMainWindow)
{
    const sChoiceCase &c = GetParam();
    shownPage("047.80.5012A", E_DEVICE_80_50);
    ASSERT_EQ(marker(), 0);
    const char *const items[] = {c.series, c.type, c.variant, c.letter, c.suffix};
    // Four parts are set without a click, so the page applies the finished combination once.
    // Clicking each part would also apply the mixtures in between and change the message count.
    for (int part = 0; part < 4; ++part)
        ASSERT_NO_FATAL_FAILURE(select(ARTICLE_COMBOS[part], QString::fromLatin1(items[part])));
    ASSERT_NO_FATAL_FAILURE(choose(ARTICLE_COMBOS[4], QString::fromLatin1(items[4])));

    EXPECT_EQ(storedArticle(), QString::fromLatin1(c.article));
    EXPECT_EQ(storedCode(), c.logicCode);
    EXPECT_EQ(dataChangedMessages(), c.dataChanged);
    EXPECT_EQ(marker(), MODIFIED);
    expectShapes(c.known);
    // A miss must not open a message box either.
    EXPECT_EQ(m_boxes.count(), 0);
}

// The last row is a miss: 80 with type 10 makes 047.80.1005A. The page then stores the empty
// article 0.0.0000 with the unknown code and sends no message, yet it still sets the marker.
INSTANTIATE_TEST_SUITE_P(Articles, TFormBasicDeviceChoice, testing::Values(
    // series 80 carries the motor data over, so the article is applied twice
    sChoiceCase{"series80Type71", "80", "71", "05", "A", "", "047.80.7105A", E_DEVICE_80_71, 2,
                true},
    sChoiceCase{"series81Type10", "81", "10", "05", "", "", "047.81.1005", E_DEVICE_81_10, 1,
                true},
    sChoiceCase{"series80Type10", "80", "10", "05", "A", "", "0.0.0000", E_DEVICE_UNKNOWN, 0,
                false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TFormBasicDeviceTest, ShowsTheCatalogueDataOfTheStoredArticleAndKeepsTheMarker)
{
    dataSet();
    // The marker is set again before each step, because the step before may have cleared it. Its
    // value afterwards then shows what that one step did: building a page clears it, hiding and
    // showing does not.
    ASSERT_EQ(m_data->setData(E_WDU_MODIFIED, CEditValue(MODIFIED)), 0);
    TFormBasicDevice page(nullptr, m_data.get());
    EXPECT_EQ(marker(), 0);                             // a new page clears it

    ASSERT_EQ(m_data->setData(E_WDU_MODIFIED, CEditValue(MODIFIED)), 0);
    shownPage("047.80.7105A", E_DEVICE_80_71);
    EXPECT_EQ(marker(), 0);
    ASSERT_EQ(m_data->setData(E_WDU_MODIFIED, CEditValue(MODIFIED)), 0);
    m_page->hide();
    m_page->show();
    EXPECT_EQ(marker(), MODIFIED);                      // showing leaves it as it was

    EXPECT_EQ(combo("CBSeries")->currentText(), "80");
    EXPECT_EQ(combo("CBLogic")->currentText(), "71");
    EXPECT_EQ(combo("CBPower")->currentText(), "05");
    EXPECT_EQ(combo("CBDCLink")->currentText(), "A");
    EXPECT_EQ(combo("CBDCLogic")->currentIndex(), 0);   // the empty suffix
    EXPECT_EQ(label("LabelCurrent2V"), "10.0 A/30.0 A");
    EXPECT_EQ(label("LabelPower2V"), "5.25 kVA");
    // The stored article 047.80.7105A without its dots.
    EXPECT_EQ(label("LabelSerial2V"), "047807105A");
    EXPECT_EQ(label("LabelDeviceInfo"), "Series 80, type 71/72");
    EXPECT_EQ(label("LabelVoltageInfo"), "Voltage class A");
    expectShapes(true);
    // Building and showing pages does not count as a data change.
    EXPECT_EQ(dataChangedMessages(), 0);
}

struct sStoredCase
{
    const char *article;
    const char *selected;       ///< one digit per list, series first: 1 when it has a selection
};

TEST_F(TFormBasicDeviceTest, StoredFieldsThatNoListOffersLeaveTheirListsUnselected)
{
    const sStoredCase cases[] = {
        {"047.80.7105A", "11111"},
        {"047.80.3112A", "10111"},      // type 31 is no item
        {"047.80.9912A", "10111"},      // type 99 only from level 10 on
        {"047.80.7122A", "11011"},      // variant 22 is no item
        {"047.80.7105a", "11111"},      // a letter in lower case is read as the suffix
        {"04780710", "00000"},          // no article
        {"", "00000"},
    };
    // One data set serves all cases: shownPage finds it, overwrites the article and builds a new
    // page. The logic code stays the same, so differences come from the article text alone.
    dataSet();
    for (const sStoredCase &c : cases) {
        SCOPED_TRACE(c.article);
        shownPage(c.article, E_DEVICE_80_71);
        QString selected;
        // Index 0 counts as a selection, so the empty suffix item gives 1. For 047.80.3112A the
        // digits are 10111: series, variant, letter and suffix are found, type 31 is not.
        for (const char *name : ARTICLE_COMBOS)
            selected += combo(name)->currentIndex() >= 0 ? u'1' : u'0';
        EXPECT_EQ(selected, QString::fromLatin1(c.selected));
    }
    shownPage("04780710", E_DEVICE_80_71);
    expectShapes(false);
    EXPECT_EQ(label("LabelCurrent2V"), "0.0 A/0.0 A");
    EXPECT_EQ(label("LabelPower2V"), "0.0 kVA");
}

// The type lists offer no 31 and, below level 10, no 99: a click on such a device keeps the
// parts its lists cannot show instead of storing the empty article and logic code 0.
TEST_F(TFormBasicDeviceTest, ClickOnADeviceWhoseTypeNoListOffersKeepsItsArticle)
{
    shownPage("047.80.3112A", E_DEVICE_80_31);
    // Precondition of the test: without a gap in the type list the click would have nothing to
    // preserve.
    ASSERT_LT(combo("CBLogic")->currentIndex(), 0);
    ASSERT_NO_FATAL_FAILURE(choose("CBDCLink", QStringLiteral("A")));
    EXPECT_EQ(storedArticle(), QStringLiteral("047.80.3112A"));
    EXPECT_EQ(storedCode(), int(E_DEVICE_80_31));
    EXPECT_EQ(marker(), 127);
    expectShapes(true);
}

struct sVoltsCase
{
    const char *series;
    const char *type;
    const char *letter;
    const char *suffix;
    unsigned text;
};

// The result is a text index, with 0 for no voltage class. The suffix matters for X and Y only,
// and there just the letter A: X with 2 stays 3, x with a becomes 4. Both rows of series 82 use
// type 10; with type 71 the class text remains, as the next test shows.
TEST_F(TFormBasicDeviceTest, VoltageClassTextFollowsLetterAndSuffixButNotOnSeries82)
{
    const sVoltsCase cases[] = {
        {"80", "71", "A", "", 1},  {"80", "71", "a", "A", 1}, {"80", "50", "B", "2", 2},
        {"80", "71", "X", "", 3},  {"80", "71", "X", "2", 3}, {"80", "71", "x", "a", 4},
        {"80", "71", "Y", "", 5},  {"81", "10", "y", "A", 6}, {"80", "71", "", "A", 0},
        {"80", "71", "Q", "", 0},  {"82", "10", "A", "", 0},  {"82", "10", "X", "A", 0},
    };
    for (const sVoltsCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.series << c.type << c.letter << c.suffix);
        // The parts are set one by one, because a lower case letter inside an article text would
        // be read as the suffix.
        CArticleNum article;
        article.setSeries(QString::fromLatin1(c.series));
        article.setType(QString::fromLatin1(c.type));
        article.setLetter(QString::fromLatin1(c.letter));
        article.setSuffix(QString::fromLatin1(c.suffix));
        EXPECT_EQ(TFormBasicDevice::voltageClassText(article), c.text);
    }
}

TEST_F(TFormBasicDeviceTest, InfoBoxNamesTheVoltageClassAndTypeOfTheChosenParts)
{
    shownPage("047.80.7105A", E_DEVICE_80_71);
    ASSERT_NO_FATAL_FAILURE(choose("CBDCLink", QStringLiteral("X")));
    ASSERT_NO_FATAL_FAILURE(choose("CBDCLogic", QStringLiteral("A")));
    EXPECT_EQ(label("LabelVoltageInfo"), "Voltage class X, suffix A");
    EXPECT_EQ(label("LabelDeviceInfo"), "Series 80, type 71/72");
    // The number follows the parts chosen in the lists, here 047, 80, 7105, X and A.
    EXPECT_EQ(label("LabelSerial2V"), "047807105XA");
    // Changing the series first leaves 82 with type 71 until the next click. That pair has no
    // device text but still shows the voltage class of the letter.
    ASSERT_NO_FATAL_FAILURE(choose("CBSeries", QStringLiteral("82")));
    EXPECT_EQ(label("LabelVoltageInfo"), "Voltage class X, suffix A");   // type 71 of 82
    EXPECT_EQ(label("LabelDeviceInfo"), "Unknown device type");
    ASSERT_NO_FATAL_FAILURE(choose("CBLogic", QStringLiteral("10")));
    EXPECT_EQ(label("LabelVoltageInfo"), "No voltage class");
    EXPECT_EQ(label("LabelDeviceInfo"), "Series 82, type 10");
}

TEST_F(TFormBasicDeviceTest, DeviceTypeTextsFollowTheOrderOfTheLogicCodes)
{
    // The position fixes the expected text: the first code gives 1, E_DEVICE_80_71 in fourth place
    // gives 4. Text 0 is left for unknown codes, so reordering the codes or the texts breaks this
    // test.
    const int codes[] = {E_DEVICE_80_50, E_DEVICE_80_30, E_DEVICE_80_70, E_DEVICE_80_71,
                         E_DEVICE_80_31, E_DEVICE_81_10, E_DEVICE_82_10, E_DEVICE_80_99};
    for (unsigned text = 0; text < std::size(codes); ++text)
        EXPECT_EQ(TFormBasicDevice::deviceTypeText(codes[text]), text + 1) << codes[text];
    for (const int other : {0, 21826401, -1})
        EXPECT_EQ(TFormBasicDevice::deviceTypeText(other), 0u) << other;
}

TEST_F(TFormBasicDeviceTest, DevelopmentItemEndsTypeAndVariantListsOnceFromLevel10)
{
    for (const EUserLevel level : {USER_LEVEL, DEVELOPER_LEVEL}) {
        SCOPED_TRACE(int(level));
        dataSet(level);
        TFormBasicDevice &page = shownPage();
        // Two language changes in a row show that reloading the texts does not add the item 99 a
        // second time. The marker check below shows that they do not count as a change by the user
        // either.
        ASSERT_EQ(page.changeFormTextFile(LANGUAGE_GERMAN), 0);
        ASSERT_EQ(page.changeFormTextFile(LANGUAGE_ENGLISH), 0);
        const bool developer = level >= DEVELOPER_LEVEL;
        for (const char *name : {"CBLogic", "CBPower"}) {
            QStringList items;
            for (int index = 0; index < combo(name)->count(); ++index)
                items << combo(name)->itemText(index);
            EXPECT_EQ(items.count(QStringLiteral("99")), developer ? 1 : 0) << name;
        }
        EXPECT_EQ(combo("CBLogic")->itemText(combo("CBLogic")->count() - 1),
                  developer ? "99" : "72");
        EXPECT_EQ(combo("CBPower")->itemText(combo("CBPower")->count() - 1),
                  developer ? "99" : "DC");
        EXPECT_EQ(marker(), 0);
        // The next round replaces the data set this page points to, so the page has to go first.
        m_page.reset();
    }
}

TEST_F(TFormBasicDeviceTest, LanguageChangeRenamesTheInfoBoxTexts)
{
    TFormBasicDevice &page = shownPage("047.81.1005", E_DEVICE_81_10);
    EXPECT_EQ(label("LabelDeviceInfo"), "Series 81, type 10");
    // The labels must change at once, without a click or a new page, and the marker must stay 0.
    ASSERT_EQ(page.changeFormTextFile(LANGUAGE_GERMAN), 0);
    EXPECT_EQ(label("LabelDeviceInfo"), "Baureihe 81, Typ 10");
    EXPECT_EQ(label("LabelVoltageInfo"), "Keine Spannungsklasse");
    EXPECT_EQ(label("DeviceTitle"), "Artikelnummer");
    EXPECT_EQ(marker(), 0);
}

struct sCarryCase
{
    const char *name;
    const char *from;
    int fromCode;
    const char *type;
    const char *variant;
    const char *article;
    int toCode;
};

class TFormBasicDeviceCarry : public TFormBasicDeviceTest,
                              public testing::WithParamInterface<sCarryCase>
{
};

// Checks that the values follow their meaning, not their id. From protocol 1 to 2, the value 152
// of set 1, variant 2 starts at id 17 and has to arrive at id 15.
TEST_P(TFormBasicDeviceCarry, MotorDataArriveInTheLayoutOfTheOtherProtocol)
{
    const sCarryCase &c = GetParam();
    dataSet();
    // The code is stored before the motor values, so the data set already names the layout they
    // are written for.
    ASSERT_EQ(m_data->setData(E_WDU_LOGIC_CODE, CEditValue(c.fromCode)), 0);
    ASSERT_NO_FATAL_FAILURE(fillLayout(*m_data, c.fromCode == E_DEVICE_80_50));
    shownPage(c.from, c.fromCode);
    // The type is set without a click: with the old variant it would make 047.80.7112A, a miss.
    // That detour has a test of its own below.
    ASSERT_NO_FATAL_FAILURE(select("CBLogic", QString::fromLatin1(c.type)));
    ASSERT_NO_FATAL_FAILURE(choose("CBPower", QString::fromLatin1(c.variant)));

    ASSERT_EQ(storedArticle(), QString::fromLatin1(c.article));
    ASSERT_EQ(storedCode(), c.toCode);
    expectLayout(*m_data, c.toCode == E_DEVICE_80_50);
    EXPECT_EQ(dataChangedMessages(), 2);
}

INSTANTIATE_TEST_SUITE_P(BothWays, TFormBasicDeviceCarry, testing::Values(
    sCarryCase{"protocol1To2", "047.80.5012A", E_DEVICE_80_50, "71", "05", "047.80.7105A",
               E_DEVICE_80_71},
    sCarryCase{"protocol2To1", "047.80.7105A", E_DEVICE_80_71, "50", "12", "047.80.5012A",
               E_DEVICE_80_50}),
    [](const auto &info) { return std::string(info.param.name); });

// The miss overwrites the logic code, so at the later hit the data set no longer tells which
// layout its motor values have. The page must remember protocol 1 across the miss, or the values
// stay at the old ids.
TEST_F(TFormBasicDeviceTest, HitAfterAMissConvertsFromTheLastKnownLayout)
{
    dataSet();
    ASSERT_EQ(m_data->setData(E_WDU_LOGIC_CODE, CEditValue(int(E_DEVICE_80_50))), 0);
    ASSERT_NO_FATAL_FAILURE(fillLayout(*m_data, true));
    shownPage("047.80.5012A", E_DEVICE_80_50);
    ASSERT_NO_FATAL_FAILURE(choose("CBLogic", QStringLiteral("71")));     // 047.80.7112A
    ASSERT_EQ(storedCode(), E_DEVICE_UNKNOWN);
    ASSERT_NO_FATAL_FAILURE(choose("CBPower", QStringLiteral("05")));
    ASSERT_EQ(storedCode(), E_DEVICE_80_71);
    expectLayout(*m_data, false);
    // Both messages belong to the hit, since a miss sends none.
    EXPECT_EQ(dataChangedMessages(), 2);
}

// A read from the drive brings another device while the page stays shown: the miss that
// follows takes the layout of the code the data set holds then, not the one the page showed.
TEST_F(TFormBasicDeviceTest, MissAfterAnOutsideCodeChangeKeepsTheLayoutOfTheNewCode)
{
    dataSet();
    shownPage("047.80.5012A", E_DEVICE_80_50);
    // Article, code and motor values are exchanged behind the page's back, without showing it
    // again.
    ASSERT_EQ(m_data->setData(E_WDUGL_CODE_ART_NUMBER, CEditValue("047.80.7105A")), 0);
    ASSERT_EQ(m_data->setData(E_WDU_LOGIC_CODE, CEditValue(int(E_DEVICE_80_71))), 0);
    ASSERT_NO_FATAL_FAILURE(fillLayout(*m_data, false));
    // the lists still show the article the page showed
    ASSERT_NO_FATAL_FAILURE(choose("CBLogic", QStringLiteral("71")));     // 047.80.7112A
    ASSERT_EQ(storedCode(), E_DEVICE_UNKNOWN);
    ASSERT_NO_FATAL_FAILURE(choose("CBLogic", QStringLiteral("50")));     // 047.80.5012A
    ASSERT_EQ(storedArticle(), "047.80.5012A");
    ASSERT_EQ(storedCode(), E_DEVICE_80_50);
    // The values were written in protocol 2 and the hit needs protocol 1. Had the page kept the
    // layout of the 80_50 it first showed, it would see no difference and leave the values where
    // they were.
    expectLayout(*m_data, true);
}

TEST_F(TFormBasicDeviceTest, LayoutBeforeAMissHoldsUntilTheDataSetIsReplaced)
{
    ASSERT_NO_FATAL_FAILURE(installProgram("program"));      // data files take its version
    const QString codeZeroFile = base() + QStringLiteral("codeZero.qvn");
    {
        // Prepares a file whose article and code look just like the state after a miss. The page
        // therefore cannot tell from these two fields that the data set was exchanged.
        EUserLevel level = USER_LEVEL;
        CCustomData other(level);
        (void)other.setData(E_WDUGL_CODE_ART_NUMBER, CEditValue(CArticleNum().getDotArticle()));
        ASSERT_EQ(other.setData(E_WDU_LOGIC_CODE, CEditValue(int(E_DEVICE_UNKNOWN))), 0);
        ASSERT_NO_FATAL_FAILURE(fillAllMotorValues(other));
        ASSERT_EQ(CManageDataFile(&other).saveqvnDataFile(codeZeroFile), 0);
    }
    // Each step runs between a miss and a hit. Where it leaves the motor values in place, the
    // remembered layout still applies and the hit converts; where it replaces them, converting
    // would shift values that never had that layout.
    const struct
    {
        const char *name;
        std::function<void()> step;
        bool converted;
    } cases[] = {
        {"pageShownAgain", [] {}, true},
        {"saved",
         [this] {
             // Saving reads the data set but does not replace it, so the remembered layout has to
             // survive.
             const QString saved = base() + QStringLiteral("saved.qvn");
             ASSERT_EQ(CManageDataFile(m_data.get()).saveqvnDataFile(saved), 0);
         },
         true},
        {"fileOfCodeZeroOpened",
         [this, &codeZeroFile] {
             ASSERT_EQ(CManageDataFile(m_data.get()).openqvnDataFile(codeZeroFile), 0);
             ASSERT_EQ(storedCode(), E_DEVICE_UNKNOWN);
         },
         false},
        {"newDataSet",
         [this] {
             ASSERT_EQ(m_data->initDataBase(), 0);
             // Filled again after the reset, so that a shifted value would show up in the
             // comparison.
             ASSERT_NO_FATAL_FAILURE(fillAllMotorValues(*m_data));
         },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The page goes before dataSet destroys the data set left from the previous case.
        m_page.reset();
        dataSet();
        ASSERT_EQ(m_data->setData(E_WDU_LOGIC_CODE, CEditValue(int(E_DEVICE_80_50))), 0);
        ASSERT_NO_FATAL_FAILURE(fillLayout(*m_data, true));
        shownPage("047.80.5012A", E_DEVICE_80_50);
        ASSERT_NO_FATAL_FAILURE(choose("CBLogic", QStringLiteral("71")));     // 047.80.7112A
        ASSERT_EQ(storedCode(), E_DEVICE_UNKNOWN);
        // An ASSERT failing inside the step leaves only the lambda; the wrapper ends the test as
        // well.
        ASSERT_NO_FATAL_FAILURE(c.step());
        m_page->hide();                 // the navigation shows its page again
        m_page->show();
        // Taken after the step and before the first click, so any difference later comes from the
        // choices.
        const MotorValues before = allMotorValues(*m_data);
        const char *const items[] = {"80", "71", "05", "A", ""};
        // The stored article is empty at this point, so every part is chosen anew and the result
        // does not depend on what the page selected when it was shown again.
        for (int part = 0; part < 5; ++part) {
            const QString item = QString::fromLatin1(items[part]);
            ASSERT_NO_FATAL_FAILURE(choose(ARTICLE_COMBOS[part], item));
        }
        ASSERT_EQ(storedArticle(), "047.80.7105A");
        ASSERT_EQ(storedCode(), E_DEVICE_80_71);
        if (c.converted)
            expectLayout(*m_data, false);
        else
            EXPECT_EQ(allMotorValues(*m_data), before);
    }
}

// The layout before the miss and after the hit is the same, so remembering it must not lead to a
// conversion. Every motor id is filled, which exposes a value moved by mistake.
TEST_F(TFormBasicDeviceTest, HitAfterAMissInTheSameLayoutKeepsEveryMotorValue)
{
    dataSet();
    shownPage("047.80.7105A", E_DEVICE_80_71);
    ASSERT_NO_FATAL_FAILURE(fillAllMotorValues(*m_data));
    const MotorValues before = allMotorValues(*m_data);
    ASSERT_NO_FATAL_FAILURE(choose("CBPower", QStringLiteral("10")));     // 047.80.7110A
    ASSERT_EQ(storedCode(), E_DEVICE_UNKNOWN);
    ASSERT_NO_FATAL_FAILURE(choose("CBPower", QStringLiteral("05")));
    ASSERT_EQ(storedCode(), E_DEVICE_80_71);
    EXPECT_EQ(allMotorValues(*m_data), before);
    // The number of messages does not tell whether values were converted: this hit also sends two.
    EXPECT_EQ(dataChangedMessages(), 2);
}

TEST_F(TFormBasicDeviceTest, HitWithoutAnyKnownLayoutKeepsEveryMotorValueAndTellsOnce)
{
    dataSet();
    ASSERT_NO_FATAL_FAILURE(fillAllMotorValues(*m_data));
    const MotorValues before = allMotorValues(*m_data);
    shownPage();                                        // a new data set: no code yet
    const char *const items[] = {"80", "71", "05", "A", ""};
    for (int part = 0; part < 5; ++part)
        ASSERT_NO_FATAL_FAILURE(choose(ARTICLE_COMBOS[part], QString::fromLatin1(items[part])));
    ASSERT_EQ(storedArticle(), "047.80.7105A");
    ASSERT_EQ(storedCode(), E_DEVICE_80_71);
    EXPECT_EQ(allMotorValues(*m_data), before);
    // One message instead of two, because with no earlier layout there is nothing to carry over
    // and the article is applied once.
    EXPECT_EQ(dataChangedMessages(), 1);
}

TEST_F(TFormBasicDeviceTest, ExportListHasCatalogueLinesOnlyForAKnownArticle)
{
    TFormBasicDevice &page = shownPage("047.80.7105A", E_DEVICE_80_71);
    QStringList list;
    EXPECT_EQ(page.getParamExportList(&list), 0);
    EXPECT_EQ(list, (QStringList{"Basic device=Title_1",
                                 "Device type:=Series 80, type 71/72 (047.80.7105A)",
                                 "Power:=5.25 kVA", "DC-link voltage:=325 V", "="}));

    // This variant is not in the catalogue, so the list stops after the device line and the result
    // is 1. The list is cleared first because the page appends to it.
    ASSERT_NO_FATAL_FAILURE(choose("CBPower", QStringLiteral("10")));
    list.clear();
    EXPECT_EQ(page.getParamExportList(&list), 1);
    EXPECT_EQ(list, (QStringList{"Basic device=Title_1",
                                 "Device type:=Unknown device type (0.0.0000)"}));
    // A null list is allowed and also gives 1.
    EXPECT_EQ(page.getParamExportList(nullptr), 1);
}

TEST_F(TFormBasicDeviceTest, ExportListOfAPageNeverShownInGerman)
{
    // Set before the page is built. The page is not shown, so the export must get its texts
    // without the work done on showing.
    setOptionLanguage(".ger");
    dataSet();
    ASSERT_EQ(m_data->setData(E_WDUGL_CODE_ART_NUMBER, CEditValue("047.81.1005")), 0);
    ASSERT_EQ(m_data->setData(E_WDU_LOGIC_CODE, CEditValue(int(E_DEVICE_81_10))), 0);
    TFormBasicDevice page(nullptr, m_data.get());
    // The entry already in the list must stay in front, since the page adds its lines behind it.
    QStringList list{QStringLiteral("earlier page")};
    EXPECT_EQ(page.getParamExportList(&list), 0);
    EXPECT_EQ(list, (QStringList{"earlier page", "Grundgerät=Title_1",
                                 "Gerätetyp:=Baureihe 81, Typ 10 (047.81.1005)",
                                 "Leistung:=2.2 kVA", "Zwischenkreisspannung:=565 V", "="}));
}

TEST_F(TFormBasicDeviceTest, ControlsCarryTheirTagsAndHelpNumbers)
{
    TFormBasicDevice &page = shownPage("047.80.7105A", E_DEVICE_80_71);
    EXPECT_EQ(CUserLevel::tagOf(&page), TFormBasicDevice::FORM_TAG);
    for (const char *panel : {"BackPanelDevice", "PanelInfo2Back"})
        EXPECT_EQ(CUserLevel::tagOf(child<QWidget>(page, panel)), TFormBasicDevice::PANEL_TAG);
    const int help[] = {10103, 10104, 10105, 10106, 10107};
    for (int part = 0; part < 5; ++part)
        EXPECT_EQ(combo(ARTICLE_COMBOS[part])->property(TBasePageFrame::HELP_CONTEXT_PROPERTY),
                  help[part]);
    EXPECT_EQ(label("LWdu"), "047");
}

TEST_F(TFormBasicDeviceTest, EveryLanguageHasEveryText)
{
    for (const char *extension : {".ger", ".eng", ".jpn", ".chs"}) {
        SCOPED_TRACE(extension);
        setOptionLanguage(extension);
        // Without a data set shownPage creates one at the level passed; an existing one would keep
        // its own level. The page of the round before is already gone by then.
        m_data.reset();
        TFormBasicDevice &page = shownPage("047.80.7105A", E_DEVICE_80_71, DEVELOPER_LEVEL);
        QStringList texts = labelTexts(page);
        const auto section = [&page, &texts](const char *name, unsigned count) {
            for (unsigned index = 0; index < count; ++index)
                texts << page.getFormText(QString::fromLatin1(name), index);
        };
        // Nine type texts are the unknown one plus eight devices; seven voltage texts are none
        // plus six classes. A new text needs a higher count here, or it goes unchecked.
        section(TFormBasicDevice::SECTION_TYPES, 9);
        section(TFormBasicDevice::SECTION_VOLTS, 7);
        section(TFormBasicDevice::SECTION_UNIT, 3);
        for (const unsigned index : {0u, 5u, 6u, 7u, 12u})
            texts << page.getFormText(QString::fromLatin1(TFormBasicDevice::SECTION_MAIN), index);
        // Appends the export lines to the collected texts, so they are searched for placeholders
        // too.
        ASSERT_EQ(page.getParamExportList(&texts), 0);
        expectNoPlaceholder(texts, extension);
        m_page.reset();
    }
}

TEST_F(TFormBasicDeviceTest, Screenshots)
{
    if (shotDirectory().isEmpty())
        GTEST_SKIP() << "QVN_SHOT_DIR not set";
    const struct
    {
        const char *extension;
        const char *name;
    } languages[] = {{".ger", "ger"}, {".jpn", "jpn"}, {".chs", "chs"}};
    for (const auto &language : languages) {
        setOptionLanguage(language.extension);
        m_data.reset();
        // Type 99 is offered from level 10 on, so a lower level would make the choice below fail.
        shownPage("047.80.9912A", E_DEVICE_80_99, DEVELOPER_LEVEL);
        ASSERT_NO_FATAL_FAILURE(choose("CBLogic", QStringLiteral("99")));
        const QString suffix = QString::fromLatin1(language.name);
        EXPECT_TRUE(shoot(*m_page, QStringLiteral("basic_miss_") + suffix));
        // The type alone still gives a miss with variant 12; the variant 05 completes the known
        // article for the second picture.
        ASSERT_NO_FATAL_FAILURE(choose("CBLogic", QStringLiteral("71")));
        ASSERT_NO_FATAL_FAILURE(choose("CBPower", QStringLiteral("05")));
        EXPECT_TRUE(shoot(*m_page, QStringLiteral("basic_hit_") + suffix));
        ASSERT_NO_FATAL_FAILURE(choose("CBDCLink", QStringLiteral("X")));
        ASSERT_NO_FATAL_FAILURE(choose("CBDCLogic", QStringLiteral("A")));
        m_page->resize(900, 600);
        EXPECT_TRUE(shoot(*m_page, QStringLiteral("basic_large_") + suffix));
        m_page.reset();
    }
}

// The catalogue the installation ships.
class TFormBasicDeviceShippedTest : public TFormBasicDeviceTest
{
protected:
    void installCatalogueFile() override
    {
        // QFile::copy does not overwrite an existing file but returns false, so this override must
        // not install the fixture catalogue first.
        ASSERT_TRUE(QFile::copy(QStringLiteral(QVN_RESOURCE_DIR "/Ini/Device.xml"),
                                iniPath() + QStringLiteral("Device.xml")));
    }
};

TEST_F(TFormBasicDeviceShippedTest, ArticleOfTheShippedCatalogueIsStoredWithItsData)
{
    shownPage("047.80.5013A", E_DEVICE_80_50);
    expectShapes(true);
    ASSERT_NO_FATAL_FAILURE(choose("CBPower", QStringLiteral("12")));     // no 047.80.5012A
    EXPECT_EQ(storedCode(), E_DEVICE_UNKNOWN);
    // The miss stored the empty article, but the lists keep 80, 50 and 12. The new letter
    // therefore completes 047.80.5012B, which this catalogue has.
    ASSERT_NO_FATAL_FAILURE(choose("CBDCLink", QStringLiteral("B")));
    EXPECT_EQ(storedArticle(), "047.80.5012B");
    EXPECT_EQ(storedCode(), E_DEVICE_80_50);
    EXPECT_EQ(label("LabelCurrent2V"), "2.6 A/5.2 A");
    EXPECT_EQ(label("LabelPower2V"), "0.25 kVA");
    expectShapes(true);
    QStringList list;
    EXPECT_EQ(m_page->getParamExportList(&list), 0);
    // The fourth line of the export carries the DC-link voltage. value returns an empty string for
    // a list that is too short, so the test fails instead of crashing.
    EXPECT_EQ(list.value(3), "DC-link voltage:=141 V");
    EXPECT_EQ(m_boxes.count(), 0);
}
} // namespace
