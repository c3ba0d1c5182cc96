/*
 * Declares a report window that owns its report object, and a thinner one that derives from it and
 * hands up a different report. A run enters at Work, which has take move the control states into
 * the report before it calculates.
 */
#pragma once
// The windows of the sales dynamics and of the purchase dynamics.
#include <memory>

#include "reports/framework/ui/FormRepStandart.h"
#include "reports/sales/dynamics/DinamSale.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace lmw::chart {
class ChartWidget;
}

namespace lmw::reports {

class TFormDinamSale : public TFormRepStandart {
  Q_OBJECT
 public:
  // name: the window's component name, under which its options are kept.
  explicit TFormDinamSale(QWidget* parent = nullptr, std::unique_ptr<TDinamSale> rep = nullptr,
                          const QString& name = QStringLiteral("FormDinamSale"));
  void Work() override;
  void SetFlagL3() override;
  void ButSelKlClick();
  void ButSelKl2Click();
  void CBoxSelKl2Click();
  void ButtonWork2Click();

  // The widgets belong to their Qt parents, so these raw pointers need no delete.
  QComboBox* CBoxInt = nullptr;
  QWidget* SheetDop = nullptr;
  QCheckBox *CBoxSelGT = nullptr, *CBoxNotGT = nullptr, *CBoxSelKl = nullptr, *CBoxTypeOnly = nullptr,
            *CBoxNameOnly = nullptr, *CBoxNameNot = nullptr, *CBoxSelKl2 = nullptr;
  QListWidget *CLBoxGr = nullptr, *CLBoxNotGr = nullptr;
  QPushButton *ButSelKl = nullptr, *ButSelKl2 = nullptr, *ButtonWork2 = nullptr;
  QLabel *LabSelKl = nullptr, *LabSelKl2 = nullptr, *Label7 = nullptr;
  QComboBox *ComBoxTOnly = nullptr, *ComBoxMg = nullptr;
  QLineEdit* EdName = nullptr;
  chart::ChartWidget* ChartDinam = nullptr;
  QAction *MenuGist = nullptr, *MenuLine = nullptr, *MenuHi = nullptr;
  // Set once in the constructor, with a default report when none is passed. The chart page is
  // built on this object's model, so do not replace the object later.
  std::unique_ptr<TDinamSale> Rep;

 protected:
  void take();
};

class TFormDinamPk : public TFormDinamSale {
  Q_OBJECT
 public:
  explicit TFormDinamPk(QWidget* parent = nullptr);
  void SetFlagL3() override;
};

}  // namespace lmw::reports
