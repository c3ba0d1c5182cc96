// Posting a receipt and cancelling it: the checks of its lines first (the
// prices, the containers, the price policy, the marked goods' barcodes and
// the stock the lines leave), then the stock moved in the store's files
// under the stock mover or in the database in one transaction.
#include <QRandomGenerator>
#include <cmath>
#include <vector>

#include "base/Dates.h"
#include "base/Ean13.h"
#include "base/Globals.h"
#include "base/Identity.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/Packs.h"
#include "base/text/StrUtils.h"
#include "common/logs/EventLog.h"
#include "common/Signals.h"
#include "common/StGCollect.h"
#include "db/DataModCore.h"
#include "db/dm/Docs.h"
#include "db/dm/Goods.h"
#include "db/docs/DocPost.h"
#include "docs/DocCardWalk.h"
#include "docs/receipts/Prh.h"
#include "docs/receipts/PrhParts.h"
#include "docs/receipts/ReceiptStorage.h"
#include "model/docs/NkElem.h"
#include "model/goods/BzElem.h"
#include "model/goods/GoodsFields.h"
#include "platform/sys/Clock.h"
#include "store/FileTable.h"
#include "store/lock/PostingGuard.h"
#include "store/StockMover.h"
#include "store/StockRecords.h"
#include "store/TypedFile.h"

namespace lmw {

// ---- Checks before posting ----

namespace {
QString lineTitle(const Prihod_2& t) {
  // The number is cut to a whole and padded to six digits, 1234 becoming 001234. The name is
  // appended after the arg calls, so a percent sign in it is not taken for a placeholder.
  return QStringLiteral("%1 (%2) ").arg(static_cast<qint64>(std::trunc(t.nn())), 6, 10, QLatin1Char('0')).arg(t.s()) +
         t.name();
}
}  // namespace

// Only gathers text in InfoLines; nothing is seen until showReport. The number n counts from 1, so
// callers pass i + 1.
void TPrh::reportLine(int n, const Prihod_2& t, const QStringList& values, const QStringList& faults) {
  InfoLines << QStringLiteral("------------  строка ") + QString::number(n) << lineTitle(t);
  InfoLines << values << faults << QString();
}

void TPrh::showReport() {
  if (InfoLines.isEmpty()) return;
  if (showInfoBox) showInfoBox(InfoLines);
  // The copy must be taken before InfoLines is emptied, which in turn keeps these lines out of the
  // next report.
  LastReport = InfoLines;
  InfoLines.clear();  // hiding the box clears it
}

// Only a negative price makes the result false. A purchase price above the accounting price, such
// as 100 against 90, is reported but does not stop the posting. With FlagControl off nothing is
// checked.
bool TPrh::ControlCen() {
  if (!globals().FlagControl) return true;
  bool error = false;
  auto n2 = [](double v) { return FmtNumN(4, 2, v).trimmed(); };
  for (int i = 0; i < StGBody().Count(); ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    const QString values =
        QStringLiteral("Закупочная цена = ") + n2(t.cz()) + QStringLiteral("   Учетная цена = ") + n2(t.cen()) + ' ';
    QStringList faults;
    if (t.cen() < 0) faults << QStringLiteral("* Учетная цена меньше нуля !");
    if (t.cz() < 0) faults << QStringLiteral("* Закупочная цена меньше нуля !");
    if (!faults.isEmpty()) {
      error = true;
      reportLine(i + 1, t, {values}, faults);
    }
    if (t.cz() > t.cen()) reportLine(i + 1, t, {values}, {QStringLiteral("* Учетная цена меньше закупочной !")});
  }
  showReport();
  return !error;
}

// Advisory: the findings are shown and the result is true in every case.
bool TPrh::ControlBox() {
  for (int i = 0; i < StGBody().Count(); ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    if (!t.fbox()) continue;
    // Widened to 64 bits before adding, so three large counts cannot overflow.
    const int64_t boxes = int64_t(t.box1()) + t.box2() + t.box3();
    QStringList faults;
    if (t.kol() >= 0 && boxes < 1) faults << QStringLiteral("* Не внесена тара !");
    // With 25 units, 10 per container and 2 containers, 25 exceeds 20 and the line is reported.
    if (t.kol() > t.kmp() * static_cast<double>(boxes)) faults << QStringLiteral("* Недостаточное количество тары !");
    if (faults.isEmpty()) continue;
    reportLine(i + 1, t,
               {QStringLiteral("Количество товара = ") + FmtNumN(4, 2, t.kol()).trimmed() +
                    QStringLiteral("   Количество тары = ") + QString::number(boxes),
                QStringLiteral("Количество/тара = ") + FmtNumN(4, 2, t.kmp()).trimmed()},
               faults);
  }
  showReport();
  return true;
}

bool TPrh::ControlPolit() {
  auto n2 = [](double v) { return FmtNumN(4, 2, v).trimmed(); };
  for (int i = 0; i < StGBody().Count(); ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    const double p = t.snac(1);
    if (p == 0) continue;
    // The sign of the percentage picks the base price. With p = 20, cz 100 calls for cen 120; with
    // p = -20, cen 100 calls for cz 80. SameSum does the comparing, and a mismatch is only
    // reported.
    const bool ok = p > 0 ? SameSum(t.cen(), t.cz() * (p / 100 + 1)) : SameSum(t.cz(), t.cen() * (p / 100 + 1));
    if (ok) continue;
    reportLine(i + 1, t,
               {QStringLiteral("Закупочная цена = ") + n2(t.cz()) + QStringLiteral("   Учетная цена = ") + n2(t.cen()) +
                QStringLiteral("  Учетная политика = ") + n2(p)},
               {QStringLiteral("* Ошибка в учетной политике !")});
  }
  showReport();
  return true;
}

bool TPrh::ControlBarCode() {
  QString text;
  for (int i = 0; i < StGBody().Count(); ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    // Lines without art3 are passed over, whatever their barcode.
    if (t.art3() && !TestBarCode13(t.name6().trimmed())) text += QStringLiteral("\r\n") + TrimStrMode(t.name(), 5);
  }
  if (text.isEmpty()) return true;
  MesError(QStringLiteral("Отсутствует или некорректен штрих-код для маркированных товаров:\r\n") + text);
  return false;
}

bool TPrh::quantityControl() const { return GetKolControl() && !GetNotKolControl(); }

// Tries the movement out without changing stock quantities. The first walk finds lines that have
// no batch and makes one for them; the second computes the stock each line would leave. The
// results are counted in the lines' c1 to c5: c1 counts matching cards, c2 the quantity test, c3
// to c5 the three container tests.
bool TPrh::ControlDoc(int kind) {
  const int ks = zp.h();
  TypedFile<Baz> baza(fileTable().baza);
  KccFile kcc = KccFile::live();
  baza.open();
  kcc.open();
  const int lines = StGBody().Count();
  for (int i = 0; i < lines; ++i)
    BodyItem(i)->c1 = BodyItem(i)->c2 = BodyItem(i)->c3 = BodyItem(i)->c4 = BodyItem(i)->c5 = 0;
  const DocLines li(StGBody());
  // Batch search, from the last batch back (the lines' cards only: no other
  // card can match a line).
  int matches = 0;
  li.index().forEachCardBack(
      baza,
      [&](qint64, const Baz& card, CardLineIndex::Lines) {
        li.match(card, SameBzTl, [&](int i) {
          ++BodyItem(i)->c1;
          ++matches;
        });
        // Returning false ends the walk once there are as many matches as lines, which saves
        // reading older cards.
        return matches < lines;
      },
      1);
  // The missing batches must exist before the second walk, which would otherwise report their
  // lines as unknown goods.
  for (int i = 0; i < lines; ++i)
    if (BodyItem(i)->c1 == 0) {
      Baz b = newBatchOf(BodyItem(i)->tl);
      AppendGoodsCard(baza, kcc.file(), b);
    }
  // The second walk counts the matches afresh; without this reset the lines found above would end
  // at 2 and look like duplicates.
  for (int i = 0; i < lines; ++i) BodyItem(i)->c1 = 0;
  const bool control = quantityControl();
  const bool rez = globals().ControlRez;
  // The lines' cards in file order, the batches just made last.
  li.index().forEachCard(
      baza,
      [&](qint64, const Baz& card, CardLineIndex::Lines) {
        li.match(card, SameBzTl, [&](int i) {
          TNkElem& l = *BodyItem(i);
          ++l.c1;
          const Kcc k = kcc.ReadKccApart(ks, card.uk());
          double kol = k.kol();
          int64_t b1 = k.box1(), b2 = k.box2(), b3 = k.box3();
          // With ControlRez on, the r_ amounts come off first, so the test is made on the
          // remainder.
          if (rez) {
            kol -= k.r_kol();
            b1 -= k.r_box1();
            b2 -= k.r_box2();
            b3 -= k.r_box3();
          }
          // Posting adds the line and cancelling takes it away. With 5 in stock, cancelling a line
          // of 8 gives -3, and c2 stays 0 unless the line is free of control.
          const int sign = kind == 1 ? 1 : -1;
          kol += sign * l.tl.kol();
          b1 += sign * l.tl.box1();
          b2 += sign * l.tl.box2();
          b3 += sign * l.tl.box3();
          const bool free = !control || prh::sekWithoutControl(card.sek());
          if (kol >= 0 || free) ++l.c2;
          if (b1 >= 0 || free) ++l.c3;
          if (b2 >= 0 || free) ++l.c4;
          if (b3 >= 0 || free) ++l.c5;
        });
      },
      1);
  kcc.close();
  baza.close();
  bool ok = true;
  for (int i = 0; i < lines; ++i) {
    const TNkElem& l = *BodyItem(i);
    // Every counter must be exactly 1: 0 means a failed test or no card, while c1 above 1 means
    // that several cards match the line, which is refused as a duplicate.
    if (l.c1 == 1 && l.c2 == 1 && l.c3 == 1 && l.c4 == 1 && l.c5 == 1) continue;
    ok = false;
    QStringList faults;
    if (l.c1 == 0) faults << QStringLiteral("* Неизвестный код товара !");
    if (l.c1 > 1)
      faults << QStringLiteral(
          "* Повторяющийся код товара ! Воспользуйтесь пунктом меню \"Сервис/Проверка и восстановление базы данных\"");
    if (l.c2 == 0) faults << QStringLiteral("* Недостаточне количество товара на учетном счете !");
    if (l.c3 == 0 || l.c4 == 0 || l.c5 == 0) faults << QStringLiteral("* Количество тары меньше нуля !");
    reportLine(i + 1, l.tl, {}, faults);
  }
  showReport();
  return ok;
}

// ---- Posting ----

Baz TPrh::newBatchOf(const Prihod_2& t) const {
  Baz b;
  // Fields with the same name are copied in one go; those named differently on the card follow by
  // hand, such as nn to model and cen to p_c.
  CopySameNamedGoodsFields(t, b);
  b.setPs(t.pst());
  b.setModel(t.nn());
  b.setP_c(t.cen());
  b.setZ_c(t.cz());
  b.setMip(t.kmp());
  b.setMip2(t.kmp2());
  b.setDat_r(t.dt_r());
  b.setDat_lp(t.dt_pr());
  b.setKl(0);
  b.setH(0);
  return b;
}

// Opens the goods files itself, so skladFile closes its own handle on the cards before calling it.
void TPrh::NewPosBz(const Prihod_2& t) {
  TypedFile<Baz> baza(fileTable().baza);
  TypedFile<Kcc> kcc(fileTable().b_kcc);
  baza.open();
  kcc.open();
  Baz b = newBatchOf(t);
  AppendGoodsCard(baza, kcc, b);
  baza.close();
  kcc.close();
}

void TPrh::takeLineData(Baz& b, const Prihod_2& t) const {
  CopySameNamedGoodsFields(t, b);
  b.setMip(t.kmp());
  b.setMip2(t.kmp2());
  // The batch gets the date of the receipt's header here, whereas newBatchOf first gives it the
  // line's dt_pr.
  b.setDat_lp(DMYToPackDate(zp.d(), zp.m(), zp.g()));
  if (globals().UseOptCen) b.setPrv(zp.fr() ? 2 : 0);
}

// Moves the stock alone; the receipt's header is not part of this commit, as it is in skladFile.
void TPrh::BzAccept(int kind) {
  StockMover m;
  moveStock(m, kind);
  m.commit(TrigerReceipt, zp.n());
}

// Records the changes in the caller's mover; the caller has to commit them.
void TPrh::moveStock(StockMover& m, int kind) {
  const int ks = zp.h();
  const int lines = StGBody().Count();
  const int sign = kind == 1 ? 1 : -1;
  int matches = 0;
  const DocLines li(StGBody());
  // From the last batch back; each batch takes its lines' goods data.
  li.index().forEachCardBack(
      m.cards(),
      [&](qint64 c, const Baz& card, CardLineIndex::Lines) {
        if (matches >= lines) return false;
        // Several lines may match one card. Their changes gather in this copy, which is handed
        // back once, after the last of them.
        Baz b = card;
        bool touched = false;
        li.match(card, SameBzTl, [&](int i) {
          const Prihod_2& t = BodyItem(i)->tl;
          ++matches;
          m.applyLine(ks, b, t, sign);
          takeLineData(b, t);
          touched = true;
        });
        if (touched) m.setCard(c, b);
        return true;
      },
      1);
}

bool TPrh::preconditions(int kind, bool quiet) {
  // Posting needs a receipt not yet posted, cancelling a posted one. With kind 1 and f1 set both
  // sides are true and the call ends without a message.
  if ((kind == 1) == zp.f1()) return false;
  if (!zp.f2()) {
    if (!quiet) ShowMessCode(14);
    return false;
  }
  return zp.n() > 0;
}

// Just ControlCen and ControlDoc can stop the posting; the others only inform. The database path
// passes withDoc false because BzAcceptSQL tests the stock inside its transaction.
bool TPrh::runChecks(bool withDoc, int kind, bool barCode) {
  const Globals& g = globals();
  if (g.VideoBox) ControlBox();
  if (barCode && g.ControlBarCode && kind == 1) ControlBarCode();
  if (g.FlagUseFastOpt) ControlPolit();
  if (!ControlCen() || (withDoc && !ControlDoc(kind))) {
    ShowMessCode(15);
    return false;
  }
  return true;
}

void TPrh::Sklad(int kind) { skladFile(kind, false); }
void TPrh::SkladNotQ(int kind) { skladFile(kind, true); }

void TPrh::skladFile(int kind, bool quiet) {
  if (!preconditions(kind, quiet)) return;
  if (!quiet && !runChecks(true, kind, true)) return;
  int32_t pos = -1;
  OptiFind(zp.n(), pos);
  if (pos < 0) {
    LogFEvent(101, zp.n());
    if (!quiet) ShowMessCode(220);
    return;
  }
  TypedFile<Prihod_1> hz(fileTable().pz_a);
  hz.open();
  // The stored header is read again, since zp may be older than the file.
  const Prihod_1 stored = hz.read(pos);
  hz.close();
  // Another workstation may have posted or cancelled it meanwhile.
  if (stored.f1() != zp.f1()) {
    if (!quiet) ShowMessCode(23);
    return;
  }
  // Kept because the header is changed in memory before the commit, which may still fail.
  const Prihod_1 before = zp;
  try {
    // The mover notes the files' lengths first: the batches made here go
    // with the posting when it is cut short.
    StockMover m;
    if (quiet) {
      // Without the checks the missing batches are made here.
      for (int i = 0; i < StGBody().Count(); ++i) BodyItem(i)->c1 = 0;
      // Which lines have a batch, found among the lines' cards before any
      // is made.
      std::vector<bool> found(size_t(StGBody().Count()), false);
      {
        TypedFile<Baz> baza(fileTable().baza);
        baza.open();
        // The matches are noted first and the batches made afterwards, so the walk does not run
        // over cards that are being added.
        DocLines(StGBody()).forEachMatch(
            baza, SameBzTl, [&](qint64, const Baz&, int i) { found[size_t(i)] = true; }, 1);
        baza.close();
      }
      // Only posting makes batches; a cancellation without one leaves the line unmatched.
      for (int i = 0; i < StGBody().Count(); ++i)
        if (!found[size_t(i)] && kind == 1) NewPosBz(BodyItem(i)->tl);
    }
    moveStock(m, kind);
    zp.setF1(kind == 1);
    zp.setLastOper(globals().CurOperCode);
    zp.setLastWork(zp.LastWork() + 1);
    zp.setLastTime(prh::now());
    m.restsOn(fileTable().pt_a);
    // The header goes into the same commit as the stock, so the posted mark and the quantities
    // change together.
    m.commit(TrigerReceipt, zp.n(), fileTable().pz_a, pos, zp);
  } catch (...) {
    // Puts the old mark and counters back, so the receipt in memory does not claim a posting that
    // failed; accept reports the error.
    zp = before;
    throw;
  }
  if (!quiet) ShowMessCode(kind == 1 ? 11 : 10);
  h = -1;
}

// Must run inside the transaction opened by skladSql: it writes as it goes and relies on the
// caller to roll back when it returns false.
bool TPrh::BzAcceptSQL(int kind) {
  TDmGoods& dm = DataModGoods();
  bool ok = true;
  const bool control = quantityControl();
  for (int i = 0; i < StGBody().Count(); ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    Baz b;
    // A negative id means that the database has no such batch yet; one is inserted, otherwise the
    // found one takes the line's data.
    int32_t id = dm.GetBazaRec(t, b);
    if (id < 0) {
      b = TBzElem::Create03(t).b;
      takeLineData(b, t);
      id = dm.InsertBazaForDoc(b);
    } else {
      takeLineData(b, t);
      dm.UpdateBazaForDoc(id, b);
    }
    const double kol = dm.GetBazaKolForDoc(id, zp.h()) + (kind == 1 ? t.kol() : -t.kol());
    dm.UpdateOrInsertBazaKolForDoc(id, zp.h(), kol);
    // The quantity is read back after the write, so lines sharing a batch add up: 10 in stock less
    // 6 and then 6 fails at the second line. The loop goes on after a failure so that the report
    // names every short line.
    if (dm.GetBazaKolForDoc(id, zp.h()) < 0 && control && !prh::sekWithoutControl(t.sek())) {
      reportLine(i + 1, t, {}, {QStringLiteral("* Недостаточне количество товара на учетном счете !")});
      ok = false;
    }
  }
  return ok;
}

void TPrh::SkladSQL(int kind) { skladSql(kind, true); }
// Unlike its file counterpart, this variant only leaves out the barcode check; the other checks
// and the messages remain.
void TPrh::SkladNotQSQL(int kind) { skladSql(kind, false); }

void TPrh::skladSql(int kind, bool barCode) {
  if (!preconditions(kind, false)) return;
  if (!runChecks(false, kind, barCode)) return;
  TDmDocs& dm = DataModDocs();
  const bool before = zp.f1();
  // A failing attempt is rolled back whole and tried again a few times.
  for (int attempt = 1;; ++attempt) {
    dm.StartTDocSave();
    Prihod_1 stored;
    try {
      stored = dm.SelectDocPrh(zp.n());
    } catch (const std::exception&) {
      // A failed read is handled like a missing receipt: roll back, tell the user and stop,
      // without another attempt.
      stored = Prihod_1();
    }
    if (stored.n() <= 0 || stored.f1() != zp.f1()) {
      dm.RollBackTDocSave();
      ShowMessCode(23);
      break;
    }
    try {
      zp.setF1(kind == 1);
      zp.setLastOper(globals().CurOperCode);
      // Counted on from the stored value, not from the copy in memory.
      zp.setLastWork(stored.LastWork() + 1);
      zp.setLastTime(prh::now());
      if (BzAcceptSQL(kind)) {
        dm.UpdateDocPrh(zp);
        dm.CommitTDocSave();
        ShowMessCode(kind == 1 ? 11 : 10);
      } else {
        // The transaction ends before the report is shown, so it is not held open while the user
        // reads.
        dm.RollBackTDocSave();
        zp.setF1(before);
        showReport();
        Find(3, zp.n());
      }
      break;
    } catch (const std::exception& e) {
      try {
        dm.RollBackTDocSave();
      } catch (const std::exception&) {  // an attachment that is gone has nothing to undo
      }
      // Needed for the next attempt, which compares the stored mark with this one and would
      // otherwise refuse the receipt as changed by someone else.
      zp.setF1(before);
      // Drops what the failed attempt gathered, so that a retry does not report the same lines
      // twice.
      InfoLines.clear();
      // A lost connection is not retried, as the next attempt would need it too.
      if (attempt >= kSqlAttempts || IsConnectionLost(e)) {
        BeepError();
        ShowPostFailure(e);
        LogFEvent(117, zp.n());
        break;
      }
      // Waits 1000 to 2999 ms; the random part makes it unlikely that two workstations that
      // collided try again at the same moment.
      sys::sleeper().sleepMs(1000 + QRandomGenerator::global()->bounded(2000));
    }
  }
  h = -1;
}

void TPrh::Accept() { accept(false); }
void TPrh::AcceptNotQ() { accept(true); }

void TPrh::accept(bool quiet) {
  FixDate(zp.d(), zp.m(), zp.g());
  // One command serves both ways: a posted receipt is cancelled, any other is posted.
  const int kind = zp.f1() ? 0 : 1;
  try {
    receiptStorage().Post(*this, kind, quiet);
  } catch (const std::exception& e) {
    BeepError();
    // In quiet mode a failure is only heard and logged; no message box opens.
    if (!quiet) ShowPostFailure(e);
    LogFEvent(117, zp.n());
  }
}

}  // namespace lmw
