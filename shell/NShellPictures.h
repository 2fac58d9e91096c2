#pragma once

#include "EStateStatusBar.h"

#include <QIcon>
#include <QPixmap>
#include <QStyle>

// The pictures of the main window, drawn rather than shipped: the status pictures, the link
// state and the protection mark of the status bar, and the tool-bar pictures. The icons of the
// theme and the style are made once and then shared: the style decodes its picture files anew
// for every request.
namespace NShellPictures
{
inline constexpr int SIZE = 16;

/// The picture of a status state; an empty one for the idle state.
QPixmap statusPicture(EStateStatusBar state);
/// A transfer under way: a blue circling arrow, in place of the success tick.
QPixmap busyPicture();
/// A green lamp online, a grey one offline.
QPixmap linkPicture(bool online);
/// A padlock: the data set is know-how protected.
QPixmap protectionPicture();
/// An arrow out of the device (read) or into it (send).
QIcon deviceTransferIcon(bool read);
/// The style's picture.
QIcon styleIcon(QStyle::StandardPixmap picture);
/// The theme's icon of that name, else a picture of the style, else none.
QIcon actionIcon(const char *themeName, int standardPixmap = -1);

enum class EEditPicture
{
    Cut,
    Copy,
    Paste
};
/// The theme's edit icon, else a drawn one.
QIcon editIcon(EEditPicture picture);
} // namespace NShellPictures
