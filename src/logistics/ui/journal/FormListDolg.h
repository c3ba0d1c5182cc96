#pragma once
// "Накладные с долгами": the client's unpaid invoices and what the
// forwarder is to collect for each (modal, from the processing journal).
#include "common/ui/FormFundament.h"
#include "logistics/ListDolg.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace lmw {

class TFormListDolg : public TFormFundament {
 public:
  // The client and its current cheque list.
  TFormListDolg(QWidget* parent, int32_t kl, const QString& cheques);
  TListDolg Core;
  QLabel* LabKl;
  QTableWidget* StGListDolg;
  QPushButton *ButSave, *ButExit;
  // The cheque list as saved (OK).
  QString Cheques() const { return Core.ChInStr(); }
  void Redraw();

 private:
  bool drawing_ = false;
};

}  // namespace lmw
