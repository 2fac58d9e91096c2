/*
 * Gives navigation tests a temporary installation, a data set and a page factory whose test pages
 * write to a shared log. SetUp copies the files, creates the data set and registers the makers; a
 * test then adjusts codes or run-time values, calls makeForm and looks at pages, nodes and log.
 * The form is given raw pointers into the fixture, so those objects must exist before it and
 * outlast it. The helpers that look at pages need a form already made.
 */
#pragma once

#include "CFakePollingThread.h"
#include "CShellFixture.h"
#include "TTestNavPage.h"

#include "CPageFactory.h"
#include "EPageIDs.h"
#include "TqvnTreeStdForm.h"

#include "CCustomTree.h"
#include "CKQNode.h"

#include "CCustomData.h"

#include <QCoreApplication>
#include <QFile>
#include <QFrame>
#include <QStringList>

#include <memory>
#include <utility>

using EPage = CPageFactory::EPage;

// Positions in the navigation's tab widget. CServiceTreeFixture passes TAB_DEV straight to the tab
// bar, so the values must follow the order of the tabs.
inline constexpr int TAB_PARAM = 0;
inline constexpr int TAB_DIAGNOSE = 1;
inline constexpr int TAB_TOOLS = 2;
inline constexpr int TAB_DEV = 3;

inline constexpr int CODE_0431 = NSDataConst::E_DEVICE_80_50;
inline constexpr int CODE_0447 = NSDataConst::E_DEVICE_80_70;
inline constexpr int CODE_0523 = NSDataConst::E_DEVICE_80_71;
inline constexpr int CODE_DEV = NSDataConst::E_DEVICE_80_99;
inline constexpr int CODE_817300 = NSDataConst::E_DEVICE_81_10;
inline constexpr int CODE_826400 = NSDataConst::E_DEVICE_82_10;

/// The coded user-level file the build made from the shipped list.
inline QString builtUserLevelFile()
{
    return QCoreApplication::applicationDirPath()
           + QStringLiteral("/../../KQ_Ini/Configurationul.uli");
}

// A temporary installation with the shipped tree files, tree texts, catalogue and the built
// user-level file; a data set; test pages for every slot, with variants by logic code.
class CNavigationFixture : public CShellFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CShellFixture::SetUp());
        const QString ini = iniPath();
        for (const char *file : {"ParamTreeConf.ini", "ParamMotorBase.ini", "DiagTreeConf.ini",
                                 "ToolsTreeConf.ini", "DevTreeConf.Ini", "Device.xml"}) {
            // QFile::copy refuses to overwrite, so a file already in the target folder fails the
            // setup here. The name is appended directly, which needs iniPath() to end in a
            // separator.
            ASSERT_TRUE(QFile::copy(QStringLiteral(QVN_RESOURCE_DIR "/Ini/")
                                        + QString::fromLatin1(file),
                                    ini + QString::fromLatin1(file)));
        }
        ASSERT_TRUE(QFile::exists(builtUserLevelFile())) << "build the user-level file first";
        ASSERT_TRUE(
            QFile::copy(builtUserLevelFile(), ini + QStringLiteral("Configurationul.uli")));
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(QStringLiteral("qvnTreeForm")));
        writeOptions("LangID=1\nLangExt=.eng\n");
        m_data = std::make_unique<CCustomData>(m_dataLevel);
        (void)m_data->initDataBase();
        // Writes into the data set, so it cannot move above its creation.
        setLogicCode(CODE_0523);
        _registerPages();
    }

    void TearDown() override
    {
        // Users go before what they use: the form was given plain pointers to the thread and the
        // data set, and the thread one to the data set. Another order could leave a holder with a
        // pointer to a destroyed object.
        m_form.reset();
        m_thread.reset();
        m_data.reset();
        CShellFixture::TearDown();
    }

    // Page names tell a test which maker ran: a plain page has a fixed name such as DigInStd,
    // while most variants end in the decimal logic code. MotorOrSpeed, SpeedTable and Measure get
    // variants but no plain maker.
    void _registerPages()
    {
        for (const auto &[slot, name] : std::initializer_list<std::pair<EPage, const char *>>{
                 {EPage::AnalogInput, "Analog"}, {EPage::BasicDevice, "Basic"},
                 {EPage::DigitalIn, "DigInStd"}, {EPage::DigitalOut, "DigOutStd"},
                 {EPage::MotorFile, "MotorFile"}, {EPage::Speed, "Speed"},
                 {EPage::ToolControl, "ToolControl"}, {EPage::ToolActValues, "ToolAct"},
                 {EPage::DiagActValues, "ActStd"}, {EPage::ErrorList, "ErrorList"},
                 {EPage::VersionInfo, "Version"}, {EPage::DigitalIOStatus, "IOStatus"},
                 {EPage::DriveBehaviour, "Behaviour"}, {EPage::Debug, "Debug"},
                 {EPage::DataFileView, "FileView"}, {EPage::ConfigFileEdit, "FileEdit"},
                 {EPage::Serial, "Serial"}, {EPage::MotorParam, "MotorPar0"}})
            m_pages.setMaker(slot, maker(QString::fromLatin1(name)));
        for (const int code : {CODE_0523, CODE_826400, CODE_DEV, CODE_817300}) {
            const QString suffix = QString::number(code);
            m_pages.setVariantMaker(EPage::MotorParam, code, maker("MotorPar" + suffix));
            m_pages.setVariantMaker(EPage::DigitalIn, code, maker("DigInAdv" + suffix));
            m_pages.setVariantMaker(EPage::DigitalOut, code, maker("DigOutAdv" + suffix));
            m_pages.setVariantMaker(EPage::MotorOrSpeed, code, maker("Choice" + suffix));
            m_pages.setVariantMaker(EPage::SpeedTable, code, maker("SpeedTable" + suffix));
        }
        // 0431 and 0447 share one page name, as do 826400 and 817300 for the actual values below,
        // so a test cannot tell such a pair apart by name.
        m_pages.setVariantMaker(EPage::Measure, CODE_0431, maker("Measure0431"));
        m_pages.setVariantMaker(EPage::Measure, CODE_0447, maker("Measure0431"));
        m_pages.setVariantMaker(EPage::Measure, CODE_0523, maker("Measure0523"));
        m_pages.setVariantMaker(EPage::Measure, CODE_826400, maker("Measure826400"));
        m_pages.setVariantMaker(EPage::DiagActValues, CODE_826400, maker("Act826400"));
        m_pages.setVariantMaker(EPage::DiagActValues, CODE_817300, maker("Act826400"));
    }

    CPageFactory::FMaker maker(const QString &name)
    {
        // Captures the fixture itself to reach its log, so the function must not run after the
        // fixture is gone; the name is copied in.
        return [this, name](QWidget *owner, CCustomData *, CqvnCommBaseThread *) {
            return CNavPage::of(new TTestNavPage(owner, name, &m_log));
        };
    }

    TqvnTreeStdForm &makeForm(EUserLevel level = 9, bool withThread = false)
    {
        if (withThread)
            m_thread = std::make_unique<CFakePollingThread>(m_data.get());
        return startForm(std::make_unique<TqvnTreeStdForm>(nullptr, level, m_thread.get(),
                                                           m_data.get(), &m_pages));
    }

    /// Takes the form, loads its trees and shows it; boxes and log start empty.
    template <typename TForm>
    TForm &startForm(std::unique_ptr<TForm> form)
    {
        // Taken before the move, since form is null afterwards; it also keeps the derived type,
        // which m_form does not show.
        TForm &started = *form;
        m_form = std::move(form);
        EXPECT_EQ(m_form->loadTrees(), 0);
        m_form->resize(900, 600);
        m_form->show();
        m_boxes.clear();
        m_log.clear();
        return started;
    }

    void setLogicCode(int code) { (void)m_data->setData(E_WDU_LOGIC_CODE, CEditValue(code)); }
    void setRunTime(ERunTimeData id, int value)
    {
        (void)m_data->setRntData(id, CEditValue(value));
    }

    /// Chooses a node as a click in its tree does.
    void choose(CCustomTree *tree, int pageId) { (void)tree->setActiveNode(0, pageId, 0); }

    /// The names of the test pages the page area shows.
    QStringList shownPages() const
    {
        QStringList names;
        for (const TTestNavPage *page : testPages()) {
            // isVisible() is also false while a parent is hidden, so a page counts only once the
            // form is shown.
            if (page->isVisible())
                names << page->name();
        }
        return names;
    }

    /// The test pages held in the page area.
    QList<TTestNavPage *> testPages() const
    {
        QList<TTestNavPage *> pages;
        for (QWidget *child :
             m_form->pageArea()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (auto *page = dynamic_cast<TTestNavPage *>(child))
                pages << page;
        }
        return pages;
    }

    TTestNavPage *testPage(EPage slot) const
    {
        CNavPage *held = m_form->page(slot);
        // An unchecked cast: it holds for slots whose page came from maker(), not for the
        // program's own page classes.
        return held ? static_cast<TTestNavPage *>(held->widget()) : nullptr;
    }

    /// The calls of one kind in the log, as "name:call[:argument]".
    QStringList logOf(const QString &call) const
    {
        QStringList calls;
        for (const QString &line : m_log) {
            // The second field decides: for "Speed:show:1" section() yields "show". Page names
            // must therefore not contain a colon.
            if (line.section(u':', 1, 1) == call)
                calls << line;
        }
        return calls;
    }


    static bool isNodeVisible(const CCustomTree *tree, int pageId)
    {
        CKQNode *node = nullptr;
        return tree->getNode(node, 0, pageId, 0) == 0 && node->isVisible();
    }

    // Read when SetUp makes the data set, so a derived fixture that wants another level must set
    // it before that. The level given to makeForm is separate.
    EUserLevel m_dataLevel = 9;
    std::unique_ptr<CCustomData> m_data;
    std::unique_ptr<CFakePollingThread> m_thread;
    CPageFactory m_pages;
    QStringList m_log;
    std::unique_ptr<TqvnTreeStdForm> m_form;
};

