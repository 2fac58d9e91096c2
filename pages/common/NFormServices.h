#pragma once

#include "qvnpageparts_export.h"

#include <QString>

class CTextFile;
class QWidget;

// What the base page, the base dialog and the shell's own windows do alike.
class QColor;
class QPushButton;

namespace NFormServices
{
/// A text asked of a window that holds no text file.
inline constexpr const char *NO_TEXT = "-no text-";
inline constexpr int DESIGN_PIXELS_PER_INCH = 96;

/// Nothing for an empty text; otherwise a modal box with the text, the application title,
/// an OK button and the icon of its kind.
QVNPAGEPARTS_EXPORT void showStdMessageError(const QString &text);
QVNPAGEPARTS_EXPORT void showStdMessageInfo(const QString &text);
QVNPAGEPARTS_EXPORT void showStdMessageWarning(const QString &text);

/// The text of that section and index of the file; NO_TEXT without a file.
QVNPAGEPARTS_EXPORT QString formText(const CTextFile *file, const QString &section,
                                     unsigned index);

/// Nothing for a null control; a height above 0, then a width above 0, scaled from the design
/// resolution to pixelsPerInch (truncated) becomes the control's.
QVNPAGEPARTS_EXPORT void setDpiCorrection(QWidget *control, int width, int height,
                                          int pixelsPerInch);
/// A button in its own colours; disabled it keeps the greyed text of a disabled one.
QVNPAGEPARTS_EXPORT void paintButton(QPushButton *button, const QColor &face,
                                     const QColor &text);
/// A button back in the colours of the style.
QVNPAGEPARTS_EXPORT void paintButtonFace(QPushButton *button);

/// The size a design size takes at pixelsPerInch, truncated.
[[nodiscard]] QVNPAGEPARTS_EXPORT int dpiCorrected(int designSize, int pixelsPerInch);
} // namespace NFormServices
