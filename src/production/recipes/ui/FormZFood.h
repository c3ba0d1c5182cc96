#pragma once
// "Заказ": the standing orders of finished products by buyer, the
// feasibility report "Оценка выполнимости заказа" and the filling of an
// invoice by recipe. One workstation at a time keeps the window open.
#include <QPointer>

#include "common/ui/FormFundament.h"
#include "production/recipes/ZFood.h"

class QAction;
class QMenu;
class QPushButton;

namespace lmw {

class TStGGrid;
class TFormListBz3;
class TFormNklFood;

class TFormZFRep : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormZFRep(const std::vector<TElemZR>& rows, QWidget* parent = nullptr);
  TStGGrid* StGRep = nullptr;
  QPushButton *ButOk = nullptr, *ButPrint = nullptr;
  std::vector<TElemZR> Rows;
  // "Печать": "fdrep-FormZFRep.txt" in the temporary folder, then printed.
  QString ButPrintClick();
};

class TFormZFood : public TFormFundament {
  Q_OBJECT
 public:
  // lockHandle: the window lock taken by the caller, released on closing.
  explicit TFormZFood(int lockHandle, QWidget* parent = nullptr);
  ~TFormZFood() override;
  TZFood Core;
  TStGGrid* StGZakaz = nullptr;
  QMenu* PMenu = nullptr;
  QAction *MenuInsKl = nullptr, *MenuInsTov = nullptr, *MenuTest = nullptr, *MenuTestAll = nullptr,
          *MenuSetNk = nullptr, *MenuClearKl = nullptr, *MenuClearTov = nullptr, *MenuClearAll = nullptr,
          *MenuDelKl = nullptr, *MenuDelTov = nullptr;
  // Shows the report before it is freed (tests look at it there).
  std::function<void(TFormZFRep&)> onReport;

  void InsTov();
  void InsKl();
  void TestZakaz(int32_t codeKl);
  // The invoice by recipe filled with the current column's buyer's order;
  // null when there is nothing to fill.
  TFormNklFood* FillNkl();
  void RefreshGrid();
  TFormListBz3& FormLFood();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  QPointer<TFormListBz3> picker_;
  int lock_ = -1;
  bool saved_ = false;
};

// The lock of the order window ("Блокировка" for a second workstation).
QString ZFoodLockName();

}  // namespace lmw
