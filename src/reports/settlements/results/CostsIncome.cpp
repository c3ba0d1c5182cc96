/*
 * Adds up and prints two text reports: costs by directory code within a group, and payments out of
 * the firm's accounts by manager and cell. Each Work sets the period, lets the storage reader feed
 * records in, sorts Rows and calls Print. The file and SQL readers pass their amounts through the
 * same Add or Post, so the rules there serve both stores. The order differs: costs are read first
 * and the tree is built from them, while the income rows must stand before reading, because Post
 * only adds to rows it finds.
 */
#include "reports/settlements/results/CostsIncome.h"

#include <algorithm>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "clients/KlientDir.h"
#include "common/Utilities.h"
#include "common/office/ReportFrame.h"
#include "db/dm/Docs.h"
#include "db/dm/Money.h"
#include "db/dm/Reports.h"
#include "db/QueryWalk.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/settlements/books/BookWalk.h"
#include "reports/settlements/SettlementStorage.h"
#include "shell/operators/OperRights.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"

namespace lmw::reports {

namespace {

// The end is left out: from 1 March to 1 April takes in all of March and nothing of 1 April.
bool inPeriod(TDateTime d, TDateTime b, TDateTime e) { return d >= b && d < e; }

// The name of entry n of a named list; outside 1..200 an empty name.
QString entryName(const TGrupNameList& list, int32_t n) {
  return n >= 1 && n <= 200 ? list[size_t(n - 1)].Name().trimmed() : QString();
}

}  // namespace

// ---- Отчет по затратам ----

bool TRepZatratRun::InGroup(int32_t code) const { return KlientDir().TestInGrup(code, Group) > 0; }

void TRepZatratRun::Add(int32_t code, double amount) {
  auto it = std::find_if(StGRep2.begin(), StGRep2.end(), [code](const TRepZatratElem& e) { return e.Kod == code; });
  if (it == StGRep2.end()) {
    StGRep2.push_back(TRepZatratElem::Create01(code));
    // push_back may move the vector's storage, so the iterator from the search can't be used any
    // longer.
    it = StGRep2.end() - 1;
  }
  it->Sum += amount;
}

void TRepZatratRun::Work() {
  bookPeriod(datb, date);
  StGRep2.clear();
  Rows.clear();
  // Must be set before the read: without this right the readers count goods documents as 0, and
  // only money entries make up the sums.
  right31 = shell::CurrentOperDopRight(31);
  {
    HideProgress hide{progress};
    if (progress) progress(1, 0);
    settlementReportStorage().ReadZatrat(*this);
    TKlientDir& dir = KlientDir();
    for (int32_t code = 1001; code <= dir.MaxKodKl(); ++code) {
      const int depth = dir.TestInGrup(code, Group);
      if (depth <= 0) continue;
      // If 1005 holds 100 of its own and 1010 below it holds 50, the row of 1005 shows 150 and the
      // row of 1010 shows 50.
      TRepZatratElem row = TRepZatratElem::Create02(code);
      row.Lev = depth;
      // What lies below a node counts in it; the grand total takes the
      // top-level nodes only, so nothing counts twice.
      for (const TRepZatratElem& e : StGRep2)
        if (e.Kod == code || dir.TestInGrup(e.Kod, code) > 0) row.Sum += e.Sum;
      Rows.push_back(row);
    }
  }
  // Rows were made in rising code order, and the stable sort keeps that order where CodeSt is
  // equal.
  std::stable_sort(Rows.begin(), Rows.end(),
                   [](const TRepZatratElem& a, const TRepZatratElem& b) { return a.CodeSt < b.CodeSt; });
  Print();
}

template <>
void SettlementStorageSide<StoreSide::File>::ReadZatrat(TRepZatratRun& r) {
  BookStoreRead read;
  walkMoneyFile(1, r.progress, [&](const TAccountRec& b) {
    if (b.n() <= 0 || !inPeriod(EncodeDateSafe(b.d(), b.m(), b.g()), r.datb, r.date)) return;
    // The payer's code loses the sum and the receiver's gains it. A payment of 500 between two
    // codes of the group gives -500 and +500, so the group as a whole doesn't change.
    if (r.InGroup(b.KodI())) r.Add(b.KodI(), -b.Sum());
    if (r.InGroup(b.KodP())) r.Add(b.KodP(), b.Sum());
  });
  auto value = [&](const std::vector<Prihod_2>& lines) {
    double v = 0;
    if (r.right31)
      for (const Prihod_2& t : lines) v += t.kol() * t.cz();
    return v;
  };
  walkBookFile<Naklad_1>(fileTable().nz_a, fileTable().nt_a, 2, r.progress, [&](const Naklad_1& h, auto lines) {
    // A document counts only with a positive number, both flags set and a date in the period; its
    // lines are asked for after that and after the group test.
    if (h.n() <= 0 || !h.f2() || !h.f1() || !inPeriod(EncodeDateSafe(h.d(), h.m(), h.g()), r.datb, r.date)) return;
    if (r.InGroup(h.kod())) r.Add(h.kod(), value(lines()));
  });
  walkBookFile<Prihod_1>(fileTable().pz_a, fileTable().pt_a, 3, r.progress, [&](const Prihod_1& h, auto lines) {
    if (h.n() <= 0 || !h.f2() || !h.f1() || !inPeriod(EncodeDateSafe(h.d(), h.m(), h.g()), r.datb, r.date)) return;
    // Receipts carry the opposite sign to the invoices above: goods going out to a code raise its
    // cost, goods coming in from it lower it.
    if (r.InGroup(h.k_p())) r.Add(h.k_p(), -value(lines()));
  });
}

template <>
void SettlementStorageSide<StoreSide::Sql>::ReadZatrat(TRepZatratRun& r) {
  TDmReports& dm = DataModReports();
  forEachRow(dm.SelectRepBalansNoBuf(r.datb, r.date, 1000, -1, -1), nullptr, [&](const fb::Query& q) {
    TAccountRec b;
    TDmMoney::FieldsToBalans(q, b);
    if (r.InGroup(b.KodI())) r.Add(b.KodI(), -b.Sum());
    if (r.InGroup(b.KodP())) r.Add(b.KodP(), b.Sum());
  });
  if (r.progress) r.progress(1, 10);
  forEachRow(dm.SelectRepNklSumNoBuf(r.datb, r.date, -1, 1000, -1, -1), nullptr, [&](const fb::Query& q) {
    // Here one row gives both the header and the cost sum, so no lines are walked; the period went
    // into the query.
    const Naklad_1 h = TDmDocs::FieldsToZagNkl(q);
    if (r.InGroup(h.kod())) r.Add(h.kod(), r.right31 ? TDmDocs::FieldsToCz(q) : 0);
  });
  if (r.progress) r.progress(1, 20);
  forEachRow(dm.SelectRepPrhSum(r.datb, r.date, -1, 1000, -1, -1), nullptr, [&](const fb::Query& q) {
    const Prihod_1 h = TDmDocs::FieldsToZagPrh(q);
    if (r.InGroup(h.k_p())) r.Add(h.k_p(), -(r.right31 ? TDmDocs::FieldsToCz(q) : 0));
  });
  if (r.progress) r.progress(1, 30);
}

void TRepZatratRun::Print() {
  PrintFN = QStringLiteral("zatrat-") + ComponentName + QStringLiteral(".txt");
  BookFile file(PrintFN);
  const QString dashes(80, QLatin1Char('-'));
  RepTextLine(LogStampOperator(StartTime));
  RepTextLine();
  RepTextLine(QStringLiteral(" Затраты по группе ") + KlientDir().NameKS(Group) + QStringLiteral(" /") +
              QString::number(Group) + QLatin1Char('/'));
  RepTextLine(QStringLiteral(" с ") + DateToShortStr(datb) + QStringLiteral(" по ") + DateToShortStr(date) +
              QLatin1Char('.'));
  RepTextLine();
  Total = 0;
  // A top-level row draws its rule and enters Total even when its sum is 0 and its own line is
  // left out.
  for (const TRepZatratElem& r : Rows) {
    if (r.Lev == 1) {
      RepTextLine(dashes);
      Total += r.Sum;
    }
    // Code, space and name fill 46 columns, the width the total line uses too. Each further level
    // moves the sum 12 columns right, so level 3 starts it 24 columns further on.
    if (r.Sum != 0)
      RepTextLine(QString::number(r.Kod).rightJustified(5) + QLatin1Char(' ') +
                  r.Name.leftJustified(40, QLatin1Char(' '), true) + QString((r.Lev - 1) * 12, QLatin1Char(' ')) +
                  bookFixed(r.Sum, 12));
  }
  RepTextLine(dashes);
  RepTextLine(QStringLiteral("Итого : ").rightJustified(46) + bookFixed(Total, 12));
  RepTextLine(dashes);
  RepTextLine();
}

// ---- Отчет о доходах ----

TRecPlus* TRepPlusRun::Find(int32_t cell, int32_t manager) {
  // The pointer goes into Rows and is good only until Rows grows, is sorted or is cleared.
  for (TRecPlus& r : Rows)
    if (r.Cell == cell && r.MType == manager) return &r;
  return nullptr;
}

void TRepPlusRun::Post(const TAccountRec& b) {
  // Only payers with codes 0 to 100 count. An account without a cell or manager is passed over,
  // and so is a pair for which Work made no row.
  if (b.n() < 0 || b.KodI() < 0 || b.KodI() > 100) return;
  TKlientDir& dir = KlientDir();
  const int32_t cell = dir.CellCodeKl(b.KodI()), mg = dir.MCodeKl(b.KodI());
  if (cell <= 0 || mg <= 0) return;
  if (TRecPlus* r = Find(cell, mg)) r->Sum += b.Sum();
}

void TRepPlusRun::Work() {
  Rows.clear();
  bookPeriod(datb, date);
  {
    HideProgress hide{progress};
    if (progress) progress(1, 0);
    TKlientDir& dir = KlientDir();
    // Rows are laid out from the accounts, not from the payments, so a pair without payments still
    // prints with 0. Accounts that share cell and manager share one row.
    for (int32_t a = 0; a <= globals().KSMax; ++a) {
      const int32_t cell = dir.CellCodeKl(a), mg = dir.MCodeKl(a);
      if (cell > 0 && mg > 0 && !Find(cell, mg)) Rows.push_back(TRecPlus::Create(cell, mg));
    }
    settlementStorage().ReadPlus(*this);
  }
  // Print closes a subtotal whenever the manager changes, so rows of one manager must lie
  // together.
  std::stable_sort(Rows.begin(), Rows.end(), [](const TRecPlus& a, const TRecPlus& b) {
    return a.MType != b.MType ? a.MType < b.MType : a.Cell < b.Cell;
  });
  Print();
}

template <>
void SettlementStorageSide<StoreSide::File>::ReadPlus(TRepPlusRun& r) {
  BookStoreRead read;
  walkMoneyFile(1, r.progress, [&](const TAccountRec& b) {
    if (inPeriod(EncodeDateSafe(b.d(), b.m(), b.g()), r.datb, r.date)) r.Post(b);
  });
}

template <>
void SettlementStorageSide<StoreSide::Sql>::ReadPlus(TRepPlusRun& r) {
  if (r.progress) r.progress(1, 70);
  forEachRow(DataModReports().SelectRepBalansNoBuf(r.datb, r.date, 1000, -1, -1), nullptr, [&](const fb::Query& q) {
    TAccountRec b;
    TDmMoney::FieldsToBalans(q, b);
    r.Post(b);
  });
}

void TRepPlusRun::Print() {
  PrintFN = QStringLiteral("rplus-") + ComponentName + QStringLiteral(".txt");
  BookFile file(PrintFN);
  const TParamRec& p = ParamRec();
  const NamedLists& nl = namedLists();
  RepTextLine(LogStampOperator(0));
  RepTextLine();
  RepTextLine(QStringLiteral(" Отчет о доходах "));
  RepTextLine(QStringLiteral(" за период с ") + DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) +
              QStringLiteral(" по  ") + DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.'));
  RepTextLine();
  PrnFrameLine(64);
  double manager = 0, all = 0;
  for (size_t i = 0; i < Rows.size(); ++i) {
    const TRecPlus& r = Rows[i];
    RepTextLine(entryName(nl.ManagerNames, r.MType).rightJustified(20) + entryName(nl.CellNames, r.Cell).rightJustified(20) +
                bookFixed(r.Sum, 12));
    manager += r.Sum;
    all += r.Sum;
    // The size test comes first and keeps Rows[i + 1] from reading past the last row.
    if (i + 1 == Rows.size() || Rows[i + 1].MType != r.MType) {
      RepTextLine(QStringLiteral("Итого").rightJustified(40) + bookFixed(manager, 24));
      PrnFrameLine(64);
      manager = 0;
    }
  }
  RepTextLine(QStringLiteral("Итого по всем").rightJustified(40) + bookFixed(all, 24));
  PrnFrameLine(64);
  RepTextLine();
  RepTextLine();
}

}  // namespace lmw::reports
