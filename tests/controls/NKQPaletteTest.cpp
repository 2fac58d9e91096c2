/*
 * Checks the list of components that can be created by class name: which page they stand on, in
 * what order, and that creation yields the named class as a child of the given form.
 */
#include "NKQPalette.h"

#include <QObject>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace
{
TEST(NKQPalette, EveryComponentStandsOnItsPageAndCanBeMadeByName)
{
    NKQPalette::Register();
    // The second call must not add entries; the lists compared below hold each name once.
    NKQPalette::Register();
    const QList<sPaletteEntry> entries = NKQPalette::registeredComponents();
    QStringList onPage;
    QStringList onTreePage;
    QWidget form;
    for (const sPaletteEntry &entry : entries) {
        (entry.page == NKQPalette::PAGE ? onPage : onTreePage).append(entry.className);
        EXPECT_EQ(entry.bitmapName, entry.className.toUpper());
        // The pointer deletes the component at the end of each pass, before the form, which would
        // otherwise delete it as its child.
        std::unique_ptr<QObject> made(NKQPalette::createComponent(entry.className, &form));
        ASSERT_NE(made, nullptr) << entry.className.toStdString();
        EXPECT_EQ(QString::fromLatin1(made->metaObject()->className()), entry.className);
        EXPECT_EQ(made->parent(), &form);
    }
    EXPECT_EQ(onPage, QStringList({"TKQTools", "CKQTreeView", "TKQMemo", "TKQComboBox",
                                   "TKQRealEdit", "TKQIntEdit", "TKQStringEdit", "TKQBackGrid",
                                   "TKQParamBackGrid"}));
    EXPECT_EQ(onTreePage, QStringList({"CCustomTree"}));
    for (const sPaletteEntry &entry : entries) {
        if (entry.className == "CCustomTree") {
            EXPECT_EQ(entry.page, "kq Kompos");
        }
    }
}

TEST(NKQPalette, ClassesThatAreNotRegisteredAreNotMade)
{
    NKQPalette::Register();
    // An existing class isn't enough: a name that wasn't registered gives null.
    EXPECT_EQ(NKQPalette::createComponent("CBaseTree", nullptr), nullptr);
    EXPECT_EQ(NKQPalette::createComponent("CKQNode", nullptr), nullptr);
}
} // namespace
