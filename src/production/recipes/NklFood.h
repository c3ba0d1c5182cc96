#pragma once
// The outgoing invoice of finished products made by recipe: each product
// sold is expanded into the raw materials of its newest saved norm, allotted
// batch by batch from the goods list of the issuing account; posting writes
// off the raw materials only. The core holds the invoice, its numbering and
// saving through the recipe invoices' storage seam, the checks, the posting
// through the one stock mover, the cash payment and both printed views; the
// window wraps it and tests drive it directly.
#include <QColor>
#include <QStringList>
#include <functional>

#include "docs/kind/DocAct.h"
#include "production/recipes/FoodLines.h"
#include "store/records/RecordsDocs.h"

namespace lmw {

class StockMover;
struct NklFoodKind;
struct TAccountRec;

struct TNklFoodHeaderTexts : TActHeaderTexts {};

// A product ordered: its code and quantity (the order window's lines).
struct TFoodOrderLine {
  double NN = 0, Kol = 0;
};

class TNklFood : public TDocAct<TNklFood, NklFoodKind> {
 public:
  explicit TNklFood(const QString& componentName, TStGCollect* baza = nullptr, TStGCollect* body = nullptr);

  Naklad_1 zn;
  TNklFoodHeaderTexts Texts;
  // "Развернутый вид": the raw material rows printed too.
  bool Expanded = false;
  QStringList PrintLines;
  static constexpr int kSqlPostAttempts = 1;

  std::function<int32_t()> chooseBuyer;  // a client code, -1: none
  // The finished products picker: true with the code and price chosen.
  std::function<bool(double& code, double& price)> chooseFood;

  // ---- Operations of the editor base the invoice does its own way ----
  // It keeps no autosave copy, and never touches the sales invoice's
  // ("nz_a.tmp", "nt_a.tmp"); its goods list is not typed into.
  void AutoSave() override {}
  void DelTempFile() override {}
  void TestAutoSave() override {}
  void InBzGrid(int, int, const QString&) override {}
  void InitVideoParam() override;
  void RedNew() override;
  void Red() override;
  void GetLoadParam() override;
  // The header: its texts, the buyer (PlClick) and the issuing account.
  void ZagRefresh() override;
  void PlClick(bool) override;
  void SdClick() override;
  QString DocSumTextFood() const;

  // Extra rights 61 without 60: the invoices are only viewed.
  static bool ViewOnly();

  // ---- Lines ----
  bool AddFood(double Code, double Cen, double Kol);
  void DeleteFood(int32_t NN);
  void RefBaza();
  // A value typed into the line grid: column 2 the quantity, 3 the price
  // (product lines only); false when the text is no number (BeepError).
  bool InBodyGrid(int ACol, int ARow, const QString& text);
  double SumFood() const;
  double GetCenFood(double Code) const;
  // "Добавить": the picker's product at its list price, quantity 1.
  bool MenuInsClick();
  // "Удалить": the selected line's product.
  void MenuDelClick(int row);
  // Fills a new invoice from a buyer's order; the caller made it new.
  void SetZakaz(int32_t CodePl, const std::vector<TFoodOrderLine>& ZL);
  // The header page left: the goods list of the issuing account.
  void ZagSheetExit();
  // Whether a cell of the line grid may be typed into.
  bool BodyCellEditable(int ACol, int ARow) const;

  // ---- Saving and posting: the cash payment follows ----
  void Accept() override;
  void Sklad(int kod);
  bool ControlCen();
  bool ControlDoc(int kod);
  void BzAccept(int kod);
  void NewPosBz(const Prihod_2& tpz);
  void AcceptBalans();
  void UnAcceptBalans();
  void ControlPolit() {}
  TAccountRec PaymentRecord() const;

  // ---- Grids ----
  QString StGBodyAsString(int ACol, int ARow) const;
  QColor StGBodyAsColor(int ARow) const;

  // ---- Print ----
  void Print() override;
  void PrintBlank() override;
  QString PrintFilePath() const;
  QStringList BlankNames() const;

 private:
  friend class TDocKind<TNklFood, NklFoodKind>;
  friend class TDocAct<TNklFood, NklFoodKind>;
  friend struct NklFoodKind;
  void newHeader();
  void afterLines();
  void moveStock(StockMover& m, int kod);
  TFoodLines lines_;
};

extern template class TDocKind<TNklFood, NklFoodKind>;
extern template class TDocAct<TNklFood, NklFoodKind>;

}  // namespace lmw
