#pragma once
// What the benchmarks share: where their stores lie, a raw read of files to
// compare against, the mean time of a loop, and the main of a benchmark that
// compares the program's path with a baseline and prints both times and
// their ratio.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <vector>

// The figure a benchmark set out from and the one it must reach, printed
// beside the ratio so that a run tells at once whether the aim holds.
struct RatioAim {
  double before = 0;  // the ratio measured before the path was reworked
  double aim = 0;     // the largest ratio the path may show
};

// One line: both times, their ratio and, when given, the ratio before and the
// aim ("ratio 2.41 (before 12.0, aim <= 3)").
inline void printRatioLine(const char* what, double pathMs, double baseMs, RatioAim a = {},
                           const char* pathLabel = "program", const char* baseLabel = "raw read") {
  if (pathMs <= 0 || baseMs <= 0) return;
  if (what && *what) std::printf("%s: ", what);
  std::printf("%s %.1f ms, %s %.1f ms, ratio %.2f", pathLabel, pathMs, baseLabel, baseMs, pathMs / baseMs);
  if (a.aim > 0) std::printf(" (before %.1f, aim <= %g)", a.before, a.aim);
  std::printf("\n");
}

namespace lmw::bench {

// Where a benchmark keeps its store: the memory-backed folder where there is
// one, so that the figures are the program's and not the disk's.
inline QString benchRoot() {
  return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
}

// Reads each file whole in 1 MB reads, as the disk gives it; a checksum of
// the bytes read keeps the reads from being optimised away. The buffer is
// made once, outside every timing.
template <class Paths>
inline uint64_t readFilesRaw(const Paths& paths) {
  static std::vector<char> buf(1 << 20);
  uint64_t sum = 0;
  for (const QString& path : paths) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0) continue;
    ssize_t r;
    while ((r = ::read(fd, buf.data(), buf.size())) > 0) sum += static_cast<unsigned char>(buf[size_t(r) - 1]);
    ::close(fd);
  }
  return sum;
}
inline uint64_t readFilesRaw(std::initializer_list<QString> paths) {
  return readFilesRaw<std::initializer_list<QString>>(paths);
}

// Mean milliseconds per iteration of f over the benchmark's loop.
template <class F>
inline double meanMs(benchmark::State& state, F f) {
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) f();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  return state.iterations() > 0 ? ms / double(state.iterations()) : 0;
}

}  // namespace lmw::bench

// Runs the benchmarks named on the command line (all by default); the
// caller prints its own lines after.
inline void runBenchmarks(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}

// The labels name the two sides: the data module against the engine, or the
// program's file path against a raw read of the same files.
inline int runRatioBenchmarks(int argc, char** argv, const double& moduleMs, const double& engineMs,
                              const char* pathLabel = "data module", const char* baseLabel = "engine",
                              RatioAim a = {}) {
  runBenchmarks(argc, argv);
  printRatioLine(nullptr, moduleMs, engineMs, a, pathLabel, baseLabel);
  return 0;
}
