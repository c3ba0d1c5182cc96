#pragma once
// The client lists: the black list (no goods and no payments), the white
// list (passes the block on old debts), the markups on purchase prices and
// the payment deferrals, each a file of TSale records sorted by name.
#include "docs/retail/ui/SaleEditors.h"

namespace lmw {

class TFormEdBlackList : public TFormSaleClients {
 public:
  explicit TFormEdBlackList(QWidget* parent = nullptr);
  void InGrid(int, int) override {}  // no cell is edited

 protected:
  struct Unfinished {};
  TFormEdBlackList(QWidget* parent, Unfinished);
  const StoreFile& ListFile() const override { return fileTable().fbl; }
  void Finish(const QString& objectName, const QString& caption);
};

class TFormEdWhiteList : public TFormEdBlackList {
 public:
  explicit TFormEdWhiteList(QWidget* parent = nullptr);

 protected:
  const StoreFile& ListFile() const override { return fileTable().fwl; }
};

// "Наценки на закупочную цену для клиентов": percent in column 3.
class TFormEditNac : public TFormEditSale {
 public:
  explicit TFormEditNac(QWidget* parent = nullptr);

 protected:
  const StoreFile& ListFile() const override { return fileTable().fnackl; }
  QString ValueTitle() const override { return QStringLiteral("  Наценка(%)"); }
};

// "Отсрочка оплаты для клиентов": days in column 3, shown without decimals.
class TFormEditKred : public TFormEditSale {
 public:
  explicit TFormEditKred(QWidget* parent = nullptr);

 protected:
  const StoreFile& ListFile() const override { return fileTable().fkredkl; }
  QString ValueTitle() const override { return QStringLiteral("  Отсрочка(дней)"); }
  QString ValueText(double v) const override;
};

}  // namespace lmw
