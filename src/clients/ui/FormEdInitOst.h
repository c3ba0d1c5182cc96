#pragma once
// "Редактирование начального долга клиентов": the opening balances of one
// organisation (SelOrgCode, 1000 for the total) as one grid of accounts,
// groups and their clients; debts and advances typed in their columns.
#include "common/ui/grids/FormEditStandart.h"

namespace lmw {

class TInitOstElem;

class TFormEdInitOst : public TFormEditStandart {
  Q_OBJECT
  Q_PROPERTY(int SelOrgCode MEMBER SelOrgCode)
 public:
  explicit TFormEdInitOst(QWidget* parent = nullptr);
  int SelOrgCode = 1000;

  void SetData() override;
  void SaveData() override;
  void InGrid(int acol, int arow) override;
  QString StrFind(int ind) override;
  void ReadInitOst();
  TInitOstElem* Item(int i) const;
  // Reloads, as each showing does.
  void FormShowOwn();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  bool shown_ = false;
};

}  // namespace lmw
