#pragma once
// "Анализ клиентской базы": the outlets' sales of a period by team and by
// manager, inactive outlets in orange, notes on empty team cells, the map
// page of the last build.
#include "common/ui/FormFundament.h"
#include "exchange/handhelds/routes/ClientBaseAnalysis.h"

class QComboBox;
class QDateEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace lmw::reps {

class TFormRepAKB : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormRepAKB(QWidget* parent = nullptr);
  ClientBaseAnalysis Core;
  QComboBox *ComBoxTypeF = nullptr, *ComBoxDistrictF = nullptr, *ComBoxDayF = nullptr, *ComBoxNullSt = nullptr;
  QDateEdit *DTPBegin = nullptr, *DTPEnd = nullptr;
  QPushButton *ButRef = nullptr, *ButVideoGPS = nullptr;
  QTabWidget* Pages = nullptr;
  QTableWidget *StGRep1 = nullptr, *StGRep2 = nullptr;
  void ButRefClick();
  void ButVideoGPSClick();
  AkbFilter Filter() const;

 private:
  void show1();
  void show2();
  bool busy_ = false;
};

}  // namespace lmw::reps
