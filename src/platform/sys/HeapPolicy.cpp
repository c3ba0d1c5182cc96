#include "platform/sys/HeapPolicy.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lmw::sys {

namespace {
std::atomic<size_t> g_afterGiveBack{0};
std::mutex g_sparesLock;
std::vector<void (*)()>& spares() {
  static std::vector<void (*)()> s;
  return s;
}
}  // namespace

void AddIdleSpare(void (*drop)()) {
  std::lock_guard lock(g_sparesLock);
  spares().push_back(drop);
}

void DropIdleSpares() {
  std::vector<void (*)()> drops;
  {
    std::lock_guard lock(g_sparesLock);
    drops = spares();
  }
  for (void (*drop)() : drops) drop();
}

void KeepFreedMemoryForReuse() {
#if defined(__GLIBC__)
  // Either setting turns the library's own raising of both off: both are set.
  mallopt(M_MMAP_THRESHOLD, int(kHeapMappedFrom));
  mallopt(M_TRIM_THRESHOLD, int(kHeapKeptFree));
  // Nor is a block past the largest mapping size mapped on its own: mapped,
  // it would be unmapped when freed and its pages taken afresh at the next
  // run (a journal of 800,000 operations, a stock list of twice the goods).
  mallopt(M_MMAP_MAX, 0);
#endif
}

size_t ResidentBytes() {
  long pages = 0, resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(f);
  const long page = ::sysconf(_SC_PAGESIZE);
  return resident > 0 && page > 0 ? size_t(resident) * size_t(page) : 0;
}

bool GiveBackFreedMemory(size_t ifGrownBy) {
#if defined(__GLIBC__)
  if (ifGrownBy > 0) {
    const size_t now = ResidentBytes();
    if (now == 0 || now < g_afterGiveBack.load() + ifGrownBy) return false;
  }
  const bool gave = malloc_trim(0) != 0;
  g_afterGiveBack.store(ResidentBytes());
  return gave;
#else
  (void)ifGrownBy;
  return false;
#endif
}

}  // namespace lmw::sys
