// Saving a revaluation act and posting it to stock (or cancelling the
// posting) in both storage modes, with the checks before posting.
#include <cmath>
#include <unordered_map>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/Identity.h"
#include "base/MessageBox.h"
#include "base/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/Packs.h"
#include "common/AccessChecks.h"
#include "common/EventLog.h"
#include "common/Signals.h"
#include "common/StGCollect.h"
#include "db/DataMod.h"
#include "db/docs/DocPost.h"
#include "db/docs/DocReplace.h"
#include "docs/DocCardWalk.h"
#include "docs/DocDialogs.h"
#include "docs/DocHeaderFile.h"
#include "docs/DocSaveReport.h"
#include "docs/repr/RePr.h"
#include "docs/repr/RevaluationStorage.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "platform/sys/Clock.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/FlatStoreLock.h"
#include "store/PostingGuard.h"
#include "store/StockMover.h"
#include "store/StockRecords.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

TDateTime nowDT() { return fromQDateTime(sys::clock().now()); }

// The batch of a side of a line: 1 the old prices, 2 the new ones. Prices
// are compared exactly, as they were copied.
bool isSide(const Baz& b, const Prihod_2& t, int side) {
  if (side == 1)
    return b.z_c() == t.cz() && b.p_c() == t.cen() && b.opt() == t.opt() && b.opt2() == t.opt2() &&
           b.opt3() == t.opt3() && b.opt4() == t.opt4();
  return b.z_c() == t.czg() && b.p_c() == t.sum() && b.opt() == t.opt_n() && b.opt2() == t.opt2_n() &&
         b.opt3() == t.opt3_n() && b.opt4() == t.opt4_n();
}

void warnBox(const QString& text) {
  ShowMessage({QStringLiteral("Внимание !"), text, MsgIcon::Warning, MsgButtons::Ok, MsgResult::Ok});
}

bool postable(const Prihod_1& z, int kod) {
  return ((z.f1() && kod == 0) || (!z.f1() && kod == 1)) && z.f2() && z.n() > 0;
}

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
qint64 appendSideCard(const Prihod_2& t, int side, const std::vector<qint64>* candidates) {
  return AppendCardUnlessPresent(sideCard(t, side), candidates);
}

}  // namespace

void TRePr::errors(const QStringList& out) {
  ErrorList << out;
  if (!out.isEmpty() && showErrors) showErrors(out);
}

// ---- Saving ----

std::vector<Prihod_2> TRePr::stampForWrite() {
  const Globals& g = globals();
  za.setOper(static_cast<uint8_t>(g.CurOperCode));
  const TDateTime now = nowDT();
  za.setS_time(now);
  za.setLastTime(now);
  za.setLastOper(g.CurOperCode);
  std::vector<Prihod_2> rows;
  rows.reserve(static_cast<size_t>(StGBody().Count()));
  for (int i = 0; i < StGBody().Count(); ++i) rows.push_back(BodyItem(i)->tl);
  return rows;
}

void TRePr::WriteFile() { revaluationStorage().Write(*this); }

void TRePr::writeHere() {
  za.setF2(true);
  WriteFile();
}

void TRePr::writeAtMax() {
  za.setN(MaxNom());
  writeHere();
  if (za.f2()) warnBox(QStringLiteral("Документ записан под номером ") + QString::number(za.n()));
}

int32_t TRePr::writeNextFree(int32_t start) {
  int32_t nom = start;
  int32_t pos = -1;
  for (;;) {
    if (nom >= 1 && OptiFind(nom, pos) < 0) break;
    if (nom <= 499999) {
      ++nom;
      continue;
    }
    nom = FreeNom();
    if (OptiFind(nom, pos) >= 0) return -1;  // every number is used: told by FreeNom
    break;
  }
  za.setN(nom);
  writeHere();
  warnBox(QStringLiteral("Документ записан под номером ") + QString::number(nom));
  return nom;
}

void TRePr::Save() {
  const Globals& g = globals();
  if (za.f1() || za.f2()) {
    warnBox(QStringLiteral("Документ не требует сохранения."));
    ButtonStatus(0);
    return;
  }
  if (StGBody().Count() == 0) {
    warnBox(QStringLiteral("Пустой документ не может быть сохранен."));
    ButtonStatus(0);
    return;
  }
  const int32_t before = za.n();
  RevaluationStorage& st = revaluationStorage();
  bool found = false, storedPosted = false;
  int32_t pos = -1;
  st.Stored(za.n(), found, storedPosted, pos);
  if (!found) {
    writeHere();
    // A number another workstation stored meanwhile gave way to the next
    // free one: said.
    if (za.f2() && za.n() != before) warnBox(QStringLiteral("Документ записан под номером ") + QString::number(za.n()));
  } else {
    const bool rewrite = !storedPosted && !(FRedNew && g.StopEdit);
    const int r = saveDialog ? saveDialog(rewrite) : SaveDlgResult(TSaveChoice::DoNotWrite);
    if (r == SaveDlgResult(TSaveChoice::Rewrite) && rewrite) {
      st.Rewrite(*this, pos);
    } else if (r == SaveDlgResult(TSaveChoice::NextNumber) || r == SaveDlgResult(TSaveChoice::FreeNumber)) {
      st.WriteUnderOther(*this, r == SaveDlgResult(TSaveChoice::NextNumber));
    }
  }
  if (za.n() != before) {
    StGBody().GridRefresh();
    ZagRefresh();
  }
  if (za.f2()) ButtonStatus(0);
}

bool TRePr::reasonsGiven(bool always) {
  const Globals& g = globals();
  if (!askReason) return true;
  if (!always && !g.FlagAuto) return true;
  const bool old = IsDateBeforeToday(za.d(), za.m(), za.g());
  if (g.UseInsp && old && !askReason(za.f1() ? 2 : 1)) return false;
  if (g.UseInspHard && !old && za.f1() && !askReason(2)) return false;
  return true;
}

void TRePr::underWriteLock(const std::function<void()>& body) {
  // Unless the file locks are off (a database, or cloud mode).
  bool lock = false;
  if (!globals().FlagCloud) {
    try {
      lock = revaluationStorage().LockForWrite();
    } catch (const StoreLockCancelled&) {
      return;
    }
  }
  try {
    body();
  } catch (const StoreLockCancelled&) {
    // a wait inside was given up: what was done so far stands
  } catch (const std::exception&) {
    // The store could not be written: the act stays in the editor unsaved.
    za.setF2(false);
    BeepError();
    ShowMessCode(221);
  }
  if (lock) UnlockFlatStore();
  ZagRefresh();
}

void TRePr::SaveClick() {
  if (za.f2()) return;
  if (!TestOperBlock(za.f1(), za.d(), za.m(), za.g(), 4, false)) return;
  if (!reasonsGiven(false)) return;
  underWriteLock([this] {
    Save();
    if (globals().FlagAuto && StGBody().Count() > 0) Accept();
  });
}

void TRePr::WorkClick() {
  if (!TestOperBlock(za.f1(), za.d(), za.m(), za.g(), 4, false)) return;
  if (!reasonsGiven(true)) return;
  underWriteLock([this] {
    if (globals().FlagAuto && !za.f2()) Save();
    if (StGBody().Count() > 0) Accept();
  });
}

// ---- Posting ----

void TRePr::Accept() {
  FixDate(za.d(), za.m(), za.g());
  const int kod = za.f1() ? 0 : 1;
  try {
    revaluationStorage().Post(*this, kod);
  } catch (const StoreLockCancelled&) {
    throw;
  } catch (const std::exception&) {
    BeepError();
    ShowMessCode(221);
    LogFEvent(117, za.n());
  }
}

void TRePr::runWarnings() {
  if (globals().VideoBox) ControlBox();
  if (globals().FlagUseFastOpt) ControlPolit();
}

void TRePr::findLineCards() {
  lineCards_ = FindLineCards(StGBody());
  lineCardsKnown_ = true;
}

template <class F>
void TRePr::forLineCards(F f) {
  ForLineCards(StGBody(), lineCardsKnown_ ? &lineCards_ : nullptr, f);
}

void TRePr::Sklad(int kod) {
  if (!postable(za, kod)) {
    if (!za.f2()) ShowMessCode(44);
    return;
  }
  ErrorList.clear();
  runWarnings();
  lineCardsKnown_ = false;
  if (!ControlCen() || !ControlDoc(kod)) {
    lineCardsKnown_ = false;
    ShowMessCode(45);
    return;
  }
  int32_t pos = -1;
  OptiFind(za.n(), pos);
  if (pos < 0) {
    LogFEvent(104, za.n());
    ShowMessCode(220);
  } else if (PostStoredDocument(za, fileTable().az_a, pos, TrigerRevaluation, kod, nowDT(),
                                [&](StockMover& m) { moveStock(m, kod); })) {
    ShowMessCode(kod == 1 ? 41 : 40);
  } else {
    // Another workstation posted or cancelled it meanwhile.
    ShowMessCode(23);
  }
  lineCardsKnown_ = false;
  h = -1;
  kl = -1;
}

void TRePr::BzAccept(int kod) {
  StockMover m;
  moveStock(m, kod);
  m.commit(TrigerRevaluation, za.n());
}

void TRePr::moveStock(StockMover& m, int kod) {
  const DocLines lines(StGBody());
  const int sign = kod == 1 ? 1 : -1;
  const int32_t acc = za.h();
  forLineCards([&](qint64, const Baz& card) {
    lines.match(card, SameBzTlRePr, [&](int i) {
      const Prihod_2& t = lines.line(i).tl;
      // The new-price side first: a line whose prices did not change
      // moves nothing.
      if (isSide(card, t, 2)) m.applyLine(acc, card, t, sign);
      if (isSide(card, t, 1)) m.applyLine(acc, card, t, -sign);
    });
  });
}

void TRePr::NewPosBz(const Prihod_2& line, int side) { appendSideCard(line, side, nullptr); }

bool TRePr::ControlDoc(int kod) {
  findLineCards();
  for (int i = 0; i < StGBody().Count(); ++i) {
    TNkElem& l = *BodyItem(i);
    l.c1 = l.c2 = l.c3 = l.c4 = l.c5 = 0;
  }
  const DocLines lines(StGBody());
  forLineCards([&](qint64, const Baz& card) {
    lines.match(card, SameBzTlRePr, [&](int i) {
      if (isSide(card, lines.line(i).tl, 1)) ++lines.line(i).c1;
      if (isSide(card, lines.line(i).tl, 2)) ++lines.line(i).c2;
    });
  });
  // Missing batches are made with empty stock on every account.
  AppendMissingSides(StGBody(), lineCards_, appendSideCard);
  for (int i = 0; i < StGBody().Count(); ++i) {
    TNkElem& l = *BodyItem(i);
    l.c1 = l.c2 = l.c3 = l.c4 = l.c5 = 0;
  }
  const bool control = GetKolControl();
  const int sign = kod == 1 ? 1 : -1;
  const int32_t acc = za.h();
  {
    KccFile kcc(fileTable().b_kcc);
    kcc.open();
    forLineCards([&](qint64, const Baz& card) {
      lines.match(card, SameBzTlRePr, [&](int i) {
        TNkElem& l = lines.line(i);
        const Prihod_2& t = l.tl;
        for (int side : {2, 1}) {
          if (!isSide(card, t, side)) continue;
          // The new-price batch receives on a posting, the old one gives.
          const int s = side == 2 ? sign : -sign;
          const Kcc k = kcc.ReadKcc(acc, card.uk());
          ++l.c1;
          if (!control || k.kol() + s * t.kol() >= -1e-9) ++l.c2;
          if (!control || k.box1() + s * int64_t(t.box1()) >= 0) ++l.c3;
          if (!control || k.box2() + s * int64_t(t.box2()) >= 0) ++l.c4;
          if (!control || k.box3() + s * int64_t(t.box3()) >= 0) ++l.c5;
        }
      });
    });
    kcc.close();
  }
  const QStringList out = CardCheckReport(StGBody());
  errors(out);
  return out.isEmpty();
}

bool TRePr::ControlCen() {
  if (!globals().FlagControl) return true;
  QStringList out;
  for (int i = 0; i < StGBody().Count(); ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    const bool a = t.cen() < 0 || t.sum() < 0, b = t.czg() > t.sum(), c = t.cz() < 0 || t.czg() < 0;
    if (!a && !b && !c) continue;
    ErrorEntryHead(out, i, t);
    out << QStringLiteral("Закупочная цена = ") + FmtNumN(4, 2, t.cz()) + QStringLiteral("   Новая закупочная цена = ") +
               FmtNumN(4, 2, t.czg());
    out << QStringLiteral("Учетная цена = ") + FmtNumN(4, 2, t.cen()) + QStringLiteral("   Новая учетная цена = ") +
               FmtNumN(4, 2, t.sum());
    if (a) out << QStringLiteral("* Учетная цена меньше нуля !");
    if (b) out << QStringLiteral("* Учетная цена меньше закупочной !");
    if (c) out << QStringLiteral("* Закупочная цена меньше нуля !");
    out << QString();
  }
  errors(out);
  return out.isEmpty();
}

bool TRePr::ControlBox() {
  errors(ContainerWarnings(StGBody()));
  return true;
}

void TRePr::ControlPolit() {
  QStringList out;
  for (int i = 0; i < StGBody().Count(); ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    const double p = t.snac(1);
    if (p == 0) continue;
    const bool ok = p > 0 ? SameSum(t.sum(), t.czg() * (1 + p / 100)) : SameSum(t.czg(), t.sum() * (1 + p / 100));
    if (ok) continue;
    ErrorEntryHead(out, i, t);
    out << QStringLiteral("Закупочная цена = ") + FmtNumN(4, 2, t.czg()) + QStringLiteral("   Учетная цена = ") +
               FmtNumN(4, 2, t.sum()) + QStringLiteral("  Учетная политика = ") + FmtNumN(4, 2, p);
    out << QStringLiteral("* Ошибка в учетной политике !");
    out << QString();
  }
  errors(out);
}

void TRePr::SkladSQL(int kod) {
  if (!postable(za, kod)) {
    if (!za.f2()) ShowMessCode(44);
    return;
  }
  ErrorList.clear();
  runWarnings();
  if (!ControlCen()) {
    ShowMessCode(45);
    return;
  }
  DocPostOptions opt;
  opt.maxAttempts = kSqlPostAttempts;
  const int32_t nom = za.n();
  opt.reload = [this, nom] { Find(3, nom); };
  const auto lines = [this, kod](TDataMod& dm, QStringList& problems) {
    const int before = ErrorList.size();
    if (!BzAcceptSQL(dm, kod)) problems << ErrorList.mid(before);
  };
  const DocPostResult r = PostDocumentSQL(DataMod(), DocPostKind::RePr, za, kod == 1, lines, opt);
  h = -1;
  kl = -1;
  if (r.status == DocPostResult::Posted) {
    ShowMessCode(kod == 1 ? 41 : 40);
  } else if (r.status == DocPostResult::Failed) {
    // A database error that did not pass, or conflicts past the bound.
    BeepError();
    ShowMessCode(221);
    LogFEvent(117, nom);
  }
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
