#pragma once
// "План продаж": the editor of one plan (manager, client, goods group or
// filter, sums, network); "План бонусов" edits the codes of a bonus plan
// and leaves its amounts alone.
#include <utility>
#include <vector>

#include "common/ui/FormFundament.h"
#include "model/reports/sales/ElemSPlan.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lmw::reports {

class TFormNewSPlan : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormNewSPlan(QWidget* parent = nullptr, bool bonus = false);
  // The journal's filters, after the goods groups.
  void AddGr(const std::vector<std::pair<QString, int32_t>>& filters);
  void SetRec(const TRecSPlan& r);
  void SetRec(const TRecRevPlan& r);
  void ButSaveClick();
  void ButKlClick();
  TRecSPlan Rec;
  TRecRevPlan RevRec;

  QComboBox *ComBoxMg = nullptr, *ComBoxGr = nullptr, *ComBoxNet = nullptr;
  QLineEdit *EdKl = nullptr, *EdSumZ = nullptr, *EdSumR = nullptr;
  QLabel *LabSumZ = nullptr, *LabSumR = nullptr;
  QPushButton *ButKl = nullptr, *ButSave = nullptr, *ButCancel = nullptr;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  const bool bonus_;
  int32_t kl_ = -1;
  void showCodes(int32_t mg, int32_t gr, int32_t kl, int32_t net);
};

}  // namespace lmw::reports
