#pragma once
// The order by minimum stock: the goods whose stock on the chosen accounts
// is below the minimum of their card, with the shortfall, optionally split
// by size; from the data folder or the database, the groups and sizes
// applied alike. QtCore.
#include <QString>
#include <QStringList>
#include <bitset>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "model/reports/stock/StockRows.h"
#include "reports/framework/RepGrid.h"

namespace lmw {
struct Baz;
}

namespace lmw::reports {

class TRepMinKl {
 public:
  QString ComponentName = QStringLiteral("FormRepMinKl");
  std::array<uint8_t, 13> SetSh{};  // empty: every account
  std::bitset<208> SetSelGr;        // empty: every group
  bool Size = false;                // "Разбивка по размерам"
  double StartTime = 0;
  std::vector<std::unique_ptr<TRecMin>> StGRep;
  QString PrintFN;
  QStringList MemoPrint;
  RepGrid StGrid;
  std::function<void(int percent)> progress;
  std::function<void(bool)> video;

  bool InSetSh(int j) const;
  void Work(bool sql);
  void RunWorkFile();
  void RunWorkSQL();
  void Print();
  void VideoGrid();

 private:
  // One card with its stock over the admitted accounts.
  // The card's stock q into its rows; with takeMin the card's minimum
  // becomes the rows' (the last card read gives it).
  void add(const Baz& b, double q, bool takeMin = true);
  TRecMin* row(double nn, int32_t size, const QString& name, double minOst);
  // The rows by goods code and size, so a card finds its row without a scan.
  std::map<std::pair<double, int32_t>, TRecMin*> rowOf_;
};

}  // namespace lmw::reports
