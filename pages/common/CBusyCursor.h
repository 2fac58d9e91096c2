#pragma once

#include <QGuiApplication>

// The busy cursor of the whole program while it lives; the previous cursor comes back on
// every path.
class CBusyCursor
{
public:
    CBusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CBusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    CBusyCursor(const CBusyCursor &) = delete;
    CBusyCursor &operator=(const CBusyCursor &) = delete;
};
