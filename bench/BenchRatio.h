#pragma once
// The main of a benchmark that compares the program's path with the
// engine's own pace: runs the benchmarks, then prints both times and their
// ratio.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdio>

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

// The labels name the two sides: the data module against the engine, or the
// program's file path against a raw read of the same files.
inline int runRatioBenchmarks(int argc, char** argv, const double& moduleMs, const double& engineMs,
                              const char* pathLabel = "data module", const char* baseLabel = "engine",
                              RatioAim a = {}) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printRatioLine(nullptr, moduleMs, engineMs, a, pathLabel, baseLabel);
  return 0;
}
