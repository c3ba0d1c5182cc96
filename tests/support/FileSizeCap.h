#pragma once
// Files of this process may not grow past a size while one lives, as a full
// disk refuses the bytes past its room: a write past it fails (its signal
// ignored), for the tests of a writer's error paths.
#include <sys/resource.h>

#include <csignal>

namespace lmw::test {

struct FileSizeCap {
  struct rlimit was {};
  struct sigaction signalWas {};
  explicit FileSizeCap(rlim_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &signalWas);
    ::getrlimit(RLIMIT_FSIZE, &was);
    struct rlimit cap = was;
    cap.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &cap);
  }
  ~FileSizeCap() {
    ::setrlimit(RLIMIT_FSIZE, &was);
    ::sigaction(SIGXFSZ, &signalWas, nullptr);
  }
  FileSizeCap(const FileSizeCap&) = delete;
  FileSizeCap& operator=(const FileSizeCap&) = delete;
};

}  // namespace lmw::test
