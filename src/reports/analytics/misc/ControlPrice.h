#pragma once
// The goods of chosen price lists ("\PRICE\*.prc") that have no stock on
// the chosen accounts. Both storage modes: the price lists are files of the
// data folder; the stock comes from the goods cards of the mode.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <vector>

#include "base/dates/DateTime.h"

namespace lmw::reports {

class TRepControlPrice {
 public:
  // The price lists of the folder (made when missing), names without
  // ".prc", in name order.
  static QStringList PriceLists();
  static QString PriceFile(const QString& name);

  int32_t sh = -1;                    // -1 all accounts
  std::array<uint8_t, 13> h_set{};    // marked accounts, when any
  std::array<uint8_t, 26> SetGr{};    // groups 0..207, none = all
  QStringList Lists;                  // the ticked price lists
  QString ComponentName = QStringLiteral("FormRepControlPrice");
  TDateTime Start = 0;
  std::function<void(int percent)> progress;

  // The codes in text order ("10" before "9"), each once, with stock.
  std::map<QString, bool> ListT;
  // The codes of the lists, then their stock (false: refused).
  bool Work();
  void ReadLists();
  // The text report into the temporary folder; the file's name.
  QString PrintFN;
  QStringList Print(const std::map<int32_t, QString>& names) const;
};

}  // namespace lmw::reports
