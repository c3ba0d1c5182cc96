#pragma once
// A walk over the documents' lines that reads them ahead of itself: while
// the caller works on one run of documents, a kept thread copies the next
// run out of the line file. A walk that books every line of a store spends
// about as long in the copy as in its own work, and one after the other they
// add up. The caller holds the store lock. Once the line file's mapping is
// kept (the first walk makes it beside) a walk copies nothing and looks at
// the lines where they lie.
#include <QString>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "store/DocumentWalk.h"

namespace lmw {

// The buffers of the runs read ahead, kept by the walk's owner from walk to
// walk: a later walk then writes no fresh page.
class AheadBuffers {
 public:
  AheadBuffers();
  ~AheadBuffers();
  AheadBuffers(const AheadBuffers&) = delete;
  AheadBuffers& operator=(const AheadBuffers&) = delete;
  size_t bytes() const;
  void release();

  struct Slot;
  std::vector<std::unique_ptr<Slot>> buffers;
};

// The runs of records [from, from + count) of a line file, read in order:
// the run next() gives is read beside while the caller works on the one
// before. A run past the end of the file raises when it is taken, as the
// file's read does.
class LinesAhead {
 public:
  struct Run {
    qint64 from = 0, count = 0;
  };
  // The line file opened here: a missing one raises. The file's mapping is
  // made beside meanwhile, for the next walk.
  LinesAhead(const QString& tPath, AheadBuffers& kept);
  ~LinesAhead();  // waits for the read under way
  LinesAhead(const LinesAhead&) = delete;
  LinesAhead& operator=(const LinesAhead&) = delete;

  qint64 fileCount() const;
  // The runs next() gives in turn; the first is read at once.
  void begin(std::vector<Run> runs);
  // The next run's records; raises what its read raised.
  const Prihod_2* next();

  // The runs read so far by a kept thread and by the caller, over the
  // process: what a walk left to its own thread.
  static long long runsReadBeside();
  static long long runsReadHere();

 private:
  struct State;
  std::unique_ptr<State> s_;
  void start(size_t run);
};

// A run goes on over the next document's lines when they follow within this
// many bytes (a document's own slot lies between its lines and the next
// one's) and the run stays within kAheadRunBytes.
inline constexpr qint64 kAheadGapBytes = 16 * 1024;
inline constexpr qint64 kAheadRunBytes = 1024 * 1024;

// fn(header, lines) for each header of the file, in order, that want(header)
// takes, with its lines (a span valid while fn runs); the others are passed
// over. With the header file mapped (under the store's lock) the lines are
// looked at where the line file's kept mapping holds them, or where it has
// none yet read ahead in runs of consecutive documents; without it the walk
// is forEachDocumentView's. Lines outside the file raise as there, once the
// documents before them are done.
template <class Head, class Want, class Fn>
void forEachDocumentAhead(const QString& zPath, const QString& tPath, AheadBuffers& kept, Want want, Fn fn) {
  RecordSpan<Head> z(zPath, SpanMode::Mapped);
  if (!z.mapped()) {
    forEachDocumentView<Head>(zPath, tPath, [&](const Head& h, auto lines) {
      if (want(h)) fn(h, lines());
    });
    return;
  }
  const auto* heads = reinterpret_cast<const Head*>(z.mapped());
  const qint64 n = z.count();
  // A pass reads about half of each line's bytes: in place it reads only
  // those, where the copy of every byte on another core took as much of
  // the memory's bandwidth as the pass, and a core, with several stations
  // running it at once.
  if (fs::keptMapping(tPath)) {
    // The span takes the kept mapping (the store's lock is held); lines
    // outside it are read and raise as the span's reads do.
    RecordSpan<Prihod_2> t(tPath, SpanMode::Mapped);
    for (qint64 i = 0; i < n; ++i) {
      const Head& h = heads[i];
      if (want(h)) fn(h, headLinesIn(t, h));
    }
    return;
  }
  LinesAhead ahead(tPath, kept);
  const qint64 count = ahead.fileCount();
  struct Doc {
    qint64 head;
    int run;  // -1: no lines
  };
  std::vector<Doc> docs;
  std::vector<LinesAhead::Run> runs;
  const qint64 gap = kAheadGapBytes / Prihod_2::kSize, most = kAheadRunBytes / Prihod_2::kSize;
  for (qint64 i = 0; i < n; ++i) {
    const Head& h = heads[i];
    if (!want(h)) continue;
    if (h.ep() <= h.bp()) {
      docs.push_back({i, -1});
      continue;
    }
    const qint64 from = qint64(h.bp()) + 1, cnt = qint64(h.ep()) - h.bp();
    // Lines outside the file are a run of their own, whose read raises.
    const bool inside = from >= 0 && from + cnt <= count;
    const qint64 end = runs.empty() ? 0 : runs.back().from + runs.back().count;
    if (inside && !runs.empty() && from >= end && from - end <= gap && from + cnt - runs.back().from <= most)
      runs.back().count = from + cnt - runs.back().from;
    else
      runs.push_back({from, cnt});
    docs.push_back({i, int(runs.size()) - 1});
  }
  ahead.begin(runs);
  int at = -1;
  const Prihod_2* base = nullptr;
  const size_t nd = docs.size();
  for (size_t k = 0; k < nd; ++k) {
    const Doc& d = docs[k];
    const Head& h = heads[d.head];
    if (d.run < 0) {
      fn(h, std::span<const Prihod_2>());
      continue;
    }
    while (at < d.run) base = ahead.next(), ++at;
    const qint64 from = qint64(h.bp()) + 1;
    // The next document's lines were copied by another core: they are asked
    // into this one's cache while this document's are worked on, where the
    // walk would wait for each line alone.
    if (k + 1 < nd && docs[k + 1].run == d.run) {
      const Head& n1 = heads[docs[k + 1].head];
      const auto* p = reinterpret_cast<const char*>(base + (qint64(n1.bp()) + 1 - runs[size_t(d.run)].from));
      const size_t bytes = size_t(qint64(n1.ep()) - n1.bp()) * Prihod_2::kSize;
      for (size_t off = 0; off < bytes; off += 64) __builtin_prefetch(p + off, 0, 2);
    }
    fn(h, std::span<const Prihod_2>(base + (from - runs[size_t(d.run)].from), size_t(qint64(h.ep()) - h.bp())));
  }
}

}  // namespace lmw
