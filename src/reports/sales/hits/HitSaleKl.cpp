/*
 * Adds up the invoice lines of a period into one row per buyer or group of buyers, rates and
 * orders the rows, and renders them as text, grid and chart. Work drives it all: it copies the
 * conditions into members, has the rows loaded by RunWork or RunWorkSQL, then calls SetR, Sort and
 * Print, and Print calls InChart and VideoGrid. The stages share StGRep, which owns the rows, and
 * index_, which holds raw pointers into it by code. StGRep is emptied when Work ends, so what
 * outlasts a run is Text, StGrid, Chart and the written file.
 */
#include "reports/sales/hits/HitSaleKl.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "base/text/CodePage.h"
#include "base/Dates.h"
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
#include "platform/fb/Query.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/RepStorage.h"
#include "reports/sales/SalesText.h"
#include "shell/Kurs.h"
#include "shell/operators/OperRights.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

namespace {

using namespace salestext;

// The name of entry code of a list of 200, else "(нет)".
QString listName(const TGrupNameList& list, int32_t code) {
  if (code >= 1 && code <= 200) return list[size_t(code - 1)].Name().trimmed();
  return QStringLiteral("(нет)");
}

// A rate the currency conversion divides by: zero would give infinite sums.
double divisor(double rate, const Naklad_1& h, const char* what) {
  // Anything within 1e-12 of zero counts as zero; a negative rate passes.
  if (std::fabs(rate) > 1e-12) return rate;
  throw std::runtime_error(QStringLiteral("Накладная №%1 от %2: %3 равен 0, суммы в валюте не пересчитать.")
                               .arg(h.n())
                               .arg(DMYToStr(uint8_t(h.d()), uint8_t(h.m()), uint8_t(h.g())))
                               .arg(QString::fromUtf8(what))
                               .toStdString());
}

// The four criteria of the rating, highest first.
double crit(const TRepHitSaleKl& r, int k) {
  switch (k) {
    case 0: return r.ProcNac();
    case 1: return r.RSum;
    case 2: return r.DocCount;
    default: return r.MedDocSum();
  }
}

}  // namespace

// Must run for an invoice before line is called for its lines, as line reads the rates left here.
// Only the rate that the current mode divides by is checked, so a zero invoice rate does not stop
// a report in roubles.
void CurrencyTable::invoice(const Naklad_1& h) {
  kurs_ = h.kurs();
  rateD_ = 1;
  if (inCurrency_ && rub_) divisor(kurs_, h, "курс накладной");
  if (inCurrency_ && !rub_) rateD_ = divisor(shell::GetKursOfDate(h.d(), h.m(), h.g()), h, "курс на дату накладной");
}

// Four cases by report currency and UseRub. Without UseRub the sale price is multiplied by the
// invoice's rate and the purchase price by the receipt date's rate: for roubles, 10 pieces sold at
// 12 with rate 50 and bought at 10 with rate 40 give sale 6000, cost 4000, markup 2000. With
// UseRub prices are in roubles already and are only divided by the invoice's rate for a currency
// report: 10 pieces at 120, bought at 100, with rate 50 give 24, 20 and 4.
RatedLineSums CurrencyTable::line(const Prihod_2& t) const {
  const long double q = t.kol(), czg = t.czg(), cz = t.cz();
  const long double rateP = rub_ ? 1 : shell::GetKursOfDateCode(t.dt_pr());
  if (!inCurrency_ && rub_) return {q * czg, q * (czg - cz), q * cz};
  if (!inCurrency_) return {q * czg * kurs_, q * (czg * kurs_ - cz * rateP), q * cz * rateP};
  if (rub_) return {q * czg / kurs_, q * (czg - cz) / kurs_, q * cz / kurs_};
  return {q * czg, q * (czg * kurs_ / rateD_ - cz * rateP / rateD_), q * cz * rateP / rateD_};
}

// The series must be added in this order, pie and then bars, because kPie = 0 and kBars = 1
// address them by position.
THitSaleKl::THitSaleKl() {
  Chart.setTitle(QStringLiteral("Структура продаж"));
  Chart.addSeries(chart::SeriesKind::Pie, QString(), chart::kGreen);
  Chart.addSeries(chart::SeriesKind::HorizontalBars, QString(), chart::kGreen);
  Chart.series(kBars).active = false;
}

bool THitSaleKl::BuyerPasses(int32_t h, int32_t kod) const {
  if (!MatchKSFilter(h, sh, h_set) || !TestAccessKl(kod) || !klPasses_(kod)) return false;
  if (excluded_(kod)) return false;
  // Code 1000 stands for no choice, for the manager here and the channel below, and skips the
  // test.
  if (SelMCode != 1000 && !TestMCodeKl(kod, SelMCode)) return false;
  return SelChanCode == 1000 || TestCodeChanKl(kod, SelChanCode);
}

// An empty SetSelGr admits every group the operator has rights to, while a group in SetNotSelGr is
// refused even if it is selected too. The name test is a case-sensitive substring match, KodPst =
// -1 means any supplier, and with CBoxReturn only lines of negative quantity remain.
bool THitSaleKl::LinePasses(const Prihod_2& t) const {
  const int32_t s = t.s();
  if (!IsGrupRight(s) || (!SetSelGr.empty() && !SetSelGr.count(s)) || SetNotSelGr.count(s)) return false;
  if (!SelName.isEmpty() && !t.name().contains(SelName)) return false;
  if (KodPst != -1 && t.pst() != KodPst) return false;
  return !C.CBoxReturn || t.kol() < 0;
}

// Maps the client to the key of the chosen grouping, then finds or creates that key's row. The
// returned reference and the pointer in index_ stay valid while StGRep grows, because the vector
// moves the unique_ptrs and not the rows themselves; erasing a row does invalidate them.
TRepHitSaleKl& THitSaleKl::RowOf(int32_t kod) {
  int32_t code = kod;
  switch (C.ComBoxGrup) {
    case ByClientGroup: code = KlientDir().GrupKl(kod); break;
    case ByManager: code = KlientDir().MCodeKl(kod); break;
    case ByChannel: code = KlientDir().CodeChanKl(kod); break;
    default: break;
  }
  if (TRepHitSaleKl** r = index_.find(code)) return **r;
  TRepHitSaleKl row;
  switch (C.ComBoxGrup) {
    case ByManager: row = TRepHitSaleKl::CreateNul(code, listName(namedLists().ManagerNames, code)); break;
    case ByChannel: row = TRepHitSaleKl::CreateNul(code, listName(namedLists().ChanNames, code)); break;
    default: row = TRepHitSaleKl::CreateNul(code); break;
  }
  StGRep.push_back(std::make_unique<TRepHitSaleKl>(std::move(row)));
  index_.emplace(code, StGRep.back().get());
  return *StGRep.back();
}

void THitSaleKl::Work() {
  const TParamRec& p = ParamRec();
  datb = EncodeDateSafe(p.db, p.mb, p.gb);
  date = EncodeDateSafe(p.de, p.me, p.ge);
  Start = fromQDateTime(sys::clock().now());
  CodeSort = RealCodeSort = 1;
  // Without this right both loaders leave ZSum and NSum at zero, so an order by markup then falls
  // back to client codes.
  purchase_ = shell::CurrentOperDopRight(31);
  sh = p.h;
  h_set = p.h_set;
  // An unticked exclusion must also drop the client and list left from an earlier run. This has to
  // come before excluded_ is built from KodDelKl below.
  if (!C.CBoxSelKl2) {
    KodDelKl = -1;
    ExcludedKlList().clear();
  }
  if (!C.CBoxSelKl) KodPst = -1;
  SetSelGr = checkedSet(true, C.GrChecked);
  SetNotSelGr = checkedSet(true, C.NotGrChecked);
  SelMCode = C.MgCode;
  SelChanCode = C.ChanCode;
  SelName = C.EdName.trimmed();
  StGRep.clear();
  index_.clear();
  // The destructor runs on every way out of Work, including the exception thrown for a zero rate,
  // so no rows or dangling index entries stay behind and progress gets its closing call with stage
  // -1.
  struct Hide {
    THitSaleKl* s;
    ~Hide() {
      s->StGRep.clear();
      s->index_.clear();
      if (s->progress) s->progress(-1, 0);
    }
  } hide{this};
  klPasses_ = KlCondOnce(p.k, p.k_set);
  excluded_ = KlCondOnce::notInList(KodDelKl);
  repStorage().RunTwin([&] { RunWork(); }, [&] { RunWorkSQL(); });
  // Zero rows are added only when rows are single clients. With CBoxNil and a grouping, the rows
  // stay just as loaded; without CBoxNil, a row goes only if both its sum and its quantity are
  // zero, so goods given at price 0 keep their row.
  if (C.CBoxNil && C.ComBoxGrup == None) {
    addZeroRows();
  } else if (!C.CBoxNil) {
    // Going from the back, an erase shifts only rows already examined.
    for (size_t i = StGRep.size(); i-- > 0;)
      if (zero(StGRep[i]->RSum) && zero(StGRep[i]->Kol)) StGRep.erase(StGRep.begin() + std::ptrdiff_t(i));
  }
  // Erased rows have left dangling pointers in the index, and addZeroRows, its last user, is done.
  // SetR must precede Sort, which may order by RK, and Print needs the final order.
  index_.clear();
  SetR();
  Sort();
  Print();
}

// Repeats the client tests of BuyerPasses for clients who got no row, leaving out the test on the
// invoice's own h, as there is no invoice here. Looking up index_ by client code is right only
// without grouping, which Work ensures.
void THitSaleKl::addZeroRows() {
  const int32_t last = KlientDir().MaxKodKl();
  for (int32_t k = 1001; k <= last; ++k) {
    if (index_.find(k) || !TestAccessKl(k) || !klPasses_(k) || excluded_(k)) continue;
    if (SelMCode != 1000 && !TestMCodeKl(k, SelMCode)) continue;
    if (SelChanCode != 1000 && !TestCodeChanKl(k, SelChanCode)) continue;
    if (NameKl(k, false).trimmed().isEmpty()) continue;
    StGRep.push_back(std::make_unique<TRepHitSaleKl>(TRepHitSaleKl::CreateNul(k)));
    index_.emplace(k, StGRep.back().get());
  }
}

void THitSaleKl::RunWork() {
  RepCopySwitch copy;
  copy.UseCopy();
  FlatStoreLocker lock(FlatLockRead);
  if (progress) progress(1, 0);
  HeaderGauge gauge(progress, fileTable().nz_a.path, Naklad_1::kSize);
  CurrencyTable table(C.RGValRub, globals().UseRub);
  forEachDocument<Naklad_1>(fileTable().nz_a.path, fileTable().nt_a.path, [&](const Naklad_1& h, auto lines) {
    gauge.next();
    if (!counts(h) || !BuyerPasses(h.h(), h.kod())) return;
    const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
    long double sale = 0, markup = 0, cost = 0, weight = 0, kol = 0;
    // The period includes datb and excludes date: from the 1st to the 1st of the next month, the
    // last day counted is the 31st or 30th. The rates are taken inside this test, so a zero rate
    // on an invoice outside the period does not stop the report.
    if (datb <= d && d < date) {
      table.invoice(h);
      for (const Prihod_2& t : lines()) {
        if (!LinePasses(t)) continue;
        const long double q = t.kol();
        weight += q * t.kmp2();
        kol += q;
        const RatedLineSums l = table.line(t);
        sale += l.sale;
        if (purchase_) markup += l.markup, cost += l.cost;
      }
    }
    // Reached for invoices outside the period too, so their buyers get a row with zero sums. Work
    // drops such rows unless CBoxNil is set.
    TRepHitSaleKl& r = RowOf(h.kod());
    r.ZSum += double(cost);
    r.NSum += double(markup);
    r.RSum += double(sale);
    r.Mip2 += double(weight);
    r.Kol += double(kol);
    // Only invoices with a positive counted sale enter the count and the average. Invoices of 500
    // and -100 give RSum 400, but DocCount 1 and DocSum 500.
    if (sale > 0) {
      ++r.DocCount;
      r.DocSum += double(sale);
    }
  });
}

// Reads one record per invoice line with the header fields repeated in each. The period and the
// line conditions go into the query, so only the buyer tests are left to do here. If the query
// does not open, no rows are made.
void THitSaleKl::RunWorkSQL() {
  if (progress) progress(1, 70);
  fb::Query* z = opened(DataModReports().SelectRepNklMinNoBuf(datb, date, -1, 1000, -1, KodPst, SelName, QString(),
                                                       groupBits(SetSelGr), groupBits(SetNotSelGr), true, C.CBoxReturn,
                                                       C.ListSelModel.isEmpty() ? nullptr : &C.ListSelModel));
  if (!z) return;
  // Each invoice's counted sale sum, to count it once.
  std::map<int32_t, std::pair<TRepHitSaleKl*, long double>> invoices;
  while (!z->eof()) {
    const Naklad_1 h = TDmDocs::FieldsToZagNkl(*z);
    if (BuyerPasses(h.h(), h.kod())) {
      const long double q = TDmDocs::FieldsToTlKol(*z);
      const long double sale = q * TDmDocs::FieldsToTlCzg(*z);
      const long double cost = purchase_ ? q * TDmDocs::FieldsToTlCz(*z) : 0;
      TRepHitSaleKl& r = RowOf(h.kod());
      r.Kol += double(q);
      r.Mip2 += double(q * z->asDouble(QStringLiteral("KMP2")));
      r.RSum += double(sale);
      if (purchase_) r.ZSum += double(cost), r.NSum += double(sale - cost);
      // Keyed by invoice ID, so an invoice's lines need not arrive next to each other.
      auto& inv = invoices[z->asInt(QStringLiteral("ID"))];
      inv.first = &r;
      inv.second += sale;
    }
    // Stands outside the test so that refused records are stepped over as well; otherwise the loop
    // would not end.
    z->next();
  }
  z->close();
  // Whether an invoice counts is known only once all its lines are summed: lines of 300 and -350
  // make -50, and it is left out.
  for (auto& [id, inv] : invoices)
    if (inv.second > 0) {
      ++inv.first->DocCount;
      inv.first->DocSum += double(inv.second);
    }
}

// Each criterion gives n points to the first of n rows and 1 to the last, so RK runs from 4 to 4n.
// With three rows, places 1, 2, 1 and 3 give 3 + 2 + 3 + 1 = 9. The sorting is done on a list of
// pointers, which leaves StGRep in its order.
void THitSaleKl::SetR() {
  const size_t n = StGRep.size();
  for (auto& r : StGRep) r->RK = 0;
  std::vector<TRepHitSaleKl*> rows;
  rows.reserve(n);
  for (auto& r : StGRep) rows.push_back(r.get());
  for (int k = 0; k < 4; ++k) {
    // Equal values take adjacent places, the lower code first, whatever
    // order the storage gave the rows.
    std::sort(rows.begin(), rows.end(), [k](const TRepHitSaleKl* a, const TRepHitSaleKl* b) {
      const double x = crit(*a, k), y = crit(*b, k);
      return x != y ? x > y : a->Kod < b->Kod;
    });
    for (size_t i = 0; i < n; ++i) rows[i]->RK += int32_t(n - i);
  }
}

// Figures go from the greatest down, with ties by the lower code. Names are compared by their
// Windows-1251 bytes, and equal names keep their present order through the stable sort in Sort.
bool THitSaleKl::StGRepCompXE(const TRepHitSaleKl& a, const TRepHitSaleKl& b) const {
  auto byCode = [&](double x, double y) { return x != y ? x > y : a.Kod < b.Kod; };
  switch (RealCodeSort) {
    case 0: return cp::toCp1251(a.Name) < cp::toCp1251(b.Name);
    case 2: return byCode(a.NSum, b.NSum);
    case 3: return byCode(a.Mip2, b.Mip2);
    case 100: return byCode(a.RK, b.RK);
    default: return byCode(a.RSum, b.RSum);
  }
}

// CodeSort keeps the chosen measure for the chart, while RealCodeSort orders the rows. With RGCode
// 2 and CBoxSortName the rows go by name but the chart still shows weight, code 3. CBoxSortR is
// tested last and so wins over CBoxSortName.
void THitSaleKl::Sort() {
  CodeSort = C.RGCode + 1;
  RealCodeSort = CodeSort;
  if (C.CBoxSortName) RealCodeSort = 0;
  if (C.CBoxSortR) RealCodeSort = 100;
  std::stable_sort(StGRep.begin(), StGRep.end(),
                   [this](const auto& a, const auto& b) { return StGRepCompXE(*a, *b); });
}

// Expects sorted rows, as they are numbered in their present order. The optional columns are
// tested in the same sequence for the heading, the rows and the total; a column added to one must
// be added to all three at the same place and width, or the text loses its alignment.
void THitSaleKl::Print() {
  const TParamRec& p = ParamRec();
  PrintFN = QStringLiteral("hitkl-") + ComponentName + QStringLiteral(".txt");
  const bool pv = globals().UsePV;
  QStringList out;
  out << LogStampOperator(Start) << QString();
  out << QStringLiteral(" Структура продаж по покупателям ") + QStringLiteral(" с ") +
             DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) + QStringLiteral(" по ") +
             DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.');
  out << (C.RGValRub == 0 ? QStringLiteral(" суммы в рублях") : QStringLiteral(" суммы в валюте"));
  KSSetToMemo(sh, h_set, out);
  KlSelToMemo(p.k, p.k_set, out);
  out << QStringLiteral(" менеджер ") + C.MgText << QStringLiteral(" канал сбыта ") + C.ChanText;
  if (C.CBoxSelKl) out << codeLine(u" только товары поставщика ", NameKl(KodPst, false), KodPst);
  if (!SelName.isEmpty()) out << QStringLiteral(" только выбанное наименование товара ") + SelName;
  if (C.CBoxReturn) out << QStringLiteral(" только возвраты ");
  if (C.CBoxSelKl2)
    out << QStringLiteral(" кроме клиента ") + NameKl(KodDelKl, true) + QStringLiteral(" /") +
               QString::number(KodDelKl) + QLatin1Char('/');
  if (!SetSelGr.empty()) groupLines(out, u" только товары из групп", SetSelGr);
  if (!SetNotSelGr.empty()) groupLines(out, u" кроме товаров из групп", SetNotSelGr);
  if (!C.StSelModel.isEmpty()) out << QStringLiteral(" выборка по отдельным товарам ");
  out << QString() << QString();
  QString head = QStringLiteral(" NN  ") + QStringLiteral("  Код ") + right(30, QStringLiteral("Наименование      ")) +
                 right(12, QStringLiteral(" Розн.сумма"));
  if (C.CBoxNac) head += right(12, QStringLiteral("Наценка")) + right(10, QStringLiteral("% наценки"));
  if (C.CBoxZSum) head += right(12, QStringLiteral("Закуп.сумма"));
  if (C.CBoxMip2) head += right(12, pv ? QStringLiteral("% выхода ГП") : QStringLiteral("Вес"));
  if (C.CBoxKol) head += right(12, QStringLiteral(" Кол-во"));
  if (C.CBoxStat) head += right(12, QStringLiteral(" Кол-во нак."));
  if (C.CBoxStatSum) head += right(12, QStringLiteral(" Сред.сумма"));
  if (C.CBoxR) head += right(12, QStringLiteral(" Рейтинг"));
  out << head << QString();
  long double r = 0, n = 0, z = 0, w = 0, k = 0, med = 0;
  int64_t docs = 0;
  int i = 0;
  for (const auto& row : StGRep) {
    QString line = right(5, QString::number(++i)) + right(5, QString::number(row->Kod)) + QLatin1Char(' ') +
                   row->Name.leftJustified(30, QLatin1Char(' '), true) + num(12, 2, row->RSum);
    if (C.CBoxNac) line += num(12, 2, row->NSum) + num(10, 2, row->ProcNac());
    if (C.CBoxZSum) line += num(12, 2, row->ZSum);
    if (C.CBoxMip2) line += num(12, 2, row->Mip2);
    if (C.CBoxKol) line += num(12, 0, row->Kol);
    if (C.CBoxStat) line += right(12, QString::number(row->DocCount));
    if (C.CBoxStatSum) line += num(12, 2, row->MedDocSum());
    if (C.CBoxR) line += right(12, QString::number(row->RK));
    out << line;
    r += row->RSum, n += row->NSum, z += row->ZSum, w += row->Mip2, k += row->Kol;
    docs += row->DocCount;
    // Weights each row's average by its invoices, so the total is an average per invoice: two
    // invoices averaging 100 and one of 400 give 600 / 3 = 200, not 250.
    med += static_cast<long double>(row->MedDocSum()) * row->DocCount;
  }
  // The 41 blanks cover the number (5), the code (5), a space and the name (30).
  QString total = QString(41, QLatin1Char(' ')) + num(12, 2, r);
  // The total percentage is taken from the summed markup and cost, not from the rows' percentages:
  // markup 20 on cost 80 prints 25. A zero cost prints 0 instead of dividing.
  if (C.CBoxNac) total += num(12, 2, n) + num(10, 1, zero(z) ? 0 : n * 100 / z);
  if (C.CBoxZSum) total += num(12, 2, z);
  if (C.CBoxMip2) total += num(12, 2, w);
  if (C.CBoxKol) total += num(12, 0, k);
  // With no counted invoices both cells are left out, which also avoids a division by zero.
  if (docs != 0) {
    if (C.CBoxStat) total += right(12, QString::number(docs));
    if (C.CBoxStatSum) total += num(12, 2, med / docs);
  }
  out << QString() << total << QString() << QString() << QString();
  Text = out;
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
  InChart();
  VideoGrid();
}

// Charts the measure in CodeSort, with the sale sum for any code other than 2 and 3, taking the
// rows in the order Sort left them.
void THitSaleKl::InChart() {
  std::vector<chart::StructureRow> rows;
  rows.reserve(StGRep.size());
  for (const auto& r : StGRep)
    rows.push_back({CodeSort == 2 ? r->NSum : CodeSort == 3 ? r->Mip2 : r->RSum, r->Name});
  chart::OthersRule rule;
  rule.shown = chart::rowsOnChart(C.EdKolPos, int(rows.size()), 20);
  chart::fillStructure(Chart, kPie, kBars, rows, rule);
  if (C.CBoxSortName) Chart.showPie(kPie, kBars, false);
}

void THitSaleKl::VideoGrid() {
  // A grid column: its heading, its width in pixels, and a function giving the cell's text from
  // the row and its number counted from 1.
  struct Col {
    const char* head;
    int width;
    std::function<QString(const TRepHitSaleKl&, int)> text;
  };
  auto dash = [](int w, int d) { return [w, d](double v) { return FmtNumDash(w, d, v); }; };
  const auto s12 = dash(12, 2), s11 = dash(11, 2), p7 = dash(7, 1);
  std::vector<Col> cols = {
      {"NN", 30, [](const TRepHitSaleKl&, int i) { return QString::number(i); }},
      {"Код", 50, [](const TRepHitSaleKl& r, int) { return QString::number(r.Kod); }},
      {"Наименование", 200, [](const TRepHitSaleKl& r, int) { return r.Name; }},
      {"Розн.сумма", 70, [s12](const TRepHitSaleKl& r, int) { return s12(r.RSum); }}};
  if (C.CBoxNac) {
    cols.push_back({"Наценка", 70, [s11](const TRepHitSaleKl& r, int) { return s11(r.NSum); }});
    cols.push_back({"% наценки", 50, [p7](const TRepHitSaleKl& r, int) { return p7(r.ProcNac()); }});
  }
  if (C.CBoxZSum) cols.push_back({"Закуп.сумма", 70, [s12](const TRepHitSaleKl& r, int) { return s12(r.ZSum); }});
  if (C.CBoxMip2) {
    const bool pv = globals().UsePV;
    cols.push_back({pv ? "% выхода ГП" : "Вес", pv ? 50 : 70, [s11](const TRepHitSaleKl& r, int) { return s11(r.Mip2); }});
  }
  if (C.CBoxKol) cols.push_back({"Кол-во", 70, [s11](const TRepHitSaleKl& r, int) { return s11(r.Kol); }});
  if (C.CBoxStat)
    cols.push_back({"Кол-во накладных", 70,
                    [](const TRepHitSaleKl& r, int) { return QStringLiteral("  ") + QString::number(r.DocCount); }});
  if (C.CBoxStatSum)
    cols.push_back({"Сред.сумма", 70, [s11](const TRepHitSaleKl& r, int) { return s11(r.MedDocSum()); }});
  if (C.CBoxR)
    cols.push_back({"Рейтинг", 50, [](const TRepHitSaleKl& r, int) { return QStringLiteral("  ") + QString::number(r.RK); }});
  if (C.CBoxAdres) cols.push_back({"Адрес", 100, [](const TRepHitSaleKl& r, int) { return r.Adres; }});
  if (C.CBoxPrim) cols.push_back({"Примечание", 100, [](const TRepHitSaleKl& r, int) { return r.Prim; }});
  if (C.CBoxMg) cols.push_back({"Менеджер", 100, [](const TRepHitSaleKl& r, int) { return r.MName; }});
  const int n = int(StGRep.size());
  StGrid.clear();
  StGrid.resize(n + 1, int(cols.size()));
  StGrid.fixedCols = 1;
  // An empty report keeps its heading line but does not fix it.
  StGrid.fixedRows = n > 0 ? 1 : 0;
  for (size_t c = 0; c < cols.size(); ++c) {
    StGrid.cell(int(c), 0) = QString::fromUtf8(cols[c].head);
    StGrid.widthsPx.push_back(cols[c].width);
    for (int i = 0; i < n; ++i) StGrid.cell(int(c), i + 1) = cols[c].text(*StGRep[size_t(i)], i + 1);
  }
}

}  // namespace lmw::reports
