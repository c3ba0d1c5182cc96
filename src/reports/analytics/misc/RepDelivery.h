#pragma once
// What delivery brought in per buyer over a period: the extra markup inside
// the prices of the invoices of one document type and the delivery bills of
// the delivery counterparty (section [Delivery] of Global.ini), from the
// data folder's files only. QtCore.
#include <QDate>
#include <QString>
#include <functional>

#include "common/text/TextKeyMap.h"
#include "model/reports/sales/HitSaleKl.h"
#include "reports/framework/RepGrid.h"

namespace lmw::ini {
class IniFile;
}

namespace lmw::reports {

class TRepDelivery {
 public:
  explicit TRepDelivery(int CodeProv = 2);
  int LocalCodeProv = 2;
  QDate DatB, DatE;  // the period: DatB <= date < DatE
  RepGrid Grid;      // 6 columns, row 0 the headings
  // The progress (position, count, stage, stages); empty: none shown.
  std::function<void(int, int, int, int)> progress;
  ini::IniFile* Settings = nullptr;  // Global.ini unless a test gives another

  // The window's caption: "Отчет по доставке (N) (type name)".
  QString Caption() const;
  void InitGrid();
  // The whole calculation (false: refused in this storage mode).
  bool CalcDelivery();
  // The passes over the invoices and the money operations, under the read
  // lock (the file side of the storage).
  void ReadStore();

  // The settings read at each calculation.
  int DocTypeB = 1;
  int32_t CodeDeliveryKl = -1;
  TextKeyMap<TRepHitSaleKl> ListRep;  // by the buyer code's text

 private:
  void fillGrid();
};

}  // namespace lmw::reports
