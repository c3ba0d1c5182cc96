#pragma once
// The two production reports on the report base: "Отчет по произведенной
// продукции" and "Отчет по готовой продукции и списанному сырью".
#include "production/acts/WorkReports.h"
#include "reports/framework/ui/FormRepStandart.h"

class QCheckBox;
class QRadioButton;

namespace lmw {

class TFormRepIsWork : public reports::TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepIsWork(QWidget* parent = nullptr);
  void Work() override;
  QCheckBox *CBoxItems = nullptr, *CBoxNameSh = nullptr;
  QRadioButton *RBRub = nullptr, *RBVal = nullptr;
  std::vector<TRepIsWork> Rows;
};

class TFormRepPP : public reports::TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepPP(QWidget* parent = nullptr);
  void Work() override;
  int32_t sh2 = 0;  // "получил"
  std::vector<TRecPP> Rows;
};

}  // namespace lmw
