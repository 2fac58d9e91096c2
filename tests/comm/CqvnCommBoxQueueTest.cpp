/*
 * Posts message boxes to a queue from worker threads and from the GUI thread, then compares which
 * texts were shown and in what order. A box posted by a worker waits until the test's thread,
 * which is the GUI thread here, runs the Qt event loop, so the tests post first and then pump
 * events until nothing is pending.
 */
#include "CStayingBoxes.h"
#include "CqvnCommBoxQueue.h"

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace
{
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
    // Joined before returning, so the whole batch is queued when the caller goes on and the
    // references held by the lambda stay valid.
    worker.join();
}

bool showQueued(CqvnCommBoxQueue &queue)
{
    const auto end = std::chrono::steady_clock::now() + 2s;
    // The deadline turns a queue that does not drain into a failed assertion instead of a hang.
    while (queue.pending() > 0 && std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents();
    return queue.pending() == 0;
}
} // namespace

TEST(CqvnCommBoxQueue, BoxesOfWorkerThreadsShowOnTheGuiThreadOneAtATime)
{
    CStayingBoxes boxes(20ms);
    CqvnCommBoxQueue queue;
    boxes.m_whileShown = [&queue]() { postFromWorker(queue, {"second", "third"}); };
    postFromWorker(queue, {"first"});
    EXPECT_TRUE(boxes.texts().isEmpty());

    ASSERT_TRUE(showQueued(queue));

    EXPECT_EQ(boxes.texts(), QStringList({"first", "second", "third"}));
    EXPECT_FALSE(boxes.stacked());
    EXPECT_TRUE(boxes.onGuiThread());
}

TEST(CqvnCommBoxQueue, ARepeatWhileTheSameTextWaitsOrShowsIsDropped)
{
    CStayingBoxes boxes(20ms);
    CqvnCommBoxQueue queue;
    // Of the two posted first, one "lost" stays. While it shows, "other" is queued and both
    // further "lost" are dropped, which leaves two boxes.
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
    CStayingBoxes boxes(20ms);
    CqvnCommBoxQueue queue;
    queue.post(box("now"));
    EXPECT_EQ(boxes.texts(), QStringList({"now"}));
    EXPECT_EQ(queue.pending(), 0);
}
