// Work split over a few threads, for reads that would otherwise keep one thread busy for long.
#pragma once

#include <QtGlobal>
#include <functional>
#include <vector>

// Runs the jobs at once, each on a thread of its own but the last, which runs on the calling
// thread, and returns once all have ended. A job for which no thread can be started runs on the
// calling thread.
void RunTogether(const std::vector<std::function<void()>>& jobs);

// RunTogether of `work` over `parts` ranges [from, to) that split 0..count in order, each with
// its number from 0.
void ForEachPart(qsizetype count, int parts,
                 const std::function<void(int part, qsizetype from, qsizetype to)>& work);
