/*
 * Lets a user pick a function for each digital output and keeps the choice in the data set, one
 * device parameter per output. FormShow carries the stored values into the lists, and a change of
 * a list goes through CBoxOutClick straight into the data set, after which the clash marks are
 * recomputed. List items and function numbers differ for outputs 2 to 4, so both directions pass
 * through itemOfFunction and functionOfItem. Changing the texts empties the selections; FormShow
 * has to run afterwards to bring them back.
 */
#include "TDigitalOutAdvFrm.h"

#include "NClashMarks.h"
#include "NTerminalLayout.h"

#include "TDlgDigitalIOForm.h"

#include "CCustomData.h"

#include "TKQComboBox.h"

#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QSizePolicy>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace NSDataConst;

namespace
{
// Outputs 1 to 4 use consecutive parameters from here: 41, 42, 43 and 44.
constexpr CWduData E_WDU_DIG_OUT_FIRST = CWduData(41);
constexpr int FUNCTION_OUTPUT_1_ONLY = E_DIG_OUT_LOAD_LEVEL;
constexpr int SHORT_LIST_LAST_ITEM = 7;             ///< outputs 2 to 4: function 8
constexpr int ROW_MARGIN = 5;
// Both tables are indexed by output from 0: output 2 is terminal 11 by default and 22 in the other
// layout.
constexpr int TERMINALS_DEFAULT[] = {10, 11, 12, 13};
constexpr int TERMINALS_80_72[] = {9, 22, 23, 10};
const QString MAIN = QStringLiteral("Main");
const QString OUT_FUNCTION = QStringLiteral("OutFunction");
constexpr unsigned MAIN_TITLE = 1;
constexpr unsigned MAIN_TERMINAL = 5;
} // namespace

TDigitalOutAdvFrm::TDigitalOutAdvFrm(QWidget *owner, CCustomData *data)
    : TBaseFormDigitalOut(owner, data)
{
    // The controls must exist before _initTexte fills them and before the loop connects the
    // buttons.
    _buildControls();
    _initTexte();
    for (int output = 0; output < OUTPUTS; ++output) {
        connect(BtnOut[output], &QToolButton::clicked, this,
                [this, output]() { OnBtnClick(output); });
    }
    loadIOPicture(ImageWDU, QString::fromLatin1(PICTURE));
}

TDigitalOutAdvFrm::~TDigitalOutAdvFrm() = default;

void TDigitalOutAdvFrm::_buildControls()
{
    auto *rows = new QVBoxLayout(OutputArea);
    rows->setContentsMargins(0, 0, 0, 0);
    for (int output = 0; output < OUTPUTS; ++output) {
        const int number = output + 1;
        auto *row = new QWidget(OutputArea);
        auto *stack = new QGridLayout(row);
        stack->setContentsMargins(0, 0, 0, 0);

        // made first: it lies behind
        ShapeA[output] = NClashMarks::clashFrame(row, QStringLiteral("ShapeA%1").arg(output));
        ShapeA[output]->hide();
        // Frame and controls share one grid cell, so the frame surrounds the row without taking a
        // place of its own.
        stack->addWidget(ShapeA[output], 0, 0);

        auto *controls = new QWidget(row);
        auto *line = new QHBoxLayout(controls);
        line->setContentsMargins(ROW_MARGIN, ROW_MARGIN, ROW_MARGIN, ROW_MARGIN);
        line->addWidget(LabelOut[output]);

        CBoxOut[output] = new TKQComboBox(controls);
        CBoxOut[output]->setObjectName(QStringLiteral("CBoxOut%1").arg(number));
        CBoxOut[output]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        CBoxOut[output]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        line->addWidget(CBoxOut[output], 1);

        BtnOut[output] = new QToolButton(controls);
        BtnOut[output]->setObjectName(QStringLiteral("BtnOut%1").arg(number));
        BtnOut[output]->setText(QStringLiteral("..."));
        line->addWidget(BtnOut[output]);
        line->setSpacing(ROW_MARGIN);

        ImgA[output] = NClashMarks::warningPicture(controls, QStringLiteral("ImgA%1").arg(output));
        QSizePolicy keepPlace = ImgA[output]->sizePolicy();
        // The hidden picture keeps its space, so the list does not change width when a clash
        // appears or goes.
        keepPlace.setRetainSizeWhenHidden(true);
        ImgA[output]->setSizePolicy(keepPlace);
        ImgA[output]->hide();
        line->addWidget(ImgA[output]);
        stack->addWidget(controls, 0, 0);

        rows->addWidget(row);
        connect(CBoxOut[output], &TKQComboBox::OnChange, this,
                [this, output](TKQComboBox *) { CBoxOutClick(output); });
    }
    rows->addStretch(1);
}

int TDigitalOutAdvFrm::changeFormTextFile(EGLanguage language)
{
    if (TBaseFormDigitalOut::changeFormTextFile(language) != 0)
        return 1;
    _initTexte();
    setFontCharset(this, LANGUAGE_OF_OPTIONS);
    return 0;
}

void TDigitalOutAdvFrm::_initTexte()
{
    _setTerminalLabels(false);
    _initBoxes();
}

void TDigitalOutAdvFrm::_setTerminalLabels(bool series80Type72)
{
    const int *terminals = series80Type72 ? TERMINALS_80_72 : TERMINALS_DEFAULT;
    const QString word = getFormText(MAIN, MAIN_TERMINAL);
    int widest = 0;
    for (int output = 0; output < OUTPUTS; ++output) {
        LabelOut[output]->setText(word + u' ' + QString::number(terminals[output]));
        // The minimum left by an earlier call is cleared, so that the measuring starts from the
        // new text.
        LabelOut[output]->setMinimumWidth(0);
        widest = std::max(widest, LabelOut[output]->sizeHint().width());
    }
    for (QLabel *label : LabelOut)
        label->setMinimumWidth(widest);             // the lists of all rows line up
}

void TDigitalOutAdvFrm::_initBoxes()
{
    QStringList functions;
    for (int function = 0; function < FUNCTIONS; ++function)
        functions.append(getFormText(OUT_FUNCTION, unsigned(function)));
    for (int output = 0; output < OUTPUTS; ++output) {
        TKQComboBox *box = CBoxOut[output];
        // Filled anew on each text change; without clearing, the functions would be listed twice.
        box->Clear();
        box->addItems(functions);
        // All nine functions were added, so item and function number still agree here and the
        // constant can serve as the item index. Afterwards function 8 moves up to item 7.
        if (output > 0)
            box->removeItem(FUNCTION_OUTPUT_1_ONLY);
        box->setNewItemIndex(-1);
        BtnOut[output]->setEnabled(false);          // no selection, no settings
    }
}

int TDigitalOutAdvFrm::functionOfItem(int output, int item)
{
    if (item < 0)
        return -1;
    if (output == 0)
        return item < FUNCTIONS ? item : -1;
    // Items 0 to 6 equal their function numbers on outputs 2 to 4; item 7 is function 8 because
    // function 7 was taken out of the list.
    if (item == SHORT_LIST_LAST_ITEM)
        return E_DIG_OUT_LOAD_THRESHOLD_2;
    return item < SHORT_LIST_LAST_ITEM ? item : -1;
}

int TDigitalOutAdvFrm::itemOfFunction(int output, int function)
{
    // A stored number outside 0 to 8 gives no item, so the list shows no selection instead of a
    // wrong function.
    if (function < 0 || function >= FUNCTIONS)
        return -1;
    if (output == 0)
        return function;
    if (function == FUNCTION_OUTPUT_1_ONLY)
        return -1;                                  // not offered: no item stands for it
    return function == E_DIG_OUT_LOAD_THRESHOLD_2 ? SHORT_LIST_LAST_ITEM : function;
}

bool TDigitalOutAdvFrm::isLoadMessage(int function)
{
    // Decides both whether the settings button is enabled and whether the export adds the dialog's
    // rows.
    return function == E_DIG_OUT_LOAD_THRESHOLD
           || (function >= E_DIG_OUT_LOAD_HYSTERESIS && function <= E_DIG_OUT_LOAD_THRESHOLD_2);
}

int TDigitalOutAdvFrm::_getFunction(int output) const
{
    return functionOfItem(output, CBoxOut[output]->currentIndex());
}

void TDigitalOutAdvFrm::showEvent(QShowEvent *event)
{
    TBaseFormDigitalOut::showEvent(event);
    FormShow();
}

void TDigitalOutAdvFrm::FormShow()
{
    if (!m_data)
        return;
    for (int output = 0; output < OUTPUTS; ++output) {
        const int stored = m_data->getData(CWduData(E_WDU_DIG_OUT_FIRST + output)).getInt();
        CBoxOut[output]->setNewItemIndex(itemOfFunction(output, stored));
    }
    _checkSelection(-1);
    // Reads the lists just set above, so an output without a selection gets a disabled button.
    for (int output = 0; output < OUTPUTS; ++output)
        BtnOut[output]->setEnabled(isLoadMessage(_getFunction(output)));
    _setTerminalLabels(NTerminalLayout::hasType72Terminals(m_data));     // both ways
}

void TDigitalOutAdvFrm::CBoxOutClick(int output)
{
    if (!m_data || output < 0 || output >= OUTPUTS)
        return;
    // The item is translated first: item 7 of output 3 is stored as 8 in parameter 43.
    const int function = _getFunction(output);
    (void)m_data->setData(CWduData(E_WDU_DIG_OUT_FIRST + output), CEditValue(function));
    markModified(m_data);
    BtnOut[output]->setEnabled(isLoadMessage(function));
    // All four rows are marked anew, not just the one changed, so no other row keeps an outdated
    // mark.
    _checkSelection(-1);
}

void TDigitalOutAdvFrm::_checkSelection(int output)
{
    if (!m_data)
        return;
    for (int index = 0; index < OUTPUTS; ++index) {
        if (output >= 0 && output < OUTPUTS && index != output)
            continue;
        const bool clash = m_data->checkDigOutConf(index) != 0;
        ShapeA[index]->setVisible(clash);
        ImgA[index]->setVisible(clash);
    }
}

void TDigitalOutAdvFrm::OnBtnClick(int output)
{
    if (output < 0 || output >= OUTPUTS)
        return;
    TDlgDigitalIOForm dialog(this, m_data, EDigOutFunc(_getFunction(output)));
    (void)runDialog(dialog);
}

int TDigitalOutAdvFrm::getParamExportList(QStringList *list)
{
    if (!list)
        return 1;
    // Loads the stored functions and terminal numbers first, so the export does not depend on the
    // page having been shown.
    FormShow();
    list->append(exportTitleLine(getFormText(MAIN, MAIN_TITLE)));
    for (int output = 0; output < OUTPUTS; ++output) {
        list->append(exportTextLine(LabelOut[output]->text(), CBoxOut[output]->currentText()));
        const int function = _getFunction(output);
        if (isLoadMessage(function)) {
            // Built only for its rows and never run: the settings follow directly after the output
            // they belong to.
            const TDlgDigitalIOForm dialog(this, m_data, EDigOutFunc(function));
            (void)dialog.getParamExportList(list);
        }
    }
    list->append(exportEmptyLine());
    return 0;
}
