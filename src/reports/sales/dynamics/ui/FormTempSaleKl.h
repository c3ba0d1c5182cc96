#pragma once
// The window of the sales dynamics by buyers.
#include <memory>

#include "reports/framework/ui/FormRepStandart.h"
#include "reports/sales/dynamics/TempSaleKl.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

namespace lmw::chart {
class ChartWidget;
}

namespace lmw::reports {

class TFormTempSaleKl : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormTempSaleKl(QWidget* parent = nullptr);
  ~TFormTempSaleKl() override;
  void Work() override;
  void SetFlagL3() override;
  void MenuGClick();
  void ButPrevClick();
  void ButNextClick();
  // The grid row whose chart is shown (0-based).
  int CurRow = 0;

  QComboBox *ComBoxSK = nullptr, *CBoxInt = nullptr, *ComBoxSort = nullptr, *ComBoxGrup = nullptr;
  QCheckBox *CBoxNul = nullptr, *CBoxDelta = nullptr, *CBoxKol = nullptr, *CBoxVes = nullptr, *CBoxUseName = nullptr;
  QWidget* SheetDop = nullptr;
  QCheckBox *CBoxTypeOnly = nullptr, *CBoxSelGT = nullptr, *CBoxNotGT = nullptr, *CBoxSelKl2 = nullptr;
  QComboBox *ComBoxTOnly = nullptr, *ComBoxMg = nullptr, *ComBoxChan = nullptr;
  QListWidget *CLBoxGr = nullptr, *CLBoxNotGr = nullptr;
  QPushButton *ButSelKl = nullptr, *ButSelKl2 = nullptr, *ButtonWork2 = nullptr;
  QLabel *LabSelKl = nullptr, *LabSelKl2 = nullptr;
  QLineEdit *EdName = nullptr, *EdNameNot = nullptr;
  chart::ChartWidget* ChartDinam = nullptr;
  QWidget* SheetGraph = nullptr;
  QMenu* PMenuGrid = nullptr;
  QAction* MenuGStG = nullptr;
  std::unique_ptr<TTempSaleKl> Rep;

 private:
  void take();
  void showChart();
  QListWidget* menuList_ = nullptr;
};

}  // namespace lmw::reports
