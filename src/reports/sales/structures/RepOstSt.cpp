/*
 * Builds a table of stock and sales sums keyed by supplier or by goods group, then orders, draws
 * and prints it. A SetData call clears the rows, adds stock, adds sales through the same rowOf
 * lookup, and lets Totals work out markups and append the totals row. Stock dated today comes from
 * the live files, other dates from a temporary copy built for that day; the group report can also
 * read from the database. ReInsert, AsString, VideoGraf and Print work on the finished rows.
 */
#include "reports/sales/structures/RepOstSt.h"

#include <algorithm>
#include <cmath>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "clients/KlientDir.h"
#include "common/AccessChecks.h"
#include "common/Utilities.h"
#include "db/dm/Docs.h"
#include "db/dm/Goods.h"
#include "db/dm/Reports.h"
#include "db/QueryWalk.h"
#include "model/clients/KlientLookup.h"
#include "platform/chart/ChartModel.h"
#include "platform/fb/Query.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepCopy.h"
#include "reports/sales/ProgressGuard.h"
#include "reports/framework/RepGrid.h"
#include "reports/framework/RepStorage.h"
#include "reports/sales/SalesRepStorage.h"
#include "reports/sales/SalesText.h"
#include "service/CBazaTemp.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/StockRecords.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

using namespace salestext;

std::unique_ptr<TRepOstSt> TRepOstSt::CreateNul(int32_t kod, const QString& name) {
  auto r = std::make_unique<TRepOstSt>();
  r->Kod = kod;
  r->Name = name.left(80);
  return r;
}

TRepSt::~TRepSt() = default;

namespace {

// The default branch serves column 2 as well as unknown columns. A pie needs figures that add up
// to a whole, which percentages do not, so for the chart columns 5 and 9 give the stock's purchase
// sum.
double valueOf(const TRepOstSt& r, int col, bool chart) {
  switch (col) {
    case 3: return r.USum;
    case 4: return r.NSum;
    case 5: return chart ? r.ZSum : r.Proc;
    case 6: return r.SaleZSum;
    case 7: return r.SaleUSum;
    case 8: return r.SaleNSum;
    case 9: return chart ? r.ZSum : r.SaleProc;
    default: return r.ZSum;
  }
}

}  // namespace

// When no account is ticked in the set, the single account h decides.
bool TRepSt::hasSet() const { return std::any_of(h_set.begin(), h_set.end(), [](uint8_t b) { return b != 0; }); }

// The time of day in Dat is ignored. A future date counts as not today, just like a past one.
bool TRepSt::stockIsToday() const { return std::floor(Dat) == fromQDate(sys::clock().today()); }

// Finds the row of a key or makes an empty one. The index holds plain pointers into StGRep, which
// stay good when the vector grows because each row is allocated on its own.
TRepOstSt& TRepSt::rowOf(int32_t key) {
  // The step through uint32_t keeps a negative code within 32 bits: -1 becomes 4294967295 and is
  // not widened with its sign.
  const auto [slot, fresh] = index_.emplace(uint64_t(uint32_t(key)), nullptr);
  if (!fresh) return **slot;
  StGRep.push_back(TRepOstSt::CreateNul(key, rowName(key)));
  *slot = StGRep.back().get();
  return *StGRep.back();
}

// The index points into the rows, so both must be emptied together. The check for the left-out
// client is made anew too, which is when a changed KodNotKl takes effect.
void TRepSt::clearRows() {
  StGRep.clear();
  index_.clear();
  notKl_ = KlCondOnce::notInList(KodNotKl);
}

// Adds the stock of each goods card to the row that keyOf picks from the card's supplier and
// group. For the live files the caller holds the read lock.
void TRepSt::addStock(bool temporary, const std::function<int32_t(int32_t, int32_t)>& keyOf) {
  TypedFile<Baz> baza(temporary ? fileTable().tempbaza.path : fileTable().baza.path);
  KccFile kcc = temporary ? KccFile::temporary() : KccFile::live();
  baza.open();
  kcc.open();
  struct Closed {
    // Closes both files on every way out, also when reading a card raises an error.
    TypedFile<Baz>& b;
    KccFile& k;
    ~Closed() {
      b.close();
      k.close();
    }
  } closed{baza, kcc};
  const bool set = hasSet();
  const qint64 n = baza.count();
  int shown = -1;
  // Record 0 of the goods file is a live card like any other: read it too.
  for (qint64 from = 0; from < n; from += kWalkChunk) {
    for (const Baz& b : baza.readMany(from, std::min<qint64>(kWalkChunk, n - from))) {
      // Cards of a group the operator may not see are skipped, so their sums are missing from the
      // totals as well.
      if (!IsGrupRight(b.s())) continue;
      // An account h that is neither -1 nor within 0..KSMax leaves q at 0, and the card is passed
      // over.
      double q = 0;
      if (set)
        q = kcc.SumKccKolSet(h_set, b.uk());
      else if (h == -1)
        q = kcc.SumKccKol(b.uk());
      else if (h >= 0 && h <= globals().KSMax)
        q = kcc.ReadKccKol(h, b.uk());
      // Cards without stock make no row. A negative stock is kept and lowers the sums.
      if (std::fabs(q) <= 0.001) continue;
      TRepOstSt& r = rowOf(keyOf(b.ps(), b.s()));
      // 4 pieces at 25 purchase and 30 accounting price add 100 to ZSum and 120 to USum.
      r.ZSum += q * b.z_c();
      r.USum += q * b.p_c();
      r.Kol += q;
    }
    // The minimum keeps the last, partly filled chunk from going past 100, and progress is called
    // just when the percentage changes.
    const int pc = n > 0 ? int(std::min<qint64>(n, from + kWalkChunk) * 100 / n) : 100;
    if (progress && pc != shown) progress(1, shown = pc);
  }
}

void TRepSt::addStockTemp(const std::function<int32_t(int32_t, int32_t)>& keyOf) {
  {
    FlatStoreLocker lock(FlatLockRead);
    TFormCBazaTemp t;
    t.DTxt = DateToShortStr(Dat);
    t.FInsert = false;
    t.Work();
  }
  // The temporary copies are this station's own: read without the lock.
  addStock(true, keyOf);
}

// Decides whether an invoice belongs to the sales, for the file walk and the database rows alike.
// The end of the period is exclusive: with DatB on 1 March and DatE on 1 April, 31 March counts
// and 1 April does not. The client question comes last, so invoices ruled out by number, flags,
// account or date never reach it.
bool TRepSt::docTaken(int n, bool f1, bool f2, int32_t hh, int32_t kod, TDateTime d) const {
  if (n < 1 || !f1 || !f2) return false;
  if (!(hasSet() ? kccSetHas(h_set, hh) : (h == -1 || hh == h))) return false;
  if (!(DatB <= d && d < DatE)) return false;
  return !(CBoxNot && (notKl_ ? (*notKl_)(kod) : TestKlListNot(kod, KodNotKl)));
}

// Goods sold out by the stock date still get a row here, with zero stock. The supplier is the one
// written in the invoice line, which may differ from the card's.
void TRepSt::addSalesFile(const std::function<int32_t(int32_t, int32_t)>& keyOf) {
  RepCopySwitch copy;
  copy.UseCopy();
  // Taken after the copy switch and so released before it, since locals are destroyed in reverse
  // order.
  FlatStoreLocker lock(FlatLockRead);
  HeaderGauge gauge(progress, fileTable().nz_a.path, Naklad_1::kSize, 2, 2);
  // Record 0 of the invoice file holds a live invoice: the walk reads it and
  // the number test keeps out an empty one.
  forEachDocument<Naklad_1>(fileTable().nz_a.path, fileTable().nt_a.path, [&](const Naklad_1& z, auto lines) {
    // Counted before the test, so that rejected invoices move the gauge on too.
    gauge.next();
    if (!docTaken(z.n(), z.f1(), z.f2(), z.h(), z.kod(), EncodeDateSafe(z.d(), z.m(), z.g()))) return;
    for (const Prihod_2& t : lines()) {
      if (!IsGrupRight(t.s())) continue;
      TRepOstSt& r = rowOf(keyOf(t.pst(), t.s()));
      r.SaleZSum += t.kol() * t.cz();
      r.SaleUSum += t.kol() * t.czg();
      r.SaleKol += t.kol();
    }
  });
}

// Finishes the rows and must run once, after stock and sales are both in. Purchase 200 and
// accounting 250 give markup 50 and 25 percent. A purchase sum not above the threshold leaves the
// percentage at 0, which also avoids dividing by zero.
void TRepSt::Totals(double threshold) {
  auto itog = TRepOstSt::CreateNul(-1, QStringLiteral("Итого"));
  itog->FItog = true;
  auto percents = [threshold](TRepOstSt& r) {
    if (r.ZSum > threshold) r.Proc = r.NSum * 100 / r.ZSum;
    if (r.SaleZSum > threshold) r.SaleProc = r.SaleNSum * 100 / r.SaleZSum;
  };
  for (auto& r : StGRep) {
    r->NSum = r->USum - r->ZSum;
    r->SaleNSum = r->SaleUSum - r->SaleZSum;
    percents(*r);
    itog->ZSum += r->ZSum, itog->USum += r->USum, itog->NSum += r->NSum, itog->Kol += r->Kol;
    itog->SaleZSum += r->SaleZSum, itog->SaleUSum += r->SaleUSum, itog->SaleNSum += r->SaleNSum;
    itog->SaleKol += r->SaleKol;
  }
  // The total's percentage comes from the summed money; adding or averaging the row percentages
  // would give a wrong figure.
  percents(*itog);
  // Appended after the loop, since growing the vector inside it would break the iteration. The row
  // is not in the index, and FItog tells it from a real row with code -1.
  StGRep.push_back(std::move(itog));
}

// Takes the totals row out, sorts the rest by column Col and puts the totals back last, so a large
// total never rises to the top.
void TRepSt::ReInsert() {
  std::vector<std::unique_ptr<TRepOstSt>> itog;
  std::erase_if(StGRep, [&](std::unique_ptr<TRepOstSt>& r) {
    if (!r->FItog) return false;
    itog.push_back(std::move(r));
    return true;
  });
  // Rows of equal values are never equal to the grid: a row taken back in
  // goes after its equals when descending and before them when ascending.
  if (SortCode == 1) {
    std::stable_sort(StGRep.begin(), StGRep.end(),
                     [&](const auto& a, const auto& b) { return valueOf(*a, Col, false) > valueOf(*b, Col, false); });
  } else {
    // The reversal turns equal rows around before the stable sort: A, B with the same value come
    // out as B, A.
    std::reverse(StGRep.begin(), StGRep.end());
    std::stable_sort(StGRep.begin(), StGRep.end(),
                     [&](const auto& a, const auto& b) { return valueOf(*a, Col, false) < valueOf(*b, Col, false); });
  }
  for (auto& r : itog) StGRep.push_back(std::move(r));
}

QStringList TRepSt::Headings() {
  return {QStringLiteral("NN"),
          QStringLiteral("Наименование"),
          QStringLiteral("Ост.зак.сумма"),
          QStringLiteral("Ост.учет.сумма"),
          QStringLiteral("Ост.наценка"),
          QStringLiteral("Ост. % наценки"),
          QStringLiteral("Прод.зак.сумма"),
          QStringLiteral("Прод.учет.сумма"),
          QStringLiteral("Прод.наценка"),
          QStringLiteral("Прод. % наценки")};
}

// A cell outside the table gives an empty text. The number in column 0 is the place in the current
// order, so it changes with each sort.
QString TRepSt::AsString(int col, int row, const QString& StD) const {
  if (row < 0 || row >= int(StGRep.size())) return {};
  const TRepOstSt& r = *StGRep[size_t(row)];
  if (col == 0) return QString::number(row + 1);
  if (col == 1) return r.Name + QStringLiteral(" /") + QString::number(r.Kod) + QLatin1Char('/');
  if (col < 2 || col > 9) return {};
  const double v = valueOf(r, col, false);
  int d = 0;
  // A percentage within 1e-7 of a whole number is shown without decimals, others with one: 25
  // stays 25 and 25.4 keeps its digit. Money columns are shown without decimals.
  if (col == 5 || col == 9) d = std::fabs(v - std::round(v)) < 1e-7 ? 0 : 1;
  return FmtKolType(1, d, StD, v);
}

// The totals row is left out, as it would take up half the pie beside the rows it adds up.
void TRepSt::VideoGraf(chart::ChartModel& m, int pie) const {
  std::vector<chart::StructureRow> rows;
  for (const auto& r : StGRep)
    if (!r->FItog) rows.push_back({valueOf(*r, Col, true), r->Name});
  chart::OthersRule rule;
  rule.shown = 20;
  rule.onlyPositiveRest = true;
  chart::fillStructure(m, pie, -1, rows, rule);
}

QString TRepSt::Print() const {
  const QString path = globals().DirTemp + QStringLiteral("/hit_tg-") + ComponentName + QStringLiteral(".txt");
  QStringList out;
  out << LogStampOperator(0) << QString();
  out << QLatin1Char(' ') + NameRep() + QStringLiteral(" на ") + DateToShortStr(fromQDate(sys::clock().today()));
  out << QStringLiteral(" продажи с ") + DateToShortStr(DatB) + QStringLiteral(" по ") + DateToShortStr(DatE);
  out << QStringLiteral(" учетные счета ");
  auto account = [&](int a) { out << QLatin1Char(' ') + KlientDir().NameKS(a) + QLatin1Char('/') + QString::number(a) + QLatin1Char('/'); };
  if (hasSet()) {
    for (int a = 0; a <= std::min(int(globals().KSMax), 103); ++a)
      if (kccSetHas(h_set, a)) account(a);
  } else {
    account(h);
  }
  out << QString();
  // 46 is the number (5), a space and the name (40); 43 is one half of the table, three sums of 12
  // and a percentage of 7.
  out << QString(46, QLatin1Char(' ')) + QStringLiteral("Остатки").rightJustified(43) +
             QStringLiteral("Продажа").rightJustified(43);
  QString head = QStringLiteral(" NN   ") + QStringLiteral("Наименование      ").rightJustified(40);
  for (int i = 0; i < 2; ++i)
    head += QStringLiteral(" Зак.сумма").rightJustified(12) + QStringLiteral(" Учет.сумма").rightJustified(12) +
            QStringLiteral("Наценка").rightJustified(12) + QStringLiteral("% нац.").rightJustified(7);
  out << head;
  for (size_t i = 0; i < StGRep.size(); ++i) {
    const TRepOstSt& r = *StGRep[i];
    // Names longer than 40 characters are cut, otherwise they would push the sums out of their
    // columns.
    out << QString::number(i + 1).rightJustified(5) + QLatin1Char(' ') + r.Name.leftJustified(40, QLatin1Char(' '), true) +
               FmtNumDash(12, 2, r.ZSum) + FmtNumDash(12, 2, r.USum) + FmtNumDash(12, 2, r.NSum) +
               FmtNumDash(7, 2, r.Proc) + FmtNumDash(12, 2, r.SaleZSum) + FmtNumDash(12, 2, r.SaleUSum) +
               FmtNumDash(12, 2, r.SaleNSum) + FmtNumDash(7, 2, r.SaleProc);
  }
  out << QString() << QString();
  WriteTextLines(path, out);
  return path;
}

// ---- By supplier ----

QString TRepOstStPst::rowName(int32_t key) const { return NameKl(key, false); }

void TRepOstStPst::SetData() {
  // Cleared before the mode test, so a refused run shows an empty table and not the rows of the
  // run before.
  clearRows();
  if (!salesRepStorage().ReadsDataFolder()) return;
  ProgressHidden hidden{progress};
  auto bySupplier = [](int32_t ps, int32_t) { return ps; };
  if (!stockIsToday()) {
    addStockTemp(bySupplier);
  } else {
    RepCopySwitch copy;
    copy.UseCopy();
    FlatStoreLocker lock(FlatLockRead);
    addStock(false, bySupplier);
  }
  addSalesFile(bySupplier);
  // A purchase sum of 0.05 gets no percentage here, whereas the group report, with threshold 0,
  // works one out.
  Totals(0.1);
}

// ---- By goods group ----

QString TRepOstStGr::NameRep() const { return ModeCaption(QStringLiteral("Структура остатков и продаж по товарным группам")); }

// A group outside 1..200 still has its row and sums, but an empty name. The check also guards the
// index.
QString TRepOstStGr::rowName(int32_t key) const {
  return key >= 1 && key <= 200 ? namedLists().GrupNames[size_t(key - 1)].Name() : QString();
}

void TRepOstStGr::SetData() {
  clearRows();
  ProgressHidden hidden{progress};
  auto byGroup = [](int32_t, int32_t s) { return s; };
  // One of two ways fills the same rows: the files, or the database with its current stock and
  // SetSaleSQL. Totals follows after either of them.
  repStorage().RunTwin(
      [&] {
        if (!stockIsToday()) {
          addStockTemp(byGroup);
        } else {
          RepCopySwitch copy;
          copy.UseCopy();
          FlatStoreLocker lock(FlatLockRead);
          addStock(false, byGroup);
        }
        addSalesFile(byGroup);
      },
      [&] {
        // The database keeps the current stock only, whatever the stock date.
        if (progress) progress(1, 20);
        forEachRow(DataModGoods().SelectBazaFromRepWithCount(h, h_set, true), nullptr, [&](const fb::Query& q) {
          const Baz b = TDmGoods::FieldsToBaz(q);
          const double kol = TDmGoods::FieldsToBazaKol(q);
          // A dust of stock is left out as in the files, so both modes agree.
          if (!IsGrupRight(b.s()) || std::fabs(kol) <= 0.001) return;
          TRepOstSt& r = rowOf(b.s());
          r.ZSum += b.z_c() * kol;
          r.USum += b.p_c() * kol;
          r.Kol += kol;
        });
        SetSaleSQL();
      });
  Totals(0);
}

// Adds the database's sales to the rows, so it has to run before Totals. Each record holds one
// line together with its invoice header, and docTaken applies the same account, period and client
// rules as the file walk.
void TRepOstStGr::SetSaleSQL() {
  if (progress) progress(2, 70);
  fb::Query* z = opened(DataModReports().SelectRepNklNoBuf(std::floor(DatB), std::floor(DatE), -1, 1000, -1, -1, QString(),
                                                    QString(), {}, {}, true, false, nullptr, false, false));
  // Without an opened query no sales are added and the stock rows stay as they are.
  if (!z) return;
  struct Closed {
    fb::Query* q;
    ~Closed() { q->close(); }
  } closed{z};
  while (!z->eof()) {
    const Naklad_1 hd = TDmDocs::FieldsToZagNkl(*z);
    if (docTaken(hd.n(), hd.f1(), hd.f2(), hd.h(), hd.kod(), EncodeDateSafe(hd.d(), hd.m(), hd.g()))) {
      const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(*z);
      if (IsGrupRight(t.s())) {
        TRepOstSt& r = rowOf(t.s());
        r.SaleZSum += t.cz() * t.kol();
        r.SaleUSum += t.czg() * t.kol();
        r.SaleKol += t.kol();
      }
    }
    // Outside both tests, because a rejected record must be stepped over too or the loop would
    // never end.
    z->next();
  }
}

}  // namespace lmw::reports
