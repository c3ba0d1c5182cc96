/*
 * Totals the sales or the receipts of a period into one row per goods group, or per cluster when
 * the database reader is asked for that, then sorts the rows and writes them as a fixed-width
 * text, a chart and a grid. Work reads the period and accounts from the shared parameters, builds
 * the conditions and hands the two readers to the storage switch. The readers test each document
 * and line and add the figures to rows obtained through rowOf. Sort must precede Print, and both
 * need the rows, which are freed when Work ends. The purchase variant brings its own readers,
 * document test and heading lines and reuses the rest.
 */
#include "reports/sales/hits/HitSaleGr.h"

#include <algorithm>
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
#include "model/journals/OperList.h"
#include "platform/fb/Query.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/RepStorage.h"
#include "reports/sales/hits/HitSaleKl.h"
#include "reports/sales/SalesText.h"
#include "shell/operators/OperRights.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

namespace {

using namespace salestext;

// The list is zero-based while group numbers start at 1, so group 1 is entry 0; a number outside 1
// to 200 gives an empty name instead of an out-of-range read.
QString groupName(int32_t g) {
  return g >= 1 && g <= 200 ? namedLists().GrupNames[size_t(g - 1)].Name() : QString();
}

// The VAT a price holds at the rate, unrounded.
long double vatIn(long double price, double pnds) { return price * 100 / (100 + pnds) * pnds / 100; }

}  // namespace

// The series must be added in this order because later code addresses them by the positions kPie
// and kBars. The bars start inactive, so the pie is what shows first.
THitSaleGr::THitSaleGr() {
  Chart.setTitle(QStringLiteral("Структура продаж"));
  Chart.addSeries(chart::SeriesKind::Pie, QString(), chart::kAutoColour);
  Chart.addSeries(chart::SeriesKind::HorizontalBars, QString(), chart::kGreen);
  Chart.series(kBars).active = false;
}

// The index holds plain pointers to rows owned by StGRep. Each row is its own heap object, so the
// returned reference survives growth and sorting of the vector, but the two containers must be
// cleared together. The name is used only when the row is created; later calls with the same code
// ignore it.
TRepHitSaleKl& THitSaleGr::rowOf(int32_t code, const QString& name) {
  if (TRepHitSaleKl** r = index_.find(code)) return **r;
  StGRep.push_back(std::make_unique<TRepHitSaleKl>(TRepHitSaleKl::CreateNul(code, name)));
  index_.emplace(code, StGRep.back().get());
  return *StGRep.back();
}

// Tests the account h and the client kod of a sale. It relies on klPasses_ and excluded_, which
// Work builds before the readers start. The database reader calls it for every line record, so the
// answers remembered per client matter there. A manager code of 1000 means all managers and skips
// the last test.
bool THitSaleGr::DocumentPasses(int32_t h, int32_t kod) const {
  if (globals().UserRep && !operList().IsAccessR(KlientDir().RightKl(h), h, false)) return false;
  if (!MatchKSFilter(h, sh, h_set) || !TestAccessKl(kod) || !klPasses_(kod)) return false;
  if (excluded_(kod)) return false;
  return SelMCode == 1000 || TestMCodeKl(kod, SelMCode);
}

void THitSaleGr::Work() {
  const TParamRec& p = ParamRec();
  datb = EncodeDateSafe(p.db, p.mb, p.gb);
  date = EncodeDateSafe(p.de, p.me, p.ge);
  Start = fromQDateTime(sys::clock().now());
  CodeSort = 1;
  // Without this right the readers add zero cost to the rows, so the purchase sums print as zero.
  purchase_ = shell::CurrentOperDopRight(31);
  sh = p.h;
  h_set = p.h_set;
  // Has to happen before excluded_ is built below, since that condition takes KodDelKl. Unlike the
  // supplier, the excluded client is not restored after the run.
  if (!C.CBoxSelKl2) {
    KodDelKl = -1;
    ExcludedKlList().clear();
  }
  // An empty set of chosen groups admits all groups; a group present in both sets is left out,
  // because the second set is tested as well.
  SetSelGr = checkedSet(true, C.GrChecked);
  SetNotSelGr = checkedSet(true, C.NotGrChecked);
  SelMCode = C.MgCode;
  const int32_t chosenPst = KodPst;
  if (!C.CBoxSelKl) KodPst = -1;  // the chosen supplier stays for a later run
  StGRep.clear();
  index_.clear();
  // The destructor does the cleanup whether the run ends normally or by an exception, such as the
  // one a receipt with a zero rate raises. The supplier choice returns, the rows are freed and the
  // progress is closed; Text, the chart and the grid keep the results.
  struct Restore {
    THitSaleGr* s;
    int32_t pst;
    ~Restore() {
      s->KodPst = pst;
      s->StGRep.clear();
      s->index_.clear();
      if (s->progress) s->progress(-1, 0);
    }
  } restore{this, chosenPst};
  // Creates zero rows in advance for the groups in use that both sets admit, so groups without any
  // movement still appear in the report.
  if (C.CBoxVideoNul)
    for (int g = 1; g <= 200; ++g) {
      const TGrupName& e = namedLists().GrupNames[size_t(g - 1)];
      if (!e.inUse() || (!SetSelGr.empty() && !SetSelGr.count(g)) || SetNotSelGr.count(g)) continue;
      rowOf(g, e.Name());
    }
  if (progress) progress(1, 0);
  // Rebuilt on each run because these objects remember their answer per client, and an answer kept
  // from earlier conditions would be wrong now. The sales test uses the first and the third, the
  // receipt test the second.
  klPasses_ = KlCondOnce(p.k, p.k_set);
  groupPasses_ = KlCondOnce::group(p.k);
  excluded_ = KlCondOnce::notInList(KodDelKl);
  repStorage().RunTwin([&] { RunWorkFile(); }, [&] { RunWorkSQL(); });
  Sort();
  Print();
}

// Locals are destroyed in reverse order, so the read lock goes before the copy switch; keep the
// declarations in this order.
void THitSaleGr::RunWorkFile() {
  RepCopySwitch copy;
  copy.UseCopy();
  FlatStoreLocker lock(FlatLockRead);
  HeaderGauge gauge(progress, fileTable().nz_a.path, Naklad_1::kSize);
  CurrencyTable table(C.RGValRub, globals().UseRub);
  forEachDocument<Naklad_1>(fileTable().nz_a.path, fileTable().nt_a.path, [&](const Naklad_1& h, auto lines) {
    gauge.next();
    if (!counts(h)) return;
    const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
    // The period is half-open: a document dated on the end date itself is not counted. From the
    // 1st to the 31st, the last day taken is the 30th.
    if (!(datb <= d && d < date) || !DocumentPasses(h.h(), h.kod())) return;
    // The table must be given the invoice before line() is asked for the sums of that invoice's
    // lines.
    table.invoice(h);
    for (const Prihod_2& t : lines()) {
      const int32_t s = t.s();
      if (!IsGrupRight(s) || (!SetSelGr.empty() && !SetSelGr.count(s)) || SetNotSelGr.count(s)) continue;
      if ((KodPst != -1 && t.pst() != KodPst) || (C.CBoxNotZeroCen && t.czg() == 0)) continue;
      RatedLineSums l = table.line(t);
      // Done before the zero test, so that without the right a line is judged by its sale sum and
      // quantity alone.
      if (!purchase_) l.markup = l.cost = 0;
      const long double q = t.kol();
      // A line with nothing to add must not reach rowOf, which would create an empty row for its
      // group.
      if (zero(l.markup) && zero(l.sale) && zero(l.cost) && zero(q)) continue;
      TRepHitSaleKl& r = rowOf(s, groupName(s));
      r.NSum += double(l.markup);
      r.ZSum += double(l.cost);
      r.RSum += double(l.sale);
      r.Mip2 += double(q * t.kmp2());
      r.Kol += double(q);
    }
  });
}

// Each record carries the header and the line fields together, so the document test runs per
// record. The period, supplier and group limits are handed to the query; account, client and
// manager are tested here. Without a query the rows stay as Work left them.
void THitSaleGr::RunWorkSQL() {
  fb::Query* z = opened(DataModReports().SelectRepNklMinNoBuf(datb, date, -1, 1000, -1, KodPst, QString(), QString(),
                                                       groupBits(SetSelGr), groupBits(SetNotSelGr), true, false,
                                                       C.ListSelModel.isEmpty() ? nullptr : &C.ListSelModel));
  if (!z) return;
  if (progress) progress(1, 30);
  while (!z->eof()) {
    const Naklad_1 h = TDmDocs::FieldsToZagNkl(*z);
    const long double czg = TDmDocs::FieldsToTlCzg(*z);
    if (!(C.CBoxNotZeroCen && czg == 0) && DocumentPasses(h.h(), h.kod())) {
      const long double q = TDmDocs::FieldsToTlKol(*z), cz = TDmDocs::FieldsToTlCz(*z);
      const double pnds = z->asDouble(QStringLiteral("PNDS"));
      // rn is the VAT contained in the sale sum, not the sum without it. At 20 percent a price of
      // 120 holds 120 * 100 / 120 * 20 / 100 = 20, so three pieces give r = 360 and rn = 60.
      const long double r = q * czg, rn = q * vatIn(czg, pnds);
      const long double zs = purchase_ ? q * cz : 0, zn = purchase_ ? q * vatIn(cz, pnds) : 0, n = r - zs;
      if (!(zero(n) && zero(r) && zero(zs) && zero(q))) {
        int32_t key = z->asInt(QStringLiteral("S"));
        QString name = groupName(key);
        // Key 201 lies just past the last cluster number, so goods without a cluster gather in one
        // row of their own. A group assigned to cluster 3 adds to row 3; one assigned to 0 adds to
        // row 201.
        if (C.CBoxCluster) {
          const int32_t cl = key >= 1 && key <= 200 ? namedLists().ClusterOfGrup[size_t(key - 1)] : 0;
          key = cl >= 1 && cl <= 200 ? cl : 201;
          name = cl >= 1 && cl <= 200 ? namedLists().ClusterNames[size_t(cl - 1)].Name()
                                      : QStringLiteral("(без кластера)");
        }
        TRepHitSaleKl& row = rowOf(key, name);
        row.NSum += double(n);
        row.ZSum += double(zs);
        row.RSum += double(r);
        row.Mip2 += double(q * z->asDouble(QStringLiteral("KMP2")));
        row.Kol += double(q);
        // These two fields collect VAT amounts; Print and VideoGrid subtract them from the full
        // sums to get the columns without VAT.
        row.ZSumNds += double(zn);
        row.RSumNds += double(rn);
      }
    }
    z->next();
  }
  z->close();
}

// The measures go from largest to smallest and equal values fall back to the lower code first,
// which keeps the order repeatable between runs. Names compare by their code page 1251 bytes, so
// case matters and the order is not strictly alphabetical: "ё" (0xB8) comes before "А" (0xC0).
bool THitSaleGr::StGRepCompXE(const TRepHitSaleKl& a, const TRepHitSaleKl& b) const {
  auto byCode = [&](double x, double y) { return x != y ? x > y : a.Kod < b.Kod; };
  switch (CodeSort) {
    case 1: return byCode(a.RSum, b.RSum);
    case 2: return byCode(a.NSum, b.NSum);
    case 3: return byCode(a.Kol, b.Kol);
    case 4: return a.Kod < b.Kod;
    case 5: return cp::toCp1251(a.Name) < cp::toCp1251(b.Name);
    default: return false;
  }
}

// RGSort counts from 0 and CodeSort from 1, so choice 2 becomes 3, the quantity. The boxes
// override it, and the name box wins when both are set. The stable sort leaves rows of equal name
// in the order they were collected.
void THitSaleGr::Sort() {
  CodeSort = C.RGSort + 1;
  if (C.CBoxSortCode) CodeSort = 4;
  if (C.CBoxSortName) CodeSort = 5;
  std::stable_sort(StGRep.begin(), StGRep.end(), [this](const auto& a, const auto& b) { return StGRepCompXE(*a, *b); });
}

void THitSaleGr::Print() {
  const TParamRec& p = ParamRec();
  PrintFN = prefix() + ComponentName + QStringLiteral(".txt");
  // Receipts never fill the VAT fields, so their text goes without these two columns.
  const bool vat = C.CBoxNDS && !receipts_;
  QStringList out;
  out << LogStampOperator(Start) << QString();
  out << title() + QStringLiteral(" с ") + DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) +
             QStringLiteral(" по ") + DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.');
  if (!receipts_) out << (C.RGValRub == 0 ? QStringLiteral(" суммы в рублях") : QStringLiteral(" суммы в валюте"));
  accountLines(out);
  if (!SetSelGr.empty()) groupLines(out, u" только товары из групп", SetSelGr);
  if (!SetNotSelGr.empty()) groupLines(out, u" кроме товаров из групп", SetNotSelGr);
  if (!C.StSelModel.isEmpty()) out << QStringLiteral(" выборка по отдельным товарам ");
  out << QStringLiteral(" менеджер ") + C.MgText;
  if (C.CBoxSelKl) out << codeLine(u" только товары поставщика ", NameKl(KodPst, false), KodPst);
  if (C.CBoxSelKl2) excludedLine(out);
  out << QString() << QString();
  QString head = QStringLiteral("  Код ") + right(30, QStringLiteral("Наименование      ")) +
                 right(12, QStringLiteral(" Закуп.сумма")) + right(12, QStringLiteral(" Розн.сумма")) +
                 right(12, QStringLiteral("Наценка")) + right(7, QStringLiteral(" % нац.")) +
                 right(12, QStringLiteral("Количество"));
  if (vat) head += right(12, QStringLiteral(" З.с.без НДС")) + right(12, QStringLiteral(" Р.с.без НДС"));
  out << head << QString();
  long double z = 0, r = 0, n = 0, k = 0, zn = 0, rn = 0;
  for (const auto& row : StGRep) {
    // The third argument cuts names longer than 30 characters, which keeps the columns after them
    // aligned with the heading.
    QString line = right(5, QString::number(row->Kod)) + QLatin1Char(' ') +
                   row->Name.leftJustified(30, QLatin1Char(' '), true) + num(12, 2, row->ZSum) +
                   num(12, 2, row->RSum) + num(12, 2, row->NSum) + num(7, 1, row->ProcNac()) + q(12, row->Kol);
    if (vat) line += num(12, 2, row->ZSum - row->ZSumNds) + num(12, 2, row->RSum - row->RSumNds);
    out << line;
    z += row->ZSum, r += row->RSum, n += row->NSum, k += row->Kol;
    zn += row->ZSum - row->ZSumNds, rn += row->RSum - row->RSumNds;
  }
  // The 36 blanks cover the code (5), the space (1) and the name (30). The percentage is taken
  // from the totals, not averaged over rows: a markup of 250 on a cost of 1000 gives 25.0, and a
  // zero cost prints 0 instead of dividing.
  QString total = QString(36, QLatin1Char(' ')) + num(12, 2, z) + num(12, 2, r) + num(12, 2, n) +
                  (receipts_ ? QString(7, QLatin1Char(' ')) : num(7, 1, zero(z) ? 0 : n * 100 / z)) + q(12, double(k));
  if (vat) total += num(12, 2, zn) + num(12, 2, rn);
  out << QString() << total << QString() << QString();
  Text = out;
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
  // The chart and the grid read StGRep directly, so they have to be filled here, before Work's
  // guard frees the rows.
  InChart();
  VideoGrid();
}

void THitSaleGr::accountLines(QStringList& out) const {
  const TParamRec& p = ParamRec();
  KSSetToMemo(sh, h_set, out);
  KlSelToMemo(p.k, p.k_set, out);
}

void THitSaleGr::excludedLine(QStringList& out) const {
  out << QStringLiteral(" кроме клиента ") + NameKl(KodDelKl, true) + QStringLiteral(" /") + QString::number(KodDelKl) +
             QLatin1Char('/');
}

// Points follow the current row order, so Sort must have run. Ordering by code has no measure of
// its own and charts the sale sums.
void THitSaleGr::InChart() {
  Chart.clearPoints();
  // "сортировка по наименованиям" leaves the chart empty.
  if (CodeSort == 5) return;
  std::vector<chart::StructureRow> rows;
  rows.reserve(StGRep.size());
  // The third measure charts the weights, as the rows collect them.
  for (const auto& r : StGRep) rows.push_back({CodeSort == 2 ? r->NSum : CodeSort == 3 ? r->Mip2 : r->RSum, r->Name});
  chart::OthersRule rule;
  rule.shown = chart::rowsOnChart(C.EdKolPos, int(rows.size()), 20);
  chart::fillStructure(Chart, kPie, kBars, rows, rule);
}

// Column 0 holds the row number and row 0 the headings. The headings, widths and values share one
// column order, with the VAT columns last so that a count of 8 simply drops them.
void THitSaleGr::VideoGrid() {
  const int n = int(StGRep.size()), cols = C.CBoxNDS ? 10 : 8;
  StGrid.clear();
  StGrid.resize(n + 1, cols);
  StGrid.fixedCols = 1;
  StGrid.fixedRows = n > 0 ? 1 : 0;
  const char* heads[] = {"", "Код", "Наименование", "Закуп.сумма", "Розн.сумма", "Наценка", "% наценки",
                         "Количество", "Закуп.сумма без НДС", "Розн.сумма без НДС"};
  const int widths[] = {20, 50, 200, 90, 90, 90, 90, 90, 90, 90};
  for (int c = 0; c < cols; ++c) {
    StGrid.cell(c, 0) = QString::fromUtf8(heads[c]);
    StGrid.widthsPx.push_back(widths[c]);
  }
  for (int i = 0; i < n; ++i) {
    const TRepHitSaleKl& r = *StGRep[size_t(i)];
    QStringList v{QString::number(i + 1), QString::number(r.Kod), r.Name, FmtNumPoint(10, 2, r.ZSum),
                  FmtNumPoint(10, 2, r.RSum), FmtNumPoint(10, 2, r.NSum), FmtNumPoint(7, 1, r.ProcNac()),
                  FmtKolType(10, 2, QStringLiteral("f"), r.Kol)};
    // Must follow the same condition as cols above; otherwise the copy loop would read past the
    // end of v.
    if (C.CBoxNDS) v << FmtNumPoint(10, 2, r.ZSum - r.ZSumNds) << FmtNumPoint(10, 2, r.RSum - r.RSumNds);
    for (int c = 0; c < cols; ++c) StGrid.cell(c, i + 1) = v[c];
  }
}

// The purchases by goods groups.

THitPrGr::THitPrGr() {
  ComponentName = QStringLiteral("FormHitPrGr");
  // Switches the shared Print to the receipt form: no currency line, no VAT columns and a blank
  // percentage in the total.
  receipts_ = true;
}

// The receipt counterpart of DocumentPasses, with the supplier kp in the client's place.
// groupPasses_ is built from the parameter's code alone, so the set of clients that the sales test
// also takes plays no part here.
bool THitPrGr::receiptPasses(int32_t h, int32_t kp) const {
  if (globals().UserRep && !operList().IsAccessR(KlientDir().RightKl(h), h, false)) return false;
  if (!MatchKSFilter(h, sh, h_set) || !TestAccessKl(kp) || !groupPasses_(kp)) return false;
  // The exclusion names the supplier itself, not its group.
  if (KodDelKl != -1 && kp == KodDelKl) return false;
  return SelMCode == 1000 || TestMCodeKl(kp, SelMCode);
}

// Takes sums already multiplied by quantity: w is the weight, r the sale sum, n the markup and z
// the cost. Markup and cost are cleared first when the right is missing, so the zero test sees
// only what would be added.
void THitPrGr::addReceiptLine(int32_t s, long double q, long double w, long double r, long double n, long double z,
                              bool clusters) {
  if (!purchase_) n = z = 0;
  if (zero(n) && zero(r) && zero(z) && zero(q)) return;
  int32_t key = s;
  QString name = groupName(s);
  const int32_t cl = clusters && s >= 1 && s <= 200 ? namedLists().ClusterOfGrup[size_t(s - 1)] : 0;
  if (cl >= 1 && cl <= 200) key = cl, name = namedLists().ClusterNames[size_t(cl - 1)].Name();
  TRepHitSaleKl& row = rowOf(key, name);
  row.NSum += double(n);
  row.ZSum += double(z);
  row.RSum += double(r);
  row.Mip2 += double(w);
  row.Kol += double(q);
}

void THitPrGr::RunWorkFile() {
  RepCopySwitch copy;
  copy.UseCopy();
  FlatStoreLocker lock(FlatLockRead);
  HeaderGauge gauge(progress, fileTable().pz_a.path, Prihod_1::kSize);
  const bool inCurrency = C.RGValRub == 1, rub = globals().UseRub;
  forEachDocument<Prihod_1>(fileTable().pz_a.path, fileTable().pt_a.path, [&](const Prihod_1& h, auto lines) {
    gauge.next();
    if (!counts(h)) return;
    const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
    if (!(datb <= d && d < date) || !receiptPasses(h.h(), h.k_p())) return;
    // With a rate of 90, a rouble price of 900 becomes 10 in a currency report, and a currency
    // price of 10 becomes 900 in a rouble one.
    const long double kurs = h.kurs();
    // Only this combination divides by the rate, so only here does a zero have to stop the
    // reading.
    if (inCurrency && rub && zero(kurs))
      throw std::runtime_error(QStringLiteral("Приход №%1 от %2: курс прихода равен 0, суммы в валюте не пересчитать.")
                                   .arg(h.n())
                                   .arg(DMYToStr(uint8_t(h.d()), uint8_t(h.m()), uint8_t(h.g())))
                                   .toStdString());
    // Roubles from a currency base multiply by the rate, currency from a
    // rouble base divides by it; otherwise the prices stand.
    const long double f = !inCurrency && !rub ? kurs : inCurrency && rub ? 1 / kurs : 1;
    for (const Prihod_2& t : lines()) {
      const int32_t s = t.s();
      if (!IsGrupRight(s) || (!SetSelGr.empty() && !SetSelGr.count(s)) || SetNotSelGr.count(s)) continue;
      if (KodPst != -1 && t.pst() != KodPst) continue;
      const long double q = t.kol();
      // The rate factor applies to money and not to quantity or weight. For 2 pieces with cen 150,
      // cz 100 and factor 1 the sale sum is 300, the markup 100 and the cost 200.
      addReceiptLine(s, q, q * t.kmp2(), q * t.cen() * f, q * (t.cen() - t.cz()) * f, q * t.cz() * f, false);
    }
  });
}

void THitPrGr::RunWorkSQL() {
  fb::Query* z = opened(DataModReports().SelectRepPrhNoBuf(datb, date, -1, 1000, -1, KodPst, QString(), groupBits(SetSelGr),
                                                    groupBits(SetNotSelGr), true, false,
                                                    C.ListSelModel.isEmpty() ? nullptr : &C.ListSelModel));
  if (!z) return;
  if (progress) progress(1, 70);
  while (!z->eof()) {
    const Prihod_1 h = TDmDocs::FieldsToZagPrh(*z);
    if (receiptPasses(h.h(), h.k_p())) {
      const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(*z);
      const long double q = t.kol();
      addReceiptLine(t.s(), q, q * t.kmp2(), q * t.cen(), q * (t.cen() - t.cz()), q * t.cz(), C.CBoxCluster);
    }
    z->next();
  }
  z->close();
}

void THitPrGr::accountLines(QStringList& out) const {
  const TParamRec& p = ParamRec();
  auto entry = [](int a) { return QLatin1Char(' ') + NameKl(a, false) + QLatin1Char('/') + QString::number(a) + QLatin1Char('/'); };
  out << QStringLiteral(" учетные счета ");
  // An empty set means that the single account sh was chosen; otherwise each account in the set
  // gets its line, with the numbers tested capped at 103 even if KSMax is larger.
  if (h_set == decltype(h_set){}) {
    out << entry(sh);
  } else {
    for (int a = 0; a <= std::min(int(globals().KSMax), 103); ++a)
      if (inSet(h_set, a)) out << entry(a);
  }
  out << QStringLiteral(" клиенты ") + NameKl(p.k, false) + QLatin1Char('/') + QString::number(p.k) + QLatin1Char('/');
}

void THitPrGr::excludedLine(QStringList& out) const {
  out << QStringLiteral(" кроме покупателя ") + NameKl(KodDelKl, false) + QLatin1Char('/') + QString::number(KodDelKl) +
             QLatin1Char('/');
}

}  // namespace lmw::reports
