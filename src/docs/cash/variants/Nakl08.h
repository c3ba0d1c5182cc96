#pragma once
// The return from a buyer in the plain sales invoice editor ("Накладные на
// возврат от покупателя" without the cash mode): a new return asks for the
// sold invoice, the goods list holds that invoice's lines with the sold
// quantities, returned quantities are kept negative at the sold prices;
// its print is the return document with the section demands, then the
// sold invoice as the return corrects it.
#include <functional>
#include <memory>
#include <vector>

#include "docs/invoices/Nakl07.h"
#include "docs/cash/variants/NaklRet.h"
#include "model/docs/NkElem.h"

namespace lmw {

namespace print {
class TGPrintNkl;
}

class TNakl08 : public TNakl07 {
 public:
  explicit TNakl08(const QString& componentName, TStGCollect* baza = nullptr, TStGCollect* body = nullptr);
  ~TNakl08() override;

  std::function<TDNumAnswer()> askNumber;
  std::vector<std::unique_ptr<TNkElem>> BodySale, BodyIt;

  void RedNew() override;
  void StGBazaSetData() override;
  void InBzGrid(int ACol, int ARow, const QString& text) override;
  double SoldPrice(const Baz& b) const;
  QString StGBazaAsString08(int ACol, int ARow) const;
  QString StGBazaAsString(int ACol, int ARow) const override { return StGBazaAsString08(ACol, ARow); }

  // The return document with its section demands, then PrintItToPrinter.
  void PrintToPrinter() override;
  // The sold invoice less the return, as a second job.
  void PrintItToPrinter();
  // Whether a print may refill the goods list from the source (it does
  // not: the print reads the source into BodyIt alone).
  void ReloadSource(bool intoGrid);

 private:
  void clearSource();
};

}  // namespace lmw
