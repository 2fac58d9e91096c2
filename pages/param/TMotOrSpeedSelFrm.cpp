/*
 * Lets the user switch one bit of the configuration word with two radio buttons. Each show reads
 * the word, selects the matching button and locks the group under protection; a click writes the
 * bit back and marks the data set. Both paths also send WM_DATA_CHANGED, so a listener can follow
 * the word even when nothing was edited. Selecting from code does not count as a click, which
 * keeps reading from turning into writing. Without a data set, showing and clicking do nothing
 * with the choice.
 */
#include "TMotOrSpeedSelFrm.h"

#include "TRoundRectShape.h"

#include "CCustomData.h"
#include "CMainFormMessages.h"

#include "CBitOp.h"
#include "CEditValue.h"
#include "CUserLevel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace
{
constexpr int LANGUAGE_BYTE = 0xFF;
constexpr int BACK_PANEL_TAG = 2310;
constexpr int PROTECTED = 127;

// Texts of "ParamMotor".
constexpr const char *SECTION_MAIN = "Main";
constexpr const char *SECTION_MESSAGE = "Message";
constexpr unsigned TEXT_TITLE = 4;
constexpr unsigned TEXT_EIGHT_MOTORS = 5;
constexpr unsigned TEXT_EIGHT_SPEEDS = 6;
constexpr unsigned MESSAGE_INFO = 16;

constexpr int PANEL_MARGIN = 12;
constexpr int PANEL_SPACING = 12;
constexpr int SHAPE_PADDING = 10;
constexpr int ICON_SIZE = 32;
} // namespace

TMotOrSpeedSelFrm::TMotOrSpeedSelFrm(QWidget *owner, CCustomData *data)
    : TBaseFormParam(owner)
    , m_data(data)
{
    setObjectName(QStringLiteral("MotOrSpeedSelFrm"));
    _buildControls();
    changeFormTextFile(LANGUAGE_OF_OPTIONS);
    setBackPanel(BackPanel);
}

TMotOrSpeedSelFrm::~TMotOrSpeedSelFrm() = default;

void TMotOrSpeedSelFrm::_buildControls()
{
    BackPanel = addBackPanel(BACK_PANEL_TAG);

    auto *back = new QVBoxLayout(BackPanel);
    back->setContentsMargins(PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN);
    back->setSpacing(PANEL_SPACING);

    // The motor pictures of the two modes; empty while the installation ships none.
    auto *pictures = new QHBoxLayout;
    back->addLayout(pictures);
    Image1 = new QLabel(BackPanel);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image2 = new QLabel(BackPanel);
    Image2->setObjectName(QStringLiteral("Image2"));
    for (QLabel *image : {Image1, Image2}) {
        // Hidden widgets take no room in the layout, so the picture row stays closed.
        image->hide();
        pictures->addWidget(image);
    }

    Shape1 = new TRoundRectShape(BackPanel);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    const QPalette tips = QApplication::palette();
    Shape1->setColors(tips.color(QPalette::ToolTipBase), tips.color(QPalette::ToolTipText));
    back->addWidget(Shape1);
    auto *info = new QHBoxLayout(Shape1);
    info->setContentsMargins(SHAPE_PADDING, SHAPE_PADDING, SHAPE_PADDING, SHAPE_PADDING);
    info->setSpacing(SHAPE_PADDING);
    Image3 = new QLabel(Shape1);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(ICON_SIZE));
    info->addWidget(Image3, 0, Qt::AlignTop);
    LabelInfo = new QLabel(Shape1);
    LabelInfo->setObjectName(QStringLiteral("LabelInfo"));
    LabelInfo->setWordWrap(true);
    QPalette text = LabelInfo->palette();
    // The label stands on the tool-tip background, so it needs the matching text colour; its own
    // WindowText is meant for the window background.
    text.setColor(QPalette::WindowText, tips.color(QPalette::ToolTipText));
    LabelInfo->setPalette(text);
    info->addWidget(LabelInfo, 1);

    RGMotSpeedSel = new QGroupBox(BackPanel);
    RGMotSpeedSel->setObjectName(QStringLiteral("RGMotSpeedSel"));
    back->addWidget(RGMotSpeedSel);
    back->addStretch(1);
    auto *items = new QVBoxLayout(RGMotSpeedSel);
    m_items = new QButtonGroup(this);
    // The item constants serve as button ids, so checkedId returns them directly and no mapping is
    // needed.
    for (int item : {ITEM_EIGHT_MOTORS, ITEM_EIGHT_SPEEDS}) {
        auto *button = new QRadioButton(RGMotSpeedSel);
        button->setObjectName(QStringLiteral("RGMotSpeedSelItem%1").arg(item));
        m_items->addButton(button, item);
        items->addWidget(button);
    }
    // Only a click of the user is a choice; selecting from code is not.
    connect(m_items, &QButtonGroup::idClicked, this, [this](int) { RGMotSpeedSelClick(); });
}

int TMotOrSpeedSelFrm::changeFormTextFile(EGLanguage language)
{
    if (getFormTextFile(QString::fromLatin1(TEXT_FILE), language) != 0)
        return 1;
    const QString main = QString::fromLatin1(SECTION_MAIN);
    PanelFormTitle->setText(getFormText(main, TEXT_TITLE));
    m_items->button(ITEM_EIGHT_MOTORS)->setText(getFormText(main, TEXT_EIGHT_MOTORS));
    m_items->button(ITEM_EIGHT_SPEEDS)->setText(getFormText(main, TEXT_EIGHT_SPEEDS));
    LabelInfo->setText(getFormText(QString::fromLatin1(SECTION_MESSAGE), MESSAGE_INFO));
    // The language sits in the low byte: 0x0102 gives 2. Without a data set the font follows
    // LANGUAGE_OF_OPTIONS.
    const EGLanguage shown = m_data
        ? EGLanguage(m_data->getRntData(E_RNT_LANGUAGE).getInt() & LANGUAGE_BYTE)
        : LANGUAGE_OF_OPTIONS;
    setFontCharset(this, shown);
    // Has to come after the last getFormText, which reads from the loaded file.
    removeFormTextFile();
    return 0;
}

void TMotOrSpeedSelFrm::showEvent(QShowEvent *event)
{
    // Refreshes before the base handles the event, so the page appears with the stored choice.
    FormShow();
    TBaseFormParam::showEvent(event);
}

int TMotOrSpeedSelFrm::itemIndex() const
{
    return m_items->checkedId();
}

void TMotOrSpeedSelFrm::_select(int item)
{
    // setChecked does not raise idClicked, so this stores nothing.
    m_items->button(item)->setChecked(true);
}

void TMotOrSpeedSelFrm::FormShow()
{
    if (!m_data)
        return;
    _select(NSDataConst::isOneMotorWithSpeeds(m_data->getData(E_WDU_CONFIG_WORD).getInt())
                ? ITEM_EIGHT_SPEEDS
                : ITEM_EIGHT_MOTORS);
    (void)sendMessage(CMainFormMessages::WM_DATA_CHANGED, 0, 0);
    // Evaluated again on each show, so the lock follows a protection value that changed while the
    // page was hidden.
    RGMotSpeedSel->setEnabled(m_data->getData(E_WDU_KNOWHOW_PROTECTION).getInt() != PROTECTED);
}

void TMotOrSpeedSelFrm::RGMotSpeedSelClick()
{
    if (!m_data)
        return;
    // Just the low 16 bits go back, as a signed word: -32768 is widened to 0xFFFF8000, setting bit
    // 0 makes it 0xFFFF8001, and the cut to 0x8001 stores -32767.
    quint32 word = quint32(m_data->getData(E_WDU_CONFIG_WORD).getInt());
    (void)CBitOp::setU32BitVal(NSDataConst::CONFIG_BIT_ONE_MOTOR_SPEEDS,
                               itemIndex() == ITEM_EIGHT_SPEEDS ? 1 : 0, word);
    (void)m_data->setData(E_WDU_CONFIG_WORD, CEditValue(qint16(quint16(word))));
    // Marked and announced after the store, so receivers of the message read the new word.
    markModified(m_data);
    (void)sendMessage(CMainFormMessages::WM_DATA_CHANGED, 0, 0);
}
