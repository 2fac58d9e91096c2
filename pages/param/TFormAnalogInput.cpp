/*
 * Edits the three parameters of analog input 1 in number fields with fixed ranges. FormShow loads
 * the fields from the data set whenever the page is shown, and raises a stored maximum voltage
 * that is too low. In the other direction each field reports its changes to its own handler, which
 * shows an error or passes the value to _commit; the actual write goes through the virtual
 * _storeParameter. The data set is marked as modified by _commit after a write that succeeded. The
 * export reads the data set and not the fields.
 */
#include "TFormAnalogInput.h"

#include "CUnmarkedRefill.h"

#include "TKQIntEdit.h"
#include "TKQRealEdit.h"

#include "CAdvData.h"
#include "CCustomData.h"

#include "CEditValue.h"
#include "CUserLevel.h"

#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

namespace
{
constexpr int LANGUAGE_BYTE = 0xFF;

constexpr int BACK_PANEL_TAG = 2310;
constexpr int IMAGE_TAG = 2312;
constexpr int INPUT_LABEL_TAG = 2313;
constexpr int FUNCTION_LABEL_TAG = 2314;
constexpr int GROUP_TAG = 2320;
constexpr int FILTER_LABEL_TAG = 2321;
constexpr int EDIT_TAG = 2322;                   // the three edits share it
constexpr int FILTER_UNIT_TAG = 2323;
constexpr int SCALE_LABEL_TAG = 2324;
constexpr int SCALE_UNIT_TAG = 2327;
constexpr int MAX_VOLTAGE_LABEL_TAG = 2328;
constexpr int MAX_VOLTAGE_UNIT_TAG = 2330;

// The voltage field takes its limits as text. The lower one must stay equal to MAX_VOLTAGE_MIN,
// which FormShow uses for its correction; otherwise the corrected value could lie outside the
// range of the field.
constexpr const char *MAX_VOLTAGE_MIN_TEXT = "5";
constexpr const char *MAX_VOLTAGE_MAX_TEXT = "10";
// Two decimals, the same number as MAX_VOLTAGE_DIGITS gives the field, so page and export agree.
constexpr const char *MAX_VOLTAGE_PATTERN = "0.00";

// Texts of "ParamAnalog".
constexpr const char *SECTION_MAIN = "Main";
constexpr const char *SECTION_UNIT = "Unit";
constexpr unsigned TEXT_TITLE = 0;
constexpr unsigned TEXT_INPUT = 1;
constexpr unsigned TEXT_FUNCTION = 2;
constexpr unsigned TEXT_FILTER = 3;
constexpr unsigned TEXT_SCALE = 4;
constexpr unsigned TEXT_MAX_VOLTAGE = 5;
// The units are counted from 0 in their own section, apart from the caption indexes above.
constexpr unsigned UNIT_FILTER = 0;
constexpr unsigned UNIT_SCALE = 1;
constexpr unsigned UNIT_MAX_VOLTAGE = 2;

constexpr int PANEL_MARGIN = 12;
constexpr int PANEL_SPACING = 12;
constexpr int ROW_SPACING = 8;
constexpr int COLUMN_SPACING = 10;
constexpr const char *WIDEST_VALUE = "00000.00";     // sizes the edits

// Creates a label without text; the parent deletes it, and changeFormTextFile supplies the
// captions. The tag is the number under which CUserLevel knows the control.
QLabel *makeLabel(QWidget *parent, const char *name, int tag)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    CUserLevel::setTag(label, tag);
    return label;
}
} // namespace

TFormAnalogInput::TFormAnalogInput(QWidget *owner, CCustomData *data)
    : TBaseFormParam(owner)
    , m_data(data)
{
    setObjectName(QStringLiteral("FormAnalogInput"));
    CUserLevel::setTag(this, FORM_TAG);
    // Everything below works on the controls created here, so this call has to stay ahead of the
    // texts, ranges and connections.
    _buildControls();
    changeFormTextFile(LANGUAGE_OF_OPTIONS);
    EditIn1Filt->SetMaxRange(FILTER_MAX_MS);
    EditIn1Filt->SetMinRange(FILTER_MIN_MS);
    EditIn1Alterate->SetMaxRange(SCALE_MAX_MV);
    EditIn1Alterate->SetMinRange(SCALE_MIN_MV);
    EditIn1Vmax->SetDigits(MAX_VOLTAGE_DIGITS);
    EditIn1Vmax->SetMinRange(QString::fromLatin1(MAX_VOLTAGE_MIN_TEXT));
    EditIn1Vmax->SetMaxRange(QString::fromLatin1(MAX_VOLTAGE_MAX_TEXT));
    // Connected after the ranges are set, so no signal sent while the fields are being prepared
    // can reach the handlers and write to the data set.
    _connectEdits();
    setBackPanel(BackPanel);
    // The label is visible only if the picture was loaded; otherwise it is hidden and leaves its
    // room to the fields.
    ImageWDU->setVisible(loadIOPicture(ImageWDU, QString::fromLatin1(PICTURE_FILE)));
}

TFormAnalogInput::~TFormAnalogInput() = default;

void TFormAnalogInput::_buildControls()
{
    BackPanel = addBackPanel(BACK_PANEL_TAG);

    auto *back = new QHBoxLayout(BackPanel);
    back->setContentsMargins(PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN);
    back->setSpacing(PANEL_SPACING);
    ImageWDU = makeLabel(BackPanel, "ImageWDU", IMAGE_TAG);
    ImageWDU->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    back->addWidget(ImageWDU, 0, Qt::AlignTop);

    auto *input = new QVBoxLayout;
    input->setSpacing(ROW_SPACING);
    back->addLayout(input, 1);
    LabelIn1 = makeLabel(BackPanel, "LabelIn1", INPUT_LABEL_TAG);
    // A copy of the label's own font with the weight changed, so family and size stay those of the
    // page.
    QFont bold = LabelIn1->font();
    bold.setBold(true);
    LabelIn1->setFont(bold);
    input->addWidget(LabelIn1);
    LabelIn1Function = makeLabel(BackPanel, "LabelIn1Function", FUNCTION_LABEL_TAG);
    LabelIn1Function->setWordWrap(true);
    input->addWidget(LabelIn1Function);

    gbIn1 = new QGroupBox(BackPanel);
    gbIn1->setObjectName(QStringLiteral("gbIn1"));
    CUserLevel::setTag(gbIn1, GROUP_TAG);
    input->addWidget(gbIn1);
    // Takes the spare height below the group box, so the input's texts and fields stay together at
    // the top.
    input->addStretch(1);

    auto *rows = new QGridLayout(gbIn1);
    rows->setHorizontalSpacing(COLUMN_SPACING);
    rows->setVerticalSpacing(ROW_SPACING);
    rows->setColumnStretch(3, 1);                   // the rows keep to the left at any width
    // The width is measured in the font of the page and so grows with it; 2 * 10 = 20 pixels are
    // added for the frame and some air. All three fields get the same width and line up.
    const int editWidth = QFontMetrics(font()).horizontalAdvance(QString::fromLatin1(WIDEST_VALUE))
                          + 2 * COLUMN_SPACING;
    // Places one parameter as caption, field and unit in columns 0 to 2. The captures by reference
    // are fine because the lambda is used only inside this function.
    auto addRow = [&](int row, QLabel *caption, QLineEdit *edit, QLabel *unit) {
        caption->setWordWrap(true);
        edit->setFixedWidth(editWidth);
        CUserLevel::setTag(edit, EDIT_TAG);
        rows->addWidget(caption, row, 0);
        rows->addWidget(edit, row, 1);
        rows->addWidget(unit, row, 2);
    };
    EditIn1Filt = new TKQIntEdit(gbIn1);
    EditIn1Filt->setObjectName(QStringLiteral("EditIn1Filt"));
    LabelIn1Fil = makeLabel(gbIn1, "LabelIn1Fil", FILTER_LABEL_TAG);
    LabelIn1FilU = makeLabel(gbIn1, "LabelIn1FilU", FILTER_UNIT_TAG);
    addRow(0, LabelIn1Fil, EditIn1Filt, LabelIn1FilU);
    EditIn1Alterate = new TKQIntEdit(gbIn1);
    EditIn1Alterate->setObjectName(QStringLiteral("EditIn1Alterate"));
    LabelIn1Alterate1 = makeLabel(gbIn1, "LabelIn1Alterate1", SCALE_LABEL_TAG);
    LabelIn1ScaleU = makeLabel(gbIn1, "LabelIn1ScaleU", SCALE_UNIT_TAG);
    addRow(1, LabelIn1Alterate1, EditIn1Alterate, LabelIn1ScaleU);
    EditIn1Vmax = new TKQRealEdit(gbIn1);
    EditIn1Vmax->setObjectName(QStringLiteral("EditIn1Vmax"));
    LabelIn1Vmax = makeLabel(gbIn1, "LabelIn1Vmax", MAX_VOLTAGE_LABEL_TAG);
    LabelIn1VmaxU = makeLabel(gbIn1, "LabelIn1VmaxU", MAX_VOLTAGE_UNIT_TAG);
    addRow(2, LabelIn1Vmax, EditIn1Vmax, LabelIn1VmaxU);
}

void TFormAnalogInput::_connectEdits()
{
    connect(EditIn1Filt, &TKQIntEdit::OnValueChanged, this,
            &TFormAnalogInput::EditIn1FiltValueChanged);
    connect(EditIn1Alterate, &TKQIntEdit::OnValueChanged, this,
            &TFormAnalogInput::EditIn1AlterateValueChanged);
    connect(EditIn1Vmax, &TKQRealEdit::OnValueChanged, this,
            &TFormAnalogInput::EditIn1VmaxValueChanged);
    // Key presses in the voltage field also go to the handler of the base class; the two integer
    // fields have no such connection.
    connect(EditIn1Vmax, &TKQRealEdit::OnKeyPress, this, &TBaseFormParam::OnEditKeyPress);
}

int TFormAnalogInput::changeFormTextFile(EGLanguage language)
{
    // Leaves before the first label is touched, so a failed load keeps the texts already shown.
    if (getFormTextFile(QString::fromLatin1(TEXT_FILE), language) != 0)
        return 1;
    const QString main = QString::fromLatin1(SECTION_MAIN);
    const QString unit = QString::fromLatin1(SECTION_UNIT);
    PanelFormTitle->setText(getFormText(main, TEXT_TITLE));
    LabelIn1->setText(getFormText(main, TEXT_INPUT));
    LabelIn1Function->setText(getFormText(main, TEXT_FUNCTION));
    LabelIn1Fil->setText(getFormText(main, TEXT_FILTER));
    LabelIn1Alterate1->setText(getFormText(main, TEXT_SCALE));
    LabelIn1Vmax->setText(getFormText(main, TEXT_MAX_VOLTAGE));
    LabelIn1FilU->setText(getFormText(unit, UNIT_FILTER));
    LabelIn1ScaleU->setText(getFormText(unit, UNIT_SCALE));
    LabelIn1VmaxU->setText(getFormText(unit, UNIT_MAX_VOLTAGE));
    setHelpContext(EditIn1Filt, HELP_FILTER);
    setHelpContext(EditIn1Alterate, HELP_SCALE);
    setHelpContext(EditIn1Vmax, HELP_MAX_VOLTAGE);
    // The font is chosen by the language in the data set, which may differ from the language
    // argument; the default applies when there is no data set.
    const EGLanguage shown = m_data
        ? EGLanguage(m_data->getRntData(E_RNT_LANGUAGE).getInt() & LANGUAGE_BYTE)
        : LANGUAGE_OF_OPTIONS;
    setFontCharset(this, shown);
    return 0;
}

void TFormAnalogInput::showEvent(QShowEvent *event)
{
    // The fields are filled before the base class handles the event, so they already hold the
    // stored values at that point.
    FormShow();
    TBaseFormParam::showEvent(event);
}

void TFormAnalogInput::FormShow()
{
    if (!m_data)
        return;
    // Must be created before the first field is set and live to the end of the function, because
    // the SetValue calls and the correction below have to run within its lifetime.
    CUnmarkedRefill refill(m_data);             // marks only when the correction changes it
    EditIn1Filt->SetValue(m_data->getData(E_WDU_ADV_ANALOG_FILTER).getInt());
    EditIn1Alterate->SetValue(m_data->getData(E_WDU_ADV_ANALOG_SCALE).getInt());
    const double maxVoltage = m_data->getData(E_WDU_ADV_ANALOG_MAX_VOLTAGE).getNumber();
    // A stored 3.2 shows as 5.0 and is stored as 5.0, while exactly 5.0 takes the other branch and
    // causes no write. Only the lower limit is corrected here.
    if (maxVoltage < MAX_VOLTAGE_MIN) {
        EditIn1Vmax->SetValue(MAX_VOLTAGE_MIN);
        // The parameter is announced to the guard before it is written. The write goes straight to
        // _storeParameter and not through _commit, so this function does not call markModified
        // itself and leaves the marking to the guard.
        refill.watch(E_WDU_ADV_ANALOG_MAX_VOLTAGE);
        (void)_storeParameter(E_WDU_ADV_ANALOG_MAX_VOLTAGE, CEditValue(MAX_VOLTAGE_MIN));
    } else {
        EditIn1Vmax->SetValue(maxVoltage);
    }
}

void TFormAnalogInput::EditIn1FiltValueChanged(TKQIntEdit *sender, int value, IE_Error error)
{
    // A rejected entry is reported at the field it came from and never reaches the data set, which
    // keeps its previous value.
    if (error != IE_Error::NoError) {
        showEditError(sender, error);
        return;
    }
    _commit(E_WDU_ADV_ANALOG_FILTER, CEditValue(value));
}

void TFormAnalogInput::EditIn1AlterateValueChanged(TKQIntEdit *sender, int value, IE_Error error)
{
    if (error != IE_Error::NoError) {
        showEditError(sender, error);
        return;
    }
    _commit(E_WDU_ADV_ANALOG_SCALE, CEditValue(value));
}

void TFormAnalogInput::EditIn1VmaxValueChanged(TKQRealEdit *sender, double value, RE_Error error)
{
    // As with the integer fields, an error ends the handler before the write; only the error type
    // differs.
    if (error != RE_Error::NoError) {
        showEditError(sender, error);
        return;
    }
    _commit(E_WDU_ADV_ANALOG_MAX_VOLTAGE, CEditValue(value));
}

int TFormAnalogInput::_storeParameter(CWduData id, const CEditValue &value)
{
    // Needs a data set: both callers test m_data first, FormShow by leaving early and _commit in
    // its condition. A subclass can override this to replace the write, and its result then
    // decides whether _commit marks the set.
    return m_data->setData(id, value);
}

void TFormAnalogInput::_commit(CWduData id, const CEditValue &value)
{
    // The null test has to come first, since _storeParameter uses the pointer without a test. Any
    // result other than 0 leaves the data set unmarked.
    if (m_data && _storeParameter(id, value) == 0)
        markModified(m_data);
}

int TFormAnalogInput::getParamExportList(QStringList *list)
{
    // A missing data set fails the export too, before anything is appended to the list.
    if (!list || !m_data)
        return 1;
    // Captions and units are looked up in the loaded text file again instead of being taken from
    // the labels, and the values come from the data set, so the export does not depend on the page
    // having been shown.
    const QString main = QString::fromLatin1(SECTION_MAIN);
    const QString unit = QString::fromLatin1(SECTION_UNIT);
    *list << exportTitleLine(getFormText(main, TEXT_TITLE))
          << exportValueLine(getFormText(main, TEXT_FILTER),
                             QString::number(m_data->getData(E_WDU_ADV_ANALOG_FILTER).getInt()),
                             getFormText(unit, UNIT_FILTER))
          << exportValueLine(getFormText(main, TEXT_SCALE),
                             QString::number(m_data->getData(E_WDU_ADV_ANALOG_SCALE).getInt()),
                             getFormText(unit, UNIT_SCALE))
          << exportValueLine(
                 getFormText(main, TEXT_MAX_VOLTAGE),
                 formatFloat(QString::fromLatin1(MAX_VOLTAGE_PATTERN),
                             m_data->getData(E_WDU_ADV_ANALOG_MAX_VOLTAGE).getNumber()),
                 getFormText(unit, UNIT_MAX_VOLTAGE))
          << exportEmptyLine();
    return 0;
}
