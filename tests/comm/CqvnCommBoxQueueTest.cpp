#include "CqvnCommBoxQueue.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

using namespace std::chrono_literals;

namespace
{
// Shows boxes "modally": while one shows, it runs the event loop as a modal dialog would and
// notes what else got shown meanwhile. Records the thread of every box.
class CModalBoxes : public CMessageBoxHook
{
public:
    CModalBoxes() { m_previous = NMessageBox::setHook(this); }
    ~CModalBoxes() override { NMessageBox::setHook(m_previous); }

    EMsgResult show(const sMessageBox &box) override
    {
        {
            const std::scoped_lock lock(m_lock);
            m_texts.append(box.text);
            m_onGuiThread = m_onGuiThread && QThread::currentThread() == qApp->thread();
            m_overlapped = m_overlapped || m_open > 0;
            ++m_open;
        }
        if (m_whileShown) {
            const std::function<void()> action = std::exchange(m_whileShown, nullptr);
            action();
        }
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(1ms);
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
    bool overlapped() const { return m_overlapped; }
    bool onGuiThread() const { return m_onGuiThread; }

    std::function<void()> m_whileShown;     // runs once, inside the first box

private:
    mutable std::mutex m_lock;
    QStringList m_texts;
    int m_open = 0;
    bool m_overlapped = false;
    bool m_onGuiThread = true;
    CMessageBoxHook *m_previous = nullptr;
};

sMessageBox box(const char *text)
{
    return {QStringLiteral("quorivanth"), QString::fromLatin1(text), EMsgButtons::Ok,
            EMsgIcon::Error};
}

void postFromWorker(CqvnCommBoxQueue &queue, const std::vector<const char *> &texts)
{
    std::thread worker([&queue, &texts]() {
        for (const char *text : texts)
            queue.post(box(text));              // returns at once: nothing shows here
    });
    worker.join();
}

bool showQueued(CqvnCommBoxQueue &queue)
{
    const auto end = std::chrono::steady_clock::now() + 2s;
    while (queue.pending() > 0 && std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents();
    return queue.pending() == 0;
}
} // namespace

TEST(CqvnCommBoxQueue, BoxesOfWorkerThreadsShowOnTheGuiThreadOneAtATime)
{
    CModalBoxes boxes;
    CqvnCommBoxQueue queue;
    boxes.m_whileShown = [&queue]() { postFromWorker(queue, {"second", "third"}); };
    postFromWorker(queue, {"first"});
    EXPECT_TRUE(boxes.texts().isEmpty());

    ASSERT_TRUE(showQueued(queue));

    EXPECT_EQ(boxes.texts(), QStringList({"first", "second", "third"}));
    EXPECT_FALSE(boxes.overlapped());
    EXPECT_TRUE(boxes.onGuiThread());
}

TEST(CqvnCommBoxQueue, ARepeatWhileTheSameTextWaitsOrShowsIsDropped)
{
    CModalBoxes boxes;
    CqvnCommBoxQueue queue;
    boxes.m_whileShown = [&queue]() { postFromWorker(queue, {"lost", "other", "lost"}); };
    postFromWorker(queue, {"lost", "lost"});

    ASSERT_TRUE(showQueued(queue));
    EXPECT_EQ(boxes.texts(), QStringList({"lost", "other"}));

    postFromWorker(queue, {"lost"});                        // shown and gone: it shows again
    ASSERT_TRUE(showQueued(queue));
    EXPECT_EQ(boxes.texts(), QStringList({"lost", "other", "lost"}));
}

TEST(CqvnCommBoxQueue, TheGuiThreadShowsItsOwnBoxAtOnce)
{
    CModalBoxes boxes;
    CqvnCommBoxQueue queue;
    queue.post(box("now"));
    EXPECT_EQ(boxes.texts(), QStringList({"now"}));
    EXPECT_EQ(queue.pending(), 0);
}
