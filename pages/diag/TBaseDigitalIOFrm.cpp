/*
 * Lays out a page of input and output lamps with terminal and function labels, and keeps it up to
 * date through two hooks that a subclass fills in. Construction builds the controls first and then
 * loads the texts, because the text step writes straight into the labels. Each show sets the texts
 * again and calls initIOFunctionLabels, and TimerUpdate calls showStatus through TimerUpdateTimer.
 * The hooks are pure virtual, so the constructor itself calls neither.
 */
#include "TBaseDigitalIOFrm.h"

#include "CPageRefresh.h"

#include "CArticleNum.h"
#include "CCustomData.h"

#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

namespace
{
constexpr int PANEL_MARGIN = 12;
constexpr int LAMP_SIZE = 16;
constexpr int ROW_SPACING = 8;             ///< between one input or output and the next
constexpr int COLUMN_SPACING = 8;
const QColor NAVY(0, 0, 128);
// What a function label reads from its creation until a subclass sets its text.
const QString DESIGNED_FUNCTION = QStringLiteral("-error-");

// Grid columns of the back panel.
constexpr int COLUMN_IN_LAMP = 0;
constexpr int COLUMN_IN_LABELS = 1;
constexpr int COLUMN_FILL = 2;
constexpr int COLUMN_OUT_LABELS = 3;
constexpr int COLUMN_OUT_LAMP = 4;
constexpr int ROW_TITLES = 0;              ///< then one row per input or output

QLabel *newLabel(QWidget *parent, const QString &name, const QString &text = QString())
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QLabel *newFunctionLabel(QWidget *parent, const QString &name)
{
    QLabel *label = newLabel(parent, name, DESIGNED_FUNCTION);
    // The font and the palette are changed as copies, so a change only takes effect once the copy
    // is set back.
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, NAVY);
    label->setPalette(palette);
    return label;
}

QLabel *newLamp(QWidget *parent, const QString &name)
{
    QLabel *lamp = newLabel(parent, name);
    // The size is fixed, so a lamp without a picture takes the same room as one with a picture and
    // the rows do not shift.
    lamp->setFixedSize(LAMP_SIZE, LAMP_SIZE);
    return lamp;
}

QLabel *newTitle(QWidget *parent, const QString &name)
{
    QLabel *title = newLabel(parent, name);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    return title;
}

QString terminalText(const QString &word, int terminal)
{
    return word + u' ' + QString::number(terminal);
}
} // namespace

TBaseDigitalIOFrm::TBaseDigitalIOFrm(QWidget *owner, CqvnDeviceOperations *device,
                                     CCustomData *data)
    : TBaseDiagParam(owner)
    , m_device(device)
    , m_data(data)
{
    // Must come first: initTexte, reached through changeFormTextFile, uses the titles and labels
    // without a null check. During construction the virtual call runs this class's own
    // changeFormTextFile, not a subclass's.
    _buildControls();
    changeFormTextFile(LANGUAGE_OF_OPTIONS);
    setBackPanel(BackPanel);
}

TBaseDigitalIOFrm::~TBaseDigitalIOFrm() = default;

void TBaseDigitalIOFrm::_buildControls()
{
    auto *background = new QVBoxLayout(PanelBackGround);
    BackPanel = new QFrame(PanelBackGround);
    BackPanel->setObjectName(QStringLiteral("BackPanel"));
    background->addWidget(BackPanel);

    auto *panel = new QVBoxLayout(BackPanel);
    panel->setContentsMargins(PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(COLUMN_SPACING);
    grid->setVerticalSpacing(ROW_SPACING);
    // The empty middle column takes all spare width, which keeps the inputs at the left edge and
    // the outputs at the right.
    grid->setColumnStretch(COLUMN_FILL, 1);
    panel->addLayout(grid);
    panel->addStretch(1);

    LTitleIn = newTitle(BackPanel, QStringLiteral("LTitleIn"));
    grid->addWidget(LTitleIn, ROW_TITLES, COLUMN_IN_LAMP, 1, 2);
    LTitleOut = newTitle(BackPanel, QStringLiteral("LTitleOut"));
    LTitleOut->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(LTitleOut, ROW_TITLES, COLUMN_OUT_LABELS, 1, 2);

    for (int input = 0; input < INPUTS; ++input) {
        // Row 0 holds the titles, so input 0 sits in row 1 and input 7 in row 8.
        const int row = ROW_TITLES + 1 + input;
        // Lamp names count from 0 and label names from 1: input 0 has ImageIn0, LabelIn1 and
        // LabelIn1V.
        ImageIn[input] = newLamp(BackPanel, QStringLiteral("ImageIn%1").arg(input));
        grid->addWidget(ImageIn[input], row, COLUMN_IN_LAMP, Qt::AlignCenter);
        auto *labels = new QVBoxLayout;
        labels->setSpacing(0);
        LabelIn[input] = newLabel(BackPanel, QStringLiteral("LabelIn%1").arg(input + 1));
        labels->addWidget(LabelIn[input]);
        LabelInV[input] = newFunctionLabel(BackPanel, QStringLiteral("LabelIn%1V").arg(input + 1));
        labels->addWidget(LabelInV[input]);
        grid->addLayout(labels, row, COLUMN_IN_LABELS);
    }
    for (int output = 0; output < OUTPUTS; ++output) {
        const int row = ROW_TITLES + 1 + output;
        auto *labels = new QVBoxLayout;
        labels->setSpacing(0);
        LabelOut[output] = newLabel(BackPanel, QStringLiteral("LabelOut%1").arg(output + 1));
        LabelOut[output]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        labels->addWidget(LabelOut[output]);
        LabelOutV[output] =
            newFunctionLabel(BackPanel, QStringLiteral("LabelOut%1V").arg(output + 1));
        LabelOutV[output]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        labels->addWidget(LabelOutV[output]);
        grid->addLayout(labels, row, COLUMN_OUT_LABELS);
        ImageOut[output] = newLamp(BackPanel, QStringLiteral("ImageOut%1").arg(output));
        grid->addWidget(ImageOut[output], row, COLUMN_OUT_LAMP, Qt::AlignCenter);
    }
    const char *hiddenPanels[HIDDEN_OUTPUTS] = {"LMDSimplePanel1", "LMDSimplePanel2",
                                                "LMDSimplePanel3", "PanelOut8"};
    for (int row = 0; row < HIDDEN_OUTPUTS; ++row) {
        // With four visible outputs, row 0 here is output index 4: it gets LabelOut5, LabelOut5V
        // and ImageOut4 and lies in grid row 5, beside LabelIn5.
        QFrame *rowPanel = _addHiddenOutputRow(QString::fromLatin1(hiddenPanels[row]),
                                               OUTPUTS + row);
        grid->addWidget(rowPanel, ROW_TITLES + 1 + OUTPUTS + row, COLUMN_OUT_LABELS, 1, 2);
    }

    // The callback ignores the data set it is handed, since showStatus takes no argument. An
    // interval of 40 ms means about 25 calls a second.
    TimerUpdate = new CPageRefresh(this, m_data, UPDATE_INTERVAL,
                                   [this](const CCustomData &) { TimerUpdateTimer(); });
    TimerUpdate->setObjectName(QStringLiteral("TimerUpdate"));
}

// A row of the designed outputs 5 to 8, which the page keeps hidden.
QFrame *TBaseDigitalIOFrm::_addHiddenOutputRow(const QString &panelName, int output)
{
    // No member points to this row's labels or lamp; they belong to the row panel and carry object
    // names to be found by.
    auto *rowPanel = new QFrame(BackPanel);
    rowPanel->setObjectName(panelName);
    auto *layout = new QHBoxLayout(rowPanel);
    auto *labels = new QVBoxLayout;
    layout->addLayout(labels, 1);
    labels->addWidget(newLabel(rowPanel, QStringLiteral("LabelOut%1").arg(output + 1)));
    labels->addWidget(newFunctionLabel(rowPanel, QStringLiteral("LabelOut%1V").arg(output + 1)));
    layout->addWidget(newLamp(rowPanel, QStringLiteral("ImageOut%1").arg(output)));
    // An explicit hide keeps the row hidden when its parent is shown.
    rowPanel->hide();
    return rowPanel;
}

int TBaseDigitalIOFrm::changeFormTextFile(EGLanguage language)
{
    // A failed load skips initTexte and the font step, so the labels keep the texts they had.
    if (getFormTextFile(QString::fromLatin1(TEXT_FILE), language) != 0)
        return 1;
    initTexte();
    setFontCharset(this, LANGUAGE_OF_OPTIONS);
    return 0;
}

void TBaseDigitalIOFrm::initTexte()
{
    const QString main = QString::fromLatin1(SECTION_MAIN);
    const QString caption = getFormText(main, TEXT_CAPTION);
    setWindowTitle(caption);
    PanelFormTitle->setText(caption);
    LTitleIn->setText(getFormText(main, TEXT_TITLE_IN));
    LTitleOut->setText(getFormText(main, TEXT_TITLE_OUT));

    const CArticleNum article(m_data ? m_data->getData(E_WDUGL_CODE_ART_NUMBER).getText()
                                     : QString());
    // Both parts must match. Input 0 then gets terminal 6 instead of 2, and output index 1 gets 22
    // instead of 11.
    const bool special =
        article.getSeries().compare(QLatin1String(SPECIAL_SERIES), Qt::CaseInsensitive) == 0
        && article.getType().compare(QLatin1String(SPECIAL_TYPE), Qt::CaseInsensitive) == 0;
    const QString word = getFormText(main, TEXT_TERMINAL);
    for (int input = 0; input < INPUTS; ++input) {
        const int terminal = special ? IN_TERMINALS_80_72[input] : IN_TERMINALS[input];
        LabelIn[input]->setText(terminalText(word, terminal));
    }
    for (int output = 0; output < OUTPUTS; ++output) {
        const int terminal = special ? OUT_TERMINALS_80_72[output] : OUT_TERMINALS[output];
        LabelOut[output]->setText(terminalText(word, terminal));
    }
}

void TBaseDigitalIOFrm::showEvent(QShowEvent *event)
{
    TBaseDiagParam::showEvent(event);
    FormShow();
}

void TBaseDigitalIOFrm::FormShow()
{
    // The texts are set again on each show because the terminal numbers depend on the article
    // number the data set holds at that moment.
    initTexte();
    initIOFunctionLabels();
    // the refresh timer starts with the page's show and stops with its hide
}

void TBaseDigitalIOFrm::TimerUpdateTimer()
{
    showStatus();
}
