#pragma once

#include "TqvnMainForm.h"

#include "CqvnCommBaseThread.h"

#include "CCustomData.h"

#include "CInstallationFixture.h"
#include "CSimulatedDrive.h"
#include "NDevSimTest.h"

#include "CDevSim.h"
#include "NDevSimTypes.h"

#include "CMessageBoxRecorder.h"
#include "NPortNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace NMainFormTest
{
using namespace std::chrono_literals;

/// A device in the shipped catalogue, served by protocol 2.
inline const QString ARTICLE = QStringLiteral("047.80.3115A");

/// A bounded wait for what another thread makes true; events are processed meanwhile.
inline bool waitUntil(const std::function<bool()> &condition,
                      std::chrono::milliseconds timeout = 5000ms)
{
    return NDevSimTest::waitUntilProcessingEvents(condition, timeout);
}

using NDevSimTest::fastConfig;
using NDevSimTest::stateOf;
} // namespace NMainFormTest

// A temporary copy of the installation the build lays out (texts, tree files, user-level
// file, catalogue), an option file of the test's choosing, a message-box recorder, scripted
// file dialogs and modal windows, and the main window built on all of it; with startDevice, a
// simulated drive on the option file's port.
class CMainFormFixture : public CInstallationFixture
{
protected:
    /// What a scripted modal window does: its result.
    using FModal = std::function<int(QWidget &window)>;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CInstallationFixture::SetUp());
        for (const char *directory : {"KQ_Ini", "KQ_Txt", "KQ_Img"})
            ASSERT_NO_FATAL_FAILURE(copyInstalled(QString::fromLatin1(directory)));
        for (const char *directory : {"KQ_Data", "KQ_Hlp"})
            ASSERT_NO_FATAL_FAILURE(makeDirectory(directory));
        ASSERT_NO_FATAL_FAILURE(installProgram());
        QFile::remove(optionFile());
        writeOptionFile(
            "[Options]\nLangID=1\nLangExt=.eng\nStartoption=0\n[Comm]\nComPort=COM0\n");
    }

    void TearDown() override
    {
        m_form.reset();
        m_drive.stop();
        CInstallationFixture::TearDown();
    }

    void copyInstalled(const QString &directory)
    {
        const QString source = QStringLiteral(QVN_INSTALL_DIR "/") + directory + u'/';
        const QString target = m_base + directory + u'/';
        ASSERT_TRUE(QDir().mkpath(target));
        for (const QString &name : QDir(source).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(source + name, target + name)) << name.toStdString();
    }

    QString dataPath() const { return m_base + QStringLiteral("KQ_Data/"); }
    /// A plain file "plain" in the data folder, where a folder of that name cannot be made.
    QString plainFileInDataFolder() const
    {
        const QString path = dataPath() + QStringLiteral("plain");
        QFile plain(path);
        EXPECT_TRUE(plain.open(QIODevice::WriteOnly) && plain.write("x") == 1)
            << path.toStdString();
        return path;
    }

    /// A simulated drive, named as the port of the option file.
    void startDevice(const sDevSimState &state,
                     const sDevSimConfig &config = NMainFormTest::fastConfig())
    {
        ASSERT_NO_FATAL_FAILURE(m_drive.start(state, config));
        QString setting = NPortNames::settingForPath(m_drive.portName());
        if (setting.isEmpty())
            setting = m_drive.portName();
        writeOptionFile("[Options]\nLangID=1\nLangExt=.eng\nStartoption=0\n[Comm]\nComPort="
                        + setting.toUtf8() + "\nCbr=19200\n");
    }

    TqvnMainForm::sSetup setup()
    {
        TqvnMainForm::sSetup setup;
        setup.splash = false;
        setup.supervisionPeriod = std::chrono::milliseconds(100);
        setup.readPause = std::chrono::milliseconds(0);
        setup.sendPause = std::chrono::milliseconds(0);
        setup.chooseFile = [this](const TqvnMainForm::sFileDialog &dialog) {
            m_fileDialogs.append(dialog);
            return m_nextFiles.isEmpty() ? QString() : m_nextFiles.takeFirst();
        };
        setup.runModal = [this](QWidget &window) {
            m_modalWindows.append(QString::fromLatin1(window.metaObject()->className()));
            return m_modal ? m_modal(window) : 0;
        };
        setup.openFile = [this](const QString &path) { m_openedFiles.append(path); };
        setup.pages = m_pages;
        setup.makePort = m_makePort;
        return setup;
    }

    TqvnMainForm &makeForm(const QStringList &arguments = {})
    {
        m_form = std::make_unique<TqvnMainForm>(arguments, setup());
        QCoreApplication::processEvents();
        m_boxes.clear();                    // the link's own box about a port it cannot open
        return *m_form;
    }

    /// What the start timer does 300 ms after the start, at once, while it still runs.
    static void endStartScreen(TqvnMainForm &form)
    {
        if (auto *timer = form.findChild<QTimer *>(QStringLiteral("TimerStartScreen"));
            timer && timer->isActive())
            form.TimerStartScreenTimer();
    }

    /// The window shown after its start, its data made the catalogue's device of the article
    /// and logic code, unchanged; no box left recorded.
    TqvnMainForm &makeShownAs(const char *article, int logicCode)
    {
        TqvnMainForm &made = makeForm();
        made.show();
        endStartScreen(made);
        (void)data().setData(E_WDUGL_CODE_ART_NUMBER, CEditValue(QString::fromLatin1(article)));
        (void)data().setData(E_WDU_LOGIC_CODE, CEditValue(logicCode));
        (void)data().setData(E_WDU_MODIFIED, CEditValue(0));
        (void)made.perform(CMainFormMessages::WM_DATA_CHANGED, 0, 0);
        m_boxes.clear();
        return made;
    }

    /// The window with the device online and the polling thread reading its status.
    TqvnMainForm &makeFormOnline()
    {
        TqvnMainForm &form = makeForm();
        EXPECT_TRUE(NMainFormTest::waitUntil([&form]() {
            return form.data()->getRntData(E_RNT_ONLINE).getInt() == 1;
        }));
        return form;
    }

    TqvnMainForm &form() { return *m_form; }
    CCustomData &data() { return *m_form->data(); }
    CDevSim &sim() { return m_drive.sim(); }

    QAction *action(const char *name)
    {
        auto *found = m_form->findChild<QAction *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void trigger(const char *name)
    {
        if (QAction *found = action(name))
            found->trigger();
    }


    CMessageBoxRecorder m_boxes;            // installed for the test's lifetime
    QStringList m_nextFiles;                // what the next file dialogs return
    QList<TqvnMainForm::sFileDialog> m_fileDialogs;
    QStringList m_modalWindows;             // class names of the modal windows shown
    FModal m_modal;
    QStringList m_openedFiles;
    const CPageFactory *m_pages = nullptr;  // null: the program's pages
    TqvnMainForm::FPortMaker m_makePort;    // empty: the system's serial port
    CSimulatedDrive m_drive;
    std::unique_ptr<TqvnMainForm> m_form;
};
