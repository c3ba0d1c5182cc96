#pragma once
// The goods list editor: the information window with adding, editing,
// copying and marking for deletion; the marked goods are deleted when it
// closes. The matrix variant shows the minimal stock and the price and puts
// goods into the assortment matrix with Ctrl+click.
#include <functional>

#include "goods/ui/stock/InfoTForm.h"

namespace lmw::goods {

class TFormAddT : public TFormInfoT {
  Q_OBJECT
 public:
  explicit TFormAddT(QWidget* parent = nullptr, bool matrix = false);

  void ButAddClick();
  void ButEditClick();
  void ButCopyClick();
  void ButDelClick();
  void MenuDelClick();
  void MenuDelPstClick();

  QPushButton *ButAdd, *ButEdit, *ButCopy, *ButDel;
  QAction *MenuIns, *MenuEdit, *MenuCopy, *MenuDel, *MenuDelPst;

  // The counterparty choice of "all goods of a supplier" (the supplier's
  // code, 0 when none was chosen); installed by the counterparty windows.
  static std::function<int(QWidget* owner, int defaultSupplier)>& ChooseSupplier();

 protected:
  void closeEvent(QCloseEvent* e) override;
  // Inserts a new item and appends it to the store unless the list already
  // holds the same goods.
  void InsertNew(TBzElem e);
  bool GroupRow();
};

class TFormTovMat : public TFormAddT {
  Q_OBJECT
 public:
  explicit TFormTovMat(QWidget* parent = nullptr);
  // Ctrl+click on a row: the matrix mark flips and is stored.
  void FlipMatrix();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
};

}  // namespace lmw::goods
