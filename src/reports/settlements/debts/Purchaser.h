#pragma once
// "Отчет по расчетам с покупателями": the period's sales invoices with what
// was paid and returned against each, and the period's payments for
// invoices of earlier periods, with optional columns of purchase value,
// markup, paid markup and debts. The store's files only. QtCore.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "clients/KlCondOnce.h"
#include "reports/settlements/debts/PurchRows.h"

namespace lmw::reports {

class TPurchaser {
 public:
  // Conditions as the window hands them.
  DocTypeSet SetTD;
  bool CBoxZSum = false, CBoxNac = false, CBoxNacAll = false, CBoxDolg = false, CBoxDolgIt = false,
       CBoxProblem = false, CBoxNacSale = false;
  int32_t OrgObj = 1000;
  QString ComponentName = QStringLiteral("FormRepPurchaser");

  // The run.
  TDateTime datb = 0, date = 0;
  int32_t SelOrg = 1000;
  PurchRows StGRep;
  std::vector<TPurchRep> ListOldDoc;
  QString PrintFN;
  QStringList MemoPrint;
  std::function<void(int stage, int percent)> progress;

  // False when the storage refused (the database keeps no such files).
  bool Work();
  void WorkFile();
  void SetNk();
  void SetRet();
  void SetBalans();
  void Print();
  // The first current row of the number and client, else the first earlier
  // invoice of them; none.
  TPurchRep* FindDoc(int32_t nom, int32_t kod);

  // The derived values of a row.
  static bool Settled(const TPurchRep& r);
  static double DocDebt(const TPurchRep& r);
  static double PaidNac(const TPurchRep& r);
  static double Nac(const TPurchRep& r);
  static double NacProc(const TPurchRep& r);
  static double PaidNacSale(const TPurchRep& r);

 private:
  FlatIndex<uint64_t, uint32_t, SpreadHash> oldIndex_;
  KlCondOnce groupPasses_;  // the run's client group, asked once a client
};

}  // namespace lmw::reports
