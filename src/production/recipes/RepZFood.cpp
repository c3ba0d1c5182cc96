/*
 * Expands a production plan into raw material totals and lays them out as fixed-width report
 * lines. CollectRawNeeds first walks the norms of the planned products, which settles the rows and
 * their needs, and then walks the stock to fill in what is on hand. RepZFoodText only formats the
 * finished rows.
 */
#include "production/recipes/RepZFood.h"

#include <cmath>
#include <unordered_map>

#include "base/Globals.h"
#include "base/NumberText.h"
#include "common/Utilities.h"
#include "production/CardStock.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

namespace {
// Rounding to hundredths makes double codes usable as hash keys: 12.34 gives 1234 even if the
// product comes out slightly below it.
int64_t codeKey(double nn) { return static_cast<int64_t>(std::llround(nn * 100)); }
QString needQty(double v) { return FmtKolType(12, 3, QStringLiteral("f"), v); }
}  // namespace

std::vector<TRawNeed> CollectRawNeeds(const std::vector<TPlanFood>& plan) {
  std::vector<TRawNeed> out;
  // Holds positions in out, not pointers, because push_back may move the rows.
  std::unordered_map<int64_t, size_t> at;
  FlatStoreLockerIfFree lock(FlatLockRead);
  for (const TPlanFood& p : plan) {
    if (p.Kol <= 0) continue;
    ForEachRecipeNormLine(p.NN, [&](const Prihod_2& l) {
      const double need = l.kol() * p.Kol;
      auto it = at.find(codeKey(l.nn()));
      if (it != at.end()) {
        out[it->second].Need += need;
      } else {
        at.emplace(codeKey(l.nn()), out.size());
        out.push_back({l.nn(), l.name(), need, 0});
      }
    });
  }
  // Must follow the plan: stock of codes no norm asked for is skipped, and a material without
  // stock keeps Have at 0.
  ForEachCardStock(globals().DefShSkl, [&](const Baz& b, double q) {
    auto it = at.find(codeKey(b.model()));
    if (it != at.end()) out[it->second].Have += q;
  });
  return out;
}

QStringList RepZFoodText(const std::vector<TRawNeed>& rows) {
  QStringList out;
  out << LogStampOperator(0) << QString() << QStringLiteral(" Отчет о наличии сырья ") << QString();
  out << QStringLiteral("Наименование сырья    ").rightJustified(40) + QStringLiteral("Требуется").rightJustified(12) +
             QStringLiteral("В наличии").rightJustified(12) + QStringLiteral("Дефицит").rightJustified(12);
  out << QString();
  for (const TRawNeed& r : rows) {
    QString l = r.Name.leftJustified(40, QLatin1Char(' '), true) + needQty(r.Need) + needQty(r.Have);
    if (r.Have < r.Need) l += needQty(r.Need - r.Have);
    out << l;
  }
  out << QString();
  return out;
}

}  // namespace lmw
