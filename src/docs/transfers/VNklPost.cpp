// Saving an internal transfer and posting it to stock (or cancelling the
// posting) in both storage modes, with the checks before posting.
#include <QFileInfo>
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
#include "docs/transfers/TransferStorage.h"
#include "docs/transfers/VNkl.h"
#include "model/goods/BzElem.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "model/journals/OperList.h"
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

bool sameBatch(const Baz& card, double price, uint8_t sek, double opt2) {
  return card.p_c() == price && card.sek() == sek && card.opt2() == opt2;
}
bool isGiving(const Baz& card, const Prihod_2& t) { return sameBatch(card, t.cen(), t.sek(), t.opt2()); }
bool isReceiving(const Baz& card, const Prihod_2& t) { return sameBatch(card, t.czg(), t.sek_n(), t.opt2_n()); }

void warnBox(const QString& text) {
  ShowMessage({QStringLiteral("Внимание !"), text, MsgIcon::Warning, MsgButtons::Ok, MsgResult::Ok});
}

}  // namespace

void TVNkl::findLineCards() {
  lineCards_ = FindLineCards(StGBody());
  lineCardsKnown_ = true;
}

template <class F>
void TVNkl::forLineCards(F f) {
  ForLineCards(StGBody(), lineCardsKnown_ ? &lineCards_ : nullptr, f);
}

// ---- Saving ----

void TVNkl::writeHere() {
  zv.setF2(true);
  WriteFile();
}

int32_t TVNkl::writeNextFree(int32_t start, bool warn) {
  constexpr int32_t kMax = kDocMaxNumber;
  int32_t nom = start;
  for (;;) {
    int32_t pos = -1;
    if (nom >= 1 && OptiFind(nom, pos) < 0) break;
    if (nom < kMax) {
      ++nom;
      continue;
    }
    // Past the last number: the smallest free one, when there is one
    // (FreeNom has told the operator when there is none).
    nom = FreeNom();
    if (OptiFind(nom, pos) >= 0) return -1;
    break;
  }
  zv.setN(nom);
  writeHere();
  if (warn) warnBox(QStringLiteral("Документ записан под номером ") + QString::number(nom));
  return nom;
}

int32_t TVNkl::writeFreeNumber(bool warn) {
  // The smallest free number is free unless every number is used, which
  // FreeNom has told the operator.
  const int32_t nom = FreeNom();
  int32_t pos = -1;
  if (OptiFind(nom, pos) >= 0) return -1;
  return writeNextFree(nom, warn);
}

int32_t TVNkl::writeSqlAtMax(bool warn) {
  zv.setN(MaxNom());
  writeHere();
  if (warn && zv.f2()) warnBox(QStringLiteral("Документ записан под номером ") + QString::number(zv.n()));
  return zv.n();
}

void TVNkl::Save() {
  const Globals& g = globals();
  if (zv.f1() || zv.f2()) {
    warnBox(QStringLiteral("Документ не требует сохранения."));
    ButtonStatus(0);
    return;
  }
  if (StGBody().Count() == 0) {
    warnBox(QStringLiteral("Пустой документ не может быть сохранен."));
    ButtonStatus(0);
    return;
  }
  if (g.ConfigCode == QStringLiteral("Brosk")) ControlOrg();
  const int32_t before = zv.n();
  TransferStorage& st = transferStorage();
  bool found = false, storedPosted = false;
  int32_t pos = -1;
  st.Stored(zv.n(), found, storedPosted, pos);
  if (!found) {
    writeHere();
    // A number another workstation stored meanwhile gave way to the next
    // free one: said.
    if (zv.f2() && zv.n() != before) warnBox(QStringLiteral("Документ записан под номером ") + QString::number(zv.n()));
  } else {
    // A posted stored document is never overwritten.
    const bool rewrite = !storedPosted && !(FRedNew && g.StopEdit);
    const int r = saveDialog ? saveDialog(rewrite) : SaveDlgResult(TSaveChoice::DoNotWrite);
    if (r == SaveDlgResult(TSaveChoice::Rewrite) && rewrite) {
      st.Rewrite(*this, pos);
    } else if (r == SaveDlgResult(TSaveChoice::NextNumber) || r == SaveDlgResult(TSaveChoice::FreeNumber)) {
      st.WriteUnderOther(*this, r == SaveDlgResult(TSaveChoice::NextNumber));
    }
  }
  if (zv.n() != before) {
    StGBody().GridRefresh();
    ZagRefresh();
  }
  if (zv.f2()) ButtonStatus(0);
}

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

std::vector<Prihod_2> TVNkl::stampForWrite() {
  const Globals& g = globals();
  zv.setOper(static_cast<uint8_t>(g.CurOperCode));
  zv.setLastOper(g.CurOperCode);
  const TDateTime now = nowDT();
  zv.setS_time(now);
  zv.setLastTime(now);
  std::vector<Prihod_2> rows;
  rows.reserve(static_cast<size_t>(StGBody().Count()));
  for (int i = 0; i < StGBody().Count(); ++i) rows.push_back(BodyItem(i)->tl);
  return rows;
}

void TVNkl::WriteFile() { transferStorage().Write(*this); }

bool TVNkl::reasonsGiven() {
  const Globals& g = globals();
  if (!askReason) return true;
  const bool old = IsDateBeforeToday(zv.d(), zv.m(), zv.g());
  if (g.UseInsp && old && !askReason(zv.f1() ? 2 : 1)) return false;
  if (g.UseInspHard && !old && zv.f1() && !askReason(2)) return false;
  return true;
}

void TVNkl::underWriteLock(const std::function<void()>& body) {
  // Unless the file locks are off (a database, or cloud mode).
  bool lock = false;
  if (!globals().FlagCloud) {
    try {
      lock = transferStorage().LockForWrite();
    } catch (const StoreLockCancelled&) {
      return;  // the operator gave up waiting: nothing is done
    }
  }
  try {
    body();
  } catch (const StoreLockCancelled&) {
    // a wait inside was given up: what was done so far stands
  } catch (const std::exception&) {
    // The store could not be written: the document stays in the editor
    // unsaved, and the operator is told.
    zv.setF2(false);
    BeepError();
    ShowMessCode(221);
  }
  if (lock) UnlockFlatStore();
  ZagRefresh();
}

void TVNkl::SaveClick() {
  if (zv.f2()) return;
  if (!TestOperBlock(zv.f1(), zv.d(), zv.m(), zv.g(), 3, false)) return;
  if (globals().FlagAuto && !reasonsGiven()) return;
  underWriteLock([this] {
    Save();
    if (globals().FlagAuto && StGBody().Count() > 0) Accept();
  });
}

void TVNkl::WorkClick() {
  if (!TestOperBlock(zv.f1(), zv.d(), zv.m(), zv.g(), 3, false)) return;
  if (!reasonsGiven()) return;
  underWriteLock([this] {
    if (globals().FlagAuto && !zv.f2()) Save();
    if (StGBody().Count() > 0) Accept();
  });
}

// ---- Posting ----

void TVNkl::stamp(Vdok_1& z, int kod, int32_t lastWork) const {
  z.setF1(kod == 1);
  z.setLastOper(globals().CurOperCode);
  z.setLastWork(lastWork + 1);
  z.setLastTime(nowDT());
}

void TVNkl::postedMessage(int kod) const {
  if (IsRevaluation())
    ShowMessCode(kod == 1 ? 41 : 40);
  else
    ShowMessCode(kod == 1 ? 31 : 30);
}

void TVNkl::Accept() {
  FixDate(zv.d(), zv.m(), zv.g());
  if (!operList().IsAccessKl(zv.hi(), true) || !operList().IsAccessKl(zv.hp(), true)) return;
  const int kod = zv.f1() ? 0 : 1;
  try {
    transferStorage().Post(*this, kod);
  } catch (const StoreLockCancelled&) {
    throw;
  } catch (const std::exception&) {
    BeepError();
    ShowMessCode(221);
    LogFEvent(117, zv.n());
  }
}

namespace {
bool postable(const Vdok_1& z, int kod) {
  return ((z.f1() && kod == 0) || (!z.f1() && kod == 1)) && z.f2() && z.n() > 0;
}
}  // namespace

void TVNkl::runWarnings() {
  if (globals().VideoBox) ControlBox();
  if (globals().FlagUseFastOpt) ControlPolit();
}

void TVNkl::Sklad(int kod) {
  if (!postable(zv, kod)) {
    if (!zv.f2()) ShowMessCode(34);
    return;
  }
  ErrorList.clear();
  runWarnings();
  lineCardsKnown_ = false;
  if (!ControlCen() || !ControlDoc(kod)) {
    lineCardsKnown_ = false;
    ShowMessCode(35);
    return;
  }
  ControlOrgTov();
  int32_t pos = -1;
  OptiFind(zv.n(), pos);
  if (pos < 0) {
    LogFEvent(103, zv.n());
    ShowMessCode(220);
  } else if (PostStoredDocument(zv, fileTable().vz_a, pos, TrigerTransfer, kod, nowDT(),
                                [&](StockMover& m) { moveStock(m, kod); })) {
    postedMessage(kod);
  } else {
    // Another workstation posted or cancelled it meanwhile.
    ShowMessCode(kMesNotPossible);
  }
  lineCardsKnown_ = false;
  h = -1;
}

void TVNkl::BzAccept(int kod) {
  StockMover m;
  moveStock(m, kod);
  m.commit(TrigerTransfer, zv.n());
}

void TVNkl::moveStock(StockMover& m, int kod) {
  const DocLines lines(StGBody());
  const int sign = kod == 1 ? 1 : -1;
  const int32_t hi = zv.hi(), hp = zv.hp();
  forLineCards([&](qint64, const Baz& card) {
    lines.match(card, SameBzTlVNkl, [&](int i) {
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
  });
}

namespace {

// The card one side of a line stands for.
Baz sideCard(const Prihod_2& t, int side) {
  Baz b = TBzElem::Create03(t).b;
  if (side == 1) {
    b.setP_c(t.cen());
    b.setSek(t.sek());
    b.setOpt2(t.opt2());
  } else {
    b.setP_c(t.czg());
    b.setSek(t.sek_n());
    b.setOpt2(t.opt2_n());
  }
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
qint64 appendSideCard(const Prihod_2& t, int side, const std::vector<qint64>* candidates) {
  return AppendCardUnlessPresent(sideCard(t, side), candidates);
}

}  // namespace

void TVNkl::NewPosBz(const Prihod_2& line, int side) { appendSideCard(line, side, nullptr); }

void TVNkl::ensureBatches() {
  findLineCards();
  for (int i = 0; i < StGBody().Count(); ++i) BodyItem(i)->c1 = BodyItem(i)->c2 = 0;
  const DocLines lines(StGBody());
  forLineCards([&](qint64, const Baz& card) {
    lines.match(card, SameBzTlVNkl, [&](int i) {
      if (isGiving(card, lines.line(i).tl)) ++lines.line(i).c1;
      if (isReceiving(card, lines.line(i).tl)) ++lines.line(i).c2;
    });
  });
  AppendMissingSides(StGBody(), lineCards_, appendSideCard);
}

bool TVNkl::ControlDoc(int kod) {
  const Globals& g = globals();
  for (int i = 0; i < StGBody().Count(); ++i) {
    TNkElem& l = *BodyItem(i);
    l.c1 = l.c2 = l.c3 = l.c4 = l.c5 = 0;
  }
  ensureBatches();
  for (int i = 0; i < StGBody().Count(); ++i) {
    TNkElem& l = *BodyItem(i);
    l.c1 = l.c2 = l.c3 = l.c4 = l.c5 = 0;
  }
  // Second pass: each side's card and its stock.
  const bool control = GetKolControl();
  const int sign = kod == 1 ? 1 : -1;
  const int32_t hi = zv.hi(), hp = zv.hp();
  {
    const DocLines lines(StGBody());
    KccFile kcc(fileTable().b_kcc);
    kcc.open();
    forLineCards([&](qint64, const Baz& card) {
      lines.match(card, SameBzTlVNkl, [&](int i) {
        TNkElem& l = lines.line(i);
        const Prihod_2& t = l.tl;
        const double q = sign * t.kol();
        const int64_t b1 = sign * t.box1(), b2 = sign * t.box2(), b3 = sign * t.box3();
        if (isReceiving(card, t)) {
          ++l.c1;
          const Kcc k = kcc.ReadKcc(hp, card.uk());
          if (!control || k.kol() + q >= -1e-9) ++l.c2;
          if (!control || k.box1() + b1 >= 0) ++l.c3;
          if (!control || k.box2() + b2 >= 0) ++l.c4;
          if (!control || k.box3() + b3 >= 0) ++l.c5;
        }
        if (isGiving(card, t)) {
          ++l.c1;
          const Kcc k = kcc.ReadKcc(hi, card.uk());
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
      });
    });
    kcc.close();
  }
  QStringList out;
  for (int i = 0; i < StGBody().Count(); ++i) {
    const TNkElem& l = *BodyItem(i);
    if (l.c1 == 2 && l.c2 == 2 && l.c3 == 2 && l.c4 == 2 && l.c5 == 2) continue;
    ErrorEntryHead(out, i, l.tl);
    if (l.c1 < 2) out << QStringLiteral("* Неизвестный код товара !");
    if (l.c1 > 2)
      out << QStringLiteral("* Повторяющийся код товара ! Воспользуйтесь пунктом меню \"Сервис/Проверка и "
                            "восстановление базы данных\"");
    if (l.c2 < 2) out << QStringLiteral("* Недостаточне количество товара на учетном счете !");
    if (l.c3 < 2 || l.c4 < 2 || l.c5 < 2) out << QStringLiteral("* Количество тары меньше нуля !");
    out << QString();
  }
  ErrorList << out;
  if (!out.isEmpty() && showErrors) showErrors(out);
  return out.isEmpty();
}

bool TVNkl::ControlCen() {
  if (!globals().FlagControl) return true;
  QStringList out;
  for (int i = 0; i < StGBody().Count(); ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    const bool a = t.czg() < 0, b = t.cz() > t.czg(), c = t.cz() < 0;
    if (!a && !b && !c) continue;
    ErrorEntryHead(out, i, t);
    out << QStringLiteral("Закупочная цена = ") + FmtNumN(4, 2, t.cz()) + QStringLiteral("   Учетная цена = ") +
               FmtNumN(4, 2, t.cen()) + QStringLiteral("   Новая учетная цена = ") + FmtNumN(4, 2, t.czg());
    if (a) out << QStringLiteral("* Учетная цена меньше нуля !");
    if (b) out << QStringLiteral("* Учетная цена меньше закупочной !");
    if (c) out << QStringLiteral("* Закупочная цена меньше нуля !");
    out << QString();
  }
  ErrorList << out;
  if (!out.isEmpty() && showErrors) showErrors(out);
  return out.isEmpty();
}

bool TVNkl::ControlBox() {
  QStringList out;
  for (int i = 0; i < StGBody().Count(); ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    if (!t.fbox()) continue;
    const int64_t boxes = int64_t(t.box1()) + t.box2() + t.box3();
    const bool none = t.kol() >= 0 && boxes < 1;
    const bool few = t.kol() > t.kmp() * static_cast<double>(boxes);
    if (!none && !few) continue;
    ErrorEntryHead(out, i, t);
    out << QStringLiteral("Количество товара = ") + FmtNumN(4, 2, t.kol()) + QStringLiteral("   Количество тары = ") +
               QString::number(boxes);
    out << QStringLiteral("Количество/тара = ") + FmtNumN(4, 2, t.kmp());
    if (none) out << QStringLiteral("* Не внесена тара !");
    if (few) out << QStringLiteral("* Недостаточное количество тары !");
    out << QString();
  }
  ErrorList << out;
  if (!out.isEmpty() && showErrors) showErrors(out);
  return true;
}

void TVNkl::ControlPolit() {
  QStringList out;
  for (int i = 0; i < StGBody().Count(); ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    const double p = t.snac(1);
    if (p == 0) continue;
    const bool ok = p > 0 ? SameSum(t.czg(), t.cz() * (1 + p / 100)) : SameSum(t.cz(), t.czg() * (1 + p / 100));
    if (ok) continue;
    ErrorEntryHead(out, i, t);
    out << QStringLiteral("Закупочная цена = ") + FmtNumN(4, 2, t.cz()) + QStringLiteral("   Учетная цена = ") +
               FmtNumN(4, 2, t.czg()) + QStringLiteral("  Учетная политика = ") + FmtNumN(4, 2, p);
    out << QStringLiteral("* Ошибка в учетной политике !");
    out << QString();
  }
  ErrorList << out;
  if (!out.isEmpty() && showErrors) showErrors(out);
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
  ErrorList << out;
  if (!out.isEmpty() && showErrors) showErrors(out);
  return out.isEmpty();
}

void TVNkl::SkladSQL(int kod) {
  if (!postable(zv, kod)) {
    if (!zv.f2()) ShowMessCode(34);
    return;
  }
  ErrorList.clear();
  runWarnings();
  if (!ControlCen()) {
    ShowMessCode(35);
    return;
  }
  ControlOrgTov();
  DocPostOptions opt;
  opt.maxAttempts = kSqlPostAttempts;
  const int32_t nom = zv.n();
  opt.reload = [this, nom] { Find(3, nom); };
  const auto lines = [this, kod](TDataMod& dm, QStringList& problems) {
    const int before = ErrorList.size();
    if (!BzAcceptSQL(dm, kod)) problems << ErrorList.mid(before);
  };
  const DocPostResult r = PostDocumentSQL(DataMod(), DocPostKind::Vnk, zv, kod == 1, lines, opt);
  h = -1;
  if (r.status == DocPostResult::Posted) {
    postedMessage(kod);
  } else if (r.status == DocPostResult::Failed) {
    // A database error that did not pass, or conflicts past the bound.
    BeepError();
    ShowMessCode(221);
    LogFEvent(117, nom);
  }
}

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
        dm.UpdateBazaForDoc(id, sideCard(t, side));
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
  if (!postable(zv, kod)) return;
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
  if (!postable(zv, kod)) return;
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
  lines.index().forEachCard(baza, [&](qint64, const Baz& card, const std::vector<int>& of) {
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
