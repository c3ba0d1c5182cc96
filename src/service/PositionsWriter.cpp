#include "service/PositionsWriter.h"

#include <cstring>
#include <stdexcept>

#include "base/Globals.h"
#include "platform/fs/FileOps.h"
#include "model/reports/stock/RecTest.h"
#include "service/stockmoves/StockMoves.h"
#include "store/StockRecords.h"

namespace lmw {

namespace {

// The fields of BatchCard that tell a card's batch (StockMoves::batchId,
// cardBatchId).
void setBatchFields(Baz& b, const TRecTest& r) {
  b.setPs(r.ps);
  b.setModel(r.nn);
  b.setDat_r(r.dat);
  b.setDt_pr(r.dt_pr);
  b.setSek(r.sek);
  b.setCbut(r.cbut);
  b.setZ_c(r.zc);
  b.setP_c(r.uc);
  b.setOpt(r.opt);
  b.setOpt2(r.opt2);
  b.setOpt3(r.opt3);
  b.setOpt4(r.opt4);
  b.setOrg_code(r.org_code);
  b.setSize_code(r.size_code);
  b.setColor_code(r.color_code);
  b.setLx(r.Lx);
  b.setLy(r.Ly);
  b.setLz(r.Lz);
}

// Whether two positions' batch fields hold the same bits: their cards then
// have one batch.
bool sameBatchFields(const TRecTest& a, const TRecTest& b) {
  auto same = [](double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  return a.ps == b.ps && a.dat == b.dat && a.dt_pr == b.dt_pr && a.sek == b.sek && a.org_code == b.org_code &&
         a.size_code == b.size_code && a.color_code == b.color_code && same(a.nn, b.nn) && same(a.cbut, b.cbut) &&
         same(a.zc, b.zc) && same(a.uc, b.uc) && same(a.opt, b.opt) && same(a.opt2, b.opt2) &&
         same(a.opt3, b.opt3) && same(a.opt4, b.opt4) && same(a.Lx, b.Lx) && same(a.Ly, b.Ly) && same(a.Lz, b.Lz);
}

}  // namespace

Baz BatchCard(const TRecTest& r) {
  Baz b;
  setBatchFields(b, r);
  b.setName(r.name);
  b.setS(r.s);
  b.setDat_real(r.dat_real);
  return b;
}

Kcc turnoverKcc(const TRecTest& r) {
  Kcc k;
  k.setKol(r.kol1);
  k.setR_kol(r.r_kol1);
  k.setBox1(r.box1_1);
  k.setBox2(r.box2_1);
  k.setBox3(r.box3_1);
  k.setR_box1(r.r_box1_1);
  k.setR_box2(r.r_box2_1);
  k.setR_box3(r.r_box3_1);
  return k;
}

void PositionsBuffers::release() {
  std::vector<Baz>().swap(cards);
  std::vector<Kcc>().swap(blocks);
  std::vector<StockBatchId>().swap(ids);
  std::vector<int64_t>().swap(table);
  std::vector<const TRecTest*>().swap(last);
}

size_t PositionsBuffers::bytes() const {
  return cards.capacity() * sizeof(Baz) + blocks.capacity() * sizeof(Kcc) + ids.capacity() * sizeof(StockBatchId) +
         table.capacity() * sizeof(int64_t) + last.capacity() * sizeof(const TRecTest*);
}

void WritePositions(const StockMoves& moves, const std::vector<TRecTest*>& positions, TypedFile<Baz>& baza,
                    TypedFile<Kcc>& kcc, const CardFields& fields, PositionsBuffers* keep) {
  // The cards and their blocks are made in memory and written whole at the
  // end: a card is written once, whatever the number of its positions, and
  // the files take a few large writes instead of one per record. Card k
  // of the empty files gets block k, as appending them one by one would.
  const int ks = globals().KSMax;
  const qint64 firstCard = baza.count(), firstKcc = kcc.count();
  PositionsBuffers own;
  PositionsBuffers& buf = keep ? *keep : own;
  std::vector<Baz>& cards = buf.cards;
  std::vector<Kcc>& blocks = buf.blocks;
  std::vector<StockBatchId>& ids = buf.ids;
  cards.clear();
  blocks.clear();
  ids.clear();
  cards.reserve(positions.size());  // address space only: the pages are touched as cards come
  ids.reserve(positions.size());
  // At most half full: a card per position at most.
  size_t size = 64;
  while (size < 2 * positions.size()) size *= 2;
  buf.table.assign(size, -1);
  const size_t mask = size - 1;
  std::vector<const TRecTest*>& last = buf.last;
  last.clear();
  last.reserve(positions.size());
  // The previous position and its card: the positions of a batch mostly
  // come one after another (the key starts with the goods code).
  const TRecTest* prev = nullptr;
  qint64 prevAt = -1;
  for (TRecTest* r : positions) {
    if (r->Sh > ks) throw std::range_error("stock account beyond the store's accounts: " + std::to_string(r->Sh));
    qint64 at;
    if (prev && sameBatchFields(*prev, *r)) {
      at = prevAt;
      fields.update(cards[size_t(at)], *r, *last[size_t(at)]);
    } else {
      // The batch of the card the position would make, told by its batch
      // fields alone.
      const StockBatchId id = moves.cardBatchId(*r);
      size_t k = qHash(id) & mask;
      while (buf.table[k] != -1 && !(ids[size_t(buf.table[k])] == id)) k = (k + 1) & mask;
      if (buf.table[k] != -1) {
        at = buf.table[k];
        fields.update(cards[size_t(at)], *r, *last[size_t(at)]);
      } else {
        at = qint64(cards.size());
        cards.push_back(fields.newCard(*r));
        cards.back().setUk(static_cast<int32_t>(firstKcc + at * (ks + 1)));
        ids.push_back(id);
        last.push_back(r);
        blocks.resize(blocks.size() + size_t(ks + 1));
        buf.table[k] = at;
      }
    }
    last[size_t(at)] = r;
    prev = r;
    prevAt = at;
    blocks[size_t(at * (ks + 1) + r->Sh)] = turnoverKcc(*r);
  }
  if (cards.empty()) return;
  kcc.file().writeMany(firstKcc, qint64(blocks.size()), blocks.data());
  baza.file().writeMany(firstCard, qint64(cards.size()), cards.data());
}

void WritePositionFiles(const StockMoves& moves, const std::vector<TRecTest*>& positions, const QString& bazaPath,
                        const QString& kccPath, const CardFields& fields, PositionsBuffers* keep) {
  const QString bazaNew = bazaPath + QStringLiteral(".new"), kccNew = kccPath + QStringLiteral(".new");
  try {
    {
      TypedFile<Baz> baza(bazaNew);
      TypedFile<Kcc> kcc(kccNew);
      baza.rewrite();
      kcc.rewrite();
      WritePositions(moves, positions, baza, kcc, fields, keep);
      baza.file().sync();
      kcc.file().sync();
      baza.close();
      kcc.close();
    }
    fs::moveFile(kccNew, kccPath);
    fs::moveFile(bazaNew, bazaPath);
  } catch (...) {
    for (const QString& p : {bazaNew, kccNew}) {
      try {
        fs::removeIfExists(p);
      } catch (...) {
      }
    }
    throw;
  }
}

}  // namespace lmw
