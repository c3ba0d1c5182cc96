/*
 * Declares a report window that owns its report object, and a purchases variant that reuses the
 * same controls, conditions and run with another report object, name and report code.
 */
#pragma once
// The window of the sales structure by goods groups.
#include <memory>

#include "reports/framework/ui/FormRepStandart.h"
#include "reports/sales/hits/HitSaleGr.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace lmw::chart {
class ChartWidget;
}

namespace lmw::reports {

class TFormHitSaleGr : public TFormRepStandart {
  Q_OBJECT
 public:
  // name: the window's component name, under which its options are kept.
  explicit TFormHitSaleGr(QWidget* parent = nullptr, std::unique_ptr<THitSaleGr> rep = nullptr,
                          const QString& name = QStringLiteral("FormHitSaleGr"));
  void Work() override;
  void SetFlagL3() override;

  // Filled by the constructor in the order of the measure codes 0 to 2.
  QRadioButton* RGSort[3] = {};
  QLineEdit* EdKolPos = nullptr;
  QCheckBox *CBoxSortCode = nullptr, *CBoxSortName = nullptr, *CBoxVideoNul = nullptr, *CBoxNDS = nullptr,
            *CBoxCluster = nullptr, *CBoxNotZeroCen = nullptr, *CBoxSelKl = nullptr, *CBoxSelKl2 = nullptr;
  QListWidget *CLBoxSelGr = nullptr, *CLBoxNotSelGr = nullptr;
  QComboBox* ComBoxMg = nullptr;
  QPushButton *ButSelKl = nullptr, *ButSelKl2 = nullptr, *ButWork2 = nullptr;
  QLabel *LabSelKl = nullptr, *LabSelKl2 = nullptr;
  QWidget* SheetAddOpt = nullptr;
  chart::ChartWidget* ChartHit = nullptr;
  // Owned by the window, unlike the widgets above, which belong to their Qt parents. It also holds
  // the chosen supplier and client codes between runs.
  std::unique_ptr<THitSaleGr> Rep;

 protected:
  // Copies the state of the controls into Rep->C; Work() calls it before the report runs.
  virtual void take();
};

// Adds no controls of its own; an option it relabels still fills the same condition as in the base
// window.
class TFormHitPrGr : public TFormHitSaleGr {
  Q_OBJECT
 public:
  explicit TFormHitPrGr(QWidget* parent = nullptr);
  void SetFlagL3() override;
};

}  // namespace lmw::reports
