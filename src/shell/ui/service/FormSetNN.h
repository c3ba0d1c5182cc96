/*
 * Declares the window that reads the counter on opening and writes it on request.
 */
#pragma once
// The goods-code counter window (a service command).
#include "common/ui/FormFundament.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace lmw::shell {

class TFormSetNN : public TFormFundament {
 public:
  explicit TFormSetNN(QWidget* parent = nullptr);
  void ButSetClick();
  void ButExitClick() { close(); }

  QLabel* Label1 = nullptr;
  QLineEdit* EdNN = nullptr;
  QPushButton* ButSet = nullptr;
  QPushButton* ButExit = nullptr;
  // The counter as last read or written; it stays 0 when the reading fails.
  int32_t OldNN = 0;
};

}  // namespace lmw::shell
