/*
 * Builds the common part of the digital output pages: a back panel with a picture label on the
 * left and a free area on the right that holds the output labels. The controls must exist before
 * the texts are loaded, since loading writes into them. The data set is optional here and only
 * decides the font charset.
 */
#include "TBaseFormDigitalOut.h"

#include "CCustomData.h"

#include "CUserLevel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace
{
constexpr int BACK_PANEL_TAG = 2410;
constexpr int OUTPUT_LABEL_TAGS[] = {2411, 2413, 2415, 2417};
constexpr int MARGIN = 8;
const QString MAIN = QStringLiteral("Main");
constexpr unsigned MAIN_TITLE = 1;
constexpr unsigned MAIN_OUTPUT = 3;
} // namespace

TBaseFormDigitalOut::TBaseFormDigitalOut(QWidget *owner, CCustomData *data)
    : TBaseFormParam(owner)
    , m_data(data)
{
    _buildControls();
    // The class name is spelled out because a constructor cannot reach a page's override anyway; a
    // page loads its additional texts itself.
    TBaseFormDigitalOut::changeFormTextFile(LANGUAGE_OF_OPTIONS);
    setBackPanel(BackPanel);
}

TBaseFormDigitalOut::~TBaseFormDigitalOut() = default;

void TBaseFormDigitalOut::_buildControls()
{
    CUserLevel::setTag(this, FORM_TAG);
    PanelFormTitle->setText(QStringLiteral("Digital outputs"));
    BackPanel = addBackPanel(BACK_PANEL_TAG, MARGIN);

    auto *panel = new QHBoxLayout(BackPanel);
    panel->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
    panel->setSpacing(2 * MARGIN);
    ImageWDU = new QLabel(BackPanel);
    ImageWDU->setObjectName(QStringLiteral("ImageWDU"));
    panel->addWidget(ImageWDU, 0, Qt::AlignTop);

    OutputArea = new QWidget(BackPanel);
    OutputArea->setObjectName(QStringLiteral("OutputArea"));
    panel->addWidget(OutputArea, 1);

    // The labels get no position and no layout here; a page has to arrange them inside OutputArea.
    for (int output = 0; output < OUTPUTS; ++output) {
        auto *label = new QLabel(OutputArea);
        label->setObjectName(QStringLiteral("LabelOut%1").arg(output + 1));
        CUserLevel::setTag(label, OUTPUT_LABEL_TAGS[output]);
        LabelOut[output] = label;
    }
}

int TBaseFormDigitalOut::changeFormTextFile(EGLanguage language)
{
    if (getFormTextFile(QString::fromLatin1(TEXT_FILE), language) != 0)
        return 1;
    PanelFormTitle->setText(getFormText(MAIN, MAIN_TITLE));
    for (int output = 0; output < OUTPUTS; ++output)
        LabelOut[output]->setText(getFormText(MAIN, MAIN_OUTPUT) + u' '
                                  + QString::number(output + 1));
    // Without a data set the texts are still replaced and the call still reports success; only the
    // font charset stays as it was.
    if (m_data)
        setFontCharset(this, EGLanguage(m_data->getRntData(E_RNT_LANGUAGE).getInt()));
    return 0;
}
