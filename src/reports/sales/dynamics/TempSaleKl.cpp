/*
 * Builds the sales dynamics by client: the invoices of a period are split into days, weeks, months
 * or quarters, and shown as a text file, a grid and a bar chart with a trend line. Work lays out
 * the interval starts first, then prepare turns the chosen conditions into filters, and one of two
 * readers (flat files or SQL) passes invoices through headerPasses, rowOf and add into StGRep.
 * Only then are empty rows dropped and the rows sorted, because Print relies on the order for its
 * group totals. Interval numbers run from 1 to at most 53 throughout, and ComBoxSK picks the
 * measure that Total and Value return.
 */
#include "reports/sales/dynamics/TempSaleKl.h"

#include <QDate>
#include <algorithm>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "clients/KlientDir.h"
#include "common/AccessChecks.h"
#include "common/CodeSets.h"
#include "common/Utilities.h"
#include "common/office/ReportFrame.h"
#include "db/dm/Docs.h"
#include "db/dm/Reports.h"
#include "model/clients/KlientLookup.h"
#include "model/journals/OperList.h"
#include "platform/fb/Query.h"
#include "platform/sys/Clock.h"
#include "reports/framework/FixedText.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/RepStorage.h"
#include "reports/sales/dynamics/DinamSale.h"
#include "reports/sales/SalesText.h"
#include "reports/stock/moves/TextMemo.h"
#include "store/DocumentWalk.h"
#include "store/records/RecordSpan.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

namespace {
using namespace salestext;
QString dm(TDateTime d) { return toQDate(d).toString(QStringLiteral("dd.MM")); }
constexpr qint64 kHeadsAhead = 16;
}  // namespace

// InChart addresses these series by kBars and kLine, so the bars have to be added before the trend
// line.
TTempSaleKl::TTempSaleKl() {
  Chart.setLegendVisible(false);
  Chart.addSeries(chart::SeriesKind::Bars, QString(), chart::kRed);
  Chart.addSeries(chart::SeriesKind::Lines, QStringLiteral("Динамика"), chart::kGreen);
}

// The end returned is exclusive and is also the next interval's start, so intervals built by
// repeated calls leave no gaps. A kind not listed counts as a month.
TDateTime TTempSaleKl::IntervalEnd(int kind, TDateTime start) {
  switch (kind) {
    case Week: return start + 7;
    case Day: return start + 1;
    // QDate clamps a day the target month lacks to its last day, and the
    // next interval starts from that shorter day.
    case Quarter: return fromQDate(toQDate(start).addMonths(3));
    default: return fromQDate(toQDate(start).addMonths(1));
  }
}

// Walks the intervals from start until one holds d. The interval that reaches end is the last, and
// its number is returned even when d lies past it. 0 means that 53 intervals were walked without
// reaching end.
int TTempSaleKl::IntNum(int kind, TDateTime d, TDateTime end, TDateTime start) {
  TDateTime s = start;
  for (int n = 1; n <= kMaxIntervals; ++n) {
    const TDateTime e = IntervalEnd(kind, s);
    if (s <= d && d < e) return n;
    if (!(e < end)) return n;
    s = e;
  }
  return 0;
}

// Gives the label of an interval, or an empty string when the number is outside 1 to 53 or past
// the interval that reaches end. Except for days, the second date is the exclusive end: a first
// week from 01.03 reads "01.03-08.03", and the next label begins with 08.03.
QString TTempSaleKl::IntStr(int kind, int number, TDateTime end, TDateTime start) {
  if (number < 1 || number > kMaxIntervals) return QString();
  TDateTime s = start;
  for (int n = 1;; ++n) {
    const TDateTime e = IntervalEnd(kind, s);
    if (n == number) {
      if (kind == Day) return toQDate(s).toString(QStringLiteral("dd.MM.yyyy"));
      return dm(s) + QLatin1Char('-') + dm(e);
    }
    if (!(e < end)) return QString();
    s = e;
  }
}

int TTempSaleKl::intervalOf(TDateTime d) const {
  // starts_ holds KolInt starts and the end of the last interval.
  if (starts_.size() < 2 || d < starts_.front()) return 0;
  // upper_bound finds the first start after d, so its index equals the count of starts at or
  // before d, which is the interval's number from 1. With starts 01.03, 08.03 and 15.03, the date
  // 08.03 gives index 2, the second interval.
  const auto it = std::upper_bound(starts_.begin(), starts_.end(), d);
  const int n = int(it - starts_.begin());
  if (n <= KolInt) return n;
  // Past the last interval's end: the last interval when the period ends
  // within it, none when the intervals were cut at 53.
  return starts_.back() < date ? 0 : KolInt;
}

// DelNul, Sort and the grid's last column all go through here, so the measure chosen in ComBoxSK
// decides which rows survive and how they are ordered, not only what is shown.
double TTempSaleKl::Total(const TRepTempSaleKl& r) const {
  switch (C.ComBoxSK) {
    case ByKol: return r.ItRKol;
    case ByVes: return r.ItRVes;
    default: return r.ItRSum;
  }
}

// k is an interval number from 1 to KolInt; add leaves element 0 of the arrays unused.
double TTempSaleKl::Value(const TRepTempSaleKl& r, int k) const {
  switch (C.ComBoxSK) {
    case ByKol: return r.RKol[k];
    case ByVes: return r.RVes[k];
    default: return r.RSum[k];
  }
}

// Has to run before either reader, since both test against the members set here. The client
// conditions are built anew for each run because they depend on the codes and sets just copied
// from the parameters.
void TTempSaleKl::prepare() {
  const TParamRec& p = ParamRec();
  sh = p.h;
  h_set = p.h_set;
  KlCode = p.k;
  k_set = p.k_set;
  klPasses_ = KlCondOnce(KlCode, k_set);
  SelMCode = C.MgCode;
  SelChanCode = C.ChanCode;
  // -1 stands for documents of any type; the file reader skips its type test on that value.
  KodProv = C.CBoxTypeOnly ? C.TOnlyCode : -1;
  GrSet.clear();
  NotGrSet.clear();
  // Group numbers outside 0 to 207 are dropped. An empty GrSet lets every group through, so
  // ticking the option without choosing a group restricts nothing.
  if (C.CBoxSelGT)
    for (int g : C.GrChecked)
      if (g >= 0 && g <= 207) GrSet.insert(g);
  if (C.CBoxNotGT)
    for (int g : C.NotGrChecked)
      if (g >= 0 && g <= 207) NotGrSet.insert(g);
  // The excluded clients sit in a list shared outside this object. It is emptied when the option
  // is off, before the condition below is built, so that clients left from an earlier choice don't
  // filter this run.
  if (!C.CBoxSelKl2) {
    KodDelKl = -1;
    ExcludedKlList().clear();
  }
  excluded_ = KlCondOnce::notInList(KodDelKl);
  pstPasses_ = KlCondOnce::group(SelPst);
  SelName = C.EdName.trimmed();
  SelNameNot = C.EdNameNot.trimmed();
  // The file twin compares the names in capitals.
  repStorage().RunTwin(
      [&] {
        // Only the wanted names are raised here; RunWorkFile raises each goods name as it
        // compares. The SQL reader hands the names to its query as they were typed.
        SelName = SelName.toUpper();
        SelNameNot = SelNameNot.toUpper();
      },
      [] {});
}

void TTempSaleKl::Work() {
  StGRep.clear();
  codes_.clear();
  names_.clear();
  const TParamRec& p = ParamRec();
  // datb belongs to the period and date does not: the file reader keeps documents with datb <= d <
  // date.
  datb = EncodeDateSafe(p.db, p.mb, p.gb);
  date = EncodeDateSafe(p.de, p.me, p.ge);
  Start = fromQDateTime(sys::clock().now());
  CodeSort = 0;
  KolInt = 0;
  Kind = (C.CBoxInt >= Week && C.CBoxInt <= Day) ? C.CBoxInt : Month;
  starts_.clear();
  TDateTime datt = datb;
  // The loop body runs before its test, so there is at least one interval even when the period is
  // empty. The last interval may end after date when the period isn't a whole number of intervals.
  do {
    const TDateTime dat_end = IntervalEnd(Kind, datt);
    // At the 54th interval the count goes back to 53 and the loop ends before another start is
    // stored. Sales after the 53rd interval still reach the row totals, but no interval.
    if (++KolInt > kMaxIntervals) {
      ShowMessage({QStringLiteral("Внимание !"), QStringLiteral("Максимальное количество интервалов 53."), MsgIcon::Warning});
      KolInt = kMaxIntervals;
      break;
    }
    starts_.push_back(datt);
    datt = dat_end;
  } while (datt < date);
  // Closes the list with the end of the last interval, so starts_ holds KolInt + 1 dates, as
  // intervalOf expects. After a cut at 53 this is the end of the 53rd interval.
  starts_.push_back(datt);
  prepare();
  {
    // The destructor sends the closing progress call when the block is left, also when a reader
    // throws.
    struct Hide {
      TTempSaleKl* s;
      ~Hide() {
        if (s->progress) s->progress(-1, 0);
      }
    } hide{this};
    if (progress) progress(1, 0);
    repStorage().RunTwin([&] { RunWorkFile(); }, [&] { RunWorkSQL(); });
  }
  codes_.clear();  // the rows move from here on
  names_.clear();
  if (C.CBoxNul) DelNul();
  Sort();
  Print();
  PrintGrid();
  InChart(0);
}

// Tests everything about an invoice that doesn't need its lines: the user's rights, the h value,
// the client, the manager and the sales channel. 1000 as manager or channel code means no
// restriction, and those two lookups are then skipped.
bool TTempSaleKl::headerPasses(int32_t h, int32_t kod) const {
  if (globals().UserRep && !operList().IsAccessR(KlientDir().RightKl(h), h, false)) return false;
  if (!MatchKSFilter(h, sh, h_set)) return false;
  if (!TestAccessKl(kod) || !klPasses_(kod) || excluded_(kod)) return false;
  if (SelMCode != 1000 && !TestMCodeKl(kod, SelMCode)) return false;
  return SelChanCode == 1000 || TestCodeChanKl(kod, SelChanCode);
}

// Finds or makes the row an invoice counts in. By name, clients whose names agree in the first 80
// characters share one row, made from the code of whichever came first. Otherwise the key is the
// client's code or, for the SQL reader only, the code of its group, manager or channel.
TRepTempSaleKl& TTempSaleKl::rowOf(int32_t kod, bool sql) {
  int32_t key = kod, grouping = TRepTempSaleKl::TIndNone;
  if (sql && !C.CBoxUseName) {
    grouping = C.ComBoxGrup;
    switch (grouping) {
      case TRepTempSaleKl::TIndGroups: key = KlientDir().GrupKl(kod); break;
      case TRepTempSaleKl::TIndManagers: key = KlientDir().MCodeKl(kod); break;
      case TRepTempSaleKl::TIndChannels: key = KlientDir().CodeChanKl(kod); break;
      default: grouping = TRepTempSaleKl::TIndNone; break;
    }
  }
  const QString cut = C.CBoxUseName ? NameKl(kod, true).left(80) : QString();
  // Both indexes hold positions in StGRep. These stay right while rows are only appended, which is
  // why Work empties the indexes before rows are erased or sorted. The rows themselves are on the
  // heap, so a returned reference survives the vector growing.
  if (const int* i = C.CBoxUseName ? names_.find(cut) : codes_.find(key)) return *StGRep[size_t(*i)];
  const int at = int(StGRep.size());
  if (C.CBoxUseName) names_.emplace(cut, at);
  else codes_.emplace(key, at);
  if (C.CBoxUseName) StGRep.push_back(std::make_unique<TRepTempSaleKl>(TRepTempSaleKl::CreateNulTrim(kod)));
  else if (sql) StGRep.push_back(std::make_unique<TRepTempSaleKl>(TRepTempSaleKl::CreateNul(kod, key, grouping)));
  else StGRep.push_back(std::make_unique<TRepTempSaleKl>(TRepTempSaleKl::CreateNul(kod, 0, 0)));
  return *StGRep.back();
}

// The totals are raised before the interval is looked up. A date without an interval therefore
// counts in the totals alone, and a row's total can exceed the sum of its intervals.
void TTempSaleKl::add(TRepTempSaleKl& r, double s, double k, double v, TDateTime d) {
  r.ItRSum += s;
  r.ItRKol += k;
  r.ItRVes += v;
  const int n = intervalOf(d);
  if (n >= 1 && n <= kMaxIntervals) {
    r.RSum[n] += s;
    r.RKol[n] += k;
    r.RVes[n] += v;
  }
}

void TTempSaleKl::RunWorkFile() {
  // The guards give the copy switch and the lock back on every path.
  RepCopySwitch copy;
  copy.UseCopy();
  FlatStoreLocker lock(FlatLockRead);
  HeaderGauge gauge(progress, fileTable().nz_a.path, Naklad_1::kSize);
  const bool rub = C.RGValRub == 0;
  // The lines where they lie, one read of the window serving many invoices.
  forEachDocumentInPlace<Naklad_1>(fileTable().nz_a.path, fileTable().nt_a.path, [&](const Naklad_1& h, auto lines) {
    // The fields read of a header further on start loading: the mapped
    // headers are walked for a few fields each.
    prefetchFields(&h, kHeadsAhead, 0, 92);
    prefetchFields(&h, kHeadsAhead, 149, 153);
    prefetchFields(&h, kHeadsAhead, 362, 366);
    // Counted before any test, so that the progress follows the headers walked and not just the
    // invoices accepted.
    gauge.next();
    if (globals().UserRep && !operList().IsAccessR(KlientDir().RightKl(h.h()), h.h(), false)) return;
    if (!counts(h)) return;
    const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
    if (!(datb <= d && d < date)) return;
    if (KodProv != -1 && h.prov() != KodProv) return;
    if (!headerPasses(h.h(), h.kod())) return;
    long double s = 0, k = 0, v = 0;
    // With RGValRub at 0 each line is multiplied by the invoice's own rate, otherwise by 1. A
    // quantity of 3 at 2.50 and a rate of 30 adds 225, against 7.50 without the rate.
    const long double kurs = rub ? h.kurs() : 1.0;
    // lines() is called only once the header has passed every test, so a rejected invoice costs no
    // walk over its lines.
    for (const Prihod_2& t : lines()) {
      // The weight too, past the fields the walk asks for ahead.
      prefetchFields(&t, LinesInPlace::kAhead, 437, 443);
      const int32_t g = t.s();
      if (!IsGrupRight(g) || (!GrSet.empty() && !GrSet.count(g)) || NotGrSet.count(g)) continue;
      if (!SelName.isEmpty() && !t.name().toUpper().contains(SelName)) continue;
      if (!SelNameNot.isEmpty() && t.name().toUpper().contains(SelNameNot)) continue;
      if (!pstPasses_(t.pst())) continue;
      s += static_cast<long double>(t.kol()) * t.czg() * kurs;
      k += t.kol();
      v += static_cast<long double>(t.kol()) * t.kmp2();
    }
    // Reached even when no line passed, in which case the client still gets a row of zeros; DelNul
    // removes it if CBoxNul is set. The invoice is summed in long double and rounded to double
    // once, here.
    add(rowOf(h.kod(), false), double(s), double(k), double(v), d);
  }, LineReads::Mapped);
}

// The query applies the period, document type, supplier, goods names and groups itself, so only
// the header conditions are left to test here. If no query could be opened the report stays
// without rows.
void TTempSaleKl::RunWorkSQL() {
  fb::Query* z = opened(DataModReports().SelectRepNklNoBuf(datb, date, KodProv, 1000, -1, SelPst, SelName, SelNameNot,
                                                    groupBits(GrSet), groupBits(NotGrSet), true, false,
                                                    C.ListSelModel.isEmpty() ? nullptr : &C.ListSelModel, false,
                                                    false));
  if (!z) return;
  if (progress) progress(1, 30);
  while (!z->eof()) {
    // Each record carries an invoice's header fields together with one of its lines, so the header
    // is rebuilt and tested per line, and add is called per line instead of per invoice.
    const Naklad_1 h = TDmDocs::FieldsToZagNkl(*z);
    if (headerPasses(h.h(), h.kod())) {
      const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
      const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(*z);
      add(rowOf(h.kod(), true), t.kol() * t.czg(), t.kol(), t.kol() * t.kmp2(), d);
    }
    z->next();
  }
  z->close();
}

void TTempSaleKl::DelNul() {
  // Goes from the end so that erasing a row doesn't shift those still to be looked at. The test is
  // on the whole period's total: a client with 500 sold in one interval and -500 in another is
  // dropped too.
  for (size_t i = StGRep.size(); i-- > 0;)
    if (std::fabs(Total(*StGRep[i])) < 0.001) StGRep.erase(StGRep.begin() + std::ptrdiff_t(i));
}

void TTempSaleKl::Sort() {
  // Print reads CodeSort as well: only order 2, where the rows of a group stand together, gets
  // group headings and subtotals.
  CodeSort = C.ComBoxSort + 1;
  auto less = [this](const TRepTempSaleKl& a, const TRepTempSaleKl& b) {
    const double ta = Total(a), tb = Total(b);
    switch (CodeSort) {
      case 1: return ta != tb ? ta > tb : a.Kod < b.Kod;
      case 2:
        if (a.Gr != b.Gr) return a.Gr < b.Gr;
        return ta != tb ? ta > tb : a.Kod < b.Kod;
      // Names compare by their Windows-1251 form, not by Unicode order. The stable sort leaves
      // equal names in the order their rows were made.
      case 3: return cp::toCp1251(a.Name) < cp::toCp1251(b.Name);
      default: return a.Kod < b.Kod;
    }
  };
  std::stable_sort(StGRep.begin(), StGRep.end(), [&](const auto& a, const auto& b) { return less(*a, *b); });
}

void TTempSaleKl::PrintGrid() {
  // Three leading columns (number, client, manager), one for each interval and two totals make
  // KolInt + 5. With 4 intervals, columns 3 to 6 hold the intervals, 7 the count and 8 the total.
  const int cols = KolInt + 5, rows = int(StGRep.size());
  StGrid.clear();
  // Without any rows, one blank row is kept under the title row.
  StGrid.resize(std::max(rows, 1) + 1, cols);
  StGrid.fixedRows = 1;
  StGrid.fixedCols = 1;
  StGrid.cell(1, 0) = QStringLiteral("  Покупатели");
  StGrid.cell(2, 0) = QStringLiteral("Менеджер");
  for (int k = 1; k <= KolInt; ++k) StGrid.cell(k + 2, 0) = IntStr(Kind, k, date, datb);
  StGrid.cell(cols - 2, 0) = QStringLiteral("Итого кол-во");
  StGrid.cell(cols - 1, 0) = QStringLiteral("Итого");
  StGrid.widthsPx = {40, 150, 100};
  // A figure's text is made once for each value and shared by its cells.
  TextMemo sums, counts;
  auto figure = [&](int d, double x) -> const QString& {
    return (d == 0 ? counts : sums).get(x, [d](double v) { return FmtKolZero(12, d, QString(), v); });
  };
  for (int i = 0; i < rows; ++i) {
    const TRepTempSaleKl& r = *StGRep[size_t(i)];
    StGrid.cell(0, i + 1) = QString::number(i + 1);
    StGrid.cell(1, i + 1) = r.Name;
    StGrid.cell(2, i + 1) = r.MgName;
    for (int k = 1; k <= KolInt; ++k) StGrid.cell(k + 2, i + 1) = figure(2, Value(r, k));
    StGrid.cell(cols - 2, i + 1) = figure(0, r.ItCount());
    StGrid.cell(cols - 1, i + 1) = figure(2, Total(r));
  }
}

// Fits a straight line to the row's interval values. With fewer than two intervals there is
// nothing to fit, and slope and intercept stay 0.
void TTempSaleKl::WorkLine(const TRepTempSaleKl& r, double& a, double& b) const {
  a = b = 0;
  if (KolInt < 2) return;
  std::vector<double> ys;
  for (int k = 1; k <= KolInt; ++k) ys.push_back(Value(r, k));
  const chart::Trend t = chart::leastSquares(ys);
  a = t.slope;
  b = t.intercept;
}

void TTempSaleKl::InChart(int row) {
  Chart.clearPoints();
  // Work asks for row 0 even when no rows were found; the chart is then left empty, with a title
  // that names no client.
  if (row < 0 || row >= int(StGRep.size())) {
    Chart.setTitle(QStringLiteral("Динамика продаж по "));
    return;
  }
  const TRepTempSaleKl& r = *StGRep[size_t(row)];
  Chart.setTitle((QStringLiteral("Динамика продаж по ") + r.Name).left(99));
  for (int k = 1; k <= KolInt; ++k) Chart.addPoint(kBars, Value(r, k), IntStr(Kind, k, date, datb), chart::kRed);
  double a = 0, b = 0;
  WorkLine(r, a, b);
  // Two points are enough for the straight line, at x = 0 and at the last interval. With intercept
  // 10, slope 2 and 5 intervals it runs from 10 to 18.
  Chart.addXY(kLine, 0, b, QString(), chart::kGreen);
  Chart.addXY(kLine, KolInt - 1, a * (KolInt - 1) + b, QString(), chart::kGreen);
}

// Builds the whole text in memory: the conditions of the run, the column heads, then for each
// client a line of totals followed by a line for every interval. The text is kept in Text and also
// written to the temporary folder.
void TTempSaleKl::Print() {
  const TParamRec& p = ParamRec();
  PrintFN = QStringLiteral("tmpslkl-") + ComponentName + QStringLiteral(".txt");
  QStringList out;
  out << LogStampOperator(Start) << QString();
  out << QStringLiteral(" Динамика продаж по покупателям ") + QStringLiteral(" с ") +
             DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) + QStringLiteral(" по ") +
             DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.');
  KSSetToMemo(sh, h_set, out);
  KlSelToMemo(KlCode, k_set, out);
  if (C.CBoxSelGT) groupLines(out, u" только товары из групп ", GrSet);
  if (C.CBoxNotGT) groupLines(out, u" кроме товаров из групп ", NotGrSet);
  if (SelPst >= 1) out << QStringLiteral(" только товары поставщика ") + NameKl(SelPst, false) + QStringLiteral(" /") +
                              QString::number(SelPst) + QLatin1Char('/');
  if (!SelName.isEmpty()) out << QStringLiteral(" только выбранное наименование товара ") + SelName;
  if (!SelNameNot.isEmpty()) out << QStringLiteral(" кроме выбранного наименования товара ") + SelNameNot;
  if (!C.StSelModel.isEmpty()) out << QStringLiteral(" выборка по отдельным товарам ");
  out << QStringLiteral(" менеджер ") + C.MgText << QStringLiteral(" канал сбыта ") + C.ChanText;
  if (C.CBoxTypeOnly) {
    // Codes 1 to 200 index the named list from 0, hence the minus one; any other code shows the
    // name that came with the conditions.
    const QString name =
        KodProv >= 1 && KodProv <= 200 ? namedLists().ProvNames[size_t(KodProv - 1)].Name() : C.TOnlyName;
    out << QStringLiteral(" только документы типа ") + name + QLatin1Char('/') + QString::number(KodProv) +
               QLatin1Char('/');
  }
  if (C.CBoxSelKl2) ExcludedClientLines(out, KodDelKl);
  switch (C.ComBoxSK) {
    case ByKol: out << QStringLiteral(" анализ по количеству проданного товара"); break;
    case ByVes: out << QStringLiteral(" анализ по весу проданного товара"); break;
    default: out << QStringLiteral(" анализ по сумме проданного товара"); break;
  }
  out << QString() << QString();

  // The blocks shown: sums always, then quantities and weights.
  std::vector<int> blocks{BySum};
  if (C.CBoxKol) blocks.push_back(ByKol);
  if (C.CBoxVes) blocks.push_back(ByVes);
  const QString blank12(12, QLatin1Char(' '));
  QString head = QString(7, QLatin1Char(' ')) + right(40, QStringLiteral("Наименование      "));
  for (int b : blocks) {
    head += right(12, b == BySum ? QStringLiteral(" Розн.сумма") : b == ByKol ? QStringLiteral(" Количество")
                                                                              : QStringLiteral(" Вес")) +
            blank12;
    if (C.CBoxDelta) head += right(12, QStringLiteral("% изменения"));
  }
  out << head << QString();
  auto total = [](const TRepTempSaleKl& r, int b) { return b == BySum ? r.ItRSum : b == ByKol ? r.ItRKol : r.ItRVes; };
  auto value = [](const TRepTempSaleKl& r, int b, int k) {
    return b == BySum ? r.RSum[k] : b == ByKol ? r.RKol[k] : r.RVes[k];
  };
  // Sums have two decimals, while quantities and weights choose theirs by each value.
  auto digits = [](int b, double x) { return b == BySum ? 2 : int(KolDigits2(x)); };
  // The intervals' heads, made once: each row has a line for every interval.
  std::vector<QString> periodHeads(size_t(KolInt) + 1);
  qsizetype widestHead = 0;
  for (int k = 1; k <= KolInt; ++k) {
    periodHeads[size_t(k)] = QString(7, QLatin1Char(' ')) + right(40, IntStr(Kind, k, date, datb));
    widestHead = std::max(widestHead, periodHeads[size_t(k)].size());
  }
  // Every line is built in one kept run of units and made a text once: a
  // row has a line for each interval, and a text per figure cost most of
  // the print. A figure's writer wants room for its width and 400 more.
  constexpr int kFigureRoom = 12 + 400;
  // A row's head: its two numbers (at most 11 units each), a slash, a blank and the name's 40.
  std::vector<char16_t> units(size_t(std::max<qsizetype>(widestHead, 11 + 1 + 11 + 1 + 40) +
                                     blocks.size() * (12 + 2 * kFigureRoom) + 32));
  char16_t* const u0 = units.data();
  auto blanks = [](char16_t* p, int n) { return std::fill_n(p, n, u' '); };
  auto text = [](char16_t* p, const QString& t) {
    return std::copy_n(reinterpret_cast<const char16_t*>(t.constData()), t.size(), p);
  };
  auto made = [&](const char16_t* e) { return QString(reinterpret_cast<const QChar*>(u0), qsizetype(e - u0)); };
  const QString noDelta = right(12, QStringLiteral(" -"));
  out.reserve(out.size() + qsizetype(StGRep.size()) * (KolInt + 1) + 8);
  int n = 0, inGroup = 0;
  bool started = false;
  int32_t group = 0;
  long double groupSum = 0;
  // The 47 units match the 7 of the row numbers and the 40 of the name, which puts the subtotal
  // under the first block, that of the sums.
  auto groupTotal = [&] { out << right(47, QStringLiteral("Итого по группе : ")) + num(12, 2, groupSum); };
  for (const auto& rp : StGRep) {
    const TRepTempSaleKl& r = *rp;
    // started marks the first group apart from a real group code of 0. A change of group closes
    // the previous subtotal before the new heading; the last group is closed after the loop.
    if (CodeSort == 2 && (!started || r.Gr != group)) {
      if (started) groupTotal();
      out << QStringLiteral("----------------------------  ") + NameKl(r.Gr, false);
      group = r.Gr;
      groupSum = 0;
      inGroup = 0;
      started = true;
    }
    ++n;
    ++inGroup;
    // The group subtotal is of sums whichever measure the rows are sorted by.
    groupSum += r.ItRSum;
    // The numbers right-aligned (longer ones whole), the name cut or filled to 40.
    char16_t* p = intUnits(u0, n, 3);
    *p++ = u'/';
    p = intUnits(p, inGroup, 2);
    *p++ = u' ';
    const int nameLen = int(std::min<qsizetype>(r.Name.size(), 40));
    p = std::copy_n(reinterpret_cast<const char16_t*>(r.Name.constData()), nameLen, p);
    p = blanks(p, 40 - nameLen);
    for (int b : blocks) {
      const double x = total(r, b);
      p = blanks(fixedUnits(p, x, 12, digits(b, x)), 12);
      // The totals line has no change to show, so blanks keep the later blocks under their heads.
      if (C.CBoxDelta) p = blanks(p, 12);
    }
    out << made(p);
    for (int k = 1; k <= KolInt; ++k) {
      p = text(u0, periodHeads[size_t(k)]);
      for (int b : blocks) {
        p = blanks(p, 12);
        const double x = value(r, b, k);
        p = fixedUnits(p, x, 12, digits(b, x));
        if (C.CBoxDelta) {
          if (k == 1) p = blanks(p, 12);
          else {
            const double prev = value(r, b, k - 1);
            // A previous value of 0 would be divided by, so a dash is printed instead. Otherwise
            // the change is in percent of the previous interval: from 200 to 250 gives 25.00.
            if (prev == 0) p = text(p, noDelta);
            else p = fixedUnits(p, double((static_cast<long double>(x) - prev) * 100 / prev), 12, 2);
          }
        }
      }
      out << made(p);
    }
  }
  if (CodeSort == 2 && started) groupTotal();
  out << QString() << QString() << QString();
  Text = out;
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
}

}  // namespace lmw::reports
