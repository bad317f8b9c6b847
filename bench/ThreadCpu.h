// The processor time the calling thread has used: on a shared machine a turn's wall time
// includes other programs, its processor time does not.
#pragma once

#include <ctime>

inline double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}
