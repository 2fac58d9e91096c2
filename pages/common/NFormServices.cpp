/*
 * Shows message boxes that differ only in their icon, looks up texts in an optional text file,
 * scales design sizes to the screen and colours buttons through their palette. The functions keep
 * no state between calls.
 */
#include "NFormServices.h"

#include "CTextFile.h"

#include "NMessageBox.h"

#include <QColor>
#include <QCoreApplication>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

#include <climits>

namespace
{
void showStdMessage(const QString &text, EMsgIcon icon)
{
    if (text.isEmpty())
        return;
    NMessageBox::show(QCoreApplication::applicationName(), text, EMsgButtons::Ok, icon);
}
} // namespace

void NFormServices::showStdMessageError(const QString &text)
{
    showStdMessage(text, EMsgIcon::Error);
}

void NFormServices::showStdMessageInfo(const QString &text)
{
    showStdMessage(text, EMsgIcon::Information);
}

void NFormServices::showStdMessageWarning(const QString &text)
{
    showStdMessage(text, EMsgIcon::Warning);
}

QString NFormServices::formText(const CTextFile *file, const QString &section, unsigned index)
{
    if (!file)
        return QString::fromLatin1(NO_TEXT);
    // An int cannot hold a larger value, so such an index is passed on as -1 and not as whatever
    // the cast would give.
    const int textIndex = index > unsigned(INT_MAX) ? -1 : int(index);    // beyond every text
    return file->getText(section, textIndex);
}

int NFormServices::dpiCorrected(int designSize, int pixelsPerInch)
{
    // The product is formed in 64 bits so that it cannot overflow. A size of 25 at 120 pixels per
    // inch gives 3000 / 96 = 31.
    return int(qint64(designSize) * pixelsPerInch / DESIGN_PIXELS_PER_INCH);
}

void NFormServices::setDpiCorrection(QWidget *control, int width, int height, int pixelsPerInch)
{
    if (!control)
        return;
    if (height > 0)
        control->setFixedHeight(dpiCorrected(height, pixelsPerInch));
    if (width > 0)
        control->setFixedWidth(dpiCorrected(width, pixelsPerInch));
}

void NFormServices::paintButton(QPushButton *button, const QColor &face, const QColor &text)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, face);
    // The Disabled group is left out so that its text colour stays, while the face above is set
    // for all groups.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::ButtonText, text);
    button->setPalette(palette);
}

void NFormServices::paintButtonFace(QPushButton *button)
{
    // A default palette sets no role itself, so the button inherits its colours again.
    button->setPalette(QPalette());
}
