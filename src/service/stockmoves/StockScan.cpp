// The stock files read beside the passes: each file's records that hold
// stock, in parts on kept threads, and the scan a pass takes.
#include "service/stockmoves/StockScan.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>

#include "store/FileTable.h"
#include "platform/sys/Cores.h"

namespace lmw {

namespace {

// The record's fields, for one that is not all zero bytes.
[[gnu::noinline]] bool kccFieldsEmpty(const Kcc& k) {
  return k.kol() == 0 && k.r_kol() == 0 && !k.box1() && !k.box2() && !k.box3() && !k.r_box1() && !k.r_box2() &&
         !k.r_box3();
}

inline bool kccEmpty(const Kcc& k) {
  // Most records of a block are all zero bytes: tell them by five words and
  // a half, held in registers, without a call or a decoded field (both
  // blocks of every card are tested record by record).
  static_assert(Kcc::kSize == 42);
  const unsigned char* p = k.data();
  uint64_t a, b, c, d, e;
  uint16_t t;
  std::memcpy(&a, p, 8);
  std::memcpy(&b, p + 8, 8);
  std::memcpy(&c, p + 16, 8);
  std::memcpy(&d, p + 24, 8);
  std::memcpy(&e, p + 32, 8);
  std::memcpy(&t, p + 40, 2);
  return ((a | b | c | d | e | t) == 0) || kccFieldsEmpty(k);
}

}  // namespace

void StockMoves::StockScan::Part::read(const QString& path) noexcept {
  at.clear();
  recs.clear();
  error = nullptr;
  try {
    RecordSpan<Kcc> kcc(path, SpanMode::Read);
    constexpr qint64 kRun = (qint64(1) << 20) / Kcc::kSize;
    for (qint64 i0 = from; i0 < to; i0 += kRun) {
      const qint64 m = std::min(kRun, to - i0);
      const auto* r = reinterpret_cast<const Kcc*>(kcc.view(i0, m));
      for (qint64 k = 0; k < m; ++k)
        if (!kccEmpty(r[k])) {
          at.push_back(i0 + k);
          recs.push_back(r[k]);
        }
    }
  } catch (...) {
    error = std::current_exception();
  }
}

void StockMoves::StockScan::start(const QString& kccPath, int nParts, int firstThread, bool beside, bool callerPart) {
  wait();
  path = kccPath;
  error = nullptr;
  count = 0;
  try {
    count = RecordSpan<Kcc>(path, SpanMode::Read).count();
  } catch (...) {
    error = std::current_exception();
    nParts = 0;
  }
  parts.resize(size_t(nParts));
  for (int k = 0; k < nParts; ++k) {
    Part& p = parts[size_t(k)];
    p.from = count * k / nParts;
    p.to = count * (k + 1) / nParts;
    p.caller = beside && callerPart && k == nParts - 1;
    if (p.caller) continue;
    if (beside)
      p.beside.emplace([&p, this] { p.read(path); }, firstThread + k);
    else
      p.read(path);
  }
  started = beside;
}

void StockMoves::StockScan::wait() {
  for (Part& p : parts) p.beside.reset();
  started = false;
}

void StockMoves::StockScan::join() {
  for (Part& p : parts)
    if (p.caller) {
      p.caller = false;
      p.read(path);
    }
  wait();
  at.clear();
  recs.clear();
  if (parts.size() == 1) {  // its lists become the scan's (each keeps its memory)
    at.swap(parts[0].at);
    recs.swap(parts[0].recs);
  }
  for (Part& p : parts) {
    if (p.error && !error) error = p.error;
    at.insert(at.end(), p.at.begin(), p.at.end());
    recs.insert(recs.end(), p.recs.begin(), p.recs.end());
  }
  if (error) std::rethrow_exception(error);
}

size_t StockMoves::StockScan::bytes() const {
  size_t n = at.capacity() * sizeof(int64_t) + recs.capacity() * sizeof(Kcc);
  for (const Part& p : parts) n += p.at.capacity() * sizeof(int64_t) + p.recs.capacity() * sizeof(Kcc);
  return n;
}

void StockMoves::StartStockScans(bool current) {
  // The opening stock is the first pass's and is waited for at once: it is
  // read in parts on several threads and by the caller, who would wait for
  // it idle. The current stock is the last pass's and has the passes
  // between to be read in: it starts once the opening one is in, so that
  // it takes no core from it.
  const int cores = sys::usableCores();
  const int openingBeside = std::clamp(cores - 1, 0, 3);
  std::unique_ptr<StockScan>& s = scans_[0];
  if (!s) s = std::make_unique<StockScan>();
  s->start(openingKccPath(), openingBeside + 1, 0, true, true);
  currentAsked_ = current;
  currentThread_ = openingBeside;
}

void StockMoves::EndStockScans() {
  currentAsked_ = false;
  for (std::unique_ptr<StockScan>& s : scans_)
    if (s) s->wait();
}

const StockMoves::StockScan& StockMoves::scanOf(int which, const QString& kccPath) {
  std::unique_ptr<StockScan>& s = scans_[which];
  if (!s) s = std::make_unique<StockScan>();
  if (!(s->started && s->path == kccPath)) s->start(kccPath, 1, 0, false);
  s->join();
  if (which == 0 && currentAsked_) {
    currentAsked_ = false;
    std::unique_ptr<StockScan>& c = scans_[1];
    if (!c) c = std::make_unique<StockScan>();
    c->start(fileTable().b_kcc.path, 1, currentThread_, true);
  }
  return *s;
}

}  // namespace lmw
