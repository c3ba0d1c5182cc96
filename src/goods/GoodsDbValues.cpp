/*
 * Passes the goods values kept outside the goods files on to the data modules that hold them, so
 * callers need not know which module keeps what. Nothing is cached here: each load and save goes
 * straight to its module.
 */
#include "goods/GoodsDbValues.h"

#include "db/DataModSQLite.h"
#include "db/showcase/DataModVitr.h"
#include "db/dm/Journals.h"
#include "db/dm/Options.h"
#include "db/dm/Trade.h"
#include "model/goods/RecGlass.h"

namespace lmw::goods {

NetGoodsFlags LoadNetGoodsFlags(int32_t code) {
  auto& dm = DataModJournals();
  NetGoodsFlags f;
  f.act = dm.TestActTov(code);
  f.akc = dm.TestAkc(code);
  f.controlBox = dm.TestControlBox(code, f.boxCount);
  f.boxType = dm.GetBoxType(code);
  return f;
}

// A mark that is off is deleted rather than stored as false. The box count is passed on only while
// controlBox is set, but the box type is written in every case.
void SaveNetGoodsFlags(int32_t code, const NetGoodsFlags& f) {
  auto& dm = DataModJournals();
  if (f.act) dm.UpdateActTov(code);
  else dm.DeleteActTov(code);
  if (f.akc) dm.UpdateAkc(code);
  else dm.DeleteAkc(code);
  if (f.controlBox) dm.UpdateControlBox(code, f.boxCount);
  else dm.DeleteControlBox(code);
  dm.UpdateBoxType(code, f.boxType);
}

BonusGoodsFlags LoadBonusGoodsFlags(int32_t code) {
  BonusGoodsFlags f;
  f.bonusBox = DataModJournals().TestBonusBox(code);
  f.proc = DataModJournals().TestBonusProc(code);
  return f;
}

// The percent is stored even when bonusBox is off; the two values are independent.
void SaveBonusGoodsFlags(int32_t code, const BonusGoodsFlags& f) {
  if (f.bonusBox) DataModJournals().UpdateBonusBox(code);
  else DataModJournals().DeleteBonusBox(code);
  DataModJournals().UpdateBonusProc(code, f.proc);
}

int32_t LoadGoodsInfoInt(int32_t code, const QString& key) { return DataModOptions().SelectInfoValInt(code, key); }
void SaveGoodsInfoInt(int32_t code, const QString& key, int32_t value) { DataModOptions().UpdateInfoVal(code, key, value); }
QString LoadGoodsInfoString(int32_t code, const QString& key) { return DataModOptions().SelectInfoValString(code, key); }
void SaveGoodsInfoString(int32_t code, const QString& key, const QString& value) {
  DataModOptions().UpdateInfoVal(code, key, value);
}

std::vector<std::pair<QString, TRecNormCen>> LoadNormalPrices() {
  std::vector<std::pair<QString, TRecNormCen>> L;
  DataModTrade().SelectListNormalCen(L);
  return L;
}

void SaveNormalPrice(int32_t code, double cen) { DataModTrade().UpdateNormalCen(code, cen); }

namespace {
// Shared by the load and the save of a group's bonus, which must use the same key to meet.
const QString kBonusKey = QStringLiteral("Bonus");
}

// Tells whether the showcase database is in use; ask it before the two calls below, which go to
// that database without checking.
bool GroupBonusesKept() { return TDataModVitr::inUse(); }
double LoadGroupBonus(int32_t group) { return DataModVitr().SelectInfoValFloat(group, kBonusKey); }
void SaveGroupBonus(int32_t group, double bonus) { DataModVitr().UpdateInfoVal(group, kBonusKey, bonus); }

// This mark goes through DataModSQLite, whereas NetGoodsFlags::act goes through DataModJournals
// under the same method name, so setting one does not set the other.
bool IsPromotionGoods(int32_t code) { return DataModSQLite().TestActTov(code); }
void SetPromotionGoods(int32_t code, bool on) {
  if (on) DataModSQLite().UpdateActTov(code);
  else DataModSQLite().DeleteActTov(code);
}

}  // namespace lmw::goods
