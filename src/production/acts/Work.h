#pragma once
// The acceptance and handover act: a finished product handed over from one
// accounting account ("Сдал", hi) to another ("Получил", hp), made from raw
// materials that leave the handing account. The core holds the act, its
// numbering and saving through the acts' storage seam, the checks, the
// posting through the one stock mover, the raw-material choice in the goods
// list (by hand or by a production norm), and the text view; the window
// wraps it and tests drive it directly.
#include <QColor>
#include <QStringList>
#include <functional>

#include "docs/kind/DocAct.h"
#include "store/records/RecordsDocs.h"

namespace lmw {

class StockMover;
struct WorkKind;

struct TWorkHeaderTexts : TActHeaderTexts {
  QString EdKolProd, EdCenProd, LabProd;
};

// A norm chosen in the picker: its number and header record, -1 when none.
struct TNormChoice {
  int32_t nom = -1, pos = -1;
};

class TWork : public TDocAct<TWork, WorkKind> {
 public:
  explicit TWork(const QString& componentName, TStGCollect* baza = nullptr, TStGCollect* body = nullptr);

  Work_1 zw;
  TWorkHeaderTexts Texts;
  // The goods page's "Ввод по норме расхода": quantities per unit of product.
  bool InputByNorm = false;
  // The text view's switches: "Цены" and "Норма выхода гот.прод.".
  bool PrintRC = true, PrintNorm2 = false;
  QStringList PrintLines;  // the text view as last built

  // The goods picker: true with the card chosen in goodsChoice().
  std::function<bool()> chooseProduct;
  // The norm picker for a product (code, name) and the coefficient dialog
  // (true when it ended with "Продолжить", the value in k).
  std::function<TNormChoice(double nn, const QString& name)> pickNorm;
  std::function<bool(double& k)> askCoefficient;

  // ---- Operations of the editor base the act does its own way ----
  void InitVideoParam() override;
  void RedNew() override;
  void Red() override;
  void GetLoadParam() override;
  // An operator with the view right (45) but not the full one (5).
  static bool ViewOnly();
  Prihod_2 Product() const { return zw.tl(); }
  void SetProduct(const Prihod_2& t) { zw.setTl(t); }

  // ---- Header: its texts, the two accounts, the product ----
  void ZagRefresh() override;
  void PlClick(bool) override;
  void SdClick() override;
  bool EditNumExit(const QString& text);
  void MaskEditDataExit(const QString& text);
  bool EditKursExit(const QString& text);
  bool EditProcExit(const QString& text);
  bool EdKolProdExit(const QString& text);
  bool EdCenProdExit(const QString& text);
  // True unless the product is taken in at a price of 0 and the operator
  // declines it.
  bool ZeroPriceConfirmed() const;
  // "Сданная продукция": the product takes the chosen card's goods data.
  void BitBtnProdClick();
  // The product's goods card ("..."); true when it was accepted.
  bool SBEditClick();
  // The header page left: the goods list of the handing account.
  void ZagSheetExit();
  // The product's cost from the lines.
  void ProductCost();

  // ---- Saving and posting: the product's cost taken first, a product
  //      at no price confirmed ----
  void Save() override;
  void SaveClick() override;
  void WorkClick() override;
  void Sklad(int kod);
  bool ControlCen();
  bool ControlDoc(int kod);
  void BzAccept(int kod);
  void NewPosBz(const Prihod_2& line, int priceKind);
  void ControlPolit() {}

  // ---- The goods list: raw materials ----
  void InBzGrid(int ACol, int ARow, const QString& text) override;
  void BazaSheetExit();
  void BodySheetExit();
  bool MenuSelectAllClick();
  void MenuSelectStClick(int row);
  void MenuSaleAllClick();
  void MenuSaleOnlyClick(int row);
  void MenuSetNormClick();
  void SetNorm(int32_t nom, int32_t pos);

  // ---- Grids ----
  QString StGBazaAsString(int ACol, int ARow) const;
  QString StGBodyAsString(int ACol, int ARow) const;
  QString BazaInfoLine(int row) const;
  // The column a selection lands on (containers hidden), -1 to refuse.
  int StGBazaSelectCell(int want) const;
  bool StGBodySelectCell(int col) const;

  // ---- Print ----
  void Print() override;
  void PrintBlank() override;
  QString PrintFilePath() const;
  QStringList BlankNames() const;

 private:
  friend class TDocKind<TWork, WorkKind>;
  friend class TDocAct<TWork, WorkKind>;
  friend struct WorkKind;
  void newHeader(const QString& productName);
  QString shortDate() const;
  // The product onto hp and the raw materials off hi (kod 1), or back.
  void moveStock(StockMover& m, int kod);
  void applySale(bool all, int row);
};

extern template class TDocKind<TWork, WorkKind>;
extern template class TDocAct<TWork, WorkKind>;

// The empty product line of a new act.
Prihod_2 EmptyProductLine(const QString& name);

}  // namespace lmw
