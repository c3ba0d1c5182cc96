/*
 * Sums document lines by goods code into one row per code, kept in name order, and shows the rows
 * as a text report and a table. The base class adds up orders alone; the comparisons put what was
 * done beside what was ordered and reuse the same reading, row lookup and report head. A run goes
 * through prepare, reading under the lock, printing, VideoGrid and clearRows, in that order.
 * StGRep owns the rows and rowOfCode_ points into them, so the two must change together. The
 * fields kmp and sum hold the done quantity and money in the comparisons, but kmp is the package
 * size in the total order.
 */
#include "reports/stock/orders/RepZItog.h"

#include <algorithm>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "base/text/StrUtils.h"
#include "clients/KlCondOnce.h"
#include "clients/KlientDir.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/stock/RepTextOut.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"

namespace lmw::reports {

namespace {

// Halves of whole numbers round away from zero, as in the other reports.
QString repZItogNum(double v, int w, int d) { return QString::asprintf("%*.*f", w, d, d == 0 ? std::round(v) : v); }
QString kolW(double v, int w) { return repZItogNum(v, w, KolDigits2(v)); }
// Short names are filled up with underscores to 45 characters, which leads the eye to the numbers;
// longer ones are cut.
QString name45(const QString& n) { return (n + QString(45, QLatin1Char('_'))).left(45); }
QString repZItogK12(double v) { return FmtKolZero(12, KolDigits2(v), QStringLiteral("- "), v); }

}  // namespace

TRepZItog::TRepZItog() = default;
TRepZItog::~TRepZItog() = default;

// Walks the list from the start and compares codes exactly. Work ends by clearing the rows, so
// after it the answer is null; a pointer obtained earlier does not outlive clearRows.
TNkElem* TRepZItog::Find(double nn) const {
  for (const auto& r : StGRep)
    if (r->tl.nn() == nn) return r.get();
  return nullptr;
}

void TRepZItog::insert(std::unique_ptr<TNkElem> r) {
  // Equal names go after the ones already there: every row is kept.
  const QByteArray key = cp::toCp1251(r->tl.name());
  // Names are compared as bytes of code page 1251, not as Unicode. There the letter ё (0xB8) comes
  // before А (0xC0), while in Unicode it follows я. The key and the stored names must be converted
  // alike or the search breaks.
  auto at = std::upper_bound(StGRep.begin(), StGRep.end(), key,
                             [](const QByteArray& k, const auto& x) { return k < cp::toCp1251(x->tl.name()); });
  StGRep.insert(at, std::move(r));
}

// The index holds plain pointers to rows that die with the list, so it has to be restarted in the
// same step.
void TRepZItog::clearRows() {
  StGRep.clear();
  rowOfCode_.start(0);
}

// Gives the row of the line's code and makes one if there is none. The caller adds the line's
// amounts itself, for a new row as for an old one.
TNkElem& TRepZItog::rowOf(const Prihod_2& t, bool clearDone) {
  // The list is in name order: a line finds its code's row in the index.
  if (TNkElem* const* r = rowOfCode_.find(t.nn())) {
    // Only rows found in the index are counted; making a new row does not raise the number.
    ++rowsLooked_;
    return **r;
  }
  auto r = std::make_unique<TNkElem>(TNkElem::Create02(t));
  // A new row is built from the line, and the caller then adds that same line. Starting from zero
  // keeps it from counting twice: a line of 5 pieces gives 0 + 5.
  r->tl.setKol(0);
  r->tl.setCzg(0);
  // The comparisons add up in kmp and sum too, so these must start at zero. The total order passes
  // false because it needs kmp as the package size.
  if (clearDone) {
    r->tl.setKmp(0);
    r->tl.setSum(0);
  }
  // The reference is taken before the pointer is moved away. The row itself lives on the heap, so
  // later insertions shift the list but leave this address, and the one in the index, valid.
  TNkElem& ref = *r;
  insert(std::move(r));
  rowOfCode_.tryEmplace(t.nn(), &ref);
  return ref;
}

// Groups are tested per line, not per document, so one invoice may count in part.
bool TRepZItog::lineCounts(const Prihod_2& t) const { return SetSelGr.empty() || SetSelGr.count(t.s()) > 0; }

// An order needs a positive number, both flags, a client that passes and a date from datb up to
// but not including date. The period must have been set by prepare.
bool TRepZItog::orderTaken(const Naklad_1& z, const KlCondOnce& klPasses) const {
  if (z.n() < 1 || !z.f2() || !z.f4()) return false;
  if (!klPasses(z.kod())) return false;
  const int32_t d = DMYToPackDate(z.d(), z.m(), z.g());
  return datb <= d && d < date;
}

// Must run before any reading: it empties the rows of an earlier run and packs the chosen dates
// into datb and date, which the document filters compare with.
void TRepZItog::prepare() {
  clearRows();
  rowsLooked_ = 0;
  const TParamRec& p = ParamRec();
  datb = DMYToPackDate(p.db, p.mb, p.gb);
  date = DMYToPackDate(p.de, p.me, p.ge);
}

// Adds the accepted orders to the rows. It takes no lock itself; the caller holds the copy switch
// and the read lock around it.
void TRepZItog::readOrders(bool clearDone) {
  const FileTable& ft = fileTable();
  // The callback is optional, and calling an empty std::function would throw.
  if (progress) progress(1, 0);
  const KlCondOnce klPasses(ParamRec().k, ParamRec().k_set);
  forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& z, auto lines) {
    if (!orderTaken(z, klPasses)) return;
    for (const Prihod_2& t : lines()) {
      if (!lineCounts(t)) continue;
      TNkElem& r = rowOf(t, clearDone);
      r.tl.setKol(r.tl.kol() + t.kol());
      // In a row czg is money, not a price: 3 pieces at 20 and 2 at 25 make 110.
      r.tl.setCzg(r.tl.czg() + static_cast<long double>(t.kol()) * t.czg());
      // The package size is taken from the latest line of the code. In the comparisons kmp is the
      // done quantity, and this assignment would destroy it.
      if (!clearDone) r.tl.setKmp(t.kmp());
    }
  });
}

// Writes to the current report file, so both callers open their RepTextOut first.
void TRepZItog::printHead(const QString& title) {
  const TParamRec& p = ParamRec();
  TextReportFile& f = RepTextFile();
  f.writeLine(LogStampOperator(0));
  f.writeLine();
  f.writeLine(title + QStringLiteral(" с ") + DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) +
              QStringLiteral(" по ") + DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.'));
  PrnKlSel(p.k, p.k_set);
  if (!SetSelGr.empty()) {
    f.writeLine(QStringLiteral(" только товары из групп"));
    const auto& gr = namedLists().GrupNames;
    // Group i is entry i - 1 of the list, so group 5 is read from entry 4. A group whose entry has
    // no positive Nom is left out of the heading but still selects lines.
    for (int i = 1; i <= 200; ++i)
      if (SetSelGr.count(i) && gr[size_t(i - 1)].Nom() > 0)
        f.writeLine(QStringLiteral("  ") + gr[size_t(i - 1)].Name() + QStringLiteral(" /") + QString::number(i) +
                    QLatin1Char('/'));
  }
  f.writeLine();
  f.writeLine();
}

void TRepZItog::Work() {
  prepare();
  {
    // The copy and the lock are given back on every way out, errors included.
    RepCopySwitch copy;
    copy.UseCopy();
    FlatStoreLocker lock(FlatLockRead);
    readOrders(false);
  }
  PrintFN = QStringLiteral("zitog-") + ComponentName + QStringLiteral(".txt");
  {
    RepTextOut out(PrintFN);
    printHead(QStringLiteral(" Итоговый заказ "));
    out(QStringLiteral("Наименование      ").rightJustified(45) + QStringLiteral("Количество").rightJustified(12) +
        QStringLiteral("Упаковка").rightJustified(12) + QStringLiteral("Кол-во уп.").rightJustified(12) +
        QStringLiteral("Сумма").rightJustified(12));
    out();
    long double tk = 0, ts = 0;
    for (const auto& rp : StGRep) {
      Prihod_2& t = rp->tl;
      // The number of packages is worked out while printing and stored in the row, where VideoGrid
      // picks it up later. 48 pieces in packs of 12 give 4; a pack size of 0 would mean dividing
      // by zero, so the quantity itself is used. It is printed whole, so 2.5 packages show as 3.
      t.setKmp2(t.kmp() == 0 ? t.kol() : t.kol() / t.kmp());
      out(name45(t.name()) + kolW(t.kol(), 12) + kolW(t.kmp(), 12) + repZItogNum(t.kmp2(), 12, 0) + repZItogNum(t.czg(), 12, 2));
      tk += t.kol();
      ts += t.czg();
    }
    out();
    // The 24 spaces skip the two package columns, which have no total.
    out(QStringLiteral("Итого  ").rightJustified(45) + kolW(double(tk), 12) + QString(24, QLatin1Char(' ')) +
        repZItogNum(double(ts), 12, 2));
    out();
    out();
  }
  // The table is filled before the rows are dropped. Calling VideoGrid again after Work would
  // leave only the headings.
  VideoGrid();
  clearRows();
}

void TRepZItog::VideoGrid() {
  StGrid.clear();
  const int n = int(StGRep.size());
  StGrid.resize(n + 1, 6);
  // With no rows the heading is the only row left, and it is then not fixed.
  StGrid.fixedRows = n > 0 ? 1 : 0;
  StGrid.fixedCols = 1;
  const char* head[] = {"", "Наименование", "Количество", "Упак.", "Кол-во упак.", "Сумма"};
  const int w[] = {20, 250, 70, 70, 70, 70};
  for (int c = 0; c < 6; ++c) {
    StGrid.cell(c, 0) = QString::fromUtf8(head[c]);
    StGrid.setWidth(c, w[c]);
  }
  for (int i = 0; i < n; ++i) {
    const Prihod_2& t = StGRep[size_t(i)]->tl;
    StGrid.cell(1, i + 1) = TrimStrMode(t.name(), 5);
    StGrid.cell(2, i + 1) = repZItogK12(t.kol());
    StGrid.cell(3, i + 1) = repZItogK12(t.kmp());
    StGrid.cell(4, i + 1) = FmtKolZero(12, 0, QStringLiteral("- "), t.kmp2());
    StGrid.cell(5, i + 1) = FmtNumDash(12, 2, t.czg());
  }
}

// ---- ordered against done ----

bool TRepZakCompare::shown(const TNkElem& r) const { return !CBoxPlus || r.tl.kol() - r.tl.kmp() > 0; }

// Follows the same course as the base, but the subclass decides in collect what counts as done and
// supplies the titles and the file prefix.
void TRepZakCompare::Work() {
  prepare();
  {
    RepCopySwitch copy;
    copy.UseCopy();
    FlatStoreLocker lock(FlatLockRead);
    collect();
  }
  PrintFN = prefix() + ComponentName + QStringLiteral(".txt");
  {
    RepTextOut out(PrintFN);
    printHead(title());
    out(QString(45, QLatin1Char(' ')) + QStringLiteral("Заказано       ").rightJustified(22) +
        doneTitle().rightJustified(22) + QStringLiteral("Разница        ").rightJustified(22));
    QString h = QStringLiteral("Наименование      ").rightJustified(45);
    for (int i = 0; i < 3; ++i) h += QStringLiteral("Кол-во").rightJustified(11) + QStringLiteral("Сумма").rightJustified(11);
    out(h);
    out();
    long double t[4] = {0, 0, 0, 0}, notK = 0, notS = 0, overK = 0, overS = 0;
    for (const auto& rp : StGRep) {
      const Prihod_2& r = rp->tl;
      // A hidden row is left out of the totals as well, so the text adds up to what it shows.
      if (!shown(*rp)) continue;
      const double dk = r.kol() - r.kmp(), ds = r.czg() - r.sum();
      out(name45(r.name()) + kolW(r.kol(), 11) + repZItogNum(r.czg(), 11, 2) + kolW(r.kmp(), 11) + repZItogNum(r.sum(), 11, 2) +
          kolW(dk, 11) + repZItogNum(ds, 11, 2));
      // Below, quantity and money choose their side separately. With 10 ordered for 100 and 8 done
      // for 120, the 2 pieces go to notK and the -20 to overS. The over totals are therefore zero
      // or negative.
      t[0] += r.kol(), t[1] += r.czg(), t[2] += r.kmp(), t[3] += r.sum();
      (dk > 0 ? notK : overK) += dk;
      (ds > 0 ? notS : overS) += ds;
    }
    out();
    const double a = double(t[0]), b = double(t[1]), c = double(t[2]), d = double(t[3]);
    out(QStringLiteral("Итого  ").rightJustified(45) + kolW(a, 11) + repZItogNum(b, 11, 2) + kolW(c, 11) + repZItogNum(d, 11, 2) +
        kolW(a - c, 11) + repZItogNum(b - d, 11, 2));
    // With CBoxPlus on, each shown row has a positive quantity difference, so the split by
    // quantity would only repeat the total.
    if (!CBoxPlus) {
      // The gap spans the four columns of ordered and done, 4 times 11, which puts the split under
      // the difference columns.
      const QString gap(44, QLatin1Char(' '));
      out(QStringLiteral("Итого не выполнено ").rightJustified(45) + gap + kolW(double(notK), 11) +
          repZItogNum(double(notS), 11, 2));
      out(QStringLiteral("Итого перевыполненно ").rightJustified(45) + gap + kolW(double(overK), 11) +
          repZItogNum(double(overS), 11, 2));
    }
    out();
    out();
  }
  VideoGrid();
  clearRows();
}

void TRepZakCompare::VideoGrid() {
  StGrid.clear();
  const int n = int(StGRep.size());
  // Sized for all rows at first, since the number of shown ones is known only after the loop,
  // which moves row on for those alone.
  StGrid.resize(n + 1, 8);
  StGrid.fixedCols = 1;
  const QString d = doneGrid();
  const QString head[] = {QString(), QStringLiteral("Наименование"), QStringLiteral("Заказ(кол-во)"),
                          QStringLiteral("Заказ(сумма)"), d + QStringLiteral("(кол-во)"), d + QStringLiteral("(сумма)"),
                          QStringLiteral("Разница(кол-во) "), QStringLiteral("Разница(сумма)")};
  for (int c = 0; c < 8; ++c) {
    StGrid.cell(c, 0) = head[c];
    StGrid.setWidth(c, c == 0 ? 20 : c == 1 ? 250 : 70);
  }
  int row = 0;
  for (const auto& rp : StGRep) {
    if (!shown(*rp)) continue;
    const Prihod_2& r = rp->tl;
    ++row;
    StGrid.cell(1, row) = TrimStrMode(r.name(), 5);
    StGrid.cell(2, row) = repZItogK12(r.kol());
    StGrid.cell(3, row) = FmtNumDash(12, 2, r.czg());
    StGrid.cell(4, row) = repZItogK12(r.kmp());
    StGrid.cell(5, row) = FmtNumDash(12, 2, r.sum());
    StGrid.cell(6, row) = repZItogK12(r.kol() - r.kmp());
    StGrid.cell(7, row) = FmtNumDash(12, 2, r.czg() - r.sum());
  }
  // Only the shown rows stay.
  StGrid.rows = row + 1;
  // A row takes eight cells, so with 2 of 5 rows shown the first 24 texts are kept. The row count
  // and the texts must be cut to match.
  StGrid.texts = StGrid.texts.mid(0, (row + 1) * 8);
  StGrid.fixedRows = row > 0 ? 1 : 0;
}

// One pass over the sales invoices fills both sides. orderTaken does not fit here, because it
// would refuse an invoice that carries f1 without f4.
void TRepZakSaleIt::collect() {
  const TParamRec& p = ParamRec();
  const FileTable& ft = fileTable();
  if (progress) progress(1, 0);
  const KlCondOnce klPasses(p.k, p.k_set);
  forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& z, auto lines) {
    if (z.n() < 1 || !z.f2() || !(z.f1() || z.f4())) return;
    if (!klPasses(z.kod())) return;
    const int32_t d = DMYToPackDate(z.d(), z.m(), z.g());
    if (!(datb <= d && d < date)) return;
    for (const Prihod_2& t : lines()) {
      if (!lineCounts(t)) continue;
      TNkElem& r = rowOf(t, true);
      const long double v = static_cast<long double>(t.kol()) * t.czg();
      // The two flags are tested separately: an invoice of 5 pieces with both adds 5 to ordered
      // and 5 to shipped, a difference of 0. With f1 alone it adds only to shipped, and the
      // difference goes negative. Both sides are valued at czg.
      if (z.f1()) {
        r.tl.setKmp(r.tl.kmp() + t.kol());
        r.tl.setSum(r.tl.sum() + v);
      }
      if (z.f4()) {
        r.tl.setKol(r.tl.kol() + t.kol());
        r.tl.setCzg(r.tl.czg() + v);
      }
    }
  });
}

// Orders are read first and receipts are then added to the same rows. Goods received without an
// order get a row of their own with an ordered quantity of 0.
void TRepZakPr::collect() {
  readOrders(true);
  if (progress) progress(2, 0);
  const FileTable& ft = fileTable();
  // Receipts of any supplier count: the client condition is the buyers'.
  forEachDocument<Prihod_1>(ft.pz_a.path, ft.pt_a.path, [&](const Prihod_1& z, auto lines) {
    if (z.n() < 1 || !z.f2() || !z.f1()) return;
    const int32_t d = DMYToPackDate(z.d(), z.m(), z.g());
    if (!(datb <= d && d < date)) return;
    for (const Prihod_2& t : lines()) {
      if (!lineCounts(t)) continue;
      TNkElem& r = rowOf(t, true);
      r.tl.setKmp(r.tl.kmp() + t.kol());
      // Receipts are valued at cen, orders at czg, so money can differ where quantities agree: 10
      // ordered at 15 and 10 received at 12 leave 0 pieces but 30 in money.
      r.tl.setSum(r.tl.sum() + static_cast<long double>(t.kol()) * t.cen());
    }
  });
}

}  // namespace lmw::reports
