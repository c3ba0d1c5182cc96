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

#include "docs/kind/DocKind.h"
#include "production/recipes/FoodLines.h"
#include "store/records/RecordsDocs.h"

namespace lmw {

class StockMover;
struct NklFoodKind;
struct TAccountRec;

struct TNklFoodHeaderTexts {
  QString EditNum, MaskEditData, LabSd, LabPl, LabFlag1, LabFlag2, LabSum1, BitBtnWork;
  QColor BitBtnWorkColor;
  bool WorkGlyphOff = false;
};

// A product ordered: its code and quantity (the order window's lines).
struct TFoodOrderLine {
  double NN = 0, Kol = 0;
};

class TNklFood : public TDocKind<TNklFood, NklFoodKind> {
 public:
  explicit TNklFood(const QString& componentName, TStGCollect* baza = nullptr, TStGCollect* body = nullptr);

  Naklad_1 zn;
  TNklFoodHeaderTexts Texts;
  QStringList ErrorList;
  // "Развернутый вид": the raw material rows printed too.
  bool Expanded = false;
  QStringList PrintLines;
  int BlankIndex = 0;
  QStringList BlankText;
  int32_t FDocType = 0;
  qint64 MemoLimitBytes = 64LL * 1024 * 1024;
  static constexpr int kSqlPostAttempts = 1;

  // ---- Hooks the window installs; empty: the neutral answer ----
  std::function<void()> onZagRefresh;
  std::function<int32_t()> chooseNumber;   // Find 0
  std::function<int32_t()> chooseBuyer;    // a client code, -1: none
  std::function<int32_t()> chooseAccount;  // -1: none
  // The finished products picker: true with the code and price chosen.
  std::function<bool(double& code, double& price)> chooseFood;
  std::function<int(bool rewriteAllowed)> chooseSave;  // 1, 21, 22, 2
  std::function<void(const QStringList&)> showErrors;
  std::function<bool(int work)> askReason;
  std::function<int(bool rewriteAllowed)> saveDialog;

  // ---- Operations of the editor base ----
  void Find(uint8_t FindKod, int32_t FNum) override;
  void Print() override;
  void PrintS() override { Print(); }
  void PrintBlank() override;
  void RedNew() override;
  void Red() override;
  void ZagRefresh() override;
  void WriteFile() override;
  void Save() override;
  void Accept() override;
  void SaveClick() override;
  void WorkClick() override;
  void PlClick(bool) override;
  void SdClick() override;
  void InBzGrid(int, int, const QString&) override {}
  void GetLoadParam() override;
  void InitVideoParam() override;
  // The invoice keeps no autosave copy, and never touches the sales
  // invoice's ("nz_a.tmp", "nt_a.tmp").
  void AutoSave() override {}
  void DelTempFile() override {}
  void TestAutoSave() override {}
  bool ProvDocOn() override { return zn.f1(); }
  bool SaveDocOn() override { return zn.f2(); }
  int32_t GetDCode() override { return 9; }
  QString DocSumTextFood() const;

  // Extra rights 61 without 60: the invoices are only viewed.
  static bool ViewOnly();
  std::vector<Prihod_2> LineRows() const;
  void WriteHere();
  void WriteNextFree(int32_t start);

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

  // ---- Saving and posting ----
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
  QString PrintFilePath() const;
  QStringList BlankNames() const;

 private:
  friend class TDocKind<TNklFood, NklFoodKind>;
  friend struct NklFoodKind;
  void newHeader();
  void afterLines();
  void moveStock(StockMover& m, int kod);
  TFoodLines lines_;
};

extern template class TDocKind<TNklFood, NklFoodKind>;

}  // namespace lmw
