// One rotated conversion step (goods cards 914 -> 935 bytes, document lines
// 1193 -> 1214) over a goods base of 100,000 cards and an invoice line file
// of 1,000,000 lines, first against the step's own file work done raw in
// the same run (the reads, writes and syncs of one recorded run: PathIo,
// each piece written started to disk at once, as the step's are),
// then against a plain copy of the same two files (synced, as the step
// syncs its new files), each side by its median run. The step's other
// files are empty.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "PathIo.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/RecordFile.h"
#include "store/FileTable.h"
#include "store/upgrade/UpgradeFlatStore.h"

using namespace lmw;

namespace {

constexpr int kCards = 100000, kLines = 1000000;
constexpr int kOldCard = 914, kOldLine = 1193, kOldAct = 1283;
constexpr int32_t kFrom = 20081029;

void writeRecords(const QString& path, int size, int count) {
  fs::RecordFile f(path, size);
  f.rewrite();
  const int batch = 1000;
  std::vector<unsigned char> buf(static_cast<size_t>(batch) * size);
  for (size_t i = 0; i < buf.size(); ++i) buf[i] = static_cast<unsigned char>(i * 31 + 7);
  for (int i = 0; i < count; i += batch) f.writeMany(i, std::min(batch, count - i), buf.data());
}

struct Store {
  QTemporaryDir tmp;
  ScopedRecordingPresenter messages;
  Store() {
    Globals& g = globals();
    g.DirBase = tmp.path() + "/base";
    g.DirCommon = g.DirBase + "/COMMON";
    g.DirTemp = tmp.path() + "/temp";
    for (const QString& d : {g.DirBase + "/dat", g.DirCommon, g.DirTemp}) QDir().mkpath(d);
    AssignFileNames();
    const FileTable& t = fileTable();
    writeRecords(t.baza.path, kOldCard, kCards);
    writeRecords(t.nt_a.path, kOldLine, kLines);
    for (const StoreFile* f : {&t.initbaza, &t.pt_a, &t.pt_arh, &t.vt_a, &t.at_a, &t.wt_a, &t.wt_norm})
      writeRecords(f->path, kOldLine, 0);
    writeRecords(t.wz_a.path, kOldAct, 0);
    writeRecords(t.wz_norm.path, kOldAct, 0);
    setVersion();
    // On the disk before any timing, as a store long written is: its
    // gigabyte of pages still to be written would be written by whichever
    // side's syncs came first.
    const int fd = ::open(QFile::encodeName(tmp.path()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
      ::syncfs(fd);
      ::close(fd);
    }
  }
  void setVersion() {
    QFile v(fileTable().version.path);
    v.open(QIODevice::WriteOnly | QIODevice::Truncate);
    v.write(QByteArray::number(kFrom) + "\r\n");
  }
  // The files of the step back in their old layout.
  void restore() {
    for (const QString& name : QDir(globals().DirTemp).entryList({QStringLiteral("*.old")}, QDir::Files)) {
      const QString base = name.left(name.size() - 4);
      fs::moveFile(globals().DirTemp + '/' + name, globals().DirBase + "/dat/" + base + ".dat");
    }
    setVersion();
  }
};

Store& store() {
  static Store s;
  return s;
}

// With LMW_BENCH_DIGEST set, once a run: the files the step leaves, the
// converted ones in place and the old ones in the temporary folder, and the
// version.
bench::Digest g_digest;
void digestStep() {
  static bool taken = false;
  if (!bench::digestOn() || taken) return;
  taken = true;
  const FileTable& t = fileTable();
  bench::Digest& d = g_digest;
  for (const StoreFile* f : {&t.baza, &t.initbaza, &t.nt_a, &t.pt_a, &t.pt_arh, &t.vt_a, &t.at_a, &t.wt_a,
                             &t.wt_norm, &t.wz_a, &t.wz_norm, &t.version}) {
    d.file(f->path);
    d.file(globals().DirTemp + '/' + QFileInfo(f->path).completeBaseName() + ".old");
  }
}

// Each side's runs, for its median: the first run of a gigabyte written
// anew can take fresh pages from the system, several times a warm run's
// time on a virtual machine, and which side's first run does depends on
// what the run before left cached; in a mean of three it decided the ratio.
std::vector<TimedRun> g_stepRuns, g_rawRuns, g_copyRuns;

void BM_UpgradeStep(benchmark::State& state) {
  Store& s = store();
  for (auto _ : bench::counted(state)) {
    bench::RunTimer t;
    s.messages.rec.queueAnswer(MsgResult::Yes);
    s.messages.rec.queueAnswer(MsgResult::No);  // the next step
    try {
      UpgradeFlatStore();
    } catch (const StoreUpgradeDeclined&) {
    }
    g_stepRuns.push_back(t.run());
    state.PauseTiming();
    if (ReadFormatVersion() != 20081113) state.SkipWithError("the step did not run");
    digestStep();
    s.restore();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * (qint64(kCards) * kOldCard + qint64(kLines) * kOldLine));
}

// The step's file work, recorded in one run, done again raw: the same reads
// of the old files, as many bytes written at the same places of fresh twins
// of its new files (removed between iterations, as the step's new files
// are new each time), the same syncs, renames and folder syncs. Each piece starts to disk as it is
// written: the disk then writes while the replay reads on, as it does
// while the step converts, and the syncs wait for the last pieces only.
void BM_RawStepWork(benchmark::State& state) {
  Store& s = store();
  s.messages.rec.queueAnswer(MsgResult::Yes);
  s.messages.rec.queueAnswer(MsgResult::No);
  const bench::PathIo io = bench::PathIo::record(s.tmp.path(), [] {
    try {
      UpgradeFlatStore();
    } catch (const StoreUpgradeDeclined&) {
    }
  });
  if (ReadFormatVersion() != 20081113) state.SkipWithError("the step did not run");
  s.restore();
  state.SetLabel(io.text());
  // The twins of the new files and of the names the step changed, as the
  // restore puts the old files back.
  auto dropTwins = [&io] { io.dropTwins(); };
  dropTwins();
  for (auto _ : bench::counted(state)) {
    bench::RunTimer t;
    const bool ok = io.replay(true, false, true);
    g_rawRuns.push_back(t.run());
    state.PauseTiming();
    if (!ok) state.SkipWithError("the replay failed");
    dropTwins();
    state.ResumeTiming();
  }
}

void BM_CopySameFiles(benchmark::State& state) {
  Store& s = store();
  const FileTable& t = fileTable();
  for (auto _ : bench::counted(state)) {
    bench::RunTimer timer;
    for (const StoreFile* f : {&t.baza, &t.nt_a}) fs::copyFileKeepDate(f->path, f->path + ".copy");
    g_copyRuns.push_back(timer.run());
    state.PauseTiming();
    for (const StoreFile* f : {&t.baza, &t.nt_a}) QFile::remove(f->path + ".copy");
    state.ResumeTiming();
  }
  (void)s;
  state.SetBytesProcessed(state.iterations() * (qint64(kCards) * kOldCard + qint64(kLines) * kOldLine));
}

BENCHMARK(BM_UpgradeStep)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));
BENCHMARK(BM_RawStepWork)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));
BENCHMARK(BM_CopySameFiles)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const TimedRun step = bench::medianRun(g_stepRuns);
  printRatioLine("upgrade step", step, bench::medianRun(g_rawRuns), {}, "step", "its reads, writes and syncs raw");
  printRatioLine("upgrade step against a copy", step, bench::medianRun(g_copyRuns), {}, "step",
                 "copy of the same files");
  g_digest.print("upgrade step");
  return 0;
}
