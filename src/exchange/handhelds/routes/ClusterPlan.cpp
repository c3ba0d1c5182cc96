/*
 * Keeps two sets of records for a representative: the links to clients and the month's plan by
 * cluster. Plan rows live under a key made of the month and Dir, with the cluster number shifted
 * by 1000 for the sales plan and by 2000 for the markup plan. Select sets that key and loads; Add,
 * Delete and CopyPrevious write to the database and load again, while Type changes the loaded row
 * in place. The facts are not stored with the plan but computed at each load.
 */
#include "exchange/handhelds/routes/ClusterPlan.h"

#include <QDate>
#include <algorithm>
#include <map>

#include "clients/KlientDir.h"
#include "db/dm/SalesForce.h"
#include "db/QueryWalk.h"
#include "db/TableRecords.h"
#include "platform/fb/Query.h"
#include "store/NamedLists.h"

namespace lmw::reps {

// The zero padding gives every month the same width: 5 March 2024 becomes "#2024#03#".
QString MonthKey(TDateTime day) {
  const QDate d = toQDate(day);
  return QStringLiteral("#%1#%2#").arg(d.year(), 4, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0'));
}

// "1,5" and "1.5" both give 1.5. An empty text or one with a space inside, such as "1 500", gives
// no number, which callers can tell from a typed zero.
std::optional<double> TypedNumber(const QString& text) {
  QString t = text.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok) return std::nullopt;
  return v;
}

std::vector<TElemWorkTP> LinkBook::Load(const QString& dir, int day) {
  // Remembered even when empty: Add writes for this Dir and refuses without one, so Load has to
  // come before Add.
  Dir = dir;
  std::vector<TElemWorkTP> out;
  if (dir.isEmpty()) return out;
  TDmSalesForce& dm = DataModSalesForce();
  dm.ConnectDB();
  try {
    forEachRow(dm.SelectWorkTPList(day, dir), nullptr, [&](const fb::Query& q) {
      TElemWorkTP e;
      // The date field carries the list's number, 0 or 1, and not a calendar day.
      e.Rec = TRecWorkTP{q.asInt(QStringLiteral("CODE_KL")), TDateTime(day), 0, dir};
      e.NameKl = KlientDir().NameKS(e.Rec.CodeKl);
      out.push_back(e);
    });
  } catch (const std::exception&) {
    out.clear();
  }
  std::stable_sort(out.begin(), out.end(), [](const TElemWorkTP& a, const TElemWorkTP& b) {
    if (a.NameKl != b.NameKl) return a.NameKl < b.NameKl;
    return a.Rec.CodeKl < b.Rec.CodeKl;
  });
  return out;
}

bool LinkBook::Add(int32_t code, int day) {
  if (Dir.isEmpty()) return false;
  DataModSalesForce().UpdateWorkTP(TRecWorkTP{code, TDateTime(day), 0, Dir});
  return true;
}

void LinkBook::Delete(const TElemWorkTP& e) { DataModSalesForce().DeleteWorkTP(e.Rec); }

void ClusterPlan::Select(const QString& dir, TDateTime anyDayOfMonth) {
  Dir = dir;
  const QDate d = toQDate(anyDayOfMonth);
  // Load and CopyPrevious count whole months from this date, so it has to be the first of the
  // month.
  Month = fromQDate(QDate(d.year(), d.month(), 1));
  Load();
}

void ClusterPlan::Load() {
  Rows.clear();
  if (Dir.isEmpty()) return;
  TDmSalesForce& dm = DataModSalesForce();
  dm.ConnectDB();
  const QString key = Key();
  try {
    forEachRow(dm.SelectPlanFakt1000(key), nullptr, [&](const fb::Query& q) {
      try {
        // The remainder takes the shift off: 1017 here and 2017 in the second query both mean
        // cluster 17. The inner try drops a single unreadable row and lets the walk go on.
        Rows.push_back(TRecPlanFakt::CreateCluster(q.asInt(QStringLiteral("CODE")) % 1000,
                                                   q.asDouble(QStringLiteral("PLANSUM")), Dir));
      } catch (const std::exception&) {
      }
    });
    forEachRow(dm.SelectPlanFakt2000(key), nullptr, [&](const fb::Query& q) {
      try {
        const int c = q.asInt(QStringLiteral("CODE")) % 1000;
        // Markup plans are matched to rows the first query has made, so the order of the two
        // queries matters; a markup without a sales row is not shown.
        for (TRecPlanFakt& r : Rows)
          if (r.CodeCluster == c) r.PlanDelta = q.asDouble(QStringLiteral("PLANSUM"));
      } catch (const std::exception&) {
      }
    });
  } catch (const std::exception&) {
  }
  if (!Rows.empty()) {
    const TDateTime datB = Month, datE = fromQDate(toQDate(Month).addMonths(1));
    // One report transaction for the month's facts.
    const QString kl = dm.SelectFactSumClasterTP_step1(Dir);
    // The result of step 1 depends only on Dir and is reused for all rows, while step 2 is asked
    // again for each cluster. Steps 3 and 4 combine both for the month.
    for (TRecPlanFakt& r : Rows) {
      const QString gr = dm.SelectFactSumClasterTP_step2(r.CodeCluster);
      double delta = 0;
      r.FaktSum = dm.SelectFactSumClasterTP_step3(datB, datE, kl, gr, delta);
      r.FaktDelta = delta;
      r.CountACB = dm.SelectFactSumClasterTP_step4(datB, datE, kl, gr);
    }
    // Ends the transaction once the last fact is read. A failed commit is ignored because the rows
    // are already filled.
    try {
      if (dm.Trans20.active()) dm.Trans20.commit();
    } catch (const std::exception&) {
    }
  }
  std::stable_sort(Rows.begin(), Rows.end(), [](const TRecPlanFakt& a, const TRecPlanFakt& b) { return a.Name < b.Name; });
}

bool ClusterPlan::Add(int cluster) {
  if (Dir.isEmpty() || cluster < 1 || cluster > 200 || int(Rows.size()) >= kMaxRows) return false;
  // A cluster is always added as a pair of zero plans: cluster 17 writes 1017 and 2017. The limit
  // of 200 keeps the two ranges from meeting.
  DataModSalesForce().InsertPlanFakt(TRecPF{Key(), 0}, 1000 + cluster);
  DataModSalesForce().InsertPlanFakt(TRecPF{Key(), 0}, 2000 + cluster);
  Load();
  return true;
}

void ClusterPlan::Delete(int row) {
  if (row < 0 || row >= int(Rows.size())) return;
  // Copied out first, because Load empties Rows.
  const int c = Rows[size_t(row)].CodeCluster;
  DataModSalesForce().DeletePlanFakt1000(Key(), 1000 + c);
  DataModSalesForce().DeletePlanFakt1000(Key(), 2000 + c);
  Load();
}

bool ClusterPlan::Type(int row, int col, const QString& text) {
  if (row < 0 || row >= int(Rows.size()) || (col != 1 && col != 4)) return false;
  const std::optional<double> v = TypedNumber(text);
  if (!v) return false;
  TRecPlanFakt& r = Rows[size_t(row)];
  // Column 1 writes under 1000 + cluster and column 4 under 2000 + cluster. The facts do not
  // depend on the plan, so the row is updated without another load.
  DataModSalesForce().InsertPlanFakt(TRecPF{Key(), *v}, (col == 1 ? 1000 : 2000) + r.CodeCluster);
  (col == 1 ? r.PlanSum : r.PlanDelta) = *v;
  return true;
}

QString ClusterPlan::CopyPrevious() {
  if (Dir.isEmpty()) return {};
  if (!Rows.empty()) return QStringLiteral("Таблица плана должна быть пустой.");
  // Month is always the 1st, so the day before lies in the previous month.
  const QString oldKey = MonthKey(Month - 1), newKey = MonthKey(Month);
  // The first argument is the full key of the source rows, the other two only the months. For
  // March 2024 "#2024#02#" is replaced by "#2024#03#".
  DataModSalesForce().CopyPlanFakt(oldKey + Dir, oldKey, newKey);
  Load();
  return {};
}

namespace {
QString sum0(double v) { return QString::number(v, 'f', 0); }
QString pct1(double v) { return QString::number(v, 'f', 1); }
}  // namespace

QString ClusterPlan::Cell(const TRecPlanFakt& r, int col) {
  switch (col) {
    case 0: return r.Name;
    case 1: return sum0(r.PlanSum);
    case 2: return sum0(r.FaktSum);
    case 3: return pct1(r.Proc());
    case 4: return sum0(r.PlanDelta);
    case 5: return sum0(r.FaktDelta);
    case 6: return pct1(r.ProcDelta());
    case 7: return QString::number(r.CountACB);
    default: return {};
  }
}

}  // namespace lmw::reps
