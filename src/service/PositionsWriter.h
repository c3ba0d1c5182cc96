#pragma once
// Writes stock positions out as goods cards with their blocks of per-account
// stock records: one card per batch, the account's record filled from the
// position. The snapshot, temporary stock and restore writers differ only in
// which fields a new card and a matched card take, given here as two hooks.
#include <QString>
#include <functional>
#include <vector>

#include "service/stockmoves/StockMoves.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"

namespace lmw {

class TRecTest;

struct CardFields {
  // A new card from a position (uk is set by the writer). It starts from
  // BatchCard and keeps the batch fields that one sets: the writer tells a
  // position's card by them without making the card.
  std::function<Baz(const TRecTest&)> newCard;
  // What a card already written takes from a later position r of its batch;
  // last is the position the card was made from or last took fields from
  // (a field that reads alike on both needs no new bytes).
  std::function<void(Baz&, const TRecTest& r, const TRecTest& last)> update;
};

// A card of a position's batch: its identity (supplier, code, dates,
// section, prices, codes, sizes), name, receipt date and group; every other
// field empty. The writers add what their cards take besides.
Baz BatchCard(const TRecTest& r);

// The turnover stock of a position (kol1 and the *_1 counts) as a stock record.
Kcc turnoverKcc(const TRecTest& r);

// The memory a writing of positions makes its cards and blocks in, kept by
// a caller that writes again (a second writing then takes no fresh page).
struct PositionsBuffers {
  std::vector<Baz> cards;
  std::vector<Kcc> blocks;
  // The batch of each card, and the cards by batch: open addressing over
  // the cards' places, -1 empty.
  std::vector<StockBatchId> ids;
  std::vector<int64_t> table;
  // The position each card last took its fields from.
  std::vector<const TRecTest*> last;
  void release();
  size_t bytes() const;
};

// Writes the positions, in the order given, into the empty card and stock
// files. A position on an account beyond the block raises std::range_error
// rather than writing into the next card's block. keep: the caller's kept
// memory, or none (memory of this writing only).
void WritePositions(const StockMoves& moves, const std::vector<TRecTest*>& positions, TypedFile<Baz>& baza,
                    TypedFile<Kcc>& kcc, const CardFields& fields, PositionsBuffers* keep = nullptr);

// The same into a new pair of files at bazaPath and kccPath: written beside
// them under side names, synced and moved into place whole (the stock file
// first), so that no half-written pair ever stands under the real names. On
// failure the side files are removed and the error raised.
void WritePositionFiles(const StockMoves& moves, const std::vector<TRecTest*>& positions, const QString& bazaPath,
                        const QString& kccPath, const CardFields& fields, PositionsBuffers* keep = nullptr);

}  // namespace lmw
