/*
 * Gathers a supplier's batches from the stock files, prints them and lays them out as a grid whose
 * order and price columns stay blank for typing. Work collects the receipts, fills and sorts
 * StGRep, then runs Dadez before Print and VideoGrid, because both show the receipts as Dadez
 * leaves them. StGRep is emptied at the end, so only the grid, the memo and the text file outlive
 * a run. PacksSwitch and Print3 take a grid as an argument and read its texts back as numbers, so
 * they depend on the column places and formats set in VideoGrid.
 */
#include "reports/stock/orders/ZakPst.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/Identity.h"
#include "base/NumberText.h"
#include "base/Packs.h"
#include "base/SmallProcs.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "model/goods/BzElem.h"
#include "model/clients/KlientLookup.h"
#include "reports/stock/ROstSelPst.h"
#include "reports/stock/StockNowText.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

namespace {

QString zakPstFix(int w, int d, double x) { return FormatFixed(w, d, x, FmtSetPoint()); }
// Trims first because figures in the grid are padded to a width, as in "     12.50". On false the
// callers put in their own value.
bool readNum(const QString& s, double& x) { return TryStrToFloat(s.trimmed(), FmtSetPoint(), x); }
QString packDate(int32_t d) { return IsEmptyPackDate(d) ? QStringLiteral("- ") : PackDateToStr(d, false); }
// A card without a sale-by date holds 0 there, which is no date to show.
QString saleByDate(TDateTime d) { return d <= EmptyDate ? QString() : DateToShortStr(d); }

}  // namespace

QString TRepZakaz::klText() const { return NameSlashCode(Kl); }

// The names are compared by their Windows-1251 bytes, so capital letters come before small ones.
// Two cards that tie are less in neither direction, and Work uses that to find the run of equal
// rows.
bool TRepZakaz::StGRepLess(const TOstKlElem& a, const TOstKlElem& b) const {
  if (FSortGrup && a.b.s() != b.b.s()) return a.b.s() < b.b.s();
  return cp::toCp1251(a.b.name()) < cp::toCp1251(b.b.name());
}

void TRepZakaz::Work() {
  StGRep.clear();
  TLastPrh hist;
  std::vector<std::unique_ptr<TOstKlElem>> rows;
  {
    ScopedVideo shown(video);
    // The lock covers only the reading; sorting and printing run after this block has closed, on
    // the gathered rows.
    FlatStoreLocker lock(FlatLockRead);
    const FileTable& ft = fileTable();
    auto test = [this](int32_t k_p) { return k_p == Kl; };
    // The archive is read only when both of its files are there, and goes into hist ahead of the
    // current receipts.
    if (QFile::exists(ft.pz_arh.path) && QFile::exists(ft.pt_arh.path))
      hist.CollectLastPrh(ft.pz_arh.path, ft.pt_arh.path, test);
    if (progress) progress(1, 100);
    hist.CollectLastPrh(ft.pz_a.path, ft.pt_a.path, test);
    if (progress) progress(2, 100);
    double kl = 0, dop = 0;
    forEachStock(ft.baza.path, ft.b_kcc.path, [&](const Baz& b, int j, const Kcc& k) {
      if (b.ps() != Kl) return false;
      // kl and dop live outside the lambda and serve one card at a time: cleared at account 0,
      // used at KSMax. This needs a card's accounts to arrive in rising order. With Sh 1 and Sh2
      // 3, kl is taken at j 1, dop at j 3, and the row is made when j reaches KSMax.
      if (j == 0) kl = dop = 0;
      if (j == Sh) kl = k.kol();
      // With Sh2 at -1 there is no second account: dop stays 0 and VideoGrid leaves out the "&"
      // part.
      if (j == Sh2 && Sh2 >= 0 && Sh2 <= 100) dop = k.kol();
      if (j == globals().KSMax) {
        auto r = std::make_unique<TOstKlElem>(TOstKlElem::CreateNew(b));
        r->b.setKl(kl);
        r->DopKol = dop;
        // A code without receipts in hist keeps the figures CreateNew gave it.
        if (const LastPrhEntry* e = hist.Find(b.model())) r->kol = e->kol, r->dat = e->dat;
        rows.push_back(std::move(r));
      }
      return true;
    });
    if (progress) progress(3, 100);
  }
  // The sort is stable, so ties stay in the order they were read; that decides which duplicate is
  // kept below and which batch Dadez meets last.
  std::stable_sort(rows.begin(), rows.end(), [this](const auto& x, const auto& y) { return StGRepLess(*x, *y); });
  for (auto& r : rows) {
    bool same = false;
    // Looks back only through the rows that tie with r, which stand together after the sort. The
    // first of several duplicates stays, and rows that tie but differ in identity are all kept.
    for (auto it = StGRep.rbegin(); it != StGRep.rend() && !StGRepLess(**it, *r) && !StGRepLess(*r, **it); ++it)
      if (SameBz(BazIdentity((*it)->b), BazIdentity(r->b))) same = true;
    if (!same) StGRep.push_back(std::move(r));
  }
  Dadez();
  Print();
  VideoGrid();
  StGRep.clear();
}

// Walks from the end, so the first sight of a code is its last batch in the sorted order. For
// codes 5, 7, 5 the third row keeps its receipts and the first loses them. Print and VideoGrid
// show dashes for a zero quantity, so the dates put in here do not appear.
void TRepZakaz::Dadez() {
  std::unordered_set<double> seen;
  for (auto it = StGRep.rbegin(); it != StGRep.rend(); ++it) {
    TOstKlElem& r = **it;
    // Adding 0.0 turns a negative zero into a plain one.
    if (!seen.insert(r.b.model() + 0.0).second) {
      r.kol = {};
      r.dat = {0, 100101, 100101, 100101};
    }
  }
}

// Fills memo from the finished file rather than from lines, so it shows what was really written.
// If the file cannot be opened for reading, memo stays empty.
void TRepZakaz::writeText(const QString& name, const QStringList& lines, QStringList& memo) {
  TextReportFile& f = RepTextFile();
  f.assign(globals().DirTemp + QLatin1Char('/') + name);
  memo.clear();
  try {
    f.rewrite();
    if (globals().FlagUseFastOpt) WriteNoticePst(0);
    for (const QString& l : lines) f.writeLine(l);
    f.close();
  } catch (...) {
    // Closes the report file before the error goes on to the caller.
    f.close();
    throw;
  }
  QFile in(globals().DirTemp + QLatin1Char('/') + name);
  if (in.open(QIODevice::ReadOnly)) {
    const QByteArray all = in.readAll();
    memo = cp::fromCp1251(all.constData(), all.size()).split(QStringLiteral("\r\n"));
    // Text ending in CR LF leaves one empty piece after the split: "a", "b" and "" for two lines.
    // Only that piece goes; the report's own blank lines stay.
    if (!memo.isEmpty() && memo.last().isEmpty()) memo.removeLast();
  }
}

void TRepZakaz::Print() {
  PrintFN = QStringLiteral("zak3-") + ComponentName + QStringLiteral(".txt");
  const KlientSource* ks = klientSource();
  QStringList out;
  out << LogStampOperator(0) << QString() << QStringLiteral(" Отчет по остаткам товаров поставщика ") + klText()
      << QStringLiteral(" на учетном счете ") + (ks ? ks->NameKS(Sh) : QString()) + QLatin1Char('/') +
             QString::number(Sh) + QLatin1Char('/') + QStringLiteral(" на ") + DateToShortStr(DatToday)
      << QString()
      << QStringLiteral("                   Наименование                  Ост.МП.   МП") +
             QStringLiteral(" Зак.цена  Уч.цена  Дата пр. Дат.реал.") +
             QStringLiteral("  Кол.пр.1 Дата пр.1  Кол.пр.2 Дата пр.2  Кол.пр.3 Дата пр.3")
      << QString();
  int i = 0;
  for (const auto& rp : StGRep) {
    const TOstKlElem& r = *rp;
    const Baz& b = r.b;
    // The widths add up to 99 characters before the receipts, which take 20 each. Only the name is
    // cut to its width.
    QString l = QString::number(++i).rightJustified(3) + QLatin1Char('.') +
                QString::number(qint64(std::trunc(b.model()))).rightJustified(6) + QLatin1Char(' ') +
                b.name().left(35).leftJustified(35) + KolToStrBox(b.kl(), b.mip()).rightJustified(10) + zakPstFix(5, 0, b.mip()) +
                zakPstFix(9, 2, b.z_c()) + zakPstFix(9, 2, b.p_c()) + packDate(b.dt_pr()).rightJustified(10) +
                saleByDate(b.dat_real()).rightJustified(10);
    // Receipts are counted from 1. A zero quantity means none, and its dashes are padded to keep
    // the later columns in place.
    for (int k = 1; k <= 3; ++k)
      l += r.kol[k] == 0 ? QStringLiteral("- ").rightJustified(10) + QStringLiteral("- ").rightJustified(10)
                         : FormatFixed(10, KolDigits2(r.kol[k]), r.kol[k], FmtSetPoint()) +
                               PackDateToStr(r.dat[k], false).rightJustified(10);
    out << l;
  }
  out << QString() << QString();
  writeText(PrintFN, out, MemoPrint);
}

// Cells are addressed by column, then row. Columns 2 and 3 get a heading and no content. With no
// batches the heading row is still there but is not fixed.
void TRepZakaz::VideoGrid() {
  StGrid.clear();
  StGrid.resize(int(StGRep.size()) + 1, 17);
  StGrid.fixedRows = StGRep.empty() ? 0 : 1;
  StGrid.fixedCols = 1;
  StGrid.widthsPx = {40, 200, 60, 60, 80, 40, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60};
  const char* const heads[] = {"Номер",       "Наименование", "Заказ",       "Цена",       "Ост.МП",
                               "МП",          "Зак.цена",     "Учет.цена",   "Дата прихода", "Дата реал.",
                               "Кол-во пр.1", "Дата пр.1",    "Кол-во пр.2", "Дата пр.2",  "Кол-во пр.3",
                               "Дата пр.3",   "Вес ед.товара"};
  for (int c = 0; c < 17; ++c) StGrid.cell(c, 0) = QString::fromUtf8(heads[c]);
  int row = 0;
  for (const auto& rp : StGRep) {
    const TOstKlElem& r = *rp;
    const Baz& b = r.b;
    ++row;
    StGrid.cell(0, row) = QString::asprintf("%5d", row);
    StGrid.cell(1, row) =
        (FCode ? QString::asprintf("%6.6d  ", int(std::trunc(b.model()))) : QString()) + b.name();
    QString ost = QLatin1Char(' ') + KolToStrBox(b.kl(), b.mip());
    if (r.DopKol != 0) ost += QStringLiteral("  & ") + KolToStrBox(r.DopKol, b.mip());
    StGrid.cell(4, row) = ost;
    // The pack size is written as a whole number, and this text is what PacksSwitch and Print3
    // calculate with when given this grid.
    StGrid.cell(5, row) = QString::asprintf("%5.0f", b.mip());
    StGrid.cell(6, row) = QString::asprintf("%10.2f", b.z_c());
    StGrid.cell(7, row) = QString::asprintf("%10.2f", b.p_c());
    StGrid.cell(8, row) = packDate(b.dt_pr());
    StGrid.cell(9, row) = saleByDate(b.dat_real());
    for (int k = 1; k <= 3; ++k) {
      const bool none = r.kol[k] == 0;
      // Receipt k takes columns 8 + 2k and 9 + 2k: 10 and 11 for the first, 14 and 15 for the
      // third.
      StGrid.cell(8 + 2 * k, row) = none ? QStringLiteral("- ") : QString::asprintf("%10.0f", r.kol[k]);
      StGrid.cell(9 + 2 * k, row) = none ? QStringLiteral("- ") : PackDateToStr(r.dat[k], false);
    }
    StGrid.cell(16, row) = QString::asprintf("%10.3f", b.mip2());
  }
}

// Rewrites the order texts in place, so call it once for each change of unit; a repeated call with
// the same value converts again. With packs of 12, 30 units become 2.5 and turn back into 30. An
// order that is not a number becomes 0.
void TRepZakaz::PacksSwitch(RepGrid& g, bool on) {
  if (g.rows < 1 || g.cols < 6) return;
  g.cell(2, 0) = on ? QStringLiteral("Заказ МП") : QStringLiteral("Заказ");
  for (int row = 1; row < g.rows; ++row) {
    QString& c = g.cell(2, row);
    if (c.isEmpty()) continue;
    double v = 0, mp = 1;
    if (!readNum(c, v)) v = 0;
    if (!readNum(g.cell(5, row), mp)) mp = 1;
    if (mp == 0) mp = 1;  // a pack of nothing would divide by zero
    const double x = on ? v / mp : v * mp;
    // The tolerance lets a quotient a hair off a whole number be written without decimals.
    c = FmtKolType(1, std::fabs(x - std::round(x)) < 1e-7 ? 0 : 2, QStringLiteral("f"), x);
  }
}

// Leaves the grid as it is and reads columns up to 16. With mp set, an order of 2, a pack of 12
// and a price of 5.00 print as 24 units and a sum of 120.00.
void TRepZakaz::Print3(const RepGrid& g, bool mp) {
  PrintFN2 = QStringLiteral("zak3t.txt");
  QStringList out;
  out << LogStampOperator(0) << QString() << QStringLiteral(" Заказ поставщику ") + klText()
      << QStringLiteral(" Дата ") + DateToShortStr(DatToday) << QString()
      << QStringLiteral("Наименование        ").rightJustified(54) + QStringLiteral("Кол-во").rightJustified(12) +
             QStringLiteral("Кол-во МП").rightJustified(12) + QStringLiteral("МП").rightJustified(8) +
             QStringLiteral("Зак.цена").rightJustified(12) + QStringLiteral("Сумма").rightJustified(12)
      << QString();
  double total = 0, weight = 0;
  int n = 0;
  for (int row = 1; row < g.rows; ++row) {
    if (g.cell(2, row).isEmpty()) continue;
    double q = 0, p = 0, pack = 1, w = 0;
    const QString priceCell = g.cell(3, row).trimmed().isEmpty() ? g.cell(6, row) : g.cell(3, row);
    // One unreadable figure clears quantity and price together: the line is still numbered and
    // printed but adds nothing to the totals.
    if (!readNum(g.cell(2, row), q) || !readNum(priceCell, p) || !readNum(g.cell(5, row), pack)) q = 0, p = 0, pack = 1;
    if (!readNum(g.cell(16, row), w)) w = 0;
    // Must come before the sums, since price and weight are both per unit.
    if (mp) q *= pack;
    total += q * p;
    weight += q * w;
    out << QString::number(++n).rightJustified(3) + QLatin1Char('.') + g.cell(1, row).left(50).leftJustified(50) +
               FormatFixed(12, KolDigits2(q), q, FmtSetPoint()) + KolToStrBox(q, pack).rightJustified(12) +
               QString::asprintf("%8.0f", pack) + QString::asprintf("%12.2f", p) + zakPstFix(12, 2, q * p);
  }
  // A goods line is 54 + 12 + 12 + 8 + 12 + 12 = 110 characters, so a label of 98 and a figure of
  // 12 end under the sum column.
  out << QString() << QStringLiteral(" Итого : ").rightJustified(98) + zakPstFix(12, 2, total) << QString()
      << QStringLiteral(" Итого вес (кг) : ").rightJustified(98) + zakPstFix(12, 1, weight) << QString();
  writeText(PrintFN2, out, MemoPrint3);
}

}  // namespace lmw::reports
