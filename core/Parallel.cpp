#include "core/Parallel.h"

#include <system_error>
#include <thread>

void RunTogether(const std::vector<std::function<void()>>& jobs) {
    std::vector<std::thread> threads;
    for (size_t i = 0; i + 1 < jobs.size(); ++i) {
        try {
            threads.emplace_back(jobs[i]);
        } catch (const std::system_error&) {
            jobs[i]();
        }
    }
    if (!jobs.empty())
        jobs.back()();
    for (std::thread& thread : threads)
        thread.join();
}

void ForEachPart(qsizetype count, int parts,
                 const std::function<void(int part, qsizetype from, qsizetype to)>& work) {
    std::vector<std::function<void()>> jobs;
    for (int part = 0; part < parts; ++part)
        jobs.push_back([&work, part, from = count * part / parts, to = count * (part + 1) / parts] {
            work(part, from, to);
        });
    RunTogether(jobs);
}
