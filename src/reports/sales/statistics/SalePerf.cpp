/*
 * Gathers, for one client group, sales figures of three whole months in a row and turns them into
 * the cells of a fixed table. RunRep sets the month bounds, reads the stored pay and compensation,
 * walks the invoices of the period and files each under its month. The ratio methods and Cell then
 * work on those arrays alone, without another query. Each array is indexed by month column 1 to 3
 * and leaves slot 0 unused. SetTyped writes a changed pay or compensation back, and refuses until
 * RunRep has set the group and the months.
 */
#include "reports/sales/statistics/SalePerf.h"

#include <QDate>
#include <cmath>
#include <set>

#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "clients/KlCondOnce.h"
#include "clients/KlientDir.h"
#include "common/AccessChecks.h"
#include "db/dm/Docs.h"
#include "db/dm/Options.h"
#include "db/dm/Reports.h"
#include "model/clients/KlElem.h"
#include "platform/fb/Query.h"
#include "store/records/RecordsDocs.h"

namespace lmw::reports {

namespace {
// Sums of doubles seldom cancel to an exact 0, so the ratios test against a tiny tolerance before
// they divide.
bool zero(double x) { return std::fabs(x) < 1e-12; }
}  // namespace

std::vector<std::pair<QString, int32_t>> TRepSalePerf::GroupItems() {
  std::vector<std::pair<QString, int32_t>> out{{QStringLiteral(" (все)"), -1}};
  TKlientDir& d = KlientDir();
  // Entries with code -1 or a blank name are left out; -1 is already taken by the "all" item put
  // in first.
  auto add = [&](const TKlElemOpt* g) {
    if (g->Kod == -1 || g->Name.trimmed().isEmpty()) return;
    const QString note = g->Prim02.trimmed().isEmpty() ? QStringLiteral("нет") : g->Prim02.trimmed();
    out.emplace_back(QLatin1Char('(') + note + QStringLiteral(")  ") + g->Name + QStringLiteral(" [") +
                         QString::number(g->Kod) + QLatin1Char(']'),
                     g->Kod);
  };
  for (int i = 0; i < d.StGBufGr.Count(); ++i) add(d.StGBufGr.As<TKlElemOpt>(i));
  // With the client tree in use, entries of the client list flagged as groups are offered too,
  // after those of the group list.
  if (globals().UseTreeK)
    for (int i = 0; i < d.StGBufKl.Count(); ++i)
      if (d.StGBufKl.As<TKlElemOpt>(i)->FGrup) add(d.StGBufKl.As<TKlElemOpt>(i));
  return out;
}

QStringList TRepSalePerf::RowTitles() {
  return {QStringLiteral("Месяц"),
          QStringLiteral("Продажи (закуп.)"),
          QStringLiteral("Продажи"),
          QStringLiteral("Наценка"),
          QStringLiteral("% наценки"),
          QStringLiteral("З/плата"),
          QStringLiteral("% з/платы от продажи"),
          QStringLiteral("Компенсация от производителя"),
          QStringLiteral("% з/платы с учетом компенсации"),
          QStringLiteral("Общая клиентская база (ОКБ)"),
          QStringLiteral("Активная клиентская база (АКБ)"),
          QStringLiteral("Средний заказ"),
          QStringLiteral("Количество накладных"),
          QStringLiteral("Количество SKU")};
}

// Entries with a blank name are passed over, so only named clients of the group are counted.
int32_t TRepSalePerf::CountOKB(int32_t group) const {
  const TKlientDir& d = KlientDir();
  int32_t n = 0;
  for (int i = 0; i < d.StGBufKl.Count(); ++i) {
    const TKlElemOpt* e = d.StGBufKl.As<TKlElemOpt>(i);
    if (e->Gr == group && !e->Name.trimmed().isEmpty()) ++n;
  }
  return n;
}

void TRepSalePerf::RunRep(TDateTime month, int32_t group) {
  const QDate m = toQDate(month);
  // Any day of the month gives the same period, as the day is dropped. For 17 May the bounds are 1
  // March, 1 April, 1 May and 1 June; column i covers ends[i - 1] up to but not including ends[i],
  // so 1 May falls in column 3 only.
  const QDate first(m.year(), m.month(), 1);
  dat2 = fromQDate(first);
  dat3 = fromQDate(first.addMonths(1));
  dat0 = fromQDate(first.addMonths(-2));
  dat1 = fromQDate(first.addMonths(-1));
  SelKl = group;
  Okb = CountOKB(group);
  std::array<std::set<int32_t>, 4> clients;
  SumZ = SumR = {};
  DocCount = SKUCount = Active = {};
  TDmOptions& dm = DataModOptions();
  for (int i = 1; i <= 3; ++i) {
    SumPay[size_t(i)] = dm.SelectZPTorg(SelKl, monthStart(i));
    // Pay and compensation share one store and are told apart by the code alone: group 25 has its
    // pay under 25 and its compensation under 1000025. SetTyped must use the same shift.
    SumRepar[size_t(i)] = dm.SelectZPTorg(SelKl + kReparShift, monthStart(i));
  }
  // The destructor sends the closing progress call on every way out of RunRep, an exception
  // included.
  struct Hide {
    TRepSalePerf* s;
    ~Hide() {
      if (s->progress) s->progress(-1, 0);
    }
  } hide{this};
  if (progress) progress(1, 45);
  const TDateTime ends[] = {dat0, dat1, dat2, dat3};
  const KlCondOnce klPasses(SelKl, QString());
  if (fb::Query* z = DataModReports().SelectRepNklSumNoBuf(dat0, dat3, -1, 1000, -1, -1)) {
    try {
      if (!z->isOpen()) z->open();
      while (!z->eof()) {
        const Naklad_1 h = TDmDocs::FieldsToZagNkl(*z);
        const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
        if (klPasses(h.kod()))
          for (int i = 1; i <= 3; ++i)
            if (ends[i - 1] <= d && d < ends[i]) {
              SumZ[size_t(i)] += TDmDocs::FieldsToCz(*z);
              SumR[size_t(i)] += TDmDocs::FieldsToCzg(*z);
              ++DocCount[size_t(i)];
              // The set keeps a client once a month however many invoices it has; its size becomes
              // the active client count below.
              clients[size_t(i)].insert(h.kod());
              break;
            }
        z->next();
      }
      z->close();
    } catch (const std::exception&) {
    }
  }
  if (progress) progress(1, 55);
  for (int i = 1; i <= 3; ++i) {
    SKUCount[size_t(i)] = DataModReports().SelectRepNklSKUCount(ends[i - 1], ends[i], SelKl);
    Active[size_t(i)] = int32_t(clients[size_t(i)].size());
  }
  // Set at the end, since SetTyped relies on SelKl and the month bounds filled in above.
  HasRun = true;
}

// Markup over the purchase sum: purchases of 1000 sold for 1200 give 20. A month without purchases
// gives 0 instead of a division by zero.
double TRepSalePerf::ProcNac(int i) const {
  return zero(SumZ[size_t(i)]) ? 0 : (SumR[size_t(i)] - SumZ[size_t(i)]) * 100 / SumZ[size_t(i)];
}
double TRepSalePerf::ProcZP(int i) const {
  return zero(SumZ[size_t(i)]) ? 0 : SumPay[size_t(i)] * 100 / SumZ[size_t(i)];
}
double TRepSalePerf::ProcZPRepar(int i) const {
  return zero(SumZ[size_t(i)]) ? 0 : (SumPay[size_t(i)] - SumRepar[size_t(i)]) * 100 / SumZ[size_t(i)];
}
double TRepSalePerf::AvgOrder(int i) const {
  return DocCount[size_t(i)] == 0 ? 0 : SumR[size_t(i)] / DocCount[size_t(i)];
}

// The case numbers follow the order of RowTitles, and rows 5 and 7 are also named in Editable and
// SetTyped; a row moved in one place has to move in all.
QString TRepSalePerf::Cell(int row, int i) const {
  const size_t k = size_t(i);
  switch (row) {
    case 0: return DateLocale().standaloneMonthName(toQDate(monthStart(i)).month(), QLocale::LongFormat);
    case 1: return FmtNumN(1, 0, SumZ[k]);
    case 2: return FmtNumN(1, 0, SumR[k]);
    case 3: return FmtNumN(1, 0, SumR[k] - SumZ[k]);
    case 4: return FmtNumN(1, 2, ProcNac(i));
    case 5: return FmtNumN(1, 2, SumPay[k]);
    case 6: return FmtNumN(1, 1, ProcZP(i));
    case 7: return FmtNumN(1, 2, SumRepar[k]);
    case 8: return FmtNumN(1, 1, ProcZPRepar(i));
    case 9: return FmtNumN(1, 0, Okb);
    case 10: return FmtNumN(1, 0, Active[k]);
    case 11: return FmtNumN(1, 2, AvgOrder(i));
    case 12: return FmtNumN(1, 0, DocCount[k]);
    case 13: return FmtNumN(1, 0, SKUCount[k]);
    default: return QString();
  }
}

bool TRepSalePerf::SetTyped(int row, int i, const QString& text, QString& error) {
  error.clear();
  if (!HasRun || !Editable(row, i)) return false;
  double& slot = row == 5 ? SumPay[size_t(i)] : SumRepar[size_t(i)];
  const double before = slot;
  QString t = text.trimmed();
  const TFormatSettings f = DefaultFormatSettings();
  // The thousands separator goes first: where it is a point, "1.234,5" becomes "1234,5" and then
  // "1234.5". In the other order the new decimal point would be removed as well.
  t.remove(f.ThousandSeparator).remove(QLatin1Char(' '));
  if (f.DecimalSeparator != QLatin1Char('.')) t.replace(f.DecimalSeparator, QLatin1Char('.'));
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok) return true;  // not a number: the previous value stays
  slot = v;
  TDmOptions& dm = DataModOptions();
  // The data module keeps the last error of any earlier call; only a new
  // one is this write's refusal.
  const int errorsBefore = dm.errorCount();
  dm.UpdateZPTorg(row == 5 ? SelKl : SelKl + kReparShift, v, monthStart(i));
  if (dm.errorCount() != errorsBefore) {
    error = dm.lastError();
    slot = before;
    return false;
  }
  return true;
}

}  // namespace lmw::reports
