#pragma once
// The sales by document types ("movet-"): per goods item the sales of a
// period made with invoices of two chosen document types, with the markup
// and its two shares by the lines' percentages. Reads the store's files
// only. QtCore.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/reports/stock/MoveRows.h"
#include "reports/framework/FlatIndex.h"

namespace lmw::reports {

class TRepMoveTPRun {
 public:
  QString ComponentName = QStringLiteral("FormRepMoveTP");
  std::function<void(int, int)> progress;
  QString PrintFN;
  QStringList Text;

  int32_t Kod1 = 0, Kod2 = 0;
  QString Name1, Name2;
  int32_t datb = 0, date = 0, datt = 0;
  // By name; equal names in the order made.
  std::vector<TRepMTSale> StGRep2;

  void Work();
  void SetNk();
  // The row of a goods code (the code alone decides), or none.
  TRepMTSale* FindSale(int32_t DatPr, double NN, double ZCen, double RCen);
  void Print();

 private:
  FlatIndex<uint64_t, uint32_t, SpreadHash> index_;
};

}  // namespace lmw::reports
