#pragma once
// The order for supply of goods: every batch of one supplier with its stock
// on a main and a second account, its prices and dates and the last three
// receipts of its code; the order typed in the grid (units or packs, and a
// price) printed with its value and weight. Reads the data folder only.
// QtCore.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/goods/BzListRec.h"
#include "reports/framework/RepGrid.h"

namespace lmw::reports {

class TRepZakaz {
 public:
  QString ComponentName = QStringLiteral("FormRepZakaz");
  int32_t Sh = 0, Sh2 = -1, Kl = 0;
  bool FSortGrup = false, FCode = false;
  TDateTime DatToday = 0;
  std::vector<std::unique_ptr<TOstKlElem>> StGRep;
  QString PrintFN, PrintFN2 = QStringLiteral("zak3t.txt");
  QStringList MemoPrint, MemoPrint3;
  RepGrid StGrid;
  std::function<void(int stage, int percent)> progress;
  std::function<void(bool)> video;

  void Work();
  // Only the last batch of a code keeps the receipts.
  void Dadez();
  void Print();
  void VideoGrid();
  // The order column between units (off) and packs (on); a pack size of 0
  // counts as 1.
  static void PacksSwitch(RepGrid& g, bool on);
  // The order from the grid as it stands; mp: the order column holds packs.
  void Print3(const RepGrid& g, bool mp);
  bool StGRepLess(const TOstKlElem& a, const TOstKlElem& b) const;

 private:
  void writeText(const QString& name, const QStringList& lines, QStringList& memo);
  QString klText() const;
};

}  // namespace lmw::reports
