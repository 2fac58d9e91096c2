/*
 * Builds the red frame and the warning picture that mark a clash, each owned by the given parent
 * widget.
 */
#include "NClashMarks.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QStyle>

namespace
{
// Named, so that frames inside the marked controls keep their own look.
const QString CLASH_FRAME_STYLE = QStringLiteral(
    "QFrame#%1 { background-color: #FFB9B9; border: 1px solid red; border-radius: 6px; }");
} // namespace

QFrame *NClashMarks::clashFrame(QWidget *parent, const QString &name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    // The selector takes the object name set above, "ClashA" giving "QFrame#ClashA"; if the two
    // differed, the style would not apply.
    frame->setStyleSheet(CLASH_FRAME_STYLE.arg(name));
    return frame;
}

QLabel *NClashMarks::warningPicture(QWidget *parent, const QString &name)
{
    auto *picture = new QLabel(parent);
    picture->setObjectName(name);
    // The icon comes from the parent's style, so parent must not be null here.
    const QIcon warning = parent->style()->standardIcon(QStyle::SP_MessageBoxWarning);
    picture->setPixmap(warning.pixmap(WARNING_SIZE));
    return picture;
}
