/*
 * Builds a return invoice from invoices already sold and prints it. ReloadSource reads the source
 * by the number typed in RedNew and fills the goods list, where InBzGrid records what is returned
 * as negative quantities in KolSel. Printing makes two jobs: the return with its section demands,
 * then the source invoice with the returned quantities taken off. BodySale serves the lookup of
 * sold prices, while BodyIt is the copy that the second job alters.
 */
#include "docs/cash/variants/Nakl08.h"

#include <array>
#include <cmath>

#include "base/Globals.h"
#include "base/Identity.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "base/SmallProcs.h"
#include "base/text/StrUtils.h"
#include "common/PleaseWait.h"
#include "common/Signals.h"
#include "common/StGCollect.h"
#include "docs/DocEntry.h"
#include "model/goods/BzElem.h"
#include "platform/printer/Printer.h"
#include "print/graphic/GPrintNkl.h"

namespace lmw {

namespace {
bool nakl08Kamvel() { return globals().ConfigCode == QStringLiteral("Kamvel"); }
}  // namespace

TNakl08::TNakl08(const QString& componentName, TStGCollect* baza, TStGCollect* body)
    : TNakl07(componentName, baza, body) {}

TNakl08::~TNakl08() = default;

// Both lists are filled in step by ReloadSource, so they are emptied together; otherwise a second
// load would double the lines.
void TNakl08::clearSource() {
  BodySale.clear();
  BodyIt.clear();
}

void TNakl08::RedNew() {
  TNakl07::RedNew();
  zn.setProc(0);
  // The typed number counts however the dialog was closed (-1: none).
  const TDNumAnswer a = askNumber ? askNumber() : TDNumAnswer{};
  zn.setDop_na(a.Nom);
}

// With intoGrid true it also fills the document header and the goods list; with false it rebuilds
// only BodySale and BodyIt, which makes it usable during printing.
void TNakl08::ReloadSource(bool intoGrid) {
  clearSource();
  PleaseWait wait(QStringLiteral("Загрузка накладной"));
  const int32_t nom = zn.dop_na();
  // Under Kamvel the number names the stored list of sold invoices.
  const TReturnSource src = nakl08Kamvel() ? ReadReturnSourceList(nom) : ReadReturnSource(nom);
  for (const auto& [z, lines] : src.Docs) {
    if (intoGrid) {
      // The header fields are set anew for each source document, so with several documents the
      // values of the last one remain.
      zn.setFnal(z.fnal());
      zn.setKod(z.kod());
      zn.setH(z.h());
      zn.setProc(z.proc());
      zn.setProv(z.prov());
      ZagRefresh();
    }
    for (const Prihod_2& t : lines) {
      BodySale.push_back(std::make_unique<TNkElem>(TNkElem::Create02(t)));
      BodyIt.push_back(std::make_unique<TNkElem>(TNkElem::Create02(t)));
      if (!intoGrid) continue;
      auto e = std::make_unique<TBzElem>(TBzElem::Create03(t));
      // The stock of the goods row is set to the quantity sold, so the stock check in InBzGrid
      // limits a return to what the source line holds.
      e->b.setKl(t.kol());
      StGBaza().Insert(std::move(e));
    }
  }
  if (intoGrid && src.empty() && !nakl08Kamvel()) ShowMessCode(208);
}

void TNakl08::StGBazaSetData() { ReloadSource(true); }

double TNakl08::SoldPrice(const Baz& b) const { return SoldPriceIn(BodySale, b); }

void TNakl08::InBzGrid(int ACol, int ARow, const QString& text) {
  if (ARow < 0 || ARow >= StGBaza().Count()) return;
  TBzElem& e = *BazaItem(ARow);
  if (e.b.model() <= 200) return;
  const Globals& g = globals();
  if (ACol == 6 || ACol == 7) {
    const double old = e.KolSel;
    double v = 0;
    // Text that is not accepted as a number leaves KolSel as it was. An accepted one is stored
    // with the opposite sign: 2 typed in column 6 with a pack size of 12 gives 24 pieces and
    // KolSel -24.
    if (entry::Number(text, g.DigitsKol, QStringLiteral("Количество"), v)) {
      // Column 6 takes packs; a pack size of 0 counts as one piece.
      if (ACol == 6) {
        if (e.b.mip() == 0) e.b.setMip(1);
        v *= e.b.mip();
      }
      e.KolSel = -v;
    }
    // Under quantity control, a positive KolSel, which comes from a negative entry, is refused,
    // and so is more than the row holds. With 20 sold and 24 typed, 20 - 24 is below 0, so the
    // operator is told and the old value comes back.
    if (GetKolControl() && (e.KolSel > 0 || std::fabs(e.b.kl()) - std::fabs(e.KolSel) < 0)) {
      entry::PastStock(std::fabs(e.KolSel), std::fabs(e.b.kl()), std::fabs(old));
      e.KolSel = old;
    }
    e.KeySel = e.KolSel != 0;
    // The price comes from the source lines, not from the goods row, and falls back to 0 when the
    // quantity is cleared.
    e.CenSel = RoundDig(g.DigCen, e.KeySel ? SoldPrice(e.b) : 0);
  }
  // Runs for the other columns too, so a row chosen only by boxes also counts as selected.
  e.KeySel = e.KolSel != 0 || e.Box1Sel != 0 || e.Box2Sel != 0 || e.Box3Sel != 0;
  InfRefresh();
}

QString TNakl08::StGBazaAsString08(int ACol, int ARow) const {
  if (ARow < 0 || ARow >= StGBaza().Count()) return QString();
  const TBzElem& e = *BazaItem(ARow);
  const Globals& g = globals();
  switch (ACol) {
    case 0: return (e.KeySel ? QStringLiteral(" >") : QStringLiteral("  ")) + QString::number(ARow + 1);
    case 1:
      return g.UseCode ? QString::asprintf("%06lld ", static_cast<long long>(std::trunc(e.b.model()))) + e.b.name()
                       : e.b.name();
    case 2: return QString::asprintf("%4.0f", e.b.mip());
    // KolSel is negative, so the sum is what is left after the return: 30 sold and 6 returned
    // shows 24.
    case 3: return FmtKolType(12, g.DigitsKol, QStringLiteral("f"), e.b.kl() + e.KolSel);
    case 4: {
      if (e.b.mip() <= 0) return QStringLiteral("  0 /   0");
      const qint64 q = std::llround(e.b.kl() + e.KolSel), k = std::llround(e.b.mip());
      // A pack size below one half passes the test above but rounds to 0, and this check keeps it
      // from dividing by zero. With 30 left and packs of 12, the cell shows 2 packs and 6 pieces.
      return k == 0 ? QStringLiteral("  0 /   0") : QString::asprintf("%3lld / %3lld", q / k, q % k);
    }
    case 5: return FmtNumN(12, g.DigCen, e.b.p_c());
    case 6:
      return e.KolSel != 0 && e.b.mip() > 0 ? FmtKolType(12, g.DigitsKol, QStringLiteral("f"), -e.KolSel / e.b.mip())
                                             : QString();
    case 7: return e.KolSel != 0 ? FmtKolType(12, g.DigitsKol, QStringLiteral("f"), -e.KolSel) : QString();
    case 8: return e.CenSel != 0 ? FmtNumN(12, g.DigCen, e.CenSel) : QString();
    default: return QString();
  }
}

// ---- Printing ----

namespace {

QString name(const Prihod_2& t, int len) { return TrimStrMode(t.name().left(len), 5); }
QString nakl08Qty(double k) { return FmtKolType(5, 3, QStringLiteral("f"), k); }

// A section demand's packs and pieces; a pack size of 0 counts as one.
QString packsPieces(const Prihod_2& t) {
  // Return lines carry negative quantities, so the sign is turned first: -26 with packs of 12
  // gives 2 packs and 2 pieces.
  const qint64 q = std::llround(-t.kol());
  const qint64 k = t.kmp() == 0 ? 1 : std::llround(t.kmp());
  if (k == 0) return QString::asprintf("%2lld / %2lld", q, 0LL);
  return QString::asprintf("%2lld / ", q / k) + QString::asprintf("%2lld", q % k);
}

// Fills both halves of one row: cells 1 to 5 keep the sign of the quantity, cells 6 to 10 turn it.
// For -3 pieces at 10.00 the left sum is -30.00 and the right one 30.00.
void documentCells(print::TGPrintNkl& g, int row, const Prihod_2& t) {
  g.PrintCell(1, row, QString::asprintf("%6.0f", t.nn()));
  g.PrintCell(2, row, name(t, 37));
  g.PrintCell(3, row, nakl08Qty(t.kol()));
  g.PrintCell(4, row, QString::asprintf("%6.2f", t.czg()));
  g.PrintCell(5, row, FmtNumN(7, 2, t.kol() * t.czg()));
  g.PrintCell(6, row, QString::asprintf("%5.0f", t.nn()));
  g.PrintCell(7, row, name(t, 22));
  g.PrintCell(8, row, QString::asprintf("%5.0f", -t.kol()));
  g.PrintCell(9, row, QString::asprintf("%6.2f", t.czg()));
  g.PrintCell(10, row, FmtNumN(7, 2, -t.kol() * t.czg()));
}

void nakl08SectionCells(print::TGPrintNkl& g, bool second, int first, int row, const Prihod_2& t) {
  const QString cells[5] = {QString::asprintf("%6.0f", t.nn()), name(t, 37), QString::asprintf("%5.0f", -t.kol()),
                            QString::asprintf("%3.0f", t.kmp()), packsPieces(t)};
  for (int c = 0; c < 5; ++c) second ? g.PrintCell2(first + c, row, cells[c]) : g.PrintCell(first + c, row, cells[c]);
}

// Printing state of one section: next runs on across sheets, while row is reset to 0 at the top of
// each sheet.
struct Slot {
  int sek = 0;
  std::vector<const Prihod_2*> lines;
  size_t next = 0;
  int row = 0;
  bool left() const { return next < lines.size(); }
};

QString firstTitle(const Naklad_1& z) {
  const int prov = z.prov();
  return prov == 3 || prov == 4 || prov == 5 ? QStringLiteral("Накладная") : QStringLiteral("Товарный чек");
}

}  // namespace

void TNakl08::PrintToPrinter() {
  // The headers name the organisation of the return's document type.
  const print::TJobOrg org(zn.prov() == 5 ? -5 : zn.prov());
  DocType = 0;
  const Naklad_1& z = zn;
  std::vector<const Prihod_2*> doc;
  // The size 31 lets the section number serve as the index, with element 0 unused. Lines outside
  // sections 1 to 30 appear only in the document part.
  std::array<std::vector<const Prihod_2*>, 31> bySek;
  for (int i = 0; i < StGBody().Count(); ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    doc.push_back(&t);
    if (t.sek() >= 1 && t.sek() <= 30) bySek[t.sek()].push_back(&t);
  }
  std::vector<Slot> used;
  for (int s = 1; s <= 30; ++s)
    if (!bySek[static_cast<size_t>(s)].empty()) used.push_back({s, bySek[static_cast<size_t>(s)]});
  printer::Printer& pr = printer::currentPrinter();
  {
    print::TGPrintNkl g;
    // A failure here also skips the corrected invoice, because the return leaves the whole method.
    if (!pr.beginDoc()) {
      ShowMessage({QStringLiteral("Ошибка !"), QStringLiteral("Принтер не готов к печати."), MsgIcon::Error});
      return;
    }
    // The pointer stays valid because used no longer grows after this point.
    Slot* first = used.empty() ? nullptr : &used[0];
    size_t d = 0;
    // One sheet takes up to 30 document lines with the first section's demand beside them. That
    // section's lines are a subset of the document's and both advance one per step, so the section
    // cannot outlast the document. With 45 lines there are two sheets, and the totals come on the
    // second.
    for (int sheet = 1;; ++sheet) {
      if (sheet > 1) pr.newPage();
      g.PrintTopRet(z, firstTitle(z), QStringLiteral("Требование на возврат"));
      if (first) g.PrintTopSekRet(z, 1, first->sek);
      g.PrintColName();
      g.PrintLine();
      int r = 0;
      if (first) first->row = 0;
      for (int step = 0; step < 30; ++step) {
        if (d < doc.size()) documentCells(g, ++r, *doc[d++]);
        if (first && first->left()) nakl08SectionCells(g, false, 11, ++first->row, *first->lines[first->next++]);
      }
      if (d >= doc.size()) {
        g.PrintBottomRet(r + 1, -Summa_czg());
        g.PrintListNum(r + 1, sheet, static_cast<int>(doc.size()));
      }
      if (first) {
        g.PrintBottomSek(first->row + 1, 1);
        g.PrintListNumSek(first->row + 1, 1, static_cast<int>(first->lines.size()), sheet);
      }
      if (d >= doc.size() && !(first && first->left())) break;
    }
    // Slots 2..19, three to a sheet; the layout has no room for more.
    for (size_t group = 0; group < 6; ++group) {
      Slot* slot[3] = {nullptr, nullptr, nullptr};
      bool any = false;
      for (size_t j = 0; j < 3; ++j) {
        // Slot 0 was printed beside the document, so the count starts at 1: with five sections,
        // group 0 takes slots 1 to 3 and group 1 takes slot 4 alone.
        const size_t at = 1 + 3 * group + j;
        if (at < used.size()) {
          slot[j] = &used[at];
          any = true;
        }
      }
      if (!any) continue;
      for (int sheet = 1;; ++sheet) {
        pr.newPage();
        for (int j = 0; j < 3; ++j)
          if (slot[j]) g.PrintTopSekRet(z, j + 2, slot[j]->sek);
        for (int j = 0; j < 3; ++j)
          if (slot[j]) g.PrintColName2(j + 2);
        g.PrintLine2();
        for (Slot* s : slot)
          if (s) s->row = 0;
        // The three demands advance side by side, starting at cells 1, 6 and 11. The sheets go on
        // until the longest of the three is finished.
        for (int step = 0; step < 30; ++step)
          for (int j = 0; j < 3; ++j)
            if (slot[j] && slot[j]->left())
              nakl08SectionCells(g, true, j * 5 + 1, ++slot[j]->row, *slot[j]->lines[slot[j]->next++]);
        bool more = false;
        for (int j = 0; j < 3; ++j) {
          if (!slot[j]) continue;
          g.PrintBottomSek(slot[j]->row + 1, j + 2);
          g.PrintListNumSek(slot[j]->row + 1, j + 2, static_cast<int>(slot[j]->lines.size()), sheet);
          more = more || slot[j]->left();
        }
        if (!more) break;
      }
    }
    pr.endDoc();
  }
  PrintItToPrinter();
  DocType = 0;
}

void TNakl08::PrintItToPrinter() {
  // The print reads the source afresh for the corrected invoice alone: the
  // goods list keeps what the operator chose.
  ReloadSource(false);
  for (int i = 0; i < StGBody().Count(); ++i) {
    const TNkElem& ret = *BodyItem(i);
    // The returned quantity is negative, so adding it reduces the line: 10 sold and -3 returned
    // leave 7. The break applies a return to the first matching line only, so repeated goods are
    // not reduced twice.
    for (auto& l : BodyIt)
      if (SameTlGoods(ret.Identity(), l->Identity())) {
        l->tl.setKol(l->tl.kol() + ret.tl.kol());
        break;
      }
  }
  // Lines returned in full are dropped. Going from the end keeps the indexes still to be visited
  // valid after an erase.
  for (size_t i = BodyIt.size(); i-- > 0;)
    if (BodyIt[i]->tl.kol() == 0) BodyIt.erase(BodyIt.begin() + static_cast<std::ptrdiff_t>(i));
  double total = 0;
  for (const auto& l : BodyIt) total += l->tl.kol() * l->tl.czg();
  printer::Printer& pr = printer::currentPrinter();
  print::TGPrintNkl g;
  if (!pr.beginDoc()) return;
  size_t i = 0;
  const int count = static_cast<int>(BodyIt.size());
  // The end is tested after a sheet is filled, so 60 lines give two sheets and not an empty third,
  // and an empty invoice still prints one sheet with a zero total.
  for (int sheet = 1;; ++sheet) {
    if (sheet > 1) pr.newPage();
    g.PrintTopOne(zn, firstTitle(zn));
    g.PrintColNameOne();
    g.PrintLine();
    int r = 0;
    for (int step = 0; step < 30 && i < BodyIt.size(); ++step) {
      const Prihod_2& t = BodyIt[i++]->tl;
      ++r;
      g.PrintCell(1, r, QString::asprintf("%6.0f", t.nn()));
      g.PrintCell(2, r, name(t, 37));
      g.PrintCell(3, r, nakl08Qty(t.kol()));
      g.PrintCell(4, r, QString::asprintf("%6.2f", t.czg()));
      g.PrintCell(5, r, FmtNumN(7, 2, t.kol() * t.czg()));
    }
    if (i >= BodyIt.size()) g.PrintBottomOne(r + 1, total);
    g.PrintListNumOne(r + 1, sheet, count);
    if (i >= BodyIt.size()) break;
  }
  pr.endDoc();
}

}  // namespace lmw
