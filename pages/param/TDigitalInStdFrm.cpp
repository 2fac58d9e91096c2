/*
 * Builds one bold navy function label per digital input in the base class's input grid and fills
 * it from the form text file. The constructor creates the labels first and loads the texts
 * afterwards, and the export reads the texts back from the labels. The functions are fixed, so no
 * data set is read or written here.
 */
#include "TDigitalInStdFrm.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPalette>
#include <QStringList>

namespace
{
const QColor NAVY(0, 0, 128);
} // namespace

TDigitalInStdFrm::TDigitalInStdFrm(QWidget *owner)
    : TBaseFormDigitalIn(owner)
{
    _buildControls();
    changeFormTextFile(LANGUAGE_OF_OPTIONS);
}

TDigitalInStdFrm::~TDigitalInStdFrm() = default;

void TDigitalInStdFrm::_buildControls()
{
    for (int input = 0; input < INPUTS; ++input) {
        QLabel *function = new QLabel(BackPanel);
        function->setObjectName(QStringLiteral("LFuction%1").arg(input + 1));
        QFont font = function->font();
        font.setBold(true);
        function->setFont(font);
        QPalette palette = function->palette();
        palette.setColor(QPalette::WindowText, NAVY);
        function->setPalette(palette);
        m_inputRows->addWidget(function, input, COLUMN_FUNCTION);
        LFuction[input] = function;
    }
}

int TDigitalInStdFrm::changeFormTextFile(EGLanguage language)
{
    if (TBaseFormDigitalIn::changeFormTextFile(language) != 0)
        return 1;
    const QString section = QString::fromLatin1(SECTION_FUNCTION);
    // Text entries count from 1 and inputs from 0, so input 0 shows entry 1.
    for (int input = 0; input < INPUTS; ++input)
        LFuction[input]->setText(getFormText(section, unsigned(input + 1)));
    // Comes after the loop because getFormText still needs the loaded file.
    removeFormTextFile();
    setFontCharset(this, LANGUAGE_OF_OPTIONS);
    return 0;
}

int TDigitalInStdFrm::getParamExportList(QStringList *list)
{
    if (list == nullptr)
        return 1;
    list->append(exportTitleLine(PanelFormTitle->text()));
    for (int input = 0; input < INPUTS; ++input)
        list->append(exportTextLine(LabelIn[input]->text(), LFuction[input]->text()));
    list->append(exportEmptyLine());
    return 0;
}
