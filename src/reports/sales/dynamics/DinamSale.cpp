/*
 * Adds up sales or purchases over a date range into consecutive time buckets and presents them as
 * text, a chart and a grid. Work() fixes the order: cut the buckets, set the filters, read the
 * documents from files or by SQL, build the three views, then drop the buckets. TDinamPk keeps
 * that sequence and replaces the filters, readers, text and grid. The readers find a document's
 * bucket through Find() and add to its SumR and SumZ, from which the text and the grid derive
 * profit and markup.
 */
#include "reports/sales/dynamics/DinamSale.h"

#include <cmath>

#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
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
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/RepStorage.h"
#include "reports/sales/SalesText.h"
#include "shell/operators/OperRights.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

namespace {

using namespace salestext;

// A rule n characters wide, both plus signs included: frame(57) has 55 dashes. n must be at least
// 2.
QString frame(int n) { return QLatin1Char('+') + QString(n - 2, QLatin1Char('-')) + QLatin1Char('+'); }



QString dm(const QDate& d) { return d.toString(QStringLiteral("dd.MM")); }


// The operator's goods groups are restricted (some group is closed).
bool groupsRestricted() { return globals().OperGrupRights[0] == 0; }

// These values are compared with C.CBoxInt, so their order matters: 0 is a day, 1 a week, 2 ten
// days.
enum Interval { Day, Week, Decade, Month, Quarter, Year };

}  // namespace

TDinamSale::TDinamSale() {
  Chart.setTitle(QStringLiteral("Динамика продаж"));
  Chart.setLegendPlace(chart::LegendPlace::Bottom);
  struct S {
    chart::SeriesKind kind;
    const char* title;
    uint32_t colour;
    bool legend, active;
  };
  // The order of the rows sets the index of each series, by which points are added and series
  // switched later. The trend lines come last and start inactive until MenuHiClick(). The plain
  // lines stay out of the legend, where the bars already show the same colours.
  const S all[] = {{chart::SeriesKind::Bars, "Доход с продаж", chart::kRed, true, true},
                   {chart::SeriesKind::Bars, "Валовая прибыль", chart::kGreen, true, true},
                   {chart::SeriesKind::Lines, "Доход", chart::kRed, false, true},
                   {chart::SeriesKind::Lines, "Прибыль", chart::kGreen, false, true},
                   {chart::SeriesKind::Lines, "Доход с продаж", chart::kRed, true, false},
                   {chart::SeriesKind::Lines, "Валовая прибыль", chart::kGreen, true, false}};
  for (const S& s : all) {
    const int i = Chart.addSeries(s.kind, QString::fromUtf8(s.title), s.colour);
    Chart.series(i).inLegend = s.legend;
    Chart.series(i).active = s.active;
  }
}

// Cuts the range into half-open buckets, DatBegin included and DatEnd not. The body runs before
// the test, so at least one bucket exists even for an empty range. The last bucket may pass the
// end: weeks with datb on 1 March and date on 10 March give 1-8 and 8-15 March.
void TDinamSale::makeBuckets() {
  LDinam.clear();
  days_.clear();
  TDateTime cur = datb;
  do {
    const QDate c = toQDate(cur);
    // One day is the default step; it serves Day and also a value outside the enum.
    TDateTime next = cur + 1;
    switch (C.CBoxInt) {
      case Week: next = cur + 7; break;
      case Decade: next = cur + 10; break;
      // QDate keeps the day of the month, clamped to the month's last day.
      case Month: next = fromQDate(c.addMonths(1)); break;
      case Quarter: next = fromQDate(c.addMonths(3)); break;
      case Year: next = fromQDate(c.addMonths(12)); break;
      default: break;
    }
    // A step that does not move forward would keep the loop running forever, so it becomes one
    // day.
    if (!(next > cur)) next = cur + 1;
    LDinam.push_back(TDinam::CreateNul(cur, next));
    // The next step starts from this bucket's end, so a clamped day stays clamped: months from 31
    // January go to 28 February and then to 28 March in a common year.
    cur = next;
  } while (cur < date);
  // Each day of the buckets to its first bucket: the documents' dates are days.
  for (size_t i = 0; i < LDinam.size(); ++i)
    for (int64_t d = int64_t(std::floor(LDinam[i].DatBegin)); double(d) < LDinam[i].DatEnd; ++d)
      days_.emplace(d, int(i));
}

// Finds the bucket of a date through the day index instead of a search over the buckets. The
// bounds are tested again because the index knows whole days only. The pointer leads into LDinam
// and is valid until the buckets are rebuilt or cleared; null means that no bucket holds the date.
TDinam* TDinamSale::Find(TDateTime d) {
  const int* i = days_.find(int64_t(std::floor(d)));
  if (!i) return nullptr;
  TDinam& b = LDinam[size_t(*i)];
  return b.DatBegin <= d && d < b.DatEnd ? &b : nullptr;
}

// Turns the parameters and the window's conditions into the filters the readers test. -1 in
// KodProv or KodPst and an empty name or group set mean no restriction.
void TDinamSale::prepare() {
  const TParamRec& p = ParamRec();
  sh = p.h;
  h_set = p.h_set;
  GrSet.clear();
  NotGrSet.clear();
  KodProv = -1;
  // Both name conditions read the same EdName field; the ticked box decides whether the text
  // selects or excludes.
  SelName = C.CBoxNameOnly ? C.EdName.trimmed() : QString();
  SelNameNot = C.CBoxNameNot ? C.EdName.trimmed() : QString();
  if (C.CBoxTypeOnly) KodProv = C.TOnlyCode;
  GrSet = checkedSet(C.CBoxSelGT, C.GrChecked);
  NotGrSet = checkedSet(C.CBoxNotGT, C.NotGrChecked);
  SelMCode = C.MgCode;
  // The supplier and the excluded clients are chosen outside this method and kept between runs.
  // With the box cleared they are reset here, so that an earlier choice does not affect this run.
  if (!C.CBoxSelKl) KodPst = -1;
  if (!C.CBoxSelKl2) {
    KodDelKl = -1;
    SetDelGrupKl.clear();
    ExcludedKlList().clear();
  }
}

// Runs the whole report. The period starts at datb and ends before date. Each run builds its own
// buckets, while Text, Chart and StGrid keep the result afterwards.
void TDinamSale::Work() {
  const TParamRec& p = ParamRec();
  datb = EncodeDateSafe(p.db, p.mb, p.gb);
  date = EncodeDateSafe(p.de, p.me, p.ge);
  Start = fromQDateTime(sys::clock().now());
  // Without this right the readers add nothing to SumZ.
  purchase_ = shell::CurrentOperDopRight(31);
  makeBuckets();
  prepare();
  // Ends the progress display from a destructor, so it also happens when a step below throws.
  struct Hide {
    TDinamSale* s;
    ~Hide() {
      if (s->progress) s->progress(-1, 0);
    }
  } hide{this};
  if (progress) progress(1, 0);
  // The client filters are built after prepare(), which may have reset KodDelKl, and before the
  // readers, which call them for each document.
  klPasses_ = KlCondOnce(p.k, p.k_set);
  groupPasses_ = KlCondOnce::group(p.k);
  excluded_ = KlCondOnce::notInList(KodDelKl);
  repStorage().RunTwin([&] { RunWorkFile(); }, [&] { RunWorkSQL(); });
  // The chart object outlives the run; without clearing, the new points would be added to those of
  // the last one.
  Chart.clearPoints();
  printText();
  fillChart();
  VideoGrid();
  // The three views are finished by now, so the buckets can go. From here on Find() returns null,
  // and anything that needs the periods must run before this.
  LDinam.clear();
  days_.clear();
}

// Decides from the invoice header alone whether the document counts: the operator's right to the
// account, the account filter, access to the client, the client conditions, the excluded clients
// and the manager. SelMCode 1000 lets any manager pass.
bool TDinamSale::invoicePasses(int32_t h, int32_t kod) const {
  if (globals().UserRep && !operList().IsAccessR(KlientDir().RightKl(h), h, false)) return false;
  if (!MatchKSFilter(h, sh, h_set) || !TestAccessKl(kod) || !klPasses_(kod)) return false;
  if (C.CBoxSelKl2 && excluded_(kod)) return false;
  return SelMCode == 1000 || TestMCodeKl(kod, SelMCode);
}

// One pass over a document file pair under the read lock (and the copy
// when the user takes it): each counted document's passing lines summed
// into the bucket of its date, valued at the price `value` of the line.
template <class H, class Takes>
void TDinamSale::sumDocuments(const QString& z, const QString& t, Takes takes, double (Prihod_2::*value)() const,
                              bool excludesName) {
  RepCopySwitch copy;
  copy.UseCopy();
  FlatStoreLocker lock(FlatLockRead);
  HeaderGauge gauge(progress, z, H::kSize);
  forEachDocument<H>(z, t, [&](const H& h, auto lines) {
    // The gauge advances for each header, including those rejected below, because its scale comes
    // from the header file.
    gauge.next();
    if (!counts(h)) return;
    const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
    // The range test is needed besides Find(), since the last bucket may reach beyond date. With
    // date on 10 March and a bucket of 8-15 March, a document of 12 March is dropped here.
    if (!(datb <= d && d < date) || (KodProv != -1 && h.prov() != KodProv) || !takes(h)) return;
    // The sums are gathered per document in long double and rounded to double once, when they are
    // added to the bucket.
    long double kol = 0, sumR = 0, sumZ = 0;
    for (const Prihod_2& l : lines()) {
      // An empty GrSet admits all groups the operator may see, while a group in NotGrSet is left
      // out even if GrSet contains it.
      if (!IsGrupRight(l.s()) || (!GrSet.empty() && !GrSet.count(l.s())) || NotGrSet.count(l.s())) continue;
      if (!SelName.isEmpty() && !l.name().contains(SelName, Qt::CaseSensitive)) continue;
      if (excludesName && !SelNameNot.isEmpty() && l.name().contains(SelNameNot, Qt::CaseSensitive)) continue;
      if (KodPst != -1 && l.pst() != KodPst) continue;
      kol += l.kol();
      // For 3 units with a price of 20 and a cz of 15, sumR grows by 60 and sumZ by 45.
      sumR += static_cast<long double>(l.kol()) * (l.*value)();
      if (purchase_) sumZ += static_cast<long double>(l.kol()) * l.cz();
    }
    if (TDinam* b = Find(d)) {
      b->SumR += double(sumR);
      b->SumZ += double(sumZ);
      b->Kol += double(kol);
    }
  });
}

// Reads the sales from the invoice files, taking czg as the line price and honouring the excluded
// name.
void TDinamSale::RunWorkFile() {
  sumDocuments<Naklad_1>(
      fileTable().nz_a.path, fileTable().nt_a.path, [&](const Naklad_1& h) { return invoicePasses(h.h(), h.kod()); },
      &Prihod_2::czg, true);
}

// Reads the sales from the database. Supplier, name and group filters, as well as restricted
// groups, need single lines; when none of them applies, the query with ready sums is used instead.
void TDinamSale::RunWorkSQL() {
  if (KodPst == -1 && SelName.trimmed().isEmpty() && SelNameNot.trimmed().isEmpty() && GrSet.empty() &&
      NotGrSet.empty() && !groupsRestricted()) {
    RunWorkSQLDadez();
    return;
  }
  try {
    // The account, client and manager conditions are not given to the query. They are tested for
    // each row in invoicePasses(), the same test the file reader uses.
    fb::Query* z = opened(DataModReports().SelectRepNklMinNoBuf(datb, date, KodProv, 1000, -1, KodPst, SelName, SelNameNot,
                                                         groupBits(GrSet), groupBits(NotGrSet), true, false,
                                                         C.ListSelModel.isEmpty() ? nullptr : &C.ListSelModel));
    if (!z) return;
    if (progress) progress(1, 30);
    while (!z->eof()) {
      const Naklad_1 h = TDmDocs::FieldsToZagNkl(*z);
      const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
      if (invoicePasses(h.h(), h.kod()))
        if (TDinam* b = Find(d)) {
          // Each row carries a line together with its document's header, so quantity times price
          // is added row by row.
          const double kol = TDmDocs::FieldsToTlKol(*z);
          b->SumR += kol * TDmDocs::FieldsToTlCzg(*z);
          if (purchase_) b->SumZ += kol * TDmDocs::FieldsToTlCz(*z);
        }
      z->next();
    }
    z->close();
  } catch (const std::exception&) {
  }
}

// Adds up rows that already hold amounts, so nothing is multiplied by a quantity here, unlike in
// RunWorkSQL(). The header test and the choice of bucket are the same.
void TDinamSale::RunWorkSQLDadez() {
  try {
    fb::Query* z = opened(DataModReports().SelectRepNklSumNoBuf(datb, date, KodProv, 1000, -1, -1));
    if (!z) return;
    if (progress) progress(1, 45);
    while (!z->eof()) {
      const Naklad_1 h = TDmDocs::FieldsToZagNkl(*z);
      const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
      if (invoicePasses(h.h(), h.kod()))
        if (TDinam* b = Find(d)) {
          b->SumR += TDmDocs::FieldsToCzg(*z);
          if (purchase_) b->SumZ += TDmDocs::FieldsToCz(*z);
        }
      z->next();
    }
    z->close();
  } catch (const std::exception&) {
  }
}

// Fits a straight line through one value per bucket, in bucket order, and returns its slope in a
// and its intercept in b. With which equal to 2 the values are SumZ, otherwise SumR less SumZ.
void TDinamSale::WorkLine(double& a, double& b, int which) const {
  std::vector<double> ys;
  ys.reserve(LDinam.size());
  for (const TDinam& d : LDinam) ys.push_back(which == 2 ? d.SumZ : d.SumR - d.SumZ);
  const chart::Trend t = chart::leastSquares(ys);
  a = t.slope;
  b = t.intercept;
}

// The period column of the printed text. The forms are made equally wide so the numbers line up:
// with dates of 8 characters, a day plus 9 spaces gives 17, as does a range of 8 + 1 + 8.
QString TDinamSale::textLabel(const TDinam& d) const {
  if (C.CBoxInt == Day) return DateToShortStr(d.DatBegin) + QString(9, QLatin1Char(' '));
  if (C.CBoxInt == Month) {
    const QDate b = toQDate(d.DatBegin);
    return right(17, monthName(b) + QLatin1Char(' ') + QString::number(b.year()));
  }
  return DateToShortStr(d.DatBegin) + QLatin1Char('-') + DateToShortStr(d.DatEnd);
}

// The same period without padding, because a grid cell needs no alignment by spaces. The end shown
// in a range is DatEnd, which is also the first day of the next bucket.
QString TDinamSale::gridLabel(const TDinam& d) const {
  if (C.CBoxInt == Day) return DateToShortStr(d.DatBegin);
  if (C.CBoxInt == Month) {
    const QDate b = toQDate(d.DatBegin);
    return monthName(b) + QLatin1Char(' ') + QString::number(b.year());
  }
  return DateToShortStr(d.DatBegin) + QLatin1Char('-') + DateToShortStr(d.DatEnd);
}

// A short form for the axis. Days, weeks, decades and quarters leave out the year; a yearly range
// has to show it, since both ends fall on the same day and month.
QString TDinamSale::chartLabel(const TDinam& d) const {
  const QDate b = toQDate(d.DatBegin), e = toQDate(d.DatEnd);
  switch (C.CBoxInt) {
    case Day: return dm(b);
    case Month: return monthName(b) + QLatin1Char(' ') + b.toString(QStringLiteral("yy"));
    case Year:
      return b.toString(QStringLiteral("dd.MM.yy")) + QLatin1Char('-') + e.toString(QStringLiteral("dd.MM.yy"));
    default: return dm(b) + QLatin1Char('-') + dm(e);
  }
}

void ExcludedClientLines(QStringList& out, int32_t KodDelKl) {
  // The clients the run leaves out: the marked ones, else the one chosen.
  const std::set<QString>& marked = ExcludedKlList();
  auto entry = [](int32_t k) {
    return QStringLiteral("  ") + NameKl(k, true) + QStringLiteral(" /") + QString::number(k) + QLatin1Char('/');
  };
  if (marked.empty()) {
    out << QStringLiteral(" кроме клиента ") + NameKl(KodDelKl, true) + QStringLiteral(" /") + QString::number(KodDelKl) +
               QLatin1Char('/');
    return;
  }
  out << QStringLiteral(" кроме клиентов ");
  QString line;
  int n = 0;
  // The marked codes are kept as strings in a set, so they come in text order: 10 stands before 9.
  for (const QString& k : marked) {
    line += entry(k.toInt());
    // Three clients go on one line and the rest is written after the loop: 7 marked clients give
    // lines of 3, 3 and 1.
    if (++n % 3 == 0) out << line, line.clear();
  }
  if (!line.isEmpty()) out << line;
}

// Lists the active conditions for the head of the text. The manager, the excluded name and the
// excluded clients are printed for sales only, matching the filters that TDinamPk::prepare()
// switches off.
QStringList TDinamSale::conditionLines(bool sales) const {
  QStringList out;
  if (C.CBoxTypeOnly) {
    // Codes from 1 to 200 are looked up in the named list, which counts from 0, so code 5 reads
    // entry 4. Other codes use the name supplied with the conditions.
    const QString name =
        KodProv >= 1 && KodProv <= 200 ? namedLists().ProvNames[size_t(KodProv - 1)].Name() : C.TOnlyName;
    out << QStringLiteral(" только документы типа ") + name + QLatin1Char('/') + QString::number(KodProv) +
               QLatin1Char('/');
  }
  if (C.CBoxSelGT) groupLines(out, u" только товары из групп ", GrSet);
  if (C.CBoxNotGT) groupLines(out, u" кроме товаров из групп ", NotGrSet);
  if (!C.StSelModel.isEmpty()) out << QStringLiteral(" выборка по отдельным товарам ");
  if (sales) out << QStringLiteral(" менеджер ") + C.MgText;
  if (C.CBoxSelKl)
    out << codeLine(u" только товары поставщика ", NameKl(KodPst, false), KodPst);
  if (C.CBoxNameOnly) out << QStringLiteral(" только выбанное наименование товара ") + SelName;
  if (!sales) return out;
  if (C.CBoxNameNot) out << QStringLiteral(" кроме выбранного наименования товара ") + SelNameNot;
  if (C.CBoxSelKl2) ExcludedClientLines(out, KodDelKl);
  return out;
}

// Composes the printed report from the buckets, keeps it in Text and writes the same lines to the
// temporary directory.
void TDinamSale::printText() {
  const TParamRec& p = ParamRec();
  // The component name is part of the file name, so reports with different component names do not
  // overwrite each other's text.
  PrintFN = QStringLiteral("dinams-") + ComponentName + QStringLiteral(".txt");
  QStringList out;
  out << LogStampOperator(Start) << QString();
  out << QStringLiteral(" Динамика продаж ") + QStringLiteral(" с ") + DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) +
             QStringLiteral(" по ") + DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.');
  KSSetToMemo(sh, h_set, out);
  KlSelToMemo(p.k, p.k_set, out);
  out << conditionLines(true);
  out << QString() << frame(75)
      << QStringLiteral("     Период              Продажи        Доход        Валовая    Наценка(%)")
      << QStringLiteral("                     в зак.ценах     с продаж        прибыль              ") << frame(75);
  long double z = 0, r = 0;
  for (const TDinam& d : LDinam) {
    // With SumZ 800 and SumR 1000 the profit is 200 and the markup 25.00. A zero SumZ cannot be
    // divided by and prints a dash.
    const long double profit = static_cast<long double>(d.SumR) - d.SumZ;
    out << QLatin1Char(' ') + textLabel(d) + num(14, 2, d.SumZ) + num(14, 2, d.SumR) + num(14, 2, profit) +
               (d.SumZ == 0 ? right(14, QStringLiteral("- ")) : num(14, 2, profit * 100 / d.SumZ));
    z += d.SumZ;
    r += d.SumR;
  }
  // The total markup comes from the summed amounts, not from the rows' percentages: 100 sold for
  // 150 and 300 sold for 330 make 80 on 400, which is 20, while the average of 50 and 10 would be
  // 30.
  out << frame(75)
      << right(18, QStringLiteral("Итого : ")) + num(14, 2, z) + num(14, 2, r) + num(14, 2, r - z) +
             (z == 0 ? right(14, QStringLiteral("- ")) : num(14, 2, (r - z) * 100 / z))
      << QString() << QString() << QString();
  Text = out;
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
}

// Gives bars and lines the same two values for each bucket, so the menus can switch the view
// without computing again.
void TDinamSale::fillChart() {
  for (const TDinam& d : LDinam) {
    const QString label = chartLabel(d);
    const auto [first, second] = chartValues(d);
    Chart.addPoint(kIncomeBars, first, label, chart::kRed);
    Chart.addPoint(kProfitBars, second, label, chart::kGreen);
    Chart.addPoint(kIncomeLine, first, label, chart::kRed);
    Chart.addPoint(kProfitLine, second, label, chart::kGreen);
  }
  // The trend lines get the same number of points as there are buckets, so they span the whole
  // chart.
  const int n = int(LDinam.size());
  double a = 0, b = 0;
  WorkLine(a, b, 2);
  Chart.addTrendLine(kIncomeTrend, chart::Trend{a, b}, n);
  WorkLine(a, b, 3);
  Chart.addTrendLine(kProfitTrend, chart::Trend{a, b}, n);
}

// Shows the bars and hides the plain lines. The trend lines keep their state, which only
// MenuHiClick() changes.
void TDinamSale::MenuGistClick() {
  Chart.setActive(kIncomeBars, true);
  Chart.setActive(kProfitBars, true);
  Chart.setActive(kIncomeLine, false);
  Chart.setActive(kProfitLine, false);
}

void TDinamSale::MenuLineClick() {
  Chart.setActive(kIncomeBars, false);
  Chart.setActive(kProfitBars, false);
  Chart.setActive(kIncomeLine, true);
  Chart.setActive(kProfitLine, true);
}

// Flips the remembered state and applies it to both trend lines, so they appear and vanish
// together.
void TDinamSale::MenuHiClick() {
  MenuHiChecked = !MenuHiChecked;
  Chart.setActive(kIncomeTrend, MenuHiChecked);
  Chart.setActive(kProfitTrend, MenuHiChecked);
}

// Builds the grid for both reports: one header row, then a row for each bucket. The caller gives
// titles with widths, and a function that returns the cells after the first two.
void TDinamSale::fillGrid(const std::vector<std::pair<const char*, int>>& columns,
                          const std::function<QStringList(const TDinam&)>& cells) {
  const int n = int(LDinam.size()), cols = int(columns.size());
  StGrid.clear();
  StGrid.resize(n + 1, cols);
  StGrid.fixedRows = 1;
  StGrid.fixedCols = 1;
  for (int c = 0; c < cols; ++c) {
    StGrid.cell(c, 0) = QString::fromUtf8(columns[size_t(c)].first);
    StGrid.setWidth(c, columns[size_t(c)].second);
  }
  for (int i = 0; i < n; ++i) {
    const TDinam& d = LDinam[size_t(i)];
    // Column 0 is the row number counted from 1 and column 1 the period, so the first value from
    // cells() lands in column 2. Values beyond the last title are ignored.
    const QStringList values = QStringList{QString::number(i + 1), gridLabel(d)} + cells(d);
    for (int c = 0; c < cols && c < values.size(); ++c) StGrid.cell(c, i + 1) = values[c];
  }
}

void TDinamSale::VideoGrid() {
  fillGrid({{"", 20}, {"Период", 150}, {"Продажи в зак.ценах", 100}, {"Доход с продаж", 100}, {"Валовая прибыль", 100},
            {"Наценка(%)", 100}},
           [](const TDinam& d) {
             // The profit is computed again from the raw sums, not taken from the printed text.
             // Without purchase sums the markup cell stays empty, where the text prints a dash.
             const double profit = d.SumR - d.SumZ;
             return QStringList{FmtNumN(10, 2, d.SumZ), FmtNumN(10, 2, d.SumR), FmtNumN(10, 2, profit),
                                d.SumZ != 0 ? FmtNumN(5, 1, profit * 100 / d.SumZ) : QString()};
           });
}

// The purchase dynamics.

TDinamPk::TDinamPk() {
  // The base constructor has already created the series; only the name and the title differ. The
  // name also goes into the name of the text file.
  ComponentName = QStringLiteral("FormDinamPk");
  Chart.setTitle(QStringLiteral("Динамика покупок"));
}

// Extends the sales filters and then switches off those that do not apply. Work() builds the
// excluded-client filter from KodDelKl afterwards, so it has to be reset here.
void TDinamPk::prepare() {
  TDinamSale::prepare();
  // The purchases read no excluded name, manager or excluded client.
  SelNameNot.clear();
  SelMCode = 1000;
  KodDelKl = -1;
}

// The receipt's counterpart of invoicePasses(): rights to the account, the account filter, access
// to the supplier and the group condition. It tests neither manager nor excluded clients.
bool TDinamPk::receiptPasses(int32_t h, int32_t kp) const {
  if (globals().UserRep && !operList().IsAccessR(KlientDir().RightKl(h), h, false)) return false;
  // With an empty h_set the single account sh decides, and -1 accepts all. Otherwise the account
  // must lie in 0 to 103 before it is looked up in the set, so other numbers are rejected without
  // a lookup.
  if (h_set == decltype(h_set){} ? !(sh == -1 || sh == h) : !(h >= 0 && h <= 103 && inSet(h_set, h))) return false;
  return TestAccessKl(kp) && groupPasses_(kp);
}

// Runs the shared pass over the receipt files with cen as the line price. The final false turns
// off the test for an excluded name.
void TDinamPk::RunWorkFile() {
  sumDocuments<Prihod_1>(
      fileTable().pz_a.path, fileTable().pt_a.path, [&](const Prihod_1& h) { return receiptPasses(h.h(), h.k_p()); },
      &Prihod_2::cen, false);
}

// Reads the purchases line by line; there is no separate path for ready sums as in the sales.
// Supplier, name and groups go to the query, and account and client are tested in receiptPasses().
void TDinamPk::RunWorkSQL() {
  try {
    fb::Query* z = opened(DataModReports().SelectRepPrhNoBuf(datb, date, KodProv, 1000, -1, KodPst, SelName, groupBits(GrSet),
                                                      groupBits(NotGrSet), true, false,
                                                      C.ListSelModel.isEmpty() ? nullptr : &C.ListSelModel));
    if (!z) return;
    if (progress) progress(1, 71);
    while (!z->eof()) {
      const Prihod_1 h = TDmDocs::FieldsToZagPrh(*z);
      const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
      if (receiptPasses(h.h(), h.k_p()))
        if (TDinam* b = Find(d)) {
          const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(*z);
          // SumR holds the quantity valued at cen and SumZ the quantity valued at cz. Their
          // difference is what the text and the grid call the expected profit.
          b->SumR += t.kol() * t.cen();
          if (purchase_) b->SumZ += t.kol() * t.cz();
          b->Kol += t.kol();
        }
      z->next();
    }
    z->close();
  } catch (const std::exception&) {
  }
}

// Prints the purchase sum, the expected profit and the markup. SumR gets no column of its own and
// enters only through the profit: SumZ 500 and SumR 600 print as 500, 100 and 20.
void TDinamPk::printText() {
  const TParamRec& p = ParamRec();
  PrintFN = QStringLiteral("dinams_p-") + ComponentName + QStringLiteral(".txt");
  QStringList out;
  out << LogStampOperator(Start) << QString();
  out << QStringLiteral(" Динамика покупок ");
  out << QStringLiteral(" с ") + DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) + QStringLiteral(" по ") +
             DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.');
  out << QStringLiteral(" учетные счета ");
  auto account = [](int a) { return QLatin1Char(' ') + NameKl(a, false) + QLatin1Char('/') + QString::number(a) + QLatin1Char('/'); };
  if (h_set == decltype(h_set){}) {
    out << account(sh);
  } else {
    // The accounts of the set are listed one per line. The loop stops at the smaller of KSMax and
    // 103, the highest account receiptPasses() accepts.
    for (int a = 0; a <= std::min(int(globals().KSMax), 103); ++a)
      if (inSet(h_set, a)) out << account(a);
  }
  if (p.k != -1)
    out << QStringLiteral(" только покупки от поставщика ") + NameKl(p.k, false) + QLatin1Char('/') +
               QString::number(p.k) + QLatin1Char('/');
  out << conditionLines(false);
  out << QString() << frame(57) << QStringLiteral("     Период               Сумма      Ожидаемая      Ожидаемая ")
      << QStringLiteral("                        покупки        прибыль      наценка(%)") << frame(57);
  long double z = 0, r = 0;
  for (const TDinam& d : LDinam) {
    const long double profit = static_cast<long double>(d.SumR) - d.SumZ;
    out << QLatin1Char(' ') + textLabel(d) + num(14, 2, d.SumZ) + num(14, 2, profit) +
               (d.SumZ > 0 ? num(16, 2, profit * 100 / d.SumZ) : right(16, QStringLiteral("- ")));
    z += d.SumZ;
    r += d.SumR;
  }
  out << frame(57)
      << right(18, QStringLiteral("Итого : ")) + num(14, 2, z) + num(14, 2, r - z) +
             (z != 0 ? num(16, 2, (r - z) * 100 / z) : right(16, QStringLiteral("- ")))
      << QString() << QString() << QString();
  Text = out;
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
}

void TDinamPk::VideoGrid() {
  // A failure filling the grid leaves the printed view to show the text.
  try {
    // One column fewer than in the sales grid, since SumR is not shown; the function must return
    // its three values in the order of the last three titles.
    fillGrid({{"", 20}, {"Период", 150}, {"Сумма покупки", 100}, {"Ожидаемая прибыль", 100}, {"Ожид.наценка(%)", 100}},
           [](const TDinam& d) {
             const double profit = d.SumR - d.SumZ;
             return QStringList{FmtNumN(10, 2, d.SumZ), FmtNumN(10, 2, profit),
                                d.SumZ != 0 ? FmtNumN(5, 1, profit * 100 / d.SumZ) : QString()};
           });
  } catch (const std::exception&) {
  }
}

}  // namespace lmw::reports
