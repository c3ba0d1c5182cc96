#pragma once
// The notice board window.
#include "base/dates/DateTime.h"
#include "common/ui/FormFundament.h"

class QPushButton;
class QPlainTextEdit;
class QTextEdit;

namespace lmw::shell {

class TFormInfoDesk : public TFormFundament {
  Q_OBJECT
  Q_PROPERTY(bool FlagAuto MEMBER FlagAuto)
 public:
  explicit TFormInfoDesk(QWidget* parent = nullptr);
  void LoadMes();
  void AddMes();
  void ButAddClick() { AddMes(); }
  void ButExitClick() { close(); }

  QTextEdit* REdit = nullptr;
  QPlainTextEdit* MemoNew = nullptr;
  QPushButton* ButAdd = nullptr;
  QPushButton* ButExit = nullptr;
  QString FInfoMes;
  TDateTime LastDat = 0;
  bool FlagAuto = false;

 protected:
  void showEvent(QShowEvent* e) override;
};

}  // namespace lmw::shell
