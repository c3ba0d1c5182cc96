// Saving a revaluation act and posting it to stock (or cancelling the
// posting) in both storage modes, with the checks before posting.
#include <cmath>
#include <unordered_map>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/Identity.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/Packs.h"
#include "common/Signals.h"
#include "common/StGCollect.h"
#include "db/DataMod.h"
#include "db/docs/DocPost.h"
#include "docs/DocCardWalk.h"
#include "docs/DocHeaderFile.h"
#include "docs/repr/RePr.h"
#include "docs/kind/DocActImpl.h"
#include "docs/repr/RePrKind.h"
#include "docs/repr/RevaluationStorage.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/StockMover.h"
#include "store/StockRecords.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

// The batch of a side of a line: 1 the old prices, 2 the new ones. Prices
// are compared exactly, as they were copied.
bool isSide(const Baz& b, const Prihod_2& t, int side) {
  if (side == 1)
    return b.z_c() == t.cz() && b.p_c() == t.cen() && b.opt() == t.opt() && b.opt2() == t.opt2() &&
           b.opt3() == t.opt3() && b.opt4() == t.opt4();
  return b.z_c() == t.czg() && b.p_c() == t.sum() && b.opt() == t.opt_n() && b.opt2() == t.opt2_n() &&
         b.opt3() == t.opt3_n() && b.opt4() == t.opt4_n();
}

// The sides a card stands for in a line's match.
constexpr uint8_t kOldSide = 1, kNewSide = 2;

// The card of one side of a line with no stock.
Baz sideCard(const Prihod_2& t, int side) {
  Baz b = TBzElem::Create03(t).b;
  b.setMip(t.kmp());
  b.setMip2(t.kmp2());
  if (side == 1) {
    b.setP_c(t.cen());
    b.setZ_c(t.cz());
    b.setOpt(t.opt());
    b.setOpt2(t.opt2());
    b.setOpt3(t.opt3());
    b.setOpt4(t.opt4());
  } else {
    b.setP_c(t.sum());
    b.setZ_c(t.czg());
    b.setOpt(t.opt_n());
    b.setOpt2(t.opt2_n());
    b.setOpt3(t.opt3_n());
    b.setOpt4(t.opt4_n());
  }
  b.setKl(0);
  return b;
}

// Appends the card of one side unless an equal card is there.
qint64 appendSideCard(const Prihod_2& t, int side, const std::span<const qint64>* candidates) {
  return AppendCardUnlessPresent(sideCard(t, side), candidates);
}

}  // namespace

// ---- Saving ----

template class TDocAct<TRePr, RePrKind>;

// ---- Posting ----

void TRePr::Sklad(int kod) { PostInFiles(kod); }
void TRePr::SkladSQL(int kod) { PostInDatabase(kod); }
void TRePr::BzAccept(int kod) { MoveStockNow(kod); }

// The lines' stock moved between the two batches of their prices.

void TRePr::moveStock(StockMover& m, int kod) {
  const int sign = kod == 1 ? 1 : -1;
  const int32_t acc = za.h();
  if (lineCardsKnown_ && matchesKnown_) {
    // The pairs the checks went over, in the same order; the mover reads
    // only the card's stock block.
    Baz card;
    for (const CardMatch& x : matches_) {
      const Prihod_2& t = BodyItem(x.line)->tl;
      card.setUk(x.uk);
      if (x.sides & kNewSide) m.applyLine(acc, card, t, sign);
      if (x.sides & kOldSide) m.applyLine(acc, card, t, -sign);
    }
    return;
  }
  const DocLines lines(StGBody());
  forMatchedLines(lines, SameBzTlRePr, [&](const Baz& card, int i) {
    const Prihod_2& t = lines.line(i).tl;
    // The new-price side first: a line whose prices did not change moves
    // nothing.
    if (isSide(card, t, 2)) m.applyLine(acc, card, t, sign);
    if (isSide(card, t, 1)) m.applyLine(acc, card, t, -sign);
  });
}

void TRePr::NewPosBz(const Prihod_2& line, int side) { appendSideCard(line, side, nullptr); }

void TRePr::ensureBatches(bool clearCounters) {
  // Known again together only when the walk is through: the lines' cards
  // are listed by code only where a side was missing.
  lineCardsKnown_ = matchesKnown_ = false;
  const auto sides = [](const Baz& card, const Prihod_2& t) {
    return (isSide(card, t, 1) ? kOldSide : 0) | (isSide(card, t, 2) ? kNewSide : 0);
  };
  CollectLinePairs(StGBody(), SameBzTlRePr, sides, appendSideCard, matches_, lineCards_, clearCounters);
  lineCardsKnown_ = matchesKnown_ = true;
}

bool TRePr::ControlDoc(int kod) {
  // The counters left at 0 for the check's own counts.
  ensureBatches(true);
  const bool control = GetKolControl();
  const int sign = kod == 1 ? 1 : -1;
  const int32_t acc = za.h();
  {
    KccFile kcc(fileTable().b_kcc);
    kcc.open();
    for (const CardMatch& x : matches_) {
      if (!(x.sides & (kNewSide | kOldSide))) continue;
      TNkElem& l = *BodyItem(x.line);
      const Prihod_2& t = l.tl;
      // A card of both sides is checked twice against the one record.
      const Kcc k = kcc.ReadKccApart(acc, x.uk);
      for (uint8_t side : {kNewSide, kOldSide}) {
        if (!(x.sides & side)) continue;
        // The new-price batch receives on a posting, the old one gives.
        const int s = side == kNewSide ? sign : -sign;
        ++l.c1;
        if (!control || k.kol() + s * t.kol() >= -1e-9) ++l.c2;
        if (!control || k.box1() + s * int64_t(t.box1()) >= 0) ++l.c3;
        if (!control || k.box2() + s * int64_t(t.box2()) >= 0) ++l.c4;
        if (!control || k.box3() + s * int64_t(t.box3()) >= 0) ++l.c5;
      }
    }
    kcc.close();
  }
  return reportErrors(CardCheckReport(StGBody()));
}

bool TRePr::ControlCen() {
  return reportErrors(priceErrors(
      [](const Prihod_2& t) {
        return TPriceFaults{t.cen() < 0 || t.sum() < 0, t.czg() > t.sum(), t.cz() < 0 || t.czg() < 0};
      },
      [](const Prihod_2& t, QStringList& shown) {
        shown << QStringLiteral("Закупочная цена = ") + FmtNumN(4, 2, t.cz()) +
                     QStringLiteral("   Новая закупочная цена = ") + FmtNumN(4, 2, t.czg());
        shown << QStringLiteral("Учетная цена = ") + FmtNumN(4, 2, t.cen()) + QStringLiteral("   Новая учетная цена = ") +
                     FmtNumN(4, 2, t.sum());
      }));
}

// The new prices are checked: the new purchase and the new accounting one.
void TRePr::ControlPolit() {
  reportErrors(policyErrors([](const Prihod_2& t) { return t.czg(); }, [](const Prihod_2& t) { return t.sum(); }));
}

bool TRePr::BzAcceptSQL(TDataMod& dm, int kod) {
  const bool control = GetKolControl();
  const int sign = kod == 1 ? 1 : -1;
  const int32_t acc = za.h();
  bool ok = true;
  for (int i = 0; i < StGBody().Count(); ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    for (int side : {2, 1}) {
      const Baz b = sideCard(t, side);
      int32_t id = dm.GetBazaRecForDoc(t, b.z_c(), b.p_c(), b.opt(), b.opt2(), b.opt3(), b.opt4());
      if (id < 0) {
        id = dm.InsertBazaForDoc(b);
        if (id <= 0) throw std::runtime_error("no key for a new goods batch");
      }
      const double delta = (side == 2 ? sign : -sign) * t.kol();
      dm.UpdateOrInsertBazaKolForDoc(id, acc, dm.GetBazaKolForDoc(id, acc) + delta);
      if (control && dm.GetBazaKolForDoc(id, acc) < 0) {
        ErrorEntryHead(ErrorList, i, t);
        ErrorList << QStringLiteral("* Недостаточне количество товара на учетном счете !");
        ErrorList << QString();
        ok = false;
      }
    }
  }
  return ok;
}

}  // namespace lmw
