/*
 * Declares a window with two dates, a button and a read-only text for the result of Core.
 */
#pragma once
// "Примерный расчет НДС".
#include "common/ui/FormFundament.h"
#include "reports/analytics/misc/RepNds.h"

class QDateEdit;
class QPlainTextEdit;
class QPushButton;

namespace lmw::reports {

class TFormRepNds : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormRepNds(QWidget* parent = nullptr);
  void ButRefClick();

  QDateEdit *DTPBegin = nullptr, *DTPEnd = nullptr;
  QPushButton* ButRef = nullptr;
  QPlainTextEdit* RERep = nullptr;
  // Takes its dates from the fields at each ButRefClick.
  TRepNds Core;
};

}  // namespace lmw::reports
