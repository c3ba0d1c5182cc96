// The checks a sales invoice passes before its goods are expended or the
// expense is cancelled: stock and goods identity, prices, containers,
// minimum markup with its warning journal, maximum discount and returns.
#include <cmath>
#include <unordered_map>

#include "base/Globals.h"
#include "base/Identity.h"
#include "base/messages/MessageBox.h"
#include "base/NumberText.h"
#include "common/DocProcs.h"
#include "common/StGCollect.h"
#include "docs/invoices/Nakl.h"
#include "docs/invoices/InvoiceStorage.h"
#include "docs/DocCardWalk.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "model/journals/OperList.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/StockMover.h"
#include "store/StockRecords.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {
// With FlagVideoS off this returns true without consulting operList(), so rights restrict nothing
// in that mode.
bool naklChecksDopRight(int r) { return !globals().FlagVideoS || operList().IsDopRight(r, false); }
// SetSekNCK is a bit map, eight sections to a byte, lowest bit first: section 19 is bit 3 of byte
// 2.
bool sekFree(int sek) { return (globals().SetSekNCK[static_cast<size_t>(sek / 8)] >> (sek % 8)) & 1; }
// Strips padding from the end alone, so inner underscores survive: "A_B__ " becomes "A_B".
QString naklChecksTrimName(QString s) {
  while (!s.isEmpty() && (s.back() == QLatin1Char(' ') || s.back() == QLatin1Char('_'))) s.chop(1);
  return s;
}
QString fmt31(double v) { return FmtNumN(3, 1, v).trimmed(); }
}  // namespace

// Callers pass i + 1, since row is the number the user sees. The goods number loses its fraction
// and is padded to six digits, so 123.0 prints as 000123.
void TNakl::AddProblemHead(int row, const Prihod_2& t, bool trim) {
  InfoText << QStringLiteral("------------  строка %1 ").arg(row);
  InfoText << QStringLiteral("%1 (%2) %3")
                  .arg(static_cast<qint64>(std::trunc(t.nn())), 6, 10, QLatin1Char('0'))
                  .arg(t.s())
                  .arg(trim ? naklChecksTrimName(t.name()) : t.name());
}

void TNakl::ShowInfoText() {
  if (!InfoText.isEmpty()) {
    if (showInfoBox)
      showInfoBox(InfoText);
    else
      ShowMessage({QStringLiteral("Ошибки и предупреждения"), InfoText.join(QLatin1Char('\n')), MsgIcon::Error});
  }
  // The buffer is shared by the checks, so it is emptied after every showing; otherwise the next
  // check would repeat these lines.
  InfoText.clear();
}

// Returns the user's decision to go on, unlike ShowInfoText, which merely informs. Both branches
// take the answer first and clear InfoText afterwards, so the caller finds it empty whatever was
// chosen.
bool TNakl::ShowWarnText() {
  if (showWarnBox) {
    const bool go = showWarnBox(InfoText);
    InfoText.clear();
    return go;
  }
  const MsgResult r = ShowMessage({QStringLiteral("Предупреждения"), InfoText.join(QLatin1Char('\n')),
                                   MsgIcon::Warning, MsgButtons::OkCancel, MsgResult::Cancel});
  InfoText.clear();
  return r == MsgResult::Ok;
}

// Counts for every line the matching catalogue cards (c1) and how many of them pass the quantity
// test (c2) and the three container tests (c3 to c5). A line is good when all five equal 1. With
// kod 1 the line's amounts are taken from the stock, with another kod they are added back.
bool TNakl::ControlDoc(uint8_t kod) {
  const Globals& g = globals();
  const int n = StGBody().Count();
  const bool control = GetKolControl();
  for (int i = 0; i < n; ++i) {
    TNkElem& l = *BodyItem(i);
    // The counters live in the invoice lines and would otherwise carry on from an earlier run.
    l.c1 = l.c2 = l.c3 = l.c4 = l.c5 = 0;
  }
  // The first pass finds each line's cards; the second works on what it
  // found (and on the cards made for unknown goods) instead of reading the
  // catalogue again.
  struct Match {
    int line;
    int32_t uk;
    uint8_t sek;
  };
  std::vector<Match> found;
  // The files and the stock read here go on to the posting's mover in the
  // same hold of the lock (see CheckedStock).
  CheckedStore.reset();
  const auto seen = std::make_shared<CheckedStock>();
  // Taken before any card is made: the second search gets this count so that it looks at the added
  // cards alone.
  const qint64 cards = seen->cards().count();
  DocLines(StGBody()).forEachMatch(seen->cards(), SameBzTl,
                                   [&](qint64, const Baz& b, int i) { found.push_back({i, b.uk(), b.sek()}); });
  // For now c1 just separates lines with a card from those without one; it is counted afresh
  // further down.
  for (const Match& m : found) ++BodyItem(m.line)->c1;
  bool made = false;
  for (int i = 0; i < n; ++i)
    if (BodyItem(i)->c1 == 0) {
      NewPosBz(BodyItem(i)->tl, 0);
      made = true;
    }
  if (made)
    DocLines(StGBody()).forEachMatch(
        seen->cards(), SameBzTl,
        [&](qint64, const Baz& b, int i) {
          // A line that already had a card must not also match a newly made one, or it would be
          // reported as repeated.
          if (BodyItem(i)->c1 == 0) found.push_back({i, b.uk(), b.sek()});
        },
        cards);
  // Restarting from zero lets c1 cover both searches, because found now holds the matches of each.
  for (int i = 0; i < n; ++i) BodyItem(i)->c1 = 0;
  for (const Match& m : found) {
    TNkElem& l = *BodyItem(m.line);
    ++l.c1;
    const Kcc k = seen->stock(zn.h(), m.uk);
    double kol = k.kol();
    int64_t b1 = k.box1(), b2 = k.box2(), b3 = k.box3();
    // Reserved goods count as unavailable here. With 10 in stock and 3 reserved, an expense of 7
    // leaves 0 and passes, while 8 leaves -1 and fails.
    if (g.ControlRez) {
      kol -= k.r_kol();
      b1 -= k.r_box1();
      b2 -= k.r_box2();
      b3 -= k.r_box3();
    }
    const int sign = kod == 1 ? -1 : 1;
    kol += sign * l.tl.kol();
    b1 += sign * l.tl.box1();
    b2 += sign * l.tl.box2();
    b3 += sign * l.tl.box3();
    // With control off or a free section the card passes all four amount tests, yet it is still
    // counted in c1, so unknown and repeated goods are caught in any case.
    const bool free = !control || sekFree(m.sek);
    // A small negative rest from real arithmetic counts as none.
    if (free || kol >= -1e-9) ++l.c2;
    if (free || b1 >= 0) ++l.c3;
    if (free || b2 >= 0) ++l.c4;
    if (free || b3 >= 0) ++l.c5;
  }
  bool ok = true;
  for (int i = 0; i < n; ++i) {
    const TNkElem& l = *BodyItem(i);
    // Two matching cards fail the line even if both have enough stock, since c1 is then 2.
    if (l.c1 == 1 && l.c2 == 1 && l.c3 == 1 && l.c4 == 1 && l.c5 == 1) continue;
    ok = false;
    AddProblemHead(i + 1, l.tl, true);
    if (l.c1 == 0) InfoText << QStringLiteral("* Неизвестный код товара !");
    if (l.c1 > 1)
      InfoText << QStringLiteral(
          "* Повторяющийся код товара ! Воспользуйтесь пунктом меню \"Сервис/Проверка и восстановление базы данных\"");
    if (l.c2 == 0) InfoText << QStringLiteral("* Недостаточне количество товара на учетном счете !");
    if (l.c3 == 0 || l.c4 == 0 || l.c5 == 0) InfoText << QStringLiteral("* Количество тары меньше нуля !");
    InfoText << QString();
  }
  // The stock is handed on only after a clean pass inside a write bracket. In other cases
  // CheckedStore stays empty from the reset above, so posting cannot pick up figures of an earlier
  // check.
  if (ok && flatStoreWriteBracket() != 0) CheckedStore = seen;
  if (!ok) ShowInfoText();
  InfoText.clear();
  return ok;
}

// A negative price fails the invoice for everyone, whereas a sale below purchase or accounting
// price depends on settings and rights. The tests are independent: purchase 100, accounting 90 and
// sale 80 add two separate entries. Entries that do not fail the invoice are shown only if
// something else does.
bool TNakl::ControlCen() {
  const Globals& g = globals();
  if (!g.FlagControl) return true;
  bool ok = true;
  // All of these conditions together waive the accounting price rule; the purchase price rule
  // ignores them.
  const bool discountSale = !g.DiscountServer.isEmpty() && zn.box_count() >= 1 && zn.box_count() <= 3 &&
                            zn.dop_sf_n() > 0 && zn.dop_day_n() > 0;
  for (int i = 0; i < StGBody().Count(); ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    const QString prices = QStringLiteral("Закупочная цена = %1   Учетная цена = %2   Продажная цена = %3")
                               .arg(FmtNumN(4, 2, t.cz()), FmtNumN(4, 2, t.cen()), FmtNumN(4, 2, t.czg()));
    if (t.cz() < 0 || t.cen() < 0 || t.czg() < 0) {
      AddProblemHead(i + 1, t, true);
      InfoText << prices;
      if (t.czg() < 0) InfoText << QStringLiteral("* Продажная цена меньше нуля !");
      if (t.cen() < 0) InfoText << QStringLiteral("* Учетная цена меньше нуля !");
      if (t.cz() < 0) InfoText << QStringLiteral("* Закупочная цена меньше нуля !");
      InfoText << QString();
      ok = false;
    }
    if (t.cz() > t.czg()) {
      AddProblemHead(i + 1, t, true);
      InfoText << prices << QStringLiteral("*  Продажная цена меньше закупочной !") << QString();
      // ControlNac makes this a refusal for every operator. Without it, one missing right of the
      // two, 63 or 40, is enough to refuse.
      if (g.ControlNac || (g.FlagVideoS && (!naklChecksDopRight(63) || !naklChecksDopRight(40)))) ok = false;
    }
    if (t.cen() > t.czg()) {
      AddProblemHead(i + 1, t, true);
      InfoText << prices << QStringLiteral("*  Продажная цена меньше учетной !") << QString();
      if (g.FlagVideoS && (!naklChecksDopRight(66) || !naklChecksDopRight(40)) && !discountSale) ok = false;
    }
  }
  if (!ok) ShowInfoText();
  InfoText.clear();
  return ok;
}

// Purely advisory: the result is true whatever is found. Lines without the fbox mark are skipped.
bool TNakl::ControlBox() {
  bool any = false;
  for (int i = 0; i < StGBody().Count(); ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    if (!t.fbox()) continue;
    const int boxes = t.box1() + t.box2() + t.box3();
    // The quantity condition lets a return without containers through: -5 pieces and 0 boxes
    // trigger neither test.
    const bool none = t.kol() >= 0 && boxes < 1;
    // At 12 per container, 2 containers hold 24, so 24 pieces pass and 25 do not.
    const bool few = t.kol() > t.kmp() * boxes;
    if (!none && !few) continue;
    any = true;
    AddProblemHead(i + 1, t, true);
    InfoText << QStringLiteral("Количество товара = %1   Количество тары = %2").arg(FmtNumN(4, 2, t.kol())).arg(boxes)
             << QStringLiteral("Количество/тара = %1").arg(FmtNumN(4, 2, t.kmp()));
    if (none) InfoText << QStringLiteral("* Не внесена тара !");
    if (few) InfoText << QStringLiteral("* Недостаточное количество тары !");
    InfoText << QString();
  }
  if (any) ShowInfoText();
  InfoText.clear();
  return true;
}

namespace {
// Profit as a percentage of the purchase cost: a cost of 200 with a profit of 30 gives 15. A zero
// cost or an exception from the profit calculation gives 0, which falls below any positive
// minimum.
double markupOf(const Naklad_1& z, const Prihod_2& t) {
  const double base = t.cz() * t.kol();
  if (base == 0) return 0;
  try {
    return ProfitTlKurs(z, t) * 100 / base;
  } catch (const std::exception&) {
    return 0;
  }
}
}  // namespace

// Applies to expense (kod 1) alone. A Cancel returns false and leaves no journal entry; an OK
// writes the journal, and then right 88 decides.
bool TNakl::ControlProcWarn(uint8_t kod) {
  const Globals& g = globals();
  if (!g.FWarnProc || g.WarnProc == 0 || kod != 1) return true;
  std::vector<std::pair<int, double>> below;
  for (int i = 0; i < StGBody().Count(); ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    const double p = markupOf(zn, t);
    // A markup equal to the minimum passes. With a minimum of 10, a markup of 8.5 is reported as
    // 1.5 short.
    if (p >= g.WarnProc) continue;
    below.emplace_back(i, p);
    AddProblemHead(i + 1, t, true);
    InfoText << QStringLiteral("* Наценка %1% меньше минимально допустимой %2% на %3% !")
                    .arg(fmt31(p), fmt31(g.WarnProc), fmt31(g.WarnProc - p))
             << QString();
  }
  if (below.empty()) return true;
  if (!ShowWarnText()) return false;
  // Stored before the right is tested, so a confirmed warning is journalled even when the operator
  // lacks right 88 and the check returns false.
  invoiceStorage().StoreWarnProc(*this, below);
  return naklChecksDopRight(88);
}

bool TNakl::ControlProcWarnSale(uint8_t kod) {
  const Globals& g = globals();
  if (!g.FWarnProcSale || g.WarnProcSale == 0 || kod != 1) return true;
  bool any = false;
  for (int i = 0; i < StGBody().Count(); ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    // The discount is measured from the accounting price: 200 sold at 170 is 15%, which a limit of
    // 15 still allows. A zero accounting price counts as no discount and avoids the division.
    const double p = t.cen() == 0 ? 0 : (t.cen() - t.czg()) * 100 / t.cen();
    if (p <= g.WarnProcSale) continue;
    any = true;
    AddProblemHead(i + 1, t, false);
    InfoText << QStringLiteral("* Скидка %1% больше максимально допустимой %2% !").arg(fmt31(p), fmt31(g.WarnProcSale))
             << QString();
  }
  if (!any) return true;
  return ShowWarnText() && naklChecksDopRight(93);
}

// The result is reversed compared with the other checks: true means that a low markup was found.
// It opens no dialog, appends its reason to text and stops at the first such line.
bool TNakl::ControlProcAuto(QString& text) {
  const Globals& g = globals();
  if (!g.FWarnProc || g.WarnProc == 0) return false;
  for (int i = 0; i < StGBody().Count(); ++i)
    if (markupOf(zn, BodyItem(i)->tl) < g.WarnProc) {
      text += QStringLiteral(" Наценка меньше минимально допустимой ");
      return true;
    }
  return false;
}

// A negative total quantity needs a non-blank note in either field. The total decides, so lines of
// -5 and +5 need none.
bool TNakl::ControlReturn() const {
  if (Summa_kol() >= 0) return true;
  return !zn.prim().trimmed().isEmpty() || !zn.prim2().trimmed().isEmpty();
}

}  // namespace lmw
