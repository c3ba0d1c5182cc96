/*
 * Loads the showcase database from the store's files and builds the dashboard's reports as grids.
 * For loading, LoadVitr sets the range of days and hands over to the dashboard storage; Set01
 * writes the goods and Set02 the daily figures that GatherDays works out in memory, each in one
 * transaction. A report takes the picked dates, gathers rows under text keys whose depth follows
 * Detal, merges rows of equal key, and writes them out with a total row. The Run methods return
 * false and leave the reason in Error when something fails. Reports 3 and 4 read their sales from
 * the showcase, 31, 41 and 71 from the store's invoices.
 */
#include "reports/dashboards/DashBoardVitr.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <unordered_map>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "common/text/TextKeyMap.h"
#include "db/QueryWalk.h"
#include "db/showcase/DataModVitr.h"
#include "model/clients/KlientLookup.h"
#include "platform/fb/Query.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "reports/dashboards/DashboardStorage.h"
#include "reports/sales/SalesText.h"
#include "service/InitBaz.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/records/RecordSpan.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

namespace lmw::reports {

using salestext::counts;
using salestext::ProgressHide;

namespace {

using Row = TRecVitrRep1;
using RowList = TextKeyMap<Row>;

// A page's grid: the headings of row 0 from column 1 on, two rows, each
// output row written into the last row, which then grows by one.
struct PageGrid {
  RepGrid& g;
  PageGrid(RepGrid& grid, const std::vector<std::pair<QString, int>>& heads) : g(grid) {
    // Column 0 is a narrow margin without a heading, so entry i of a list of headings or cells
    // belongs to column i + 1.
    g.resize(2, int(heads.size()) + 1);
    g.fixedRows = 1;
    g.setWidth(0, 20);
    for (size_t i = 0; i < heads.size(); ++i) {
      g.cell(int(i) + 1, 0) = heads[i].first;
      g.setWidth(int(i) + 1, heads[i].second);
    }
  }
  // The cells lie in one list, so it grows by g.cols empty texts together with the row count.
  // After each call an empty last row is left, ready for the next row or for the total.
  void add(const QStringList& cells) {
    last(cells);
    for (int i = 0; i < g.cols; ++i) g.texts.append(QString());
    ++g.rows;
  }
  // The total row: into the last row, which stays the last.
  void last(const QStringList& cells) {
    const int r = g.rows - 1;
    // Cells beyond the grid's width are dropped, and columns without a cell keep what they had.
    for (int c = 0; c < cells.size() && c + 1 < g.cols; ++c) g.cell(c + 1, r) = cells[c];
  }
};

// Turns roubles into thousands before formatting: 250000 is formatted as 250.
QString thousands(double x, int dec) { return FmtNumN(12, dec, x / 1000); }
// Joins the codes with "=": {3, 12} gives "3=12". The lists are ordered by this text, so 10 comes
// before 2. Reports 1 and 5 print subtotals when a code changes, which is why the cluster leads
// the key and the group follows.
QString keyOf(std::initializer_list<int32_t> codes) {
  QStringList l;
  for (int32_t c : codes) l << QString::number(c);
  return l.join(QLatin1Char('='));
}

// Adds a row under its key, or its sums to the row already there.
template <class Merge>
void fileRow(RowList& list, const QString& key, Row r, bool merge, Merge m) {
  // When merging, m adds the new row's sums to the first row of that key, whose names and codes
  // stand for the group. Without merging, rows of equal key stay side by side, so the list has to
  // accept duplicates.
  if (merge)
    if (Row* had = list.value(key)) {
      m(*had, r);
      return;
    }
  list.add(key, std::move(r));
}

// Shows the progress on construction and hides it on destruction, so an early return or an
// exception in a report hides it too. It keeps a reference, so the function must outlive it.
struct Progress {
  const std::function<void(int, int)>& f;
  Progress(const std::function<void(int, int)>& p, int percent) : f(p) {
    if (f) f(1, percent);
  }
  ~Progress() {
    if (f) f(-1, 0);
  }
};

TDataModVitr& vitr() { return DataModVitr(); }

// Runs the showcase's write transaction: raises (after the rollback) when
// the body raised or a writer of the module failed.
template <class Body>
void inShowcaseBatch(Body body) {
  TDataModVitr& vm = vitr();
  // The module's writers may fail without raising, so the error count is noted before the first
  // write and compared before the commit.
  const int before = vm.errorCount();
  vm.StartT12();
  try {
    body(vm);
    // Raised inside the try block, so a failed write takes the same rollback path as an exception
    // from the body.
    if (vm.errorCount() != before) throw std::runtime_error(vm.lastError().toStdString());
    vm.CommitT12();
  } catch (...) {
    // A failing rollback is swallowed so that the error which caused it is the one passed on to
    // the caller.
    try {
      vm.RollBackT12();
    } catch (const std::exception&) {
    }
    throw;
  }
}

// The list of names starts at index 0 and the codes at 1; a code outside 1..200, such as the 0
// used for no cluster, gets the placeholder text.
QString clusterName(int32_t cl) {
  return cl >= 1 && cl <= 200 ? namedLists().ClusterNames[size_t(cl - 1)].Name().trimmed() : QStringLiteral("(нет)");
}

}  // namespace

TDashBoardVitr::TDashBoardVitr() {
  const QDate today = sys::clock().today();
  DatBegin = today.addDays(-7);
  DatEnd = today;
  // The month step is clipped to a day that exists: 31 March gives the last day of February, and
  // the next line makes 1 February of it.
  const QDate prev = today.addMonths(-1);
  Bonus = QDate(prev.year(), prev.month(), 1);
}

// The index is what BandOfDays returns, so these names and the bounds there have to be changed
// together. An index outside the table gives an empty text.
QString TDashBoardVitr::GetNameGr2(int Ind) {
  static const char16_t* const n[] = {u"менее 1",      u"от 1 до 6",     u"от 7 до 13",    u"от 14 до 29",
                                      u"от 30 до 44",  u"от 45 до 59",   u"от 60 до 89",   u"от 90 до 119",
                                      u"от 120 до 149", u"от 150 до 179", u"от 180"};
  return Ind >= 0 && Ind <= 10 ? QString::fromUtf16(n[Ind]) : QString();
}

// Names for the bands of BandOfSale, largest first and in thousands, while the bounds there are in
// roubles.
QString TDashBoardVitr::GetNameGr3(int Ind) {
  static const char16_t* const n[] = {u"больше 100", u"от 50 до 100", u"от 25 до 50",  u"от 10 до 25",
                                      u"от 5 до 10", u"от 1 до 5",    u"от 0,5 до 1", u"меньше 0,5"};
  return Ind >= 0 && Ind <= 7 ? QString::fromUtf16(n[Ind]) : QString();
}

// Names for the bands of BandOfNac, highest percentage first.
QString TDashBoardVitr::GetNameGr4(int Ind) {
  static const char16_t* const n[] = {u"больше 16", u"от 14 до 16", u"от 12 до 14", u"от 10 до 12", u"от 8 до 10",
                                      u"от 6 до 8",  u"от 4 до 6",   u"от 0 до 4",   u"меньше 0"};
  return Ind >= 0 && Ind <= 8 ? QString::fromUtf16(n[Ind]) : QString();
}

// The last bound reached decides, so the bounds must rise. 30 days reaches 1, 7, 14 and 30 and
// gives band 4, "от 30 до 44"; anything below 1, negative values included, stays in band 0.
int TDashBoardVitr::BandOfDays(double days) {
  static const int bounds[] = {1, 7, 14, 30, 45, 60, 90, 120, 150, 180};
  int band = 0;
  for (int i = 0; i < 10; ++i)
    if (days >= bounds[i]) band = i + 1;
  return band;
}

// Bands count down as sales grow, and a bound itself belongs to the lower band. 7000 exceeds 500,
// 1000 and 5000 and gives band 4; exactly 5000 gives band 5.
int TDashBoardVitr::BandOfSale(double sale) {
  static const double bounds[] = {500, 1000, 5000, 10000, 25000, 50000, 100000};
  int band = 7;
  for (int i = 0; i < 7; ++i)
    if (sale > bounds[i]) band = 6 - i;
  return band;
}

// Here a bound belongs to the higher band, unlike in BandOfSale. 9 % reaches 4, 6 and 8 and gives
// band 4; 2 % is above 0 only and gives band 7; a negative percentage stays in 8.
int TDashBoardVitr::BandOfNac(double proc) {
  int band = 8;
  if (proc > 0) band = 7;
  static const double bounds[] = {4, 6, 8, 10, 12, 14, 16};
  for (int i = 0; i < 7; ++i)
    if (proc >= bounds[i]) band = 6 - i;
  return band;
}

// The file is read anew at each call, and 10 days are taken when it gives no value.
int TDashBoardVitr::DeltaDay() {
  return ini::IniFile(fs::joinPath(globals().DirCommon, QStringLiteral("sql_vitr.ini")))
      .readInteger(QStringLiteral("Options"), QStringLiteral("DeltaDay"), 10);
}

// Also sets the message in Error when the answer is no, so callers need not add one.
bool TDashBoardVitr::showcaseInUse() {
  if (TDataModVitr::inUse()) return true;
  Error = QStringLiteral("База данных витрины не используется (sql_vitr.ini, [Main] UseSQL)");
  return false;
}

// ---- The showcase loading ----

bool TDashBoardVitr::LoadVitr(int Mode) {
  // Mode 1 loads the picked days, both ends moved back by one; any other value loads from DeltaDay
  // days before today up to today. The range is left in datb, date and DayCount, which GatherDays
  // relies on.
  Error.clear();
  Refused = false;
  const QDate today = sys::clock().today();
  QDate b, e;
  if (Mode == 1) {
    b = DatBegin.addDays(-1);
    e = DatEnd.addDays(-1);
  } else {
    b = today.addDays(-DeltaDay());
    e = today;
  }
  datb = fromQDate(b);
  date = fromQDate(e);
  // The distance between the two ends, not the number of days with both counted: from 1 May to 8
  // May it is 7.
  DayCount = int(b.daysTo(e));
  if (!showcaseInUse()) return false;
  try {
    ProgressHide hide{progress};
    if (progress) progress(1, 0);
    if (dashboardStorage().LoadVitr(*this, Error)) return true;
    // Refused marks the case in which the storage declined the load and gave its reason in Error.
    // An exception leaves it false, so a caller can tell the two apart.
    Refused = true;
    return false;
  } catch (const std::exception& ex) {
    Error = QStringLiteral("Витрина не обновлена: ") + QString::fromUtf8(ex.what());
    return false;
  }
}

void TDashBoardVitr::Set01() {
  RecordSpan<Baz> baza(fileTable().baza.path, SpanMode::Read);
  // All goods go in one transaction, so a failed write leaves none of them changed. Codes not
  // above 1 are skipped, as in GatherDays.
  inShowcaseBatch([&](TDataModVitr& vm) {
    const qint64 n = baza.count();
    for (qint64 i = 0; i < n; ++i) {
      const Baz& b = baza.at(i);
      if (b.model() > 1) vm.UpdateTovT12(b);
    }
  });
  if (progress) progress(1, 15);
}

std::vector<TDashBoardVitr::DayRow> TDashBoardVitr::GatherDays() {
  // With date = 1000 and DayCount = 10 the range below begins at first = 988 and spans 13 days up
  // to 1000; rows for stock alone can begin at 989.
  const int32_t today = int32_t(date);
  // The days a row may have, oldest first: stock rows from date - DayCount
  // - 1, movements from date - DayCount - 2, both up to the end day. Each
  // goods code has one block of figures per day. A document adds to the
  // stock of every later day of the range: it is kept as a change on the
  // first of those days and summed up day by day at the end, so a line
  // costs one look-up of its code and one addition, not one per day.
  const int32_t first = today - DayCount - 2, span = DayCount + 3, stockFirst = first + 1;
  // KolD and SumD are changes of stock, summed up only at the end; the other figures are the
  // movements of the day itself. Figs counts the entries before it, 8, and serves as the step
  // between days.
  enum Fig { KolD, SumD, KolPlus, SumPlus, SumPlusR, KolMinus, SumMinus, SumMinusR, Figs };
  struct Block {
    int32_t code;
    int32_t from;  // the first day (index) with a stock row
  };
  std::vector<Block> blocks;
  std::vector<double> figs;     // per block: span days x Figs
  std::vector<uint8_t> moved;   // per block: span days, a movement row
  std::unordered_map<int32_t, uint32_t> blockOf;
  blockOf.reserve(8192);
  blocks.reserve(8192);
  auto block = [&](int32_t code) -> uint32_t {
    // The index offered is the size before the new block is appended, which is its place. The
    // three arrays grow together, so a reference obtained from fig must not be kept across a call
    // of block.
    auto [it, fresh] = blockOf.try_emplace(code, uint32_t(blocks.size()));
    if (fresh) {
      // A first day equal to span means that no stock row exists yet.
      blocks.push_back({code, span});
      figs.resize(figs.size() + size_t(span) * Figs, 0.0);
      moved.resize(moved.size() + size_t(span), 0);
    }
    return it->second;
  };
  // Figures are laid out by block, then day, then kind. With span 13, block 2 and day index 3
  // start at (2 * 13 + 3) * 8 = 232.
  auto fig = [&](uint32_t b, int32_t idx, Fig f) -> double& { return figs[(size_t(b) * size_t(span) + size_t(idx)) * Figs + f]; };
  auto stock = [&](uint32_t b, int32_t fromDay, double kol, double sum) {
    // A change from before the range is moved to its first stock day, so it still counts in the
    // stock of the days after; one that begins after the end day has no effect.
    const int32_t idx = std::max(fromDay, stockFirst) - first;
    if (idx >= span) return;
    fig(b, idx, KolD) += kol;
    fig(b, idx, SumD) += sum;
    blocks[b].from = std::min(blocks[b].from, idx);
  };
  // Opening balances: to the DayCount most recent days.
  {
    OpenInitBaz(0);
    // Closes the opening balances again on leaving the block, also when reading them raises.
    struct Close {
      ~Close() { CloseInitBaz(); }
    } close;
    TInitBazCollect& c = *CurInitBaz();
    // Room for a block of every card at once: the figure table is large and
    // would otherwise be copied and faulted in again as it grows.
    const size_t cards = size_t(std::max(c.Count(), 0));
    blockOf.reserve(cards);
    blocks.reserve(cards);
    figs.reserve(cards * size_t(span) * Figs);
    moved.reserve(cards * size_t(span));
    for (int i = 0; i < c.Count(); ++i) {
      Baz bz;
      c.InitBzRec(i, bz);
      // The store's head record (code 0) is no goods: no rows of its own,
      // as the goods pass writes none for a code not above 1.
      if (!(bz.model() > 1)) continue;
      double kol = 0, sumz = 0, sumu = 0;
      c.ReadRecKolSum(bz, -1, c.GetID(i), kol, sumz, sumu);
      // With date = 1000 and DayCount = 10 the balance enters at day 991 and so reaches the ten
      // days 991 to 1000. With DayCount 0 there is no day to put it on.
      if (DayCount > 0) stock(block(int32_t(std::trunc(bz.model()))), today - DayCount + 1, kol, sumz);
    }
  }
  if (progress) progress(1, 30);
  // Documents before the end day: the stock of every later day of the
  // range, the movement of their own day.
  // The blocks of a document's lines are found first and their figures
  // asked for at once: the blocks lie anywhere in a table far larger than
  // the cache.
  std::vector<uint32_t> lineBlocks;
  // Takes in one pair of document files. The head argument serves only to name the header's type;
  // sign is 1 for receipts, which raise the stock, and -1 for sales, which lower it.
  auto documents = [&](const QString& z, const QString& t, auto head, double sign) {
    forEachDocumentView<decltype(head)>(z, t, [&](const auto& h, auto lines) {
      if (!counts(h)) return;
      const int32_t d = int32_t(EncodeDateSafe(h.d(), h.m(), h.g()));
      // Documents of the end day itself are left out: a document changes the stock from the
      // following day on, so a row shows the stock its day began with.
      if (!(d < today)) return;
      const auto ls = lines();
      // The same index that stock works out below, needed early for the memory hints.
      const int32_t stockIdx = std::max(d + 1, stockFirst) - first;
      lineBlocks.clear();
      for (const Prihod_2& l : ls) {
        const uint32_t b = block(int32_t(std::trunc(l.nn())));
        // These are hints to the processor and change no figure. An address that goes stale
        // because a later line makes the table grow costs time, not correctness. The two
        // conditions keep the index inside the block.
        if (stockIdx < span) __builtin_prefetch(&fig(b, stockIdx, KolD), 1);
        if (d >= first) __builtin_prefetch(&fig(b, d - first, KolPlus), 1);
        lineBlocks.push_back(b);
      }
      for (size_t k = 0; k < ls.size(); ++k) {
        const Prihod_2& l = ls[k];
        const uint32_t b = lineBlocks[k];
        const double kol = l.kol(), cz = l.cz();
        stock(b, d + 1, sign * kol, sign * kol * cz);
        // A document from before the range still counts in the stock but gives no movement row.
        if (d < first) continue;
        const int32_t idx = d - first;
        moved[size_t(b) * size_t(span) + size_t(idx)] = 1;
        // Movement figures keep the document's own sign on both sides; only the stock uses the
        // sign argument. The second sum is priced at cen for receipts and at czg for sales.
        if (sign > 0) {
          fig(b, idx, KolPlus) += kol;
          fig(b, idx, SumPlus) += kol * cz;
          fig(b, idx, SumPlusR) += kol * l.cen();
        } else {
          fig(b, idx, KolMinus) += kol;
          fig(b, idx, SumMinus) += kol * cz;
          fig(b, idx, SumMinusR) += kol * l.czg();
        }
      }
    });
  };
  documents(fileTable().pz_a.path, fileTable().pt_a.path, Prihod_1{}, 1);
  if (progress) progress(1, 80);
  documents(fileTable().nz_a.path, fileTable().nt_a.path, Naklad_1{}, -1);
  if (progress) progress(1, 90);
  // The rows in the list's order: the code's text, then the day.
  std::vector<std::pair<QByteArray, uint32_t>> codes;
  codes.reserve(blocks.size());
  for (uint32_t b = 0; b < blocks.size(); ++b) codes.emplace_back(QByteArray::number(blocks[b].code), b);
  // Sorted by the code's text, so 10 comes before 2. Each code has one block, so the texts are
  // unique and the block number never decides.
  std::sort(codes.begin(), codes.end());
  std::vector<DayRow> out;
  out.reserve(blocks.size() * size_t(span));
  for (const auto& [text, b] : codes) {
    double kol = 0, sum = 0;
    for (int32_t i = 0; i < span; ++i) {
      // The running sum turns changes into stock: changes of 5, 0 and -2 give 5, 5 and 3. It has
      // to be taken before the skip below, or the changes of a skipped day would be lost.
      kol += fig(b, i, KolD);
      sum += fig(b, i, SumD);
      // A day before the first stock row is written only if something moved on it; from the first
      // stock row on, each day gets a row, even one without movement.
      if (i < blocks[b].from && !moved[size_t(b) * size_t(span) + size_t(i)]) continue;
      out.push_back({blocks[b].code, first + i, kol, sum, fig(b, i, KolPlus), fig(b, i, SumPlus), fig(b, i, SumPlusR),
                     fig(b, i, KolMinus), fig(b, i, SumMinus), fig(b, i, SumMinusR)});
    }
  }
  return out;
}

void TDashBoardVitr::Set02() {
  // The rows are gathered before the transaction starts, so it stays open only for the writing.
  // One failed row undoes them all.
  const std::vector<DayRow> rows = GatherDays();
  inShowcaseBatch([&](TDataModVitr& vm) {
    TRecMarvik m;
    for (const DayRow& r : rows) {
      m.Code = r.Code, m.Dat = r.Dat, m.Kol = r.Kol, m.Sum = r.Sum;
      m.KolPlus = r.KolPlus, m.SumPlus = r.SumPlus, m.SumPlusR = r.SumPlusR;
      m.KolMinus = r.KolMinus, m.SumMinus = r.SumMinus, m.SumMinusR = r.SumMinusR;
      vm.UpdateMainT12(m);
    }
  });
}

bool TDashBoardVitr::RunBonusOborot() {
  Error.clear();
  Refused = false;
  // Any day in Bonus is brought to the first of its month, since M is also the date under which
  // the month is deleted and stored again.
  const QDate m(Bonus.year(), Bonus.month(), 1);
  // N is the first day of the following month: for May, M is 1 May and N is 1 June.
  const TDateTime M = fromQDate(m), N = fromQDate(m.addMonths(1));
  if (!showcaseInUse()) return false;
  try {
    ProgressHide hide{progress};
    if (progress) progress(1, 75);
    // The turnover is worked out before the transaction begins, so if this raises, the stored
    // month is untouched.
    const std::map<int32_t, double> sums = dashboardStorage().ClientTurnover(M, N);
    // The month goes whole or not at all.
    inShowcaseBatch([&](TDataModVitr& vm) {
      vm.DeleteBonusOborotT12(M);
      for (const auto& [kod, sum] : sums) vm.UpdateBonusOborotT12(kod, M, sum);
    });
    return true;
  } catch (const std::exception& ex) {
    Error = QStringLiteral("Обороты для бонусной программы не обновлены: ") + QString::fromUtf8(ex.what());
    return false;
  }
}

void TDashBoardVitr::takePickers() {
  // Clears the outcome of the previous run as well as taking the dates, so a report has to call
  // this before it can set Error.
  Error.clear();
  Refused = false;
  datb = fromQDate(DatBegin);
  date = fromQDate(DatEnd);
}

// ---- Report 1: lost sales ----

bool TDashBoardVitr::RunRep1() {
  takePickers();
  Progress p(progress, 51);
  // Detail 1 gives one row per cluster, 2 one per cluster and group, and 3 one per goods item with
  // subtotals; 0 is read as 1.
  const int level = Detal == 0 ? 1 : Detal;
  std::vector<std::pair<QString, int>> heads;
  if (level == 1) heads = {{QStringLiteral("Кластер"), 120}, {QStringLiteral("Наценка(т.руб.)"), 80}, {QStringLiteral("Продажи(т.руб.)"), 80}};
  else if (level == 2)
    heads = {{QStringLiteral("Кластер"), 120}, {QStringLiteral("Товарная группа"), 150},
             {QStringLiteral("Наценка(т.руб.)"), 80}, {QStringLiteral("Продажи(т.руб.)"), 80}};
  else
    heads = {{QStringLiteral("Кластер"), 150},          {QStringLiteral("Товарная группа"), 150},
             {QStringLiteral("Товар"), 200},            {QStringLiteral("Наценка(т.руб.)"), 80},
             {QStringLiteral("Продажи(т.руб.)"), 80},   {QStringLiteral("Сред.нац.(т.руб.)"), 80},
             {QStringLiteral("Сред.прод.(т.руб.)"), 80}, {QStringLiteral("Потерянный дни"), 70}};
  // The grid is emptied before the showcase is checked, so a failed run shows bare headings rather
  // than the figures of an earlier one.
  PageGrid g(Grid1, heads);
  RowList list(KeyCase::Insensitive, KeyDuplicates::Accept);
  if (!showcaseInUse()) return false;
  // The query gets two ranges that meet at DatBegin: the two months before it, and the picked
  // days.
  const TDateTime ref = fromQDate(DatBegin.addMonths(-2));
  fb::Query* q = vitr().SelectRep1(ref, datb, datb, date);
  bool ok = q != nullptr;
  try {
    forEachRow(q, nullptr, [&](fb::Query& r) {
      Row x = Row::Create01();
      x.CodeCL = r.asInt(QStringLiteral("CODE_CL"));
      x.CodeGR = r.asInt(QStringLiteral("CODE_GR"));
      x.CodeTov = r.asInt(QStringLiteral("CODE"));
      x.NameCL = r.asText(QStringLiteral("NAME_CL"));
      x.NameGR = r.asText(QStringLiteral("NAME_GR"));
      x.NameTov = r.asText(QStringLiteral("NAME"));
      x.RSum = r.asDouble(QStringLiteral("LOST_SALE"));
      x.NacSum = r.asDouble(QStringLiteral("LOST_NAC"));
      x.RAvg = r.asDouble(QStringLiteral("AVG_SALE"));
      x.NacAvg = r.asDouble(QStringLiteral("AVG_NAC"));
      x.LostDay = r.asInt(QStringLiteral("LOST_DAY"));
      const QString key = level == 1   ? keyOf({x.CodeCL})
                          : level == 2 ? keyOf({x.CodeCL, x.CodeGR})
                                       : keyOf({x.CodeCL, x.CodeGR, x.CodeTov});
      // Averages and lost days are not added up, because only detail 3 shows them and rows are not
      // merged there.
      fileRow(list, key, std::move(x), level < 3, [](Row& a, const Row& b) {
        a.RSum += b.RSum;
        a.NacSum += b.NacSum;
      });
    });
  } catch (const std::exception& e) {
    ok = false;
    Error = QString::fromUtf8(e.what());
  }
  const int dec = level == 3 ? 1 : 0;
  double tN = 0, tR = 0, cN = 0, cR = 0, gN = 0, gR = 0;
  for (auto it = list.begin(); it != list.end(); ++it) {
    const Row& x = it->second;
    auto next = std::next(it);
    // Each row enters three running sums at once: the group's, the cluster's and the grand total.
    // The first two are cleared after the last row of their group or cluster.
    cN += x.NacSum, cR += x.RSum, gN += x.NacSum, gR += x.RSum, tN += x.NacSum, tR += x.RSum;
    if (level == 1) g.add({x.NameCL, thousands(x.NacSum, 0), thousands(x.RSum, 0)});
    else if (level == 2) g.add({x.NameCL, x.NameGR, thousands(x.NacSum, 0), thousands(x.RSum, 0)});
    else
      g.add({x.NameCL, x.NameGR, x.NameTov, thousands(x.NacSum, 1), thousands(x.RSum, 1), thousands(x.NacAvg, 1),
             thousands(x.RAvg, 1), QString::number(x.LostDay)});
    // The cluster is compared too, because the same group code may follow directly under the next
    // cluster; without that test the two groups would run into one subtotal.
    const bool lastOfGroup = next == list.end() || next->second.CodeGR != x.CodeGR || next->second.CodeCL != x.CodeCL;
    const bool lastOfCluster = next == list.end() || next->second.CodeCL != x.CodeCL;
    if (level == 3 && lastOfGroup) g.add({QStringLiteral("Итого ") + x.NameGR, QString(), QString(), thousands(gN, 1), thousands(gR, 1)});
    if (lastOfGroup) gN = gR = 0;
    if (level >= 2 && lastOfCluster) {
      if (level == 2) g.add({QStringLiteral("Итого ") + x.NameCL, QString(), thousands(cN, 0), thousands(cR, 0)});
      else g.add({QStringLiteral("Итого ") + x.NameCL, QString(), QString(), thousands(cN, 1), thousands(cR, 1)});
    }
    if (lastOfCluster) cN = cR = 0;
  }
  QStringList total = {QStringLiteral("Итого")};
  // Fills the name columns after the first so the sums fall under their headings: at detail 3 two
  // blanks put the markup into column 4 and the sales into column 5.
  for (int i = 1; i < level; ++i) total << QString();
  total << thousands(tN, dec) << thousands(tR, dec);
  g.last(total);
  // Covers a query that could not be made, where no exception has filled Error.
  if (!ok && Error.isEmpty()) Error = vitr().lastError();
  return ok;
}

// ---- Report 2: stock in days of sales ----

bool TDashBoardVitr::RunRep2() {
  takePickers();
  Progress p(progress, 52);
  const QDate yesterday = sys::clock().today().addDays(-1);
  // The end day is held at yesterday at the latest, and DatEnd itself is changed, so the caller
  // sees the day really used. The date has to be set again because takePickers read the old one.
  if (DatEnd > yesterday) DatEnd = yesterday;
  date = fromQDate(DatEnd);
  // At detail 0 the page has one row per band; levels 1 to 3 add the cluster, the group and the
  // goods.
  const int level = std::clamp(Detal, 0, 3);
  std::vector<std::pair<QString, int>> heads = {{QStringLiteral("Группа остатков(дни продажи)"), 120}};
  if (level >= 1) heads.push_back({QStringLiteral("Кластер"), 120});
  if (level >= 2) heads.push_back({QStringLiteral("Товарная группа"), 120});
  if (level >= 3) heads.push_back({QStringLiteral("Товар"), 120});
  heads.push_back({QStringLiteral("Остаток сумма(т.руб.)"), 80});
  heads.push_back({QStringLiteral("Покупка сумма(т.руб.)"), 80});
  PageGrid g(Grid2, heads);
  if (!showcaseInUse()) return false;
  RowList list(KeyCase::Insensitive, KeyDuplicates::Accept);
  fb::Query* q = vitr().SelectRep2(date);
  bool ok = q != nullptr;
  try {
    forEachRow(q, nullptr, [&](fb::Query& r) {
      Row x = Row::Create01();
      x.CodeCL = r.asInt(QStringLiteral("CODE_CL"));
      x.CodeGR = r.asInt(QStringLiteral("CODE_GR"));
      x.CodeTov = r.asInt(QStringLiteral("CODE"));
      x.NameCL = r.asText(QStringLiteral("NAME_CL"));
      x.NameGR = r.asText(QStringLiteral("NAME_GR"));
      x.NameTov = r.asText(QStringLiteral("NAME"));
      x.OstSumZ = r.asDouble(QStringLiteral("OST_SUM_Z"));
      // A missing purchase sum or daily sale counts as 0.
      x.PrSumZ = r.isNull(QStringLiteral("PR_SUM_Z")) ? 0 : r.asDouble(QStringLiteral("PR_SUM_Z"));
      x.RAvg = r.isNull(QStringLiteral("SALE_OF_DAY")) ? 0 : r.asDouble(QStringLiteral("SALE_OF_DAY"));
      // The band is found for each goods row before merging. Goods with stock for 3 and for 40
      // days in one cluster therefore end up in bands 1 and 4, not in one band of their average.
      x.IndGr = BandOfDays(x.OstOfDay());
      const QString key = level == 0   ? keyOf({x.IndGr})
                          : level == 1 ? keyOf({x.IndGr, x.CodeCL})
                          : level == 2 ? keyOf({x.IndGr, x.CodeCL, x.CodeGR})
                                       : keyOf({x.IndGr, x.CodeCL, x.CodeGR, x.CodeTov});
      fileRow(list, key, std::move(x), level < 3, [](Row& a, const Row& b) {
        a.OstSumZ += b.OstSumZ;
        a.PrSumZ += b.PrSumZ;
      });
    });
  } catch (const std::exception& e) {
    ok = false;
    Error = QString::fromUtf8(e.what());
  }
  const int dec = level == 3 ? 1 : 0;
  double tO = 0, tP = 0;
  for (const auto& [key, x] : list) {
    QStringList cells = {GetNameGr2(x.IndGr)};
    if (level >= 1) cells << x.NameCL;
    if (level >= 2) cells << x.NameGR;
    if (level >= 3) cells << x.NameTov;
    cells << thousands(x.OstSumZ, dec) << thousands(x.PrSumZ, dec);
    g.add(cells);
    tO += x.OstSumZ, tP += x.PrSumZ;
  }
  QStringList total = {QStringLiteral("Итого")};
  for (int i = 0; i < level; ++i) total << QString();
  total << thousands(tO, dec) << thousands(tP, dec);
  g.last(total);
  if (!ok && Error.isEmpty()) Error = vitr().lastError();
  return ok;
}

// ---- The band pages ----

namespace {

// kind: 3, 4 (the showcase), 31, 41, 71 (the store's invoices).
std::vector<std::pair<QString, int>> bandHeads(int kind, int level) {
  // Kind 71 has no band column, so its pages begin with the cluster.
  const bool bands = kind != 71;
  const bool plain = level == 1 && (kind == 3 || kind == 31 || kind == 71);
  std::vector<std::pair<QString, int>> h;
  if (bands)
    h.push_back({kind == 4 || kind == 41 ? QStringLiteral("Группа продаж(% наценки)") : QStringLiteral("Группа продаж(т.руб.)"), 120});
  if (level >= 1) h.push_back({QStringLiteral("Кластер"), 120});
  if (level >= 2) h.push_back({QStringLiteral("Товарная группа"), 120});
  if (level >= 3) h.push_back({QStringLiteral("Товар"), 120});
  if (kind == 71 && level <= 1) {
    // 7.1 without bands: the cluster alone, its values without units.
    h = {{QStringLiteral("Кластер"), 120}};
  }
  // These pages show their money headings without the unit: detail 1 of kinds 3, 31 and 71. The
  // figures are still written in thousands.
  const bool bare = plain || (kind == 71 && level <= 1);
  h.push_back({QStringLiteral("Кол-во позиций"), 80});
  h.push_back({bare ? QStringLiteral("Закуп.сумма") : QStringLiteral("Закуп.сумма(т.руб.)"), 80});
  h.push_back({bare ? QStringLiteral("Прод.сумма") : QStringLiteral("Прод.сумма(т.руб.)"), 80});
  h.push_back({bare ? QStringLiteral("Наценка") : QStringLiteral("Наценка(т.руб.)"), 80});
  h.push_back({QStringLiteral("% наценки"), 80});
  // Only the kinds built from invoices carry bonuses; writeBands uses the same test, so headings
  // and cells stay in step.
  if (kind >= 31) h.push_back({QStringLiteral("Бонусы"), 80});
  return h;
}

// The band leads the key, so rows of one band stand together. For kind 71 the band is always 1 and
// the codes alone tell rows apart.
QString bandKey(const Row& x, int level) {
  switch (level) {
    case 0: return keyOf({x.IndGr});
    case 1: return keyOf({x.IndGr, x.CodeCL});
    case 2: return keyOf({x.IndGr, x.CodeCL, x.CodeGR});
    default: return keyOf({x.IndGr, x.CodeCL, x.CodeGR, x.CodeTov});
  }
}

// Counts b as one position, so b must be a single goods row and not one already merged. The
// percentage is not added up; writeBands asks the merged row for it.
void mergeBand(Row& a, const Row& b) {
  a.ZSum += b.ZSum;
  a.RSum += b.RSum;
  a.NacSum += b.NacSum;
  a.SumBonus += b.SumBonus;
  ++a.PosCount;
}

void writeBands(RepGrid& grid, int kind, int level, const RowList& list) {
  PageGrid g(grid, bandHeads(kind, level));
  const int dec = level == 3 ? 1 : 0;
  Row t = Row::Create01();
  // The total starts from 0 positions and adds up the counts of the rows it sums, so it counts
  // goods and not printed rows.
  t.PosCount = 0;
  for (const auto& [key, x] : list) {
    QStringList cells;
    if (kind == 71) cells << x.NameCL;
    else cells << (kind == 3 || kind == 31 ? TDashBoardVitr::GetNameGr3(x.IndGr) : TDashBoardVitr::GetNameGr4(x.IndGr));
    if (kind != 71 && level >= 1) cells << x.NameCL;
    if (level >= 2) cells << x.NameGR;
    if (level >= 3) cells << x.NameTov;
    cells << QStringLiteral(" ") + QString::number(x.PosCount) << thousands(x.ZSum, dec) << thousands(x.RSum, dec)
          << thousands(x.NacSum, dec) << FmtNumN(12, 1, x.NacProc());
    // Bonuses are written as they stand, unlike the money columns, which are in thousands.
    if (kind >= 31) cells << FmtNumN(12, 1, x.SumBonus);
    g.add(cells);
    t.ZSum += x.ZSum, t.RSum += x.RSum, t.NacSum += x.NacSum, t.SumBonus += x.SumBonus, t.PosCount += x.PosCount;
  }
  QStringList total = {QStringLiteral("Итого")};
  // Kind 71 lacks the band column and needs one blank fewer: at detail 2 the total's text is
  // followed by one blank, and the count falls into column 3.
  const int names = kind == 71 ? level - 1 : level;
  for (int i = 0; i < names; ++i) total << QString();
  const bool blank = kind == 4 || kind == 41 || level == 3 || (level == 0 && (kind == 3 || kind == 31));
  total << (blank ? QStringLiteral(" ") : QString()) + QString::number(t.PosCount) << thousands(t.ZSum, dec)
        << thousands(t.RSum, dec) << thousands(t.NacSum, dec) << QString();
  if (kind >= 31) total << FmtNumN(12, 1, t.SumBonus);
  g.last(total);
}

}  // namespace

bool TDashBoardVitr::bandsOfShowcase(int kind) {
  takePickers();
  Progress p(progress, kind == 3 ? 53 : 54);
  const int level = std::clamp(Detal, 0, 3);
  RowList list(KeyCase::Insensitive, KeyDuplicates::Accept);
  // Without the showcase the method goes on with an empty list, so the page still gets its
  // headings and a zero total while the result is false.
  bool ok = showcaseInUse();
  fb::Query* q = ok ? (kind == 3 ? vitr().SelectRep3(datb, date) : vitr().SelectRep4(datb, date)) : nullptr;
  if (ok && !q) ok = false, Error = vitr().lastError();
  try {
    forEachRow(q, nullptr, [&](fb::Query& r) {
      Row x = Row::Create01();
      x.CodeCL = r.asInt(QStringLiteral("CODE_CL"));
      x.CodeGR = r.asInt(QStringLiteral("CODE_GR"));
      x.CodeTov = r.asInt(QStringLiteral("CODE"));
      x.NameCL = r.asText(QStringLiteral("NAME_CL"));
      x.NameGR = r.asText(QStringLiteral("NAME_GR"));
      x.NameTov = r.asText(QStringLiteral("NAME"));
      x.ZSum = r.asDouble(QStringLiteral("SALE_SUM_Z"));
      x.RSum = r.asDouble(QStringLiteral("SALE_SUM_R"));
      // Set before the band is chosen, since kind 4 bands by the markup percentage of this row.
      x.NacSum = x.RSum - x.ZSum;
      // Kind 3 takes its band from SALE_SUM_MR and not from the sales shown, so a row's band need
      // not match the sum printed beside it. A missing value counts as 0 and gives band 7.
      x.IndGr = kind == 3 ? BandOfSale(r.isNull(QStringLiteral("SALE_SUM_MR")) ? 0 : r.asDouble(QStringLiteral("SALE_SUM_MR")))
                          : BandOfNac(x.NacProc());
      fileRow(list, bandKey(x, level), std::move(x), level < 3, mergeBand);
    });
  } catch (const std::exception& e) {
    ok = false;
    Error = QString::fromUtf8(e.what());
  }
  writeBands(kind == 3 ? Grid3 : Grid4, kind, level, list);
  return ok;
}

bool TDashBoardVitr::RunRep3() { return bandsOfShowcase(3); }
bool TDashBoardVitr::RunRep4() { return bandsOfShowcase(4); }

bool TDashBoardVitr::bandsOfStore(int kind) {
  takePickers();
  Progress p(progress, kind == 31 ? 73 : kind == 41 ? 74 : 77);
  int level = std::clamp(Detal, 0, 3);
  // This page has no bands, so the bare band level makes no sense and is read as the cluster
  // level.
  if (kind == 71 && level == 0) level = 1;
  // The multiplier by which bonuses are turned into the amount taken off sales below; 8 when the
  // text is not a number.
  const double K = StrToFloatDefDot(EdBonus, 8);
  RepGrid& grid = kind == 31 ? Grid31 : kind == 41 ? Grid41 : Grid71;
  RowList goods(KeyCase::Insensitive, KeyDuplicates::Accept);
  // A shortcut to rows owned by goods, so that a text key is built only when the shortcut misses.
  // The rows must keep their address while the list grows.
  std::unordered_map<uint64_t, Row*> goodsAt;
  const bool bonus = TDataModVitr::inUse();
  bool ok = true;
  // Called for the message it leaves in Error. The sales are still reported, without bonuses, and
  // the result is false.
  if (!bonus) showcaseInUse(), ok = false;
  try {
    const NamedLists& nl = namedLists();
    dashboardStorage().ForEachInvoice(datb, date, [&](const Naklad_1& h, TDateTime d, const std::vector<Prihod_2>& lines) {
      // -1 takes the documents of every kind.
      if (DocT != -1 && h.prov() != DocT) return;
      double share = 0;
      // Clients with a code up to 1001 have no bonuses here, the same limit as in RunRep6.
      if (bonus && h.kod() > 1001) {
        double oborot = 0, dolg = 0;
        const int before = vitr().errorCount();
        const double b = vitr().SelectBonusSum(h.n(), d, oborot, dolg);
        // A failed look-up makes the whole result false, but the invoice's sales are still
        // counted.
        if (vitr().errorCount() != before) ok = false, Error = vitr().lastError();
        long double v = 0;
        for (const Prihod_2& t : lines) v += static_cast<long double>(t.kol()) * t.czg();
        // The invoice's bonus is spread over its lines by value: 50 on an invoice of 1000 gives a
        // share of 0.05, so a line of 200 carries 10. An invoice worth 0 keeps a share of 0, which
        // avoids the division.
        if (v != 0) share = b / static_cast<double>(v);
      }
      for (const Prihod_2& t : lines) {
        const int32_t s = t.s();
        const bool inRange = s >= 1 && s <= 200;
        // The line's group leads to its cluster. A group or cluster outside 1..200 becomes 0,
        // which is shown as "(нет)".
        int32_t cl = inRange ? nl.ClusterOfGrup[size_t(s - 1)] : 0;
        if (cl < 1 || cl > 200) cl = 0;
        const int32_t gr = inRange ? s : 0;
        const int32_t code = int32_t(std::trunc(t.nn()));
        // The code takes bits 16 to 47, the cluster bits 8 to 15 and the group bits 0 to 7; with a
        // limit of 200 both small ones fit in 8 bits. The codes of the row found are compared as
        // well before it is used.
        const uint64_t k = (uint64_t(uint32_t(code)) << 16) ^ (uint64_t(cl) << 8) ^ uint64_t(gr) ^ (uint64_t(gr) << 56);
        Row* x = nullptr;
        if (auto it = goodsAt.find(k); it != goodsAt.end() && it->second->CodeTov == code &&
                                       it->second->CodeCL == cl && it->second->CodeGR == gr)
          x = it->second;
        if (!x) {
          const QString key = keyOf({cl, gr, code});
          x = goods.value(key);
          if (!x) x = &goods.add(key, Row::Create01()).first->second;
          goodsAt[k] = x;
        }
        // Names are written again with each line, so for goods spelled differently in several
        // invoices the last one read stands.
        x->NameCL = clusterName(cl);
        x->NameGR = inRange ? nl.GrupNames[size_t(s - 1)].Name().trimmed() : QString();
        x->NameTov = TrimStrMode(t.name(), 5);
        x->CodeCL = cl, x->CodeGR = gr, x->CodeTov = code;
        const double V = t.kol() * t.czg(), Z = t.kol() * t.cz(), B = V * share;
        x->ZSum += Z;
        x->SumBonus += B;
        // With the option on, the part covered by bonuses is taken off both sales and markup. For
        // V = 200, Z = 150, B = 2 and K = 8 that is 16, so 184 and 34 are added instead of 200 and
        // 50.
        if (CBoxBonus) {
          x->RSum += V - B * K;
          x->NacSum += (V - Z) - B * K;
        } else {
          x->RSum += V;
          x->NacSum += V - Z;
        }
      }
    });
  } catch (const std::exception& e) {
    Error = QStringLiteral("Продажи не прочитаны: ") + QString::fromUtf8(e.what());
    // Whatever was read before the failure is dropped: the page shows no goods rather than part of
    // them.
    writeBands(grid, kind, level, RowList());
    return false;
  }
  std::unordered_map<int32_t, double> month;
  // Only kind 31 bands by the month's sales, so the other kinds spare the query.
  if (kind == 31 && bonus) {
    fb::Query* q = vitr().SelectRep31(date);
    if (!q) ok = false, Error = vitr().lastError();
    try {
      forEachRow(q, nullptr, [&](fb::Query& r) {
        // The fraction is dropped before banding: 5000.60 becomes 5000 and falls in band 5 instead
        // of 4.
        month[r.asInt(QStringLiteral("CODE"))] =
            r.isNull(QStringLiteral("SALE_SUM_MR")) ? 0 : std::trunc(r.asDouble(QStringLiteral("SALE_SUM_MR")));
      });
    } catch (const std::exception& e) {
      ok = false;
      Error = QString::fromUtf8(e.what());
    }
  }
  RowList out(KeyCase::Insensitive, KeyDuplicates::Accept);
  for (const auto& [key, g] : goods) {
    Row x = g;
    // Each entry of goods is one position, which is what mergeBand counts on when it adds one per
    // merged row.
    x.PosCount = 1;
    if (kind == 31) {
      const auto m = month.find(x.CodeTov);
      // Goods without a monthly figure count as 0 and go to band 7.
      x.IndGr = BandOfSale(m == month.end() ? 0 : m->second);
    } else if (kind == 41) {
      // The percentage comes from the summed figures, with bonuses already taken off when that
      // option is on.
      x.IndGr = BandOfNac(x.NacProc());
    } else {
      x.IndGr = 1;
    }
    fileRow(out, bandKey(x, level), std::move(x), level < 3, mergeBand);
  }
  writeBands(grid, kind, level, out);
  return ok;
}

bool TDashBoardVitr::RunRep31() { return bandsOfStore(31); }
bool TDashBoardVitr::RunRep41() { return bandsOfStore(41); }
bool TDashBoardVitr::RunRep71() { return bandsOfStore(71); }

// ---- Report 5: purchase price changes ----

bool TDashBoardVitr::RunRep5() {
  takePickers();
  Progress p(progress, 55);
  // Detail 0 is read as the cluster level, since this report has no bands.
  const int level = Detal == 0 ? 1 : std::clamp(Detal, 1, 3);
  std::vector<std::pair<QString, int>> heads;
  if (level == 1) heads = {{QStringLiteral("Кластер"), 120}, {QStringLiteral("Динамика(т.руб.)"), 80}};
  else if (level == 2)
    heads = {{QStringLiteral("Кластер"), 120}, {QStringLiteral("Товарная группа"), 150}, {QStringLiteral("Динамика(т.руб.)"), 80}};
  else
    heads = {{QStringLiteral("Кластер"), 150}, {QStringLiteral("Товарная группа"), 150}, {QStringLiteral("Товар"), 200},
             {QStringLiteral("Динамика(т.руб.)"), 80}};
  PageGrid g(Grid5, heads);
  if (!showcaseInUse()) return false;
  TextKeyMap<TRecVitrRep5> prices;
  fb::Query* q = vitr().SelectRep5(date);
  bool ok = q != nullptr;
  try {
    forEachRow(q, nullptr, [&](fb::Query& r) {
      const int32_t code = r.asInt(QStringLiteral("CODE"));
      const double zcen = r.asDouble(QStringLiteral("ZCEN"));
      const QString key = QString::number(code);
      // The first row of a code sets its last price and quantity, and the first later row with
      // another price becomes the previous one. Prices of 12, 12, 10 and 9 give 12 and 10. This
      // needs the query to deliver the newest purchase first.
      if (TRecVitrRep5* had = prices.value(key)) {
        if (had->PrevZCen == 0 && zcen != had->LastZCen) had->PrevZCen = zcen;
        return;
      }
      TRecVitrRep5 x = TRecVitrRep5::Create01();
      x.CodeTov = code;
      x.CodeCL = r.asInt(QStringLiteral("CODE_CL"));
      x.CodeGR = r.asInt(QStringLiteral("CODE_GR"));
      x.NameCL = r.asText(QStringLiteral("NAME_CL"));
      x.NameGR = r.asText(QStringLiteral("NAME_GR"));
      x.NameTov = r.asText(QStringLiteral("NAME"));
      x.LastKol = r.asDouble(QStringLiteral("PR_KOL"));
      x.LastZCen = zcen;
      prices.add(key, x);
    });
  } catch (const std::exception& e) {
    ok = false;
    Error = QString::fromUtf8(e.what());
  }
  TextKeyMap<TRecVitrRep5> list(KeyCase::Insensitive, KeyDuplicates::Accept);
  for (const auto& [key, x0] : prices) {
    // Goods whose price did not change in the rows read have no previous price and are left out.
    if (x0.LastZCen == 0 || x0.PrevZCen == 0) continue;
    TRecVitrRep5 x = x0;
    // The effect of the change on the last purchase: from 10 to 12 on 50 pieces gives 100.
    x.DeltaSum = (x.LastZCen - x.PrevZCen) * x.LastKol;
    const QString k = level == 1   ? keyOf({x.CodeCL})
                      : level == 2 ? keyOf({x.CodeCL, x.CodeGR})
                                   : keyOf({x.CodeCL, x.CodeGR, x.CodeTov});
    // Below goods detail the effects are added up, so a rise and a fall within one cluster or
    // group offset each other.
    if (level < 3)
      if (TRecVitrRep5* had = list.value(k)) {
        had->DeltaSum += x.DeltaSum;
        continue;
      }
    list.add(k, x);
  }
  const int dec = level == 3 ? 1 : 0;
  double t = 0, c = 0, gr = 0;
  for (auto it = list.begin(); it != list.end(); ++it) {
    const TRecVitrRep5& x = it->second;
    auto next = std::next(it);
    // The same three running sums as in RunRep1: grand total, cluster and group.
    t += x.DeltaSum, c += x.DeltaSum, gr += x.DeltaSum;
    if (level == 1) g.add({x.NameCL, thousands(x.DeltaSum, 0)});
    else if (level == 2) g.add({x.NameCL, x.NameGR, thousands(x.DeltaSum, 0)});
    else g.add({x.NameCL, x.NameGR, x.NameTov, thousands(x.DeltaSum, 1)});
    const bool lastOfGroup = next == list.end() || next->second.CodeGR != x.CodeGR || next->second.CodeCL != x.CodeCL;
    const bool lastOfCluster = next == list.end() || next->second.CodeCL != x.CodeCL;
    if (level == 3 && lastOfGroup) g.add({QStringLiteral("Итого ") + x.NameGR, QString(), QString(), thousands(gr, 1)});
    if (lastOfGroup) gr = 0;
    if (level >= 2 && lastOfCluster) {
      QStringList sub = {QStringLiteral("Итого ") + x.NameCL};
      // Blanks for the remaining name columns put the subtotal under the last heading: at detail 2
      // one blank, and the sum falls into column 3.
      for (int i = 1; i < level; ++i) sub << QString();
      sub << thousands(c, dec);
      g.add(sub);
    }
    if (lastOfCluster) c = 0;
  }
  QStringList total = {QStringLiteral("Итого")};
  for (int i = 1; i < level; ++i) total << QString();
  total << thousands(t, dec);
  g.last(total);
  if (!ok && Error.isEmpty()) Error = vitr().lastError();
  return ok;
}

// ---- Report 6: client bonuses ----

bool TDashBoardVitr::RunRep6() {
  takePickers();
  Progress p(progress, 56);
  StGRep6.clear();
  TRecVitrRep6 total = TRecVitrRep6::Create01();
  // The flag ranks above any name in the ordering below and so keeps the total behind the clients.
  total.FlagItog = 1;
  total.NameKl = QStringLiteral("Итого ");
  // Client rows by name, a new row before its equals; the total last.
  auto insert = [this](const TRecVitrRep6& r) {
    auto at = std::find_if(StGRep6.begin(), StGRep6.end(), [&](const TRecVitrRep6& x) {
      // Finds the first row that must not stand before r. Because an equal name also matches, a
      // new client lands ahead of those with the same name.
      return x.FlagItog > r.FlagItog || (x.FlagItog == r.FlagItog && CompareKeyText(x.NameKl, r.NameKl) >= 0);
    });
    StGRep6.insert(at, r);
  };
  bool ok = showcaseInUse();
  fb::Query* q = ok ? vitr().SelectRep6e(datb, date) : nullptr;
  if (ok && !q) ok = false, Error = vitr().lastError();
  std::vector<TRecVitrRep6> rows;
  try {
    forEachRow(q, nullptr, [&](fb::Query& r) {
      TRecVitrRep6 x = TRecVitrRep6::Create01();
      x.CodeKl = r.asInt(QStringLiteral("CODE_KL"));
      x.SumOst = r.isNull(QStringLiteral("SUM_OST")) ? 0 : r.asDouble(QStringLiteral("SUM_OST"));
      x.SumPlus = r.isNull(QStringLiteral("SUM_PLUS")) ? 0 : r.asDouble(QStringLiteral("SUM_PLUS"));
      x.SumMinus = r.isNull(QStringLiteral("SUM_MINUS")) ? 0 : r.asDouble(QStringLiteral("SUM_MINUS"));
      rows.push_back(x);
    });
  } catch (const std::exception& e) {
    ok = false;
    Error = QString::fromUtf8(e.what());
  }
  // The total goes in before any client, because the loop below reaches it through back(). This
  // holds as long as insert keeps it last. If the query failed halfway, the rows read so far are
  // still shown and the result is false.
  insert(total);
  for (TRecVitrRep6& x : rows) {
    // Skipped clients do not enter the total either, so the total always matches the rows shown.
    if (x.CodeKl < 1002 || (x.SumOst == 0 && x.SumPlus == 0 && x.SumMinus == 0)) continue;
    x.NameKl = NameKl(x.CodeKl, false);
    StGRep6.back().SumPlus += x.SumPlus;
    StGRep6.back().SumMinus += x.SumMinus;
    StGRep6.back().SumOst += x.SumOst;
    insert(x);
  }
  return ok;
}

// Built from StGRep6 at each call, so it shows what the last RunRep6 left there, with the total as
// the last row.
RepGrid TDashBoardVitr::Grid6() const {
  RepGrid g;
  g.resize(int(StGRep6.size()) + 1, 5);
  g.fixedRows = 1;
  g.widthsPx = {40, 250, 100, 100, 100};
  g.cell(1, 0) = QStringLiteral("Наименование клиента");
  g.cell(2, 0) = QStringLiteral("Начислено бонусов");
  g.cell(3, 0) = QStringLiteral("Списано бонусов");
  g.cell(4, 0) = QStringLiteral("Остаток бонусов");
  for (size_t i = 0; i < StGRep6.size(); ++i) {
    const TRecVitrRep6& x = StGRep6[i];
    const int r = int(i) + 1;
    g.cell(0, r) = QString::number(i + 1);
    g.cell(1, r) = TrimStrMode(x.NameKl, 5) + QStringLiteral(" [") + QString::number(x.CodeKl) + QLatin1Char(']');
    g.cell(2, r) = FmtNumN(12, 1, x.SumPlus);
    // The sign is turned for display: a stored -50 is shown as 50 written off.
    g.cell(3, r) = FmtNumN(12, 1, -x.SumMinus);
    g.cell(4, r) = FmtNumN(12, 1, x.SumOst);
  }
  return g;
}

}  // namespace lmw::reports
