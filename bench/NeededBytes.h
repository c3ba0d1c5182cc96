#pragma once
// The least a path must read and write, for a bench's first baseline: of
// each record it uses, the bytes of the fields it reads, taken the way the
// path takes them (from the same kept mapping where the path maps the file;
// a file it reads whole is read whole, raw), and its output written anew,
// synced where the path syncs it. A raw read of whole files copies
// every byte of records of a thousand bytes whose few fields the path looks
// at, and so flatters the path.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "BenchRatio.h"
#include "WrittenFiles.h"
#include "platform/fs/MappedFile.h"
#include "platform/fs/RecordFile.h"

namespace lmw::bench {

// Bytes [at, at + len) of a record; of a counted text (a length byte at
// `at`, then up to len - 1 bytes) the length byte and the bytes it counts,
// all that a reader of the text takes.
struct Field {
  int at, len;
  bool counted = false;
};

// One byte of each cache line the fields cover, and the last byte of each:
// what a reader of those fields must bring in.
inline uint64_t touchFields(const unsigned char* rec, std::initializer_list<Field> fields) {
  uint64_t sum = 0;
  for (const Field& f : fields) {
    const int len = f.counted ? 1 + std::min<int>(rec[f.at], f.len - 1) : f.len;
    for (int i = 0; i < len; i += 64) sum += rec[f.at + i];
    sum += rec[f.at + len - 1];
  }
  return sum;
}

// Runs of records [first, first + count).
using RecordRuns = std::vector<std::pair<qint64, qint64>>;

// A file of records through the kept mapping the program's readers share;
// each use asks for the view again, as a run of the program does.
class MappedRecords {
 public:
  MappedRecords(QString path, int recordSize) : path_(std::move(path)), size_(recordSize) {}
  // The fields of every record of the runs; of every record when runs is
  // null, each asked for 8 records ahead as the paths' own walks ask (the
  // processor's prefetch does not follow a stride of records of hundreds of
  // bytes: unasked, this waited on memory at every record and took longer
  // than the paths it measured). A file that cannot be mapped the path reads
  // whole, and so does this.
  uint64_t fields(const RecordRuns* runs, std::initializer_list<Field> f) const {
    const std::shared_ptr<const fs::MappedFile> m = fs::mapKept(path_);
    if (!m) return readFilesRaw({path_});
    const qint64 n = qint64(m->size()) / size_;
    constexpr qint64 kAhead = 8;
    uint64_t sum = 0;
    auto run = [&](qint64 first, qint64 count) {
      const qint64 end = std::min(n, first + count);
      for (qint64 i = std::max<qint64>(first, 0); i < end; ++i) {
        const unsigned char* at = m->data() + i * size_;
        if (i + kAhead < end)
          for (const Field& x : f) {
            const unsigned char* ahead = at + kAhead * size_ + x.at;
            for (int off = 0; off < x.len; off += 64) __builtin_prefetch(ahead + off);
            __builtin_prefetch(ahead + x.len - 1);
          }
        sum += touchFields(at, f);
      }
    };
    if (!runs)
      run(0, n);
    else
      for (const auto& [first, count] : *runs) run(first, count);
    return sum;
  }

 private:
  QString path_;
  int size_;
};

// Of each line of the runs in a file of Size-byte lines its quantity and
// prices (bytes 251 up to End) and its marking kind (493), from the kept
// mapping, each asked for 8 lines ahead as the journals' loads ask; a file
// that cannot be mapped is read whole, as they read it. The record's size
// and the fields are the template's, so that the walk is the plain loop a
// journal's own is.
template <int Size, int End>
inline uint64_t lineFieldsAhead(const QString& path, const RecordRuns& runs) {
  const std::shared_ptr<const fs::MappedFile> m = fs::mapKept(path);
  if (!m) return readFilesRaw({path});
  uint64_t sum = 0;
  const qint64 n = qint64(m->size()) / Size;
  for (const auto& [first, count] : runs)
    for (qint64 i = first, end = std::min(n, first + count); i < end; ++i) {
      const unsigned char* at = m->data() + i * Size;
      if (i + 8 < n) {
        __builtin_prefetch(at + 8 * Size + 251);
        __builtin_prefetch(at + 8 * Size + End);
        __builtin_prefetch(at + 8 * Size + 493);
      }
      sum += touchFields(at, {{251, End - 251 + 1}, {493, 1}});
    }
  return sum;
}

// The header of a posted document (numbered, both flags set): what most
// paths take, some with a date or kind of their own beside.
template <class Head>
inline bool postedHead(const Head& h) {
  return h.n() > 0 && h.f1() && h.f2();
}

// The lines (bp + 1 .. ep) of the headers of a file that keep() keeps, read
// outside every timing: the records a path over those documents takes.
template <class Head, class Keep>
inline RecordRuns lineRuns(const QString& headsPath, Keep keep) {
  fs::RecordFile z(headsPath, Head::kSize);
  z.open(fs::RecordFile::ReadOnly);
  RecordRuns out;
  const qint64 n = z.count();
  if (n <= 0) return out;
  std::vector<Head> heads;
  heads.resize(size_t(n));
  z.readMany(0, n, heads.data());
  for (const Head& h : heads)
    if (h.ep() > h.bp() && keep(h)) out.emplace_back(qint64(h.bp()) + 1, qint64(h.ep() - h.bp()));
  return out;
}

// The output written anew in one call; with synced, as the program replaces
// a file: a temporary name, its data synced, then renamed over the path.
inline uint64_t writeOutput(const QString& path, const QByteArray& bytes, bool synced) {
  const QByteArray to = QFile::encodeName(path);
  if (!synced) return writeFileRaw(to, bytes);
  const QByteArray tmp = to + ".raw";
  const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return 0;
  const ssize_t w = ::write(fd, bytes.constData(), size_t(bytes.size()));
  ::fdatasync(fd);
  ::close(fd);
  ::rename(tmp.constData(), to.constData());
  return w > 0 ? uint64_t(w) : 0;
}

// The baseline of a path that reads files whole and writes one file: the
// files read raw, then the path's output (as it left it at its last run,
// taken outside the timing) written anew beside it, synced when the path
// syncs it; one run an iteration, every run kept in runs.
inline void readWriteLoop(benchmark::State& state, const std::vector<QString>& inputs, const QString& output,
                          bool synced, std::vector<TimedRun>& runs) {
  const QByteArray bytes = fileBytes(output);
  for (auto _ : state) {
    RunTimer t;
    uint64_t sum = readFilesRaw(inputs);
    sum += writeOutput(output + ".raw", bytes, synced);
    benchmark::DoNotOptimize(sum);
    runs.push_back(t.run());
    state.SetIterationTime(runs.back().ms / 1000);
  }
  state.counters["written"] = double(bytes.size());
}

// The same, leaving the last run in out.
inline void readWriteLoop(benchmark::State& state, const std::vector<QString>& inputs, const QString& output,
                          bool synced, TimedRun& out) {
  std::vector<TimedRun> runs;
  readWriteLoop(state, inputs, output, synced, runs);
  if (!runs.empty()) out = runs.back();
}

// The baseline of a report over documents with a print: the files it reads
// whole read raw, of every header of headsPath the fields it reads, of the
// lines of runs theirs (both from the mappings), then its print (as it left
// it at its last run, taken outside the timing) written anew, synced; each
// run handed to keep and made the iteration's time.
// With also, what else the path looks at where it lies (its sum of bytes
// touched), in the same timing.
template <class Keep, class Also>
inline void readFieldsWriteLoop(benchmark::State& state, const std::vector<QString>& whole, const QString& headsPath,
                                int headSize, std::initializer_list<Field> headFields, const QString& linesPath,
                                int lineSize, const RecordRuns& runs, std::initializer_list<Field> lineFields,
                                const QString& print, Keep keep, Also also) {
  const QByteArray bytes = fileBytes(print);
  const MappedRecords heads(headsPath, headSize), lines(linesPath, lineSize);
  for (auto _ : state) {
    RunTimer t;
    uint64_t sum = readFilesRaw(whole) + also();
    sum += heads.fields(nullptr, headFields);
    sum += lines.fields(&runs, lineFields);
    sum += writeOutput(print + ".raw", bytes, true);
    benchmark::DoNotOptimize(sum);
    const TimedRun run = t.run();
    keep(run);
    state.SetIterationTime(run.ms / 1000);
  }
}

template <class Keep>
inline void readFieldsWriteLoop(benchmark::State& state, const std::vector<QString>& whole, const QString& headsPath,
                                int headSize, std::initializer_list<Field> headFields, const QString& linesPath,
                                int lineSize, const RecordRuns& runs, std::initializer_list<Field> lineFields,
                                const QString& print, Keep keep) {
  readFieldsWriteLoop(state, whole, headsPath, headSize, headFields, linesPath, lineSize, runs, lineFields, print,
                      keep, [] { return uint64_t(0); });
}

}  // namespace lmw::bench
