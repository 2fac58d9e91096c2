/*
 * Shows a titled page with the nothing-to-show line; the title goes to both the window and the
 * title panel, and a failed text load returns 1 before either is changed.
 */
#include "TFormMeasureNone.h"

#include <QLabel>

namespace
{
const QString SECTION_MAIN = QStringLiteral("Main");
constexpr unsigned TEXT_TITLE = 0;
} // namespace

TFormMeasureNone::TFormMeasureNone(QWidget *owner)
    : TBaseFormTool(owner)
{
    setObjectName(QStringLiteral("FormMeasureNone"));
    (void)changeFormTextFile(LANGUAGE_OF_OPTIONS);
    showNothingToShow(true);
}

TFormMeasureNone::~TFormMeasureNone() = default;

int TFormMeasureNone::changeFormTextFile(EGLanguage language)
{
    if (getFormTextFile(QString::fromLatin1(TEXT_FILE), language) != 0)
        return 1;
    const QString title = getFormText(SECTION_MAIN, TEXT_TITLE);
    setWindowTitle(title);
    PanelFormTitle->setText(title);
    return 0;
}
