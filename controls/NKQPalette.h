#pragma once

#include "lumicontrols_export.h"

#include <QList>
#include <QString>

#include <functional>

class QObject;
class QWidget;

/// One component as a form designer offers it.
struct sPaletteEntry
{
    QString page;
    QString className;
    QString bitmapName;                 ///< the 24 x 24 palette picture: the class in capitals
    std::function<QObject *(QWidget *parent)> create;
};

// The palette of this library's components: which class stands on which page, and how a form
// builder makes one by name. Used from the GUI thread only.
namespace NKQPalette
{
constexpr const char *PAGE = "KQ Kompos";
constexpr const char *TREE_PAGE = "kq Kompos";      ///< the custom tree's page

/// Puts the class on the page; a class registered before is replaced.
LUMICONTROLS_EXPORT void RegisterComponents(const QString &page, const QString &className,
                                            std::function<QObject *(QWidget *parent)> create);
/// Registers every component of the library; calling it again changes nothing.
LUMICONTROLS_EXPORT void Register();
LUMICONTROLS_EXPORT QList<sPaletteEntry> registeredComponents();
/// A new object of a registered class; nullptr for a class that is not registered.
LUMICONTROLS_EXPORT QObject *createComponent(const QString &className, QWidget *parent);
} // namespace NKQPalette
