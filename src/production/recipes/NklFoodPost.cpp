// Saving an invoice by recipe, writing its raw materials off the issuing
// account (or bringing them back) with the checks before, and the cash
// payment that may follow. The invoices live in the data folder's files.
#include <cmath>

#include "base/Globals.h"
#include "db/docs/DocPost.h"
#include "base/Identity.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "common/Signals.h"
#include "common/StGCollect.h"
#include "common/logs/EventLog.h"
#include "docs/DocCardWalk.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "model/goods/BzElem.h"
#include "model/goods/GoodsFields.h"
#include "model/journals/OperList.h"
#include "platform/sys/Clock.h"
#include "production/recipes/FoodPost.h"
#include "production/recipes/NklFood.h"
#include "production/recipes/NklFoodKind.h"
#include "docs/kind/DocActImpl.h"
#include "store/FileTable.h"
#include "store/MoneyRecords.h"
#include "store/StockMover.h"
#include "store/StockRecords.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

namespace {

bool sameGoods(const GoodsIdentity& a, const GoodsIdentity& b) { return SameBzTl(a, b); }

void priceHead(QStringList& out, int i, const Prihod_2& t) {
  ErrorEntryHead(out, i, t);
  out << QStringLiteral("Закупочная цена = ") + FmtNumN(4, 2, t.cz()) + QStringLiteral("   Учетная цена = ") +
             FmtNumN(4, 2, t.cen()) + QStringLiteral("   Продажная цена = ") + FmtNumN(4, 2, t.czg());
}

}  // namespace

// ---- Saving ----

template class TDocAct<TNklFood, NklFoodKind>;

// ---- Posting ----

void TNklFood::Accept() {
  const Globals& g = globals();
  FixDate(zn.d(), zn.m(), zn.g());
  // The present mark decides the direction: a posted invoice is brought back (0), an unposted one
  // is written off (1).
  const bool was = zn.f1();
  try {
    foodStorage().Post(*this, was ? 0 : 1);
    // Posting can end without an exception and still change nothing, for instance when it is
    // refused. Comparing f1 with its earlier value keeps the cash step from running then.
    if (g.AutoBl && zn.f1() != was && zn.f2()) {
      // Bringing an invoice back cancels its payment without asking. A new posting pays at once
      // unless AutoBQ is set; then the operator is asked, with No as the default.
      if (!zn.f1())
        UnAcceptBalans();
      else if (!g.AutoBQ ||
               ShowMessage({QStringLiteral("Вопрос"), QStringLiteral("Провести оплату накладной по кассе ?"),
                            MsgIcon::Question, MsgButtons::YesNo, MsgResult::No}) == MsgResult::Yes)
        AcceptBalans();
    }
  } catch (const StoreLockCancelled&) {
    // Rethrown ahead of the general handler, so that a cancelled lock reaches the caller instead
    // of being reported as a posting failure.
    throw;
  } catch (const std::exception& e) {
    BeepError();
    ShowPostFailure(e);
    LogFEvent(119, zn.n());
  }
}

// The header is found before anything moves: a lost header moves nothing.
void TNklFood::Sklad(int kod) { PostInFiles(kod); }
void TNklFood::BzAccept(int kod) { MoveStockNow(kod); }
void TNklFood::moveStock(StockMover& m, int kod) { MoveFoodStock(m, zn.h(), StGBody(), kod); }

bool TNklFood::ControlCen() {
  const Globals& g = globals();
  if (!g.FlagControl) return true;
  // Selling below the purchase price blocks posting when ControlNac is set, or under access
  // control when the user lacks right 40.
  const bool nacFails = g.ControlNac || (g.FlagVideoS && !operList().IsDopRight(40, false));
  QStringList out;
  bool failed = false;
  for (int i = 0; i < StGBody().Count(); ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    if (t.czg() < 0 || t.cen() < 0 || t.cz() < 0) {
      priceHead(out, i, t);
      if (t.czg() < 0) out << QStringLiteral("* Продажная цена меньше нуля !");
      if (t.cen() < 0) out << QStringLiteral("* Учетная цена меньше нуля !");
      if (t.cz() < 0) out << QStringLiteral("* Закупочная цена меньше нуля !");
      out << QString();
      failed = true;
    }
    // With a purchase price of 12 and a selling price of 10 the line is always listed, but it
    // fails the check only under nacFails. A negative selling price can list the same line twice,
    // once in each block.
    if (t.cz() > t.czg()) {
      priceHead(out, i, t);
      out << QStringLiteral("*  Продажная цена меньше закупочной !") << QString();
      if (nacFails) failed = true;
    }
  }
  // The warnings of a check that passes are never shown.
  return failed ? reportErrors(out) : true;
}

void TNklFood::NewPosBz(const Prihod_2& t) {
  // The new card takes its accounting price from the line, and both of its dates from the line's
  // dt_pr.
  Baz b = NewCardOfLine(t, t.cen());
  b.setDt_pr(t.dt_pr());
  b.setDat_lp(t.dt_pr());
  // Identical lines of one new goods make one card.
  AppendCardUnlessPresent(b, nullptr);
}

// Works in two passes over the cards. The first finds lines without a card and creates one for
// them; the second counts the cards of each line in c1 and the stock tests it passed in c2. A line
// is good only when both end at 1.
bool TNklFood::ControlDoc(int kod) {
  ClearLineCounters();
  {
    const DocLines lines(StGBody());
    forMatchedLines(lines, sameGoods, [&](const Baz&, int i) { ++lines.line(i).c1; });
  }
  bool added = false;
  for (int i = 0; i < StGBody().Count(); ++i)
    if (BodyItem(i)->c1 == 0) {
      NewPosBz(BodyItem(i)->tl);
      added = true;
    }
  // Cards appended just now are missing from what was known about the lines' cards, so that
  // knowledge is dropped before the second pass.
  if (added) lineCardsKnown_ = false;

  ClearLineCounters();
  const bool control = GetKolControl();
  const double sign = kod == 1 ? -1 : 1;
  {
    const DocLines lines(StGBody());
    KccFile kcc(fileTable().b_kcc);
    kcc.open();
    forLineCards([&](qint64, const Baz& card) {
      std::vector<int> who;
      lines.match(card, sameGoods, [&](int i) { who.push_back(i); });
      if (who.empty()) return;
      // All lines on one card draw on the same running stock. With 5 in stock and two lines of 3
      // written off, the result is -1 and both fail under control, though each alone would fit.
      double stock = kcc.ReadKccApart(zn.h(), card.uk()).kol();
      for (int i : who) {
        TNkElem& l = lines.line(i);
        ++l.c1;
        // Only the raw materials move; the product's own stock is counted.
        if (!IsFoodStr(l.tl)) stock += sign * l.tl.kol();
      }
      // The tolerance absorbs rounding: 0.3 - 0.1 - 0.2 comes out slightly below zero in doubles
      // and still passes. Without control the test is counted as passed whatever the stock.
      if (stock > 0 || std::abs(stock) < 0.0001 || !control)
        for (int i : who) ++lines.line(i).c2;
    });
    kcc.close();
  }

  QStringList out;
  for (int i = 0; i < StGBody().Count(); ++i) {
    const TNkElem& l = *BodyItem(i);
    if (l.c1 == 1 && l.c2 == 1) continue;
    ErrorEntryHead(out, i, l.tl);
    // A line without a card was never tested for stock either, so it gets this message and the
    // shortage one.
    if (l.c1 == 0) out << QStringLiteral("* Неизвестный код товара !");
    if (l.c1 >= 2)
      out << QStringLiteral("* Повторяющийся код товара ! Воспользуйтесь пунктом меню "
                            "\"Сервис/Проверка и восстановление базы данных\"");
    if (l.c2 == 0) out << QStringLiteral("* Недостаточне количество товара на учетном счете !");
    out << QString();
  }
  return reportErrors(out);
}

// ---- The cash payment ----

TAccountRec TNklFood::PaymentRecord() const {
  const Globals& g = globals();
  TAccountRec r;
  r.setD(zn.d());
  r.setM(zn.m());
  r.setG(zn.g());
  r.setKodI(zn.kod());
  r.setKodP(g.DefShMoney);
  // The name is cut to 30 characters, as is the cash account's below.
  r.setNameI((zn.kod() == 1001 ? zn.pl() : NameKl(zn.kod(), false)).left(30));
  r.setNameP(NameKl(g.DefShMoney, false).left(30));
  r.setComent(QStringLiteral("оплата накладной"));
  r.setComent2(QString());
  r.setSum(SumFood());
  // UnAcceptBalans finds the payment again by this 22 together with the number, date, both
  // accounts and sum, so a change to these fields must be made in both places.
  r.setDocKod(22);
  r.setDNom(zn.n());
  r.setSumB(zn.fw() ? r.Sum() : 0);
  r.setCodeB(1);
  r.setN(0);
  r.setDocNom(0);
  r.setOper(static_cast<uint8_t>(g.CurOperCode));
  r.setS_time(fromQDateTime(sys::clock().now()));
  r.setOrg_code(static_cast<uint8_t>(zn.org_code()));
  r.clearSplit();
  return r;
}

void TNklFood::AcceptBalans() {
  TAccountRec r = PaymentRecord();
  AppendMoneyOperation(fileTable().balans, r);
  ShowMessCode(28);
}

void TNklFood::UnAcceptBalans() {
  const Globals& g = globals();
  // The sum comes from the current lines and must still equal the one paid; otherwise no record
  // matches and nothing is cancelled.
  const double sum = SumFood();
  TypedFile<TAccountRec> f(fileTable().balans);
  if (!f.tryOpen()) return;
  // Searching from the end cancels the latest matching payment, and only one per call. Record 0 is
  // not looked at.
  for (qint64 i = f.count() - 1; i >= 1; --i) {
    TAccountRec x = f.read(i);
    // Only records with a positive n count, which skips those already cancelled. Sums are doubles,
    // so they are compared within 0.001.
    if (x.n() > 0 && x.DocKod() == 22 && x.DNom() == zn.n() && x.d() == zn.d() && x.m() == zn.m() &&
        x.g() == zn.g() && x.KodI() == zn.kod() && x.KodP() == g.DefShMoney && std::abs(x.Sum() - sum) < 0.001) {
      // The record stays in the file with its own position negated as its number: record 57 gets
      // -57.
      x.setN(-static_cast<int32_t>(i));
      f.write(i, x);
      f.close();
      ShowMessCode(29);
      return;
    }
  }
  f.close();
}

}  // namespace lmw
