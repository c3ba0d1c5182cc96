/*
 * Declares a standard report window extended with its own condition controls and the run object
 * Rep, with Work overridden to start this report.
 */
#pragma once
// The sales and markup report window.
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/sales/RepSaleNac.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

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
  // Held by value, so the run object lives exactly as long as the window.
  TRepSaleNacRun Rep;
};

void registerSaleNacWindows(shell::WindowRegistry& r);

}  // namespace lmw::reports
