/*
 * Runs the main window against a simulated drive and compares the pages its navigation makes with
 * those expected for the drive's logic code. CPageSetWindowFixture chooses nodes, looks up the
 * pages held, swaps the drive and builds further navigations for service levels on the same data
 * set and polling thread. The tests need a started drive and a finished read of its parameters
 * before they choose nodes. The box recorder is checked at the end of each test, so an unexpected
 * message box fails it.
 */
#include "CDriveMainFormFixture.h"
#include "CPageSetFixture.h"
#include "NSampleText.h"

#include "CNavPage.h"
#include "EPageIDs.h"
#include "TqvnTreeStdForm.h"

#include "CqvnProtocolBase.h"
#include "TDlgConfigComPort.h"

#include "CUserLevel.h"

#include "NPortNames.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <map>
#include <memory>
#include <string>

using namespace NMainFormTest;
using namespace NPageSetTest;

namespace
{
// Indexed by tab number, in the same order as the trees in treeOf; the names go into the
// screenshot files.
constexpr const char *TREE_NAMES[] = {"param", "diag", "tools", "dev"};

/// The tag of the analog input's group; the test's user-level file asks level 11 for it.
constexpr int ANALOG_GROUP_TAG = 2320;

// The page set of the running program against a simulated drive through the real polling
// thread: every node of the trees the main window shows makes the page of the drive's type,
// another drive on the line makes the other type's pages, a language change reaches the page
// shown, and the service levels make and show their pages.
class CPageSetWindowFixture : public CDriveMainFormFixture
{
protected:
    void TearDown() override
    {
        // The service navigation was given the window's polling thread and data set, so it goes
        // before the base fixture is torn down.
        m_service.reset();
        CDriveMainFormFixture::TearDown();
    }

    TqvnTreeStdForm &navigation() { return *form().navigation(); }
    CCustomTree *treeOf(TqvnTreeStdForm &tree, int tab)
    {
        // The tab number is the index, so this order has to match the TAB_ values. The tree form
        // is a parameter because the service navigations are driven through here as well.
        CCustomTree *trees[] = {tree.parameterTree(), tree.diagnoseTree(), tree.toolsTree(),
                                tree.devTree()};
        return trees[tab];
    }
    /// Chooses the node as a click on its tab and then on it does.
    void chooseNode(TqvnTreeStdForm &tree, int tab, const sNode &node)
    {
        tree.pageControl()->setCurrentIndex(tab);
        (void)treeOf(tree, tab)->setActiveNode(node.module, node.pageId, node.type);
        QCoreApplication::processEvents();
    }
    void chooseNode(TqvnTreeStdForm &tree, int tab, int pageId)
    {
        chooseNode(tree, tab, sNode{0, pageId, 0});
    }
    static int tabOf(int pageId)
    {
        // Pages not named here are looked for in the parameter tree; a page of another tree that
        // is to be chosen by its id alone needs a case of its own.
        switch (pageId) {
        case PAGE_MEASURE:
            return TAB_TOOLS;
        case PAGE_DIAG_ACT_VALUES:
            return TAB_DIAGNOSE;
        default:
            return TAB_PARAM;
        }
    }
    /// Chooses every variant node the parameter tree shows, and the others.
    void chooseVariantNodes()
    {
        for (const int id : variantIds()) {
            CKQNode *node = nullptr;
            const int tab = tabOf(id);
            // The node is only looked at when getNode returned 0. Hidden nodes are passed over,
            // because a user could not click them.
            if (treeOf(navigation(), tab)->getNode(node, 0, id, 0) == 0 && node->isVisible())
                chooseNode(navigation(), tab, id);
        }
    }
    /// The variant pages held now, by slot.
    std::map<EPage, QPointer<QWidget>> variantPages()
    {
        // A QPointer turns null when its widget is deleted, which lets the swap test see later
        // whether the old pages are gone.
        std::map<EPage, QPointer<QWidget>> pages;
        for (const EPage slot : {EPage::MotorParam, EPage::MotorOrSpeed, EPage::SpeedTable,
                                 EPage::DigitalIn, EPage::DigitalOut, EPage::Measure,
                                 EPage::DiagActValues}) {
            const CNavPage *held = navigation().page(slot);
            pages[slot] = held ? held->widget() : nullptr;
        }
        return pages;
    }
    QString classOf(EPage slot)
    {
        // An empty name stands for a slot without a page, so the result can be compared directly
        // with pageClassOf, which is empty where a type has no such page.
        const CNavPage *held = navigation().page(slot);
        return held && held->widget()
                   ? QString::fromLatin1(held->widget()->metaObject()->className())
                   : QString();
    }

    /// The drive on the line replaced by one of another type, the port chosen anew in the
    /// port dialog and the parameter set read from the new drive.
    void replaceDrive(const sDriveCase &drive)
    {
        // Holding this shared pointer keeps the old protocol object alive, so a new one cannot
        // take its address and be mistaken for it in the comparison below.
        const std::shared_ptr<CqvnProtocolBase> before = form().pollingThread()->getProtocol();
        m_drive.stop();
        // the program notices the lost drive before the next one answers
        ASSERT_TRUE(waitUntil([this]() {
            return data().getRntData(E_RNT_ONLINE).getInt() == 0;
        }, 10000ms));
        ASSERT_NO_FATAL_FAILURE(startDrive(drive));
        const int port = NPortNames::portNumberForSetting(NPortNames::settingForPath(
            m_drive.portName()));
        ASSERT_GT(port, 0) << m_drive.portName().toStdString();
        // The handler has to be in place before the action is triggered, since the port dialog is
        // answered while trigger runs. It returns 0 for a window that is not the port dialog.
        m_modal = [port](QWidget &window) {
            auto *dialog = dynamic_cast<TDlgConfigComPort *>(&window);
            if (!dialog)
                return 0;
            auto *ports = dialog->findChild<QComboBox *>(QStringLiteral("PortComboBox"));
            // The entry for a typed number is chosen first, and the spin box then supplies the
            // number.
            ports->setCurrentIndex(ports->findData(TDlgConfigComPort::ENTRY_TYPED_NUMBER));
            dialog->findChild<QSpinBox *>(QStringLiteral("SEditPort"))->setValue(port);
            dialog->findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
            return int(QDialog::Accepted);
        };
        trigger("ACSEttingComPort");
        // Cleared so that no later modal window is answered with this port.
        m_modal = nullptr;
        // online again, with the protocol of the new drive's type
        ASSERT_TRUE(waitUntil([this, &before]() {
            return data().getRntData(E_RNT_ONLINE).getInt() == 1
                   && form().pollingThread()->getProtocol() != before;
        }, 10000ms));
        // the switch may still hold the link for a moment: a refused read is tried again
        ASSERT_TRUE(waitUntil([this]() {
            // The read is triggered anew in each round of the wait, not just once before it.
            trigger("ACLoaderGetPar");
            return form().statusLine().text == READ_DONE;
        }, 10000ms)) << m_boxes.texts().join(u'|').toStdString();
        // Shows that the parameter set now held is that of the new drive.
        ASSERT_EQ(data().getData(E_WDU_LOGIC_CODE).getInt(), drive.logicCode);
        // The lost link and refused reads may have raised boxes. They are dropped here, so the
        // count at the end of the test speaks only of what follows the swap.
        m_boxes.clear();
    }

    /// The navigation of a service level on the main window's data set and polling thread.
    TqvnTreeStdForm &service(EUserLevel level)
    {
        // The previous service navigation is destroyed before the next is built; a plain
        // assignment would have both alive for a moment. A reference returned by an earlier call
        // is therefore invalid from here on.
        m_service.reset();
        m_service = std::make_unique<TqvnTreeStdForm>(nullptr, level, form().pollingThread(),
                                                      &data());
        EXPECT_EQ(m_service->loadTrees(), 0);
        m_service->resize(1000, 700);
        m_service->show();
        return *m_service;
    }

    /// The installed user levels, with level 11 asked for the analog input's group.
    void requireLevelElevenForTheAnalogGroup()
    {
        QFile plain(QStringLiteral(QVN_RESOURCE_DIR "/UserLevel/Configurationul.txt"));
        ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromLatin1(plain.readAll()).split(u'\n');
        for (QString &line : lines)
            line = line.trimmed();
        lines << QStringLiteral("%1=11").arg(ANALOG_GROUP_TAG, 6, 10, QChar(u'0'));
        int errorLine = -1;
        ASSERT_EQ(CUserLevel::codeUserLevelList(&lines, errorLine), 0) << errorLine;
        ASSERT_NO_FATAL_FAILURE(writeFile(iniPath() + QStringLiteral("Configurationul.uli"),
                                          lines.join(QStringLiteral("\r\n")).toLatin1()));
    }
    /// Whether the controls of the tag are enabled on the page; none is a failure.
    static bool taggedEnabled(const QWidget &page, int tag)
    {
        int tagged = 0;
        bool enabled = true;
        for (const QWidget *widget : page.findChildren<QWidget *>()) {
            if (CUserLevel::tagOf(widget) == tag) {
                ++tagged;
                enabled = enabled && widget->isEnabled();
            }
        }
        // Without a tagged widget the flag would still be true, and where a caller expects false
        // the result would fit by accident. The count makes a missing group fail in both cases.
        EXPECT_GT(tagged, 0) << tag;
        return tagged > 0 && enabled;
    }

    /// The texts a person sees on the page.
    static QStringList visibleTexts(const QWidget &page)
    {
        // The texts are gathered by kind and then in child order, so two lists from the same page
        // can be compared entry by entry. Edits and combo boxes add nothing.
        QStringList texts;
        for (const QLabel *label : page.findChildren<QLabel *>()) {
            if (label->isVisibleTo(&page) && !label->text().isEmpty())
                texts << label->text();
        }
        for (const QAbstractButton *button : page.findChildren<QAbstractButton *>()) {
            if (button->isVisibleTo(&page) && !button->text().isEmpty())
                texts << button->text();
        }
        for (const QGroupBox *group : page.findChildren<QGroupBox *>()) {
            if (group->isVisibleTo(&page) && !group->title().isEmpty())
                texts << group->title();
        }
        return texts;
    }
    QWidget *shownPage()
    {
        for (QWidget *child : navigation().pageArea()->findChildren<QWidget *>(
                 Qt::FindDirectChildrenOnly)) {
            if (child->isVisible())
                return child;
        }
        return nullptr;
    }

    static EPage slotOf(int id)
    {
        // An id not listed falls to the motor page, so this is meant for variant ids only. A new
        // variant page needs a case here and a slot in variantPages, and a case in tabOf if it is
        // outside the parameter tree.
        switch (id) {
        case PAGE_MOTOR_OR_SPEED:
            return EPage::MotorOrSpeed;
        case PAGE_SPEED_TABLE:
            return EPage::SpeedTable;
        case PAGE_DIGITAL_IN:
            return EPage::DigitalIn;
        case PAGE_DIGITAL_OUT:
            return EPage::DigitalOut;
        case PAGE_MEASURE:
            return EPage::Measure;
        case PAGE_DIAG_ACT_VALUES:
            return EPage::DiagActValues;
        default:
            return EPage::MotorParam;
        }
    }

    /// Screenshots of the two types with the most pages.
    bool shotsWanted() const
    {
        return m_driveCase
               && (m_driveCase->logicCode == 21800523 || m_driveCase->logicCode == 21826400);
    }

    std::unique_ptr<TqvnTreeStdForm> m_service;
};

class TqvnMainFormPageSetTest : public CPageSetWindowFixture,
                                public testing::WithParamInterface<sDriveCase>
{
protected:
    void SetUp() override
    {
        // An ASSERT that fails in a called function leaves only that function; the macro around
        // the call ends this one too, so no drive is started on a broken window.
        ASSERT_NO_FATAL_FAILURE(CPageSetWindowFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(startDrive(GetParam()));
    }
};
} // namespace

TEST_P(TqvnMainFormPageSetTest, EveryNodeTheWindowShowsMakesThePageOfTheDrivesType)
{
    ASSERT_NO_FATAL_FAILURE(readFromTheDrive());
    const int code = GetParam().logicCode;
    EXPECT_FALSE(navigation().pageControl()->isTabVisible(TAB_DEV));
    int chosen = 0;
    // The loop counts through the tabs, so the TAB_ values must be consecutive. The service tab is
    // included but skipped while hidden.
    for (int tab = TAB_PARAM; tab <= TAB_DEV; ++tab) {
        if (!navigation().pageControl()->isTabVisible(tab))
            continue;
        bool shot = false;
        for (const sNode &node : visibleNodes(*treeOf(navigation(), tab))) {
            chooseNode(navigation(), tab, node);
            ++chosen;
            // Compares what the page area really shows, so an old page left visible beside the new
            // one fails as well.
            EXPECT_EQ(shownClasses(*navigation().pageArea()), shownFor(code, node.pageId))
                << node.pageId;
            EXPECT_EQ(navigation().getCurrentPage(), node.pageId);
            // Takes one picture per tree, at the first node that has a page class for this type
            // and is not the basic device page.
            if (shotsWanted() && !shot && !pageClassOf(code, node.pageId).isEmpty()
                && node.pageId != PAGE_BASIC_DEVICE) {
                shot = true;
                EXPECT_TRUE(shoot(form(), QStringLiteral("pageset-%1-%2-%3")
                                              .arg(QString::fromLatin1(GetParam().name),
                                                   QString::fromLatin1(TREE_NAMES[tab]))
                                              .arg(node.pageId)));
            }
        }
    }
    // The checks above pass trivially when the trees show no nodes; at least 21 must have been
    // chosen.
    EXPECT_GT(chosen, 20);
    EXPECT_EQ(m_boxes.count(), 0) << m_boxes.texts().join(u'|').toStdString();
    if (shotsWanted()) {
        // the variant pages each type differs in
        for (const int id : {PAGE_MOTOR_PARAM, PAGE_DIAG_ACT_VALUES, PAGE_MEASURE}) {
            chooseNode(navigation(), tabOf(id), id);
            EXPECT_TRUE(shoot(form(), QStringLiteral("pageset-%1-%2")
                                          .arg(QString::fromLatin1(GetParam().name))
                                          .arg(id)));
        }
    }
}

TEST_P(TqvnMainFormPageSetTest, LanguageChangeReachesTheShownPage)
{
    ASSERT_NO_FATAL_FAILURE(readFromTheDrive());
    const int code = GetParam().logicCode;
    // Each language is compared with the one before it: German with the starting texts, Japanese
    // with German, English with Japanese. English comes last so that the next page starts in
    // English and German is a change again.
    for (const int id : {PAGE_MOTOR_PARAM, PAGE_DIGITAL_IN, PAGE_DIAG_ACT_VALUES, PAGE_MEASURE,
                         PAGE_BASIC_DEVICE}) {
        if (pageClassOf(code, id).isEmpty())
            continue;
        chooseNode(navigation(), tabOf(id), id);
        QWidget *page = shownPage();
        ASSERT_NE(page, nullptr) << id;
        QStringList before = visibleTexts(*page);
        // the development device's motor page reads its texts in German in every language
        const bool germanOnly = qstrcmp(page->metaObject()->className(), "TFormMotorParDev") == 0;
        ASSERT_FALSE(before.isEmpty()) << id;
        for (const char *language : {"ACSettingGerman", "ACSettingJapanese", "ACSettingEnglish"}) {
            trigger(language);
            QCoreApplication::processEvents();
            // The page must take the new texts in place; a page made anew by the language change
            // would fail here.
            ASSERT_EQ(shownPage(), page) << id << " " << language;
            const QStringList after = visibleTexts(*page);
            if (!germanOnly) {
                EXPECT_NE(after, before) << id << " " << language;
            }
            // One changed text is enough to make the lists differ, so each text is also checked on
            // its own for marks that must not reach a user.
            for (const QString &text : after) {
                EXPECT_FALSE(text.contains(QStringLiteral("-no text-")))
                    << id << " " << language << ": " << text.toStdString();
                EXPECT_FALSE(text.contains(QStringLiteral("<#")))
                    << id << " " << language << ": " << text.toStdString();
                EXPECT_FALSE(NSampleText::isSampleText(text))
                    << id << " " << language << ": sample text " << text.toStdString();
            }
            if (id == PAGE_MOTOR_PARAM && qstrcmp(language, "ACSettingJapanese") == 0
                && shotsWanted()) {
                EXPECT_TRUE(shoot(form(), QStringLiteral("pageset-%1-japanese")
                                              .arg(QString::fromLatin1(GetParam().name))));
            }
            // The next language is measured against these texts, not against those the page
            // started with.
            before = after;
        }
    }
    EXPECT_EQ(m_boxes.count(), 0) << m_boxes.texts().join(u'|').toStdString();
}

// a protocol-1 and a protocol-2 drive of each series
INSTANTIATE_TEST_SUITE_P(Drives, TqvnMainFormPageSetTest, testing::ValuesIn(DRIVES),
                         driveCaseName);

// --- another drive on the line --------------------------------------------------------------

/// A drive, and the drive of another type that takes its place on the line.
struct sSwapCase
{
    // Becomes part of the test's name, for which GoogleTest accepts only letters, digits and
    // underscores.
    const char *name;
    int drive;                  ///< in DRIVES
    int next;
};

// Has no SetUp of its own: the parameter names two drives, and the test starts the first one
// itself.
class TqvnMainFormPageSetSwap : public CPageSetWindowFixture,
                                public testing::WithParamInterface<sSwapCase>
{
};

TEST_P(TqvnMainFormPageSetSwap, DriveOfAnotherTypeMakesEveryVariantPageAnew)
{
    const sSwapCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startDrive(DRIVES[c.drive]));
    ASSERT_NO_FATAL_FAILURE(readFromTheDrive());
    const sDriveCase &next = DRIVES[c.next];
    chooseVariantNodes();
    const auto before = variantPages();
    // Confirms the starting point, since a swap proves nothing if the first type's motor page was
    // never there.
    ASSERT_EQ(classOf(EPage::MotorParam),
              pageClassOf(DRIVES[c.drive].logicCode, PAGE_MOTOR_PARAM));

    ASSERT_NO_FATAL_FAILURE(replaceDrive(next));
    // The nodes are chosen again so that the pages of the new type are made before their classes
    // are compared.
    chooseVariantNodes();
    for (const int id : variantIds())
        EXPECT_EQ(classOf(slotOf(id)), pageClassOf(next.logicCode, id)) << id;
    for (const auto &[slot, page] : before)
        EXPECT_TRUE(page.isNull()) << int(slot);     // no page of the old type is kept
    // The loops above look at the pages held; this one looks at what the page area shows after the
    // swap.
    chooseNode(navigation(), TAB_DIAGNOSE, PAGE_DIAG_ACT_VALUES);
    EXPECT_EQ(shownClasses(*navigation().pageArea()),
              shownFor(next.logicCode, PAGE_DIAG_ACT_VALUES));
    EXPECT_EQ(m_boxes.count(), 0) << m_boxes.texts().join(u'|').toStdString();
}

// The three cases form a ring, 4 to 7, 7 to 0 and 0 to 4, so each of these drives is left once and
// arrived at once.
INSTANTIATE_TEST_SUITE_P(Drives, TqvnMainFormPageSetSwap,
                         testing::Values(sSwapCase{"s80t71_s82t10", 4, 7},
                                         sSwapCase{"s82t10_s80t50", 7, 0},
                                         sSwapCase{"s80t50_s80t71", 0, 4}),
                         [](const auto &info) { return std::string(info.param.name); });

// --- user levels ----------------------------------------------------------------------------

class TqvnMainFormPageSetLevels : public TqvnMainFormPageSetTest
{
protected:
    // Only the tests written for this fixture run with it; those of the base fixture are not
    // repeated, and it needs an instantiation of its own. The level file is written before the
    // read and before the test chooses a page.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TqvnMainFormPageSetTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(requireLevelElevenForTheAnalogGroup());
        ASSERT_NO_FATAL_FAILURE(readFromTheDrive());
    }
};

TEST_P(TqvnMainFormPageSetLevels, ServiceLevelsMakeAndShowTheirPages)
{
    // 9: the main window's own level
    EXPECT_FALSE(navigation().pageControl()->isTabVisible(TAB_DEV));
    for (const EPage slot : {EPage::Serial, EPage::DataFileView, EPage::ConfigFileEdit})
        EXPECT_EQ(navigation().page(slot), nullptr) << int(slot);
    chooseNode(navigation(), TAB_PARAM, PAGE_ANALOG_INPUT);
    ASSERT_NE(shownPage(), nullptr);
    // The group asks for level 11, so at the window's level 9 its controls are there but disabled.
    EXPECT_FALSE(taggedEnabled(*shownPage(), ANALOG_GROUP_TAG));

    // 10: the production editor, but not the file pages
    TqvnTreeStdForm &ten = service(10);
    EXPECT_TRUE(ten.pageControl()->isTabVisible(TAB_DEV));
    EXPECT_EQ(ten.page(EPage::DataFileView), nullptr);
    EXPECT_EQ(ten.page(EPage::ConfigFileEdit), nullptr);
    ASSERT_NE(ten.page(EPage::Serial), nullptr);
    EXPECT_STREQ(ten.page(EPage::Serial)->widget()->metaObject()->className(), "TFormSerial");
    for (const int id : {PAGE_DATA_FILE_VIEW, PAGE_CONFIG_FILE_EDIT}) {
        CKQNode *node = nullptr;
        // The nodes still exist in the tree at this level and are only hidden, so the lookup must
        // succeed before visibility is checked.
        ASSERT_EQ(ten.devTree()->getNode(node, 0, id, 0), 0);
        EXPECT_FALSE(node->isVisible()) << id;
    }
    chooseNode(ten, TAB_DEV, PAGE_SERIAL);
    EXPECT_EQ(shownClasses(*ten.pageArea()), QStringList{"TFormSerial"});

    // 11: all four service pages, and a page takes the level
    TqvnTreeStdForm &eleven = service(11);
    for (const int id : {PAGE_DATA_FILE_VIEW, PAGE_CONFIG_FILE_EDIT, PAGE_SERIAL, PAGE_DEBUG}) {
        chooseNode(eleven, TAB_DEV, id);
        EXPECT_EQ(shownClasses(*eleven.pageArea()), shownFor(GetParam().logicCode, id)) << id;
        if (id == PAGE_DATA_FILE_VIEW) {
            EXPECT_TRUE(shoot(eleven, QStringLiteral("pageset-%1-dev-level11")
                                          .arg(QString::fromLatin1(GetParam().name))));
        }
    }
    chooseNode(eleven, TAB_PARAM, PAGE_ANALOG_INPUT);
    const QStringList shown = shownClasses(*eleven.pageArea());
    ASSERT_EQ(shown, QStringList{"TFormAnalogInput"});
    const CNavPage *analog = eleven.page(EPage::AnalogInput);
    ASSERT_NE(analog, nullptr);
    // The same group that was disabled at level 9 is enabled here, which shows that the level
    // given to the navigation reaches the page.
    EXPECT_TRUE(taggedEnabled(*analog->widget(), ANALOG_GROUP_TAG));
    EXPECT_TRUE(shoot(eleven, QStringLiteral("pageset-%1-analog-level11")
                                  .arg(QString::fromLatin1(GetParam().name))));
    EXPECT_EQ(m_boxes.count(), 0) << m_boxes.texts().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Drives, TqvnMainFormPageSetLevels,
                         testing::Values(DRIVES[4], DRIVES[7]), driveCaseName);
