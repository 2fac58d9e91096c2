/*
 * Lets the user assign a function to each digital input and shows at once whether the assignment
 * conflicts. The data set holds the truth: showing the page or exporting it first selects the
 * stored codes in the lists, and a user's choice is stored before the marks are worked out again.
 * List index and stored code are the same number, so the order of the entries must not change.
 * Codes the lists cannot show are replaced by 0 while they are being read.
 */
#include "TDigitalInAdvFrm.h"

#include "CUnmarkedRefill.h"
#include "NClashMarks.h"
#include "NTerminalLayout.h"

#include "CCustomData.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QStringList>
#include <QStyle>
#include <QVBoxLayout>

namespace
{
constexpr int FIRST_FUNCTION_PARAMETER = 49;        ///< input n: parameter 48 + n
constexpr int FRAME_PADDING = 4;

/// Terminal of each input by default and on series 80, type 72.
constexpr std::array<int, TBaseFormDigitalIn::INPUTS> TERMINALS = {2, 3, 4, 5, 6, 7, 8, 9};
// Ordered by input, not by terminal: the first input is on terminal 6, the second on 18.
constexpr std::array<int, TBaseFormDigitalIn::INPUTS> TERMINALS_80_72
    = {6, 18, 5, 17, 19, 7, 20, 8};
} // namespace

TDigitalInAdvFrm::TDigitalInAdvFrm(QWidget *owner, CCustomData *data)
    : TBaseFormDigitalIn(owner)
    , m_data(data)
{
    // The controls must exist before texts and entries are put into them. The data set is only
    // kept here; stored functions appear with the first show.
    _buildControls();
    _initTexte();
    _initBoxes();
}

TDigitalInAdvFrm::~TDigitalInAdvFrm() = default;

void TDigitalInAdvFrm::_buildControls()
{
    // Reserves the picture's width even while it is hidden, so the rows do not shift when a mark
    // appears.
    m_inputRows->setColumnMinimumWidth(COLUMN_MARK, NClashMarks::WARNING_SIZE + FRAME_PADDING);
    m_inputRows->setVerticalSpacing(FRAME_PADDING);
    for (int input = 0; input < INPUTS; ++input) {
        ShapeA[input] = NClashMarks::clashFrame(BackPanel, QStringLiteral("ShapeA%1").arg(input));
        // Shares its grid cells with the row's other widgets, framing the row without taking space
        // of its own.
        m_inputRows->addWidget(ShapeA[input], input, COLUMN_MARK, 1, COLUMN_FUNCTION + 1);
        ShapeA[input]->lower();                 // behind the row it marks
        ShapeA[input]->hide();
        ImgA[input] = NClashMarks::warningPicture(BackPanel, QStringLiteral("ImgA%1").arg(input));
        ImgA[input]->setContentsMargins(FRAME_PADDING, 0, 0, 0);
        ImgA[input]->hide();
        m_inputRows->addWidget(ImgA[input], input, COLUMN_MARK);
        LabelIn[input]->setContentsMargins(FRAME_PADDING, 0, 0, 0);

        auto *holder = new QWidget(BackPanel);          // keeps the list off the frame's edge
        auto *holderLayout = new QHBoxLayout(holder);
        holderLayout->setContentsMargins(0, FRAME_PADDING, FRAME_PADDING, FRAME_PADDING);
        CBInput[input] = new QComboBox(holder);
        CBInput[input]->setObjectName(QStringLiteral("CBInput%1").arg(input + 1));
        CBInput[input]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        holderLayout->addWidget(CBInput[input]);
        m_inputRows->addWidget(holder, input, COLUMN_FUNCTION, Qt::AlignLeft);
        // The activated signal comes only from a user's choice, not from setCurrentIndex, so
        // refilling the lists stores nothing.
        connect(CBInput[input], &QComboBox::activated, this,
                [this, input] { CBInputClick(input); });
    }

    PanelEmg = new QFrame(BackPanel);
    PanelEmg->setObjectName(QStringLiteral("PanelEmg"));
    auto *bar = new QVBoxLayout(PanelEmg);
    bar->setContentsMargins(0, 0, 0, 0);
    ShapeEmg = NClashMarks::clashFrame(PanelEmg, QStringLiteral("ShapeEmg"));
    bar->addWidget(ShapeEmg);
    auto *content = new QHBoxLayout(ShapeEmg);
    content->setContentsMargins(FRAME_PADDING * 2, FRAME_PADDING, FRAME_PADDING * 2,
                                FRAME_PADDING);
    ImgEmg = NClashMarks::warningPicture(ShapeEmg, QStringLiteral("ImgEmg"));
    content->addWidget(ImgEmg, 0, Qt::AlignTop);
    LEmg = new QLabel(ShapeEmg);
    LEmg->setObjectName(QStringLiteral("LEmg"));
    LEmg->setTextFormat(Qt::RichText);
    LEmg->setWordWrap(true);
    content->addWidget(LEmg, 1);
    PanelEmg->hide();
    m_backLayout->addWidget(PanelEmg);
}

int TDigitalInAdvFrm::changeFormTextFile(EGLanguage language)
{
    // On failure the page's own texts and lists stay as they were.
    if (TBaseFormDigitalIn::changeFormTextFile(language) != 0)
        return 1;
    setFontCharset(this, LANGUAGE_OF_OPTIONS);
    _initTexte();
    _initBoxes();
    return 0;
}

void TDigitalInAdvFrm::_initTexte()
{
    const QString main = QString::fromLatin1(SECTION_MAIN);
    PanelFormTitle->setText(getFormText(main, TEXT_TITLE));
    LEmg->setText(getFormText(QString::fromLatin1(SECTION_MESSAGE), TEXT_NO_EMERGENCY_STOP));
    _setTerminalLabels(TERMINALS);
}

void TDigitalInAdvFrm::_initBoxes()
{
    // read anew at every fill, so the lists follow a language change
    QStringList functions;
    // Texts are added in code order, which makes the entry index equal to the function code.
    for (int function = 0; function < FUNCTIONS; ++function)
        functions << getFormText(QString::fromLatin1(SECTION_FUNCTION), unsigned(function));
    for (int input = 0; input < INPUTS; ++input) {
        CBInput[input]->clear();
        CBInput[input]->addItems(functions);
        // Selects the factory assignment for display only: input 0 gets function 1, input 7
        // function 8. Nothing is stored, and _selectStoredFunctions replaces the selection.
        CBInput[input]->setCurrentIndex(input + 1);
    }
}

void TDigitalInAdvFrm::_setTerminalLabels(const std::array<int, INPUTS> &terminals)
{
    const QString word = getFormText(QString::fromLatin1(SECTION_MAIN), TEXT_TERMINAL);
    for (int input = 0; input < INPUTS; ++input)
        LabelIn[input]->setText(numberedText(word, terminals[input]));
}

void TDigitalInAdvFrm::showEvent(QShowEvent *event)
{
    TBaseFormDigitalIn::showEvent(event);
    FormShow();
}

void TDigitalInAdvFrm::FormShow()
{
    // Runs before the check because it may correct stored codes, and the check asks the data set
    // rather than the lists.
    _selectStoredFunctions();
    _checkSelection();
    _setTerminalLabels(NTerminalLayout::hasType72Terminals(m_data) ? TERMINALS_80_72
                                                                   : TERMINALS);  // both ways
    setFontCharset(this, LANGUAGE_OF_OPTIONS);
}

void TDigitalInAdvFrm::_selectStoredFunctions()
{
    CUnmarkedRefill refill(m_data);             // marks only when a correction changes one
    for (int input = 0; input < INPUTS; ++input)
        CBInput[input]->setCurrentIndex(_getFunction(refill, input));
}

int TDigitalInAdvFrm::_getFunction(CUnmarkedRefill &refill, int input)
{
    // Inputs count from 0 here, so input 0 is parameter 49 and input 7 parameter 56.
    const CWduData id = CWduData(FIRST_FUNCTION_PARAMETER + input);
    const int function = m_data->getData(id).getInt();
    if (function >= 0 && function < FUNCTIONS)
        return function;
    // Reached for a code without a list entry: a stored 12, for example, becomes 0 and the first
    // entry is selected. The refill is told of the parameter while it still holds the old code.
    refill.watch(id);
    (void)m_data->setData(id, CEditValue(0));
    return 0;
}

// Stores first, then checks, so that the marks reflect the new choice. Picking the entry already
// selected also fires the signal and marks the data set as changed.
void TDigitalInAdvFrm::CBInputClick(int input)
{
    (void)m_data->setData(CWduData(FIRST_FUNCTION_PARAMETER + input),
                          CEditValue(qint32(CBInput[input]->currentIndex())));
    _markModified();
    _checkSelection();
}

void TDigitalInAdvFrm::_checkSelection()
{
    // Goes through all inputs after a single change, since a new function on one input can create
    // or clear a clash on another.
    for (int input = 0; input < INPUTS; ++input) {
        const bool clash = m_data->checkDigInConf(input) != 0;
        ShapeA[input]->setVisible(clash);
        ImgA[input]->setVisible(clash);
    }
    PanelEmg->setVisible(m_data->checkDigInSafetyConf() != 0);
}

void TDigitalInAdvFrm::_markModified()
{
    markModified(m_data);
}

int TDigitalInAdvFrm::getParamExportList(QStringList *list)
{
    if (list == nullptr)
        return 1;
    // The lists supply the exported text, and they may still show the factory assignment if the
    // page has not been shown. Selecting the stored functions first also means an export can
    // correct an invalid code in the data set.
    _selectStoredFunctions();
    const QString main = QString::fromLatin1(SECTION_MAIN);
    list->append(exportTitleLine(getFormText(main, TEXT_TITLE)));
    const QString word = getFormText(main, TEXT_INPUT);
    const QString separator = QString::fromLatin1(REPORT_VALUE_SEPARATOR);
    for (int input = 0; input < INPUTS; ++input)
        list->append(numberedText(word, input + 1) + separator + CBInput[input]->currentText());
    list->append(exportEmptyLine());
    return 0;
}
