#pragma once
// The windows of the sales structure by goods and of the structure of
// transfers by goods.
#include <QMap>
#include <memory>

#include "reports/framework/ui/FormRepStandart.h"
#include "reports/sales/hits/HitSale.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QLabel;
class QPushButton;
class QRadioButton;
class QAction;

namespace lmw::chart {
class ChartWidget;
}

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::reports {

class TFormHitSale : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormHitSale(QWidget* parent = nullptr, std::unique_ptr<THitSale> rep = nullptr);
  void Work() override;
  void SetFlagL3() override;
  // The check boxes by object name.
  QCheckBox* box(const char* name) const { return boxes_.value(QString::fromLatin1(name)); }

  QRadioButton* RGCode[5] = {};
  QLineEdit *EdKolPos = nullptr, *EdName = nullptr, *EdNameNot = nullptr, *EdSek = nullptr;
  QListWidget *CLBoxGr = nullptr, *CLBoxNotGr = nullptr;
  // The supplier to keep and the client to exclude, chosen in the directory.
  void ButSelKlClick();
  void ButSelKl2Click();
  void CBoxSelKl2Click();
  // The grid's rating items.
  void MenuSaveRatingClick();
  void MenuDelRatingClick();
  QAction *MenuSaveRating = nullptr, *MenuDelRating = nullptr;
  chart::ChartWidget* ChartHit = nullptr;
  QPushButton *ButSelKl = nullptr, *ButSelKl2 = nullptr;
  QLabel *LabSelKl = nullptr, *LabSelKl2 = nullptr;
  QComboBox *ComBoxTOnly = nullptr, *ComBoxNab = nullptr, *ComBoxMg = nullptr, *ComBoxOrg = nullptr;
  std::unique_ptr<THitSale> Rep;

 protected:
  // The conditions into the run's record.
  virtual void take();
  QMap<QString, QCheckBox*> boxes_;
};

class TFormHitSalePr : public TFormHitSale {
  Q_OBJECT
 public:
  explicit TFormHitSalePr(QWidget* parent = nullptr);
  void SetFlagL3() override;
  QCheckBox* CBoxNotNDS = nullptr;

 protected:
  void take() override;
};

class TFormHitMove : public TFormHitSale {
  Q_OBJECT
 public:
  explicit TFormHitMove(QWidget* parent = nullptr);
  void SetFlagL3() override;
  QCheckBox* CBoxUseShP = nullptr;
  QLineEdit* EdH2 = nullptr;

 protected:
  void take() override;
};

void registerSalesWindows(shell::WindowRegistry& r);

}  // namespace lmw::reports
