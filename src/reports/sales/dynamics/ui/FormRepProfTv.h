#pragma once
// The window of the goods dynamics, in its sales or purchase mode.
#include <memory>

#include "reports/framework/ui/FormRepStandart.h"
#include "reports/sales/dynamics/RepProfTv.h"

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

class TFormRepProfTv : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepProfTv(QWidget* parent = nullptr);
  void Work() override;
  void SetFlagL3() override;

  // The mode, set by the menu once after creation.
  Q_INVOKABLE void IsRashod();
  Q_INVOKABLE void IsPrihod();

  // The grid's popup: the view, the chart, the exports.
  void MenuKolClick();
  void MenuKolMPClick();
  void MenuSumClick();
  void MenuInfoClick();
  void ButPrevClick();
  void ButNextClick();

  QComboBox *CBoxType = nullptr, *ComBoxGroup = nullptr, *ComBoxTOnly = nullptr, *ComBoxPrice = nullptr,
            *ComBoxMg = nullptr;
  QCheckBox *CBSum = nullptr, *CBKolMP = nullptr, *CBGrup = nullptr, *CBoxOst = nullptr, *CBoxZeroOst = nullptr,
            *CBoxSelGT = nullptr, *CBoxNotGT = nullptr, *CBoxSelKl = nullptr, *CBoxTypeOnly = nullptr,
            *CBoxNameOnly = nullptr, *CBoxSelKl2 = nullptr;
  QListWidget *CLBoxGr = nullptr, *CLBoxNotGr = nullptr;
  QPushButton *ButSelKl = nullptr, *ButSelKl2 = nullptr, *ButtonWork2 = nullptr;
  QLabel *LabSelKl = nullptr, *LabSelKl2 = nullptr;
  QLineEdit* EdName = nullptr;
  QWidget *SheetDop = nullptr, *SheetGraph = nullptr;
  QMenu* PMenuInfo = nullptr;
  QAction *MenuKol = nullptr, *MenuKolMP = nullptr, *MenuSum = nullptr, *MenuInfo = nullptr;
  chart::ChartWidget* ChartInfo = nullptr;
  std::unique_ptr<TRepProfTv> Rep;

 private:
  QListWidget* menuList_ = nullptr;  // the group list whose popup opened last
  void take();
  void paintTotals();
  void setView(TRepProfTv::View v);
};

}  // namespace lmw::reports
