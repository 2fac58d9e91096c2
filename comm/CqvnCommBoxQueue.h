#pragma once

#include "qvncomm_export.h"

#include "NMessageBox.h"

#include <QObject>

#include <deque>
#include <memory>
#include <mutex>

// Shows the message boxes that the communication threads ask for on the GUI thread, one after
// the other, without blocking the asker. A box whose text is already waiting or shown is
// dropped. Asked from the GUI thread itself, the box is shown at once. Make and destroy it on
// the GUI thread, after the threads that post to it have ended.
class QVNCOMM_EXPORT CqvnCommBoxQueue
{
public:
    CqvnCommBoxQueue();
    ~CqvnCommBoxQueue();
    CqvnCommBoxQueue(const CqvnCommBoxQueue &) = delete;
    CqvnCommBoxQueue &operator=(const CqvnCommBoxQueue &) = delete;

    void post(const sMessageBox &box);
    /// Boxes waiting or shown.
    int pending() const;

private:
    // Shared with the showing call, which may outlive the queue while its box is open.
    struct sBoxes
    {
        std::mutex lock;                    // guards the members below
        std::deque<sMessageBox> waiting;    // the front one is being shown
        bool showing = false;
    };

    static void _showAll(sBoxes &boxes);

    std::shared_ptr<sBoxes> m_boxes = std::make_shared<sBoxes>();
    std::unique_ptr<QObject> m_guiContext;  // lives on the GUI thread; queued calls target it
};
