#pragma once
// The arrival schedule window: the day, the team, "Обновить"; the timetable
// and, beside it, the orders of the selected row.
#include "common/ui/FormFundament.h"
#include "reports/stock/orders/TimeTab.h"

class QComboBox;
class QDateEdit;
class QPushButton;
class QTableWidget;

namespace lmw::reports {

class TFormTimeTab : public TFormFundament {
  Q_OBJECT

 public:
  explicit TFormTimeTab(QWidget* parent = nullptr);
  void RefreshTab();
  void ShowOrders(int row);

  QDateEdit* DTPSel = nullptr;
  QComboBox* ComBoxTeam = nullptr;
  QPushButton* ButRef = nullptr;
  QTableWidget *StGRep = nullptr, *StGItems = nullptr;
  TTimeTab Tab;
};

}  // namespace lmw::reports
