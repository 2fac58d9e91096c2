/*
 * Builds the frame that digital input pages extend: a back panel with a picture on the left, a
 * grid with one label row per input beside it, and a stretch below that keeps both at the top. The
 * constructor creates the controls first, because loading the texts writes into the labels. Later
 * language changes only rewrite texts and the font charset.
 */
#include "TBaseFormDigitalIn.h"

#include "CUserLevel.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace
{
constexpr int PANEL_MARGIN = 12;
constexpr int ROW_SPACING = 6;
constexpr int COLUMN_SPACING = 10;
} // namespace

TBaseFormDigitalIn::TBaseFormDigitalIn(QWidget *owner)
    : TBaseFormParam(owner)
{
    CUserLevel::setTag(this, FORM_TAG);
    _buildControls();
    // During construction this reaches the version of this class even when a page overrides it, so
    // a page has to load texts of its own after this constructor has run.
    changeFormTextFile(LANGUAGE_OF_OPTIONS);
    setBackPanel(BackPanel);
    ImageWDU->setVisible(loadIOPicture(ImageWDU, QString::fromLatin1(PICTURE_FILE)));
}

TBaseFormDigitalIn::~TBaseFormDigitalIn() = default;

void TBaseFormDigitalIn::_buildControls()
{
    BackPanel = addBackPanel(BACK_PANEL_TAG);

    m_backLayout = new QVBoxLayout(BackPanel);
    m_backLayout->setContentsMargins(PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN);
    auto *top = new QHBoxLayout;
    m_backLayout->addLayout(top);
    m_backLayout->addStretch(1);

    ImageWDU = new QLabel(BackPanel);
    ImageWDU->setObjectName(QStringLiteral("ImageWDU"));
    ImageWDU->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    top->addWidget(ImageWDU, 0, Qt::AlignTop);

    m_inputRows = new QGridLayout;
    m_inputRows->setHorizontalSpacing(COLUMN_SPACING);
    m_inputRows->setVerticalSpacing(ROW_SPACING);
    m_inputRows->setColumnStretch(COLUMN_FILL, 1);
    top->addLayout(m_inputRows, 1);
    for (int input = 0; input < INPUTS; ++input) {
        LabelIn[input] = new QLabel(BackPanel);
        LabelIn[input]->setObjectName(QStringLiteral("LabelIn%1").arg(input + 1));
        m_inputRows->addWidget(LabelIn[input], input, COLUMN_LABEL);
    }
}

int TBaseFormDigitalIn::changeFormTextFile(EGLanguage language)
{
    // A failed load returns before any label is touched, so the texts shown so far stay.
    if (getFormTextFile(QString::fromLatin1(TEXT_FILE), language) != 0)
        return 1;
    const QString main = QString::fromLatin1(SECTION_MAIN);
    PanelFormTitle->setText(getFormText(main, TEXT_TITLE));
    const QString word = getFormText(main, TEXT_INPUT);
    for (int input = 0; input < INPUTS; ++input)
        LabelIn[input]->setText(numberedText(word, input + 1));
    setFontCharset(this, LANGUAGE_OF_OPTIONS);
    return 0;
}

QString TBaseFormDigitalIn::numberedText(const QString &word, int number)
{
    return word + u' ' + QString::number(number);
}
