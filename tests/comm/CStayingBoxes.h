#pragma once

#include "NMessageBox.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

// Boxes that stay open a while, as a modal box a person reads: the event loop runs meanwhile.
// Records the texts, whether a box came while another was open, and whether every box was
// shown on the GUI thread.
class CStayingBoxes : public CMessageBoxHook
{
public:
    explicit CStayingBoxes(std::chrono::milliseconds openFor) :
        m_openFor(openFor), m_previous(NMessageBox::setHook(this))
    {
    }
    ~CStayingBoxes() override { NMessageBox::setHook(m_previous); }
    CStayingBoxes(const CStayingBoxes &) = delete;
    CStayingBoxes &operator=(const CStayingBoxes &) = delete;

    EMsgResult show(const sMessageBox &box) override
    {
        {
            const std::scoped_lock lock(m_lock);
            m_texts.append(box.text);
            m_onGuiThread = m_onGuiThread && QThread::currentThread() == qApp->thread();
            m_stacked = m_stacked || m_open > 0;
            ++m_open;
        }
        if (m_whileShown) {
            const std::function<void()> action = std::exchange(m_whileShown, nullptr);
            action();
        }
        const auto end = std::chrono::steady_clock::now() + m_openFor;
        while (std::chrono::steady_clock::now() < end) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const std::scoped_lock lock(m_lock);
        --m_open;
        return EMsgResult::Ok;
    }

    QStringList texts() const
    {
        const std::scoped_lock lock(m_lock);
        return m_texts;
    }
    bool stacked() const
    {
        const std::scoped_lock lock(m_lock);
        return m_stacked;
    }
    bool onGuiThread() const
    {
        const std::scoped_lock lock(m_lock);
        return m_onGuiThread;
    }

    std::function<void()> m_whileShown;     // runs once, inside the first box

private:
    const std::chrono::milliseconds m_openFor;
    mutable std::mutex m_lock;
    QStringList m_texts;
    int m_open = 0;
    bool m_stacked = false;
    bool m_onGuiThread = true;
    CMessageBoxHook *m_previous;
};
