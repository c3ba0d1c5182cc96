/*
 * Builds a sales dashboard for date D: sales and markup by cluster and by good, for the day, the
 * month, the year and the matching spans of last year. RunRep drives it: it clears the previous
 * run, collects file pairs with their date spans in plan_, then reads them under a read lock.
 * Invoice lines add straight into the cluster rows of ListRep, while goods gather in numbered
 * slots that become ListRepT once reading ends. FillGrid and WriteSourceData then turn these maps
 * into the grid and a goods CSV. Report files and mail work from those results, so RunRep comes
 * first.
 */
#include "reports/dashboards/DashBoard1.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "common/office/SendMail.h"
#include "reports/dashboards/DashBoard3.h"
#include "db/showcase/DataModVitr.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepGrid.h"
#include "reports/sales/SalesText.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

using salestext::counts;
using salestext::ProgressHide;

namespace {

const QString kSection = QStringLiteral("DashBoard");

// Appends n * cols empty texts along with the new row count, so the two stay in step.
void growRows(RepGrid& g, int n) {
  for (int i = 0; i < n * g.cols; ++i) g.texts.append(QString());
  g.rows += n;
}

// Period 5 shares the default branch, so a number outside 1 to 4 also lands in the fifth pair.
// addLines picks its goods slot by the same rule, which keeps cluster and goods sums alike.
void addPeriod(TRecDashB& r, int n, double v, double m) {
  switch (n) {
    case 1: r.SumSale1 += v, r.SumNac1 += m; break;
    case 2: r.SumSale2 += v, r.SumNac2 += m; break;
    case 3: r.SumSale3 += v, r.SumNac3 += m; break;
    case 4: r.SumSale4 += v, r.SumNac4 += m; break;
    default: r.SumSale5 += v, r.SumNac5 += m; break;
  }
}

QString num0(double x) { return FmtNumN(1, 0, x); }
QString num1(double x) { return FmtNumN(1, 1, x); }

QString tempFile(const QString& name) { return fs::joinPath(globals().DirTemp, name); }

// Windows-1251 lines, each ending CR LF.
void writeBytes(const QString& path, const QByteArray& bytes) {
  // Truncate drops what an earlier run left. A short write throws just as a failed open does, so a
  // caller that gets control back has the whole text handed to the file.
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
    throw std::runtime_error(QStringLiteral("Не удалось записать файл %1").arg(path).toStdString());
}

}  // namespace

// Archives are kept by quarter: May 2024 gives (5 - 1) / 3 + 1 = 2, hence ArhNkl/2024_2. Three
// months therefore share one folder.
QString ArhNklFolder(const QDate& d) {
  return fs::joinPath(globals().DirBase, QStringLiteral("ArhNkl/%1_%2")
                                             .arg(d.year(), 4, 10, QLatin1Char('0'))
                                             .arg((d.month() - 1) / 3 + 1));
}

TDashBoard1::TDashBoard1() { InitGrid(); }

QString TDashBoard1::OptionsFile() { return fs::joinPath(globals().DirCommon, QStringLiteral("options.ini")); }

void TDashBoard1::LoadOptions() {
  const ini::IniFile f(OptionsFile());
  O.Mail = f.readString(kSection, QStringLiteral("Mail"), QString());
  O.FlagBonus = f.readBool(kSection, QStringLiteral("FlagBonus"), false);
  // The factor stays text here; RunRep parses it and falls back to 8 if it is not a number.
  O.CenBonus = f.readString(kSection, QStringLiteral("CenBonus"), QStringLiteral("8"));
  O.FlagDB = f.readBool(kSection, QStringLiteral("FlagDB"), false);
}

void TDashBoard1::SaveOptions() const {
  ini::IniFile f(OptionsFile());
  f.writeStrings({{kSection, QStringLiteral("Mail"), O.Mail.trimmed()},
                  {kSection, QStringLiteral("FlagBonus"), O.FlagBonus ? QStringLiteral("1") : QStringLiteral("0")},
                  {kSection, QStringLiteral("CenBonus"), O.CenBonus.trimmed()},
                  {kSection, QStringLiteral("FlagDB"), O.FlagDB ? QStringLiteral("1") : QStringLiteral("0")}});
}

// Leaves one heading row and one empty row. FillGrid relies on that empty row as the place where
// its first block starts.
void TDashBoard1::InitGrid() {
  Grid.resize(2, 9);
  Grid.fixedRows = 1;
  Grid.widthsPx = {150, 150, 70, 70, 70, 70, 70, 70, 70};
  const QStringList heads = {QStringLiteral("Наименование"), QString(), QStringLiteral("Сегодня"),
                             QStringLiteral("С начала месяца"), QStringLiteral("Прошлый год"),
                             QStringLiteral("Динамика"), QStringLiteral("С начала года"),
                             QStringLiteral("Прошлый год"), QStringLiteral("Динамика")};
  for (int c = 0; c < 9; ++c) Grid.cell(c, 0) = heads[c];
}

// Returns the row of a cluster, making it on first use. The pointer kept in clusterAt_ spares a
// text-key lookup per invoice line, but it holds only while ListRep keeps its entries in place, so
// both have to be reset together. The code indexes the array unchecked: addLines passes 0 to 200,
// or 999 for the total.
TRecDashB& TDashBoard1::clusterRow(int32_t code) {
  if (TRecDashB* r = clusterAt_[size_t(code)]) return *r;
  QString name;
  if (code == 999) name = QStringLiteral("Итого");
  else if (code >= 1 && code <= 200) name = namedLists().ClusterNames[size_t(code - 1)].Name();
  else name = QStringLiteral("(нет)");
  auto r = ListRep.add(QString::number(code), TRecDashB::Create01(code, 0, name));
  return *(clusterAt_[code] = &r.first->second);
}

// Gives the index of a good's entry in goodsHeads_ and goodsSums_, adding one for a new code.
// Codes from 0 up to 4,194,303 are looked up in a plain array; negative and larger ones go to the
// goodsAt_ map, so a single huge code cannot inflate the array.
size_t TDashBoard1::goodsSlot(int32_t code, int32_t cl, const Prihod_2& line) {
  constexpr int32_t kFlat = 1 << 22;
  const bool flat = code >= 0 && code < kFlat;
  if (flat) {
    // Doubling keeps growth rare: code 10000 against 8192 entries resizes to 16384, not to 10001.
    if (size_t(code) >= goodsFlat_.size()) goodsFlat_.resize(std::max<size_t>(size_t(code) + 1, goodsFlat_.size() * 2));
    // Stored numbers are the index plus one, because zero marks a code not met yet.
    if (const int32_t k = goodsFlat_[size_t(code)]) return size_t(k - 1);
  } else if (auto it = goodsAt_.find(code); it != goodsAt_.end()) {
    return size_t(it->second - 1);
  }
  // The name of the line that makes the row; later lines keep it.
  goodsHeads_.push_back({code, cl, TrimStrMode(line.name(), 5)});
  // Heads and sums grow together, so one index serves both vectors.
  goodsSums_.emplace_back();
  const auto k = int32_t(goodsHeads_.size());
  if (flat) goodsFlat_[size_t(code)] = k;
  else goodsAt_[code] = k;
  return size_t(k - 1);
}

// Turns the slots into ListRepT rows keyed by the code's text. In sn the first index is the period
// minus one, and the second is 0 for sales and 1 for markup. The slots are not cleared here, so
// this runs once per report, after the last addLines.
void TDashBoard1::flushGoodsSums() {
  // A row starts at zero and its slot added the same values in the same
  // order, so the row takes the slot's sums as they are.
  std::vector<std::pair<QString, TRecDashB>> rows;
  rows.reserve(goodsHeads_.size());
  for (size_t i = 0; i < goodsHeads_.size(); ++i) {
    const GoodsHead& h = goodsHeads_[i];
    TRecDashB r = TRecDashB::Create01(h.cl, h.code, h.name);
    const GoodsSums& x = goodsSums_[i];
    r.SumSale1 = x.sn[0][0], r.SumNac1 = x.sn[0][1];
    r.SumSale2 = x.sn[1][0], r.SumNac2 = x.sn[1][1];
    r.SumSale3 = x.sn[2][0], r.SumNac3 = x.sn[2][1];
    r.SumSale4 = x.sn[3][0], r.SumNac4 = x.sn[3][1];
    r.SumSale5 = x.sn[4][0], r.SumNac5 = x.sn[4][1];
    rows.emplace_back(QString::number(h.code), std::move(r));
  }
  ListRepT.addMany(std::move(rows));
}

// Adds one invoice's lines to every period in hits, for the good, its cluster and the total. With
// no hits the rows are still created, with nothing added.
void TDashBoard1::addLines(std::span<const Prihod_2> lines, double cut, const std::vector<Hit>& hits) {
  // First every line's slot, asked for at once: the slots lie anywhere in a
  // table larger than the cache, and the sums below then find them there.
  lineSlots_.clear();
  for (const Prihod_2& t : lines) {
    const int32_t s = t.s();
    // A group outside 1 to 200, or one mapped to a cluster outside that range, falls into cluster
    // 0, which clusterRow names "(нет)".
    int32_t cl = s >= 1 && s <= 200 ? namedLists().ClusterOfGrup[size_t(s - 1)] : 0;
    if (cl < 1 || cl > 200) cl = 0;
    // The good's row keeps the cluster of the line that created it, while the cluster sums below
    // follow the cluster of the line at hand.
    const size_t k = goodsSlot(static_cast<int32_t>(std::trunc(t.nn())), cl, t);
    __builtin_prefetch(&goodsSums_[k], 1);
    // Indexes are stored rather than pointers, since a later new good may reallocate goodsSums_.
    // The sums loop adds no slots, so the references it takes stay valid.
    lineSlots_.emplace_back(k, cl);
  }
  // This reference is held while clusterRow may add more rows, so it too depends on ListRep not
  // moving its entries.
  TRecDashB& all = clusterRow(999);
  for (size_t i = 0; i < lines.size(); ++i) {
    const Prihod_2& t = lines[i];
    const double kol = t.kol(), czg = t.czg(), cz = t.cz();
    const double v = kol * czg, m = (czg - cz) * kol;
    // The reduction comes off sales and markup by the same amount, as the cost is unchanged. With
    // kol 2, czg 50 and cz 40, sales are 100 and markup 20; a cut of 0.08 takes 8 off both, giving
    // 92 and 12.
    const double off = v * cut;
    TRecDashB& c = clusterRow(lineSlots_[i].second);
    GoodsSums& g = goodsSums_[lineSlots_[i].first];
    for (const Hit& p : hits) {
      const double pv = p.reduce && cut != 0 ? v - off : v, pm = p.reduce && cut != 0 ? m - off : m;
      double* gp = g.sn[p.n >= 1 && p.n <= 4 ? p.n - 1 : 4];
      gp[0] += pv, gp[1] += pm;
      addPeriod(c, p.n, pv, pm);
      addPeriod(all, p.n, pv, pm);
    }
  }
}

// Adds a date span to the plan, merging spans that use the same pair of files so that the pair is
// read once. Paths are resolved before the comparison, otherwise spellings differing in case could
// count as two pairs and cost a second read.
void TDashBoard1::want(const QString& zPath, const QString& tPath, const Period& p) {
  const QString z = fs::resolveNoCase(zPath), t = fs::resolveNoCase(tPath);
  for (Pass& x : plan_)
    if (x.z == z && x.t == t) {
      x.periods.push_back(p);
      return;
    }
  plan_.push_back({z, t, {p}});
}

// Reads one pair of files and spreads its invoices over the planned periods. A missing file gives
// false and adds nothing; RunRep ignores the result, so an absent archive just leaves its sums at
// zero.
bool TDashBoard1::pass(const Pass& p) {
  if (!QFileInfo::exists(p.z) || !QFileInfo::exists(p.t)) return false;
  TDataModVitr* vitr = nullptr;
  bool reduce = false;
  // The showcase database is opened only if some period here wants the reduction. If it is not in
  // use, BonusError says so and the sums are taken unreduced.
  for (const Period& x : p.periods) reduce = reduce || x.reduce;
  if (reduce) {
    if (!TDataModVitr::inUse()) BonusError = QStringLiteral("база данных витрины не используется (sql_vitr.ini)");
    else vitr = &DataModVitr();
  }
  std::vector<Hit> hits;
  hits.reserve(p.periods.size());
  forEachDocumentView<Naklad_1>(p.z, p.t, [&](const Naklad_1& h, auto linesOf) {
    if (!counts(h)) return;
    const auto lines = linesOf();
    const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
    double cut = 0;
    // Only an invoice of a reduced period asks the showcase for its bonus.
    bool inReduced = false;
    hits.clear();
    // Spans include their start and exclude their end. They may overlap: an invoice dated D falls
    // in both period 1 and period 2.
    for (const Period& x : p.periods)
      if (x.b <= d && d < x.e) {
        hits.push_back({x.n, x.reduce});
        inReduced = inReduced || x.reduce;
      }
    // An invoice of no period still makes the rows of its goods.
    if (vitr && inReduced && h.kod() > 1001) {
      double oborot = 0, dolg = 0;
      // A failed query is recognised by the error count rising during the call. The cut then stays
      // 0 and the invoice counts in full, with the message kept in BonusError.
      const int before = vitr->errorCount();
      const double b = vitr->SelectBonusSum(h.n(), d, oborot, dolg);
      if (vitr->errorCount() != before) {
        BonusError = vitr->lastError();
      } else {
        double w = 0;
        for (const Prihod_2& l : lines) w += l.kol() * l.czg();
        // The cut is a fraction of the invoice's sales, so the lines share the reduction in
        // proportion. A bonus of 10 on sales of 1000 with K_ 8 gives 0.08, or 80 off the whole
        // invoice. Near-zero sales are skipped to avoid dividing by zero.
        if (std::fabs(w) > 1e-12) cut = b / w * K_;
      }
    }
    addLines(lines, cut, hits);
  });
  return true;
}

// Plans last year's month to date. For D = 15 May 2024 the span runs from 1 May 2023 up to, but
// not including, 16 May 2023.
void TDashBoard1::LoadSale3() {
  const QDate first(D.year(), D.month(), 1);
  const QDate b = first.addMonths(-12), e = D.addMonths(-12).addDays(1);
  const QString f = ArhNklFolder(b);
  // No archive, nothing: last year's invoices still in the current files
  // count in no span of last year's month.
  want(fs::joinPath(f, QStringLiteral("nz_a.dat")), fs::joinPath(f, QStringLiteral("nt_a.dat")),
       {3, fromQDate(b), fromQDate(e)});
}

// Plans one full month, from the quarter's archive if both files exist and otherwise from the
// current files. Months of one quarter resolve to the same pair, so want merges them into a single
// pass.
void TDashBoard1::monthPass(const QDate& first, int period) {
  const Period p{period, fromQDate(first), fromQDate(first.addMonths(1))};
  const QString f = ArhNklFolder(first);
  const QString z = fs::resolveNoCase(fs::joinPath(f, QStringLiteral("nz_a.dat")));
  const QString t = fs::resolveNoCase(fs::joinPath(f, QStringLiteral("nt_a.dat")));
  if (QFileInfo::exists(z) && QFileInfo::exists(t)) want(z, t, p);
  else want(fileTable().nz_a.path, fileTable().nt_a.path, p);
}

// Covers only the full months before D's month, so January plans nothing. RunRep adds the running
// month from period 2 afterwards.
void TDashBoard1::LoadSale4() {
  for (int m = 1; m < D.month(); ++m) monthPass(QDate(D.year(), m, 1), 4);
}

// The same months a year earlier; period 3 supplies the partial month in RunRep.
void TDashBoard1::LoadSale5() {
  const QDate y = D.addMonths(-12);
  for (int m = 1; m < D.month(); ++m) monthPass(QDate(y.year(), m, 1), 5);
}

// Runs the whole report for D. Everything collected earlier is reset first, including clusterAt_,
// whose pointers refer to rows of the old ListRep.
void TDashBoard1::RunRep() {
  ListRep = TextKeyMap<TRecDashB>();
  ListRepT = TextKeyMap<TRecDashB>();
  clusterAt_.fill(nullptr);
  goodsAt_.clear();
  goodsFlat_.assign(8192, 0);
  goodsSums_.clear();
  goodsHeads_.clear();
  plan_.clear();
  BonusError.clear();
  K_ = StrToFloatDefDot(O.CenBonus, 8);
  const TDateTime d = fromQDate(D), first = fromQDate(QDate(D.year(), D.month(), 1));
  {
    FlatStoreLocker lock(FlatLockRead);
    ProgressHide hide{progress};
    if (progress) progress(1, 0);
    // Periods 1 and 2 from the current files, with the bonus reduction.
    want(fileTable().nz_a.path, fileTable().nt_a.path, {1, d, d + 1, O.FlagBonus});
    // Only periods 1 and 2 take the bonus flag; the spans planned by the three calls below do not
    // pass it.
    want(fileTable().nz_a.path, fileTable().nt_a.path, {2, first, d + 1, O.FlagBonus});
    LoadSale3();
    LoadSale4();
    LoadSale5();
    try {
      for (size_t i = 0; i < plan_.size(); ++i) {
        pass(plan_[i]);
        if (progress) progress(1, int((i + 1) * 100 / plan_.size()));
      }
    } catch (...) {
      // After a failure ListRepT still receives the goods summed so far. The year totals, the grid
      // and the source file are then not updated, as the exception leaves the method.
      flushGoodsSums();
      throw;
    }
    flushGoodsSums();
    // Completes the yearly sums of the cluster rows: periods 4 and 5 hold full months only, so the
    // month to date is added. Doing this twice would count that month twice.
    for (auto& [key, r] : ListRep) {
      r.SumSale4 += r.SumSale2, r.SumNac4 += r.SumNac2;
      r.SumSale5 += r.SumSale3, r.SumNac5 += r.SumNac3;
    }
  }
  FillGrid();
  WriteSourceData();
}

// Gathers the inputs for splitting a change in markup. A is the markup this year's cost would
// bring at last year's rate, B the actual markup of the same goods; C and E are total markups now
// and then. Example: sales 1200 with markup 200 against 900 with 100 give A = 1000 * 100 / 800 =
// 125, B = 200, C = 200 and E = 100.
void TDashBoard1::sumShares() {
  // One walk over the goods rows in key order adds each row to its
  // cluster's sums and to the total's, in the order a walk per cluster would.
  shares_.clear();
  for (const auto& [key, r] : ListRepT)
    for (int32_t code : {r.Kod, int32_t(999)})
      for (int y = 0; y < 2; ++y) {
        ShareSums& x = shares_[code][size_t(y)];
        const double s2 = y ? r.SumSale4 : r.SumSale2, n2 = y ? r.SumNac4 : r.SumNac2;
        const double s3 = y ? r.SumSale5 : r.SumSale3, n3 = y ? r.SumNac5 : r.SumNac3;
        // Goods need cost and sales above 1 in both years to have a usable rate to compare, and
        // this also keeps the divisor from zero. The others still count in C and E.
        if (s2 - n2 > 1 && s2 > 1 && s3 - n3 > 1 && s3 > 1) {
          x.A += (s2 - n2) * n3 / (s3 - n3);
          x.B += n2;
        }
        x.C += n2;
        x.E += n3;
      }
}

// Share of the markup change that comes from the rate rather than the volume. The figures above
// give (200 - 125) / (200 - 100) = 0.75. An unknown code or an unchanged total yields 0, and a
// result outside -1 to 1 becomes 1, whatever its sign.
double TDashBoard1::shareNac(int32_t code, bool year) const {
  const auto it = shares_.find(code);
  if (it == shares_.end()) return 0;
  const ShareSums& x = it->second[year ? 1 : 0];
  if (x.C - x.E == 0) return 0;
  const double S = (x.B - x.A) / (x.C - x.E);
  return std::fabs(S) > 1 ? 1 : S;
}

double TDashBoard1::ShareNacM(int32_t code) const { return shareNac(code, false); }
double TDashBoard1::ShareNacY(int32_t code) const { return shareNac(code, true); }

// Rebuilds the grid from ListRep. The shares have to be summed before the loop, because ShareNacM
// and ShareNacY only read them.
void TDashBoard1::FillGrid() {
  InitGrid();
  sumShares();
  const TFormatSettings fs = DefaultFormatSettings();
  // The date of D replaces the "Сегодня" heading set by InitGrid.
  Grid.cell(2, 0) = FormatDateTimeSettings(fs.ShortDateFormat, fromQDate(D), fs);
  // Shows a percentage followed by its two parts: 10 with a share of 0.75 reads 10, 7.5 and 2.5.
  auto parts = [](double p, double s) { return num1(p) + QStringLiteral(" / ") + num1(p * s) + QStringLiteral(" / ") + num1(p * (1 - s)); };
  for (const auto& [key, r] : ListRep) {
    // A block starts in the last, still empty row, and growing by three leaves a new empty one
    // after it. The first cluster takes rows 1 to 3, the next 4 to 6, and one blank row ends the
    // grid.
    const int row = Grid.rows - 1;
    growRows(Grid, 3);
    Grid.cell(0, row) = r.Name;
    Grid.cell(1, row) = QStringLiteral("Продажи, т.руб.");
    Grid.cell(1, row + 1) = QStringLiteral("Наценка, т.руб.");
    Grid.cell(1, row + 2) = QStringLiteral("Наценка, %");
    const double s[] = {r.SumSale1, r.SumSale2, r.SumSale3}, n[] = {r.SumNac1, r.SumNac2, r.SumNac3};
    const double p[] = {r.Proc1(), r.Proc2(), r.Proc3()};
    for (int i = 0; i < 3; ++i) {
      Grid.cell(2 + i, row) = num0(s[i] / 1000);
      Grid.cell(2 + i, row + 1) = num0(n[i] / 1000);
      Grid.cell(2 + i, row + 2) = num1(p[i]);
    }
    Grid.cell(5, row) = num1(r.ProcMDS());
    Grid.cell(5, row + 1) = num1(r.ProcMDN());
    Grid.cell(5, row + 2) = parts(r.ProcMDP(), ShareNacM(r.Kod));
    Grid.cell(6, row) = num0(r.SumSale4 / 1000);
    Grid.cell(6, row + 1) = num0(r.SumNac4 / 1000);
    Grid.cell(6, row + 2) = num1(r.Proc4());
    Grid.cell(7, row) = num0(r.SumSale5 / 1000);
    Grid.cell(7, row + 1) = num0(r.SumNac5 / 1000);
    Grid.cell(7, row + 2) = num1(r.Proc5());
    Grid.cell(8, row) = num1(r.ProcYDS());
    Grid.cell(8, row + 1) = num1(r.ProcYDN());
    Grid.cell(8, row + 2) = parts(r.ProcYDP(), ShareNacY(r.Kod));
  }
}

QString TDashBoard1::SourcePath() { return tempFile(QStringLiteral("Исходные данные.csv")); }
QString TDashBoard1::CsvPath() { return tempFile(QStringLiteral("Отчет для отправки.csv")); }
QString TDashBoard1::HtmlPath() { return tempFile(QStringLiteral("Отчет для отправки.html")); }

// Writes one line per good from ListRepT: four identifying columns, then cost, sales and markup
// for periods 2 to 5. The headings have to keep the same order as the loop that writes the sums.
void TDashBoard1::WriteSourceData() const {
  QString out;
  const QStringList heads = {
      QStringLiteral("Код кластера"), QStringLiteral("Наименование кластера"), QStringLiteral("Код товара"),
      QStringLiteral("Наименование товара"), QStringLiteral("Продажа с начала месяца (закуп.)"),
      QStringLiteral("Продажа с начала месяца"), QStringLiteral("Продажас начала месяца (наценка)"),
      QStringLiteral("Продажа с начала месяца за прошлый год(закуп.)"),
      QStringLiteral("Продажа с начала месяца за прошлый год"),
      QStringLiteral("Продажас начала месяца за прошлый год (наценка)"), QStringLiteral("Продажа с начала года (закуп.)"),
      QStringLiteral("Продажа с начала года"), QStringLiteral("Продажас начала года (наценка)"),
      QStringLiteral("Продажа с начала года за прошлый год(закуп.)"),
      QStringLiteral("Продажа с начала года за прошлый год"),
      QStringLiteral("Продажас начала года за прошлый год (наценка)")};
  for (const QString& h : heads) out += h + QLatin1Char(';');
  out += QStringLiteral("\r\n");
  // Each sum as FmtKolType(1, 0, "f", x) gives it, written straight into the
  // text: a whole number's digits need no text of their own (20,000 goods
  // rows carry twelve each).
  const QChar decSep = globals().DecimalSeparator;
  auto whole = [&out, decSep](double x) {
    char16_t b[100];
    // A negative length means the digits were not written to the buffer, so the general formatter
    // takes over.
    const int len = FixedDigitsInto(b, 0, x, decSep);
    if (len >= 0) out.append(reinterpret_cast<const QChar*>(b), len);
    else out += FmtKolType(1, 0, QStringLiteral("f"), x);
    out += QLatin1Char(';');
  };
  const QString none = QStringLiteral("(нет)");
  std::vector<QString> clusterNames(200);
  // Names are fetched once up front instead of once per goods row.
  for (size_t i = 0; i < clusterNames.size(); ++i) clusterNames[i] = namedLists().ClusterNames[i].Name();
  out.reserve(out.size() + qsizetype(ListRepT.size()) * 160);
  for (const auto& [key, r] : ListRepT) {
    out += QString::number(r.Kod);
    out += QLatin1Char(';');
    out += r.Kod >= 1 && r.Kod <= 200 ? clusterNames[size_t(r.Kod - 1)] : none;
    out += QLatin1Char(';');
    out += QString::number(r.CodeT);
    out += QLatin1Char(';');
    out += r.Name;
    out += QLatin1Char(';');
    const double s[] = {r.SumSale2, r.SumSale3, r.SumSale4, r.SumSale5};
    const double n[] = {r.SumNac2, r.SumNac3, r.SumNac4, r.SumNac5};
    // Cost is not stored; it is sales minus markup.
    for (int i = 0; i < 4; ++i) whole(s[i] - n[i]), whole(s[i]), whole(n[i]);
    out += QStringLiteral("\r\n");
  }
  writeBytes(SourcePath(), cp::toCp1251(out));
}

// A semicolon follows the last cell of a row too, as in the source data file.
QByteArray TDashBoard1::CsvOf(const RepGrid& g) {
  QString out;
  for (int r = 0; r < g.rows; ++r) {
    for (int c = 0; c < g.cols; ++c) out += g.cell(c, r) + QLatin1Char(';');
    out += QStringLiteral("\r\n");
  }
  return cp::toCp1251(out);
}

QByteArray TDashBoard1::HtmlOf(const RepGrid& g) {
  QStringList l = {QStringLiteral("<html>"), QStringLiteral("<head>"),
                   QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"),
                   QStringLiteral("<meta http-equiv=\"Content-Language\" content=\"ru\">"), QStringLiteral("</head>"),
                   QStringLiteral("<body>"), QStringLiteral("  <table border=\"1\">")};
  for (int r = 0; r < g.rows; ++r) {
    l << QStringLiteral("<tr>");
    QString cells;
    for (int c = 0; c < g.cols; ++c) {
      const QString& t = g.cell(c, r);
      // The test looks at the first character after trimming, so in a three-part cell only the
      // leading figure decides the colour.
      cells += (t.trimmed().startsWith(QLatin1Char('-')) ? QStringLiteral("<td align=\"right\" bgcolor=\"#FF6347\">")
                                                         : QStringLiteral("<td align=\"right\">")) +
               PanelHtml(t) + QStringLiteral("</td>");
    }
    l << cells << QStringLiteral("</tr>");
  }
  l << QStringLiteral("  </table>") << QStringLiteral("</body>") << QStringLiteral("</html>");
  // The encoding has to match the charset declared in the meta tag above.
  return cp::toCp1251(l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// Saves the grid as it stands, so it needs a finished RunRep to hold current figures.
void TDashBoard1::WriteReportFiles() const {
  writeBytes(CsvPath(), CsvOf(Grid));
  writeBytes(HtmlPath(), HtmlOf(Grid));
}

QStringList TDashBoard1::MailFiles() const {
  QStringList l = {CsvPath(), HtmlPath()};
  if (O.FlagDB) l << SourcePath();
  return l;
}

// Keeps only attachments present on disk, so a file that was never written is left out of the
// mail.
QStringList TDashBoard1::ExistingMailFiles() const {
  QStringList l;
  for (const QString& f : MailFiles())
    if (QFileInfo::exists(f)) l << f;
  return l;
}

// Sends what is already in the temp folder and writes no report itself; WriteReportFiles has to
// run before it for the attachments to match the grid. The clock is read once, so subject and body
// carry the same time.
MailOutcome TDashBoard1::SendMailAuto() const {
  const QDateTime now = sys::clock().now();
  const QString when = now.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
  const MailContent c{QStringLiteral("Панель управления продажами ") + when,
                      {QStringLiteral("Панель управления продажами"), QStringLiteral("Дата и время : ") + when}};
  return SendMailContent(O.Mail.trimmed(), c, ExistingMailFiles());
}

RepGrid TDashBoard1::CalcGrid() const { return CalcCells(Grid); }

}  // namespace lmw::reports
