/*
 * Finds the goods of chosen price lists that have no stock and writes them to a text report in the
 * temporary folder. Work runs the steps in a fixed order: ReadLists fills ListT with the codes,
 * PriceStock of the storage mode in use gives their quantities and names, and Print lists the
 * codes whose flag stayed false. ListT is the state the steps share, and its key order also links
 * it to the vector of codes passed to PriceStock.
 */
#include "reports/analytics/misc/ControlPrice.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "base/Globals.h"
#include "common/CodeSets.h"
#include "common/Utilities.h"
#include "db/dm/Goods.h"
#include "model/RowHelpers.h"
#include "reports/analytics/AnalyticsStorage.h"
#include "reports/framework/RepGrid.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsPrices.h"
#include "store/TypedFile.h"

namespace lmw::reports {

namespace {
QString priceDir() { return globals().DirBase + QStringLiteral("/PRICE"); }
}  // namespace

QStringList TRepControlPrice::PriceLists() {
  QDir dir(priceDir());
  if (!dir.exists()) QDir().mkpath(dir.path());
  QStringList out;
  // Cuts the four characters of ".prc"; PriceFile puts them back, so these names can go straight
  // into Lists.
  for (const QString& f : dir.entryList({QStringLiteral("*.prc")}, QDir::Files, QDir::Name)) out << f.chopped(4);
  return out;
}

QString TRepControlPrice::PriceFile(const QString& name) { return priceDir() + QLatin1Char('/') + name + QStringLiteral(".prc"); }

void TRepControlPrice::ReadLists() {
  const bool anyGroup = !isEmptySet(SetGr);
  // Other workstations keep out of the store while the lists are read; the
  // lock is given back also when a file fails.
  FlatStoreLocker lock(FlatLockWrite);
  for (const QString& name : Lists) {
    const QString path = PriceFile(name);
    if (!QFileInfo::exists(path)) continue;  // removed since: skipped
    TypedFile<TPrice> f(path);
    f.open();
    const qint64 n = f.count();
    for (qint64 i = 0; i < n; ++i) {
      const TPrice p = f.read(i);
      // A group beyond the set's 208 codes is in no choice of groups.
      if (anyGroup && !inSet(SetGr, p.Gr())) continue;
      // The fraction of the number is dropped and emplace keeps an existing key, so a code found
      // in two lists, or twice in one, is reported once.
      ListT.emplace(QString::number(TruncInt32(p.NN())), false);
    }
    f.close();
  }
}

bool TRepControlPrice::Work() {
  ListT.clear();
  if (progress) progress(10);
  // ReadLists gives its write lock back on return, so the data folder's PriceStock takes its read
  // lock after it, not inside it.
  ReadLists();
  if (progress) progress(20);
  std::vector<int32_t> codes;
  for (const auto& [k, v] : ListT) {
    bool ok = false;
    const int32_t c = k.toInt(&ok);
    // Something is pushed even for a key that is no number, because codes must stay in step with
    // ListT, place by place.
    codes.push_back(ok ? c : -1);
  }
  std::map<int32_t, double> qty;
  std::map<int32_t, QString> names;
  // A refusal leaves before PrintFN is set and before any file is written.
  if (!analyticsStorage().PriceStock(codes, sh, h_set, qty, names)) return false;
  size_t i = 0;
  // Walks the map in the same key order that filled codes, so ListT must not change in between. A
  // code missing from qty reads as 0 and counts as out of stock.
  for (auto& [k, has] : ListT) has = qty[codes[i++]] > 0;
  if (progress) progress(30);
  PrintFN = QStringLiteral("contrP-") + ComponentName + QStringLiteral(".txt");
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, Print(names));
  return true;
}

QStringList TRepControlPrice::Print(const std::map<int32_t, QString>& names) const {
  QStringList out{LogStampOperator(Start), QString(), QStringLiteral("Контроль нулевых позиций в прайс-листах "),
                  QString()};
  for (const auto& [k, has] : ListT) {
    if (has) continue;
    // A code with no name, or a blank one, still gets a line: 105 prints as "105  товар с кодом
    // 105".
    auto it = names.find(k.toInt());
    out << k + QStringLiteral("  ") +
               (it == names.end() || it->second.trimmed().isEmpty() ? QStringLiteral("товар с кодом ") + k
                                                                    : it->second.trimmed());
  }
  out << QString();
  return out;
}

// The data folder's own answer: the goods cards of the code on the chosen
// accounts, read under the read lock.
template <>
bool AnalyticsStorageSide<StoreSide::File>::PriceStock(const std::vector<int32_t>& codes, int32_t sh,
                                                       const std::array<uint8_t, 13>& h_set,
                                                       std::map<int32_t, double>& qty,
                                                       std::map<int32_t, QString>& names) {
  std::map<int32_t, double> all;
  // Every code starts at zero, so one without a goods card still comes back, as out of stock.
  for (int32_t c : codes) all.emplace(c, 0.0);
  FlatStoreLocker lock(FlatLockRead);
  const FileTable& ft = fileTable();
  forEachStock(ft.baza.path, ft.b_kcc.path, [&](const Baz& b, int h, const Kcc& k) {
    auto it = all.find(TruncInt32(b.model()));
    if (it == all.end()) return false;
    // The name is taken before the account filter, from the first card met with the code, so goods
    // held on other accounts alone are still named.
    if (!names.count(it->first)) names[it->first] = b.name();
    // Cards that share a code add up: 2 and 3 on matching accounts give 5.
    if (MatchKSFilter(h, sh, h_set)) it->second += k.kol();
    return true;
  });
  qty = std::move(all);
  return true;
}

template <>
bool AnalyticsStorageSide<StoreSide::Sql>::PriceStock(const std::vector<int32_t>& codes, int32_t sh,
                                                      const std::array<uint8_t, 13>& h_set,
                                                      std::map<int32_t, double>& qty,
                                                      std::map<int32_t, QString>& names) {
  TDmGoods& dm = DataModGoods();
  for (int32_t c : codes) {
    const double k = dm.GetBazaKolByModel(c, sh, h_set);
    qty[c] = k;
    // Print names just the codes without stock, so the second query is spared for the rest.
    if (k <= 0) names[c] = dm.GetBazaNameByModel(c);
  }
  return true;
}

}  // namespace lmw::reports
