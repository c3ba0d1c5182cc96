#pragma once
// The window of the brewery's sales and stock statement: the turnover
// sheet's window with the brewery's goods-group list (ticked as the
// brewery's sales report saved it, read anew on every showing), the goods
// tree that also offers single goods, and the grid page in place of the
// print page.
#include "reports/stock/ui/moves/FormRepObVedom.h"

class QLabel;
class QListWidget;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::maker {

class TRepSaleViro02;

class TFormRepSaleViro02 : public reports::TFormRepObVedom {
  Q_OBJECT
 public:
  explicit TFormRepSaleViro02(QWidget* parent = nullptr);

  QListWidget* CLBoxSelGr = nullptr;
  QLabel* Label4 = nullptr;

  TRepSaleViro02& Viro();
  void Work() override;
  void SetFlagL3() override;
  // The group ticks of the brewery's settings file.
  void LoadRepParam();

 protected:
  void take() override;
  void showEvent(QShowEvent* e) override;
};

// Registers the statement's window under its class name.
void registerRepSaleViro02(shell::WindowRegistry& r);

}  // namespace lmw::maker
