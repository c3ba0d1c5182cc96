/*
 * Works out sales, stock and purchases per settings line and per goods item from database queries,
 * and keeps the rows ready for display. BuildSummary fixes the report dates and the length of the
 * sales period in the object; BuildDetail reads those same dates, so it has to run after it.
 * SetPlan writes a typed plan to storage and to the summary row that BuildSummary made.
 * BuildDynamics is independent of both: it takes its own six dates from the clock and needs only
 * the settings lines, to name producers.
 */
#include "reports/sales/structures/SaleOstSum.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "common/text/TextKeyMap.h"
#include "db/dm/Goods.h"
#include "db/dm/Journals.h"
#include "db/dm/Reports.h"
#include "model/goods/BzListRec.h"
#include "platform/fb/Query.h"
#include "platform/sys/Clock.h"
#include "reports/sales/structures/GroupPL.h"
#include "reports/sales/SalesRepStorage.h"
#include "store/records/RecordsGoods.h"

namespace lmw::reports {

namespace {

// Guards the divisions in summaryRow: a sum smaller than 1e-12 counts as zero and leaves the ratio
// cell empty.
bool osZero(double x) { return std::fabs(x) < 1e-12; }
QString osSumText(double x) { return FmtKolZero(1, 0, QStringLiteral("0"), x); }

// The rows of a per-goods query (`code` its goods-code column).
template <class Each>
void osEachRow(fb::Query* q, const char* code, Each each) {
  // A null query simply gives no rows, and one that is already open is read from where it stands.
  if (!q) return;
  try {
    if (!q->isOpen()) q->open();
    while (!q->eof()) {
      each(int32_t(std::trunc(q->asDouble(QLatin1String(code)))), *q);
      q->next();
    }
    q->close();
  } catch (const std::exception&) {
  }
}

// Sends stage -1 when the enclosing report method ends, on an early return or an exception as
// well. It holds a reference to the callback, so it must not outlive the report object.
struct OsHide {
  const std::function<void(int, int)>& p;
  ~OsHide() {
    if (p) p(-1, 0);
  }
};

}  // namespace

// Blanks around the number are ignored: " 45 " gives 45, while "4.5", "" and "0" give 30.
// BuildSummary divides by the result, hence no zero.
int TRepSaleOstSum::DayCount(const QString& text) {
  bool ok = false;
  const int n = text.trimmed().toInt(&ok);
  return ok && n != 0 ? n : 30;
}

std::vector<int> TRepSaleOstSum::AccountCodes(const QString& edSh) {
  std::vector<int> out;
  // The added separators let the first and last codes match like the others: "1;17" becomes
  // ";1;17;", which holds ";1;" and ";17;" but not ";7;".
  const QString list = QLatin1Char(';') + edSh + QLatin1Char(';');
  for (int c = 0; c <= 100; ++c)
    if (list.contains(QLatin1Char(';') + QString::number(c) + QLatin1Char(';'))) out.push_back(c);
  return out;
}

QString TRepSaleOstSum::LabInfo(TDateTime m0, TDateTime m1, TDateTime s) {
  const QString f = QStringLiteral("dd.MM.yyyy");
  return QStringLiteral("Покупки с ") + toQDate(m0).toString(f) + QStringLiteral(" по ") + toQDate(m1).toString(f) +
         QStringLiteral(".   Продажи с ") + toQDate(s).toString(f);
}

// Fills an existing Summary row and relies on N being set. Stock in days is stock over average
// daily sales: with N = 30, sales of 3000 and stock of 4500, that is 4500 / 100 = 45. Purchases of
// 500 against a plan of 2000 give 25 percent.
void TRepSaleOstSum::summaryRow(int row, const QString& name, double sale, double ost, double plan, double prh) {
  QStringList& r = Summary[size_t(row)];
  r = QStringList{name,
                  osSumText(sale),
                  osSumText(ost),
                  osZero(sale) ? QString() : osSumText(ost / (sale / N)),
                  osSumText(plan),
                  osSumText(prh),
                  osZero(plan) ? QString() : FmtKolZero(1, 1, QStringLiteral("0"), prh * 100 / plan)};
}

void TRepSaleOstSum::BuildSummary(int days) {
  const QDate today = sys::clock().today();
  const QDate first(today.year(), today.month(), 1);
  M0 = fromQDate(first);
  // Purchases cover the current calendar month, from its first day to the first day of the next,
  // while sales reach back N days whatever the month.
  M1 = fromQDate(first.addMonths(1));
  N = days;
  S = fromQDate(today.addDays(-N));
  OsHide hide{progress};
  if (progress) progress(1, 0);
  const int n = int(Lines.size());
  Summary.assign(size_t(n + 2), QStringList());
  Summary[0] = QStringList{QStringLiteral("Товарная группа"), QStringLiteral("Продажи"),     QStringLiteral("Остатки"),
                           QStringLiteral("Остатки в днях"),  QStringLiteral("План покупки"), QStringLiteral("Покупки"),
                           QStringLiteral("% покупки")};
  // Indexed like Summary, with slot 0 left for the headings, so a line row uses one index in both.
  // The totals row has no slot.
  plans_.assign(size_t(n + 1), 0);
  TDmReports& dm = DataModReports();
  SalesRepStorage& st = salesRepStorage();
  double tSale = 0, tOst = 0, tPlan = 0, tPrh = 0;
  for (int i = 0; i < n; ++i) {
    if (progress) progress(1, i % 100);
    const TSettingLine& l = Lines[size_t(i)];
    double rs = 0;
    double sale = dm.SelectRepNklZSum(S, 0, l.codes, rs, StSh);
    if (FlagMove && !StSh.isEmpty()) sale += dm.SelectRepVnkZSum(S, 0, l.codes, rs, StSh);
    const double ost = DataModGoods().SelectBazaOstSum(StSh, l.codes);
    const double plan = st.TypedFigure(kInfoKind, l.key);
    const double prh = dm.SelectRepPrhZSum(M0, M1, l.codes, rs);
    plans_[size_t(i + 1)] = plan;
    summaryRow(i + 1, l.key, sale, ost, plan, prh);
    tSale += sale, tOst += ost, tPlan += plan, tPrh += prh;
  }
  // The ratios of the totals row come from the summed figures, not from adding up the days or
  // percents of the lines.
  summaryRow(n + 1, QStringLiteral("Итого"), tSale, tOst, tPlan, tPrh);
  // The old detail rows belonged to the previous dates.
  Detail.clear();
}

void TRepSaleOstSum::BuildDetail(const QString& codes) {
  OsHide hide{progress};
  Detail.clear();
  // Holds positions in Detail rather than pointers, since push_back may move the rows.
  std::map<int32_t, size_t> at;
  // A goods code gets a row only from a sum beyond ±1.
  auto rowOf = [&](int32_t code, double sum, const QString& name) -> TRecOstSale* {
    const auto it = at.find(code);
    if (it != at.end()) return &Detail[it->second];
    // Applies only while the goods item has no row. Sales of 0.5 are dropped, stock of 200 then
    // creates the row with zero sales, and a later sum of 0.3 would still be added to it.
    if (std::fabs(sum) <= 1) return nullptr;
    at[code] = Detail.size();
    Detail.push_back(TRecOstSale::CreateNew(code, TrimStrMode(name, 5), 0, 0, 0, 0, 0));
    return &Detail.back();
  };
  TDmReports& dm = DataModReports();
  auto sales = [&](fb::Query* q) {
    osEachRow(q, "NN", [&](int32_t code, fb::Query& r) {
      const double s = r.asDouble(QStringLiteral("S"));
      if (TRecOstSale* x = rowOf(code, s, r.asText(QStringLiteral("NAME")))) {
        x->SaleSum += s;
        x->SaleCount += r.asDouble(QStringLiteral("ITKOL"));
      }
    });
  };
  if (progress) progress(1, 25);
  sales(dm.SelectRepNklZSumSKU(S, 0, codes, StSh));
  if (progress) progress(1, 35);
  if (FlagMove && !StSh.isEmpty()) sales(dm.SelectRepVnkZSumSKU(S, 0, codes, StSh));
  if (progress) progress(1, 50);
  osEachRow(dm.SelectRepPrhZSumSKU(M0, M1, codes), "NN", [&](int32_t code, fb::Query& r) {
    const double s = r.asDouble(QStringLiteral("S"));
    if (TRecOstSale* x = rowOf(code, s, r.asText(QStringLiteral("NAME")))) x->PrSum += s;
  });
  if (progress) progress(1, 75);
  osEachRow(DataModGoods().SelectBazaOstSumSKU(StSh, codes), "BAZA_MODEL", [&](int32_t code, fb::Query& r) {
    const double s = r.asDouble(QStringLiteral("S"));
    if (TRecOstSale* x = rowOf(code, s, r.asText(QStringLiteral("NAME")))) {
      x->OstSum += s;
      x->OstCount += r.asDouble(QStringLiteral("ITKOL"));
    }
  });
  // Has to come last: sorting moves the rows and makes the positions in the lookup map invalid.
  std::stable_sort(Detail.begin(), Detail.end(),
                   [](const TRecOstSale& a, const TRecOstSale& b) { return KeyTextLess(a.Name, b.Name); });
}

// Fills indexes 1 to 6 in ascending order and leaves 0 as a null date. For 20 March the dates are
// the 1st and 15th of January, February and March. For 10 March, 15 March is still ahead, so the
// list starts at 15 December and ends at 1 March.
std::array<QDate, 7> TRepSaleOstSum::DynamicsDates(const QDate& today) {
  const QDate first(today.year(), today.month(), 1);
  std::array<QDate, 7> d{};
  if (today.day() >= 15) {
    for (int k = 0; k < 3; ++k) {
      const QDate m = first.addMonths(k - 2);
      d[size_t(2 * k + 1)] = m;
      d[size_t(2 * k + 2)] = m.addDays(14);
    }
  } else {
    d[1] = first.addMonths(-3).addDays(14);
    for (int k = 0; k < 2; ++k) {
      const QDate m = first.addMonths(k - 2);
      d[size_t(2 * k + 2)] = m;
      d[size_t(2 * k + 3)] = m.addDays(14);
    }
    d[6] = first;
  }
  return d;
}

// When several lines list the group the first one wins, so the order of Lines matters.
QString TRepSaleOstSum::ProducerOfGroup(int group) const {
  for (const TSettingLine& l : Lines)
    if (CodeInList(l.codes, group)) return l.key.trimmed();
  return {};
}

void TRepSaleOstSum::BuildDynamics(const std::vector<int>& accounts, const QString& producer) {
  OsHide hide{progress};
  DynDates = DynamicsDates(sys::clock().today());
  QStringList codes;
  for (int c : accounts) codes << QString::number(c);
  const QString list = codes.join(QLatin1Char(','));
  std::map<int32_t, TRecDynamOst> rows;
  TDmJournals& dm = DataModJournals();
  for (int i = 1; i <= 6; ++i) {
    if (progress) progress(1, i * 10);
    const TDateTime d = fromQDate(DynDates[size_t(i)]);
    osEachRow(dm.SelectTovOborotKolOst(d, list), "NN", [&](int32_t code, fb::Query& r) {
      // The stock and sales queries may each return goods the other lacks; whichever meets a code
      // first creates its row, and later dates fill further slots of it.
      TRecDynamOst& x = rows.try_emplace(code, TRecDynamOst::Create01()).first->second;
      x.Code = code;
      x.OstKol[size_t(i)] = r.asDouble(QStringLiteral("KOL_OST"));
    });
    osEachRow(dm.SelectTovOborotKolSale(d, list), "NN", [&](int32_t code, fb::Query& r) {
      TRecDynamOst& x = rows.try_emplace(code, TRecDynamOst::Create01()).first->second;
      x.Code = code;
      x.SaleKol[size_t(i)] = r.asDouble(QStringLiteral("KOL_SALE"));
    });
  }
  TDmGoods::TBzListRecs goods;
  DataModGoods().SelectBazaUnic(goods, true);
  Dynam.clear();
  for (auto& [code, x] : rows) {
    const auto g = goods.find(QString::number(code));
    if (g == goods.end()) continue;
    x.PostName = ProducerOfGroup(g->second.BzRec.s());
    if (x.PostName.isEmpty() || !x.TestOst()) continue;
    // PostName is already trimmed by ProducerOfGroup, so the chosen name is trimmed too before
    // comparing.
    if (producer != kAll && x.PostName != producer.trimmed()) continue;
    x.TovName = TrimStrMode(g->second.BzRec.name(), 5);
    Dynam.push_back(x);
  }
  std::stable_sort(Dynam.begin(), Dynam.end(), [](const TRecDynamOst& a, const TRecDynamOst& b) {
    const int c = CompareKeyText(a.PostName, b.PostName);
    return c != 0 ? c < 0 : KeyTextLess(a.TovName, b.TovName);
  });
}

TRepSaleOstSum::Shade TRepSaleOstSum::CellShade(const TRecDynamOst& r, int ind) {
  const size_t i = size_t(ind);
  // Stock without sales is settled first, before a number of days is asked for. Below that the
  // limits are exclusive: exactly 90 days is Yellow and exactly 45 is Window.
  if (!(r.SaleKol[i] > 0) && r.OstKol[i] > 0) return Shade::Aqua;
  const double days = r.OstInDay(ind);
  if (days > 90) return Shade::Tomato;
  if (days > 45) return Shade::Yellow;
  return Shade::Window;
}

bool TRepSaleOstSum::PrepareTurnover(TDateTime b, TDateTime e, bool withOpening) {
  OsHide hide{progress};
  if (progress) progress(1, 15);
  return DataModJournals().RebuildTovOborot(b, e, withOpening);
}

bool TRepSaleOstSum::SetPlan(int row, const QString& text, QString& error) {
  error.clear();
  // The size test also refuses a row for a line added to Lines after the last BuildSummary. This
  // refusal leaves the error text empty.
  if (!Editable(row, 4) || size_t(row) >= plans_.size()) return false;
  bool ok = false;
  double x = TypedNumber(text, ok);
  if (!ok) x = 0;
  // Summary row 1 belongs to Lines[0], hence the minus one. The figure is stored under the line's
  // key, the same key BuildSummary reads it back by.
  if (!salesRepStorage().StoreTypedFigure(kInfoKind, Lines[size_t(row - 1)].key, x, error)) {
    Summary[size_t(row)][4] = osSumText(plans_[size_t(row)]);
    return false;
  }
  plans_[size_t(row)] = x;
  Summary[size_t(row)][4] = text;
  return true;
}

QString TRepSaleOstSum::StoredAccounts() { return salesRepStorage().TypedText(kInfoKind, kShKey); }

bool TRepSaleOstSum::StoreAccounts(const QString& edSh, QString& error) {
  return salesRepStorage().StoreTypedText(kInfoKind, kShKey, edSh, error);
}

}  // namespace lmw::reports
