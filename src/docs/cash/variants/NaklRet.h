#pragma once
// Returns from buyers in the cash-mode invoice: a new return asks for the
// sales invoice being returned, the goods list holds exactly that invoice's
// lines with the sold quantities, the returned quantities are kept negative
// at the prices they were sold at, and the header keeps the source number
// in dop_na. Saving and posting are the cash-mode invoice's.
#include <functional>
#include <memory>
#include <vector>

#include "docs/cash/NaklNal.h"
#include "docs/invoices/InvoiceStorageParts.h"
#include "model/docs/NkElem.h"

namespace lmw {

// The number of the returned invoice typed in "Номер расходной накладной":
// the answer (-1 when the text is no number) and whether the dialog closed
// with "Записать".
struct TDNumAnswer {
  int32_t Nom = -1;
  bool Ok = false;
};
// The answer of a text as the dialog gives it; under Kamvel the blanks are
// removed, the list stored in tab_ksf and its row number answered.
int32_t DNumAnswerOf(QString& text);

// Invoice nom by the storage mode (the database in SQL mode); the record
// and its file side are the invoice storage's (InvoiceStorageParts.h).
TReturnSource ReadReturnSource(int32_t nom);
// Every invoice of the list stored under listNom in tab_ksf (numbers
// separated by ";"), read from the file store.
TReturnSource ReadReturnSourceList(int32_t listNom);

// The price of the first sold line of the goods; the accounting price when
// the source has no such line.
double SoldPriceIn(const std::vector<std::unique_ptr<TNkElem>>& sale, const Baz& b);

class TNaklNalRet : public TNaklNal {
 public:
  explicit TNaklNalRet(const QString& componentName, TStGCollect* baza = nullptr, TStGCollect* body = nullptr);
  ~TNaklNalRet() override;

  // The dialog; empty (tests, no window layer): no number.
  std::function<TDNumAnswer()> askNumber;
  // Copies of the source invoice's lines: the price look-up and the
  // corrected invoice.
  std::vector<std::unique_ptr<TNkElem>> BodySale, BodyIt;
  bool MPBoxGray = false;  // "Выбор кол-ва в МП" in its third state

  void RedNew() override;
  void StGBazaSetData() override;
  void InBzGrid(int ACol, int ARow, const QString& text) override;
  void PlClick(bool FVideo) override;
  // The price the goods were sold at; the accounting price when the
  // source has no such line.
  double SoldPrice(const Baz& b) const;
  // The goods grid's cells: the sold lines with the source number, the
  // returned quantity and price.
  QString StGBazaAsStringRet(int ACol, int ARow) const;

 private:
  void clearSource();
  void addSourceLine(const Prihod_2& line, const Naklad_1& head);
  void takeHeader(const Naklad_1& src);
};

}  // namespace lmw
