#pragma once
// Which operators may work with the counterparties of one client group
// while per-client rights are on.
#include "common/ui/FormFundament.h"

class QListWidget;
class QPushButton;

namespace lmw::shell {

class TFormUserRightKl : public TFormFundament {
 public:
  TFormUserRightKl(QWidget* parent, int32_t codeKl);
  void FormShow();
  void ButSaveClick();

  int32_t SelCodeKl;
  QListWidget* CheckList = nullptr;
  QPushButton* ButSave = nullptr;
  QPushButton* ButExit = nullptr;
};

}  // namespace lmw::shell
