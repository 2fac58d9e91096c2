/*
 * Shows and edits the settings of one digital-output function on one of three stacked pages:
 * threshold, sensitivity or level. The function given to the constructor drives everything: it
 * selects the page, the texts, the parameters read and written, and the rows exported. Control
 * runs once through building, page choice, texts and loading, in that order, because each step
 * works on what the one before it made. After that the edits only report range errors, and the
 * data set is written in one go when OK is clicked. The data set pointer may be null; the dialog
 * then shows its controls without stored values and OK just closes it.
 */
#include "TDlgDigitalIOForm.h"

#include "TBaseFormParam.h"

#include "TBasePageFrame.h"

#include "CCustomData.h"

#include "TKQComboBox.h"
#include "TKQIntEdit.h"
#include "TKQRealEdit.h"

#include "CBitOp.h"
#include "NReportList.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <iterator>

using namespace NSDataConst;

namespace
{
// Parameter numbers in the data set. They form two threshold and filter pairs, 60 with 61 and 62
// with 64, while 63 changes its meaning with the function: hysteresis, sensitivity or level index.
// A value written to 63 for one function is therefore also what the other functions using 63 will
// load.
constexpr CWduData E_WDU_LOAD_THRESHOLD = CWduData(60);        ///< function 1 and others
constexpr CWduData E_WDU_LOAD_FILTER_TIME = CWduData(61);
constexpr CWduData E_WDU_LOAD_THRESHOLD_2 = CWduData(62);      ///< functions 5 and 8
constexpr CWduData E_WDU_LOAD_SENSITIVITY = CWduData(63);      ///< also hysteresis and level
constexpr CWduData E_WDU_LOAD_FILTER_TIME_2 = CWduData(64);
// Position of the analog-input flag within E_WDU_CONFIG_WORD; the word's other bits must survive a
// write, see _writeConfigBit.
constexpr quint8 CONFIG_BIT_ANALOG_SENSITIVITY = 2;

constexpr int THRESHOLD_DIGITS = 1;
// The real edits take their limits as text, so these are strings while the integer limits below
// are plain numbers.
const QString PERCENT_MINIMUM = QStringLiteral("0.0");
const QString PERCENT_MAXIMUM = QStringLiteral("300.0");
constexpr int FILTER_TIME_MAXIMUM = 10000;
constexpr int HYSTERESIS_MAXIMUM = 100;
constexpr int EDIT_WIDTH = 70;
constexpr int HIGHEST_LEVEL = 8;                ///< the last item; there is no level 7

// Section names and text numbers for getFormText. They have to agree with the text file: a changed
// number still compiles but puts another text on the control.
const QString TEXT_FILE = QStringLiteral("Dialogs");
const QString MAIN = QStringLiteral("Main");
const QString DIGITAL = QStringLiteral("Digital");
const QString UNIT = QStringLiteral("Unit");
constexpr unsigned MAIN_CAPTION = 0;
constexpr unsigned MAIN_TITLE = 4;
constexpr unsigned MAIN_EXPORT_TITLE = 8;
constexpr unsigned DIGITAL_THRESHOLD = 0;
constexpr unsigned DIGITAL_FILTER_TIME = 1;
constexpr unsigned DIGITAL_THRESHOLD_HYSTERESIS = 2;
constexpr unsigned DIGITAL_SENSITIVITY = 3;
constexpr unsigned DIGITAL_PERCENT_OF = 4;
constexpr unsigned DIGITAL_HIGHEST = 5;
constexpr unsigned DIGITAL_LOWEST = 6;
constexpr unsigned DIGITAL_ANALOG_SENSITIVITY = 7;
constexpr unsigned DIGITAL_HYSTERESIS = 8;      ///< the sensitivity's text would name it wrongly
constexpr unsigned UNIT_PERCENT = 1;
constexpr unsigned UNIT_MILLISECONDS = 7;

// The functions that use the threshold page with working controls. The hysteresis function counts
// as one of them and merely adds a third row.
bool isThresholdFunction(EDigOutFunc function)
{
    return function == E_DIG_OUT_LOAD_THRESHOLD || function == E_DIG_OUT_LOAD_HYSTERESIS
           || function == E_DIG_OUT_LOAD_THRESHOLD_2;
}

// Decides whether the page is enabled at all. A new function with settings must be added here as
// well as to the switches below, or it gets the threshold page greyed out.
bool hasSettings(EDigOutFunc function)
{
    return isThresholdFunction(function) || function == E_DIG_OUT_LOAD_SENSITIVITY
           || function == E_DIG_OUT_LOAD_LEVEL;
}

/// The threshold and filter-time parameters of a threshold function (or one without settings).
CWduData thresholdId(EDigOutFunc function)
{
    return function == E_DIG_OUT_LOAD_HYSTERESIS || function == E_DIG_OUT_LOAD_THRESHOLD_2
               ? E_WDU_LOAD_THRESHOLD_2
               : E_WDU_LOAD_THRESHOLD;
}

// Must branch exactly as thresholdId does, so that a threshold and its filter time come from the
// same pair: 60 goes with 61, and 62 with 64.
CWduData filterTimeId(EDigOutFunc function)
{
    return function == E_DIG_OUT_LOAD_HYSTERESIS || function == E_DIG_OUT_LOAD_THRESHOLD_2
               ? E_WDU_LOAD_FILTER_TIME_2
               : E_WDU_LOAD_FILTER_TIME;
}

// Makes an edit for 0.0 to 300.0 percent with one decimal. The object name equals the member's
// name; the parent owns the edit.
TKQRealEdit *percentEdit(QWidget *parent, const char *name)
{
    auto *edit = new TKQRealEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->SetDigits(THRESHOLD_DIGITS);
    edit->SetMinRange(PERCENT_MINIMUM);
    edit->SetMaxRange(PERCENT_MAXIMUM);
    edit->setFixedWidth(EDIT_WIDTH);
    return edit;
}

// Makes a whole-number edit from 0 up to the given maximum; the lower bound is the same for filter
// times and hysteresis.
TKQIntEdit *integerEdit(QWidget *parent, const char *name, int maximum)
{
    auto *edit = new TKQIntEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->SetMinRange(0);
    edit->SetMaxRange(maximum);
    edit->setFixedWidth(EDIT_WIDTH);
    return edit;
}

/// One row of name, edit and unit.
void addRow(QGridLayout *grid, int row, QLabel *name, QWidget *edit, QLabel *unit)
{
    // The buddy link lets a shortcut letter in the name's text move the focus to the edit.
    name->setBuddy(edit);
    grid->addWidget(name, row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(unit, row, 2);
}

// Installs the grid on the page and lets column 2, the units, take the spare width, so names and
// edits stay close together on the left.
QGridLayout *pageGrid(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    grid->setColumnStretch(2, 1);
    return grid;
}

/// The number the edit shows, whether or not it lies in the edit's range.
double shownNumber(const TKQRealEdit &edit)
{
    // The conversion's result is ignored on purpose of display: the number is wanted even if the
    // range check would refuse it. The start value makes the outcome 0.0 should the conversion
    // leave the variable alone.
    double value = 0.0;
    (void)edit.convertStringToValue(edit.text(), value, ERoundType::Nearest);
    return value;
}

/// Writes the edit's value only when its text passes the edit's range.
void writeReal(CCustomData &data, CWduData id, const TKQRealEdit &edit)
{
    double value = 0.0;
    if (edit.GetValue(value) == RE_Error::NoError)
        (void)data.setData(id, CEditValue(value));
}

// The whole-number counterpart of writeReal. With a filter time limited to 10000, an entry of
// 10001 does not pass, so the stored parameter keeps its old value.
void writeInteger(CCustomData &data, CWduData id, const TKQIntEdit &edit)
{
    int value = 0;
    if (edit.GetValue(value) == IE_Error::NoError)
        (void)data.setData(id, CEditValue(value));
}
} // namespace

// The order of the calls matters. The controls must exist before the page is chosen and captioned,
// and the level list is refilled with its final texts before _loadData selects an item in it.
TDlgDigitalIOForm::TDlgDigitalIOForm(QWidget *owner, CCustomData *data, EDigOutFunc function)
    : TBaseParamDialog(owner)
    , m_data(data)
    , m_function(function)
{
    _buildControls();
    _choosePage();
    _changeTexte();
    _loadData();
}

TDlgDigitalIOForm::~TDlgDigitalIOForm() = default;

void TDlgDigitalIOForm::_buildControls()
{
    setMinimumHeight(MIN_FORM_HEIGHT);
    resize(CLIENT_WIDTH, MIN_FORM_HEIGHT);
    LabelTitle->setText(QStringLiteral("Load message..."));

    auto *client = new QVBoxLayout(ClientArea);
    // Has to exist before the three page builders run, since each of them uses it as the parent of
    // its page.
    PageControl = new QStackedWidget(ClientArea);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    TabSheet1 = _buildThresholdPage();
    TabSheet2 = _buildLevelPage();
    TSLoadMsgSw = _buildSensitivityPage();
    // The order here carries no meaning, because _choosePage selects a page by its pointer and not
    // by its index.
    for (QWidget *page : {TabSheet1, TabSheet2, TSLoadMsgSw})
        PageControl->addWidget(page);
    client->addWidget(PageControl);

    // The two percent edits share their handlers, and so do the two filter-time edits; the
    // handlers tell them apart by the sender argument. All controls are created by now, so no
    // connection is made on a null pointer.
    connect(ELoadThresh, &TKQRealEdit::OnKeyPress, this, &TDlgDigitalIOForm::ELoadThreshKeyPress);
    connect(ESensitivity, &TKQRealEdit::OnKeyPress, this,
            &TDlgDigitalIOForm::ELoadThreshKeyPress);
    connect(ELoadThresh, &TKQRealEdit::OnValueChanged, this,
            &TDlgDigitalIOForm::ELoadThreshValueChanged);
    connect(ESensitivity, &TKQRealEdit::OnValueChanged, this,
            &TDlgDigitalIOForm::ELoadThreshValueChanged);
    connect(EFilterTime, &TKQIntEdit::OnValueChanged, this,
            &TDlgDigitalIOForm::EFilterTimeValueChanged);
    connect(EFilterTime2, &TKQIntEdit::OnValueChanged, this,
            &TDlgDigitalIOForm::EFilterTimeValueChanged);
    connect(EHysteresis, &TKQIntEdit::OnValueChanged, this,
            &TDlgDigitalIOForm::EHysteresisValueChanged);
    // The clicked signal comes from the user's click and not from setChecked, so _loadData has to
    // call the handler itself after setting the box.
    connect(CBSensitivityAnalog, &QCheckBox::clicked, this,
            &TDlgDigitalIOForm::CBSensitivityAnalogClick);
    connect(BtnOk, &QPushButton::clicked, this, &TDlgDigitalIOForm::BtnOkClick);
}

// Builds the page shared by the threshold functions. The English texts are defaults that stay on
// screen if the text file cannot be loaded.
QWidget *TDlgDigitalIOForm::_buildThresholdPage()
{
    auto *page = new QWidget(PageControl);
    page->setObjectName(QStringLiteral("TabSheet1"));
    const QString percent = QStringLiteral("%");
    LLoadThreshN = _createLabel(page, "LLoadThreshN", QStringLiteral("Load threshold"));
    ELoadThresh = percentEdit(page, "ELoadThresh");
    LLoadThreshU = _createLabel(page, "LLoadThreshU", percent);
    LFilterTimeN = _createLabel(page, "LFilterTimeN", QStringLiteral("Filter time"));
    EFilterTime = integerEdit(page, "EFilterTime", FILTER_TIME_MAXIMUM);
    LFilterTimeU = _createLabel(page, "LFilterTimeU", QStringLiteral("ms"));
    LHysteresisN = _createLabel(page, "LHysteresisN", QStringLiteral("Hysteresis"));
    EHysteresis = integerEdit(page, "EHysteresis", HYSTERESIS_MAXIMUM);
    LHysteresisU = _createLabel(page, "LHysteresisU", percent);
    QGridLayout *grid = pageGrid(page);
    addRow(grid, 0, LLoadThreshN, ELoadThresh, LLoadThreshU);
    addRow(grid, 1, LFilterTimeN, EFilterTime, LFilterTimeU);
    addRow(grid, 2, LHysteresisN, EHysteresis, LHysteresisU);
    // The empty row 3 takes the spare height and keeps the three rows at the top.
    grid->setRowStretch(3, 1);
    // The hysteresis row starts hidden; _choosePage shows it for the one function that uses it.
    for (QWidget *control : {static_cast<QWidget *>(LHysteresisN),
                             static_cast<QWidget *>(EHysteresis),
                             static_cast<QWidget *>(LHysteresisU)})
        control->hide();
    return page;
}

// Builds the page with the level list. The list gets its bare numbers here, and _changeTexte fills
// it again once the words for the lowest and highest level are known.
QWidget *TDlgDigitalIOForm::_buildLevelPage()
{
    auto *page = new QWidget(PageControl);
    page->setObjectName(QStringLiteral("TabSheet2"));
    LabelSensN = _createLabel(page, "LabelSensN", QStringLiteral("Sensitivity"));
    CBoxSens = new TKQComboBox(page);
    CBoxSens->setObjectName(QStringLiteral("CBoxSens"));
    _fillLevels(QString(), QString());
    QGridLayout *grid = pageGrid(page);
    LabelSensN->setBuddy(CBoxSens);
    grid->addWidget(LabelSensN, 0, 0);
    grid->addWidget(CBoxSens, 0, 1, 1, 2);
    grid->setRowStretch(1, 1);
    return page;
}

// Builds the page for a sensitivity with its own filter time. Its edits are separate from those of
// the threshold page, as both pages exist at the same time whichever function is chosen.
QWidget *TDlgDigitalIOForm::_buildSensitivityPage()
{
    auto *page = new QWidget(PageControl);
    page->setObjectName(QStringLiteral("TSLoadMsgSw"));
    CBSensitivityAnalog = new QCheckBox(QStringLiteral("Sensitivity through the analog input"),
                                        page);
    CBSensitivityAnalog->setObjectName(QStringLiteral("CBSensitivityAnalog"));
    LSensitivityN = _createLabel(page, "LSensitivityN", QStringLiteral("Sensitivity"));
    ESensitivity = percentEdit(page, "ESensitivity");
    LSensitivityU = _createLabel(page, "LSensitivityU", QStringLiteral("%"));
    LFilterTime2N = _createLabel(page, "LFilterTime2N", QStringLiteral("Filter time"));
    EFilterTime2 = integerEdit(page, "EFilterTime2", FILTER_TIME_MAXIMUM);
    LFilterTime2U = _createLabel(page, "LFilterTime2U", QStringLiteral("ms"));
    QGridLayout *grid = pageGrid(page);
    grid->addWidget(CBSensitivityAnalog, 0, 0, 1, 3);
    addRow(grid, 1, LSensitivityN, ESensitivity, LSensitivityU);
    addRow(grid, 2, LFilterTime2N, EFilterTime2, LFilterTime2U);
    grid->setRowStretch(3, 1);
    return page;
}

// Brings the function's page to the front. A function without settings falls into the default
// branch and gets the threshold page disabled, so the dialog still has something to show.
void TDlgDigitalIOForm::_choosePage()
{
    switch (m_function) {
    case E_DIG_OUT_LOAD_SENSITIVITY:
        PageControl->setCurrentWidget(TSLoadMsgSw);
        break;
    case E_DIG_OUT_LOAD_LEVEL:
        PageControl->setCurrentWidget(TabSheet2);
        break;
    default:
        PageControl->setCurrentWidget(TabSheet1);
        PageControl->setEnabled(hasSettings(m_function));
        break;
    }
    // Set in both directions, so the row's state depends on the function alone and not on what the
    // page builder left.
    const bool hysteresis = m_function == E_DIG_OUT_LOAD_HYSTERESIS;
    LHysteresisN->setVisible(hysteresis);
    EHysteresis->setVisible(hysteresis);
    LHysteresisU->setVisible(hysteresis);
}

// Replaces the default captions by those of the text file, and only for the controls the current
// function shows, apart from the filter-time texts, which are set on both pages. The file must be
// loaded first, because getFormText reads from it.
void TDlgDigitalIOForm::_changeTexte()
{
    if (getFormTextFile(TEXT_FILE) != 0)
        return;                                     // the designed captions stay
    setWindowTitle(getFormText(MAIN, MAIN_CAPTION));
    LabelTitle->setText(getFormText(MAIN, MAIN_TITLE));
    // The unit is put together from two texts, the percent sign's and the words telling what it is
    // a percentage of.
    const QString percent = getFormText(UNIT, UNIT_PERCENT)
                            + getFormText(DIGITAL, DIGITAL_PERCENT_OF);
    const QString milliseconds = getFormText(UNIT, UNIT_MILLISECONDS);
    LFilterTimeN->setText(getFormText(DIGITAL, DIGITAL_FILTER_TIME));
    LFilterTime2N->setText(getFormText(DIGITAL, DIGITAL_FILTER_TIME));
    LFilterTimeU->setText(milliseconds);
    LFilterTime2U->setText(milliseconds);
    switch (m_function) {
    // This function names its first row differently from the plain thresholds, so it needs its own
    // branch even though it shares their page.
    case E_DIG_OUT_LOAD_HYSTERESIS:
        LLoadThreshN->setText(getFormText(DIGITAL, DIGITAL_THRESHOLD_HYSTERESIS));
        LHysteresisN->setText(getFormText(DIGITAL, DIGITAL_HYSTERESIS));
        LLoadThreshU->setText(percent);
        LHysteresisU->setText(percent);
        break;
    case E_DIG_OUT_LOAD_SENSITIVITY:
        CBSensitivityAnalog->setText(getFormText(DIGITAL, DIGITAL_ANALOG_SENSITIVITY));
        LSensitivityN->setText(getFormText(DIGITAL, DIGITAL_SENSITIVITY));
        LSensitivityU->setText(percent);
        break;
    case E_DIG_OUT_LOAD_LEVEL:
        LabelSensN->setText(getFormText(DIGITAL, DIGITAL_SENSITIVITY));
        _fillLevels(getFormText(DIGITAL, DIGITAL_LOWEST), getFormText(DIGITAL, DIGITAL_HIGHEST));
        break;
    default:
        LLoadThreshN->setText(getFormText(DIGITAL, DIGITAL_THRESHOLD));
        LLoadThreshU->setText(percent);
        break;
    }
    _showButtonTexts();
    if (m_data)
        setFontCharset(this, EGLanguage(m_data->getRntData(E_RNT_LANGUAGE).getInt()));
}

// Rebuilds the level list: the first and last items get a word appended, the others are bare
// numbers. The selection is read before the list is cleared and set again afterwards, so a refill
// keeps the chosen level; on the first call it is -1, meaning none.
void TDlgDigitalIOForm::_fillLevels(const QString &lowest, const QString &highest)
{
    const int selected = CBoxSens->currentIndex();
    CBoxSens->Clear();
    CBoxSens->AddValueString(QStringLiteral("1") + lowest);
    // Adds "2" to "6". Together with "1" before and "8" after it that makes LEVEL_ITEMS entries,
    // so the item index and the number shown differ: index 0 reads "1" and index 6 reads "8".
    for (int level = 2; level < LEVEL_ITEMS; ++level)
        CBoxSens->AddValueString(QString::number(level));
    CBoxSens->AddValueString(QString::number(HIGHEST_LEVEL) + highest);
    CBoxSens->setNewItemIndex(selected);
}

// Fills the controls from the data set. Cases that return have their page complete; cases that
// break, including the hysteresis one, go on to the threshold and filter time below the switch. A
// function's parameters here must match those written in BtnOkClick.
void TDlgDigitalIOForm::_loadData()
{
    if (!m_data)
        return;
    switch (m_function) {
    case E_DIG_OUT_LOAD_HYSTERESIS:
        // The hysteresis is kept in parameter 63, the one other functions use for sensitivity or
        // level.
        EHysteresis->SetValue(m_data->getData(E_WDU_LOAD_SENSITIVITY).getInt());
        break;
    case E_DIG_OUT_LOAD_SENSITIVITY: {
        const auto word = quint32(m_data->getData(E_WDU_CONFIG_WORD).getInt());
        CBSensitivityAnalog->setChecked(
            CBitOp::getU32BitVal(CONFIG_BIT_ANALOG_SENSITIVITY, word) == 1);
        CBSensitivityAnalogClick();                 // a ticked box shows 0, not parameter 63
        EFilterTime2->SetValue(m_data->getData(E_WDU_LOAD_FILTER_TIME_2).getInt());
        return;
    }
    case E_DIG_OUT_LOAD_LEVEL: {
        const int level = m_data->getData(E_WDU_LOAD_SENSITIVITY).getInt();
        // An index outside 0 to 6 selects nothing. A stored 7, for example, gives -1, and
        // BtnOkClick then leaves the parameter untouched instead of replacing it with a level
        // nobody chose.
        CBoxSens->setNewItemIndex(level >= 0 && level < LEVEL_ITEMS ? level : -1);
        return;
    }
    default:
        break;
    }
    ELoadThresh->SetValue(m_data->getData(thresholdId(m_function)).getNumber());
    EFilterTime->SetValue(m_data->getData(filterTimeId(m_function)).getInt());
}

// Writes the function's parameters and closes the dialog. Each value is checked by itself, so one
// refused entry does not hold back the others, and the dialog closes in either case.
void TDlgDigitalIOForm::BtnOkClick()
{
    if (m_data) {
        switch (m_function) {
        case E_DIG_OUT_LOAD_SENSITIVITY: {
            _writeConfigBit();
            // The edit accepts one decimal, but parameter 63 receives a whole number: the cast
            // drops the fraction, so 12.7 is stored as 12. With the analog box ticked the edit
            // holds 0, and that 0 is what gets written.
            double sensitivity = 0.0;
            if (ESensitivity->GetValue(sensitivity) == RE_Error::NoError)
                (void)m_data->setData(E_WDU_LOAD_SENSITIVITY, CEditValue(int(sensitivity)));
            writeInteger(*m_data, E_WDU_LOAD_FILTER_TIME_2, *EFilterTime2);
            break;
        }
        case E_DIG_OUT_LOAD_LEVEL:
            if (CBoxSens->currentIndex() >= 0)      // no level chosen: 63 stays as stored
                (void)m_data->setData(E_WDU_LOAD_SENSITIVITY,
                                      CEditValue(CBoxSens->currentIndex()));
            break;
        default:
            writeReal(*m_data, thresholdId(m_function), *ELoadThresh);
            writeInteger(*m_data, filterTimeId(m_function), *EFilterTime);
            // Only this function owns the third row; for the other threshold functions the hidden
            // edit must not reach parameter 63.
            if (m_function == E_DIG_OUT_LOAD_HYSTERESIS)
                writeInteger(*m_data, E_WDU_LOAD_SENSITIVITY, *EHysteresis);
            break;
        }
        // Runs on every OK with a data set, whether or not a value differs from the stored one.
        TBaseFormParam::markModified(m_data);
    }
    accept();
}

// Changes the one flag and hands the rest of the word back as it was read. Needs a data set;
// BtnOkClick checks that before calling.
void TDlgDigitalIOForm::_writeConfigBit()
{
    const auto stored = quint32(m_data->getData(E_WDU_CONFIG_WORD).getInt());
    quint32 word = stored;
    (void)CBitOp::setU32BitVal(CONFIG_BIT_ANALOG_SENSITIVITY,
                               CBSensitivityAnalog->isChecked() ? 1 : 0, word);
    // Writes only if the flag really changed, so an unchanged box causes no write to the word.
    if (word != stored)
        (void)m_data->setData(E_WDU_CONFIG_WORD, CEditValue(qint32(word)));
}

// Passes the key on to the base dialog's handler. The key goes by reference, so a change made
// there reaches the edit.
void TDlgDigitalIOForm::ELoadThreshKeyPress(QObject *sender, QChar &key)
{
    OnKeyPress(sender, key);
}

// Reports the state of whichever percent edit sent the signal; the value itself is not needed, as
// it is read again on OK.
void TDlgDigitalIOForm::ELoadThreshValueChanged(TKQRealEdit *sender, double, RE_Error error)
{
    if (sender)
        showEditError(*sender, error);
}

// Serves the filter-time edits of both pages, with the sender telling which of them to mark.
void TDlgDigitalIOForm::EFilterTimeValueChanged(TKQIntEdit *sender, int, IE_Error error)
{
    if (sender)
        showEditError(*sender, error);
}

void TDlgDigitalIOForm::EHysteresisValueChanged(TKQIntEdit *sender, int, IE_Error error)
{
    if (sender)
        showEditError(*sender, error);
}

// Runs on a click and also from _loadData. Unticking the box loads the stored sensitivity again,
// so a number typed before ticking it is not brought back.
void TDlgDigitalIOForm::CBSensitivityAnalogClick()
{
    const bool analog = CBSensitivityAnalog->isChecked();
    ESensitivity->setEnabled(!analog);
    ESensitivity->SetValue(analog || !m_data
                               ? 0.0
                               : m_data->getData(E_WDU_LOAD_SENSITIVITY).getNumber());
}

// Exports what the controls show, not what the data set holds, so entries not yet confirmed by OK
// are included. The labels supply the names and units, which makes the rows follow the loaded
// language.
int TDlgDigitalIOForm::getParamExportList(QStringList *list) const
{
    if (!list)
        return 1;
    list->append(getFormText(MAIN, MAIN_EXPORT_TITLE) + u'=' + NReportList::TABLE_0);
    // Joins value and unit into one text line. The unit may be null, as for the level, whose list
    // text already says everything.
    const auto row = [list](const QLabel *name, const QString &value, const QLabel *unit) {
        list->append(TBasePageFrame::exportTextLine(name->text(),
                                                    value + (unit ? unit->text() : QString())));
    };
    switch (m_function) {
    case E_DIG_OUT_LOAD_THRESHOLD:
    case E_DIG_OUT_LOAD_HYSTERESIS:
    case E_DIG_OUT_LOAD_THRESHOLD_2:
        // Uses shownNumber rather than GetValue, so an entry outside the range is exported as it
        // stands on the screen.
        row(LLoadThreshN, TBasePageFrame::formatFloat(QStringLiteral("0.0"),
                                                      shownNumber(*ELoadThresh)),
            LLoadThreshU);
        row(LFilterTimeN, EFilterTime->text(), LFilterTimeU);
        if (m_function == E_DIG_OUT_LOAD_HYSTERESIS)
            row(LHysteresisN, EHysteresis->text(), LHysteresisU);
        break;
    case E_DIG_OUT_LOAD_SENSITIVITY:
        // The sensitivity is formatted without decimals, in line with the whole number that
        // parameter 63 holds.
        row(LSensitivityN, TBasePageFrame::formatFloat(QStringLiteral("0"),
                                                       shownNumber(*ESensitivity)),
            LSensitivityU);
        row(LFilterTime2N, EFilterTime2->text(), LFilterTime2U);
        break;
    case E_DIG_OUT_LOAD_LEVEL:
        row(LabelSensN, CBoxSens->currentText(), nullptr);
        break;
    default:
        return 1;
    }
    list->append(TBasePageFrame::exportEmptyLine());
    return 0;
}
