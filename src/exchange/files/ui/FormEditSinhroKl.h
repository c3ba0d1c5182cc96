#pragma once
// TFormEditSinhroKl: the client transfer table, one row per record; only
// the code here is typed into, rows are marked for deletion and dropped by
// the save.
#include "common/ui/grids/FormEditStandart.h"

class QAction;
class QMenu;

namespace lmw::exchange {

struct TDecodeKlElem;

class TFormEditSinhroKl : public TFormEditStandart {
 public:
  explicit TFormEditSinhroKl(QWidget* parent = nullptr);
  void SetData() override;
  void SaveData() override;
  void InGrid(int acol, int arow) override;
  QString StrFind(int ind) override;
  bool TestFlagEdit(int ind) override;
  void MenuDelClick();
  TDecodeKlElem* Item(int i) const;

  QMenu* PMenu;
  QAction* MenuDel;
};

}  // namespace lmw::exchange
