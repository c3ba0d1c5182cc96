#pragma once
// The goods file's cards by goods code, kept by the process between
// postings, so that a posting and its checks read the cards of their lines
// alone and not every card of the catalogue.
//
// Made by one walk of the file the first time it is asked for under the
// store's lock (without the lock an index is used, never made), and trusted
// at each use only while the file is as this process last saw
// it: the same file (device, inode), of the same length and change times,
// with the same change mark. The mark is a random number in a small file
// beside the goods file (baza.chg), written anew under the store's lock
// before the first change of the goods file in a lock bracket by every
// process whose writes go through the file layer (fs::FileWatch): record
// writes, moves, copies, replacements, removals. This process's own writes
// keep the index true as they happen; another's, or any doubt, make it anew.
// Every card found is read and its code checked by the caller, and a card
// of another code makes the caller forget the index and walk the file.
#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <vector>

namespace lmw {

// The goods code as a key: codes are whole numbers held as reals. Rounded
// to hundredths, half away from zero, inline: the walks of the goods base
// take the key of every card, and a library call per card costs more than
// the rest of the test.
inline int64_t GoodsCodeKey(double nn) {
  const double c = nn * 100;
  return static_cast<int64_t>(c < 0 ? c - 0.5 : c + 0.5);
}

// The parts a walk of n mapped cards takes: one for each 16,384 cards, at
// most four and no more than the cores.
int GoodsWalkParts(qint64 n);

// A card the index names: its record number and the code key it holds.
struct IndexedCard {
  qint64 at;
  int64_t key;
};
// The cards from record `from` on whose goods code key is one of keys
// (GoodsCodeKey), by record number, in out. False, with out empty, when the
// index cannot serve: none true to the file and no store lock held to make
// one, a file other than the store's goods file, or one that cannot be read.
bool IndexedGoodsCards(const QString& bazaPath, const std::vector<int64_t>& keys, qint64 from,
                       std::vector<IndexedCard>& out);

// A card found through the index was not of its code: the index is made
// anew at its next use.
void ForgetGoodsCardIndex();

// Installs the watch of the goods file's changes (AssignFileNames does).
void InstallGoodsCardWatch();

// What is read of the goods file, for the tests that keep a posting's
// reads to its lines' cards: cards whose bytes a walk looked at (mapped or
// read), the index's walks of the whole file, and the bytes read from it
// through record files by anyone.
struct GoodsCardReads {
  uint64_t cards = 0, indexWalks = 0, bytes = 0;
};
GoodsCardReads goodsCardReads();
void noteGoodsCardsRead(qint64 cards);

}  // namespace lmw
