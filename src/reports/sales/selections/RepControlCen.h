#pragma once
// The sale price control ("cntr_cen-"): the invoice lines of a period sold
// below a control price (the purchase price, the accounting price, an
// additional price, or the purchase price with a minimum markup). Reads the
// store's files only. QtCore.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/sales/RecSelectSale.h"

namespace lmw::reports {

class TRepControlCenRun {
 public:
  QString ComponentName = QStringLiteral("FormRepControlCen");
  std::function<void(int, int)> progress;
  QString PrintFN;
  QStringList Text;

  // The control (0 purchase, 1 accounting, 2..8 additional 1..7, 9 the
  // markup), its caption and the markup's text.
  int Control = 0;
  QString ControlName;
  QString ComBoxNac = QStringLiteral("1");
  int32_t MgCode = 1000;
  QString MgName = QStringLiteral("(все)");

  double ProcN = 0;
  TDateTime datb = 0, date = 0, datt = 0;
  // By date, number, goods name; equal ones in the order found.
  std::vector<TRecSelectSale> StGRep;

  void Work();
  double GetACen(const Prihod_2& t) const;
  static double DopCen(const Prihod_2& t, int Ind);
  void Print();
};

}  // namespace lmw::reports
