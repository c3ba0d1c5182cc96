#pragma once
// The structural dynamics of sales: one row per buyer, for every goods
// group one column per week, month or three-month interval of the period,
// each cell the buyer's sales of the group in the interval, a total column
// and a total row. Reads the data folder only. QtCore.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "common/text/TextKeyMap.h"
#include "model/reports/sales/RecSelectSale.h"
#include "reports/framework/RepGrid.h"

namespace lmw::reports {

class TRepSD {
 public:
  struct Cond {
    int Div = 0;               // "Разбивка": 0 week, 1 month, 2 quarter
    int32_t MgCode = 1000;     // "Менеджер"
    bool Purchase = false;     // "Цены": "закупочные"
    QList<int32_t> KlGroups;   // the checked client groups
  } C;

  TDateTime datb = 0, date = 0;
  int MaxInt = 0, GrupCount = 0;
  std::vector<std::pair<QString, int32_t>> ListGrup;  // goods groups in use
  TextKeyMap<int32_t> ListKl;  // "name (code)" of the buyers shown
  TextKeyMap<TElemSD> ListRep{KeyCase::Insensitive, KeyDuplicates::Ignore};
  int32_t SelMCode = 1000;
  QString SetGrK;
  QString StD = QStringLiteral("n");
  RepGrid StGrid;
  std::function<void(int stage, int percent)> progress;

  // The client groups the check list offers: "code name" and the code.
  static std::vector<std::pair<QString, int32_t>> KlGroupItems();
  int GetNumInt(TDateTime x) const;
  // False when the storage cannot read the data folder (message 300 shown).
  bool Work();
  void SetNk();
  void SetItog();
  void RepInGrid();
  // The grid with the numbers as an export wants them ("f"), then back.
  RepGrid ExportGrid();
};

}  // namespace lmw::reports
