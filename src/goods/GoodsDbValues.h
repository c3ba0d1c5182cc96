#pragma once
// The values of goods codes and groups kept outside the store's goods files.
// Only the database keeps the "Varnet" chain's marks, the bonus programme,
// the forwarders' priorities, the trade points' codes and the normal prices
// (the windows that show them open in SQL mode only); the showcase database
// and the common folder's local file keep the rest, in either mode.
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

namespace lmw {
class TRecNormCen;
}

namespace lmw::goods {

struct NetGoodsFlags {
  bool act = false, akc = false, controlBox = false;
  double boxCount = 0;
  int32_t boxType = 0;
};
struct BonusGoodsFlags {
  bool bonusBox = false;
  double proc = 0;
};

NetGoodsFlags LoadNetGoodsFlags(int32_t code);
void SaveNetGoodsFlags(int32_t code, const NetGoodsFlags& f);
BonusGoodsFlags LoadBonusGoodsFlags(int32_t code);
void SaveBonusGoodsFlags(int32_t code, const BonusGoodsFlags& f);
int32_t LoadGoodsInfoInt(int32_t code, const QString& key);
void SaveGoodsInfoInt(int32_t code, const QString& key, int32_t value);
QString LoadGoodsInfoString(int32_t code, const QString& key);
void SaveGoodsInfoString(int32_t code, const QString& key, const QString& value);
std::vector<std::pair<QString, TRecNormCen>> LoadNormalPrices();
void SaveNormalPrice(int32_t code, double cen);

// The bonus percent of a goods group, kept in the showcase database's
// key-value table when that database is in use.
bool GroupBonusesKept();
double LoadGroupBonus(int32_t group);
void SaveGroupBonus(int32_t group, double bonus);

// The goods on promotion, kept in the local file of the common folder in
// both storage modes (the "Kamvel" configuration's card marks them).
bool IsPromotionGoods(int32_t code);
void SetPromotionGoods(int32_t code, bool on);

}  // namespace lmw::goods
