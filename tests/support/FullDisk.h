// While one lives, no file of the test process can grow or be written beyond its start: the
// settings store then fails every write as on a full disk, while it still reads.
#pragma once

#include <csignal>
#include <sys/resource.h>

namespace testsupport {

class FullDisk {
public:
    FullDisk() {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &normal_);
        rlimit none = normal_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk() { setrlimit(RLIMIT_FSIZE, &normal_); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit normal_{};
};

} // namespace testsupport
