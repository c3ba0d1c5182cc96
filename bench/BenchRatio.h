#pragma once
// The main of a benchmark that compares the program's path with the
// engine's own pace: runs the benchmarks, then prints both times and their
// ratio.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdio>

inline int runRatioBenchmarks(int argc, char** argv, const double& moduleMs, const double& engineMs) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (moduleMs > 0 && engineMs > 0)
    std::printf("data module %.0f ms, engine %.0f ms, ratio %.2f\n", moduleMs, engineMs, moduleMs / engineMs);
  return 0;
}
