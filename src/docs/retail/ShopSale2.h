#pragma once
// The two other tills: variant 2 with a discount of the sale chosen from a
// list, a buyer and a look at the stored invoice; variant 3 selling by
// weight and packages (weighing barcodes) with no money taken.
#include <QStringList>

#include "docs/retail/ShopSale.h"

namespace lmw {

// The buyer chosen in the counterparty directory (view 3 below group 101,
// else 2), or -1; the organisation follows the buyer when UseOrg is on.
int32_t ShopPickBuyer(int32_t currentKod);
int32_t ShopBuyerOrg(int32_t kod);

class TShopSale2 : public TShopSale {
 public:
  QStringList SaleItems{QStringLiteral("0")};
  int SaleIndex = 0;
  QString LabKl = QStringLiteral("***");
  bool RepEnabled = true, KkmEnabled = false;

  void Open() override;
  void ClearSale() override;
  // The discount list's choice: every line repriced.
  void ComBoxSaleChange(int index);
  // The buyer button.
  void BKlClick();
  // The stored invoices' button: the editor of the settings on the last
  // sale stored here; false when refused (message 201).
  bool BVideoDocClick();
  // The discounts offered: "0" to the whole part of the highest discount,
  // at most 100.
  static QStringList SaleList(double maxSaleProc);
};

class TShopSale3 : public TShopSale {
 public:
  TShopSale3();
  QStringList SaleItems;
  int SaleIndex = 0;
  QString LabKl = QStringLiteral("***"), LabItogCount = QStringLiteral("***"), LabItogM = QStringLiteral("***"),
          LabOldInfo = QStringLiteral("***");
  // The code field after an unknown code: yellow and bold until next Enter.
  bool CodeError = false;

  bool CodeEnter(const QString& text) override;
  void SetInfo() override;
  void FiscalDoc() override;
  void SetKl() override;
  void ReturnClick() override;
  void SetSale();
  static QStringList SaleList();

 private:
  void showKl();
};

}  // namespace lmw
