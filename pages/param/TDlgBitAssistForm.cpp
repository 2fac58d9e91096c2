/*
 * Splits a 16-bit value of the data set into check boxes and puts it together again on OK. Two
 * public constructors, one for a motor datum and one for a device parameter, end in one private
 * constructor that records which kind it is; _loadData and BtnOkClick use that flag to choose the
 * matching call. The value is read once, during construction, and written only on OK, so changes
 * made to it elsewhere while the dialog is open do not show.
 */
#include "TDlgBitAssistForm.h"

#include "CCustomData.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
const QString TEXT_FILE = QStringLiteral("Dialogs");
const QString MAIN = QStringLiteral("Main");
const QString BUTTON = QStringLiteral("Button");
constexpr unsigned MAIN_CAPTION = 7;
constexpr unsigned BUTTON_OK = 0;
constexpr unsigned BUTTON_CANCEL = 4;
constexpr unsigned BUTTON_HELP = 5;
// 16 bits in 4 columns give 4 rows.
constexpr int ROWS = TDlgBitAssistForm::BIT_COUNT / TDlgBitAssistForm::COLUMNS;
/// The items sit below the group's top edge by this much.
constexpr int ITEM_OFFSET = 30;
} // namespace

TDlgBitAssistForm::TDlgBitAssistForm(QWidget *owner, CCustomData *data, CMotorData id,
                                     int motor, const QString &title)
    : TDlgBitAssistForm(owner, data, true, id, motor, title)
{
}

TDlgBitAssistForm::TDlgBitAssistForm(QWidget *owner, CCustomData *data, CWduData id,
                                     const QString &title)
    : TDlgBitAssistForm(owner, data, false, id, NO_MOTOR, title)
{
}

// Both id types arrive here as a plain qint8, so motorDatum has to be kept with it: the same
// number means different data in the two cases.
TDlgBitAssistForm::TDlgBitAssistForm(QWidget *owner, CCustomData *data, bool motorDatum,
                                     qint8 id, int motor, const QString &title)
    : TBaseParamDialog(owner)
    , m_data(data)
    , m_motor(motor)
    , m_id(id)
    , m_motorDatum(motorDatum)
{
    _buildControls();
    LabelTitle->setText(title);
    changeFormTextFile(LANGUAGE_OF_OPTIONS);
    _loadData();
}

TDlgBitAssistForm::~TDlgBitAssistForm() = default;

void TDlgBitAssistForm::_buildControls()
{
    setWindowTitle(QStringLiteral("Bit assistant"));
    BtnHelp->hide();

    auto *client = new QVBoxLayout(ClientArea);
    CBoxBitArray = new QGroupBox(ClientArea);
    CBoxBitArray->setObjectName(QStringLiteral("CBoxBitArray"));
    auto *grid = new QGridLayout(CBoxBitArray);
    grid->setContentsMargins(ITEM_OFFSET, ITEM_OFFSET / 2, ITEM_OFFSET, ITEM_OFFSET / 2);
    for (int bit = 0; bit < BIT_COUNT; ++bit) {
        auto *box = new QCheckBox(QStringLiteral("Bit %1").arg(bit, 2), CBoxBitArray);
        box->setObjectName(QStringLiteral("CBoxBit%1").arg(bit));
        // Bit 6 lands in row 2, column 1: 6 % 4 = 2 and 6 / 4 = 1.
        grid->addWidget(box, bit % ROWS, bit / ROWS);      // filled column by column
        m_bitBoxes[bit] = box;
    }
    client->addWidget(CBoxBitArray);

    connect(BtnOk, &QPushButton::clicked, this, &TDlgBitAssistForm::BtnOkClick);
}

int TDlgBitAssistForm::changeFormTextFile(EGLanguage language)
{
    if (getFormTextFile(TEXT_FILE, language) != 0)
        return 1;
    setWindowTitle(getFormText(MAIN, MAIN_CAPTION));
    BtnOk->setText(getFormText(BUTTON, BUTTON_OK));
    BtnCancel->setText(getFormText(BUTTON, BUTTON_CANCEL));
    BtnHelp->setText(getFormText(BUTTON, BUTTON_HELP));
    // Without a data set the language setting cannot be read, so the font charset stays as it is.
    if (m_data)
        setFontCharset(this, EGLanguage(m_data->getRntData(E_RNT_LANGUAGE).getInt()));
    return 0;
}

void TDlgBitAssistForm::_loadData()
{
    if (!m_data)
        return;
    const CEditValue value = m_motorDatum ? m_data->getData(CMotorData(m_id), m_motor)
                                          : m_data->getData(CWduData(m_id));
    setBitValue(value.getInt());
}

int TDlgBitAssistForm::bitValue() const
{
    int value = 0;
    for (int bit = 0; bit < BIT_COUNT; ++bit) {
        // Bits 0 and 3 checked give 1 + 8 = 9; with all sixteen the result is 65535, never
        // negative.
        if (m_bitBoxes[bit]->isChecked())
            value |= 1 << bit;
    }
    return value;
}

void TDlgBitAssistForm::setBitValue(int value)
{
    // The shift binds tighter than the mask. Bits above 15 are ignored, and every box is set or
    // cleared, so nothing of an earlier value remains.
    for (int bit = 0; bit < BIT_COUNT; ++bit)
        m_bitBoxes[bit]->setChecked((value >> bit & 1) != 0);
}

void TDlgBitAssistForm::BtnOkClick()
{
    if (m_data) {
        const CEditValue value{qint32(bitValue())};
        // A motor form with a motor number outside 0 to 7 is refused by the data set; it
        // never falls back to the device parameter of the same number.
        if (m_motorDatum)
            (void)m_data->setData(CMotorData(m_id), value, m_motor);
        else
            (void)m_data->setData(CWduData(m_id), value);
    }
    accept();
}
