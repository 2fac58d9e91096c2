/*
 * Checks that places offered for one file dialog appear in its side bar and are gone after it
 * closes, while a place the user already had stays. A first dialog writes the user's side bar to
 * temporary Qt settings; a second one starts from it, gets two places and is rejected.
 */
#include "NFileDialog.h"

#include "CTemporaryQtSettings.h"

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace
{
QStringList placePaths(const QList<QUrl> &urls)
{
    QStringList paths;
    for (const QUrl &url : urls)
        paths << QDir::cleanPath(url.toLocalFile());
    return paths;
}

// Qt saves a file dialog's side bar in the user's Qt settings when the dialog goes, and every
// later dialog of the user's Qt programs starts with it.
TEST(NFileDialogPlaces, APlaceAlreadyInTheUsersSideBarStaysThereAfterTheDialog)
{
    const CTemporaryQtSettings settings;
    const QTemporaryDir usersPlace;
    const QTemporaryDir offeredOnly;
    const QString users = QDir::cleanPath(usersPlace.path());
    const QString offered = QDir::cleanPath(offeredOnly.path());
    QStringList own;
    {
        QFileDialog earlier;
        earlier.setOption(QFileDialog::DontUseNativeDialog);
        earlier.setSidebarUrls(earlier.sidebarUrls() << QUrl::fromLocalFile(users));
        own = placePaths(earlier.sidebarUrls());
    }
    ASSERT_TRUE(settings.savedSidebar().contains(users)) << "Qt saved no side bar";

    {
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        ASSERT_EQ(placePaths(dialog.sidebarUrls()), own);
        NFileDialog::sFileDialog request;
        // The slash at the end makes both paths differ as text from the saved entry, so the known
        // place is only recognised if the comparison ignores it.
        request.places = {users + u'/', offered + u'/'};
        NFileDialog::prepareFileDialog(dialog, request);
        EXPECT_EQ(placePaths(dialog.sidebarUrls()), own + QStringList{offered})
            << "the user's place is not offered twice";
        dialog.reject();
        EXPECT_EQ(placePaths(dialog.sidebarUrls()), own);
    }
    // Read after the block, when the second dialog's destructor has saved its side bar.
    EXPECT_EQ(settings.savedSidebar(), own);
}
} // namespace
