/*
 * Calls `post` on a thread of its own, so that request() only sets a flag and never waits for the
 * call. Requests that come before the thread gets to them are merged into one.
 */
#include "app/UpdateNotifier.h"

#include <utility>

UpdateNotifier::UpdateNotifier(std::function<void()> post)
    : post(std::move(post)), thread(&UpdateNotifier::run, this)
{
}

UpdateNotifier::~UpdateNotifier()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_one();
    thread.join();
}

void UpdateNotifier::request()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        requested = true;
    }
    wake.notify_one();
}

void UpdateNotifier::run()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return requested || stopping; });
        // Looked at before `stopping`, so a request still pending at destruction is posted before
        // the thread ends.
        if (requested) {
            // Cleared before the call: a request made during post() brings another round.
            requested = false;
            lock.unlock();
            post();
            lock.lock();
        } else if (stopping) {
            return;
        }
    }
}
