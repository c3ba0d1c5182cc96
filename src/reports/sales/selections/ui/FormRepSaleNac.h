#pragma once
// The markup windows: the sales and markup report and the sales
// structure by markup band.
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/sales/selections/RepGPS.h"
#include "reports/sales/selections/RepSaleNac.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::reports {

class TFormRepSaleNac : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepSaleNac(QWidget* parent = nullptr);
  void Work() override;
  QLineEdit *EdMin = nullptr, *EdMax = nullptr, *EdNDS = nullptr;
  QCheckBox *CBoxNotNDS = nullptr, *CBoxComNDS = nullptr, *CBoxPst = nullptr, *CBoxKl = nullptr;
  QComboBox *ComBoxSort = nullptr, *ComBoxType = nullptr, *ComBoxOrg = nullptr;
  TRepSaleNacRun Rep;
};

class TFormRepGPS : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepGPS(QWidget* parent = nullptr);
  void Work() override;
  // A band edit that is no number keeps the focus and the old value.
  bool EdMinChange();
  bool EdMaxExit();
  QLineEdit *EdMin = nullptr, *EdMax = nullptr;
  QListWidget *CLBoxSelGr = nullptr, *CLBoxNotSelGr = nullptr;
  TRepGPSRun Rep;
};

void registerSaleNacWindows(shell::WindowRegistry& r);

}  // namespace lmw::reports
