// A piece of start-up work on a thread of its own, joined at the latest when the object goes,
// so that work still running when main ends early is waited for before what it uses is destroyed.
#pragma once

#include <system_error>
#include <thread>
#include <utility>

class StartupThread {
public:
    StartupThread() = default;
    ~StartupThread() { Join(); }
    StartupThread(const StartupThread&) = delete;
    StartupThread& operator=(const StartupThread&) = delete;

    // Runs work on the thread unless it was started before. Without a thread nothing runs, and
    // whoever needs the work's result does it when first needed.
    template <class Work> void Start(Work work) {
        if (thread_.joinable())
            return;
        try {
            thread_ = std::thread(std::move(work));
        } catch (const std::system_error&) {
        }
    }
    // At once when nothing was started.
    void Join() {
        if (thread_.joinable())
            thread_.join();
    }

private:
    std::thread thread_;
};
