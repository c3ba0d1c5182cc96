/*
 * Declares a window that keeps its controls as plain pointers and its report object as an owned
 * one. The click handlers change the choices between runs, and Work() turns the controls into
 * conditions and shows the outcome.
 */
#pragma once
// The window of the sales structure by buyers.
#include <memory>

#include "reports/framework/ui/FormRepStandart.h"
#include "reports/sales/hits/HitSaleKl.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace lmw::chart {
class ChartWidget;
}

namespace lmw::reports {

class TFormHitSaleKl : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormHitSaleKl(QWidget* parent = nullptr);
  void Work() override;
  void SetFlagL3() override;
  void ButSelKlClick();
  void ButSelKl2Click();
  void CBoxSelKl2Click();
  void SButListBzClick();
  void ButWork2Click();

  // The index equals the measure code passed to the report, 0 to 2.
  QRadioButton* RGCode[3] = {};
  // EdName can be typed by hand or filled from the goods list; the run takes whatever text it
  // holds.
  QLineEdit *EdKolPos = nullptr, *EdName = nullptr;
  QComboBox *ComBoxGrup = nullptr, *ComBoxChan = nullptr, *ComBoxMg = nullptr;
  QCheckBox *CBoxNac = nullptr, *CBoxZSum = nullptr, *CBoxMip2 = nullptr, *CBoxKol = nullptr, *CBoxStat = nullptr,
            *CBoxStatSum = nullptr, *CBoxR = nullptr, *CBoxAdres = nullptr, *CBoxPrim = nullptr, *CBoxMg = nullptr,
            *CBoxSortName = nullptr, *CBoxSortR = nullptr, *CBoxNil = nullptr, *CBoxReturn = nullptr,
            *CBoxSelKl = nullptr, *CBoxSelKl2 = nullptr;
  QListWidget *CLBoxSelGr = nullptr, *CLBoxNotSelGr = nullptr;
  QPushButton *ButSelKl = nullptr, *ButSelKl2 = nullptr, *ButWork2 = nullptr;
  QToolButton* SButListBz = nullptr;
  QLabel *LabSelKl = nullptr, *LabSelKl2 = nullptr;
  QWidget* SheetDop = nullptr;
  chart::ChartWidget* ChartHit = nullptr;
  // Deleted with the window. The handlers write the supplier and the excluded client directly into
  // it, so those choices last from one run to the next.
  std::unique_ptr<THitSaleKl> Rep;

 private:
  // Not virtual, unlike its namesake in the goods groups window: a derived class cannot extend the
  // conditions through it.
  void take();
};

}  // namespace lmw::reports
