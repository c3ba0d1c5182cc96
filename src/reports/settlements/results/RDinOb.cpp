/*
 * Adds up what each counterparty was sent and paid, and what it paid in, over a run of equal
 * intervals. Work() has start() fix the period and the client condition, then the storage side
 * calls back WorkFile or WorkSQL, which pass documents and money entries to addInvoice and
 * addMoney for filtering and adding. finish() turns the two sums into the one to show, groups and
 * sorts the rows, and gives the same StGRep to Print and VideoGrid. Intervals are numbered from 1,
 * so slot 0 of the sums is no interval.
 */
#include "reports/settlements/results/RDinOb.h"

#include <QDate>
#include <algorithm>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/Rounding.h"
#include "clients/KlientDir.h"
#include "common/Utilities.h"
#include "common/office/ReportFrame.h"
#include "db/QueryWalk.h"
#include "db/dm/Docs.h"
#include "db/dm/Money.h"
#include "db/dm/Reports.h"
#include "model/clients/KlientLookup.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/settlements/debts/PurchRows.h"
#include "reports/settlements/ProgressGuard.h"
#include "reports/settlements/SettlementStorage.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

namespace {

// QDate cuts the day to the length of the month: 31 January and one month gives 28 or 29 February.
TDateTime monthsOn(TDateTime b, int n) { return fromQDate(toQDate(b).addMonths(n)); }

// One bit a code, 13 bytes for 0..103: code 10 is bit 2 of byte 1. Codes outside the range are
// never in the set.
bool inSet(const std::array<uint8_t, 13>& s, int32_t a) {
  return a >= 0 && a < 104 && (s[size_t(a / 8)] & (1u << (a % 8)));
}
bool emptySet(const std::array<uint8_t, 13>& s) {
  return std::all_of(s.begin(), s.end(), [](uint8_t b) { return b == 0; });
}

QString dinF11(double v) { return QString::asprintf("%11.2f", v); }

}  // namespace

// The order follows the case numbers in Intervals, as Print picks the text by CBoxType.
const QStringList& TRDinOb::TypeTexts() {
  static const QStringList t = {QStringLiteral("неделя по дням"),     QStringLiteral("месяц по неделям"),
                                QStringLiteral("квартал по месяцам"), QStringLiteral("полгода по месяцам"),
                                QStringLiteral("год по кварталам"),   QStringLiteral("год по месяцам"),
                                QStringLiteral("три года по году")};
  return t;
}

const QStringList& TRDinOb::VidTexts() {
  static const QStringList t = {QStringLiteral("только расходы"), QStringLiteral("только доходы"),
                                QStringLiteral("расходы минус доходы")};
  return t;
}

// e is the first day after the run, not its last day. The five weeks of type 1 cover a month of 29
// to 31 days with a short fifth week; in one of 28 days the fifth stays empty.
void TRDinOb::Intervals(int type, TDateTime b, TDateTime& e, int& count) {
  switch (type) {
    case 0: e = b + 7, count = 7; break;
    case 1: e = monthsOn(b, 1), count = 5; break;
    case 2: e = monthsOn(b, 3), count = 3; break;
    case 3: e = monthsOn(b, 6), count = 6; break;
    case 4: e = monthsOn(b, 12), count = 4; break;
    case 5: e = monthsOn(b, 12), count = 12; break;
    default: e = monthsOn(b, 36), count = 3; break;
  }
}

// Days and weeks are divided out: day 10 after B in type 1 gives 10 / 7 + 1 = 2. The other types
// look for the first boundary after t.
int TRDinOb::IndexInt(int IndCode, TDateTime t, TDateTime E, TDateTime B) {
  int count = 0;
  TDateTime e = 0;
  Intervals(IndCode, B, e, count);
  (void)E;  // the last interval reaches up to the run's end
  if (IndCode == 0) return std::min(count, int(t - B) + 1);
  if (IndCode == 1) return std::min(count, int((t - B) / 7) + 1);
  const int step = IndCode == 4 ? 3 : IndCode == 6 ? 12 : 1;
  // Each boundary is counted from B, not from the one before, so a start on 31 January gives 28
  // February and then 31 March. For quarters from 1 January, 15 May is past 1 April but before 1
  // July, hence 2.
  for (int k = 1; k < count; ++k)
    if (t < monthsOn(B, step * k)) return k;
  return count;
}

// Must come before any reading: the add methods test against B, E and klPasses_, and row() relies
// on rows and index being emptied together.
void TRDinOb::start() {
  const TParamRec& p = ParamRec();
  B = EncodeDateSafe(p.db, p.mb, p.gb);
  Intervals(CBoxType, B, E, IntCount);
  StGRep.clear();
  index_.clear();
  klPasses_ = KlCondOnce(p.k, p.k_set);
}

// A set with at least one code overrides sh; with an empty set, sh of -1 lets every account
// through. The client has to pass both the access test and the run's condition.
bool TRDinOb::passes(int32_t a, int32_t c) const {
  if (emptySet(h_set) ? !(sh == -1 || a == sh) : !inSet(h_set, a)) return false;
  return TestAccessKl(c) && klPasses_(c);
}

// index_ holds positions, not pointers, because the vector moves its rows as it grows. For the
// same reason the returned reference lasts only until another client's row is added.
TDinamObElem& TRDinOb::row(int32_t c) {
  auto [it, fresh] = index_.emplace(c, StGRep.size());
  if (fresh) StGRep.push_back(TDinamObElem::CreateNew(c));
  return StGRep[it->second];
}

// The date test comes first, since IndexInt expects B <= d < E; a rejected invoice creates no row.
void TRDinOb::addInvoice(int32_t a, int32_t c, TDateTime d, double v) {
  if (d < B || d >= E || !passes(a, c)) return;
  double& s = row(c).Sum[size_t(IndexInt(CBoxType, d, E, B))];
  s = StoreReal48(s + v);
}

// Each side of the entry is tried as the client, with the other side as its account. With KodI 100
// and KodP 1005, 500 goes to Sum of 1005; with the codes swapped it goes to SumM. If both are 1001
// or more, both tests are made and the entry may count for two clients.
void TRDinOb::addMoney(int32_t kodI, int32_t kodP, TDateTime d, double v) {
  if (d < B || d >= E) return;
  const size_t i = size_t(IndexInt(CBoxType, d, E, B));
  if (kodP >= 1001 && passes(kodI, kodP)) row(kodP).Sum[i] = StoreReal48(row(kodP).Sum[i] + v);
  if (kodI >= 1001 && passes(kodP, kodI)) row(kodI).SumM[i] = StoreReal48(row(kodI).SumM[i] + v);
}

void TRDinOb::Work() {
  start();
  settlementStorage().ReadDinamOb(*this);
  finish();
}

// Both sides only choose the reader; filtering and adding are common, so a change to the rules
// belongs in addInvoice and addMoney.
template <>
void SettlementStorageSide<StoreSide::File>::ReadDinamOb(TRDinOb& r) {
  r.WorkFile();
}
template <>
void SettlementStorageSide<StoreSide::Sql>::ReadDinamOb(TRDinOb& r) {
  r.WorkSQL();
}

void TRDinOb::WorkFile() {
  RepCopySwitch copy;
  copy.UseCopy();
  // Held until the method returns, so invoices and money are read under one lock.
  FlatStoreLocker lock(FlatLockRead);
  ProgressGuard hide{progress};
  const FileTable& ft = fileTable();
  if (progress) progress(1, 0);
  forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& z, auto lines) {
    if (z.n() < 1 || !z.f1() || !z.f2()) return;
    const TDateTime d = EncodeDateSafe(z.d(), z.m(), z.g());
    // addInvoice repeats this test, but here it spares reading and summing the lines of documents
    // outside the run.
    if (d < B || d >= E) return;
    addInvoice(z.h(), z.kod(), d, LinesCzg(lines()));
  });
  if (progress) progress(2, 50);
  TypedFile<TAccountRec> money(ft.balans);
  money.open();
  const qint64 n = money.count();
  // The last portion is cut to what is left of n, which is taken once before the loop.
  for (qint64 i = 0; i < n; i += kWalkChunk)
    for (const TAccountRec& b : money.readMany(i, std::min<qint64>(kWalkChunk, n - i)))
      if (b.n() >= 1) addMoney(b.KodI(), b.KodP(), EncodeDateSafe(b.d(), b.m(), b.g()), b.Sum());
  money.close();
}

// The rows still go through addInvoice and addMoney, so the account and client conditions hold
// here too, and a row dated E drops out even if the query returns it.
void TRDinOb::WorkSQL() {
  ProgressGuard hide{progress};
  auto& dm = DataModReports();
  if (progress) progress(1, 70);
  forEachRow(dm.SelectRepNklSumNoBuf(B, E, -1, 1000, -1, -1), nullptr, [&](const fb::Query& q) {
    const Naklad_1 z = TDmDocs::FieldsToZagNkl(q);
    addInvoice(z.h(), z.kod(), EncodeDateSafe(z.d(), z.m(), z.g()), TDmDocs::FieldsToCzg(q));
  });
  if (progress) progress(2, 80);
  forEachRow(dm.SelectRepBalansNoBuf(B, E, 1000, -1, -1), nullptr, [&](const fb::Query& q) {
    TAccountRec b;
    TDmMoney::FieldsToBalans(q, b);
    addMoney(b.KodI(), b.KodP(), EncodeDateSafe(b.d(), b.m(), b.g()), b.Sum());
  });
}

// From here on Sum is the amount shown: expenses stay as they are, income replaces them, or 700
// less 500 leaves 200. Rows that come to zero are kept.
void TRDinOb::finish() {
  for (TDinamObElem& r : StGRep)
    for (int k = 1; k <= IntCount; ++k) {
      if (ComBoxVid == 1) r.Sum[size_t(k)] = r.SumM[size_t(k)];
      if (ComBoxVid == 2) r.Sum[size_t(k)] = StoreReal48(r.Sum[size_t(k)] - r.SumM[size_t(k)]);
    }
  if (CBoxGr) SetRepGr();
  // Sorted after grouping, when the final names are known. The comparison is by windows-1251
  // bytes, so capitals precede small letters; equal names keep their order.
  std::stable_sort(StGRep.begin(), StGRep.end(), [](const TDinamObElem& a, const TDinamObElem& b) {
    return cp::toCp1251(a.Name) < cp::toCp1251(b.Name);
  });
  // Grouping and sorting have moved the rows, so the stored positions no longer fit.
  index_.clear();
  Print();
  VideoGrid();
}

// Groups appear in the order of their first client, and the client rows are then replaced by them.
void TRDinOb::SetRepGr() {
  std::vector<TDinamObElem> groups;
  std::unordered_map<int32_t, size_t> at;
  for (const TDinamObElem& r : StGRep) {
    auto [it, fresh] = at.emplace(r.Gr, groups.size());
    if (fresh) groups.push_back(TDinamObElem::CreateNewGr(r.Gr));
    groups[it->second].Plus(r);
  }
  StGRep = std::move(groups);
}

// Number, point and name take 5 + 1 + 30 characters, the 36 to which the total's label is padded;
// the heading must keep the same widths.
void TRDinOb::Print() {
  PrintFN = QStringLiteral("dinam_ob-") + ComponentName + QStringLiteral(".txt");
  const TParamRec& p = ParamRec();
  QStringList& out = MemoPrint;
  out.clear();
  out << LogStampOperator(0) << QString();
  out << QStringLiteral(" Динамика расходных и доходных оборотов по учетному счету ") + QStringLiteral(" с ") +
             BeginDateText(p);
  out << QStringLiteral(" учетные счета ");
  KSSetToMemo(sh, h_set, out);
  KlSelToMemo(p.k, p.k_set, out);
  out << QStringLiteral(" интервал : ") + TypeTexts().value(CBoxType);
  out << QStringLiteral(" вид отчета : ") + VidTexts().value(ComBoxVid);
  if (CBoxGr) out << QStringLiteral(" только итоги по группам");
  out << QString();
  QString head = QStringLiteral("  NN  ") + QStringLiteral("Наименование      ").rightJustified(30);
  for (int k = 1; k <= IntCount; ++k) {
    head += QStringLiteral("Сумма").rightJustified(11);
    if (CBoxDif && k >= 2) head += QStringLiteral("Изм.сумма").rightJustified(11);
    if (CBoxDifProc && k >= 2) head += QStringLiteral("Изм. %").rightJustified(8);
  }
  out << head << QString();
  // Slot 0 is read as prev for the first interval but not used, as changes start at k = 2. After
  // 200, a sum of 250 gives 50.00 and 25.00; after zero there is a dash, not a division.
  auto columns = [&](const std::array<double, 13>& s) {
    QString l;
    for (int k = 1; k <= IntCount; ++k) {
      const double v = s[size_t(k)], prev = s[size_t(k - 1)];
      l += dinF11(v);
      if (CBoxDif && k >= 2) l += dinF11(v - prev);
      if (CBoxDifProc && k >= 2)
        l += prev != 0 ? QString::asprintf("%8.2f", (v - prev) / prev * 100) : QStringLiteral("- ").rightJustified(8);
    }
    return l;
  };
  std::array<double, 13> total{};
  int nom = 0;
  for (const TDinamObElem& r : StGRep) {
    out << QString::number(++nom).rightJustified(5) + QLatin1Char('.') + r.Name.leftJustified(30, QLatin1Char(' '), true) +
               columns(r.Sum);
    // Only sums are totalled; the total line's changes and percentages are worked out from them,
    // not added up from the rows.
    for (int k = 1; k <= IntCount; ++k) total[size_t(k)] = StoreReal48(total[size_t(k)] + r.Sum[size_t(k)]);
  }
  out << QString();
  out << QStringLiteral("Итого : ").rightJustified(36) + columns(total) << QString() << QString();
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
}

// Either of the two change options gives the wide cell with sum, change and percentage together,
// unlike the printed form, where each has its own column.
void TRDinOb::VideoGrid() {
  const bool dif = CBoxDif || CBoxDifProc;
  StGrid.clear();
  StGrid.resize(1, IntCount + 2);
  StGrid.fixedRows = 1;
  StGrid.cell(0, 0) = QStringLiteral("NN");
  StGrid.cell(1, 0) = QStringLiteral("Наименование");
  StGrid.widthsPx = {40, 150};
  for (int k = 1; k <= IntCount; ++k) {
    StGrid.cell(k + 1, 0) = dif ? QStringLiteral("Сумма   Изм.сумма   Изм.%") : QStringLiteral("Сумма");
    StGrid.widthsPx.push_back(dif ? 180 : 80);
  }
  int nom = 0;
  for (const TDinamObElem& r : StGRep) {
    // The text line is added before rows is raised, so that cell() has a place to write; row is
    // the new line's index.
    StGrid.texts.append(QStringList(StGrid.cols));
    const int row = StGrid.rows++;
    StGrid.cell(0, row) = QString::asprintf("%5d", ++nom);
    StGrid.cell(1, row) = r.Name;
    for (int k = 1; k <= IntCount; ++k) {
      const double v = r.Sum[size_t(k)], prev = k >= 2 ? r.Sum[size_t(k - 1)] : 0;
      // The first interval has nothing to compare with and shows zeros; so does the percentage
      // after a zero sum, where the print has a dash.
      const double change = k >= 2 ? v - prev : 0, pct = k >= 2 && prev != 0 ? (v - prev) / prev * 100 : 0;
      StGrid.cell(k + 1, row) = dif ? QString::asprintf("%10.2f %10.2f %9.2f", v, change, pct) + QLatin1Char('%')
                                    : QString::asprintf("%10.2f", v);
    }
  }
}

}  // namespace lmw::reports
