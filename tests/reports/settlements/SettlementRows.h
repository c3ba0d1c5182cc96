#pragma once
// Settlement reports' rows as their references (settle.py) give them.
#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <cmath>
#include <vector>

#include "clients/KlientDir.h"
#include "reports/framework/RepGrid.h"
#include "reports/settlements/cards/AccountCard.h"
#include "reports/settlements/debts/DolgKl.h"
#include "reports/settlements/debts/DolgPokup.h"
#include "reports/settlements/debts/OldDolg.h"
#include "reports/settlements/debts/Purchaser.h"
#include "reports/settlements/debts/Realiz.h"
#include "reports/settlements/results/RDinOb.h"
#include "store/records/RecordsMoney.h"

namespace lmw::test {

// A money operation of no sum of 2024 (its number n, day and month), from
// one client to another: it moves no debt, and the walks read it as any
// other.
inline TAccountRec moneyOfNoSum(int32_t n, int day, int month, int32_t from, int32_t to) {
  TAccountRec m;
  m.setN(n);
  m.setD(uint8_t(day));
  m.setM(uint8_t(month));
  m.setG(24);
  m.setKodI(from);
  m.setKodP(to);
  return m;
}

// The clients' debts with a debt or goods sum: [code, Sum, SumRD,
// SumRDMinus, SumRDPlus, SumTov], in cents.
inline QJsonArray clientDebtRows(const reports::TDolgKl& d) {
  const auto cents = [](double v) { return std::round(v * 100) / 100 + 0.0; };
  QJsonArray got;
  for (const reports::TDolg& e : d.Dolg)
    if (std::fabs(e.Sum) > 0.005 || std::fabs(e.SumTov) > 0.005)
      got.append(
          QJsonArray{e.Kod, cents(e.Sum), cents(e.SumRD), cents(e.SumRDMinus), cents(e.SumRDPlus), cents(e.SumTov)});
  return got;
}

// The settlement sheet's rows (settle.py ved), read from the grid (the
// report frees its rows with the run): [client, kind, number, sum], the
// kind by which of the five operation columns holds the sum (1, 2, 3, 5, 4
// in column order), an opening or closing row 6 with its debt negative or
// its advance.
inline QJsonArray settlementSheetRows(const reports::RepGrid& g) {
  QJsonArray got;
  int32_t client = 0;
  for (int r = 2; r < g.rows; ++r) {
    const QString first = g.cell(0, r);
    if (first.startsWith(QLatin1Char('_'))) {
      client = first.section(QLatin1Char('('), -1).section(QLatin1Char(')'), 0, 0).toInt();
      continue;
    }
    if (first.isEmpty() || first == QStringLiteral("Дата")) continue;
    int kind = 6;
    double sum = 0;
    const int kinds[] = {1, 2, 3, 5, 4};
    for (int c = 0; c < 5; ++c) {
      const QString cell = g.cell(3 + c, r).trimmed();
      if (!cell.isEmpty()) {
        kind = kinds[c];
        sum = cell == QStringLiteral("-") ? 0 : cell.toDouble();
      }
    }
    if (kind == 6) {
      const QString debt = g.cell(8, r).trimmed(), adv = g.cell(9, r).trimmed();
      sum = debt.isEmpty() ? (adv.isEmpty() ? 0 : adv.toDouble()) : -debt.toDouble();
    }
    got.append(QJsonArray{client, kind, g.cell(1, r).toInt(), sum});
  }
  return got;
}

// The account card with prices as accounts.py card2 gives it: its opening,
// the rows [date, number, out, in] at sale (price 0) or purchase prices
// (1), and the closing they add up to.
struct AccountCard2 {
  double opening = 0, closing = 0;
  QJsonArray rows;
};
inline AccountCard2 accountCard2Of(const reports::TRepMoveSh2& m, int price) {
  AccountCard2 c;
  c.opening = c.closing = price ? m.SumBZ : m.SumBU;
  for (const TRepMoveSh& r : m.StGRep) {
    const double out = price ? r.SumZ2 : r.SumU2, in = price ? r.SumZ1 : r.SumU1;
    c.rows.append(QJsonArray{r.Dat, r.Nom, out, in});
    c.closing += in - out;
  }
  return c;
}

inline double settlementCents(double v) { return std::round(v * 100) / 100; }

// The agents' reports' rows (debts.py realiz).
inline QJsonArray realizRows(const reports::TRealiz& c) {
  const auto cents = settlementCents;
  QJsonArray got;
  for (const TRecRealiz& r : c.StGRep)
    got.append(QJsonArray{r.DocNom, r.CodeKl, int(r.DatSale), r.DatM, int(r.DatMR), cents(r.SumSale), cents(r.SumM),
                          cents(r.SumNac)});
  return got;
}

// The overdue debts by day of the month (debts.py olddolg): the buyers
// owing at the end with their credit days and each day's overdue sum, and
// the days' totals.
inline QJsonObject overdueDaysRows(const reports::TOldDolg& c) {
  const auto cents = settlementCents;
  QJsonArray rows, days;
  std::vector<double> totals(size_t(c.MaxDay), 0.0);
  for (const reports::TDolgM& e : c.Dolg) {
    if (!(std::fabs(e.SumIt) > 0.005 && e.SumIt > 0)) continue;
    QJsonArray over;
    for (int d = 1; d <= c.MaxDay; ++d) {
      over.append(cents(c.Overdue(e, d)));
      totals[size_t(d - 1)] += c.Overdue(e, d);
    }
    rows.append(QJsonArray{e.Kod, e.DayOnCred, over});
  }
  for (double v : totals) days.append(cents(v));
  return QJsonObject{{"rows", rows}, {"days", days}};
}

// The debts of buyers run and read back in print order (debts.py
// dolgpokup): the rows with their overdue days and running debts, and each
// buyer's opening debt.
inline QJsonObject buyerDebtsRun(reports::TDolgPokup& c) {
  const auto cents = settlementCents;
  EXPECT_TRUE(c.Work());
  QJsonArray rows;
  QJsonObject opening;
  int32_t prev = -1;
  double run = 0;
  for (const TPurchRep& r : c.StGRep.rows) {
    if (!c.SetTD.empty() && !c.SetTD.count(r.DT)) continue;
    if (std::fabs(r.Sum - (r.SumA + r.SumRet)) <= 0.01 || r.CodeKl < 1001) continue;
    if (r.CodeKl != prev) {
      run = c.OpeningOf(r.CodeKl);
      opening[QString::number(r.CodeKl)] = cents(run);
      prev = r.CodeKl;
    }
    run += r.Sum - r.SumRet - r.SumA;
    const int32_t days = KlientDir().DayOnCredKl(r.CodeKl);
    const double due = r.Dat + days;
    rows.append(QJsonArray{r.CodeKl, r.DNom, int(r.Dat),
                           due < c.date && r.Sum != 0 ? QJsonValue(int(c.date - due)) : QJsonValue(), cents(r.Sum),
                           cents(r.SumA), cents(r.SumRet), cents(run)});
  }
  return QJsonObject{{"rows", rows}, {"opening", opening}};
}

// The buyers' settlements' invoices (debts.py purchaser "old" and "cur"):
// of the earlier ones those paid in the period, the kinds and problem
// filter of the run applied.
inline QJsonArray purchRows(const std::vector<TPurchRep>& rows, const reports::TPurchaser& c, bool current) {
  const auto cents = settlementCents;
  QJsonArray got;
  for (const TPurchRep& r : rows) {
    if (!current && r.SumA == 0) continue;
    if (!c.SetTD.empty() && !c.SetTD.count(r.DT)) continue;
    if (c.CBoxProblem && reports::TPurchaser::Settled(r)) continue;
    got.append(QJsonArray{r.CodeKl, r.DNom, int(r.Dat), cents(r.Sum), cents(r.SumA), cents(r.SumRet), cents(r.SumZ),
                          cents(r.SumNac)});
  }
  return got;
}

// The turnover dynamics' rows (debts.py dinob): code, name and each
// interval's sum.
inline QJsonArray dinRows(const reports::TRDinOb& c) {
  QJsonArray got;
  for (const TDinamObElem& r : c.StGRep) {
    QJsonArray a{r.Kod, r.Name.trimmed()};
    for (int k = 1; k <= c.IntCount; ++k) a.append(std::round(r.Sum[size_t(k)] * 100) / 100);
    got.append(a);
  }
  return got;
}

}  // namespace lmw::test
