#include "store/LinesAhead.h"

#include <atomic>
#include <cstdint>
#include <system_error>
#include <utility>

#include "platform/fs/MappedFile.h"
#include "platform/fs/RecordFile.h"
#include "platform/sys/KeptThreads.h"

namespace lmw {

namespace {

// A run's bytes lie at the same offset within a memory page as within the
// file's pages, as the read window's do: the system's copy runs far slower
// into a buffer a few bytes off the source's offset.
constexpr size_t kPage = 4096;
// The kept thread the reads go to where it is idle: clear of the ones the
// stock scans beside the walk prefer.
constexpr int kAheadThread = 5;
// And the one that maps the line file for the next walk.
constexpr int kMapThread = 6;
// Runs read at once ahead of the caller, and the buffers that takes.
constexpr size_t kAhead = 2, kSlots = kAhead + 1;

std::atomic<long long> g_beside{0}, g_here{0};

}  // namespace

struct AheadBuffers::Slot {
  std::vector<unsigned char, fs::UnsetAllocator<unsigned char>> bytes;
};

AheadBuffers::AheadBuffers() = default;
AheadBuffers::~AheadBuffers() = default;

size_t AheadBuffers::bytes() const {
  size_t n = 0;
  for (const std::unique_ptr<Slot>& s : buffers) n += s->bytes.capacity();
  return n;
}

void AheadBuffers::release() { buffers.clear(); }

struct LinesAhead::State {
  // The line file mapped beside; first, so that it is waited for last.
  std::optional<sys::Beside> mapping;
  fs::RecordFile file;
  AheadBuffers& kept;
  std::vector<Run> runs;
  size_t next = 0;  // the run next() gives
  struct Read {
    const unsigned char* at = nullptr;
    std::optional<sys::Beside> job;
  };
  // In turn: run k goes to read k % kSlots once the caller is done with
  // the run before it there. Last, so that they end before the file closes.
  Read reads[kSlots];

  State(const QString& path, AheadBuffers& k) : file(path, Prihod_2::kSize), kept(k) {}
};

LinesAhead::LinesAhead(const QString& tPath, AheadBuffers& kept) : s_(std::make_unique<State>(tPath, kept)) {
  s_->file.open(fs::RecordFile::ReadOnly);
  while (kept.buffers.size() < kSlots) kept.buffers.push_back(std::make_unique<AheadBuffers::Slot>());
  // A mapping made now costs this walk no time where a core is free, and
  // spares the next one its copy. A file that cannot be mapped is read so
  // again, as where no thread is to be had (mapped here, it would cost this
  // walk more than its copy).
  try {
    s_->mapping.emplace([tPath] { (void)fs::mapKept(tPath); }, kMapThread);
  } catch (const std::system_error&) {
  }
}

LinesAhead::~LinesAhead() = default;

qint64 LinesAhead::fileCount() const { return s_->file.count(); }

void LinesAhead::begin(std::vector<Run> runs) {
  s_->runs = std::move(runs);
  s_->next = 0;
  for (size_t k = 0; k < kAhead && k < s_->runs.size(); ++k) start(k);
}

void LinesAhead::start(size_t run) {
  State& s = *s_;
  const Run r = s.runs[run];
  State::Read& read = s.reads[run % kSlots];
  auto& buf = s.kept.buffers[run % kSlots]->bytes;
  const size_t len = size_t(r.count) * size_t(Prihod_2::kSize);
  if (buf.size() < len + kPage) buf.resize(len + kPage);
  const uintptr_t off = uintptr_t(r.from) * uintptr_t(Prihod_2::kSize);
  unsigned char* p = buf.data() + (off - reinterpret_cast<uintptr_t>(buf.data())) % kPage;
  read.at = p;
  fs::RecordFile* file = &s.file;
  read.job.emplace(sys::Beside::orHere([file, r, p] { file->readDirect(r.from, r.count, p); }, kAheadThread));
}

const Prihod_2* LinesAhead::next() {
  State& s = *s_;
  const size_t k = s.next++;
  // The next run is read while the caller works on this one: the caller is
  // done with the run before this one, whose buffer it goes into.
  if (k + kAhead < s.runs.size()) start(k + kAhead);
  State::Read& read = s.reads[k % kSlots];
  if (read.job->doHereIfNotBegun())
    g_here.fetch_add(1, std::memory_order_relaxed);
  else
    g_beside.fetch_add(1, std::memory_order_relaxed);
  std::optional<sys::Beside> job = std::move(read.job);
  read.job.reset();
  job->join();
  return reinterpret_cast<const Prihod_2*>(read.at);
}

long long LinesAhead::runsReadBeside() { return g_beside.load(std::memory_order_relaxed); }
long long LinesAhead::runsReadHere() { return g_here.load(std::memory_order_relaxed); }

}  // namespace lmw
