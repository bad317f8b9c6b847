// Work split over a few threads, for reads that would otherwise keep one thread busy for long.
#pragma once

#include <QtGlobal>
#include <functional>
#include <vector>

// Runs the jobs at once, each on a thread of its own but the last, which runs on the calling
// thread, and returns once all have ended. A job for which no thread can be started runs on the
// calling thread.
void RunTogether(const std::vector<std::function<void()>>& jobs);

// Makes each of `parts` parts on a thread of its own (make(part)) and takes each, in order, on
// the calling thread (take(part)) as soon as it is made.
void MakeAndTakeInOrder(int parts, const std::function<void(int part)>& make,
                        const std::function<void(int part)>& take);
