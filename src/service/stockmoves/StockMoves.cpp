#include "service/stockmoves/StockMoves.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "db/dm/Docs.h"
#include "db/dm/Goods.h"
#include "db/dm/Reports.h"
#include "db/QueryWalk.h"
#include "model/goods/BzElem.h"
#include "platform/fb/Query.h"
#include "service/ServiceStorageSides.h"
#include "service/stockmoves/BatchIdent.h"
#include "service/stockmoves/StockKeys.h"
#include "service/stockmoves/StockScan.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/LinesAhead.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordSpan.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

// A document's account as a position holds it: a byte.
uint8_t accountOf(int h) {
  if (h < 0 || h > 255) throw std::range_error("account out of range: " + std::to_string(h));
  return static_cast<uint8_t>(h);
}

template <class Head>
TDateTime headDate(const Head& z) {
  return EncodeDateSafe(z.d(), z.m(), z.g());
}

template <class Head>
bool taken(const Head& h) {
  return h.n() > 0 && h.f2() && h.f1();
}

// fn(line) for a document's lines in order, the fields a booking reads of
// the line 16 on asked for meanwhile: the texts from name2 to the name
// (81..699) and the supplier (1214). The lines were copied out by another
// core, and a booking that waited for each of its cache lines in turn took
// two to three times as long.
template <class Fn>
void forEachBookedLine(std::span<const Prihod_2> lines, Fn&& fn) {
  LinesInPlace(lines.data(), qint64(lines.size())).forEachAsking(81, 700, 1214, 1218, fn);
}

}  // namespace

bool positionEmpty(const TRecTest& r) {
  return r.kol1 == 0 && r.kol2 == 0 && r.r_kol1 == 0 && r.r_kol2 == 0 && r.box1_1 == 0 && r.box1_2 == 0 &&
         r.box2_1 == 0 && r.box2_2 == 0 && r.box3_1 == 0 && r.box3_2 == 0;
}

bool positionDiffers(const TRecTest& r) {
  auto big = [](double d) { return std::abs(d) > 0.001; };
  return big(r.kol1 - r.kol2) || big(r.r_kol1 - r.r_kol2) || big(r.box1_1 - r.box1_2) || big(r.box2_1 - r.box2_2) ||
         big(r.box3_1 - r.box3_2);
}

QString StockMoves::openingBazaPath() const { return fileTable().initbaza.path; }
QString StockMoves::openingKccPath() const { return fileTable().initb_kc.path; }

void StockMoves::SetOst() { serviceStorage().OpeningStock(*this); }

void SqlServiceStorage::OpeningStock(StockMoves& m) { m.SetOstInitSQL(); }
void FileServiceStorage::OpeningStock(StockMoves& m) { m.SetOstFile(); }

void StockMoves::SetOstFile() {
  // The cards in steps: the identities of a step made and their slots
  // fetched first, so that the table's misses overlap; then each card with
  // the records of its block that hold stock. The cards are looked at where
  // they lie: a pass reads a few of a card's fields, and a copy of the
  // whole file cost it a third of its time.
  RecordSpan<Baz> baza(openingBazaPath(), SpanMode::Mapped);
  const StockScan& stock = scanOf(0, openingKccPath());
  const int ks = globals().KSMax;
  const qint64 n = baza.count();
  // A batch for each card at most: the table is made that large at once.
  reserveBatches(size_t(n));
  constexpr qint64 kStep = 32;
  probes_.resize(kStep);
  size_t cur = 0;
  for (qint64 i0 = 0; i0 < n; i0 += kStep) {
    const qint64 m = std::min(kStep, n - i0);
    const auto* cards = reinterpret_cast<const Baz*>(baza.view(i0, m));
    const size_t mask = slots_.size() - 1;
    for (qint64 k = 0; k < m; ++k) {
      Probe& p = probes_[size_t(k)];
      p.n = stockmoves::fieldsOf(cards[k]).compact(p.w);
      p.h = stockmoves::wordsHash(p.w, p.n);
      __builtin_prefetch(&slots_[p.h & mask]);
    }
    for (qint64 k = 0; k < m; ++k) {
      const Baz& b = cards[k];
      const auto [first, end] = stock.block(b.uk(), ks, cur);
      const Probe& p = probes_[size_t(k)];
      reserveBatches(1);
      uint32_t bi = guess(p.w, p.n);
      Slot* slot = nullptr;
      if (bi == kNone) {
        slot = &slotOf(p.w, p.n, p.h);
        bi = slot->batch;
      }
      // An earlier card of the same batch stands for it.
      if (bi != kNone && batchList_[bi].first != kNone) {
        lastBatch_ = bi;
        continue;
      }
      // The card's fields are decoded once for all the accounts of its block.
      std::optional<TRecTest> card;
      // Whether each account's position is new and plain, so that it goes
      // in without the general lookups of add: the batch has no position,
      // the key is plain on any account (the widest, 255, is tried) and no
      // loose key could print as it.
      bool direct = false;
      for (size_t e = first; e < end; ++e) {
        const Kcc& c = stock.recs[e];
        const uint8_t sh = accountOf(int(stock.at[e] - b.uk()));
        // The last account with stock takes the decoded card itself.
        const bool last = e + 1 == end;
        if (!card) {
          card = TRecTest::Create02(b, 255);
          card->dat = stockmoves::sqlDate(card->dat);
          card->dt_pr = stockmoves::sqlDate(card->dt_pr);
          direct = loose_.isEmpty() && stockmoves::plainKey(*card);
        }
        auto fill = [&](TRecTest& r) {
          r.Sh = sh;
          r.kol1 = c.kol();
          r.r_kol1 = c.r_kol();
          r.box1_1 = c.box1();
          r.box2_1 = c.box2();
          r.box3_1 = c.box3();
          r.r_box1_1 = c.r_box1();
          r.r_box2_1 = c.r_box2();
          r.r_box3_1 = c.r_box3();
        };
        if (!direct) {
          TRecTest r = last ? std::move(*card) : *card;
          fill(r);
          add(std::move(r));
          continue;
        }
        const uint32_t i = newIndex();
        fill(*new (&at(i)) TRecTest(last ? std::move(*card) : *card));
        ++count_;
        if (bi == kNone) bi = newBatch(*slot, p.w, p.n, p.h);
        if (positionEmpty(*link(i, bi, true))) touched_ = true;
      }
    }
  }
}

void StockMoves::SetOstInitSQL() {
  std::vector<TBzElem> items;
  DataModGoods().SelectInitBazaWithKol(items, -1);
  for (TBzElem& e : items) {
    const uint8_t sh = accountOf(e.Sh);
    if (FindRec02(e.b, sh)) continue;
    if (e.b.kl() == 0) continue;
    TRecTest r = TRecTest::Create02(e.b, sh);
    r.kol1 = e.b.kl();
    add(std::move(r));
  }
}

void StockMoves::SetPr() {
  const FileTable& ft = fileTable();
  forEachDocumentAhead<Prihod_1>(
      ft.pz_a.path, ft.pt_a.path, aheadBuffers(), [&](const Prihod_1& z) { return taken(z) && inWindow(headDate(z)); },
      [&](const Prihod_1& z, std::span<const Prihod_2> lines) {
        const uint8_t h = accountOf(z.h());
        bookings_.clear();
        forEachBookedLine(lines, [&](const Prihod_2& t) {
          bookings_.push_back({&t, &stockmoves::kPlainPrices, t.sek(), BookAdd, h});
        });
        book(bookings_);
      });
}

// Sales invoices, and the invoices by recipe, whose raw-material lines leave
// stock as sales lines do (the product line itself holds no stock).
void StockMoves::bookSales(const QString& zPath, const QString& tPath, bool recipe) {
  auto booked = [&](const Naklad_1& z) { return taken(z) && inWindow(headDate(z)); };
  // A reserving invoice holds its goods whatever its date and posting.
  auto reserving = [&](const Naklad_1& z) { return !recipe && FSetRez && z.n() > 0 && z.f2() && z.f3(); };
  forEachDocumentAhead<Naklad_1>(
      zPath, tPath, aheadBuffers(), [&](const Naklad_1& z) { return booked(z) || reserving(z); },
      [&](const Naklad_1& z, std::span<const Prihod_2> lines) {
        if (booked(z)) {
          const uint8_t h = accountOf(z.h());
          bookings_.clear();
          forEachBookedLine(lines, [&](const Prihod_2& t) {
            if (recipe && static_cast<int64_t>(t.nn()) == t.tvUID()) return;
            bookings_.push_back({&t, &stockmoves::kPlainPrices, t.sek(), BookSub, h});
          });
          book(bookings_);
        }
        if (reserving(z)) {
          const uint8_t h = accountOf(z.h());
          bookings_.clear();
          forEachBookedLine(lines, [&](const Prihod_2& t) {
            bookings_.push_back({&t, &stockmoves::kPlainPrices, t.sek(), BookReserve, h});
          });
          book(bookings_);
        }
      });
}

void StockMoves::SetNk() {
  const FileTable& ft = fileTable();
  bookSales(ft.nz_a.path, ft.nt_a.path, false);
  // A store that never held an invoice by recipe has no such files.
  if (QFile::exists(ft.nz_food.path) && QFile::exists(ft.nt_food.path))
    bookSales(ft.nz_food.path, ft.nt_food.path, true);
}

void StockMoves::SetDk() {
  const FileTable& ft = fileTable();
  forEachDocumentAhead<Vdok_1>(
      ft.vz_a.path, ft.vt_a.path, aheadBuffers(), [&](const Vdok_1& z) { return taken(z) && inWindow(headDate(z)); },
      [&](const Vdok_1& z, std::span<const Prihod_2> lines) {
        const uint8_t hp = accountOf(z.hp()), hi = accountOf(z.hi());
        bookings_.clear();
        forEachBookedLine(lines, [&](const Prihod_2& t) {
          bookings_.push_back({&t, &stockmoves::kTransferInPrices, t.sek_n(), BookAdd, hp});
          bookings_.push_back({&t, &stockmoves::kPlainPrices, t.sek(), BookSub, hi});
        });
        book(bookings_);
      });
}

void StockMoves::SetWork() {
  const FileTable& ft = fileTable();
  forEachDocumentView<Work_1>(ft.wz_a.path, ft.wt_a.path, [&](const Work_1& z, auto lines) {
    if (!taken(z) || !inWindow(headDate(z))) return;
    const uint8_t hp = accountOf(z.hp()), hi = accountOf(z.hi());
    const Prihod_2 p = z.tl();
    SetData(p, p.sek(), p.cz(), p.cen(), p.opt(), p.opt2(), p.opt3(), p.opt4(), BookAdd, hp);
    for (const Prihod_2& t : lines())
      SetData(t, t.sek(), t.cz(), t.cen(), t.opt(), t.opt2(), t.opt3(), t.opt4(), BookSub, hi);
  });
}

void StockMoves::SetRePr() {
  const FileTable& ft = fileTable();
  forEachDocumentAhead<Prihod_1>(
      ft.az_a.path, ft.at_a.path, aheadBuffers(), [&](const Prihod_1& z) { return taken(z) && inWindow(headDate(z)); },
      [&](const Prihod_1& z, std::span<const Prihod_2> lines) {
        const uint8_t h = accountOf(z.h());
        bookings_.clear();
        forEachBookedLine(lines, [&](const Prihod_2& t) {
          bookings_.push_back({&t, &stockmoves::kPlainPrices, t.sek(), BookSub, h});
          bookings_.push_back({&t, &stockmoves::kRevaluedPrices, t.sek(), BookAdd, h});
        });
        book(bookings_);
      });
}

void StockMoves::SetOstToDay() {
  // The card's batch, once one of its accounts holds stock: its identity
  // and its first position, looked up again only after a position is made.
  Probe batch;
  uint32_t first = kNone;
  // Mapped, as the opening pass's: most cards hold no stock, and of those
  // only the block's place is read.
  RecordSpan<Baz> baza(fileTable().baza.path, SpanMode::Mapped);
  const StockScan& stock = scanOf(1, fileTable().b_kcc.path);
  const int ks = globals().KSMax;
  const qint64 n = baza.count();
  size_t cur = 0;
  const Baz* cards = nullptr;
  for (qint64 i = 0; i < n; ++i) {
    if (i % kWalkChunk == 0) cards = reinterpret_cast<const Baz*>(baza.view(i, std::min<qint64>(kWalkChunk, n - i)));
    const Baz& b = cards[i % kWalkChunk];
    const auto [from, end] = stock.block(b.uk(), ks, cur);
    for (size_t e = from; e < end; ++e) {
      const Kcc& k = stock.recs[e];
      const uint8_t sh = accountOf(int(stock.at[e] - b.uk()));
      if (e == from) {
        batch.n = stockmoves::fieldsOf(b).compact(batch.w);
        first = firstOf(batch.w, batch.n, nullptr);
      }
      const uint32_t at_ = onAccount(first, sh);
      TRecTest* r = at_ != kNone ? &at(at_) : add(TRecTest::Create02(b, sh));
      if (at_ == kNone) first = firstOf(batch.w, batch.n, nullptr);
      r->kol2 = k.kol();
      r->r_kol2 = k.r_kol();
      r->box1_2 = k.box1();
      r->box2_2 = k.box2();
      r->box3_2 = k.box3();
      r->r_box1_2 = k.r_box1();
      r->r_box2_2 = k.r_box2();
      r->r_box3_2 = k.r_box3();
      if (positionEmpty(*r)) touched_ = true;
    }
  }
}

void StockMoves::SetPrSQL() {
  auto& dm = DataModReports();
  const TDateTime end = sqlEndDate();
  forEachRow(filteredSqlForms() ? dm.SelectRepPrhForMoveNoBuf(-1, -1, -1, -1, {}) : dm.SelectRepPrhForMoveNoBuf(), Snapshot,
             [&](const fb::Query& q) {
               const Prihod_1 z = TDmDocs::FieldsToZagPrh(q);
               if (end != -1 && !(headDate(z) < end)) return;
               const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(q);
               SetData(t, t.sek(), t.cz(), t.cen(), t.opt(), t.opt2(), t.opt3(), t.opt4(), BookAdd, accountOf(z.h()));
             });
}

void StockMoves::SetDkSQL() {
  auto& dm = DataModReports();
  const TDateTime end = sqlEndDate();
  forEachRow(filteredSqlForms() ? dm.SelectRepVnkForMoveNoBuf(-1, -1, -1, {}) : dm.SelectRepVnkForMoveNoBuf(), Snapshot,
             [&](const fb::Query& q) {
               const Vdok_1 z = TDmDocs::FieldsToZagVnk(q);
               if (end != -1 && !(headDate(z) < end)) return;
               const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(q);
               SetData(t, t.sek_n(), t.cz(), t.czg(), t.opt(), t.opt2_n(), t.opt3(), t.opt4(), BookAdd,
                       accountOf(z.hp()));
               SetData(t, t.sek(), t.cz(), t.cen(), t.opt(), t.opt2(), t.opt3(), t.opt4(), BookSub, accountOf(z.hi()));
             });
}

void StockMoves::SetNkSQL() {
  forEachRow(DataModReports().SelectRepNklDadezNoBuf(sqlEndDate()), Snapshot, [&](const fb::Query& q) {
    const uint8_t h = accountOf(TDmDocs::FieldsToZagH(q));
    const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(q);
    SetData(t, t.sek(), t.cz(), t.cen(), t.opt(), t.opt2(), t.opt3(), t.opt4(), BookSub, h);
  });
}

void StockMoves::SetRePrSQL() {
  const TDateTime end = sqlEndDate();
  forEachRow(DataModReports().SelectRepRePrForMoveNoBuf(-1, -1, -1, -1, {}), Snapshot, [&](const fb::Query& q) {
    const Prihod_1 z = TDmDocs::FieldsToZagPrh(q);
    if (end != -1 && !(headDate(z) < end)) return;
    const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(q);
    const uint8_t h = accountOf(z.h());
    SetData(t, t.sek(), t.cz(), t.cen(), t.opt(), t.opt2(), t.opt3(), t.opt4(), BookSub, h);
    SetData(t, t.sek(), t.czg(), t.sum(), t.opt_n(), t.opt2_n(), t.opt3_n(), t.opt4_n(), BookAdd, h);
  });
}

void StockMoves::SetOstToDaySQL() {
  forEachRow(DataModGoods().SelectBazaFromRepWithCountAll(), Snapshot, [&](const fb::Query& q) {
    const Baz b = TDmGoods::FieldsToBaz(q);
    const QString kol = QStringLiteral("KOL"), kh = QStringLiteral("KCC_H");
    double k = 0;
    int h = 0;
    if (!q.isNull(kol) && !q.isNull(kh)) {
      k = q.asDouble(kol);
      h = q.asInt(kh);
    }
    if (k == 0) return;
    const uint8_t sh = accountOf(h);
    TRecTest* r = FindRec02(b, sh);
    if (!r) r = add(TRecTest::Create02(b, sh));
    r->kol2 = k;
    r->r_kol2 = 0;
    r->box1_2 = r->box2_2 = r->box3_2 = r->r_box1_2 = r->r_box2_2 = r->r_box3_2 = 0;
    if (positionEmpty(*r)) touched_ = true;
  });
}

StockMoves::StockMoves() = default;
StockMoves::~StockMoves() { ReleaseKept(); }

AheadBuffers& StockMoves::aheadBuffers() {
  if (!ahead_) ahead_ = std::make_unique<AheadBuffers>();
  return *ahead_;
}

void StockMoves::ReleaseKept() {
  reset();
  for (std::unique_ptr<StockScan>& s : scans_) s.reset();
  ahead_.reset();
  for (TRecTest* c : chunks_) ::operator delete(c, kChunkAlign);
  auto drop = [](auto& v) { std::remove_reference_t<decltype(v)>().swap(v); };
  drop(chunks_);
  drop(next_);
  drop(sh_);
  drop(batchOf_);
  drop(state_);
  drop(batchList_);
  drop(idWords_);
  drop(slots_);
  drop(probes_);
  drop(found_);
  drop(bookings_);
  drop(order_);
  drop(orderEntries_);
  drop(orderText_);
  drop(names_);
  loose_ = {};
}

size_t StockMoves::KeptBytes() const {
  auto bytes = [](const auto& v) { return v.capacity() * sizeof(v[0]); };
  return chunks_.size() * sizeof(TRecTest) * kChunk + bytes(chunks_) + bytes(next_) + bytes(sh_) + bytes(batchOf_) +
         bytes(state_) + bytes(batchList_) + bytes(idWords_) + bytes(slots_) + bytes(probes_) + bytes(found_) +
         bytes(bookings_) + bytes(order_) + bytes(orderEntries_) + bytes(orderText_) + bytes(names_) +
         names_.size() * size_t(kChunk) * kNameSlot + (ahead_ ? ahead_->bytes() : 0) +
         [&] {
           size_t n = 0;
           for (const std::unique_ptr<StockScan>& s : scans_)
             if (s) n += s->bytes();
           return n;
         }();
}

void StockMoves::Sort() {
  ItogCount = 0;
  for (uint32_t i = 0; i < count_; ++i)
    if (state_[i] != Dead && positionDiffers(at(i))) ++ItogCount;
}

bool TDadezRun::inWindow(TDateTime d) const {
  if (BeginDate > 0 && d < BeginDate) return false;
  return EndDate == -1 || d < EndDate;
}

QString TDadezRun::openingBazaPath() const {
  return BeginDate > 0 && !SnapshotBaza.isEmpty() ? SnapshotBaza : StockMoves::openingBazaPath();
}
QString TDadezRun::openingKccPath() const {
  return BeginDate > 0 && !SnapshotKcc.isEmpty() ? SnapshotKcc : StockMoves::openingKccPath();
}

void TDadezRun::Sort() {
  // By name (byte-wise, as the store holds it), then by account.
  // Each name is turned into its bytes once, not at every comparison.
  struct Keyed {
    QByteArray name;
    TRecTest* r;
  };
  std::vector<Keyed> k;
  const std::vector<TRecTest*> all = ordered();
  k.reserve(all.size());
  for (TRecTest* r : all) k.push_back({cp::toCp1251(r->name), r});
  std::stable_sort(k.begin(), k.end(), [](const Keyed& a, const Keyed& b) {
    if (a.name != b.name) return a.name < b.name;
    return a.r->Sh < b.r->Sh;
  });
  std::vector<TRecTest*> v;
  v.reserve(k.size());
  for (const Keyed& x : k) v.push_back(x.r);
  StockMoves::Sort();
  order_ = std::move(v);
}

void TDadezRun::SortForFast() {
  std::vector<TRecTest*> v = ordered();
  std::stable_sort(v.begin(), v.end(), [](const TRecTest* a, const TRecTest* b) { return a->nn < b->nn; });
  order_ = std::move(v);
}

}  // namespace lmw
