#pragma once
// "Статистика по дням и направлениям" (database only).
#include "common/ui/FormFundament.h"
#include "logistics/DayStat.h"

class QComboBox;
class QDateEdit;
class QPushButton;

namespace lmw {

class TStGGrid;

class TFormDayStat : public TFormFundament {
 public:
  explicit TFormDayStat(QWidget* parent = nullptr);
  TDayStat Core;
  QDateEdit *DTPBegin, *DTPEnd;
  QComboBox* ComBoxSh;
  QPushButton* ButRef;
  TStGGrid* StGRep;
  void ButRefClick();
};

}  // namespace lmw
