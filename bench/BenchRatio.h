#pragma once
// The main of a benchmark that compares the program's path with the
// engine's own pace: runs the benchmarks, then prints both times and their
// ratio.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdio>

// The labels name the two sides: the data module against the engine, or the
// program's file path against a raw read of the same files.
inline int runRatioBenchmarks(int argc, char** argv, const double& moduleMs, const double& engineMs,
                              const char* pathLabel = "data module", const char* baseLabel = "engine") {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (moduleMs > 0 && engineMs > 0)
    std::printf("%s %.1f ms, %s %.1f ms, ratio %.2f\n", pathLabel, moduleMs, baseLabel, engineMs, moduleMs / engineMs);
  return 0;
}
