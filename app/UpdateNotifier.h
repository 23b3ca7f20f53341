#pragma once
// Queues the worker's update events to the window from a thread of its own.
//
// Queueing an event wakes the toolkit's main loop, and while the GUI thread spins through its
// idle handling that wake-up waits for locks the GUI thread keeps taking: hundreds of
// microseconds, far more than a step at the higher speeds. The worker therefore only asks for
// an event here (cheap, and only when the previous event has been handled) and goes on
// stepping, while this thread does the queueing.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class UpdateNotifier {
public:
    explicit UpdateNotifier(std::function<void()> post);
    ~UpdateNotifier(); // stops the thread; an event still asked for is queued first

    UpdateNotifier(const UpdateNotifier&) = delete;
    UpdateNotifier& operator=(const UpdateNotifier&) = delete;

    void request();

private:
    void run();

    std::function<void()> post;
    std::mutex mutex;
    std::condition_variable wake;
    bool requested = false;
    bool stopping = false;
    std::thread thread;
};
