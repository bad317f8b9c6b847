/*
 * Runs jobs on threads and joins them; MakeAndTakeInOrder adds one maker job per part and a last
 * taker job, linked by one atomic flag per part.
 */
#include "core/Parallel.h"

#include <atomic>
#include <system_error>
#include <thread>

void RunTogether(const std::vector<std::function<void()>>& jobs) {
    std::vector<std::thread> threads;
    for (size_t i = 0; i + 1 < jobs.size(); ++i) {
        try {
            threads.emplace_back(jobs[i]);
        } catch (const std::system_error&) {
            // This runs before any later thread starts, so it delays them.
            jobs[i]();
        }
    }
    if (!jobs.empty())
        jobs.back()();
    for (std::thread& thread : threads)
        thread.join();
}

void MakeAndTakeInOrder(int parts, const std::function<void(int part)>& make,
                        const std::function<void(int part)>& take) {
    auto made = std::vector<std::atomic<bool>>(size_t(parts));
    std::vector<std::function<void()>> jobs;
    for (int part = 0; part < parts; ++part)
        jobs.push_back([&, part] {
            make(part);
            made[size_t(part)].store(true);
            made[size_t(part)].notify_one();
        });
    jobs.push_back([&] {
        for (int part = 0; part < parts; ++part) {
            // Blocks until that part is made, so parts are taken 0, 1, 2 even if 2 finished first.
            made[size_t(part)].wait(false);
            take(part);
        }
    });
    RunTogether(jobs);
}
