#include "goods/GoodsDbValues.h"

#include "db/DataMod.h"
#include "model/goods/RecGlass.h"

namespace lmw::goods {

NetGoodsFlags LoadNetGoodsFlags(int32_t code) {
  TDataMod& dm = DataMod();
  NetGoodsFlags f;
  f.act = dm.TestActTov(code);
  f.akc = dm.TestAkc(code);
  f.controlBox = dm.TestControlBox(code, f.boxCount);
  f.boxType = dm.GetBoxType(code);
  return f;
}

void SaveNetGoodsFlags(int32_t code, const NetGoodsFlags& f) {
  TDataMod& dm = DataMod();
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
  f.bonusBox = DataMod().TestBonusBox(code);
  f.proc = DataMod().TestBonusProc(code);
  return f;
}

void SaveBonusGoodsFlags(int32_t code, const BonusGoodsFlags& f) {
  if (f.bonusBox) DataMod().UpdateBonusBox(code);
  else DataMod().DeleteBonusBox(code);
  DataMod().UpdateBonusProc(code, f.proc);
}

int32_t LoadGoodsInfoInt(int32_t code, const QString& key) { return DataMod().SelectInfoValInt(code, key); }
void SaveGoodsInfoInt(int32_t code, const QString& key, int32_t value) { DataMod().UpdateInfoVal(code, key, value); }
QString LoadGoodsInfoString(int32_t code, const QString& key) { return DataMod().SelectInfoValString(code, key); }
void SaveGoodsInfoString(int32_t code, const QString& key, const QString& value) {
  DataMod().UpdateInfoVal(code, key, value);
}

std::vector<std::pair<QString, TRecNormCen>> LoadNormalPrices() {
  std::vector<std::pair<QString, TRecNormCen>> L;
  DataMod().SelectListNormalCen(L);
  return L;
}

void SaveNormalPrice(int32_t code, double cen) { DataMod().UpdateNormalCen(code, cen); }

}  // namespace lmw::goods
