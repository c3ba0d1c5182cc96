#pragma once
// What the benchmarks share: where their stores lie, a raw read of files to
// compare against, the mean time of a loop, and the main of a benchmark that
// compares the program's path with a baseline and prints both times and
// their ratio.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <linux/perf_event.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/sys/HeapPolicy.h"
#include "platform/sys/LocalZone.h"

// The figure a benchmark set out from and the one it must reach, printed
// beside the ratio so that a run tells at once whether the aim holds.
struct RatioAim {
  double before = 0;  // the ratio measured before the path was reworked
  double aim = 0;     // the largest ratio the path may show
};

namespace lmw::bench {

// Every benchmark sets its heap and the local zone's reading as the program
// does at start.
inline const bool kHeapAsTheProgram = (sys::KeepFreedMemoryForReuse(), true);
inline const bool kLocalZoneAsTheProgram = (sys::ReadLocalZoneOnce(), true);

// Minor page faults of the process so far: memory the kernel had to map in
// (and zero) at first touch. A run that reuses what the one before it had
// takes next to none.
inline long long minorFaults() {
  rusage ru{};
  ::getrusage(RUSAGE_SELF, &ru);
  return ru.ru_minflt;
}

// The page-fault exceptions of this thread so far (-1 where the system
// gives no counter). The minor faults above also count each piece of a
// file's page cache that a MAP_POPULATE maps ahead, one per folio, so that
// a run which maps its files shows faults by the hundred while it touches no
// fresh memory; the exceptions leave those out and count only what was
// touched unmapped: fresh memory, or a page of a map not populated.
inline long long faultExceptions() {
  static const int fd = [] {
    perf_event_attr a{};
    a.type = PERF_TYPE_SOFTWARE;
    a.size = sizeof a;
    a.config = PERF_COUNT_SW_PAGE_FAULTS_MIN;
    a.exclude_hv = 1;
    return int(::syscall(SYS_perf_event_open, &a, 0, -1, -1, PERF_FLAG_FD_CLOEXEC));
  }();
  long long v = 0;
  if (fd < 0 || ::read(fd, &v, sizeof v) != ssize_t(sizeof v)) return -1;
  return v;
}

}  // namespace lmw::bench

// One timed run of one side: its milliseconds and the page faults it took
// (-1 where they were not counted).
struct TimedRun {
  double ms = 0;
  double faults = -1;
  TimedRun() = default;
  TimedRun(double m) : ms(m) {}  // NOLINT: a bare time converts
  TimedRun(double m, double f) : ms(m), faults(f) {}
  TimedRun& operator+=(const TimedRun& o) {
    ms += o.ms;
    faults = faults < 0 || o.faults < 0 ? -1 : faults + o.faults;
    return *this;
  }
};

namespace lmw::bench {

// The run of median time among a side's runs (the later of the two middle
// ones when there is an even number): on a shared machine one run of either
// side can be far off, and the median of each side steadies their ratio.
inline TimedRun medianRun(std::vector<TimedRun> runs) {
  if (runs.empty()) return {};
  const auto mid = runs.begin() + std::ptrdiff_t(runs.size() / 2);
  std::nth_element(runs.begin(), mid, runs.end(), [](const TimedRun& a, const TimedRun& b) { return a.ms < b.ms; });
  return *mid;
}

// Times one run and counts its faults from construction (or restart()).
class RunTimer {
 public:
  RunTimer() { restart(); }
  void start() { restart(); }
  void restart() {
    faults0_ = minorFaults();
    t0_ = std::chrono::steady_clock::now();
  }
  qint64 nsecsElapsed() const {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0_).count();
  }
  double ms() const { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0_).count(); }
  // The run so far; Divide spreads both figures over that many repeats.
  TimedRun run(double divide = 1) const {
    const double m = ms();
    return {m / divide, double(minorFaults() - faults0_) / divide};
  }

 private:
  std::chrono::steady_clock::time_point t0_;
  long long faults0_ = 0;
};

// One run of f, timed and its faults counted.
template <class F>
inline TimedRun timedRun(F&& f) {
  RunTimer t;
  f();
  return t.run();
}

// The benchmark's loop, leaving the faults of its last iteration in the
// state's counter "faults" (read back by runOf): for (auto _ : counted(state)).
class CountedLoop {
 public:
  explicit CountedLoop(benchmark::State& s) : s_(s) {}
  class It {
   public:
    It(benchmark::State::StateIterator it, CountedLoop* loop) : it_(it), loop_(loop) {}
    auto operator*() {
      loop_->f0_ = minorFaults();
      return *it_;
    }
    It& operator++() {
      loop_->last_ = double(minorFaults() - loop_->f0_);
      ++it_;
      return *this;
    }
    bool operator!=(const It& o) const {
      const bool more = it_ != o.it_;
      if (!more && loop_->last_ >= 0) loop_->s_.counters["faults"] = loop_->last_;
      return more;
    }

   private:
    benchmark::State::StateIterator it_;
    CountedLoop* loop_;
  };
  It begin() { return It(s_.begin(), this); }
  It end() { return It(s_.end(), this); }
  double lastFaults() const { return last_; }

 private:
  benchmark::State& s_;
  long long f0_ = 0;
  double last_ = -1;
};
inline CountedLoop counted(benchmark::State& s) { return CountedLoop(s); }

// A reported run as one side of a ratio: its time in the benchmark's unit
// and the faults its loop counted.
inline TimedRun runOf(const benchmark::BenchmarkReporter::Run& r) {
  const auto f = r.counters.find("faults");
  return {r.GetAdjustedRealTime(), f == r.counters.end() ? -1.0 : double(f->second)};
}

// The console's report, keeping each run as one side of a ratio by the
// benchmark's name ("BM_Load/10000"). A name is looked up without its
// iteration count ("/iterations:3"), which a quick run makes smaller.
class RunTable : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) runs_[withoutCount(r.benchmark_name())] = runOf(r);
    ConsoleReporter::ReportRuns(runs);
  }
  TimedRun at(const std::string& name) const {
    const auto i = runs_.find(withoutCount(name));
    return i == runs_.end() ? TimedRun() : i->second;
  }
  static std::string withoutCount(std::string name) {
    const size_t at = name.find("/iterations:");
    if (at == std::string::npos) return name;
    const size_t end = name.find('/', at + 1);
    return name.erase(at, end == std::string::npos ? std::string::npos : end - at);
  }

 private:
  std::map<std::string, TimedRun> runs_;
};

}  // namespace lmw::bench

// One line: both times with the faults of one run of each, their ratio and,
// when given, the ratio before and the aim ("program 170.0 ms / 10,200
// faults, raw read 9.7 ms / 0 faults, ratio 17.53 (before 12.0, aim <= 3)").
inline std::string faultsText(double faults) {
  if (faults < 0) return "faults not counted";
  const std::string d = std::to_string(static_cast<long long>(faults + 0.5));
  std::string out;
  for (size_t i = 0; i < d.size(); ++i) {
    if (i > 0 && (d.size() - i) % 3 == 0) out += ',';
    out += d[i];
  }
  return out + " faults";
}
inline void printRatioLine(const char* what, TimedRun path, TimedRun base, RatioAim a = {},
                           const char* pathLabel = "program", const char* baseLabel = "raw read") {
  if (path.ms <= 0 || base.ms <= 0) return;
  if (what && *what) std::printf("%s: ", what);
  std::printf("%s %.1f ms / %s, %s %.1f ms / %s, ratio %.2f", pathLabel, path.ms, faultsText(path.faults).c_str(),
              baseLabel, base.ms, faultsText(base.faults).c_str(), path.ms / base.ms);
  if (a.aim > 0) std::printf(" (before %.1f, aim <= %g)", a.before, a.aim);
  std::printf("\n");
}

namespace lmw::bench {

// With LMW_BENCH_KEEP set, a store's folder stays after the run (its path
// printed): the files a family wrote there can then be compared between two
// builds, or read by the family's reference.
inline void keepStoreIfAsked(QTemporaryDir& dir) {
  if (qEnvironmentVariableIsEmpty("LMW_BENCH_KEEP")) return;
  dir.setAutoRemove(false);
  std::printf("store kept in %s\n", QFile::encodeName(dir.path()).constData());
}

// Where a benchmark keeps its store: the memory-backed folder where there is
// one, so that the figures are the program's and not the disk's.
inline QString benchRoot() {
  // LMW_BENCH_ROOT puts the stores on another file system (a disk's page
  // cache maps and reads at other costs than tmpfs).
  const QString root = qEnvironmentVariable("LMW_BENCH_ROOT");
  if (!root.isEmpty()) return root;
  return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
}

// Reads each file whole in 1 MB reads, as the disk gives it; a checksum of
// the bytes read keeps the reads from being optimised away. The buffer is
// made once, outside every timing.
// A page-aligned buffer for a raw side. A destination a few bytes past a
// page boundary, where a fresh large malloc block starts, copies several
// times slower on some virtual machines; a vector's data then made the raw
// read swing with wherever the heap happened to put it.
class PageBuffer {
 public:
  explicit PageBuffer(size_t bytes, char fill = 0)
      : size_(bytes),
        p_(static_cast<char*>(std::aligned_alloc(4096, (std::max<size_t>(bytes, 1) + 4095) / 4096 * 4096))) {
    if (!p_) throw std::bad_alloc();
    std::memset(p_, fill, size_);
  }
  ~PageBuffer() { std::free(p_); }
  PageBuffer(const PageBuffer&) = delete;
  PageBuffer& operator=(const PageBuffer&) = delete;
  char* data() const { return p_; }
  size_t size() const { return size_; }

 private:
  size_t size_;
  char* p_;
};

template <class Paths>
inline uint64_t readFilesRaw(const Paths& paths) {
  static PageBuffer buf(1 << 20);
  uint64_t sum = 0;
  for (const QString& path : paths) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0) continue;
    ssize_t r;
    while ((r = ::read(fd, buf.data(), buf.size())) > 0) sum += static_cast<unsigned char>(buf.data()[size_t(r) - 1]);
    ::close(fd);
  }
  return sum;
}
inline uint64_t readFilesRaw(std::initializer_list<QString> paths) {
  return readFilesRaw<std::initializer_list<QString>>(paths);
}

// The characters of texts in memory read raw: each copied into one buffer
// (the least any writer of them must read); a checksum of the last bytes
// keeps the copies. For a path whose input is already in memory.
template <class Texts>
inline uint64_t readTextsRaw(const Texts& texts) {
  static PageBuffer buf(1 << 16);
  uint64_t sum = 0;
  for (const QString& t : texts) {
    const size_t n = std::min(size_t(t.size()) * sizeof(QChar), buf.size());
    if (n == 0) continue;
    std::memcpy(buf.data(), t.constData(), n);
    sum += static_cast<unsigned char>(buf.data()[n - 1]);
  }
  return sum;
}

// Bytes bytes written raw to path in 1 MB writes, over the last run's file
// in place and cut to length, as a program writes its output file: the
// least a path that produces a file of that size must write. False when a
// write failed.
inline bool writeFileRaw(const QString& path, qint64 bytes, bool sync = false) {
  static PageBuffer buf(1 << 20, 1);
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT, 0644);
  if (fd < 0) return false;
  bool ok = true;
  for (qint64 at = 0; ok && at < bytes;) {
    const ssize_t w = ::pwrite(fd, buf.data(), size_t(std::min<qint64>(bytes - at, qint64(buf.size()))), at);
    ok = w > 0;
    at += w;
  }
  ok = ::ftruncate(fd, bytes) == 0 && ok;
  if (sync) ok = ::fdatasync(fd) == 0 && ok;
  ::close(fd);
  return ok;
}

// The raw-read side of a ratio: each iteration reads the files whole and
// leaves its run in out, and as the iteration's time for manual-time benches.
inline void rawReadLoop(benchmark::State& state, const std::vector<QString>& files, TimedRun& out) {
  for (auto _ : state) {
    RunTimer t;
    const uint64_t sum = readFilesRaw(files);
    benchmark::DoNotOptimize(sum);
    out = t.run();
    state.SetIterationTime(out.ms / 1000);
  }
}

// The same, every run kept (for a median of them).
inline void rawReadLoop(benchmark::State& state, const std::vector<QString>& files, std::vector<TimedRun>& runs) {
  for (auto _ : state) {
    RunTimer t;
    const uint64_t sum = readFilesRaw(files);
    benchmark::DoNotOptimize(sum);
    runs.push_back(t.run());
    state.SetIterationTime(runs.back().ms / 1000);
  }
}

// Mean milliseconds per iteration of f over the benchmark's loop, with the
// faults of its last iteration.
template <class F>
inline TimedRun meanMs(benchmark::State& state, F f) {
  const auto t0 = std::chrono::steady_clock::now();
  CountedLoop loop(state);
  for (auto _ : loop) f();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  return {state.iterations() > 0 ? ms / double(state.iterations()) : 0, loop.lastFaults()};
}

// The median run of f over the benchmark's loop, each timed alone: for a
// side that syncs or makes its file anew, where one run in a mean of few can
// last several times the others.
template <class F>
inline TimedRun medianMs(benchmark::State& state, F f) {
  std::vector<TimedRun> runs;
  for (auto _ : state) runs.push_back(timedRun(f));
  return medianRun(std::move(runs));
}

}  // namespace lmw::bench

namespace lmw::bench {

// A quick run (scripts/bench-summary's): LMW_BENCH_ITERATIONS set to a
// count, 0 when unset. The library fixes a registration's iterations and
// minimum time when it is made and takes no override from outside, so the
// registrations ask these two helpers.
inline int quickIterations() {
  static const int n = [] {
    const char* v = std::getenv("LMW_BENCH_ITERATIONS");
    return v ? std::max(0, std::atoi(v)) : 0;
  }();
  return n;
}

// A registration's iterations: its own count, at most the quick run's.
inline benchmark::IterationCount benchIterations(benchmark::IterationCount n) {
  const int q = quickIterations();
  return q > 0 ? std::min<benchmark::IterationCount>(n, q) : n;
}

// A registration's minimum time in seconds: its own, at most a twentieth of
// a second a quick iteration in a quick run.
inline double benchMinTime(double seconds) {
  const int q = quickIterations();
  return q > 0 ? std::min(seconds, 0.05 * q) : seconds;
}

// The sizes a benchmark that takes one measures in turn: LMW_BENCH_SIZE as
// a list of factors of its data ("1,2,4"), 1 when unset.
inline std::vector<int> benchSizes() {
  std::vector<int> out;
  for (const QString& s : qEnvironmentVariable("LMW_BENCH_SIZE", QStringLiteral("1")).split(QLatin1Char(',')))
    if (s.toInt() > 0) out.push_back(s.toInt());
  if (out.empty()) out.push_back(1);
  return out;
}

}  // namespace lmw::bench

// Runs the benchmarks named on the command line (all by default); the
// caller prints its own lines after. A bench of windows passes QApplication
// (which it includes): its windows are then drawn off screen, unless a
// platform is named.
template <class App = QCoreApplication>
inline void runBenchmarks(int argc, char** argv) {
  if constexpr (!std::is_same_v<App, QCoreApplication>)
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  App app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}

// The labels name the two sides: the data module against the engine, or the
// program's file path against a raw read of the same files.
inline int runRatioBenchmarks(int argc, char** argv, const TimedRun& moduleMs, const TimedRun& engineMs,
                              const char* pathLabel = "data module", const char* baseLabel = "engine",
                              RatioAim a = {}) {
  runBenchmarks(argc, argv);
  printRatioLine(nullptr, moduleMs, engineMs, a, pathLabel, baseLabel);
  return 0;
}
