#pragma once

#include "qvnpageparts_export.h"

#include <QTimer>

#include <chrono>
#include <functional>

class CCustomData;
class QEvent;
class QWidget;

// The timer of a page that shows live values: it runs while its page is shown, and each tick
// refreshes the page from the data model unless a device operation is running. The refresh
// is handed the data model only; it never reaches the device. As a child timer of the page it
// carries a user-level tag like any other.
class QVNPAGEPARTS_EXPORT CPageRefresh : public QTimer
{
    Q_OBJECT

public:
    using FRefresh = std::function<void(const CCustomData &data)>;

    /// The page is the timer's parent; data is borrowed and may be null (nothing to read).
    CPageRefresh(QWidget *page, const CCustomData *data, std::chrono::milliseconds interval,
                 FRefresh refresh);

    /// Whether a tick refreshes now: the page is visible and no device operation runs.
    [[nodiscard]] bool isOpen() const;
    /// The timer's slot: one refresh while open, nothing otherwise.
    void tick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *const m_page;                  // the parent
    const CCustomData *const m_data;        // borrowed: the page's data model
    FRefresh m_refresh;
};
