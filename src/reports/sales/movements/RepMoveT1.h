#pragma once
// The sales report by goods and prices ("movet1-"): on the sales and stock
// by party's rows, one line per goods item and price pair (optionally per
// receipt date and per invoice) with quantity, purchase and sale prices,
// sale sum and gross profit; the period by invoice or by payment date.
// Reads the store's files only. QtCore.
#include "reports/sales/movements/RepMoveT.h"

namespace lmw::reports {

class TRepMoveT1 : public TRepMoveT {
 public:
  TRepMoveT1() { ComponentName = QStringLiteral("FormRepMoveT1"); }

  bool CBoxADat = false, CBoxDocNom = false, CBoxDivDocNom = false, CBoxName5 = false, CBoxDatPr = false;
  bool InCurrency = false;  // "суммы в валюте"
  QString EdCount = QStringLiteral("50");
  TDateTime db = 0, de = 0;

  void Work() override;
  void SetNk() override;
  void Print1();
};

}  // namespace lmw::reports
