#pragma once

#include "qvnparamforms_export.h"

#include <QString>

class QFrame;
class QLabel;
class QWidget;

// The marks of the input and output pages for a function that clashes with another: a red
// rounded frame (light red fill, red border) behind the controls, and a warning picture.
namespace NClashMarks
{
inline constexpr int WARNING_SIZE = 16;      ///< of the picture, in pixels

QVNPARAMFORMS_EXPORT QFrame *clashFrame(QWidget *parent, const QString &name);
QVNPARAMFORMS_EXPORT QLabel *warningPicture(QWidget *parent, const QString &name);
} // namespace NClashMarks
