/*
 * Shows four outputs with fixed function texts and one editable value, the load-message threshold,
 * which sits between output 1 and output 2. The value travels from the data set to the edit in
 * FormShow and back in EditThresholdValueChanged, which stores it at once when the edit reports no
 * error. Reading goes through _storedThreshold for both display and export, so the two agree.
 * Texts and help context are set in the constructor and set again when the language changes.
 */
#include "TDigitalOutStdFrm.h"

#include "CCustomData.h"

#include "TKQIntEdit.h"

#include "CUserLevel.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QShowEvent>

namespace
{
constexpr CWduData E_WDU_LOAD_THRESHOLD = CWduData(41);
constexpr int THRESHOLD_MAXIMUM = 255;
constexpr int THRESHOLD_N_TAG = 2403;
constexpr int THRESHOLD_EDIT_TAG = 2404;
constexpr int THRESHOLD_U_TAG = 2405;
constexpr int EDIT_WIDTH = 60;
const QColor NAVY(0, 0, 128);
const QString MAIN = QStringLiteral("Main");
const QString UNIT = QStringLiteral("Unit");
const QString OUT_FUNCTION = QStringLiteral("OutFunction");
constexpr unsigned MAIN_TITLE = 1;
constexpr unsigned MAIN_THRESHOLD = 4;
constexpr unsigned UNIT_THRESHOLD = 0;

QLabel *navyBoldLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, NAVY);
    label->setPalette(palette);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}
} // namespace

TDigitalOutStdFrm::TDigitalOutStdFrm(QWidget *owner, CCustomData *data)
    : TBaseFormDigitalOut(owner, data)
{
    _buildControls();
    _initTexte();
    _setHelpContext();
    loadIOPicture(ImageWDU, QString::fromLatin1(PICTURE));
}

TDigitalOutStdFrm::~TDigitalOutStdFrm() = default;

void TDigitalOutStdFrm::_buildControls()
{
    auto *grid = new QGridLayout(OutputArea);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(1, 1);
    for (int output = 0; output < OUTPUTS; ++output)
        LFuction[output] = navyBoldLabel(OutputArea, QStringLiteral("LFuction%1").arg(output + 1));

    GBOut1 = new QGroupBox(OutputArea);
    GBOut1->setObjectName(QStringLiteral("GBOut1"));
    LThresholdN = new QLabel(QStringLiteral("Load-message threshold"), GBOut1);
    LThresholdN->setObjectName(QStringLiteral("LThresholdN"));
    CUserLevel::setTag(LThresholdN, THRESHOLD_N_TAG);
    EditThreshold = new TKQIntEdit(GBOut1);
    EditThreshold->setObjectName(QStringLiteral("EditThreshold"));
    EditThreshold->SetMinRange(0);
    // The range matches what _storedThreshold can return, so a stored value always fits the edit.
    EditThreshold->SetMaxRange(THRESHOLD_MAXIMUM);
    EditThreshold->setFixedWidth(EDIT_WIDTH);
    CUserLevel::setTag(EditThreshold, THRESHOLD_EDIT_TAG);
    LThresholdU = new QLabel(QStringLiteral("%"), GBOut1);
    LThresholdU->setObjectName(QStringLiteral("LThresholdU"));
    CUserLevel::setTag(LThresholdU, THRESHOLD_U_TAG);
    // Ties the name label to the edit, so a shortcut letter in the label text moves the focus
    // there.
    LThresholdN->setBuddy(EditThreshold);
    auto *threshold = new QHBoxLayout(GBOut1);
    threshold->addWidget(LThresholdN);
    threshold->addWidget(EditThreshold);
    threshold->addWidget(LThresholdU);
    threshold->addStretch(1);

    // The threshold box takes a grid row of its own after output 1: output 1 is in row 0, the box
    // in row 1, outputs 2 to 4 in rows 2 to 4, and the stretch in row 5.
    int row = 0;
    for (int output = 0; output < OUTPUTS; ++output) {
        grid->addWidget(LabelOut[output], row, 0);
        grid->addWidget(LFuction[output], row, 1);
        ++row;
        // The box spans both columns; the extra increment moves the later outputs down by one.
        if (output == 0)
            grid->addWidget(GBOut1, row++, 0, 1, 2);
    }
    grid->setRowStretch(row, 1);

    connect(EditThreshold, &TKQIntEdit::OnValueChanged, this,
            &TDigitalOutStdFrm::EditThresholdValueChanged);
}

int TDigitalOutStdFrm::changeFormTextFile(EGLanguage language)
{
    if (TBaseFormDigitalOut::changeFormTextFile(language) != 0)
        return 1;
    _initTexte();
    _setHelpContext();
    setFontCharset(this, LANGUAGE_OF_OPTIONS);
    return 0;
}

void TDigitalOutStdFrm::_initTexte()
{
    // Function texts are fixed by position: output 1 shows entry 1, output 4 entry 4.
    for (int output = 0; output < OUTPUTS; ++output)
        LFuction[output]->setText(getFormText(OUT_FUNCTION, unsigned(output + 1)));
    LThresholdN->setText(getFormText(MAIN, MAIN_THRESHOLD));
    LThresholdU->setText(getFormText(UNIT, UNIT_THRESHOLD));
}

void TDigitalOutStdFrm::_setHelpContext()
{
    setHelpContext(EditThreshold, THRESHOLD_HELP_CONTEXT);
}

void TDigitalOutStdFrm::showEvent(QShowEvent *event)
{
    TBaseFormDigitalOut::showEvent(event);
    FormShow();
}

void TDigitalOutStdFrm::FormShow()
{
    EditThreshold->SetValue(_storedThreshold());
}

int TDigitalOutStdFrm::_storedThreshold() const
{
    // The cast wraps modulo 256, so -1 reads as 255; without a data set the threshold is 0.
    return m_data ? int(quint8(m_data->getData(E_WDU_LOAD_THRESHOLD).getInt())) : 0;
}

void TDigitalOutStdFrm::EditThresholdValueChanged(TKQIntEdit *sender, int value, IE_Error error)
{
    // On an error the entry is reported and the method ends before anything is stored or marked.
    if (error != IE_Error::NoError) {
        showEditError(sender, error);
        return;
    }
    if (!m_data)
        return;
    // An integer of 0 to 255: it reads back as written and goes to the device as that byte.
    (void)m_data->setData(E_WDU_LOAD_THRESHOLD, CEditValue(value));
    markModified(m_data);
}

int TDigitalOutStdFrm::getParamExportList(QStringList *list)
{
    if (!list)
        return 1;
    // Brings the edit back to the stored threshold, the same value the row below exports.
    FormShow();
    list->append(exportTitleLine(getFormText(MAIN, MAIN_TITLE)));
    const auto outputRow = [this, list](int output) {
        list->append(exportTextLine(LabelOut[output]->text(), LFuction[output]->text()));
    };
    outputRow(0);
    // Uses the stored number rather than the edit's text, giving for example a value of 120
    // followed by a space and the unit.
    list->append(exportTextLine(LThresholdN->text(), QString::number(_storedThreshold()) + u' '
                                                         + LThresholdU->text()));
    for (int output = 1; output < OUTPUTS; ++output)
        outputRow(output);
    list->append(exportEmptyLine());
    return 0;
}
