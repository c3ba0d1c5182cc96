#pragma once
// The syncs alone of a posting, for the posting benches' second baseline:
// what a posting of the same records cannot do without. The caller makes
// its store (and so the files) first.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <utility>
#include <vector>

#include "BenchRatio.h"
#include "store/FileTable.h"

namespace lmw::bench {

// The syncs alone of a posting, as it makes them: its intent log written
// (logBytes) and synced, the stock file's records rewritten where the
// posting writes them (runs of {offset, bytes}, written with the bytes
// already there) and synced, then the log cleared and synced. What a
// posting of the same records cannot do without; the runs' bytes are read
// once, outside the timing.
struct SyncPattern {
  qint64 logBytes = 0;
  std::vector<std::pair<qint64, qint64>> kccRuns;
};
inline TimedRun g_syncsMs;

inline void syncsAloneLoop(benchmark::State& state, const SyncPattern& p) {
  const QByteArray logPath = QFile::encodeName(fileTable().trigerjrn.path + QStringLiteral(".bench"));
  const int kcc = ::open(QFile::encodeName(fileTable().b_kcc.path).constData(), O_RDWR);
  std::vector<QByteArray> bytes;
  for (auto [at, n] : p.kccRuns) {
    QByteArray b(int(n), '\0');
    if (::pread(kcc, b.data(), size_t(n), at) != n) state.SkipWithError("the stock file is shorter");
    bytes.push_back(b);
  }
  const QByteArray log(int(p.logBytes), 'L');
  const char mark[8] = {3, 0, 0, 0, 0, 0, 0, 0}, none[8] = {};
  g_syncsMs = meanMs(state, [&] {
    const int lf = ::open(logPath.constData(), O_RDWR | O_CREAT, 0644);
    bool ok = ::ftruncate(lf, 0) == 0 && ::pwrite(lf, log.constData(), size_t(log.size()), 0) == log.size() &&
              ::fdatasync(lf) == 0 && ::pwrite(lf, mark, 8, 0) == 8;
    for (size_t i = 0; i < bytes.size(); ++i)
      ok = ok && ::pwrite(kcc, bytes[i].constData(), size_t(bytes[i].size()), p.kccRuns[i].first) == bytes[i].size();
    ok = ok && ::fdatasync(kcc) == 0 && ::pwrite(lf, none, 8, 0) == 8 && ::ftruncate(lf, 0) == 0 && ::fdatasync(lf) == 0;
    ::close(lf);
    if (!ok) state.SkipWithError("a write or sync failed");
  });
  ::close(kcc);
}

}  // namespace lmw::bench
