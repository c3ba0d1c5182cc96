#pragma once
// The universal sales report: goods groups, the manager, a name text and
// the chain assortment list's zero positions; the printed view and the table.
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/sales/selections/RepSaleUn.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::reports {

class TFormRepSaleUn : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepSaleUn(QWidget* parent = nullptr);
  void Work() override;
  TRepSaleUn Rep;
  QListWidget* CLBoxGr = nullptr;
  QComboBox* ComBoxMg = nullptr;
  QCheckBox *CBoxNameOnly = nullptr, *CBoxZeroPos = nullptr;
  QLineEdit* EdName = nullptr;
};

void registerRepSaleUnWindows(shell::WindowRegistry& r);

}  // namespace lmw::reports
