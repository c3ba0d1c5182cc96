/*
 * Builds a turnover report by goods code for a supplier and a period, as a text file and a grid.
 * Work fills StGRep under a read lock: SetOst lays down the stored balances, then the passes over
 * receipts, issues and repricings hand their lines to SetData, which adds them to the row of their
 * code. Clear drops rows without movement, and AddNil can add the supplier's remaining cards.
 * Print and VideoGrid read the finished rows, which Work discards afterwards. StGRep owns the rows
 * and index_ points into them, so the two must change together.
 */
#include "reports/stock/RepPstK.h"

#include <algorithm>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/Packs.h"
#include "base/SmallProcs.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "model/clients/KlientLookup.h"
#include "model/RowHelpers.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "service/InitBaz.h"
#include "shell/operators/OperRights.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

namespace {

// Closes the balances on every way out of SetOst, an exception included.
struct InitBazCloser {
  ~InitBazCloser() { CloseInitBaz(); }
};

// The sum is formed in long double and goes through R48 after every addition, not once at the end.
void repPstKAdd(double& f, long double v) { f = R48(f + v); }

QString kol10(double v) { return FmtKolZero(10, KolDigits2(v), QStringLiteral("- "), v); }

}  // namespace

TRepPstK::TRepPstK() = default;
TRepPstK::~TRepPstK() = default;

// The pointer is borrowed from StGRep. It survives later inserts, because the vector moves the
// unique_ptr and not the row, but not a clearing of StGRep.
TRepObVed* TRepPstK::Find(double nn) const {
  // Every row of a code is its first: codes are never doubled.
  auto it = index_.find(nn);
  return it == index_.end() ? nullptr : it->second;
}

// Keeps rows in the byte order of their Windows-1251 names; a row with an equal name goes after
// those already there. The caller checks Find first, since emplace would keep the old index entry
// while the vector took a second row.
void TRepPstK::insert(std::unique_ptr<TRepObVed> r) {
  // Must precede the move below, which leaves r null.
  index_.emplace(r->nn, r.get());
  const QByteArray key = cp::toCp1251(r->name);
  auto at = std::upper_bound(StGRep.begin(), StGRep.end(), key,
                             [](const QByteArray& k, const auto& x) { return k < cp::toCp1251(x->name); });
  StGRep.insert(at, std::move(r));
}

void TRepPstK::Work() {
  // Cleared here as well as at the end: an exception during the last run skips the clearing there.
  StGRep.clear();
  index_.clear();
  TParamRec& p = ParamRec();
  SetRepAccount(p, -1, {});
  Kl = p.k;
  purchase_ = shell::CurrentOperDopRight(31);
  {
    // Declared before the lock, so the lock is released first when the block ends. The print then
    // runs without it, from the rows in memory.
    RepCopySwitch copy;
    copy.UseCopy();
    FlatStoreLocker lock(FlatLockRead);
    datb = EncodeDateSafe(p.db, p.mb, p.gb);
    date = EncodeDateSafe(p.de, p.me, p.ge);
    d0_ = 0;  // the report bases keep no optimised data
    SetOst();
    SetPr();
    SetNk();
    SetRePr();
    Clear();
    if (CBoxNil2) AddNil();
  }
  Print();
  StGRep.clear();
  index_.clear();
}

void TRepPstK::SetOst() {
  OpenInitBaz(d0_);
  InitBazCloser closer;
  TInitBazCollect& c = *CurInitBaz();
  const int n = c.Count();
  for (int i = 0; i < n; ++i) {
    if (progress && i % 256 == 0) progress(1, i * 100 / n);
    Baz b;
    c.InitBzRec(i, b);
    // A code can stand on several cards. The balance is read by code, so the first card takes it
    // and the others are skipped.
    if (Find(b.model())) continue;
    auto r = std::make_unique<TRepObVed>(TRepObVed::Create02(b));
    double k = 0, z = 0, u = 0;
    c.ReadKolSum(Kl, -1, b.model(), k, z, u);
    r->ok = k;
    r->ozs = z;
    insert(std::move(r));
  }
}

// Walks one kind of document and gives its lines to SetData with B for the kind and A for the
// effect, chosen by date. The period includes datb and excludes date: from the 1st to the 10th, a
// document of the 1st gets inPeriod, one of the 9th too, one of the 10th is left out, and anything
// earlier gets before.
template <class Head>
void TRepPstK::pass(const QString& zf, const QString& tf, int stage, int B, int inPeriod, int before) {
  if (progress) progress(stage, 0);
  forEachDocument<Head>(zf, tf, [&](const Head& z, auto lines) {
    if (z.n() <= 0 || !z.f1() || !z.f2()) return;
    datt = EncodeDateSafe(z.d(), z.m(), z.g());
    // Work sets d0_ to 0, which turns this limit off, so all earlier documents count towards the
    // opening stock.
    if (d0_ != 0 && datt < d0_) return;
    int A = 0;
    if (datb <= datt && datt < date)
      A = inPeriod;
    else if (datt < datb)
      A = before;
    else
      return;
    for (const Prihod_2& t : lines()) SetData(t, A, B);
  });
}

void TRepPstK::SetPr() { pass<Prihod_1>(fileTable().pz_a.path, fileTable().pt_a.path, 2, 1, 1, 2); }
void TRepPstK::SetNk() { pass<Naklad_1>(fileTable().nz_a.path, fileTable().nt_a.path, 5, 3, -1, -2); }
void TRepPstK::SetRePr() { pass<Prihod_1>(fileTable().az_a.path, fileTable().at_a.path, 6, 4, 3, 4); }

// Adds one line to its row, creating the row if the code is new. A is 1 or 2 for receipts, -1 or
// -2 for issues, 3 or 4 for repricings; the first of each pair is inside the period, the second
// before it and goes into the opening figures. Kl of -1 takes the lines of all suppliers.
void TRepPstK::SetData(const Prihod_2& zt, int A, int B) {
  if (Kl != -1 && zt.pst() != Kl) return;
  TRepObVed* found = Find(zt.nn());
  if (!found) {
    insert(std::make_unique<TRepObVed>(TRepObVed::Create01(zt)));
    found = Find(zt.nn());
  }
  TRepObVed& r = *found;
  const long double kol = zt.kol();
  long double Z = 0, X = 0;
  // Without purchase_ both Z and X stay 0, so documents change quantities but no sums.
  if ((B == 1 || B == 3) && purchase_) Z = kol * zt.cz();
  // The change in value from repricing: kol 10, cz 5 and czg 6 give X = 10.
  if (B == 4 && purchase_) X = kol * (static_cast<long double>(zt.czg()) - zt.cz());
  // Only issue lines set mip, and a zero or negative kmp keeps the earlier value.
  auto units = [&] {
    if (zt.kmp() > 0) r.mip = zt.kmp();
  };
  switch (A) {
    case 1:
      repPstKAdd(r.pk, kol), repPstKAdd(r.pzs, Z), repPstKAdd(r.dzs, X);
      r.name = zt.name().left(120);
      // The last line walked wins, whatever its own date.
      r.dat_real = zt.dat_real();
      break;
    case -1:
      repPstKAdd(r.rk, kol), repPstKAdd(r.rzs, Z), repPstKAdd(r.dzs, X);
      units();
      r.dat_real = zt.dat_real();
      break;
    case 2:
      repPstKAdd(r.ok, kol), repPstKAdd(r.ozs, Z + X);
      r.name = zt.name().left(120);
      r.dat_real = zt.dat_real();
      break;
    case -2:
      // An earlier issue lowers the opening stock: 20 less an issue of 5 leaves 15.
      repPstKAdd(r.ok, -kol), repPstKAdd(r.ozs, -Z), repPstKAdd(r.ozs, X);
      units();
      r.dat_real = zt.dat_real();
      break;
    // Repricing moves no goods, so quantities, name and date stay as they are.
    case 3: repPstKAdd(r.dzs, X); break;
    case 4: repPstKAdd(r.ozs, X); break;
    default: break;
  }
}

// Rebuilds StGRep from the rows worth showing. Inserting them anew also puts them in order by
// their final names, as SetData replaces names without moving rows.
void TRepPstK::Clear() {
  std::vector<std::unique_ptr<TRepObVed>> temp = std::move(StGRep);
  StGRep.clear();
  index_.clear();
  auto moving = [](const TRepObVed& r) {
    // The absolute value keeps negative balances, while remainders up to 0.0001 count as nothing.
    for (double v : {r.pk, r.pzs, r.rk, r.rzs, r.ok, r.ozs})
      if (std::fabs(v) > 0.0001) return true;
    return false;
  };
  for (auto it = temp.rbegin(); it != temp.rend(); ++it)
    if (moving(**it)) insert(std::move(*it));
  if (CBoxNil)
    for (auto it = temp.rbegin(); it != temp.rend(); ++it) {
      // Rows taken by the first loop are null in temp by now.
      if (!*it) continue;
      if ((*it)->ps != Kl) continue;
      if (!Find((*it)->nn)) insert(std::move(*it));
    }
  if (progress) progress(7, 100);
}

// Runs after Clear, so its movement test is not applied to the cards added here.
void TRepPstK::AddNil() {
  forEachStock(fileTable().baza.path, fileTable().b_kcc.path, [&](const Baz& b, int, const Kcc&) {
    if (b.ps() == Kl && !Find(b.model())) insert(std::make_unique<TRepObVed>(TRepObVed::Create02(b)));
    return false;  // one visit per card
  });
}

void TRepPstK::Print01(QStringList& out) {
  out << QString();
  QString h1 = QStringLiteral("Код  ").rightJustified(6) + QStringLiteral("Наименование      ").rightJustified(34);
  for (const char* c : {"Нач.ост.", "Приход", "Расход", "Расход", "МП", "Кон.ост.", "Кон.ост.", "Дата"})
    h1 += QString::fromUtf8(c).rightJustified(10);
  QString h2(40, QLatin1Char(' '));
  for (const char* c : {"кол-во", "кол-во", "кол-во", "  МП  ", "", "кол-во", "  МП  ", "реал."})
    h2 += QString::fromUtf8(c).rightJustified(10);
  out << h1 << h2 << QString();
  long double to = 0, tp = 0, tr = 0, tc = 0;
  int i = 0;
  const int n = int(StGRep.size());
  for (auto& rp : StGRep) {
    TRepObVed& r = *rp;
    if (progress && i++ % 256 == 0) progress(8, i * 100 / std::max(n, 1));
    if (r.mip == 0) r.mip = 1;
    const double close = R48(static_cast<long double>(r.ok) + r.pk - r.rk);
    // The code takes 7 characters and the name, padded with underscores, 33: together the 40 that
    // the headings and the totals line leave before the first figure.
    out << QString::asprintf("%6.6d ", TruncInt32(r.nn)) + (r.name + QString(120, QLatin1Char('_'))).left(33) +
               kol10(r.ok) + kol10(r.pk) + kol10(r.rk) + KolToStrBoxSl(r.rk, r.mip).rightJustified(10) +
               FmtKolZero(10, 1, QStringLiteral("- "), r.mip) + kol10(close) +
               KolToStrBoxSl(close, r.mip).rightJustified(10) + QStringLiteral("   ") + DateToShortStr(r.dat_real);
    to += r.ok, tp += r.pk, tr += r.rk, tc += close;
  }
  auto sum10 = [](long double v) {
    const double d = R48(v);
    return QString::asprintf("%10.*f", int(KolDigits2(d)), d);
  };
  out << QString();
  // The 20 blanks pass over the two МП columns, which have no total.
  out << QString(40, QLatin1Char(' ')) + sum10(to) + sum10(tp) + sum10(tr) + QString(20, QLatin1Char(' ')) + sum10(tc);
  out << QString();
}

void TRepPstK::Print() {
  const TParamRec& p = ParamRec();
  PrintFN = QStringLiteral("rep_pst-") + ComponentName + QStringLiteral(".txt");
  const KlientSource* ks = klientSource();
  QStringList out;
  out << LogStampOperator(0) << QString();
  out << QStringLiteral(" Продажи о остатки по поставщику ") + (ks ? ks->NameKS(Kl) : QString()) + QLatin1Char('/') +
             QString::number(Kl) + QLatin1Char('/') + QStringLiteral(" с ") +
             DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) + QStringLiteral(" по ") +
             DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.');
  out << QString();
  Print01(out);
  out << QString();
  TextReportFile& f = RepTextFile();
  f.assign(globals().DirTemp + QLatin1Char('/') + PrintFN);
  try {
    f.rewrite();
    // The notice goes into the file only; MemoPrint gets just the lines of out.
    if (globals().FlagUseFastOpt) WriteNoticePst(0);
    for (const QString& l : out) f.writeLine(l);
    f.close();
  } catch (...) {
    // The file is closed before the exception goes on, and MemoPrint and the grid keep their
    // former contents.
    f.close();
    throw;
  }
  MemoPrint = out;
  VideoGrid();
}

// Row 0 holds the headings, so row i of StGRep lands in grid row i + 1.
void TRepPstK::VideoGrid() {
  StGrid.clear();
  const int n = int(StGRep.size());
  StGrid.resize(n + 1, 11);
  StGrid.fixedRows = 1;
  const char* head[] = {"Код",           "Наименование",  "Нач.ост.кол-во", "Нач.ост.сумма",    "Приход кол-во", "Приход сумма",
                        "Расход кол-во", "Расход сумма", "Переоценка сумма", "Кон.ост.кол-во", "Кон.ост.сумма"};
  for (int c = 0; c < 11; ++c) {
    StGrid.cell(c, 0) = QString::fromUtf8(head[c]);
    StGrid.widthsPx.push_back(c == 0 ? 40 : c == 1 ? 150 : 55);
  }
  auto k12 = [](double v) { return FmtKolZero(12, KolDigits2(v), QStringLiteral("- "), v); };
  auto k10 = [](double v) { return FmtKolZero(10, KolDigits2(v), QStringLiteral("- "), v); };
  auto s11 = [](double v) { return FmtNumDash(11, 2, v); };
  for (int i = 0; i < n; ++i) {
    const TRepObVed& r = *StGRep[size_t(i)];
    const int row = i + 1;
    StGrid.cell(0, row) = QString::asprintf("%5.5d ", TruncInt32(r.nn));
    StGrid.cell(1, row) = r.name + QLatin1Char(' ');
    StGrid.cell(2, row) = k12(r.ok);
    StGrid.cell(3, row) = s11(r.ozs);
    StGrid.cell(4, row) = k12(r.pk);
    StGrid.cell(5, row) = s11(r.pzs);
    StGrid.cell(6, row) = k10(r.rk);
    StGrid.cell(7, row) = s11(r.rzs);
    StGrid.cell(8, row) = s11(r.dzs);
    StGrid.cell(9, row) = k10(r.ok + r.pk - r.rk);
    // Closing sum: 100 opening + 50 received - 30 issued + 5 repriced = 125.
    StGrid.cell(10, row) = s11(r.ozs + r.pzs - r.rzs + r.dzs);
  }
}

}  // namespace lmw::reports
