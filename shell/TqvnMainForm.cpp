/*
 * Builds the main window, routes its actions and messages to helper objects, and takes everything
 * down again in a fixed order. The constructor creates controls, options, data set, communication
 * manager and navigation in that sequence, because later objects receive pointers to earlier ones.
 * Menu actions arrive through _connectActions, and most handlers pass straight on to a part such
 * as m_files or m_transfer, which reaches the window back through the reference it was given. The
 * closing checks, the dialogs and the delayed making of the fixed pages are handled here directly.
 * The polling thread pointer may be null, so code that uses it tests it first.
 */
#include "TqvnMainForm.h"

#include "EPageIDs.h"
#include "NBuildUserLevel.h"
#include "TFormSplash.h"
#include "TStatusPanelBar.h"
#include "TqvnTreeAdvForm.h"

#include "NFormServices.h"

#include "CqvnCommBaseThread.h"
#include "CqvnCustomComm.h"
#include "CqvnManageComm.h"

#include "CCustomData.h"

#include "CqvnOption.h"


#include "CBytePort.h"
#include "NSystem.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMenuBar>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace
{
constexpr int PROTECTED = 127;
constexpr int CONVERTER_ON = 1;
constexpr int PROGRAM_SOURCE = 1;           ///< control source: this program commands it

// These four levels choose the title in getCaptionText; with another level the title holds nothing
// but the path of an open file.
constexpr EUserLevel LEVEL_VELMO = 8;
constexpr EUserLevel LEVEL_QUARNEL = 9;
constexpr EUserLevel LEVEL_BETA = 10;
constexpr EUserLevel LEVEL_DEVELOPMENT = 11;

const QString SECTION_MESSAGE = QStringLiteral("Message");
const QString SECTION_MAIN = QStringLiteral("Main");
const QString SECTION_STATUS_BAR = QStringLiteral("StatusBar");
} // namespace

// ---- construction

TqvnMainForm::TqvnMainForm(const QStringList &arguments)
    : TqvnMainForm(arguments, sSetup())
{
}

// m_transfer takes its two pauses from m_setup in its member initializer, so m_setup has to stay
// declared before it in the class.
TqvnMainForm::TqvnMainForm(const QStringList &arguments, const sSetup &setup)
    : TBaseFormqvn(nullptr, Qt::Window)
    , m_setup(setup)
    , m_userLevel(NBuildUserLevel::level())
{
    setObjectName(QStringLiteral("qvnMainForm"));
    setWindowTitle(QString::fromLatin1(APPLICATION_TITLE));
    setMinimumSize(MIN_WIDTH, MIN_HEIGHT);
    setPosition(EPosition::ScreenCenter);
    // The form registered until now is kept so that the destructor can register it again.
    m_previousMainForm = setMainForm(this);
    _buildControls();

    // A result of 0 keeps the dimensions taken from the options and turns off the centring set
    // above; any other result leaves the window centred at its default size.
    m_option = std::make_unique<CqvnOption>();
    if (m_option->getFormDimensions(this) == 0)
        setPosition(EPosition::Designed);
    else
        resize(_defaultSize());

    // The local pointer owns the splash window until the constructor returns; m_splash only
    // borrows it so that _stepSplash can reach it.
    std::unique_ptr<TFormSplash> splash;
    if (m_setup.splash) {
        splash = std::make_unique<TFormSplash>(this);
        // The maximum of 140 is seven steps of 20, which matches the seven _stepSplash calls
        // below; adding or removing a call means adjusting SPLASH_MAXIMUM.
        splash->setProgressMaximum(SPLASH_MAXIMUM);
        splash->show();
        splash->repaint();
        // Lets the splash window appear while clicks and keys stay queued, since the handlers
        // would otherwise run on a window whose data and navigation do not exist yet.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        m_splash = splash.get();
    }

    m_data = std::make_unique<CCustomData>(m_userLevel);
    _stepSplash();

    (void)m_language.loadMainTexts(m_option->getOptLanguageID());
    _stepSplash();

    // The logo never gets narrower than 122, even if the correction for the screen resolution
    // yields less.
    m_menus->setLogoWidth(
        std::max(LOGO_MIN_WIDTH, NFormServices::dpiCorrected(LOGO_MIN_WIDTH, PixelsPerInch())));
    m_menus->checkLanguage(m_option->getOptLanguageID());
    m_menus->setInfoChecked(m_option->optInfo());
    m_menus->setStartScreenChecked(m_option->getOptStart());
    updateRecentFiles();
    m_menus->setUnprotectEnabled(false);
    _stepSplash();

    // The manager gets a plain pointer to the data set, so the data set must outlive it. With a
    // makePort hook the link runs over the port that the hook makes, otherwise over the default
    // one.
    m_comm = std::make_unique<CqvnManageComm>(
        m_data.get(),
        m_setup.makePort ? std::make_unique<CqvnCustomComm>(m_setup.makePort())
                         : std::make_unique<CqvnCustomComm>(),
        m_setup.supervisionPeriod);
    // Runs before m_thread and m_navigation are set, so anything called from here finds both null.
    // The result is needed twice below: to show the opened data and to leave out the start screen.
    const bool fileOpened = m_files.processCommandLine(arguments);
    // The manager hands out the address of its thread pointer; both the address and the pointer
    // behind it are tested, and m_thread stays null if either is.
    CqvnCommBaseThread **place = m_comm->getCommPtr();
    m_thread = place ? *place : nullptr;
    if (m_thread)
        m_thread->setMainWindow(this);
    _stepSplash();

    // With ByOwner this window has the duty of calling createFixedPages, which eventFilter does
    // after the first exposure.
    m_navigation = std::make_unique<TqvnTreeAdvForm>(
        this, m_data.get(), m_thread, m_userLevel, m_option.get(), m_setup.pages,
        TqvnTreeAdvForm::EFixedPages::ByOwner);
    // The top panel is at index 0 and the status bar at 1, so inserting at 1 puts the navigation
    // between them and moves the status bar to 2. The stretch of 1 gives it the spare height.
    if (auto *box = qobject_cast<QVBoxLayout *>(layout()))
        box->insertWidget(1, m_navigation.get(), 1);
    (void)m_navigation->loadTrees();
    m_navigation->show();
    if (fileOpened) {
        // The file was opened before the navigation existed, so the change is announced again now
        // that there are pages to show it.
        WMDataChanged();
        m_navigation->changeToPage(PAGE_BASIC_DEVICE);
    }
    _stepSplash();

    m_statusBar->initStatusBar();
    _stepSplash();

    // The busy cursor is the system's: an animated cursor file cannot be loaded here.
    _stepSplash();

    if (!fileOpened)
        m_startScreen->start();
    m_statusBar->start();

    // Cleared before the local owner deletes the splash window, so that no dangling pointer stays
    // behind.
    m_splash = nullptr;
}

// Takes things down against the direction of their borrowing: callers of the window first, then
// the navigation, the options, the communication and finally the data set.
TqvnMainForm::~TqvnMainForm()
{
    m_statusBar->stop();
    m_startScreen->stop();
    // The thread still runs at this point, so it is told to forget the window before the window's
    // parts disappear.
    if (m_thread)
        m_thread->setMainWindow(nullptr);
    m_help.closeHtmlHelp();
    // The pages borrow the data set, the thread and the options, so they go while all three still
    // exist. Deleting the child here also takes it out of the parent's list, so Qt does not delete
    // it a second time.
    m_navigation.reset();
    // The dimensions are stored while the window still has them, and before the option object is
    // released.
    if (m_option)
        (void)m_option->setFormDimensions(this);
    m_option.reset();
    if (m_comm) {
        // Termination is requested first and then awaited, so the manager and the data set it
        // points to are not released while the work is still ending.
        m_comm->terminate();
        m_comm->waitFor();
    }
    // The manager owns the thread, so the borrowed pointer is dropped before the manager goes.
    m_thread = nullptr;
    m_comm.reset();
    m_data.reset();
    setMainForm(m_previousMainForm);
}

// Runs before options, data set and thread exist, so nothing created here may need them straight
// away. The menus come first because _connectActions reads their actions.
void TqvnMainForm::_buildControls()
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);

    m_menus = std::make_unique<CMainMenus>(this);
    box->setMenuBar(m_menus->menuBar());
    box->addWidget(m_menus->topPanel());

    m_statusBar = new CMainStatusBar(this, _statusBarHost());
    box->addWidget(m_statusBar->bar());

    m_startScreen = std::make_unique<CMainStartScreen>(*this);

    _connectActions();
}

void TqvnMainForm::_connectActions()
{
    // The window is the receiver, so Qt drops these connections when it is destroyed. The checked
    // flag of the signal is discarded because the handlers take no arguments.
    const auto on = [this](QAction *action, void (TqvnMainForm::*handler)()) {
        connect(action, &QAction::triggered, this, handler);
    };
    const sMainActions &a = m_menus->actions();
    on(a.acFileNew, &TqvnMainForm::acFileNewExecute);
    on(a.acFileOpen, &TqvnMainForm::acFileOpenExecute);
    on(a.acFileSave, &TqvnMainForm::acFileSaveExecute);
    on(a.acFileSaveAs, &TqvnMainForm::acFileSaveAsExecute);
    on(a.ACFilePrint, &TqvnMainForm::ACFilePrintExecute);
    on(a.acPrintSetup, &TqvnMainForm::acPrintSetupExecute);
    on(a.acFileExpHtml, &TqvnMainForm::acFileExpHtmlExecute);
    on(a.acDateiLastFile1, &TqvnMainForm::acDateiLastFile1Execute);
    on(a.acDateiLastFile2, &TqvnMainForm::acDateiLastFile2Execute);
    on(a.acFileExit, &TqvnMainForm::acFileExitExecute);
    on(a.ACLoaderGetPar, &TqvnMainForm::ACLoaderGetParExecute);
    on(a.ACLoaderSetPar, &TqvnMainForm::ACLoaderSetParExecute);
    on(a.ACExtraProtectet, &TqvnMainForm::ACExtraProtectetExecute);
    on(a.ACExtraUnProtectet, &TqvnMainForm::ACExtraUnProtectetExecute);
    on(a.ACSettingGerman, &TqvnMainForm::ACSettingGermanExecute);
    on(a.ACSettingEnglish, &TqvnMainForm::ACSettingEnglishExecute);
    on(a.ACSettingJapanese, &TqvnMainForm::ACSettingJapaneseExecute);
    on(a.ACSettingChinese, &TqvnMainForm::ACSettingChineseExecute);
    on(a.acEinstSetStartMenu, &TqvnMainForm::acEinstSetStartMenuExecute);
    on(a.actionSettingInfo, &TqvnMainForm::actionSettingInfoExecute);
    on(a.ACSEttingComPort, &TqvnMainForm::ACSEttingComPortExecute);
    on(a.acHelpManual, &TqvnMainForm::acHelpManualExecute);
    on(a.ACHelpInfo, &TqvnMainForm::ACHelpInfoExecute);
    on(a.acInformations, &TqvnMainForm::acInformationsExecute);
}

// Without a splash window m_splash is null, the cast yields null and the call does nothing, so the
// constructor need not ask each time.
void TqvnMainForm::_stepSplash()
{
    if (auto *splash = qobject_cast<TFormSplash *>(m_splash))
        splash->stepProgress(SPLASH_STEP);
}

// The limits apply to width and height separately, and the minimum is applied last, so it wins
// over a small screen. A work area of 1024 x 680 gives 1024 x 680, while 640 x 480 gives 652 x
// 492. The constructor must have set the minimum size before.
QSize TqvnMainForm::_defaultSize() const
{
    QSize size(DEFAULT_WIDTH, DEFAULT_HEIGHT);
    if (const QScreen *place = screen())
        size = size.boundedTo(place->availableGeometry().size());
    return size.expandedTo(minimumSize());
}

// ---- texts and language

QString TqvnMainForm::getCaptionText() const
{
    QString caption;
    switch (m_userLevel) {
    case LEVEL_VELMO:
        caption = getFormText(SECTION_MAIN, 2);
        break;
    case LEVEL_QUARNEL:
        caption = getFormText(SECTION_MAIN, 0);
        break;
    case LEVEL_BETA:
        caption = getFormText(SECTION_MAIN, 3) + QStringLiteral(" ( BETA )");
        break;
    case LEVEL_DEVELOPMENT:
        caption = getFormText(SECTION_MAIN, 3) + QStringLiteral(" Development ( BETA )");
        break;
    default:
        break;
    }
    // The path is appended whatever the level, so a title text "T" and a file "a.x" give "T -
    // a.x".
    if (!m_currentFile.isEmpty())
        caption += QStringLiteral(" - ") + m_currentFile.path();
    return caption;
}

void TqvnMainForm::ACSettingGermanExecute()
{
    m_language.changeLanguage(LANGUAGE_GERMAN);
}

void TqvnMainForm::ACSettingEnglishExecute()
{
    m_language.changeLanguage(LANGUAGE_ENGLISH);
}

void TqvnMainForm::ACSettingJapaneseExecute()
{
    m_language.changeLanguage(LANGUAGE_JAPANESE);
}

void TqvnMainForm::ACSettingChineseExecute()
{
    m_language.changeLanguage(LANGUAGE_CHINESE);
}

QString TqvnMainForm::message(int index) const
{
    return getFormText(SECTION_MESSAGE, unsigned(index));
}

// ---- messages

int TqvnMainForm::perform(unsigned message, int wParam, int lParam)
{
    return m_messages.perform(message, wParam, lParam);
}

int TqvnMainForm::Dispatch(unsigned message, int wParam, int lParam)
{
    return m_messages.Dispatch(message, wParam, lParam);
}

void TqvnMainForm::statusText(int textIndex, EStateStatusBar state, bool clearLater)
{
    m_messages.statusText(textIndex, state, clearLater);
}

void TqvnMainForm::progressStep(int amount)
{
    m_messages.progressStep(amount);
}

void TqvnMainForm::progressInit(int maximum, bool showText)
{
    m_messages.progressInit(maximum, showText);
}

void TqvnMainForm::WMStatusText(int wParam, int lParam)
{
    m_messages.WMStatusText(wParam, lParam);
}

void TqvnMainForm::showStatus(int textIndex, int lParam, bool box)
{
    m_messages.showStatus(textIndex, lParam, box);
}

void TqvnMainForm::WMProgressStep(int wParam)
{
    m_messages.WMProgressStep(wParam);
}

void TqvnMainForm::WMProgressInit(int wParam, int lParam)
{
    m_messages.WMProgressInit(wParam, lParam);
}

void TqvnMainForm::WMPrintMeasure()
{
    m_messages.WMPrintMeasure();
}

void TqvnMainForm::WMDataChanged()
{
    m_messages.WMDataChanged();
}

// ---- status bar

CMainStatusBar::sHost TqvnMainForm::_statusBarHost()
{
    // The status bar is created before the data set and the thread, so these hooks look up the
    // window's members when called and do not capture their values.
    CMainStatusBar::sHost host;
    host.statusBarText = [this](int index) { return getFormText(SECTION_STATUS_BAR, index); };
    host.pixelsPerInch = [this]() { return PixelsPerInch(); };
    host.transferRuns = [this]() { return transferRuns(); };
    // The data set is null early in construction and late in destruction; the mark then counts as
    // not set.
    host.protectedSet = [this]() {
        return m_data && m_data->getData(E_WDU_KNOWHOW_PROTECTION).getInt() == PROTECTED;
    };
    host.linkOnline = [this]() { return _linkOnline(); };
    return host;
}

void TqvnMainForm::StatusBarResize()
{
    m_statusBar->StatusBarResize();
}

void TqvnMainForm::StatusBarDrawPanel(QPainter &painter, int panel, const QRect &rect)
{
    m_statusBar->StatusBarDrawPanel(painter, panel, rect);
}

bool TqvnMainForm::_linkOnline() const
{
    // A missing thread counts as offline, so callers need no test of their own.
    return m_thread && m_thread->isDevOnline() == CqvnCommBaseThread::DEV_ONLINE;
}

QString TqvnMainForm::linkStateText() const
{
    return m_statusBar->linkStateText();
}

// ---- timers and start screen

void TqvnMainForm::OnlineTimerTimer()
{
    m_statusBar->OnlineTimerTimer();
}

void TqvnMainForm::StatusTimerTimer()
{
    m_statusBar->StatusTimerTimer();
}

void TqvnMainForm::TimerStartScreenTimer()
{
    m_startScreen->TimerStartScreenTimer();
}

void TqvnMainForm::acFileNewExecute()
{
    m_startScreen->acFileNewExecute();
}

void TqvnMainForm::showStartScreen(bool atStart)
{
    m_startScreen->showStartScreen(atStart);
}

// ---- reading and sending

void TqvnMainForm::ACLoaderGetParExecute()
{
    m_transfer.ACLoaderGetParExecute();
}

void TqvnMainForm::ACLoaderSetParExecute()
{
    m_transfer.ACLoaderSetParExecute();
}

int TqvnMainForm::checkDeviceCatalogue()
{
    return m_transfer.checkDeviceCatalogue();
}

int TqvnMainForm::checkConverterRunning()
{
    return m_transfer.checkConverterRunning();
}

// ---- files

bool TqvnMainForm::queryModified()
{
    return m_files.queryModified();
}

void TqvnMainForm::acFileOpenExecute()
{
    m_files.acFileOpenExecute();
}

int TqvnMainForm::openDataFile(const QString &name)
{
    return m_files.openDataFile(name);
}

void TqvnMainForm::updateRecentFiles()
{
    m_files.updateRecentFiles();
}

void TqvnMainForm::updateProtectAction()
{
    m_files.updateProtectAction();
}

void TqvnMainForm::acDateiLastFile1Execute()
{
    m_files.acDateiLastFile1Execute();
}

void TqvnMainForm::acDateiLastFile2Execute()
{
    m_files.acDateiLastFile2Execute();
}

void TqvnMainForm::acFileSaveExecute()
{
    m_files.acFileSaveExecute();
}

void TqvnMainForm::acFileSaveAsExecute()
{
    m_files.acFileSaveAsExecute();
}

void TqvnMainForm::ACFilePrintExecute()
{
    m_reports.ACFilePrintExecute();
}

void TqvnMainForm::acFileExpHtmlExecute()
{
    m_reports.acFileExpHtmlExecute();
}

void TqvnMainForm::acPrintSetupExecute()
{
    m_reports.acPrintSetupExecute();
}

void TqvnMainForm::acFileExitExecute()
{
    // Goes through closeEvent, so the menu entry meets the same checks as the window's close
    // button.
    close();
}

// ---- know-how protection

void TqvnMainForm::ACExtraProtectetExecute()
{
    m_files.ACExtraProtectetExecute();
}

void TqvnMainForm::ACExtraUnProtectetExecute()
{
    m_files.ACExtraUnProtectetExecute();
}

// ---- settings

void TqvnMainForm::acEinstSetStartMenuExecute()
{
    m_settings.acEinstSetStartMenuExecute();
}

void TqvnMainForm::actionSettingInfoExecute()
{
    m_settings.actionSettingInfoExecute();
}

void TqvnMainForm::ACSEttingComPortExecute()
{
    m_settings.ACSEttingComPortExecute();
}

// ---- help

QString TqvnMainForm::getHelpFileName() const
{
    return m_help.getHelpFileName();
}

void TqvnMainForm::acHelpManualExecute()
{
    m_help.acHelpManualExecute();
}

void TqvnMainForm::acInformationsExecute()
{
    m_help.acInformationsExecute();
}

void TqvnMainForm::ACHelpInfoExecute()
{
    m_help.ACHelpInfoExecute();
}

void TqvnMainForm::initHtmlHelp()
{
    m_help.initHtmlHelp();
}

void TqvnMainForm::applicationHelp(unsigned command, int data)
{
    m_help.applicationHelp(command, data);
}

// ---- closing

void TqvnMainForm::FormCloseQuery(bool &canClose)
{
    // The checks run from the hardest refusal to the question for the user: a running operation
    // only beeps, an enabled converter brings an error box, and unsaved changes are asked about
    // last, so nobody is asked to save when the window has to stay open anyway.
    canClose = true;
    if (deviceOperationRuns()) {
        NSystem::beep();
        canClose = false;
        return;
    }
    // All three conditions must hold: link online, converter value 1 and control source 1. With a
    // control source of 2, for example, closing goes on to the question about changes. The data
    // values are not read when the link is offline.
    if (m_thread && m_thread->isDevOnline() == CqvnCommBaseThread::DEV_ONLINE
        && m_data->getRntData(E_RNT_CONVERTER_ENABLED).getInt() == CONVERTER_ON
        && m_data->getData(E_WDU_ADV_SOURCE_ENABLE).getInt() == PROGRAM_SOURCE) {
        showStdMessageError(message(MSG_CONVERTER_ON));
        canClose = false;
        return;
    }
    canClose = queryModified();
}

void TqvnMainForm::showEvent(QShowEvent *event)
{
    TBaseFormqvn::showEvent(event);
    // The native window exists only once the widget is being shown, so the filter cannot be
    // installed in the constructor. Showing the window repeatedly does no harm, as Qt keeps a
    // filter object only once per watched object.
    if (QWindow *window = windowHandle(); window && m_navigation
                                          && m_navigation->fixedPagesPending())
        window->installEventFilter(this);
}

bool TqvnMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // An expose event is also sent when a window stops being visible, hence the additional test of
    // isExposed.
    auto *window = qobject_cast<QWindow *>(watched);
    if (window && window == windowHandle() && event->type() == QEvent::Expose
        && window->isExposed()) {
        // One exposure is enough; without the removal, later ones would queue the call again.
        window->removeEventFilter(this);
        // queued, so the window's first paint comes first
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Tested again because a request for a page may have made the fixed pages between
                // queuing and running this call.
                if (m_navigation && m_navigation->fixedPagesPending())
                    m_navigation->createFixedPages();
            },
            Qt::QueuedConnection);
    }
    // The event is passed on and not swallowed, since the window still needs its expose event to
    // paint.
    return TBaseFormqvn::eventFilter(watched, event);
}

// An ignored event keeps the window open; FormCloseQuery alone decides which way it goes.
void TqvnMainForm::closeEvent(QCloseEvent *event)
{
    bool canClose = true;
    FormCloseQuery(canClose);
    if (canClose)
        event->accept();
    else
        event->ignore();
}

// ---- helpers

bool TqvnMainForm::refusedWhileBusy() const
{
    // True tells the caller to give up its action; the beep has then already informed the user, so
    // no further message is needed.
    if (!deviceOperationRuns())
        return false;
    NSystem::beep();
    return true;
}

void TqvnMainForm::openFile(const QString &path)
{
    if (m_setup.openFile)
        m_setup.openFile(path);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

int TqvnMainForm::runModal(QWidget &window)
{
    // The hook comes before the real dialogs and its result is returned unchanged. After it the
    // type of the window decides how it is run, and a window that is neither a QDialog nor a
    // TBaseFormqvn is not shown and gives 0.
    if (m_setup.runModal)
        return m_setup.runModal(window);
    if (auto *dialog = qobject_cast<QDialog *>(&window))
        return dialog->exec();
    if (auto *form = qobject_cast<TBaseFormqvn *>(&window))
        return form->showModal();
    return 0;
}

QString TqvnMainForm::chooseFile(const sFileDialog &request)
{
    if (m_setup.chooseFile)
        return m_setup.chooseFile(request);
    QFileDialog dialog(this, QString(), request.directory, request.filter);
    // Saving accepts a name that does not exist yet, while opening insists on an existing file.
    // The default suffix is added only to names typed without one.
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
