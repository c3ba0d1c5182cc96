#pragma once
// List editors over the goods catalogue: the goods names of the delivery
// services (kept in DopInfKl.db) and the normative prices (NORMAL_CEN).
#include <QAction>

#include "common/ui/grids/FormEditStandart.h"
#include "goods/NamePRF.h"
#include "model/goods/BzElem.h"

namespace lmw::goods {

struct GoodsNamesDef {
  const char* cls;
  const char16_t* caption;
  const char* table;
  const char16_t* nameHeader;
  const char16_t* altHeader;
};
const std::vector<GoodsNamesDef>& GoodsNamesDefs();

class TFormEditNamePRF : public TFormEditStandart {
 public:
  explicit TFormEditNamePRF(const GoodsNamesDef& def, QWidget* parent = nullptr);

  void SetData() override;
  void SaveData() override;
  void InGrid(int acol, int arow) override;
  QString StrFind(int ind) override;
  bool TestFlagEdit(int ind) override { return Item(ind)->KeySel; }
  // F5: the catalogue name becomes the row's name.
  void MenuCopyClick();
  void MenuSortClick();
  TBzElem* Item(int i) const { return StGEdit->As<TBzElem>(i); }

  TAltNameTable MyDB;
  QAction *MenuCopy, *MenuSort;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void showCode();
};

class TFormEditNormCen : public TFormEditStandart {
 public:
  explicit TFormEditNormCen(QWidget* parent = nullptr);

  void SetData() override;
  void SaveData() override;
  void InGrid(int acol, int arow) override;
  QString StrFind(int ind) override;
  bool TestFlagEdit(int ind) override { return Item(ind)->KeySel; }
  void MenuSortClick();
  TBzElem* Item(int i) const { return StGEdit->As<TBzElem>(i); }
  QAction* MenuSort;
};

}  // namespace lmw::goods
