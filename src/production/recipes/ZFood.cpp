/*
 * Keeps the order table as one flat list, ZList, and derives the grid from it. BuildGrid turns the
 * list into Rows and KList, and the cell methods map a grid position back to a product code and a
 * buyer code before searching the list. Changes that can add or remove a row or column rebuild the
 * grid, while quantity changes on existing records do not need to. TestZakaz works apart from the
 * grid: it takes order records, sums stock and needs by material and returns the shortages, which
 * ZFoodRepText formats.
 */
#include "production/recipes/ZFood.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "base/Globals.h"
#include "base/NumberText.h"
#include "common/Utilities.h"
#include "docs/retail/SaleFiles.h"
#include "model/clients/KlientLookup.h"
#include "production/CardStock.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

namespace {

QString qty(double v) { return FmtKolZero(10, 2, QStringLiteral("- "), v); }

// Builds any of the three kinds of record: a product entry has buyer -1, a buyer entry has product
// -1, and a cell has both codes. The name is cut to 80 characters.
TRecZFood entry(double nn, const QString& name, int32_t kl, double kol) {
  TRecZFood r;
  r.setNN(nn);
  r.setName(name.left(80));
  r.setCodeKl(kl);
  r.setKol(kol);
  r.setCen(0);
  return r;
}

bool readQty(const QString& text, double& v) {
  bool ok = false;
  v = text.trimmed().toDouble(&ok);
  return ok;
}

}  // namespace

void TZFood::LoadZakaz() {
  {
    // The lock covers only the reading; the grid is built from memory after it is released.
    FlatStoreLockerIfFree lock(FlatLockRead);
    ZList = ReadSaleFile<TRecZFood>(fileTable().zfood);
  }
  BuildGrid();
}

void TZFood::SaveZakaz() const {
  FlatStoreLockerIfFree lock(FlatLockWrite);
  WriteSaleFile(fileTable().zfood, ZList);
}

// Rebuilds rows and columns from scratch, so row and column numbers taken earlier may point
// elsewhere afterwards. The sign of the product code and the 1000 limit on buyer codes keep
// product and buyer entries out of each other's axis.
void TZFood::BuildGrid() {
  KList.clear();
  Rows.clear();
  ColCount = 2;
  for (const TRecZFood& r : ZList) {
    if (r.NN() <= 0) continue;
    // The first record of a product supplies the row's name; later ones, such as cells saved with
    // an empty name, add nothing.
    if (std::any_of(Rows.begin(), Rows.end(), [&](const TGElemZF& g) { return g.NN == r.NN(); })) continue;
    TGElemZF g = TGElemZF::Create(r.Name(), r.NN());
    // By name; equal names both kept, the newer after.
    auto at = std::upper_bound(Rows.begin(), Rows.end(), g,
                               [](const TGElemZF& a, const TGElemZF& b) { return QString::compare(a.Name, b.Name) < 0; });
    Rows.insert(at, g);
  }
  for (const TRecZFood& r : ZList) {
    if (r.CodeKl() <= 1000) continue;
    if (std::any_of(KList.begin(), KList.end(), [&](const TElemZKl& k) { return k.CodeKl == r.CodeKl(); })) continue;
    // Columns are numbered in order of first appearance: the first buyer gets 2, the next 3, and
    // ColCount ends one past the last.
    TElemZKl k = TElemZKl::Create(r.CodeKl(), ColCount);
    k.Name = NameKl(r.CodeKl(), false);
    KList.push_back(k);
    ++ColCount;
  }
}

// Gives 0 for the name and total columns and for a column with no buyer.
int32_t TZFood::KlOfCol(int col) const {
  for (const TElemZKl& k : KList)
    if (k.ColNum == col) return k.CodeKl;
  return 0;
}

// Takes the first matching record, whereas GetItKol adds up all records of the product, so
// duplicate cells would show in the total only.
double TZFood::GetKolKl(int col, double nn) const {
  const int32_t kl = KlOfCol(col);
  for (const TRecZFood& r : ZList)
    if (r.NN() == nn && r.CodeKl() == kl) return r.Kol();
  return 0;
}

double TZFood::GetItKol(double nn) const {
  double s = 0;
  for (const TRecZFood& r : ZList)
    if (r.NN() == nn) s += r.Kol();
  return s;
}

QString TZFood::CellText(int col, int row) const {
  if (row < 0 || row >= static_cast<int>(Rows.size())) return QString();
  const TGElemZF& g = Rows[static_cast<size_t>(row)];
  // Trimmed: the padded width does not fit the 50-pixel columns.
  if (col == 0) return g.Name;
  if (col == 1) return qty(GetItKol(g.NN)).trimmed();
  return qty(GetKolKl(col, g.NN)).trimmed();
}

// Columns 0 and 1 are the name and the computed total, so editing starts at 2. An existing cell
// keeps its quantity when the text is not a number.
bool TZFood::SetKol(int col, int row, const QString& text) {
  if (col < 2 || row < 0 || row >= static_cast<int>(Rows.size())) return false;
  const int32_t kl = KlOfCol(col);
  const double nn = Rows[static_cast<size_t>(row)].NN;
  double v = 0;
  const bool ok = readQty(text, v);
  for (TRecZFood& r : ZList)
    if (r.NN() == nn && r.CodeKl() == kl) {
      if (ok) r.setKol(v);
      return ok;
    }
  // The name can stay empty: the row exists through an earlier record, which comes before this one
  // and supplies the name.
  ZList.push_back(entry(nn, QString(), kl, ok ? v : 0));
  BuildGrid();
  return true;
}

bool TZFood::InsTov(double nn, const QString& name) {
  if (std::any_of(ZList.begin(), ZList.end(), [&](const TRecZFood& r) { return r.NN() == nn; })) return false;
  // Buyer -1 with quantity 0 gives the product a row before anyone orders it, and adds no column
  // or total.
  ZList.push_back(entry(nn, name, -1, 0));
  BuildGrid();
  return true;
}

bool TZFood::InsKl(int32_t code) {
  if (code <= 1000) return false;
  if (std::any_of(ZList.begin(), ZList.end(), [&](const TRecZFood& r) { return r.CodeKl() == code; })) return false;
  // Product -1 is passed over when rows are built, so this record only opens the buyer's column.
  ZList.push_back(entry(-1, QString(), code, 0));
  BuildGrid();
  return true;
}

void TZFood::DelTov(int row) {
  if (row < 0 || row >= static_cast<int>(Rows.size())) return;
  // Copied out first, because BuildGrid empties Rows.
  const double nn = Rows[static_cast<size_t>(row)].NN;
  // Removes the product entry and all its cells. A buyer known only through those cells loses the
  // column too; one with a buyer entry keeps it.
  std::erase_if(ZList, [&](const TRecZFood& r) { return r.NN() == nn; });
  BuildGrid();
}

void TZFood::DelKl(int col) {
  const int32_t kl = KlOfCol(col);
  std::erase_if(ZList, [&](const TRecZFood& r) { return r.CodeKl() == kl; });
  BuildGrid();
}

// Sets quantities to 0 but keeps the records, so the row and the columns stay and no rebuild is
// needed.
void TZFood::ClearTov(int row) {
  if (row < 0 || row >= static_cast<int>(Rows.size())) return;
  const double nn = Rows[static_cast<size_t>(row)].NN;
  for (TRecZFood& r : ZList)
    if (r.NN() == nn) r.setKol(0);
}

void TZFood::ClearKl(int col) {
  const int32_t kl = KlOfCol(col);
  for (TRecZFood& r : ZList)
    if (r.CodeKl() == kl) r.setKol(0);
}

void TZFood::ClearAll() {
  for (TRecZFood& r : ZList) r.setKol(0);
}

std::vector<TRecZFood> TZFood::OrderOf(int col) const {
  const int32_t kl = KlOfCol(col);
  std::vector<TRecZFood> out;
  for (const TRecZFood& r : ZList)
    if (r.CodeKl() == kl && r.Kol() > 0) out.push_back(r);
  return out;
}

// ---- Feasibility ----

std::vector<TElemZR> TestZakaz(const std::vector<TRecZFood>& orders, int32_t codeKl) {
  struct Item {
    double model;
    QString name;
    double kl, need;
  };
  std::vector<Item> items;
  std::unordered_map<int64_t, size_t> byCode;
  const int32_t account = globals().DefShSkl;
  {
    FlatStoreLockerIfFree lock(FlatLockRead);
    ForEachCardStock(account, [&](const Baz& b, double q) {
      // Empty cards create no item, and needs are later added only to materials that have one.
      if (q == 0) return;
      const auto key = static_cast<int64_t>(std::llround(b.model() * 100));
      auto it = byCode.find(key);
      if (it != byCode.end()) {
        items[it->second].kl += q;
      } else {
        byCode.emplace(key, items.size());
        items.push_back({b.model(), b.name(), q, 0});
      }
    });
    for (const TRecZFood& r : orders) {
      // Product and buyer entries carry quantity 0 and drop out here; codeKl -1 lets every buyer
      // through.
      if (r.Kol() <= 0 || (codeKl != -1 && r.CodeKl() != codeKl)) continue;
      ForEachRecipeNormLine(r.NN(), [&](const Prihod_2& l) {
        auto it = byCode.find(static_cast<int64_t>(std::llround(l.nn() * 100)));
        if (it != byCode.end()) items[it->second].need += l.kol() * r.Kol();
      });
    }
  }
  std::vector<TElemZR> out;
  // Only a real shortage is listed: stock 10 against need 12 is, stock 10 against need 10 is not.
  for (const Item& i : items)
    if (i.need > i.kl) out.push_back(TElemZR::Create(i.name, i.kl, i.need));
  std::stable_sort(out.begin(), out.end(), [](const TElemZR& a, const TElemZR& b) { return QString::compare(a.Name, b.Name) < 0; });
  return out;
}

QStringList ZFoodRepText(const std::vector<TElemZR>& rows) {
  QStringList out;
  out << LogStampOperator(0) << QString() << QStringLiteral(" Оценка выполнимости заказа ") << QString();
  out << QStringLiteral("Наименование сырья        ").rightJustified(40) + QStringLiteral("В наличии").rightJustified(10) +
             QStringLiteral("Требуется").rightJustified(10) + QStringLiteral("Разница").rightJustified(10);
  out << QString();
  // Padding before the cut makes each name exactly 40 characters, so long and short names keep the
  // columns aligned.
  for (const TElemZR& r : rows)
    out << (r.Name + QString(40, QLatin1Char(' '))).left(40) + qty(r.OstKol) + qty(r.Kol) + qty(r.DifKol());
  out << QString() << QString() << QString();
  return out;
}

}  // namespace lmw
