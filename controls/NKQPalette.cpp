/*
 * Keeps one list of component factories for the whole program and creates objects from it by class
 * name. Register fills the list through RegisterComponents, mostly by way of registerWidget, and
 * createComponent searches it for an exact, case-sensitive match. Before a registration has run
 * the list is empty, so createComponent returns nullptr.
 */
#include "NKQPalette.h"

#include "CCustomTree.h"
#include "CKQTreeView.h"
#include "TKQBackGrid.h"
#include "TKQComboBox.h"
#include "TKQIntEdit.h"
#include "TKQMemo.h"
#include "TKQParamBackGrid.h"
#include "TKQRealEdit.h"
#include "TKQStringEdit.h"
#include "TKQTools.h"

namespace
{
QList<sPaletteEntry> &palette()
{
    // Constructed on the first call, so a registration made while other static objects are being
    // initialised already finds a usable list.
    static QList<sPaletteEntry> entries;
    return entries;
}

template<typename T> void registerWidget(const char *page, const char *className)
{
    NKQPalette::RegisterComponents(QString::fromLatin1(page), QString::fromLatin1(className),
                                   [](QWidget *parent) -> QObject * { return new T(parent); });
}
} // namespace

void NKQPalette::RegisterComponents(const QString &page, const QString &className,
                                    std::function<QObject *(QWidget *parent)> create)
{
    sPaletteEntry entry{page, className, className.toUpper(), std::move(create)};
    for (sPaletteEntry &registered : palette()) {
        if (registered.className == className) {
            // Replacing in place keeps the entry's position; the return is needed because entry
            // has been moved from and must not be appended.
            registered = std::move(entry);
            return;
        }
    }
    palette().append(std::move(entry));
}

void NKQPalette::Register()
{
    // the base tree and the node record are no components of their own
    RegisterComponents(QString::fromLatin1(PAGE), QStringLiteral("TKQTools"),
                       [](QWidget *parent) -> QObject * { return new TKQTools(parent); });
    registerWidget<CKQTreeView>(PAGE, "CKQTreeView");
    registerWidget<TKQMemo>(PAGE, "TKQMemo");
    registerWidget<TKQComboBox>(PAGE, "TKQComboBox");
    registerWidget<TKQRealEdit>(PAGE, "TKQRealEdit");
    registerWidget<TKQIntEdit>(PAGE, "TKQIntEdit");
    registerWidget<TKQStringEdit>(PAGE, "TKQStringEdit");
    registerWidget<TKQBackGrid>(PAGE, "TKQBackGrid");
    registerWidget<TKQParamBackGrid>(PAGE, "TKQParamBackGrid");
    registerWidget<CCustomTree>(TREE_PAGE, "CCustomTree");
}

QList<sPaletteEntry> NKQPalette::registeredComponents()
{
    return palette();
}

QObject *NKQPalette::createComponent(const QString &className, QWidget *parent)
{
    // std::as_const keeps the loop from detaching, and so copying, the list while a result of
    // registeredComponents() still shares its data.
    for (const sPaletteEntry &entry : std::as_const(palette())) {
        if (entry.className == className)
            return entry.create ? entry.create(parent) : nullptr;
    }
    return nullptr;
}
