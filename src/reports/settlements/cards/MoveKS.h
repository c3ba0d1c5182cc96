#pragma once
// "Карточка взаиморасчетов по учетному счету": a client's (or group's)
// settlement card limited to the documents of the chosen or marked
// accounting accounts, from the store's files. QtCore.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "model/reports/MovA.h"
#include "reports/settlements/cards/CardPrint.h"

namespace lmw::reports {

class TMoveKS {
 public:
  bool CBoxTov = false;  // "Детализация по накладным"
  QString ComponentName = QStringLiteral("FormMoveKS");

  int32_t datb = 0, date = 0;  // packed, the end excluded
  int32_t Kl = -1, Sh = -1;
  double SumB = 0;
  std::vector<TMovA> StGRep;
  QString PrintFN;
  QStringList MemoPrint;
  std::function<void(int stage, int percent)> progress;

  // False when the storage refuses (the database keeps none of its files).
  bool Work();
  void WorkFile();
  void Print();
  static CardCells Cells(const TMovA& r);
  // Date, then number, then kind; equal rows keep their order.
  static bool StGRepCompXE(const TMovA& a, const TMovA& b);
};

}  // namespace lmw::reports
