#pragma once
// "Автоматическая рассылка отчетов поставщикам": the suppliers who get their
// stock report by mail, edited as a list (only the address is typed in),
// and the mailing itself, by the button or unattended by the start key.
#include "common/ui/grids/FormEditStandart.h"

class QAction;
class QMenu;

namespace lmw {
class TRecPstMailElem;
}

namespace lmw::orders {

class TFormSendPst : public TFormEditStandart {
  Q_OBJECT
  Q_PROPERTY(bool FlagAuto MEMBER FlagAutoRep)
  Q_PROPERTY(int JobExitCode READ jobExitCode)

 public:
  explicit TFormSendPst(QWidget* parent = nullptr);
  void SetData() override;
  void SaveData() override;
  void InGrid(int acol, int arow) override;
  QString StrFind(int ind) override;
  bool TestFlagEdit(int ind) override;
  bool IsEdit() override { return !FlagAutoRep; }

  // The whole mailing: the hidden report writes one file per supplier of
  // the rows not marked, then each goes out.
  Q_INVOKABLE void SendAll();
  void AddClient(int32_t code);
  void ToggleDelete();
  TRecPstMailElem* Item(int i) const;
  int jobExitCode() const { return exitCode_; }

  bool FlagAutoRep = false;
  QMenu* PMenu = nullptr;
  QAction *MenuAdd = nullptr, *MenuDel = nullptr, *MenuDelAll = nullptr;
  QPushButton* ButSend = nullptr;
  // The operator's choice in the client directory (a code, -1 for none).
  std::function<int32_t()> chooseClient;

 private:
  void sortRows();
  int exitCode_ = 0;
};

}  // namespace lmw::orders
