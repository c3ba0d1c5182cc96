/*
 * Builds a balance sheet by code: opening balance, incoming and outgoing turnover, closing
 * balance. Work sets the dates and loads the opening debts, then RunWorkFile or RunWorkSQL turns
 * each document into a post from a giving to a taking code. post picks the figure by date and
 * addOne adds it to the row that row() finds or makes. Clear filters and sorts the rows, after
 * which the text and the grid are made from them before Work empties StGRep. index_ holds
 * positions in StGRep, so it serves only until Clear reorders the rows.
 */
#include "reports/turnover/ObSum.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/InitOst.h"
#include "clients/KlientDir.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "db/dm/Docs.h"
#include "db/dm/Money.h"
#include "db/dm/Reports.h"
#include "db/QueryWalk.h"
#include "model/clients/KlientLookup.h"
#include "model/RowHelpers.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/RepStorage.h"
#include "service/InitBaz.h"
#include "shell/operators/OperRights.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"

namespace lmw::reports {

namespace {

// The length counts both plus signs, so the frame has 95 dashes between them.
constexpr int kFrame = 97;

QString obSumFrame() { return QLatin1Char('+') + QString(kFrame - 2, QLatin1Char('-')) + QLatin1Char('+'); }
QString obSumN12(double v) { return QString::asprintf("%12.2f", v); }

// A document counts only with a positive number and both flags set; the readers of the file store
// test this before they ask for its lines.
template <class Head>
bool posted(const Head& z) {
  return z.n() > 0 && z.f1() && z.f2();
}

// The purchase (or sale) value of a document's lines with their containers.
double linesValue(const std::vector<Prihod_2>& lines, bool sale) {
  const auto& b = globals().BoxKinds;
  long double v = 0;
  // Containers are added at the same price for purchase and sale: 10 units at 5.00 with 2 boxes at
  // 3.00 make 56.00. The sum runs in long double and goes through R48 once, at the end.
  for (const Prihod_2& t : lines)
    v += static_cast<long double>(t.kol()) * (sale ? t.czg() : t.cz()) + t.box1() * b[0].Price +
         t.box2() * b[1].Price + t.box3() * b[2].Price;
  return R48(v);
}

}  // namespace

// Rows of one GrCode must end up side by side, because Print and PrintGr detect a new group by
// comparing neighbours. Names are compared as CP1251 bytes, so a capital Ё sorts before А.
bool TObSum::StGRepCompXE(const TRecObSum& a, const TRecObSum& b) {
  if (a.GrCode != b.GrCode) return a.GrCode < b.GrCode;
  return cp::toCp1251(a.Name) < cp::toCp1251(b.Name);
}

TRecObSum& TObSum::row(int32_t code) {
  // The rows are found through an index by code and put in order once,
  // before the output: a search per posting would be slow over thousands of
  // clients.
  auto [it, fresh] = index_.emplace(code, StGRep.size());
  if (fresh) StGRep.push_back(TRecObSum::CreateNew(code, 0, 0));
  return StGRep[it->second];
}

void TObSum::addOne(int32_t code, double TRecObSum::*f, double v) {
  TRecObSum& r = row(code);
  r.*f = R48(static_cast<long double>(r.*f) + v);
  // In the single-group view a client's value also goes to the row of its parent group, one level
  // up. Doing this in the views that total several groups would count the value twice. r must not
  // be used after row(parent), which may move the vector.
  if (ComBoxVid == VidGroup && code > 1000) {
    const int32_t parent = GrupOfKl(code);
    if (parent > 1000) {
      TRecObSum& p = row(parent);
      p.*f = R48(static_cast<long double>(p.*f) + v);
    }
  }
}

void TObSum::post(TDateTime d, int32_t giving, int32_t taking, double v) { post(d, giving, taking, v, v); }

// The end date is exclusive. With datb 1 March and date 1 April, a document of 28 February changes
// the opening balances, one of 31 March the turnovers, and one of 1 April nothing. Before the
// period the giving side is subtracted and the taking side added, so OstB holds the net balance;
// within it both sides are added as positive turnovers.
void TObSum::post(TDateTime d, int32_t giving, int32_t taking, double vGive, double vTake) {
  if (d < datb) {
    addOne(giving, &TRecObSum::OstB, -vGive);
    addOne(taking, &TRecObSum::OstB, vTake);
  } else if (d < date) {
    addOne(giving, &TRecObSum::SumOut, vGive);
    addOne(taking, &TRecObSum::SumIn, vTake);
  }
}

void TObSum::openingStock() {
  // The opening sums are calculated before GetInitSumZKS is asked for them. Without the
  // purchase-price right zero is added, so the accounts show no opening stock value.
  CalcInitSumKS();
  for (int32_t h = 0; h <= 100; ++h) {
    TRecObSum& r = row(h);
    r.OstB = R48(static_cast<long double>(r.OstB) + (purchase_ ? GetInitSumZKS(h) : 0));
  }
}

void TObSum::openingDebts() {
  const std::vector<TInitOstElem>& list = LoadInitOstList(true, SelOrg);
  // Debts go through addOne, so in the single-group view they reach the parent group too. The list
  // is held by reference and must be read before it is freed.
  for (const TInitOstElem& e : list) addOne(e.Rec.Kod(), &TRecObSum::OstB, e.Rec.SumOstR());
  FreeInitOstList();
}

void TObSum::Work() {
  const TParamRec& p = ParamRec();
  datb = EncodeDateSafe(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb));
  date = EncodeDateSafe(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge));
  Start = fromQDateTime(sys::clock().now());
  // The right is read once per run; without it the purchase values are posted as 0.
  purchase_ = shell::CurrentOperDopRight(31);
  sql_ = false;
  StGRep.clear();
  groups_.clear();
  index_.clear();
  StGRep.reserve(2048);
  // Codes 0 to 100 get their rows first, so they exist even without a posting; Clear drops those
  // left at zero.
  for (int32_t h = 0; h <= 100; ++h) row(h);
  try {
    openingDebts();
    repStorage().RunTwin([&] { RunWorkFile(); },
                         [&] {
                           // Set only on the database path; fillGrid reads it later to add the two
                           // tax-number columns.
                           sql_ = true;
                           RunWorkSQL();
                         });
    Clear();
    // PrintGr fills the grid from its group sums itself, while the other views need VideoGrid,
    // which must run before StGRep is emptied below.
    if (ComBoxVid == VidGroupTotals) {
      PrintGr();
    } else {
      Print();
      VideoGrid();
    }
  } catch (...) {
    // Rows of a failed run are dropped before the error goes on, so no half-posted figures stay
    // behind.
    StGRep.clear();
    index_.clear();
    throw;
  }
  StGRep.clear();
}

void TObSum::RunWorkFile() {
  // The guards give the lock and the copy back, also when a read fails.
  RepCopySwitch copy;
  // The copy is chosen before the lock is taken. On the way out the guards are destroyed in
  // reverse order, so the lock is released first.
  copy.UseCopy();
  FlatStoreLocker lock(FlatLockRead);
  openingStock();
  const FileTable& ft = fileTable();
  auto orgOk = [this](int32_t org) { return SelOrg == 1000 || SelOrg == org; };
  auto dateOf = [](const auto& z) { return EncodeDateSafe(z.d(), z.m(), z.g()); };
  if (progress) progress(1, 0);
  forEachDocument<Prihod_1>(ft.pz_a.path, ft.pt_a.path, [&](const Prihod_1& z, auto lines) {
    if (!posted(z) || !orgOk(z.org_code())) return;
    // Goods come from supplier k_p to account h at purchase value. Without the right, lines() is
    // not even called.
    post(dateOf(z), z.k_p(), z.h(), purchase_ ? linesValue(lines(), false) : 0);
  });
  if (progress) progress(2, 0);
  forEachDocument<Vdok_1>(ft.vz_a.path, ft.vt_a.path, [&](const Vdok_1& z, auto lines) {
    // A move within one account would raise its incoming and outgoing turnover by the same sum
    // without changing the balance, so it is skipped.
    if (!posted(z) || z.hi() == z.hp()) return;
    post(dateOf(z), z.hi(), z.hp(), purchase_ ? linesValue(lines(), false) : 0);
  });
  if (progress) progress(3, 0);
  forEachDocument<Work_1>(ft.wz_a.path, ft.wt_a.path, [&](const Work_1& z, auto lines) {
    if (!posted(z) || z.hi() == z.hp()) return;
    post(dateOf(z), z.hi(), z.hp(), purchase_ ? linesValue(lines(), false) : 0);
  });
  if (progress) progress(4, 0);
  forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& z, auto lines) {
    if (!posted(z) || !orgOk(z.org_code())) return;
    const std::vector<Prihod_2>& l = lines();
    // The two sides get different values: goods bought for 80 and sold for 100 leave account h as
    // 80, and the client kod takes 100.
    post(dateOf(z), z.h(), z.kod(), purchase_ ? linesValue(l, false) : 0, linesValue(l, true));
  });
  if (progress) progress(5, 0);
  forEachDocument<Prihod_1>(ft.az_a.path, ft.at_a.path, [&](const Prihod_1& z, auto lines) {
    if (!posted(z)) return;
    const std::vector<Prihod_2>& l = lines();
    // Only the difference between the two valuations is posted: lines worth 100 at sale and 80 at
    // purchase price post 20 from k_p to h.
    post(dateOf(z), z.k_p(), z.h(), linesValue(l, true) - (purchase_ ? linesValue(l, false) : 0));
  });
  if (progress) progress(6, 0);
  TypedFile<TAccountRec> money(ft.balans);
  money.open();
  const qint64 n = money.count();
  for (qint64 i = 0; i < n; ++i) {
    const TAccountRec b = money.read(i);
    // Records numbered below 1 are passed over. Money moves at its full sum from KodI to KodP and
    // does not depend on the purchase-price right.
    if (b.n() < 1 || !orgOk(b.org_code())) continue;
    post(dateOf(b), b.KodI(), b.KodP(), b.Sum());
  }
  money.close();
}

void TObSum::RunWorkSQL() {
  openingStock();
  auto& dm = DataModReports();
  auto dateOf = [](const auto& z) { return EncodeDateSafe(z.d(), z.m(), z.g()); };
  if (progress) progress(1, 10);
  // The query starts at 0 and not at datb, because post needs the earlier documents for the
  // opening balances. The organisation goes in as a query argument, so the callbacks do not test
  // it.
  forEachRow(dm.SelectRepPrhSum(0, date, -1, SelOrg, -1, -1), nullptr, [&](const fb::Query& q) {
    const Prihod_1 z = TDmDocs::FieldsToZagPrh(q);
    post(dateOf(z), z.k_p(), z.h(), purchase_ ? TDmDocs::FieldsToCz(q) : 0);
  });
  if (progress) progress(2, 20);
  forEachRow(dm.SelectRepVnkSumNoBuf(0, date, -1, SelOrg, -1, -1), nullptr, [&](const fb::Query& q) {
    const Vdok_1 z = TDmDocs::FieldsToZagVnk(q);
    if (z.hi() == z.hp()) return;
    post(dateOf(z), z.hi(), z.hp(), purchase_ ? TDmDocs::FieldsToCz(q) : 0);
  });
  if (progress) progress(3, 30);
  forEachRow(dm.SelectRepNklSumNoBuf(0, date, -1, SelOrg, -1, -1), nullptr, [&](const fb::Query& q) {
    const Naklad_1 z = TDmDocs::FieldsToZagNkl(q);
    // Cost and sale value arrive ready from the query row; as in the file store, the account loses
    // the first and the client takes the second.
    post(dateOf(z), z.h(), z.kod(), purchase_ ? TDmDocs::FieldsToCz(q) : 0, TDmDocs::FieldsToCzg(q));
  });
  if (progress) progress(4, 40);
  forEachRow(dm.SelectRepRePrSum(0, date, -1, SelOrg, -1, -1), nullptr, [&](const fb::Query& q) {
    const Prihod_1 z = TDmDocs::FieldsToZagPrh(q);
    post(dateOf(z), z.k_p(), z.h(), TDmDocs::FieldsToCzg(q) - (purchase_ ? TDmDocs::FieldsToCz(q) : 0));
  });
  if (progress) progress(5, 50);
  forEachRow(dm.SelectRepBalansNoBuf(0, date, SelOrg, -1, -1), nullptr, [&](const fb::Query& q) {
    TAccountRec b;
    TDmMoney::FieldsToBalans(q, b);
    post(dateOf(b), b.KodI(), b.KodP(), b.Sum());
  });
}

void TObSum::Clear() {
  std::vector<TRecObSum> kept;
  kept.reserve(StGRep.size());
  for (TRecObSum& r : StGRep) {
    // The tolerance drops rows whose postings cancelled out but left a tiny remainder, such as
    // 0.00003. All three figures must be that small: equal incoming and outgoing turnover keeps
    // the row.
    if (std::fabs(r.OstB) <= 0.0001 && std::fabs(r.SumIn) <= 0.0001 && std::fabs(r.SumOut) <= 0.0001) continue;
    if (!SetGrK.isEmpty() && !TestKSGrupInList(r.Code, SetGrK)) continue;
    kept.push_back(std::move(r));
  }
  // The stable sort keeps equal rows in the order they were made. Positions change here, so the
  // index is emptied and no posting may follow.
  std::stable_sort(kept.begin(), kept.end(), StGRepCompXE);
  StGRep = std::move(kept);
  index_.clear();
}

// Text and grid share this test, so they list the same rows. The view of group totals takes every
// row with a figure.
bool TObSum::shown(const TRecObSum& r) const {
  if (r.OstB == 0 && r.SumIn == 0 && r.SumOut == 0) return false;
  if (ComBoxVid == VidAccounts) return r.GrCode == -2;
  if (ComBoxVid == VidGroup) return r.GrCode == SelCode;
  return true;
}

QStringList TObSum::heading() const {
  const TParamRec& p = ParamRec();
  QStringList out;
  out << LogStampOperator(Start) << QString();
  out << QStringLiteral(" Оборотно-сальдовая ведомость за период с ") +
             DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) + QStringLiteral(" по ") +
             DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.');
  out << QStringLiteral(" организация ") + OrgText << QString();
  out << obSumFrame();
  // The widths 8, 40 and four times 12 match the rows of Print, where a 7-character code and a
  // blank make up the first 8.
  out << QStringLiteral("Код   ").rightJustified(8) + QStringLiteral("Наименование       ").rightJustified(40) +
             QStringLiteral("Нач.ост.").rightJustified(12) + QStringLiteral("Приход").rightJustified(12) +
             QStringLiteral("Расход").rightJustified(12) + QStringLiteral("Кон.ост.").rightJustified(12);
  out << obSumFrame();
  return out;
}

static void writeLines(const QString& path, const QStringList& lines) {
  TextReportFile& f = RepTextFile();
  f.assign(path);
  try {
    f.rewrite();
    for (const QString& l : lines) f.writeLine(l);
    f.close();
  } catch (...) {
    // The file object is shared by reference, so it is closed on failure too before the error is
    // passed on.
    f.close();
    throw;
  }
}

void TObSum::Print() {
  PrintFN = QStringLiteral("obsum-") + ComponentName + QStringLiteral(".txt");
  QStringList out = heading();
  double g1 = 0, g2 = 0, g3 = 0;
  int32_t lastGr = -2;
  bool any = false;
  auto subtotal = [&](int32_t gr) {
    out << obSumFrame();
    // The 10 characters of the caption and 38 of the name fill the 48 that code and name take in a
    // row, so the sums stand under their columns. Closing is opening plus incoming minus outgoing:
    // 100 + 50 - 30 = 120.
    out << QStringLiteral(" Итого :  ") + NameKl(gr, false).leftJustified(38, QLatin1Char(' '), true) + obSumN12(g1) +
               obSumN12(g2) + obSumN12(g3) + obSumN12(R48(static_cast<long double>(g1) + g2 - g3));
    out << obSumFrame();
    g1 = g2 = g3 = 0;
  };
  for (const TRecObSum& r : StGRep) {
    if (!shown(r)) continue;
    // The flag any prevents a subtotal before the first row. The last group gets its subtotal
    // after the loop, which also prints one line of zeros when no row is shown.
    if (any && r.GrCode != lastGr) subtotal(lastGr);
    any = true;
    lastGr = r.GrCode;
    out << QString::number(r.Code).rightJustified(7) + QLatin1Char(' ') +
               r.Name.leftJustified(40, QLatin1Char(' '), true) + obSumN12(r.OstB) + obSumN12(r.SumIn) + obSumN12(r.SumOut) +
               obSumN12(r.OstE());
    g1 = R48(static_cast<long double>(g1) + r.OstB);
    g2 = R48(static_cast<long double>(g2) + r.SumIn);
    g3 = R48(static_cast<long double>(g3) + r.SumOut);
  }
  subtotal(lastGr);
  out << QString();
  writeLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
  MemoPrint = out;
}

void TObSum::PrintGr() {
  PrintFN = QStringLiteral("obsum-") + ComponentName + QStringLiteral(".txt");
  QStringList out = heading();
  groups_.clear();
  for (const TRecObSum& r : StGRep) {
    if (!shown(r)) continue;
    // Comparing with the last group alone is enough because Clear sorted the rows by GrCode.
    if (groups_.empty() || groups_.back().gr != r.GrCode) groups_.push_back({r.GrCode, 0, 0, 0});
    GroupLine& g = groups_.back();
    g.ostB = R48(static_cast<long double>(g.ostB) + r.OstB);
    g.in = R48(static_cast<long double>(g.in) + r.SumIn);
    g.out = R48(static_cast<long double>(g.out) + r.SumOut);
  }
  for (const GroupLine& g : groups_)
    out << NameKl(g.gr, false).leftJustified(48, QLatin1Char(' '), true) + obSumN12(g.ostB) + obSumN12(g.in) + obSumN12(g.out) +
               obSumN12(R48(static_cast<long double>(g.ostB) + g.in - g.out));
  out << obSumFrame() << QString();
  writeLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
  MemoPrint = out;
  // The grid of this view: one row per group.
  std::vector<TRecObSum> lines;
  for (const GroupLine& g : groups_) {
    TRecObSum r;
    r.Code = g.gr;
    r.Name = NameKl(g.gr, false);
    r.OstB = g.ostB, r.SumIn = g.in, r.SumOut = g.out;
    lines.push_back(std::move(r));
  }
  std::vector<const TRecObSum*> rows;
  // Pointers are taken only after lines is complete, since a later push_back could move its
  // elements.
  for (const TRecObSum& r : lines) rows.push_back(&r);
  fillGrid(rows);
}

void TObSum::VideoGrid() {
  std::vector<const TRecObSum*> rows;
  for (const TRecObSum& r : StGRep)
    if (shown(r)) rows.push_back(&r);
  fillGrid(rows);
}

void TObSum::fillGrid(const std::vector<const TRecObSum*>& rows) {
  StGrid.clear();
  const bool inn = sql_;
  // One more row than the data for the header. Without tax numbers only the first 7 entries of
  // heads and widths are used, so the optional columns must stay at the end of both arrays.
  StGrid.resize(int(rows.size()) + 1, inn ? 9 : 7);
  StGrid.fixedRows = 1;
  const char* heads[] = {"N", "Код", "Наименование", "Нач.ост.", "Приход", "Расход", "Кон.ост.", "ИНН/КПП", "ИНН"};
  const int widths[] = {50, 50, 250, 70, 70, 70, 70, 110, 110};
  for (int c = 0; c < StGrid.cols; ++c) {
    StGrid.cell(c, 0) = QString::fromUtf8(heads[c]);
    StGrid.widthsPx.push_back(widths[c]);
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    const TRecObSum& x = *rows[i];
    const int r = int(i) + 1;
    StGrid.cell(0, r) = QString::number(r);
    StGrid.cell(1, r) = QString::number(x.Code);
    StGrid.cell(2, r) = x.Name.trimmed();
    StGrid.cell(3, r) = FmtNumDash(12, 2, x.OstB);
    StGrid.cell(4, r) = FmtNumDash(12, 2, x.SumIn);
    StGrid.cell(5, r) = FmtNumDash(12, 2, x.SumOut);
    StGrid.cell(6, r) = FmtNumDash(12, 2, x.OstE());
    if (inn) {
      QString innOnly;
      // This call also fills innOnly for the next cell, so the two lines must keep their order.
      StGrid.cell(7, r) = InnKppKSCut(x.Code, QStringLiteral("\\"), innOnly, 255);
      StGrid.cell(8, r) = innOnly;
    }
  }
}

}  // namespace lmw::reports
