/*
 * Edits the speeds stored directly behind the configuration word. Each show loads them from the
 * data set and bounds them by the rated speed of motor set 0; an accepted edit goes straight back
 * through speedValueChanged. Speeds are counted from 1 in object names, captions and data ids but
 * from 0 in the control arrays, so crossing between them adds or takes one. The export reloads the
 * edits first and then reads the controls, not the data set.
 */
#include "TSpeedParamFrm.h"

#include "TKQIntEdit.h"

#include "CCustomData.h"

#include "CEditValue.h"
#include "CUserLevel.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

namespace
{
constexpr int LANGUAGE_BYTE = 0xFF;
constexpr int BACK_PANEL_TAG = 2310;
constexpr int MOTOR_SET_0 = 0;

// Texts of "ParamMotor".
constexpr const char *SECTION_MAIN = "Main";
constexpr const char *SECTION_UNIT = "Unit";
constexpr unsigned TEXT_TITLE = 7;
constexpr unsigned TEXT_SPEED = 8;
constexpr unsigned UNIT_SPEED = 14;

constexpr int PANEL_MARGIN = 12;
constexpr int ROW_SPACING = 8;
constexpr int COLUMN_SPACING = 10;
// Eleven characters, as many as the longest 32-bit value, -2147483648.
constexpr const char *WIDEST_VALUE = "-0000000000";     // sizes the edits

CWduData speedId(int n)
{
    // Speed n lies n places behind the configuration word, so n starts at 1; 0 would address the
    // word itself.
    return CWduData(E_WDU_CONFIG_WORD + n);
}
} // namespace

TSpeedParamFrm::TSpeedParamFrm(QWidget *owner, CCustomData *data)
    : TBaseFormParam(owner)
    , m_data(data)
{
    setObjectName(QStringLiteral("SpeedParamFrm"));
    _buildControls();
    changeFormTextFile(LANGUAGE_OF_OPTIONS);
    setBackPanel(BackPanel);
}

TSpeedParamFrm::~TSpeedParamFrm() = default;

void TSpeedParamFrm::_buildControls()
{
    BackPanel = addBackPanel(BACK_PANEL_TAG);

    auto *outer = new QVBoxLayout(BackPanel);
    outer->setContentsMargins(PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN);
    auto *rows = new QGridLayout;
    rows->setHorizontalSpacing(COLUMN_SPACING);
    rows->setVerticalSpacing(ROW_SPACING);
    rows->setColumnStretch(3, 1);                   // the rows keep to the left at any width
    outer->addLayout(rows);
    outer->addStretch(1);
    const int editWidth = QFontMetrics(font()).horizontalAdvance(QString::fromLatin1(WIDEST_VALUE))
                          + 2 * COLUMN_SPACING;
    for (int i = 0; i < SPEED_COUNT; ++i) {
        const int n = i + 1;
        auto *name = new QLabel(BackPanel);
        name->setObjectName(QStringLiteral("LSpeed%1N").arg(n));
        name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *edit = new TKQIntEdit(BackPanel);
        edit->setObjectName(QStringLiteral("Editi32Speed%1").arg(n));
        edit->setFixedWidth(editWidth);
        auto *unit = new QLabel(BackPanel);
        unit->setObjectName(QStringLiteral("LSpeed%1U").arg(n));
        rows->addWidget(name, i, 0);
        rows->addWidget(edit, i, 1);
        rows->addWidget(unit, i, 2);
        // n is captured by value, so each edit keeps its own number after the loop has moved on.
        connect(edit, &TKQIntEdit::OnValueChanged, this,
                [this, n](TKQIntEdit *, int value, IE_Error error) {
                    speedValueChanged(n, value, error);
                });
        m_names[i] = name;
        m_edits[i] = edit;
        m_units[i] = unit;
    }
}

int TSpeedParamFrm::changeFormTextFile(EGLanguage language)
{
    if (getFormTextFile(QString::fromLatin1(TEXT_FILE), language) != 0)
        return 1;
    const QString main = QString::fromLatin1(SECTION_MAIN);
    PanelFormTitle->setText(getFormText(main, TEXT_TITLE));
    const QString speed = getFormText(main, TEXT_SPEED);
    const QString unit = getFormText(QString::fromLatin1(SECTION_UNIT), UNIT_SPEED);
    for (int i = 0; i < SPEED_COUNT; ++i) {
        m_names[i]->setText(speed + QLatin1Char(' ') + QString::number(i + 1));
        m_units[i]->setText(unit);
    }
    const EGLanguage shown = m_data
        ? EGLanguage(m_data->getRntData(E_RNT_LANGUAGE).getInt() & LANGUAGE_BYTE)
        : LANGUAGE_OF_OPTIONS;
    setFontCharset(this, shown);
    // The texts have been handed to the labels by now, so the file can go.
    removeFormTextFile();
    return 0;
}

void TSpeedParamFrm::showEvent(QShowEvent *event)
{
    FormShow();
    TBaseFormParam::showEvent(event);
}

void TSpeedParamFrm::FormShow()
{
    if (!m_data)
        return;
    // Read again on each show, as the rated speed may have changed since the last one. In each row
    // the bound is set before the value.
    const int ratedSpeed = m_data->getUniData(NSMD_UNI::NMAX, MOTOR_SET_0).getInt();
    for (int i = 0; i < SPEED_COUNT; ++i) {
        m_edits[i]->SetMaxRange(ratedSpeed);
        m_edits[i]->SetValue(m_data->getData(speedId(i + 1)).getInt());
    }
}

void TSpeedParamFrm::speedValueChanged(int n, int value, IE_Error error)
{
    if (error != IE_Error::NoError) {
        // An edit error stores nothing. Speed 1 sits at index 0, and a number outside 1 to
        // SPEED_COUNT yields a null edit instead of reading past the array.
        showEditError(n >= 1 && n <= SPEED_COUNT ? m_edits[std::size_t(n - 1)] : nullptr, error);
        return;
    }
    // A result of 0 means the value was stored; after any other result the data set is not marked.
    if (m_data && m_data->setData(speedId(n), CEditValue(qint32(value))) == 0)
        markModified(m_data);
}

int TSpeedParamFrm::getParamExportList(QStringList *list)
{
    if (!list)
        return 1;
    // The page may not have been shown yet, so the edits are filled before their texts are read.
    FormShow();
    *list << exportTitleLine(PanelFormTitle->text());
    for (int i = 0; i < SPEED_COUNT; ++i) {
        // The shown number: a stored speed above the bound is reported as it is, not as 0.
        *list << exportValueLine(m_names[i]->text(), m_edits[i]->text(), m_units[i]->text());
    }
    *list << exportEmptyLine();
    return 0;
}
