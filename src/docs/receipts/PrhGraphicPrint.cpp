// A receipt drawn straight on the printer in three column groups: the
// receipt on the left (a return also in the middle) and, beside it and on the
// sheets after it, copies of its lines for each shop section that takes goods
// in.
#include <QString>
#include <array>
#include <cmath>
#include <vector>

#include "base/messages/MessageBox.h"
#include "base/NumberText.h"
#include "base/Packs.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "common/StGCollect.h"
#include "docs/receipts/Prh.h"
#include "docs/receipts/PrhVariant.h"
#include "model/docs/NkElem.h"
#include "platform/printer/Printer.h"
#include "print/graphic/GPrintNkl.h"

namespace lmw {

namespace {

constexpr int kRows = 30;      // lines a sheet
constexpr int kSections = 30;  // at most sections 1..30 get their copies
constexpr int kSectionSheetsOf = 19;  // S2..S19 go on section sheets

QString name37(const Prihod_2& t, int len) { return TrimStrMode(t.name(), 5).left(len); }
QString prhGraphicPrintCode(const Prihod_2& t) { return QString::asprintf("%6.0f", t.nn()); }

// One column group that prints a list of lines row by row.
struct PrhGraphicPrintGroup {
  // The pointers refer to lines owned by the receipt, so its lines must not be added, removed or
  // rebuilt while printing runs.
  std::vector<const Prihod_2*> lines;
  // next runs on from sheet to sheet, while row starts again at 0 on each of them.
  size_t next = 0;  // the next line to print
  int row = 0;      // the last row printed on this sheet
  bool left() const { return next < lines.size(); }
};

class ReceiptPrinter {
 public:
  ReceiptPrinter(const TPrh& p, bool ret) : p_(p), ret_(ret) { st_.ret = ret; }
  ReceiptPrinter(const TPrh& p, const TPrhPrintStyle& st) : p_(p), ret_(st.ret), st_(st) {}

  void run() {
    std::array<std::vector<const Prihod_2*>, kSections + 1> bySek;
    PrhGraphicPrintGroup receipt;
    for (int i = 0; i < p_.StGBody().Count(); ++i) {
      const Prihod_2& t = p_.BodyItem(i)->tl;
      receipt.lines.push_back(&t);
      // The range test also protects the array index. A line with another section number is
      // printed in the receipt but gets no section copy.
      if (t.sek() >= 1 && t.sek() <= std::min(kSections, st_.sections)) bySek[t.sek()].push_back(&t);
    }
    // For lines in sections 2, 5, 7, 9 and 12, section 2 stands beside the receipt, the next sheet
    // holds 5, 7 and 9, and the one after it holds 12 alone.
    std::vector<int> order;  // S1, S2, ...
    for (int s = 1; s <= kSections; ++s)
      if (!bySek[static_cast<size_t>(s)].empty()) order.push_back(s);
    print::TGPrintNkl g;
    printer::Printer& pr = printer::currentPrinter();
    if (!pr.beginDoc()) {
      ShowMessage({QStringLiteral("Ошибка !"), QStringLiteral("Принтер не готов к печати."), MsgIcon::Error});
      return;
    }
    receiptSheets(g, receipt, order.empty() ? 0 : order[0], order.empty() ? nullptr : &bySek[order[0]]);
    // Six groups of three cover indexes 1 to 18 of order; index 0 has already been printed beside
    // the receipt.
    for (size_t k = 0; k < 6; ++k) {
      int sek[3] = {0, 0, 0};
      PrhGraphicPrintGroup groups[3];
      bool any = false;
      for (size_t j = 0; j < 3; ++j) {
        const size_t at = 3 * k + j + 1;  // S(3k+2) is order[3k+1]
        if (at < order.size() && at < static_cast<size_t>(kSectionSheetsOf)) {
          sek[j] = order[at];
          groups[j].lines = bySek[static_cast<size_t>(sek[j])];
          any = true;
        }
      }
      // sectionSheets starts with a new page, so calling it for an empty group would put out a
      // sheet without lines.
      if (!any) continue;
      sectionSheets(g, sek, groups);
    }
    pr.endDoc();
  }

 private:
  // Quantities of a return are negative in the receipt and are printed as positive: -5 becomes 5.
  // The total at the foot is turned round in the same way.
  double kol(const Prihod_2& t) const { return ret_ ? -t.kol() : t.kol(); }
  QString kolText(double k) const {
    return st_.wholeKol ? QString::asprintf("%6.0f", k) : FmtKolType(5, 3, QStringLiteral("f"), k);
  }

  // The five cells of a section's copy of a line, from cell `first`.
  void sectionCells(print::TGPrintNkl& g, bool second, int first, int row, const Prihod_2& t) const {
    const double k = kol(t);
    const QString cells[5] = {prhGraphicPrintCode(t), name37(t, 37), kolText(k),
                              st_.wholePacks ? QString::asprintf("%3.0f", t.kmp()) : FmtKolType(3, 1, QStringLiteral("f"), t.kmp()),
                              st_.wholePacks ? PrhPacksText(k, t.kmp()) : KolToStrBoxSl(k, t.kmp())};
    for (int c = 0; c < 5; ++c) second ? g.PrintCell2(first + c, row, cells[c]) : g.PrintCell(first + c, row, cells[c]);
  }

  void receiptCells(print::TGPrintNkl& g, int first, int row, const Prihod_2& t, int nameLen) const {
    const double k = kol(t);
    // The section number goes before the code in the left group only; the middle copy of a return
    // starts at cell 6 and gets the plain code.
    g.PrintCell(first, row, st_.sekCode && first == 1 ? QString::asprintf("%2d  %6.0f", int(t.sek()), t.nn()) : prhGraphicPrintCode(t));
    g.PrintCell(first + 1, row, name37(t, nameLen));
    g.PrintCell(first + 2, row, kolText(k));
    g.PrintCell(first + 3, row, QString::asprintf("%6.2f", t.cz()));
    g.PrintCell(first + 4, row, FmtNumN(7, 2, k * t.cz()));
  }

  // Prints the receipt and the first section side by side, 30 rows a sheet, each list moving on by
  // itself. With 65 receipt lines and 10 section lines there are three sheets, and the section
  // column is used up on the first. An empty receipt still gives one sheet with its headings.
  void receiptSheets(print::TGPrintNkl& g, PrhGraphicPrintGroup& r, int s1, const std::vector<const Prihod_2*>* s1Lines) {
    PrhGraphicPrintGroup sek;
    if (s1Lines) sek.lines = *s1Lines;
    const int count = static_cast<int>(r.lines.size());
    for (int sheet = 1;; ++sheet) {
      // The first sheet is the page opened by beginDoc, so a new page is asked for only from the
      // second one on.
      if (sheet > 1) printer::currentPrinter().newPage();
      ret_ ? g.PrintTopPrhRet(p_.zp) : g.PrintTopPrh(p_.zp);
      if (s1) ret_ ? g.PrintTopPrhSekRet(p_.zp, 1, s1) : g.PrintTopPrhSek(p_.zp, 1, s1);
      ret_ ? g.PrintColName() : g.PrintColNamePrh();
      g.PrintLine();
      r.row = sek.row = 0;
      for (int i = 0; i < kRows; ++i) {
        if (r.left()) {
          const Prihod_2& t = *r.lines[r.next++];
          ++r.row;
          receiptCells(g, 1, r.row, t, 37);
          // A return repeats the same line in the middle group, with the name cut to 22 characters
          // instead of 37.
          if (ret_) receiptCells(g, 6, r.row, t, 22);
        }
        if (sek.left()) sectionCells(g, false, 11, ++sek.row, *sek.lines[sek.next++]);
      }
      // The total is printed only once the last receipt line is out. The section's lines are part
      // of the receipt's, so they cannot run on longer and this happens on the last sheet only.
      if (!r.left()) {
        if (ret_)
          g.PrintBottomPrhRet(r.row + 1, -p_.Summa_cz());
        else
          g.PrintBottomPrh(r.row + 1, p_.Summa_cz());
      }
      if (ret_)
        g.PrintListNum(r.row + 1, sheet, count);
      else
        g.PrintListNumPrh(r.row + 1, sheet, count);
      if (s1) {
        g.PrintBottomSek(sek.row + 1, 1);
        g.PrintListNumSek(sek.row + 1, 1, static_cast<int>(sek.lines.size()), sheet);
      }
      if (!r.left() && !sek.left()) break;
    }
  }

  // Prints up to three sections side by side until the longest is finished. A zero in sek leaves
  // that column blank. With 40 and 10 lines there are two sheets; on the second, the shorter
  // column has its headings and foot but no lines.
  void sectionSheets(print::TGPrintNkl& g, const int (&sek)[3], PrhGraphicPrintGroup (&groups)[3]) {
    for (int sheet = 1;; ++sheet) {
      printer::currentPrinter().newPage();
      for (int j = 0; j < 3; ++j)
        if (sek[j]) ret_ ? g.PrintTopPrhSekRet(p_.zp, j + 2, sek[j]) : g.PrintTopPrhSek(p_.zp, j + 2, sek[j]);
      for (int j = 0; j < 3; ++j)
        if (sek[j]) g.PrintColName2(j + 2);
      g.PrintLine2();
      for (PrhGraphicPrintGroup& gr : groups) gr.row = 0;
      for (int i = 0; i < kRows; ++i)
        for (int j = 0; j < 3; ++j)
          if (sek[j] && groups[j].left())
            sectionCells(g, true, j * 5 + 1, ++groups[j].row, *groups[j].lines[groups[j].next++]);
      for (int j = 0; j < 3; ++j)
        if (sek[j]) g.PrintBottomSek(groups[j].row + 1, j + 2);
      for (int j = 0; j < 3; ++j)
        if (sek[j])
          g.PrintListNumSek(groups[j].row + 1, j + 2, static_cast<int>(groups[j].lines.size()), sheet);
      bool more = false;
      for (int j = 0; j < 3; ++j) more = more || (sek[j] && groups[j].left());
      if (!more) break;
    }
  }

  const TPrh& p_;
  bool ret_;
  TPrhPrintStyle st_;
};

}  // namespace

void TPrh::PrintToPrinter() {
  // A negative purchase total marks the receipt as a return and selects the return layout.
  if (Summa_cz() < 0) {
    PrintToPrinterRet();
    return;
  }
  ReceiptPrinter(*this, false).run();
}

void TPrh::PrintToPrinterRet() { ReceiptPrinter(*this, true).run(); }

// Here the style decides whether the return layout is used; the sign of the total is not looked
// at.
void PrintPrhGraphic(const TPrh& p, const TPrhPrintStyle& style) { ReceiptPrinter(p, style).run(); }

// Whole packs and the pieces left over: 26 pieces in packs of 12 give 2 / 2. A pack size that
// rounds to 0 counts as 1, which avoids a division by zero and gives 26 / 0.
QString PrhPacksText(double kol, double kmp) {
  const int q = static_cast<int>(RoundDig(0, kol));
  int k = static_cast<int>(RoundDig(0, kmp));
  if (k == 0) k = 1;
  return QString::asprintf("%2d / ", q / k) + QString::asprintf("%2d", q % k);
}

}  // namespace lmw
