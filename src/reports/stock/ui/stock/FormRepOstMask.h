#pragma once
// The stock by name mask (data folder only) and by the shared pattern list:
// of the base's conditions only the account stays visible.
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/stock/OstMask.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace lmw::reports {

class TFormRepOstMask : public TFormRepStandart {
  Q_OBJECT

 public:
  explicit TFormRepOstMask(QWidget* parent = nullptr);
  void Work() override;
  QLineEdit* EdMask = nullptr;
  TRepOstMask Rep;
};

class TFormRepOstPattern : public TFormRepStandart {
  Q_OBJECT

 public:
  explicit TFormRepOstPattern(QWidget* parent = nullptr);
  void Work() override;
  QPlainTextEdit* MemoPattern = nullptr;
  QCheckBox* CBoxNull = nullptr;
  TRepOstPattern Rep;
};

}  // namespace lmw::reports
