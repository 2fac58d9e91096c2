/*
 * Shows and edits a single bit of the configuration word through a drop-down list with one item
 * for each state of the bit. The data set holds the value and the page keeps no copy: FormShow
 * reads the word and selects the matching item, and a choice in the list runs
 * CBControllerOffChange, which reads the word again, replaces the bit and writes the word back.
 * Captions and item texts come from the text file, so changeFormTextFile also rebuilds the list.
 * The export refreshes the list first and then takes its text from there.
 */
#include "TDriveBehaviourForm.h"

#include "TKQComboBox.h"

#include "CAdvData.h"
#include "CCustomData.h"

#include "CBitOp.h"
#include "CEditValue.h"
#include "CUserLevel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

namespace
{
// Keeps the low byte of the run-time language value before it is cast to EGLanguage; 0x0102 would
// give 2.
constexpr int LANGUAGE_BYTE = 0xFF;
constexpr int BACK_PANEL_TAG = 2210;

// Texts of "ParamDriveBehavior".
constexpr const char *SECTION_MAIN = "Main";
constexpr const char *SECTION_MODES = "SelectableShutdownMode";
constexpr unsigned TEXT_TITLE = 0;
constexpr unsigned TEXT_SUBTITLE = 1;
constexpr unsigned TEXT_CONTROLLER_OFF = 2;
// Number of texts read from the modes section, indexes 0 and 1: one for each state of the bit.
constexpr unsigned MODE_TEXTS = 2;

// Item values of the list.
constexpr int VALUE_BIT_CLEAR = 0;
constexpr int VALUE_BIT_SET = 1;

constexpr int PAGE_MARGIN = 8;
constexpr int CONTENT_MARGIN = 12;
constexpr int COLUMN_SPACING = 10;
constexpr int TITLE_PADDING = 3;
} // namespace

TDriveBehaviourForm::TDriveBehaviourForm(QWidget *owner, CCustomData *data)
    : TBaseFormParam(owner)
    , m_data(data)
{
    setObjectName(QStringLiteral("DriveBehaviourForm"));
    // The controls must exist before changeFormTextFile, which sets texts on them without testing
    // the pointers.
    _buildControls();
    changeFormTextFile(LANGUAGE_OF_OPTIONS);
    setBackPanel(BackPanelTop);
    setSectionTitle(PanelSubTitle1);
    // Connected last, so filling the list during construction cannot reach CBControllerOffChange
    // and write to the data set.
    connect(CBControllerOff, &TKQComboBox::OnChange, this,
            [this](TKQComboBox *) { CBControllerOffChange(); });
}

TDriveBehaviourForm::~TDriveBehaviourForm() = default;

void TDriveBehaviourForm::_buildControls()
{
    auto *background = new QVBoxLayout(PanelBackGround);
    background->setContentsMargins(PAGE_MARGIN, PAGE_MARGIN, PAGE_MARGIN, PAGE_MARGIN);
    BackPanelTop = new QFrame(PanelBackGround);
    BackPanelTop->setObjectName(QStringLiteral("BackPanelTop"));
    CUserLevel::setTag(BackPanelTop, BACK_PANEL_TAG);
    background->addWidget(BackPanelTop);
    // The stretch takes the spare height and keeps the panel at the top of the page.
    background->addStretch(1);

    auto *panel = new QVBoxLayout(BackPanelTop);
    panel->setContentsMargins(0, 0, 0, CONTENT_MARGIN);
    panel->setSpacing(CONTENT_MARGIN);
    PanelSubTitle1 = new QLabel(BackPanelTop);
    PanelSubTitle1->setObjectName(QStringLiteral("PanelSubTitle1"));
    PanelSubTitle1->setContentsMargins(TITLE_PADDING, TITLE_PADDING, TITLE_PADDING,
                                       TITLE_PADDING);
    panel->addWidget(PanelSubTitle1);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(CONTENT_MARGIN, 0, CONTENT_MARGIN, 0);
    row->setSpacing(COLUMN_SPACING);
    panel->addLayout(row);
    LabelControllerOff = new QLabel(BackPanelTop);
    LabelControllerOff->setObjectName(QStringLiteral("LabelControllerOff"));
    LabelControllerOff->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelControllerOff->setWordWrap(true);
    row->addWidget(LabelControllerOff, 1);
    CBControllerOff = new TKQComboBox(BackPanelTop);
    CBControllerOff->setObjectName(QStringLiteral("CBControllerOff"));
    CBControllerOff->setFocusPolicy(Qt::ClickFocus);      // not a tab stop
    CBControllerOff->SetAlwaysShowComment(true);
    CBControllerOff->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    row->addWidget(CBControllerOff, 1);
}

int TDriveBehaviourForm::changeFormTextFile(EGLanguage language)
{
    if (getFormTextFile(QString::fromLatin1(TEXT_FILE), language) != 0)
        return 1;
    const QString main = QString::fromLatin1(SECTION_MAIN);
    PanelFormTitle->setText(getFormText(main, TEXT_TITLE));
    PanelSubTitle1->setText(getFormText(main, TEXT_SUBTITLE));
    LabelControllerOff->setText(getFormText(main, TEXT_CONTROLLER_OFF));
    // Rebuilds the items in the new language and leaves the bit-clear item selected; selecting the
    // stored bit is the job of FormShow.
    _fillList();
    setHelpContext(CBControllerOff, HELP_CONTROLLER_OFF);
    // The font follows the language held in the data set, not the argument; without a data set the
    // default language stands in.
    const EGLanguage shown = m_data
        ? EGLanguage(m_data->getRntData(E_RNT_LANGUAGE).getInt() & LANGUAGE_BYTE)
        : LANGUAGE_OF_OPTIONS;
    setFontCharset(this, shown);
    return 0;
}

void TDriveBehaviourForm::_fillList()
{
    const QString modes = QString::fromLatin1(SECTION_MODES);
    CBControllerOff->Clear();
    for (unsigned index = 0; index < MODE_TEXTS; ++index)
        CBControllerOff->AddValueString(getFormText(modes, index));
    (void)CBControllerOff->SetValue(VALUE_BIT_CLEAR);
}

void TDriveBehaviourForm::showEvent(QShowEvent *event)
{
    FormShow();
    TBaseFormParam::showEvent(event);
}

void TDriveBehaviourForm::FormShow()
{
    if (!m_data)
        return;
    const auto word = quint16(m_data->getData(E_WDU_CONFIG_WORD).getInt());
    // Starts at 0, so the page falls back to the bit-clear item if the call leaves it untouched.
    quint8 bit = 0;
    (void)CBitOp::getU16BitVal(CONTROLLER_OFF_BIT, word, bit);
    // An empty result from SetValue is taken as no matching item, and UNKNOWN_TEXT is shown in
    // place of an item text.
    if (CBControllerOff->SetValue(bit == 1 ? VALUE_BIT_SET : VALUE_BIT_CLEAR).isEmpty())
        CBControllerOff->setExternalText(QString::fromLatin1(UNKNOWN_TEXT));
}

void TDriveBehaviourForm::CBControllerOffChange()
{
    if (!m_data)
        return;
    // Any value other than VALUE_BIT_SET clears the bit, including the -1 that stays when the list
    // yields no value.
    int value = -1;
    (void)CBControllerOff->GetValueOfActualString(value);
    // The word is read afresh, so its other bits go back as they are stored at this moment.
    auto word = quint16(m_data->getData(E_WDU_CONFIG_WORD).getInt());
    (void)CBitOp::setU16BitVal(CONTROLLER_OFF_BIT, value == VALUE_BIT_SET ? 1 : 0, word);
    (void)m_data->setData(E_WDU_CONFIG_WORD, CEditValue(int(word)));
    markModified(m_data);
}

int TDriveBehaviourForm::getParamExportList(QStringList *list)
{
    if (!list)
        return 1;
    // Brings the list in line with the data set, so the page need not have been shown before an
    // export. Without a data set the list stays as it is.
    FormShow();
    const QString shown = CBControllerOff->showsExternalText() ? CBControllerOff->ExternalText()
                                                               : CBControllerOff->currentText();
    *list << exportTitleLine(PanelFormTitle->text())
          << exportTextLine(LabelControllerOff->text() + u':', shown);
    return 0;
}
