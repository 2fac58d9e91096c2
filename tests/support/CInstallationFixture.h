#pragma once

#include "CTestInstallation.h"

#include <QCoreApplication>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

// The base of the fixtures that run the program from a temporary installation (see
// CTestInstallation), with the lookups widget tests share.
class CInstallationFixture : public testing::Test, protected CTestInstallation
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(create()); }
    void TearDown() override { leave(); }

    /// A child widget by its object name; a failure when there is none.
    template <typename T>
    static T *child(const QWidget &form, const char *name)
    {
        T *widget = form.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    /// Where the developer asked for screenshots (QVN_SHOT_DIR); empty when not.
    static QString shotDirectory() { return qEnvironmentVariable("QVN_SHOT_DIR"); }
    /// Saves the widget's picture there as <name>.png; false only when that failed.
    static bool shoot(QWidget &widget, const QString &name)
    {
        QCoreApplication::processEvents();          // pending layouts first
        const QString directory = shotDirectory();
        return directory.isEmpty()
               || widget.grab().save(directory + u'/' + name + QStringLiteral(".png"));
    }
};
