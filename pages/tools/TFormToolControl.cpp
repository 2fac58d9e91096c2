/*
 * Shows the drive's command sources and active motor set in drop-down lists and writes the chosen
 * ones back on Apply. Each show event runs FormShow, which asks the device for its settings,
 * refills the lists and selects entries from the data model. A choice by the user only enables
 * Apply; BtnApplyClick then copies the list indexes into the data model and has the device
 * operations write them. Throughout, a list's index is the stored value itself, so the order of
 * the entries matters as much as their texts. _settings() pairs each parameter with its list and
 * drives connecting, showing and applying alike.
 */
#include "TFormToolControl.h"

#include "CAdvData.h"
#include "CCustomData.h"
#include "CEditValue.h"
#include "CqvnDeviceOperations.h"
#include "NSMD_UNI.h"

#include "CMainFormMessages.h"
#include "CUserLevel.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace
{
constexpr int FORM_TAG = 4000;
constexpr int BACK_PANEL_TAG = 4010;
constexpr int APPLY_TAG = 4016;

constexpr int HELP_BASE = 12000;
constexpr int HELP_REFERENCE = HELP_BASE + 2;
constexpr int HELP_MOTOR_LIST = HELP_BASE + 3;
constexpr int HELP_ENABLE = HELP_BASE + 4;
constexpr int HELP_START = HELP_BASE + 5;
constexpr int HELP_DIRECTION = HELP_BASE + 6;
constexpr int HELP_APPLY = HELP_BASE + 7;
constexpr int HELP_MOTOR_SELECT = HELP_BASE + 8;

// Texts of "ToolControl", section "Main".
const QString MAIN = QStringLiteral("Main");
constexpr unsigned TEXT_FORM_TITLE = 0;
constexpr unsigned TEXT_TITLE = 1;
constexpr unsigned TEXT_REFERENCE = 2;
constexpr unsigned TEXT_MOTOR_SELECT = 3;
constexpr unsigned TEXT_ENABLE = 4;
constexpr unsigned TEXT_START = 5;
constexpr unsigned TEXT_DIRECTION = 6;
constexpr unsigned TEXT_APPLY = 7;
constexpr unsigned TEXT_MOTOR_LIST = 8;
constexpr unsigned TEXT_WRITE_FAILED = 9;

/// Logic codes whose drives know the further sources 2 and 3.
constexpr int FOUR_SOURCE_CODES[] = {NSDataConst::E_DEVICE_80_99, NSDataConst::E_DEVICE_81_10,
                                     NSDataConst::E_DEVICE_82_10};
// Appended in this order behind sources 0 and 1, so that list index, source value and text number
// in the source section stay equal.
constexpr unsigned FURTHER_SOURCES[] = {2, 3};

constexpr int PANEL_MARGIN = 12;
constexpr int ROW_SPACING = 8;
constexpr int COLUMN_SPACING = 16;
constexpr int LIST_MIN_WIDTH = 220;

// Returns the widget it has named, so that creating, naming and storing a control fit in one
// expression.
template <typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

bool hasFurtherSources(int logicCode)
{
    for (const int code : FOUR_SOURCE_CODES) {
        if (code == logicCode)
            return true;
    }
    return false;
}
} // namespace

TFormToolControl::TFormToolControl(QWidget *owner, CqvnDeviceOperations *device,
                                   CCustomData *data)
    : TBaseFormTool(owner)
    , m_device(device)
    , m_data(data)
{
    setObjectName(QStringLiteral("FormToolControl"));
    CUserLevel::setTag(this, FORM_TAG);
    // The controls must exist first: loading the texts writes into the labels, and _settings()
    // copies the list pointers as they are at the time of the call.
    _buildControls();
    (void)changeFormTextFile(LANGUAGE_OF_OPTIONS);
    BtnApply->setEnabled(false);
    setBackPanel(PanelBack);
    // QComboBox::activated fires for choices by the user only, not for setCurrentIndex, so filling
    // the lists in FormShow does not enable Apply. CBMotSel gets a second handler below, which
    // switches the motor list.
    for (const sSetting &setting : _settings())
        connect(setting.list, &QComboBox::activated, this, &TFormToolControl::_CBoxOnClick);
    connect(CBMotSel, &QComboBox::activated, this, &TFormToolControl::CBMotSelChange);
    connect(BtnApply, &QPushButton::clicked, this, &TFormToolControl::BtnApplyClick);
}

TFormToolControl::~TFormToolControl() = default;

// When the text file cannot be loaded it returns before any label is touched, so the texts shown
// so far remain.
int TFormToolControl::changeFormTextFile(EGLanguage language)
{
    if (getFormTextFile(QString::fromLatin1(TEXT_FILE), language) != 0)
        return 1;
    _initTexte();
    _setHelpContext();
    setFontCharset(this, m_data ? EGLanguage(m_data->getRntData(E_RNT_LANGUAGE).getInt())
                                : LANGUAGE_OF_OPTIONS);
    return 0;
}

// Because this runs on each show event, choices that were not applied are replaced by the data
// model's settings when the page appears again.
void TFormToolControl::showEvent(QShowEvent *event)
{
    FormShow();
    TBaseFormTool::showEvent(event);
}

void TFormToolControl::FormShow()
{
    // offline the data model's settings stand
    (void)runDeviceOperation(m_device, [](CqvnDeviceOperations &device) {
        return device.getWduCtrlSrc();
    });
    // The lists are refilled before anything is selected, since clearing them drops the selection
    // and the first entry added to an empty list becomes current.
    _fillSourceLists();
    _fillMotorList();
    for (const sSetting &setting : _settings()) {
        const int value = m_data ? m_data->getData(setting.id).getInt() : -1;
        // A value without an entry selects nothing instead of leaving the first entry current,
        // which Apply would write. For example, a stored 2 in a list of two sources gives index
        // -1, and Apply then leaves the parameter alone; in a list of four it selects the third
        // entry.
        setting.list->setCurrentIndex(value >= 0 && value < setting.list->count() ? value : -1);
    }
    // Called by hand because selecting by program does not raise activated; without it the motor
    // list would keep its earlier enabled state.
    CBMotSelChange();
}

void TFormToolControl::BtnApplyClick()
{
    // Any answer other than go on ends the Apply here, before the data model or the device has
    // been changed.
    const int converter = askConverterState(m_device);
    if (converter != CqvnDeviceOperations::CONVERTER_GO_ON) {
        sendMessage(CMainFormMessages::WM_STATUS_TEXT, STATUS_CONVERTER_ON,
                    CMainFormMessages::statusLParam(E_STATE_ERROR, true));
        return;
    }
    if (!m_data)
        return;
    for (const sSetting &setting : _settings()) {
        // no selection has no index to write: the parameter keeps its value
        if (setting.list->currentIndex() >= 0)
            (void)m_data->setData(setting.id, CEditValue(setting.list->currentIndex()));
    }
    // Read after the loop, so this sees the source just chosen, or the kept one if the list had no
    // selection. With the reference coming from outside, two zero bytes are sent as the speed
    // reference, a word of 0 and so 0 rpm, before the new sources are written.
    if (m_data->getData(E_WDU_ADV_SOURCE_SPEED_REFERENCE).getInt() == SOURCE_OUTSIDE) {
        (void)runDeviceOperation(m_device, [](CqvnDeviceOperations &device) {
            return device.setDeviceData(CMD_SPEED_REFERENCE, QByteArray(2, '\0'));
        });
    }
    const int written = runDeviceOperation(m_device, [](CqvnDeviceOperations &device) {
        return device.setWduCtrlSrc();
    });
    // After a failed write the button stays enabled, so the user can press Apply again; only a
    // successful write disables it.
    if (written != 0) {
        showStdMessageError(getFormText(MAIN, TEXT_WRITE_FAILED));
        return;
    }
    BtnApply->setEnabled(false);
    sendMessage(CMainFormMessages::WM_STATUS_TEXT, STATUS_SOURCES_APPLIED,
                CMainFormMessages::statusLParam(E_STATE_SUCCESS, true));
}

void TFormToolControl::_CBoxOnClick()
{
    BtnApply->setEnabled(true);
}

// No selection (index -1) disables the motor list too. Disabling only blocks the user: Apply still
// writes the motor list's current index.
void TFormToolControl::CBMotSelChange()
{
    CBMotLst->setEnabled(CBMotSel->currentIndex() == SOURCE_PROGRAM);
}

void TFormToolControl::_buildControls()
{
    auto *background = new QVBoxLayout(PanelBackGround);
    background->setContentsMargins(PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN);
    PanelBack = named(new QFrame(PanelBackGround), "PanelBack");
    CUserLevel::setTag(PanelBack, BACK_PANEL_TAG);
    background->addWidget(PanelBack);
    background->addStretch(1);

    auto *panel = new QVBoxLayout(PanelBack);
    panel->setContentsMargins(0, 0, 0, PANEL_MARGIN);
    PanelTitle = named(new QLabel(PanelBack), "PanelTitle");
    setSectionTitle(PanelTitle);
    panel->addWidget(PanelTitle);

    auto *rows = new QGridLayout;
    rows->setContentsMargins(PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN, 0);
    rows->setHorizontalSpacing(COLUMN_SPACING);
    rows->setVerticalSpacing(ROW_SPACING);
    rows->setColumnStretch(2, 1);
    panel->addLayout(rows);
    int row = 0;
    // Takes the label and list members by reference and fills them in, one grid row per call. The
    // calls below therefore fix the order on the page; columns 0 and 1 hold the controls and the
    // stretched column 2 takes the spare width.
    const auto addRow = [&](QLabel *&label, const char *labelName, QComboBox *&list,
                            const char *listName) {
        label = named(new QLabel(PanelBack), labelName);
        list = named(new QComboBox(PanelBack), listName);
        list->setEditable(false);               // drop-down only
        list->setMinimumWidth(LIST_MIN_WIDTH);
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        label->setBuddy(list);
        rows->addWidget(label, row, 0);
        rows->addWidget(list, row, 1);
        ++row;
    };
    addRow(LabelMotSel, "LabelMotSel", CBMotSel, "CBMotSel");
    addRow(LabelMotLst, "LabelMotLst", CBMotLst, "CBMotLst");
    addRow(LabelIne, "LabelIne", CBIne, "CBIne");
    addRow(LabelStart, "LabelStart", CBStart, "CBStart");
    addRow(LabelRev, "LabelRev", CBRev, "CBRev");
    addRow(LabelRef, "LabelRef", CBRef, "CBRef");

    Separator = named(new QFrame(PanelBack), "Separator");
    Separator->setFrameShape(QFrame::HLine);
    Separator->setFrameShadow(QFrame::Sunken);
    panel->addSpacing(ROW_SPACING);
    panel->addWidget(Separator);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(PANEL_MARGIN, ROW_SPACING, PANEL_MARGIN, 0);
    buttons->addStretch(1);
    BtnApply = named(new QPushButton(PanelBack), "BtnApply");
    CUserLevel::setTag(BtnApply, APPLY_TAG);
    buttons->addWidget(BtnApply);
    panel->addLayout(buttons);
}

// Sets the fixed texts only; the entries of the source lists are fetched in _fillSourceLists when
// the page is shown.
void TFormToolControl::_initTexte()
{
    PanelFormTitle->setText(getFormText(MAIN, TEXT_FORM_TITLE));
    PanelTitle->setText(getFormText(MAIN, TEXT_TITLE));
    LabelMotSel->setText(getFormText(MAIN, TEXT_MOTOR_SELECT));
    LabelMotLst->setText(getFormText(MAIN, TEXT_MOTOR_LIST));
    LabelIne->setText(getFormText(MAIN, TEXT_ENABLE));
    LabelStart->setText(getFormText(MAIN, TEXT_START));
    LabelRev->setText(getFormText(MAIN, TEXT_DIRECTION));
    LabelRef->setText(getFormText(MAIN, TEXT_REFERENCE));
    BtnApply->setText(getFormText(MAIN, TEXT_APPLY));
}

void TFormToolControl::_setHelpContext()
{
    setHelpContext(LabelRef, HELP_REFERENCE);
    setHelpContext(LabelMotLst, HELP_MOTOR_LIST);
    setHelpContext(LabelIne, HELP_ENABLE);
    setHelpContext(LabelStart, HELP_START);
    setHelpContext(LabelRev, HELP_DIRECTION);
    setHelpContext(BtnApply, HELP_APPLY);
    setHelpContext(LabelMotSel, HELP_MOTOR_SELECT);
}

void TFormToolControl::_fillSourceLists()
{
    const QString section = QString::fromLatin1(SOURCE_SECTION);
    const QString program = getFormText(section, SOURCE_PROGRAM);
    QStringList sources{getFormText(section, SOURCE_OUTSIDE), program};
    // The direction list is filled before the further sources are added, so it never offers 2 or
    // 3.
    CBRev->clear();
    CBRev->addItems(sources);
    const int logicCode = m_data ? m_data->getData(E_WDU_LOGIC_CODE).getInt() : 0;
    if (hasFurtherSources(logicCode)) {
        for (const unsigned source : FURTHER_SOURCES)
            sources << getFormText(section, source);
    }
    for (QComboBox *list : {CBMotSel, CBIne, CBStart, CBRef}) {
        list->clear();
        list->addItems(sources);
    }
    // the direction is never commanded by this program
    const int own = CBRev->findText(program, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    // Removing entry 1 leaves outside alone at index 0, so the remaining index still equals its
    // source value. A stored direction source of 1 then shows as no selection.
    if (own >= 0)
        CBRev->removeItem(own);
}

// Adds one entry for each set even without a data model, then with an empty text, so that the
// index is always the set number.
void TFormToolControl::_fillMotorList()
{
    CBMotLst->clear();
    for (int set = 0; set < NSDataConst::MOTOR_SETS; ++set)
        CBMotLst->addItem(m_data ? m_data->getUniData(NSMD_UNI::NAME, set).getText() : QString());
}

// A pair added here is connected, shown and written without further code, provided its list's
// indexes equal the parameter's values.
QList<TFormToolControl::sSetting> TFormToolControl::_settings() const
{
    return {{E_WDU_ADV_SOURCE_MOTOR_SELECT, CBMotSel}, {E_WDU_ADV_MOTOR_SET, CBMotLst},
            {E_WDU_ADV_SOURCE_ENABLE, CBIne},          {E_WDU_ADV_SOURCE_START, CBStart},
            {E_WDU_ADV_SOURCE_DIRECTION, CBRev},       {E_WDU_ADV_SOURCE_SPEED_REFERENCE, CBRef}};
}
