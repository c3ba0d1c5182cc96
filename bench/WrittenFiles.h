#pragma once
// The files an exporting run wrote, kept as bytes, and the baseline of a
// writer: a raw read of what it reads and a raw write of what it wrote, each
// file created anew and written in one call, in the same file system.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "BenchRatio.h"

namespace lmw::bench {

// One file created anew and written raw in one call; the bytes written.
inline uint64_t writeFileRaw(const QByteArray& path, const QByteArray& bytes) {
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return 0;
  const ssize_t w = ::write(fd, bytes.constData(), size_t(bytes.size()));
  ::close(fd);
  return w > 0 ? uint64_t(w) : 0;
}

// A file's bytes, read outside every timing.
inline QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class WrittenFiles {
 public:
  // The files of the folders (their own, not their subfolders') as the run
  // left them.
  void take(const QStringList& dirs) {
    files_.clear();
    for (const QString& d : dirs)
      for (const QString& name : QDir(d).entryList(QDir::Files, QDir::Name)) {
        QFile f(d + QLatin1Char('/') + name);
        if (f.open(QIODevice::ReadOnly)) files_.emplace_back(name, f.readAll());
      }
  }
  bool empty() const { return files_.empty(); }
  // Each file again in dir, under its own name.
  void writeRaw(const QString& dir) const {
    for (const auto& [name, bytes] : files_) {
      const int fd = ::open(QFile::encodeName(dir + QLatin1Char('/') + name).constData(),
                            O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0) continue;
      benchmark::DoNotOptimize(::write(fd, bytes.constData(), size_t(bytes.size())));
      ::close(fd);
    }
  }

 private:
  std::vector<std::pair<QString, QByteArray>> files_;
};

// The writer's baseline loop: the inputs read raw, then the outputs written
// raw into dir (made here), one run an iteration, every run kept in runs.
inline void rawReadWriteLoop(benchmark::State& state, const std::vector<QString>& inputs, const WrittenFiles& outputs,
                             const QString& dir, std::vector<TimedRun>& runs) {
  QDir().mkpath(dir);
  for (auto _ : state) {
    RunTimer t;
    const uint64_t sum = readFilesRaw(inputs);
    benchmark::DoNotOptimize(sum);
    outputs.writeRaw(dir);
    runs.push_back(t.run());
    state.SetIterationTime(runs.back().ms / 1000);
  }
}

// The same, leaving the last run in out.
inline void rawReadWriteLoop(benchmark::State& state, const std::vector<QString>& inputs, const WrittenFiles& outputs,
                             const QString& dir, TimedRun& out) {
  std::vector<TimedRun> runs;
  rawReadWriteLoop(state, inputs, outputs, dir, runs);
  if (!runs.empty()) out = runs.back();
}

}  // namespace lmw::bench
