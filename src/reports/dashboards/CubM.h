#pragma once
// The assortment fulfilment matrix: the goods of a price-list file of
// the PRICE folder against the sale dates of a period, each cell the
// quantity of the goods sold that day. QtCore.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "base/dates/DateTime.h"
#include "common/text/TextKeyMap.h"
#include "model/goods/BzListRec.h"
#include "model/reports/sales/RecCube.h"
#include "reports/framework/RepGrid.h"

namespace lmw::reports {

class TRepCubM {
 public:
  QString SpecName;  // the text of ComBoxPr
  TDateTime datb = 0, date = 0;
  int32_t SelCode = -1, SelSh = -1;
  QString SelSet;
  std::vector<TPriceRec> ListT;  // the assortment list, in file order
  std::set<int32_t> ListTF;      // its whole goods codes
  TextKeyMap<const TRecCubM*> ListD;  // sale dates as "yyyymmdd"
  std::vector<std::unique_ptr<TRecCubM>> StGRep;
  RepGrid StGrid;
  std::vector<int32_t> RowObj;
  std::function<void(int stage, int percent)> progress;

  // "(нет)" and the names of the ".prc" files of the PRICE folder (made
  // when missing).
  static QStringList SpecNames();
  QString SpecPath() const;
  // False with "Отсутствует файл спецификации !" shown when the file is missing.
  bool Work();
  void LoadPr();
  void SetNkFile();
  void SetNkSQL();
  void DopWork();
  QString GetInfo(int32_t FindNN, TDateTime FindDat) const;
  void PrintGrid();
  void AddLine(TDateTime d, double nn, double kol);
  // The times a cell was looked for through all cells (its key being
  // another's): a grid's empty cells cost none.
  int64_t CellsWalks() const { return cellsWalks_; }

 private:
  std::unordered_map<uint64_t, TRecCubM*> cellAt_;
  mutable int64_t cellsWalks_ = 0;
};

}  // namespace lmw::reports
