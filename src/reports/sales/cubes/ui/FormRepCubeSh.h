#pragma once
// The window of the sales structure by accounting accounts.
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/sales/cubes/CubeSh.h"

class QCheckBox;
class QLineEdit;
class QListWidget;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::reports {

class TFormRepCubeSh : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepCubeSh(QWidget* parent = nullptr);
  ~TFormRepCubeSh() override;
  void Work() override;
  void ButtonWorkClickSh();

  QLineEdit* EdName = nullptr;
  QCheckBox *CBoxName = nullptr, *CBoxSumZ = nullptr, *CBoxSumR = nullptr, *CBoxSumU = nullptr, *CBoxDat = nullptr,
            *CBoxSN = nullptr;
  QListWidget* CLBoxSh = nullptr;
  TRepCubeSh Rep;
};

// The structure by accounts and the structural dynamics under their class names.
void registerSalesCubeWindows(shell::WindowRegistry& r);

}  // namespace lmw::reports
