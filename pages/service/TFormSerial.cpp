/*
 * Reads a device's type, serial number, date, hardware and EPROM entries into fields, and writes
 * serial number and date back. Reading starts whenever the page is shown or on the reload button,
 * and runs only while the data set reports the device as online. Sending passes through
 * sendRefusal, then a security code prompt, then the device operation, and its outcome goes to the
 * main window as a status message. The date exists both as text and in a calendar; the text is
 * what gets sent, and dateOf is the one test of its validity. When reading fails, a marker text
 * fills the fields, and sendRefusal recognises it.
 */
#include "TFormSerial.h"

#include "CBusyCursor.h"
#include "NProductionData.h"

#include "CCustomData.h"
#include "CqvnDeviceOperations.h"
#include "NSDataConst.h"

#include "CMainFormMessages.h"

#include "CFormText.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <utility>

namespace
{
constexpr int RNT_ONLINE = 1;

constexpr int PANEL_MARGIN = 8;
constexpr int ROW_SPACING = 6;
constexpr int COLUMN_SPACING = 12;
constexpr int SECTION_TITLE_HEIGHT = 18;
constexpr int SECTION_TITLE_INDENT = 6;
constexpr int FIELD_MIN_WIDTH = 150;
constexpr int BUTTON_MIN_WIDTH = 90;

// Texts of section "SerialEditor".
constexpr unsigned TEXT_TITLE = 0;
constexpr unsigned TEXT_SERIAL = 1;
constexpr unsigned TEXT_TYPE = 2;
constexpr unsigned TEXT_DATE = 3;
constexpr unsigned TEXT_LATTICE = 4;
constexpr unsigned TEXT_EPROM = 5;
constexpr unsigned TEXT_SEND = 6;
constexpr unsigned TEXT_RELOAD = 7;

QString latin1(const char *text)
{
    return QString::fromLatin1(text);
}

QLabel *makeLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(latin1(name));
    return label;
}

QLabel *makeValue(QWidget *parent, const char *name)
{
    QLabel *value = makeLabel(parent, name);
    value->setMinimumWidth(FIELD_MIN_WIDTH);
    // Lets the user select and copy the value although the field cannot be edited.
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return value;
}

QLineEdit *makeEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(latin1(name));
    // The limit also cuts text set by code, not just typed text.
    edit->setMaxLength(maxLength);
    edit->setMinimumWidth(FIELD_MIN_WIDTH);
    return edit;
}

// The locale of a language of the texts; the option file's language by its text extension.
QLocale localeOf(EGLanguage language)
{
    if (language == LANGUAGE_OF_OPTIONS) {
        const QString extension = CFormText::languageExtension(LANGUAGE_OF_OPTIONS);
        // English is the fallback: it stays when the option file's extension matches none of the
        // three languages compared below.
        language = LANGUAGE_ENGLISH;
        for (const EGLanguage known : {LANGUAGE_GERMAN, LANGUAGE_JAPANESE, LANGUAGE_CHINESE}) {
            if (extension.compare(CFormText::languageExtension(known), Qt::CaseInsensitive) == 0)
                language = known;
        }
    }
    switch (language) {
    case LANGUAGE_GERMAN:
        return QLocale(QLocale::German, QLocale::Germany);
    case LANGUAGE_JAPANESE:
        return QLocale(QLocale::Japanese, QLocale::Japan);
    case LANGUAGE_CHINESE:
        return QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    default:
        return QLocale(QLocale::English, QLocale::UnitedKingdom);
    }
}

QPushButton *makeButton(QWidget *parent, const char *name)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(latin1(name));
    button->setMinimumWidth(BUTTON_MIN_WIDTH);
    return button;
}
} // namespace

TFormSerial::TFormSerial(QWidget *owner, CqvnDeviceOperations *device, CCustomData *data)
    : TBaseFormDev(owner)
    , m_device(device)
    , m_data(data)
{
    setObjectName(QStringLiteral("FormSerial"));
    // Comes first because the calls below use the labels, the calendar, PanelBack and
    // PanelBackTitle.
    _buildControls();
    changeFormTextFile(LANGUAGE_OF_OPTIONS);
    setBackPanel(PanelBack);
    setSectionTitle(PanelBackTitle);
}

TFormSerial::~TFormSerial() = default;

void TFormSerial::_buildControls()
{
    auto *background = new QVBoxLayout(PanelBackGround);
    PanelBack = new QFrame(PanelBackGround);
    PanelBack->setObjectName(QStringLiteral("PanelBack"));
    background->addWidget(PanelBack);

    auto *back = new QVBoxLayout(PanelBack);
    back->setContentsMargins(1, 1, 1, PANEL_MARGIN);
    back->setSpacing(ROW_SPACING);
    PanelBackTitle = makeLabel(PanelBack, "PanelBackTitle");
    PanelBackTitle->setFixedHeight(SECTION_TITLE_HEIGHT);
    PanelBackTitle->setIndent(SECTION_TITLE_INDENT);
    back->addWidget(PanelBackTitle);

    // the fields above the calendar: side by side they would not fit the page's least width
    auto *body = new QVBoxLayout;
    body->setContentsMargins(PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN, 0);
    body->setSpacing(ROW_SPACING * 2);
    back->addLayout(body, 1);

    auto *rows = new QGridLayout;
    rows->setHorizontalSpacing(COLUMN_SPACING);
    rows->setVerticalSpacing(ROW_SPACING);
    const auto addRow = [rows](QLabel *name, QWidget *field) {
        // The row count grows with each pair added, so every call lands beneath the earlier ones
        // and the order of the calls is the order on the page.
        const int row = rows->rowCount();
        rows->addWidget(name, row, 0);
        rows->addWidget(field, row, 1);
    };
    LTypeN = makeLabel(PanelBack, "LTypeN");
    LabelTypeV = makeValue(PanelBack, "LabelTypeV");
    addRow(LTypeN, LabelTypeV);
    EditSerialLabel = makeLabel(PanelBack, "EditSerialLabel");
    EditSerial = makeEdit(PanelBack, "EditSerial", NProductionData::SERIAL_MAX_LENGTH);
    EditSerialLabel->setBuddy(EditSerial);
    addRow(EditSerialLabel, EditSerial);
    LabelDate = makeLabel(PanelBack, "LabelDate");
    CalendarEdit = makeEdit(PanelBack, "CalendarEdit", DATE_MAX_LENGTH);
    LabelDate->setBuddy(CalendarEdit);
    addRow(LabelDate, CalendarEdit);
    LabelLatticeN = makeLabel(PanelBack, "LabelLatticeN");
    LabelLatticeV = makeValue(PanelBack, "LabelLatticeV");
    addRow(LabelLatticeN, LabelLatticeV);
    LabelEpromN = makeLabel(PanelBack, "LabelEpromN");
    LabelEpromV = makeValue(PanelBack, "LabelEpromV");
    addRow(LabelEpromN, LabelEpromV);
    // Column 2 holds no widget; it takes up the spare width so that the name and field columns
    // stay together on the left.
    rows->setColumnStretch(2, 1);
    body->addLayout(rows);

    MonthCalendar = new QCalendarWidget(PanelBack);
    MonthCalendar->setObjectName(QStringLiteral("MonthCalendar"));
    MonthCalendar->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    MonthCalendar->setFirstDayOfWeek(Qt::Monday);     // the weeks of ISO week numbers
    MonthCalendar->setGridVisible(true);
    body->addWidget(MonthCalendar, 0, Qt::AlignLeft);
    body->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(PANEL_MARGIN, 0, PANEL_MARGIN, 0);
    buttons->addStretch(1);
    BtnReload = makeButton(PanelBack, "BtnReload");
    BtnSend = makeButton(PanelBack, "BtnSend");
    buttons->addWidget(BtnReload);
    buttons->addWidget(BtnSend);
    back->addLayout(buttons);

    // textChanged is also emitted when code sets a different text, so a date read from the device
    // moves the calendar in the same way as a typed one.
    connect(CalendarEdit, &QLineEdit::textChanged, this, &TFormSerial::CalendarEditChange);
    // activated comes from a double-click or the Enter key on a date. A plain selection does not
    // emit it, so browsing the calendar leaves the date text alone.
    connect(MonthCalendar, &QCalendarWidget::activated, this,
            &TFormSerial::MonthCalendarDblClick);
    connect(BtnReload, &QPushButton::clicked, this, &TFormSerial::BtnReloadClick);
    connect(BtnSend, &QPushButton::clicked, this, &TFormSerial::BtnSendClick);
}

void TFormSerial::setDialogRunner(FDialogRunner runner)
{
    // Kept for later: the runner is handed to the security code check each time production data
    // are about to be sent.
    m_runDialog = std::move(runner);
}

int TFormSerial::changeFormTextFile(EGLanguage language)
{
    // A failed load returns before texts or calendar locale change, so the two stay in the same
    // language.
    if (getFormTextFile(latin1(TEXT_FILE), language) != 0)
        return 1;
    _initTexte();
    // The locale supplies the calendar's month and day names. It does not affect the date text,
    // which is formatted and parsed in the C locale.
    MonthCalendar->setLocale(localeOf(language));
    MonthCalendar->setFirstDayOfWeek(Qt::Monday);     // a locale brings its own first day
    return 0;
}

QString TFormSerial::_text(unsigned index) const
{
    return getFormText(latin1(TEXT_SECTION), index);
}

void TFormSerial::_initTexte()
{
    const auto text = [this](unsigned index) { return _text(index); };
    PanelFormTitle->setText(text(TEXT_TITLE));
    PanelBackTitle->setText(text(TEXT_TITLE));
    EditSerialLabel->setText(text(TEXT_SERIAL));
    LTypeN->setText(text(TEXT_TYPE));
    LabelDate->setText(text(TEXT_DATE));
    LabelLatticeN->setText(text(TEXT_LATTICE));
    LabelEpromN->setText(text(TEXT_EPROM));
    BtnSend->setText(text(TEXT_SEND));
    BtnReload->setText(text(TEXT_RELOAD));
}

void TFormSerial::showEvent(QShowEvent *event)
{
    TBaseFormDev::showEvent(event);
    // Every show event reads again, so a serial number typed but not sent is replaced when the
    // page reappears.
    FormShow();
}

void TFormSerial::FormShow()
{
    _readProductionData();
}

void TFormSerial::BtnReloadClick()
{
    _readProductionData();
}

void TFormSerial::_readProductionData()
{
    // A missing data set counts as offline. The test comes before the device operation, so no
    // exchange is tried without a connection.
    if (!m_data || m_data->getRntData(E_RNT_ONLINE).getInt() != RNT_ONLINE) {
        _showInFields(latin1(OFFLINE_TEXT));
        return;
    }
    // Lives until the method returns and so spans the device call and the filling of the fields.
    const CBusyCursor busy;
    const int result = runDeviceOperation(
        m_device, [](CqvnDeviceOperations &device) { return device.getDeviceNumber(); });
    if (result != 0) {
        _showInFields(latin1(ERROR_TEXT));
        return;
    }
    // The operation above yields only a result code here; the values are fetched separately, and
    // only after it has succeeded.
    const sDeviceIdentity connected = connectedDevice(m_device);
    const QString dateText = connected.value(E_WDU_DEVICE_DATE).getText();
    // The text is shown before it is checked, so an unusable date from the device stays visible
    // next to the error markers. CalendarEditChange ignores such a text.
    CalendarEdit->setText(dateText);
    const QDate date = dateOf(dateText);
    if (!date.isValid()) {
        _showInFields(latin1(ERROR_TEXT));
        return;
    }
    // Needed although CalendarEditChange does the same: if the text read equals the text already
    // shown, textChanged is not emitted, and a day clicked in the calendar meanwhile would stay
    // selected.
    MonthCalendar->setSelectedDate(date);
    LabelTypeV->setText(connected.value(E_WDU_DEVICE_TYPE).getText());
    EditSerial->setText(connected.value(E_WDU_DEVICE_NUM).getText());
    LabelLatticeV->setText(connected.value(E_WDU_DEVICE_HWV).getText().trimmed());
    LabelEpromV->setText(connected.value(E_WDU_DEVICE_EPROM).getText());
}

// Leaves the date edit and the calendar as they are; only the four other fields take the marker.
void TFormSerial::_showInFields(const QString &text)
{
    LabelTypeV->setText(text);
    // The marker must fit SERIAL_MAX_LENGTH, since the edit cuts longer text and sendRefusal
    // compares the content with the full marker.
    EditSerial->setText(text);
    LabelLatticeV->setText(text);
    LabelEpromV->setText(text);
}

void TFormSerial::CalendarEditChange()
{
    const QDate date = dateOf(CalendarEdit->text());
    // While a date is being typed the text is mostly incomplete, and the calendar keeps its last
    // selection until a valid date appears. Selecting a date by code does not emit activated, so
    // nothing is written back into the edit.
    if (date.isValid())
        MonthCalendar->setSelectedDate(date);
}

void TFormSerial::MonthCalendarDblClick()
{
    // Setting the text triggers CalendarEditChange, which selects the date that is already
    // selected, so the chain ends there. The C locale keeps the text independent of the display
    // language.
    CalendarEdit->setText(QLocale::c().toString(MonthCalendar->selectedDate(),
                                                latin1(DATE_FORMAT)));
}

QDate TFormSerial::dateOf(const QString &text)
{
    const QString format = latin1(DATE_FORMAT);
    const QDate date = QLocale::c().toDate(text, format);
    // the parser takes one-digit days and months too; the block needs all eight digits
    if (!date.isValid() || QLocale::c().toString(date, format) != text)
        return {};
    return date;
}

QString TFormSerial::sendRefusal(const QString &serialNumber, const QString &dateText) const
{
    // Surrounding blanks do not count: a serial number of blanks alone is refused as empty, and
    // the length is measured on what remains.
    const QString serial = serialNumber.trimmed();
    // Tested first because a marker left by a failed read is ordinary text that could otherwise
    // pass the length check and be sent as a serial number.
    if (serial == latin1(OFFLINE_TEXT) || serial == latin1(ERROR_TEXT))
        return _text(TEXT_NO_SERIAL_READ);
    if (serial.isEmpty() || serial.size() > NProductionData::SERIAL_MAX_LENGTH)
        return _text(TEXT_SERIAL_LENGTH_WRONG);
    if (!dateOf(dateText).isValid())
        return _text(TEXT_DATE_WRONG);
    // An empty string means that sending is allowed; BtnSendClick shows any other text as a
    // warning.
    return {};
}

void TFormSerial::BtnSendClick()
{
    // The entries are checked before the security code is asked for, so nobody types a code for
    // data that would be refused anyway.
    const QString refusal = sendRefusal(EditSerial->text(), CalendarEdit->text());
    if (!refusal.isEmpty()) {
        showStdMessageWarning(refusal);
        return;
    }
    _sendProductionData();
}

void TFormSerial::_sendProductionData()
{
    // Only Granted leaves the switch and reaches the device. Cancelling ends without a message, a
    // denied code ends with a warning, and in both cases nothing is sent.
    switch (TSecurityCodeDialog::check(this, _text(TEXT_PROMPT_CAPTION), _text(TEXT_PROMPT),
                                       m_runDialog)) {
    case TSecurityCodeDialog::EResult::Cancelled:
        return;
    case TSecurityCodeDialog::EResult::Denied:
        showStdMessageWarning(_text(TEXT_ACCESS_DENIED));
        return;
    case TSecurityCodeDialog::EResult::Granted:
        break;
    }
    const QByteArray block = NProductionData::block(EditSerial->text(), CalendarEdit->text());
    // Separates a refusal, in which the operation is not called, from a device error, so that no
    // status message is sent for a transfer that did not take place.
    bool ran = false;
    const int result = runDeviceOperation(m_device, [&](CqvnDeviceOperations &device) {
        ran = true;
        return device.setDeviceData(NProductionData::COMMAND_INDEX, block);
    });
    if (!ran)
        return;     // refused: the base page has reported it
    // From here on the operation has run, so success and failure are both reported through the
    // status text, with a matching state, and not in a message box.
    const bool sent = result == 0;
    sendMessage(CMainFormMessages::WM_STATUS_TEXT, sent ? STATUS_SENT : STATUS_NOT_SENT,
                CMainFormMessages::statusLParam(sent ? E_STATE_SUCCESS : E_STATE_ERROR, true));
}
