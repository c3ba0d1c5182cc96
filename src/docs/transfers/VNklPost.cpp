// Saving an internal transfer and posting it to stock (or cancelling the
// posting) in both storage modes, with the checks before posting.
#include <QFileInfo>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/Identity.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/Packs.h"
#include "common/logs/EventLog.h"
#include "common/Signals.h"
#include "common/StGCollect.h"
#include "db/DataMod.h"
#include "db/docs/DocPost.h"
#include "docs/DocCardWalk.h"
#include "docs/DocHeaderFile.h"
#include "docs/transfers/TransferStorage.h"
#include "docs/transfers/VNkl.h"
#include "docs/kind/DocActImpl.h"
#include "docs/transfers/VnkKind.h"
#include "model/goods/BzElem.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "model/journals/OperList.h"
#include "platform/fs/MappedFile.h"
#include "platform/sys/Clock.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/lock/PostingGuard.h"
#include "store/StockMover.h"
#include "store/StockRecords.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

TDateTime vNklPostNowDT() { return fromQDateTime(sys::clock().now()); }

// Whether the card is the batch of the line's price, section and wholesale
// price stored at priceAt, sek and opt2At: equal stored bytes are equal
// values, so only prices stored apart are read as numbers (a walk of a long
// transfer meets thousands of pairs, most of them stored alike).
bool sameBatch(const Baz& card, const Prihod_2& t, int priceAt, uint8_t sek, int opt2At) {
  const auto same = [&](int cardAt, int lineAt) {
    return SameStoredReal(card, cardAt, t, lineAt) ||
           rec::getReal48(card.data(), cardAt) == rec::getReal48(t.data(), lineAt);
  };
  return card.sek() == sek && same(Baz::p_cAt, priceAt) && same(Baz::opt2At, opt2At);
}
bool isGiving(const Baz& card, const Prihod_2& t) {
  return sameBatch(card, t, Prihod_2::cenAt, t.sek(), Prihod_2::opt2At);
}
bool isReceiving(const Baz& card, const Prihod_2& t) {
  return sameBatch(card, t, Prihod_2::czgAt, t.sek_n(), Prihod_2::opt2_nAt);
}
// The sides a card stands for in a line's match.
constexpr uint8_t kGiving = 1, kReceiving = 2;

// The stock records the pairs move, in the order both the check and the
// posting go over them: the lower record of a card of both sides first, so
// that a run of cards close together reads on through one window.
void pairsStockPlaces(const CardMatches& matches, int32_t hi, int32_t hp, std::vector<CheckedStock::Place>& out) {
  size_t records = 0;
  for (const CardMatch& x : matches) records += size_t((x.sides & kGiving) != 0) + size_t((x.sides & kReceiving) != 0);
  // Sized once and filled in place: thousands of appends, each looking at
  // the room left, cost more than the places.
  out.resize(records);
  CheckedStock::Place* p = out.data();
  for (const CardMatch& x : matches) {
    const bool giveFirst = x.sides == (kGiving | kReceiving) && hi < hp;
    if (giveFirst) *p++ = {hi, x.uk};
    if (x.sides & kReceiving) *p++ = {hp, x.uk};
    if ((x.sides & kGiving) && !giveFirst) *p++ = {hi, x.uk};
  }
}

}  // namespace

// ---- Saving ----

template class TDocAct<TVNkl, VnkKind>;

int32_t TVNkl::SaveNotQ() {
  if (zv.f1() || zv.f2() || StGBody().Count() == 0) {
    ButtonStatus(0);
    return -1;
  }
  FlatStoreLockerIfFree lock(FlatLockWrite);
  const int32_t before = zv.n();
  int32_t written = -1;
  TransferStorage& st = transferStorage();
  bool found = false, posted = false;
  int32_t pos = -1;
  st.Stored(zv.n(), found, posted, pos);
  if (found) {
    written = st.WriteOverTaken(*this);
  } else {
    writeHere();
    written = zv.n();
  }
  // A write the storage refused keeps the document unsaved.
  if (!zv.f2()) written = -1;
  if (zv.n() != before) {
    StGBody().GridRefresh();
    ZagRefresh();
  }
  ButtonStatus(0);
  return written;
}


// ---- Posting ----

void TVNkl::stamp(Vdok_1& z, int kod, int32_t lastWork) const {
  z.setF1(kod == 1);
  z.setLastOper(globals().CurOperCode);
  z.setLastWork(lastWork + 1);
  z.setLastTime(vNklPostNowDT());
}


void TVNkl::Sklad(int kod) { PostInFiles(kod); }
void TVNkl::BzAccept(int kod) { MoveStockNow(kod); }

void TVNkl::moveStock(StockMover& m, int kod) {
  const int sign = kod == 1 ? 1 : -1;
  const int32_t hi = zv.hi(), hp = zv.hp();
  if (lineCardsKnown_ && matchesKnown_) {
    // The pairs the checks went over, in the same order, their records
    // found in one pass; the mover reads only the cards' stock blocks.
    std::vector<CheckedStock::Place> places;
    pairsStockPlaces(matches_, hi, hp, places);
    m.expectStock(places.size());
    std::vector<Kcc*> stock;
    m.stocks(places, stock);
    size_t next = 0;
    for (const CardMatch& x : matches_) {
      TNkElem& l = *BodyItem(x.line);
      const StockMover::LineAmount a = StockMover::LineAmount::of(l.tl);
      Kcc* give = x.sides == (kGiving | kReceiving) && hi < hp ? stock[next++] : nullptr;
      if (x.sides & kReceiving) {
        ++l.c1;
        Kcc& take = *stock[next++];
        StockMover::addAmount(take, a, sign);
        take.setCen(0);
      }
      if (x.sides & kGiving) {
        ++l.c1;
        StockMover::addAmount(give ? *give : *stock[next++], a, -sign);
      }
    }
    return;
  }
  const DocLines lines(StGBody());
  forMatchedLines(lines, SameBzTlVNkl, [&](const Baz& card, int i) {
    TNkElem& l = lines.line(i);
    const Prihod_2& t = l.tl;
    if (isReceiving(card, t)) {
      ++l.c1;
      m.applyLine(hp, card, t, sign).setCen(0);
    }
    if (isGiving(card, t)) {
      ++l.c1;
      m.applyLine(hi, card, t, -sign);
    }
  });
}

namespace {

// The card one side of a line stands for.
Baz vNklPostSideCard(const Prihod_2& t, int side) {
  Baz b = TBzElem::Create03(t).b;
  const bool giving = side == 1;
  b.setP_c(giving ? t.cen() : t.czg());
  b.setSek(giving ? t.sek() : t.sek_n());
  b.setOpt2(giving ? t.opt2() : t.opt2_n());
  b.setKl(0);
  b.setH(0);
  b.setDat_lp(0);
  b.set_vzc(0);
  b.set_vc(0);
  return b;
}

// Appends the card of one side of a line unless an equal card is there
// (searched among the candidates when given). The new card's record
// number, or -1 when one was there.
qint64 vNklPostAppendSideCard(const Prihod_2& t, int side, const std::span<const qint64>* candidates) {
  return AppendCardUnlessPresent(vNklPostSideCard(t, side), candidates);
}

}  // namespace

void TVNkl::NewPosBz(const Prihod_2& line, int side) { vNklPostAppendSideCard(line, side, nullptr); }

void TVNkl::ensureBatches(bool clearCounters) {
  // Known again together only when the walk is through: the lines' cards
  // are listed by code only where a side was missing.
  lineCardsKnown_ = matchesKnown_ = false;
  const auto sides = [](const Baz& card, const Prihod_2& t) {
    return (isGiving(card, t) ? kGiving : 0) | (isReceiving(card, t) ? kReceiving : 0);
  };
  // The giving side is side 1 (counted in c1), the receiving one side 2.
  CollectLinePairs(StGBody(), SameBzTlVNkl, sides, vNklPostAppendSideCard, matches_, lineCards_, clearCounters);
  lineCardsKnown_ = matchesKnown_ = true;
}

bool TVNkl::ControlDoc(int kod) {
  const Globals& g = globals();
  // The counters left at 0 for the second pass.
  ensureBatches(true);
  // Second pass: each side's card and its stock.
  const bool control = GetKolControl();
  const int sign = kod == 1 ? 1 : -1;
  const int32_t hi = zv.hi(), hp = zv.hp();
  {
    // The stock read here goes on to the posting's mover in the same hold
    // of the write lock (see CheckedStock): a long transfer's records, and
    // the ones between them its commit writes back, are read once.
    auto seen = std::make_shared<CheckedStock>();
    std::vector<CheckedStock::Place> places;
    pairsStockPlaces(matches_, hi, hp, places);
    // Its records laid out for the posting's log as they are read.
    seen->expectStock(places.size(), true);
    // Every record read at once, in the order the pairs ask for them (see
    // storedStocks).
    std::vector<const Kcc*> stored;
    seen->storedStocks(places, stored);
    size_t next = 0;
    for (const CardMatch& x : matches_) {
      TNkElem& l = *BodyItem(x.line);
      const Prihod_2& t = l.tl;
      const double q = sign * t.kol();
      const int64_t b1 = sign * t.box1(), b2 = sign * t.box2(), b3 = sign * t.box3();
      const bool giveFirst = x.sides == (kGiving | kReceiving) && hi < hp;
      const Kcc* give = giveFirst ? stored[next++] : nullptr;
      if (x.sides & kReceiving) {
        ++l.c1;
        const Kcc& k = *stored[next++];
        if (!control || k.kol() + q >= -1e-9) ++l.c2;
        if (!control || k.box1() + b1 >= 0) ++l.c3;
        if (!control || k.box2() + b2 >= 0) ++l.c4;
        if (!control || k.box3() + b3 >= 0) ++l.c5;
      }
      if (x.sides & kGiving) {
        ++l.c1;
        const Kcc& k = give ? *give : *stored[next++];
        double kol = k.kol();
        int64_t x1 = k.box1(), x2 = k.box2(), x3 = k.box3();
        if (g.ControlRez) {
          // Reserved goods of the handing-over account stay where they are.
          kol -= k.r_kol();
          x1 -= k.r_box1();
          x2 -= k.r_box2();
          x3 -= k.r_box3();
        }
        if (!control || kol - q >= -1e-9) ++l.c2;
        if (!control || x1 - b1 >= 0) ++l.c3;
        if (!control || x2 - b2 >= 0) ++l.c4;
        if (!control || x3 - b3 >= 0) ++l.c5;
      }
    }
    checkedStock_ = std::move(seen);
  }
  return reportErrors(CardCheckReport(StGBody()));
}

bool TVNkl::ControlCen() {
  return reportErrors(priceErrors(
      [](const Prihod_2& t) { return TPriceFaults{t.czg() < 0, t.cz() > t.czg(), t.cz() < 0}; },
      [](const Prihod_2& t, QStringList& shown) {
        shown << QStringLiteral("Закупочная цена = ") + FmtNumN(4, 2, t.cz()) + QStringLiteral("   Учетная цена = ") +
                     FmtNumN(4, 2, t.cen()) + QStringLiteral("   Новая учетная цена = ") + FmtNumN(4, 2, t.czg());
      }));
}

void TVNkl::ControlPolit() {
  reportErrors(policyErrors([](const Prihod_2& t) { return t.cz(); }, [](const Prihod_2& t) { return t.czg(); }));
}

bool TVNkl::ControlOrgTov() {
  if (globals().ConfigCode != QStringLiteral("Brosk")) return true;
  const int32_t org = orgOfAccount(zv.hp());
  QStringList out;
  for (int i = 0; i < StGBody().Count(); ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    const int32_t lineOrg = orgOfLine(t.org_code());
    if (lineOrg == org) continue;
    QString name = t.name();
    while (name.endsWith(QLatin1Char(' ')) || name.endsWith(QLatin1Char('_'))) name.chop(1);
    out << name;
    out << NameOrg(lineOrg) + QStringLiteral(" --> ") + NameOrg(org);
  }
  reportErrors(out);
  return out.isEmpty();
}

void TVNkl::SkladSQL(int kod) { PostInDatabase(kod); }

bool TVNkl::BzAcceptSQL(TDataMod& dm, int kod) {
  const Globals& g = globals();
  const bool control = GetKolControl(), varnet = g.ConfigCode == QStringLiteral("Varnet");
  const int sign = kod == 1 ? 1 : -1;
  bool ok = true;
  for (int i = 0; i < StGBody().Count(); ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    const auto batch = [&](double price, uint8_t sek, double opt2, int side) {
      int32_t id = dm.GetBazaRecForDoc(t, price, sek, opt2);
      if (id < 0) {
        Baz b = TBzElem::Create03(t).b;
        b.setP_c(price);
        b.setSek(sek);
        b.setOpt2(opt2);
        id = dm.InsertBazaForDoc(b);
        if (id <= 0) throw std::runtime_error("no key for a new goods batch");
      } else if (varnet) {
        dm.UpdateBazaForDoc(id, vNklPostSideCard(t, side));
      }
      return id;
    };
    const auto store = [&](int32_t id, int32_t h, double delta) {
      dm.UpdateOrInsertBazaKolForDoc(id, h, dm.GetBazaKolForDoc(id, h) + delta);
      if (dm.GetBazaKolForDoc(id, h) < 0 && control) {
        ErrorList << QStringLiteral("------------  строка ") + QString::number(i + 1) + QLatin1Char(' ');
        ErrorList << QStringLiteral("%1 (%2)").arg(static_cast<qint64>(std::llround(t.nn())), 6, 10, QLatin1Char('0')).arg(t.s()) +
                         QLatin1Char(' ') + t.name();
        ErrorList << QStringLiteral("* Недостаточне количество товара на учетном счете ") + QString::number(h) +
                         QStringLiteral(" !");
        ErrorList << QString();
        ok = false;
      }
    };
    const int32_t to = batch(t.czg(), t.sek_n(), t.opt2_n(), 2);
    store(to, zv.hp(), sign * t.kol());
    const int32_t from = batch(t.cen(), t.sek(), t.opt2(), 1);
    store(from, zv.hi(), -sign * t.kol());
  }
  return ok;
}

void TVNkl::AcceptNotQ() {
  try {
    FixDate(zv.d(), zv.m(), zv.g());
    transferStorage().PostNotQ(*this, zv.f1() ? 0 : 1);
  } catch (...) {
    // The unattended intake goes on with its next document.
  }
}

void TVNkl::SkladNotQ(int kod) {
  if (!postable(kod)) return;
  FlatStoreLockerIfFree lock(FlatLockWrite);
  // The header first: without it nothing moves.
  int32_t pos = -1;
  OptiFind(zv.n(), pos);
  if (pos < 0) {
    LogFEvent(103, zv.n());
    return;
  }
  const Vdok_1 before = zv;
  try {
    // The mover notes the files' lengths first: the batches made here go
    // with the posting when it is cut short.
    StockMover m;
    // Missing batches get their cards, so nothing leaves one account without
    // reaching the other.
    ensureBatches();
    moveStock(m, kod);
    stamp(zv, kod, zv.LastWork());
    m.restsOn(fileTable().vt_a);
    m.commit(TrigerTransfer, zv.n(), fileTable().vz_a, pos, zv);
  } catch (...) {
    zv = before;
    lineCardsKnown_ = false;
    throw;
  }
  lineCardsKnown_ = false;
  h = -1;
}

void TVNkl::SkladNotQSQL(int kod) {
  if (!postable(kod)) return;
  DocPostOptions opt;
  opt.shortForm = true;
  opt.maxAttempts = kSqlPostAttempts;
  const auto lines = [this, kod](TDataMod& dm, QStringList&) { BzAcceptSQL(dm, kod); };
  const int32_t nom = zv.n();
  const DocPostResult r = PostDocumentSQL(DataMod(), DocPostKind::Vnk, zv, kod == 1, lines, opt);
  if (r.status != DocPostResult::Posted) LogFEvent(117, nom);
  h = -1;
}

// ---- New-price marks ----

void TVNkl::TestNewCen() {
  for (int i = 0; i < StGBody().Count(); ++i) BodyItem(i)->tl.setSn(0);
  if (StGBody().Count() > 0) transferStorage().MarkNewPrices(*this);
}

// The cards of the receiving account still holding the goods at another
// price mark their lines.
void TVNkl::markNewPricesFromCards() {
  const DocLines lines(StGBody());
  TypedFile<Baz> baza(fileTable().baza);
  KccFile kcc(fileTable().b_kcc);
  if (!baza.tryOpen()) return;
  kcc.open();
  const int32_t hp = zv.hp();
  lines.index().forEachCard(baza, [&](qint64, const Baz& card, CardLineIndex::Lines of) {
    for (int i : of) {
      // The receiving account still holds the goods at another price: a
      // new price tag is needed.
      if (card.p_c() != lines.line(i).tl.czg() && kcc.ReadKccKol(hp, card.uk()) > 0) lines.line(i).tl.setSn(1);
    }
  });
  baza.close();
  kcc.close();
}

}  // namespace lmw
