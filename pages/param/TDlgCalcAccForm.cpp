/*
 * Works out an acceleration from a speed and the time to reach it, and hands the whole number back
 * through the caller's int pointer. A change of either edit recomputes the read-only result; a
 * change of speed first moves the shortest allowed time so that the maximum acceleration is not
 * exceeded. OK runs accept, done and FormCloseQuery in that order, and the last one checks both
 * edits again, writes the result and lets the dialog close. Cancelling leaves the caller's value
 * as it was.
 */
#include "TDlgCalcAccForm.h"

#include "TKQIntEdit.h"
#include "TKQRealEdit.h"

#include "CMainFormMessages.h"

#include <QGridLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include <cmath>
#include <iterator>

namespace
{
constexpr double PER_MINUTE = 1.0 / 60.0;
constexpr int TIME_DIGITS = 2;
const QString TIME_MINIMUM = QStringLiteral("1.00");
const QString TIME_MAXIMUM = QStringLiteral("16000.00");
constexpr int BOUND_TEXT_DECIMALS = 12;         ///< the edit rounds the bound up to its step
constexpr int EDIT_WIDTH = 80;

const QString TEXT_FILE = QStringLiteral("Dialogs");
const QString MAIN = QStringLiteral("Main");
const QString MOTOR_PARAM = QStringLiteral("MotorParam");
const QString UNIT = QStringLiteral("Unit");
constexpr unsigned MAIN_CAPTION = 0;
constexpr unsigned MOTOR_PARAM_SPEED = 1;
constexpr unsigned MOTOR_PARAM_TIME = 2;
constexpr unsigned UNIT_RPM = 2;
constexpr unsigned UNIT_SECONDS = 4;
constexpr unsigned UNIT_ACCELERATION = 5;

/// The acceleration that reaches the speed in the time; 0 for a time of 0 or below.
int accelerationOf(int speed, double time)
{
    // The negated comparison also catches a NaN time, which a test for 0 or below would let
    // through.
    if (!(time > 0.0))
        return 0;
    // 1500 rpm in 2 s is 25 / 2 = 12.5 and gives 12: the fraction is cut off, not rounded.
    return int(std::trunc(double(speed) * PER_MINUTE / time));
}
} // namespace

// The pointer acc is kept and written on OK, so the int it points to must outlive the dialog; a
// null acc starts from 0 and gets nothing back.
TDlgCalcAccForm::TDlgCalcAccForm(QWidget *owner, int *acc, const QString &caption, int maxAcc,
                                 int ratedSpeed)
    : TBaseParamDialog(owner)
    , m_acc(acc)
    , m_acceleration(acc ? *acc : 0)
    , m_maxAcc(double(maxAcc))
    , m_ratedSpeed(ratedSpeed)
{
    _buildControls();
    _changeTexte();
    LabelAccDec->setText(caption);
    LabelTitle->setText(u' ' + caption);
    _loadData();
}

TDlgCalcAccForm::~TDlgCalcAccForm() = default;

void TDlgCalcAccForm::_buildControls()
{
    resize(CLIENT_WIDTH, FORM_HEIGHT);
    LabelSpeed = _createLabel(ClientArea, "LabelSpeed", QStringLiteral("Speed"));
    EditSpeed = new TKQIntEdit(ClientArea);
    EditSpeed->setObjectName(QStringLiteral("EditSpeed"));
    EditSpeed->setText(QStringLiteral("1"));
    LabelRPM = _createLabel(ClientArea, "LabelRPM", QStringLiteral("rpm"));

    LabelSpeedTime = _createLabel(ClientArea, "LabelSpeedTime", QStringLiteral("Time"));
    EditTime = new TKQRealEdit(ClientArea);
    EditTime->setObjectName(QStringLiteral("EditTime"));
    EditTime->SetDigits(TIME_DIGITS);
    // Starting lower bound; _setTimeLowerBound replaces it whenever a maximum acceleration above 0
    // is given.
    EditTime->SetMinRange(TIME_MINIMUM);
    EditTime->SetMaxRange(TIME_MAXIMUM);
    LabelTime = _createLabel(ClientArea, "LabelTime", QStringLiteral("s"));

    LabelAccDec = _createLabel(ClientArea, "LabelAccDec", QString());
    EditAcc = new TKQIntEdit(ClientArea);
    EditAcc->setObjectName(QStringLiteral("EditAcc"));
    EditAcc->setReadOnly(true);
    EditAcc->setFocusPolicy(Qt::NoFocus);
    EditAcc->SetShowBackColor(palette().color(QPalette::Button));
    LabelAcc = _createLabel(ClientArea, "LabelAcc", QStringLiteral("1/s\u00B2"));

    auto *grid = new QGridLayout(ClientArea);
    const struct
    {
        QLabel *name;
        QWidget *edit;
        QLabel *unit;
    } rows[] = {{LabelSpeed, EditSpeed, LabelRPM},
                {LabelSpeedTime, EditTime, LabelTime},
                {LabelAccDec, EditAcc, LabelAcc}};
    int row = 0;
    for (const auto &r : rows) {
        r.name->setBuddy(r.edit);
        r.edit->setFixedWidth(EDIT_WIDTH);
        grid->addWidget(r.name, row, 0);
        grid->addWidget(r.edit, row, 1);
        grid->addWidget(r.unit, row, 2);
        ++row;
    }
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row, 1);

    connect(EditTime, &TKQRealEdit::OnKeyPress, this, &TDlgCalcAccForm::EditTimeKeyPress);
    connect(EditSpeed, &TKQIntEdit::OnValueChanged, this,
            &TDlgCalcAccForm::EditSpeedValueChanged);
    connect(EditTime, &TKQRealEdit::OnValueChanged, this,
            &TDlgCalcAccForm::EditTimeValueChanged);
    connect(BtnOk, &QPushButton::clicked, this, &TDlgCalcAccForm::BtnOkClick);
    // The base frame's help handler is taken off first, so one click does not run both.
    disconnect(BtnHelp, &QPushButton::clicked, this, &TBaseDialogFrame::BtnHelpClick);
    connect(BtnHelp, &QPushButton::clicked, this, &TDlgCalcAccForm::BtnHelpClick);
}

void TDlgCalcAccForm::_changeTexte()
{
    if (getFormTextFile(TEXT_FILE) != 0)
        return;                                     // the designed captions stay
    setWindowTitle(getFormText(MAIN, MAIN_CAPTION));
    LabelSpeed->setText(getFormText(MOTOR_PARAM, MOTOR_PARAM_SPEED));
    LabelRPM->setText(getFormText(UNIT, UNIT_RPM));
    LabelSpeedTime->setText(getFormText(MOTOR_PARAM, MOTOR_PARAM_TIME));
    LabelTime->setText(getFormText(UNIT, UNIT_SECONDS));
    LabelAcc->setText(getFormText(UNIT, UNIT_ACCELERATION));
    _showButtonTexts();
    setFontCharset(this, LANGUAGE_OF_OPTIONS);
}

void TDlgCalcAccForm::_loadData()
{
    // The ranges are set before the values, so the rated speed and the time are judged by the
    // bounds that belong to them.
    EditSpeed->SetMaxRange(m_ratedSpeed);
    _setTimeLowerBound(m_ratedSpeed);
    EditSpeed->SetValue(m_ratedSpeed);
    if (m_acceleration != 0) {
        const double time = double(m_ratedSpeed / m_acceleration) * PER_MINUTE;
        EditTime->SetValue(time);
        EditAcc->SetValue(time > 0.0 ? m_acceleration : 0);
        return;
    }
    // No acceleration was given, so a first time is proposed and its result shown, provided that
    // both edits accept their values.
    EditTime->SetValue(FIRST_TIME);
    int speed = 0;
    double time = 0.0;
    if (EditSpeed->GetValue(speed) == IE_Error::NoError
        && EditTime->GetValue(time) == RE_Error::NoError)
        _showAcceleration(speed, time);
}

void TDlgCalcAccForm::_setTimeLowerBound(int speed)
{
    // Without a positive maximum there is nothing to divide by, and the time keeps its bound of
    // 1.00 s.
    if (!(m_maxAcc > 0.0))
        return;
    // The inverse of accelerationOf: 1500 rpm with a maximum of 100 gives 1500 / 100 / 60 = 0.25
    // s, and 25 / 0.25 is 100 again.
    const double shortest = double(speed) / m_maxAcc * PER_MINUTE;
    EditTime->SetMinRange(QString::number(shortest, 'f', BOUND_TEXT_DECIMALS));
}

void TDlgCalcAccForm::_showAcceleration(int speed, double time)
{
    EditAcc->SetValue(accelerationOf(speed, time));
}

void TDlgCalcAccForm::EditSpeedValueChanged(TKQIntEdit *, int value, IE_Error error)
{
    // An invalid speed leaves the time bound and the shown acceleration as they were.
    if (error != IE_Error::NoError) {
        showEditError(*EditSpeed, error);
        return;
    }
    // The bound moves first, so the time is read against the new limit; a time that is now too
    // short shows an acceleration of 0.
    _setTimeLowerBound(value);
    _showAcceleration(value, EditTime->GetValue());     // 0.0 for a time now out of range
}

void TDlgCalcAccForm::EditTimeValueChanged(TKQRealEdit *, double value, RE_Error error)
{
    if (error != RE_Error::NoError) {
        showEditError(*EditTime, error);
        return;
    }
    int speed = 0;
    // An unusable speed counts as 0, so the result shows 0 and no message about the speed appears.
    _showAcceleration(EditSpeed->GetValue(speed) == IE_Error::NoError ? speed : 0, value);
}

void TDlgCalcAccForm::EditTimeKeyPress(QObject *sender, QChar &key)
{
    OnKeyPress(sender, key);
}

void TDlgCalcAccForm::BtnOkClick()
{
    accept();
}

void TDlgCalcAccForm::BtnHelpClick()
{
    CMainFormMessages::help(CMainFormMessages::HELP_CONTEXT, HELP_CONTEXT);
}

void TDlgCalcAccForm::done(int result)
{
    // Only an accepted close is checked, so Cancel works with invalid entries too.
    if (result == QDialog::Accepted && !FormCloseQuery())
        return;
    TBaseParamDialog::done(result);
}

bool TDlgCalcAccForm::FormCloseQuery()
{
    int speed = 0;
    const IE_Error speedError = EditSpeed->GetValue(speed);
    if (speedError != IE_Error::NoError) {
        showEditError(*EditSpeed, speedError);
        return false;
    }
    _setTimeLowerBound(speed);                      // also for a speed typed but not committed
    double time = 0.0;
    const RE_Error timeError = EditTime->GetValue(time);
    // With two digits the limit reported is 10 to the power -2, that is 0.01.
    if (timeError == RE_Error::NoError && !(time > 0.0)) {
        // a bound of 0 for the speed 0 allows it: the shortest time is one step
        showEditErrorBox(int(RE_Error::BelowMinimum),
                         EditTime->convertValueToString(std::pow(10.0, -EditTime->Digits())));
        return false;
    }
    if (timeError != RE_Error::NoError) {
        showEditError(*EditTime, timeError);
        return false;
    }
    // Reached only when both entries are valid, so a refused OK never changes the caller's value.
    m_acceleration = accelerationOf(speed, time);
    if (m_acc)
        *m_acc = m_acceleration;
    return true;
}

