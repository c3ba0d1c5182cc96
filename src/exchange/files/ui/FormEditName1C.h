#pragma once
// TFormEditName1C: the goods' second names under which they go to the
// accounting program (table NAME_1C), one row per goods code.
#include "common/ui/grids/FormEditStandart.h"

class QAction;

namespace lmw {
class TBzElem;
}

namespace lmw::exchange {

class TFormEditName1C : public TFormEditStandart {
 public:
  explicit TFormEditName1C(QWidget* parent = nullptr);

  void SetData() override;
  void SaveData() override;
  void InGrid(int acol, int arow) override;
  QString StrFind(int ind) override;
  bool TestFlagEdit(int ind) override;
  // F5: the goods name becomes the row's export name.
  void MenuSaveNameClick();
  // Ctrl+S: by name or by code.
  void MenuSortClick();
  TBzElem* Item(int i) const;

  QAction *MenuSaveName, *MenuSort;

 private:
  void showCode();
};

}  // namespace lmw::exchange
