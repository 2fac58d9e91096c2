/*
 * Provides the common frame of a page: a gradient title bar with a help button above a background
 * panel, texts from two text files, message boxes, export lines and guarded device calls. The
 * constructor builds the controls, colours them and loads the standard messages; the page's own
 * texts come later through getFormTextFile(). Operations on the device pass through
 * runDeviceOperation(), which refuses one while another is running; announcing a batch and reading
 * the identity bypass it. Help requests arrive in event(), which looks for a help context from the
 * control under the pointer upwards.
 */
#include "TBasePageFrame.h"

#include "CqvnDeviceOperations.h"

#include "CDeviceOperationScope.h"
#include "NFormServices.h"

#include "CMainFormMessages.h"
#include "CFormText.h"

#include "CPath.h"
#include "CTextFile.h"
#include "NReportList.h"

#include <QBoxLayout>
#include <QFont>
#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPalette>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariant>
#include <QWhatsThis>

#include <cmath>

namespace
{
constexpr int BORDER_WIDTH = 3;
constexpr int TITLE_FONT_PIXELS = 12;
constexpr int TITLE_INDENT = 4;
constexpr int HELP_BUTTON_TOP = 2;
constexpr int EDIT_ERROR_CODES = 4;
constexpr int NOTHING_TO_SHOW_MARGIN = 12;
constexpr int EDIT_ERROR_BELOW = 3;
constexpr unsigned EDIT_TEXT_BELOW_BOUND = 4;       ///< of "Edit"; the next one: above
const QColor NAVY(0, 0, 128);
const QColor SILVER(192, 192, 192);

void fillWithGradient(QWidget *widget, const QColor &from, const QColor &to,
                      Qt::Orientation direction)
{
    // In ObjectBoundingMode the coordinates are fractions of the painted area, so an end point of
    // (1, 0) or (0, 1) spans the widget at any size and nothing has to be recomputed on a resize.
    QLinearGradient gradient(0, 0, direction == Qt::Horizontal ? 1 : 0,
                             direction == Qt::Vertical ? 1 : 0);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::Window, QBrush(gradient));
    widget->setPalette(palette);
    // Qt fills a child widget with its own Window brush only when this is set.
    widget->setAutoFillBackground(true);
}

void setWhiteBoldText(QWidget *widget)
{
    // Starts from the widget's present palette, so a gradient set just before is kept.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::ButtonText, Qt::white);
    widget->setPalette(palette);
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

// Reads the Button role, which fillWithGradient() leaves alone, so colouring the same panel twice
// gives the same gradient.
QColor buttonFace(const QWidget *widget)
{
    return widget->palette().color(QPalette::Button);
}
} // namespace

TBasePageFrame::TBasePageFrame(QWidget *owner)
    : QWidget(owner)
{
    // Has to come first: the calls below work on PanelBackGround and PanelFormTitle.
    _buildControls();
    // Number conversions in this program never use the locale, so '.' holds without a
    // process-wide setting.
    setBackGroundPanel(PanelBackGround);
    _setFormTitle();
    CFormText().getFormTextFile(m_stdMessages, QString::fromLatin1(STD_MESSAGE_FILE));
}

TBasePageFrame::~TBasePageFrame()
{
    removeFormTextFile();
    m_stdMessages.reset();
}

void TBasePageFrame::_buildControls()
{
    setMinimumSize(MIN_WIDTH, MIN_HEIGHT);
    auto *form = new QVBoxLayout(this);
    form->setContentsMargins(BORDER_WIDTH, BORDER_WIDTH, BORDER_WIDTH, BORDER_WIDTH);
    form->setSpacing(0);

    PanelFormTitle = new QLabel(QStringLiteral("Title"), this);
    PanelFormTitle->setObjectName(QStringLiteral("PanelFormTitle"));
    PanelFormTitle->setFixedHeight(TITLE_HEIGHT);
    PanelFormTitle->setIndent(TITLE_INDENT);
    PanelFormTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont titleFont(QStringLiteral("Arial Unicode MS"));
    titleFont.setStyleHint(QFont::SansSerif);
    titleFont.setPixelSize(TITLE_FONT_PIXELS);
    PanelFormTitle->setFont(titleFont);
    // The help button is a child of the title and sits in no layout, so the page watches the
    // title's resize events in eventFilter() and moves the button itself.
    PanelFormTitle->installEventFilter(this);
    form->addWidget(PanelFormTitle);

    SPBtnHelp = new QToolButton(PanelFormTitle);
    SPBtnHelp->setObjectName(QStringLiteral("SPBtnHelp"));
    SPBtnHelp->setText(QStringLiteral("?"));
    SPBtnHelp->setAutoRaise(true);
    SPBtnHelp->setFixedSize(HELP_BUTTON_WIDTH, HELP_BUTTON_HEIGHT);
    QFont helpFont(QStringLiteral("Arial"));
    helpFont.setStyleHint(QFont::SansSerif);
    helpFont.setBold(true);
    SPBtnHelp->setFont(helpFont);
    connect(SPBtnHelp, &QToolButton::clicked, this, &TBasePageFrame::SPBtnHelpClick);

    PanelBackGround = new QFrame(this);
    PanelBackGround->setObjectName(QStringLiteral("PanelBackGround"));
    form->addWidget(PanelBackGround, 1);
}

void TBasePageFrame::_setFormTitle()
{
    fillWithGradient(PanelFormTitle, NAVY, Qt::black, Qt::Horizontal);
    setWhiteBoldText(PanelFormTitle);
    PanelFormTitle->setFrameShape(QFrame::NoFrame);
}

void TBasePageFrame::setSectionTitle(QFrame *panel)
{
    if (!panel)
        return;
    fillWithGradient(panel, Qt::black, NAVY, Qt::Horizontal);
    setWhiteBoldText(panel);
    panel->setFrameShape(QFrame::NoFrame);
}

void TBasePageFrame::setBackPanel(QFrame *panel)
{
    if (!panel)
        return;
    fillWithGradient(panel, buttonFace(panel), Qt::white, Qt::Vertical);
    // Taken after the gradient was set; an earlier copy written back here would remove it.
    QPalette palette = panel->palette();
    palette.setColor(QPalette::WindowText, Qt::black);      // the colour of a plain frame
    panel->setPalette(palette);
    panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    panel->setLineWidth(1);
}

void TBasePageFrame::setBackGroundPanel(QFrame *fill)
{
    if (!fill)
        return;
    fillWithGradient(fill, buttonFace(fill), SILVER, Qt::Vertical);
    fill->setFrameShape(QFrame::NoFrame);
}

void TBasePageFrame::showStdMessageError(const QString &text)
{
    NFormServices::showStdMessageError(text);
}

void TBasePageFrame::showStdMessageInfo(const QString &text)
{
    NFormServices::showStdMessageInfo(text);
}

void TBasePageFrame::showStdMessageWarning(const QString &text)
{
    NFormServices::showStdMessageWarning(text);
}

// The four overloads reduce either error type to its number, which _showEditError() maps to a text
// in the same way for both.
void TBasePageFrame::showEditErrorMessage(RE_Error &error)
{
    _showEditError(int(error));
}

void TBasePageFrame::showEditErrorMessage(IE_Error &error)
{
    _showEditError(int(error));
}

void TBasePageFrame::showEditErrorMessage(RE_Error &error, const QString &bound)
{
    _showEditError(int(error), bound);
}

void TBasePageFrame::showEditErrorMessage(IE_Error &error, const QString &bound)
{
    _showEditError(int(error), bound);
}

void TBasePageFrame::_showEditError(int code, const QString &bound)
{
    // Codes 1 to 4 have a text; for 0 or anything else no box appears.
    if (code < 1 || code > EDIT_ERROR_CODES)
        return;
    const QString section = QString::fromLatin1(STD_MESSAGE_EDIT_SECTION);
    // Texts 0 to 3 of the section are plain, 4 and 5 have a place for the bound. Code 3 with a
    // bound takes text 4 + (3 - 3) = 4 and code 4 takes text 5; without a bound code 3 takes text
    // 2.
    if (code >= EDIT_ERROR_BELOW && !bound.isEmpty()) {
        showStdMessageError(
            getStdMsgText(section, EDIT_TEXT_BELOW_BOUND + unsigned(code - EDIT_ERROR_BELOW))
                .arg(bound));
        return;
    }
    showStdMessageError(getStdMsgText(section, unsigned(code - 1)));
}

void TBasePageFrame::_filterKey(QChar &key)
{
    // The key is changed in place for the caller; keys other than the comma stay as they are.
    if (key == u',')
        key = u'.';
}

int TBasePageFrame::getFormTextFile(const QString &name)
{
    return _loadFormTextFile(name, LANGUAGE_OF_OPTIONS);
}

int TBasePageFrame::getFormTextFile(const QString &name, EGLanguage language)
{
    return _loadFormTextFile(name, language);
}

int TBasePageFrame::_loadFormTextFile(const QString &name, EGLanguage language)
{
    const int result = CFormText().getFormTextFile(m_textFile, name, language);
    // Only a load that returns 0 changes the remembered language, so after a failed one the notice
    // keeps the language it had.
    if (result == 0) {
        m_textLanguage = language;
        // A page that is showing its notice gets it again in the new language.
        if (m_nothingToShow)
            _setNothingToShowText();
    }
    return result;
}

// Swaps the background panel for a notice and back. The label is made at the first true and kept
// for later calls; a false before that makes none. Setting the flag also lets a later change of
// language renew the notice.
void TBasePageFrame::showNothingToShow(bool nothing)
{
    m_nothingToShow = nothing;
    if (nothing && !LabelNothingToShow) {
        // made only for a page that needs it, so no other page carries an empty label
        LabelNothingToShow = new QLabel(this);
        LabelNothingToShow->setObjectName(QStringLiteral("LabelNothingToShow"));
        LabelNothingToShow->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        LabelNothingToShow->setMargin(NOTHING_TO_SHOW_MARGIN);
        LabelNothingToShow->setWordWrap(true);
        setBackGroundPanel(LabelNothingToShow);
        // The same stretch as the background panel: a hidden widget takes no room in the layout,
        // so whichever of the two is visible fills the space below the title.
        if (auto *form = qobject_cast<QBoxLayout *>(layout()))
            form->addWidget(LabelNothingToShow, 1);
    }
    // Read anew at each true, so the notice follows the language of the text file loaded last.
    if (nothing)
        _setNothingToShowText();
    PanelBackGround->setVisible(!nothing);
    if (LabelNothingToShow)
        LabelNothingToShow->setVisible(nothing);
}

// Needs the label, which showNothingToShow(true) makes before it calls this. If messages is still
// null after the load, formText() supplies NO_TEXT for the label.
void TBasePageFrame::_setNothingToShowText()
{
    // read beside the standard messages, which keep the language they were loaded in
    std::unique_ptr<CTextFile> messages;
    (void)CFormText().getFormTextFile(messages, QString::fromLatin1(STD_MESSAGE_FILE),
                                      m_textLanguage);
    LabelNothingToShow->setText(NFormServices::formText(
        messages.get(), QString::fromLatin1(STD_MESSAGE_PAGE_SECTION), STD_MESSAGE_NOTHING_TO_SHOW));
}

QString TBasePageFrame::getFormText(const QString &section, unsigned index) const
{
    return NFormServices::formText(m_textFile.get(), section, index);
}

QStringList TBasePageFrame::getFormSectionTexts(const QString &section) const
{
    QStringList texts;
    // Without a text file the list stays empty, whereas getFormText() then answers NO_TEXT.
    if (m_textFile)
        (void)m_textFile->getSectionStrings(section, &texts);
    return texts;
}

QString TBasePageFrame::getStdMsgText(const QString &section, unsigned index) const
{
    return NFormServices::formText(m_stdMessages.get(), section, index);
}

void TBasePageFrame::removeFormTextFile()
{
    // From here on getFormText() answers NO_TEXT until another file is loaded.
    m_textFile.reset();
}

int TBasePageFrame::sendMessage(unsigned message, int wParam, int lParam)
{
    return CMainFormMessages::send(message, wParam, lParam);
}

void TBasePageFrame::sendStatusBarMessage(int index, EStateStatusBar state, bool flag)
{
    sendMessage(CMainFormMessages::WM_STATUSBAR_MESSAGE, index,
                CMainFormMessages::statusLParam(state, flag));
}

void TBasePageFrame::setDpiCorrection(QWidget *control, int width, int height)
{
    NFormServices::setDpiCorrection(control, width, height, PixelsPerInch());
}

bool TBasePageFrame::canHide()
{
    return true;
}

int TBasePageFrame::changeFormTextFile(EGLanguage)
{
    return 0;
}

void TBasePageFrame::setFontCharset(QObject *component, EGLanguage)
{
    if (!component)
        return;
    // Qt's fonts hold every script: there is no character set to choose.
}

int TBasePageFrame::PixelsPerInch() const
{
    // A set value of 0 or less means none: the logical resolution Qt reports for this widget is
    // used.
    return m_pixelsPerInch > 0 ? m_pixelsPerInch : logicalDpiY();
}

void TBasePageFrame::setPixelsPerInch(int pixelsPerInch)
{
    m_pixelsPerInch = pixelsPerInch;
}

// Kept as a dynamic property of the control, where _helpContextOf() finds it. A context set on a
// container also serves the controls inside it that have none of their own.
void TBasePageFrame::setHelpContext(QWidget *control, int context)
{
    if (control)
        control->setProperty(HELP_CONTEXT_PROPERTY, context);
}

bool TBasePageFrame::loadIOPicture(QLabel *image, const QString &fileName)
{
    if (image == nullptr || fileName.isEmpty())
        return false;
    QPixmap picture;
    // The label is touched only after a successful load, so on false it keeps the picture it had.
    if (!picture.load(CPath().getKQImagePath() + fileName))
        return false;
    image->setPixmap(picture);
    return true;
}

QString TBasePageFrame::exportTitleLine(const QString &title)
{
    return NReportList::markerLine(title, QLatin1String(REPORT_TITLE_1));
}

QString TBasePageFrame::exportValueLine(const QString &label, const QString &value,
                                        const QString &unit)
{
    // Adds the colon and the blank itself: "Power", "5" and "W" give the cells "Power:" and "5 W".
    // exportTextLine() passes its texts on unchanged.
    return NReportList::rowLine(label + u':', value + u' ' + unit);
}

QString TBasePageFrame::exportTextLine(const QString &label, const QString &value)
{
    return NReportList::rowLine(label, value);
}

QString TBasePageFrame::exportEmptyLine()
{
    return QStringLiteral("=");
}

// Only the part of the pattern after its first point counts: its length is the largest number of
// decimals, its zeros the smallest. With "0.0#", 2.5 is first written "2.50" and then cut to
// "2.5", and 2 ends as "2.0". With "0.##", 2 goes from "2.00" to "2." and loses the point as well.
QString TBasePageFrame::formatFloat(const QString &pattern, double value)
{
    const qsizetype point = pattern.indexOf(u'.');
    const QString decimals = point < 0 ? QString() : pattern.mid(point + 1);
    const int shown = int(decimals.size());
    const int required = int(decimals.count(u'0'));
    const double scale = std::pow(10.0, shown);
    const double rounded = std::round(value * scale) / scale;    // halves away from zero
    // A small negative value such as -0.001 with two decimals rounds to minus zero, which equals
    // 0.0; using the literal keeps "-0.00" from appearing.
    QString text = QString::number(rounded == 0.0 ? 0.0 : rounded, 'f', shown);
    if (shown > required) {
        qsizetype end = text.size();
        // Stops at the required decimals even if more zeros follow to the left.
        while (end > text.size() - (shown - required) && text.at(end - 1) == u'0')
            --end;
        text.truncate(end);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

// Returns the result of the call, or OPERATION_REFUSED when there is no device or an operation is
// already running; in both cases call is not run.
int TBasePageFrame::runDeviceOperation(CqvnDeviceOperations *device,
                                       const std::function<int(CqvnDeviceOperations &)> &call)
{
    if (!device)
        return OPERATION_REFUSED;
    if (CDeviceOperationScope::isRunning()) {
        // A status text, not a box: clicks during a long operation leave nothing to close.
        sendMessage(CMainFormMessages::WM_STATUS_TEXT, STATUS_OPERATION_RUNNING,
                    CMainFormMessages::statusLParam(E_STATE_IDLE, true));
        return OPERATION_REFUSED;
    }
    // Lives until the function returns, also when call throws. A device call started meanwhile,
    // for instance from an event handler, therefore finds isRunning() true and is refused.
    const CDeviceOperationScope running;
    return call(*device);
}

// One scope covers the whole batch. The calls have to use the operations object they are handed:
// going through runDeviceOperation() again would be refused because of the scope this batch itself
// holds.
int TBasePageFrame::runDeviceBatch(CqvnDeviceOperations *device,
                                   const std::function<int(CqvnDeviceOperations &)> &calls)
{
    return runDeviceOperation(device, [&calls](CqvnDeviceOperations &operations) {
        return operations.runExclusive([&calls, &operations]() { return calls(operations); });
    });
}

// Neither opens a scope nor checks for one, so the announcement reaches the device object even
// while an operation is running.
void TBasePageFrame::announceDeviceBatch(CqvnDeviceOperations *device)
{
    if (device)
        device->announceExclusive();
}

int TBasePageFrame::sendDeviceCommand(CqvnDeviceOperations *device, quint8 index,
                                      QByteArrayView data)
{
    // The lambda copies the view, not its bytes, so the caller's buffer has to stay alive during
    // the call.
    return runDeviceOperation(device, [index, data](CqvnDeviceOperations &operations) {
        return operations.setDeviceData(index, data);
    });
}

QString TBasePageFrame::deviceErrorText(CqvnDeviceOperations *device, unsigned code)
{
    // Stays empty when the operation is refused, so callers have to expect an empty text. The 0
    // returned below only satisfies the signature.
    QString text;
    (void)runDeviceOperation(device, [&text, code](CqvnDeviceOperations &operations) {
        text = operations.getErrorText(code);
        return 0;
    });
    return text;
}

// Asks without a scope, so it also answers during a running operation; without a device the
// identity is a default one.
sDeviceIdentity TBasePageFrame::connectedDevice(CqvnDeviceOperations *device)
{
    return device ? device->getDeviceIdentity() : sDeviceIdentity();
}

int TBasePageFrame::askConverterState(CqvnDeviceOperations *device)
{
    // Preset for the case that the question is refused: the caller then gets CONVERTER_CANCELLED.
    int state = CqvnDeviceOperations::CONVERTER_CANCELLED;
    (void)runDeviceOperation(device, [&state](CqvnDeviceOperations &operations) {
        state = operations.askForConverterState();
        return 0;
    });
    return state;
}

void TBasePageFrame::PanelFormTitleResize()
{
    // The button's position counts from the title, not from the page, hence the subtraction of the
    // title's x. With a page 600 wide, a button of 20, a gap of 5 and the title at 3, left is 572.
    const int left = width() - SPBtnHelp->width() - HELP_BUTTON_RIGHT_GAP
                     - PanelFormTitle->x();
    SPBtnHelp->move(left, HELP_BUTTON_TOP);
}

void TBasePageFrame::SPBtnHelpClick()
{
    // The user's next click then reaches the page as a WhatsThis event, which event() answers.
    QWhatsThis::enterWhatsThisMode();
}

bool TBasePageFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == PanelFormTitle && event->type() == QEvent::Resize)
        PanelFormTitleResize();
    // The resize is only observed; passing it on lets the title handle it as well.
    return QWidget::eventFilter(watched, event);
}

bool TBasePageFrame::event(QEvent *event)
{
    // The window's restore or minimising is no show or hide of the page: nothing of the page
    // changes with it, and its handlers run only when the program shows or hides it.
    if ((event->type() == QEvent::Show || event->type() == QEvent::Hide)
        && event->spontaneous())
        return true;
    // QueryWhatsThis only asks whether there is help at this point, so accepting or ignoring it is
    // the whole answer; WhatsThis also opens the popup.
    if (event->type() == QEvent::QueryWhatsThis || event->type() == QEvent::WhatsThis) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const int context = _helpContextOf(childAt(help->pos()));     // pos: on this page
        if (context == 0) {
            event->ignore();
            return false;
        }
        if (event->type() == QEvent::WhatsThis)
            CMainFormMessages::help(CMainFormMessages::HELP_CONTEXT_POPUP, context);
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

int TBasePageFrame::_helpContextOf(QWidget *control) const
{
    // childAt() gives null where no child lies. The ancestor check makes sure that the walk up the
    // parents ends at this page and not at a null parent.
    if (!control || !isAncestorOf(control))
        return 0;
    for (QWidget *widget = control; widget != this; widget = widget->parentWidget()) {
        const QVariant context = widget->property(HELP_CONTEXT_PROPERTY);
        // The nearest context wins, and a stored 0 ends the search as "no help", even if a
        // container further up has one. The page's own property is not read, as the loop stops
        // before it.
        if (context.isValid())
            return context.toInt();
    }
    return 0;
}
