#pragma once
// Walks the store's files in large blocks instead of record by record: the
// headers of a document file with their lines bp+1..ep, and the cards of a
// goods file with the records of their per-account stock block. The caller
// holds the store lock; an I/O error raises and the files are closed.
#include <QString>
#include <algorithm>
#include <span>
#include <vector>

#include "base/Globals.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordSpan.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"

namespace lmw {

inline constexpr qint64 kWalkChunk = 1024;

// count headers from n as they stand in the header file's read window,
// valid until the next read of that file: no copy, nor a list zeroed first
// to copy them into. Records are their bytes only (alignment 1).
template <class Head>
const Head* headsAt(TypedFile<Head>& z, qint64 n, qint64 count) {
  static_assert(alignof(Head) == 1);
  return reinterpret_cast<const Head*>(z.file().view(n, count));
}

// fn(header, lines): lines() reads the header's lines on first use.
template <class Head, class Fn>
void forEachDocument(const QString& zPath, const QString& tPath, Fn fn) {
  TypedFile<Head> z(zPath);
  TypedFile<Prihod_2> t(tPath);
  z.open();
  t.open();
  const qint64 n = z.count();
  // One buffer for all the documents' lines, filled from the line file's
  // read window: consecutive documents' lines lie one after the other, so
  // most documents cost neither a read nor an allocation.
  std::vector<Prihod_2> lines;
  const Head* heads = nullptr;
  for (qint64 i = 0; i < n; ++i) {
    if (i % kWalkChunk == 0) heads = headsAt(z, i, std::min<qint64>(kWalkChunk, n - i));
    const Head& h = heads[i % kWalkChunk];
    lines.clear();
    auto linesOf = [&]() -> const std::vector<Prihod_2>& {
      if (lines.empty() && h.ep() > h.bp()) {
        const qint64 cnt = h.ep() - h.bp();
        const auto* p = reinterpret_cast<const Prihod_2*>(t.file().view(h.bp() + 1, cnt));
        lines.assign(p, p + cnt);
      }
      return lines;
    };
    fn(h, linesOf);
  }
  z.close();
  t.close();
}

// The same without copying the lines: lines() is a view into the line
// file, valid until fn returns. For passes that read each line once and keep
// nothing of it. The lines are read through the file's read window; with
// SpanMode::Mapped, under the store's lock (the file cannot shrink then),
// they are looked at where the page cache holds them, through the lines
// file's kept mapping: the sales selection gains so, the stock walks measure
// faster through the window. Lines outside the file raise either way.
// A header's lines where the span gives them (none where it names none);
// lines outside the file raise.
template <class Head>
std::span<const Prihod_2> headLinesIn(RecordSpan<Prihod_2>& t, const Head& h) {
  if (h.ep() <= h.bp()) return {};
  const qint64 cnt = h.ep() - h.bp();
  return {reinterpret_cast<const Prihod_2*>(t.view(h.bp() + 1, cnt)), size_t(cnt)};
}

template <class Head, class Fn>
void forEachDocumentView(const QString& zPath, const QString& tPath, Fn fn, SpanMode lines = SpanMode::Read) {
  TypedFile<Head> z(zPath);
  z.open();
  RecordSpan<Prihod_2> t(tPath, lines);
  const qint64 n = z.count();
  const Head* heads = nullptr;
  for (qint64 i = 0; i < n; ++i) {
    if (i % kWalkChunk == 0) heads = headsAt(z, i, std::min<qint64>(kWalkChunk, n - i));
    const Head& h = heads[i % kWalkChunk];
    auto linesOf = [&] { return headLinesIn(t, h); };
    fn(h, linesOf);
  }
  z.close();
}

// fn(n, card, block) for each card n in file order with its stock block of
// KSMax + 1 records. The cards are read kWalkChunk at a time and the blocks
// through the stock file's read window (both valid while fn runs); a block
// past the stock file's end raises. With SpanMode::Mapped, under the
// store's lock, both are looked at where they lie: a pass that reads a few
// fields of each card of a thousand bytes copies none of the rest.
template <class Fn>
void forEachStockBlock(const QString& bazaPath, const QString& kccPath, Fn fn, SpanMode mode = SpanMode::Read) {
  RecordSpan<Baz> baza(bazaPath, mode);
  RecordSpan<Kcc> kcc(kccPath, mode);
  const int ks = globals().KSMax;
  const qint64 n = baza.count();
  const Baz* cards = nullptr;
  for (qint64 i = 0; i < n; ++i) {
    if (i % kWalkChunk == 0) cards = reinterpret_cast<const Baz*>(baza.view(i, std::min<qint64>(kWalkChunk, n - i)));
    const Baz& b = cards[i % kWalkChunk];
    // fn never reads either file itself, so the card and its block stay in place.
    fn(i, b, reinterpret_cast<const Kcc*>(kcc.view(b.uk(), ks + 1)));
  }
}

// fn(card, account, record) for each card in file order and each account of
// its block; fn answers false to skip the rest of the card's block.
template <class Fn>
void forEachStock(const QString& bazaPath, const QString& kccPath, Fn fn, SpanMode mode = SpanMode::Read) {
  const int ks = globals().KSMax;
  forEachStockBlock(
      bazaPath, kccPath,
      [&](qint64, const Baz& b, const Kcc* block) {
        for (int j = 0; j <= ks; ++j)
          if (!fn(b, j, block[j])) break;
      },
      mode);
}

}  // namespace lmw
