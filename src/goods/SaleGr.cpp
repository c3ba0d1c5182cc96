/*
 * Reads and writes the markups file under the store's write lock and answers lookups from a copy
 * in memory. The lookups pass through FindGrSaleK, which calls EnsureGrSale, so the first one
 * loads grSaleState and later ones use it. SaveGrSale changes the file only and leaves grSaleState
 * as it is.
 */
#include "goods/SaleGr.h"

#include <stdexcept>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "goods/GoodsOptions.h"
#include "platform/fs/FileOps.h"
#include "platform/ini/IniFile.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/TypedFile.h"

namespace lmw::goods {

MarkupChoices& markupChoices() {
  static MarkupChoices c;
  return c;
}

void CreateGrSaleFile(const QString& path) {
  TypedFile<TGrSaleRec> f(path);
  f.rewrite();
  for (int i = 0; i < kGrSaleRecords; ++i) {
    TGrSaleRec r;
    r.setGr(i);
    f.append(r);
  }
  f.close();
}

namespace {

const QString& grSalePath() { return fileTable().GrSale.path; }

void createIfMissing() {
  if (!fs::exists(grSalePath())) CreateGrSaleFile(grSalePath());
}

}  // namespace

std::array<GrSaleMarkups, kGrSaleRecords> LoadGrSale() {
  std::array<GrSaleMarkups, kGrSaleRecords> v{};
  // A read takes the write lock because it may create the file. Locking before the test for the
  // file keeps two workstations from both finding it missing and one overwriting the other's
  // markups.
  FlatStoreLocker lock(FlatLockWrite);
  createIfMissing();
  TypedFile<TGrSaleRec> f(grSalePath());
  f.open();
  const qint64 n = std::min<qint64>(f.count(), kGrSaleRecords);
  // The group number inside the record picks the slot, not the record's position; groups the file
  // lacks stay at zero.
  for (const TGrSaleRec& r : f.readMany(0, n)) {
    const int g = r.Gr();
    if (g < 0 || g >= kGrSaleRecords) continue;
    v[static_cast<size_t>(g)] = {r.Proc1(), r.Proc2(), r.Proc3(), r.Proc4()};
  }
  return v;
}

void SaveGrSale(const std::map<int, GrSaleMarkups>& groups) {
  if (groups.empty()) return;
  FlatStoreLocker lock(FlatLockWrite);
  createIfMissing();
  TypedFile<TGrSaleRec> f(grSalePath());
  f.open();
  for (const auto& [g, m] : groups) {
    if (g < 1 || g >= kGrSaleRecords) continue;
    TGrSaleRec r;
    r.setGr(g);
    r.setProc1(m[0]);
    r.setProc2(m[1]);
    r.setProc3(m[2]);
    r.setProc4(m[3]);
    f.write(g, r);
  }
}

GrSaleState& grSaleState() {
  static GrSaleState s;
  return s;
}

QString SaleGrSection() { return OptSection(QStringLiteral("FormSaleGr")); }

void EnsureGrSale() {
  GrSaleState& s = grSaleState();
  if (s.Loaded) return;
  // Set before the load, so a failure shows its message once and is not tried again at each
  // lookup.
  s.Loaded = true;
  s.Level = ReadOptInt(SaleGrSection(), QStringLiteral("ComBoxNac"), 0);
  if (s.Level < 0 || s.Level > 3) s.Level = 0;
  try {
    s.Values = LoadGrSale();
  } catch (const std::exception&) {
    s.Values = {};
    ShowMessage({QStringLiteral("Сообщение"), QStringLiteral("Ошибка при загрузке наценок по товарным группам !"),
                 MsgIcon::Error});
  }
}

double FindGrSaleK(int g, int k) {
  EnsureGrSale();
  if (g < 1 || g > 200 || k < 1 || k > 4) return 0;
  // Two numberings meet here: group 7 is GrupNames[6] but Values[7], and its markup 3 is
  // Values[7][2].
  if (namedLists().GrupNames[static_cast<size_t>(g - 1)].Nom() <= 0) return 0;
  return grSaleState().Values[static_cast<size_t>(g)][static_cast<size_t>(k - 1)];
}

double FindGrSale(int g) {
  // Needed although FindGrSaleK calls it too: Level is read for the argument before FindGrSaleK is
  // entered.
  EnsureGrSale();
  return FindGrSaleK(g, grSaleState().Level + 1);
}
double FindGrSale1(int g) { return FindGrSaleK(g, 1); }
double FindGrSale2(int g) { return FindGrSaleK(g, 2); }
double FindGrSale3(int g) { return FindGrSaleK(g, 3); }
double FindGrSale4(int g) { return FindGrSaleK(g, 4); }

}  // namespace lmw::goods
