/*
 * Fills the captions of the common motor table from one German text file of its own. Both
 * overrides drop the language they are given, and getFormTextFile also drops the name, so a load
 * that a base class starts through it ends at this page's file. After the base has set its texts,
 * _initTexte overwrites the names and units row by row.
 */
#include "TFormMotorParDev.h"

#include <QLabel>

namespace
{
// Texts of "ParamMotorDev".
constexpr const char *SECTION_ROWS = "MotorDataDev";
constexpr const char *SECTION_UNIT = "Unit";
constexpr unsigned TEXT_FIRST_FREE_ROW = 13;
constexpr unsigned TEXT_BIT_FIELD = 33;
constexpr unsigned UNIT_FREE_ROW = 19;

// Unit texts of the common rows, in table order; their names are texts 0 to 12.
constexpr unsigned COMMON_UNITS[TBaseFormMotorPar1::ROWS] = {14, 17, 17, 1,  1,  8, 19,
                                                             19, 20, 22, 14, 21, 23};
} // namespace

TFormMotorParDev::TFormMotorParDev(QWidget *owner, CCustomData *data)
    : TBaseFormMotorPar2(owner, data)
{
    setObjectName(QStringLiteral("FormMotorParDev"));
    // While the base constructor ran, virtual calls could not reach this class's getFormTextFile,
    // so the texts are loaded here, once the object is of this type.
    changeFormTextFile(TEXT_LANGUAGE);
}

TFormMotorParDev::~TFormMotorParDev() = default;

int TFormMotorParDev::getFormTextFile(const QString &, EGLanguage)
{
    return TBaseFormMotorPar2::getFormTextFile(QString::fromLatin1(TEXT_FILE), TEXT_LANGUAGE);
}

int TFormMotorParDev::changeFormTextFile(EGLanguage)
{
    // the table's texts and lists, from this page's file
    if (TBaseFormMotorPar1::changeFormTextFile(TEXT_LANGUAGE) != 0)
        return 1;
    _initTexte();
    return 0;
}

void TFormMotorParDev::_initTexte()
{
    const QString rows = QString::fromLatin1(SECTION_ROWS);
    const QString unit = QString::fromLatin1(SECTION_UNIT);
    // The order must match COMMON_UNITS and the name numbers: entry 3, the rated current, takes
    // name 3 and unit text 1.
    const std::pair<QLabel *, QLabel *> common[ROWS] = {
        {LabelRetedSpeed, LabelURatedSpeed}, {LabelAcc, LabelUAcc},
        {LabelDec, LabelUDec},               {LabelRatedCurr, LabelURatedCurr},
        {LabelMaxCurr, LabelUMaxCurr},       {LabelI2T, LabelUI2T},
        {LabelPols, LabelUPols},             {LabelEncoder, LabelUEncoder},
        {LabelSlip, LabelUSlip},             {LabelRpmOK, LabelURpmOK},
        {LabelRpm0, LabelURpm0},             {LabelModFrq, LabelUModFrq},
        {LabelNtcPtc, LabelUNtcPtc},
    };
    for (unsigned row = 0; row < unsigned(ROWS); ++row) {
        common[row].first->setText(getFormText(rows, row));     // the currents' names plain
        common[row].second->setText(getFormText(unit, COMMON_UNITS[row]));
    }
    for (int row = 0; row < FREE_ROWS; ++row) {
        // Free row 0 takes name 13 and row 19 name 32, just before the bit field's 33.
        setFreeRowTexts(row, getFormText(rows, TEXT_FIRST_FREE_ROW + unsigned(row)),
                        getFormText(unit, UNIT_FREE_ROW));
    }
    setBitFieldTexts(getFormText(rows, TEXT_BIT_FIELD), getFormText(unit, UNIT_FREE_ROW));
}
