#pragma once
// The shop till's rules without a window: the goods list of the shop
// account, the sale being built (codes, quantities, return mode, the general
// discount), the checkout that stores the sale as an accepted invoice of the
// retail buyer with its stock write-off and cash payment, and the trace of
// the storing steps. The screens (docs/retail/ui) wrap it; tests drive it.
#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"

namespace lmw {

class TStGCollect;
class TBzElem;
class TNkElem;

// The input modes of the screen.
enum ShopStatus { ShopCode = 1, ShopMoney = 2, ShopBusy = 4, ShopCount = 8 };

// The goods list rule: every card with stock on the account, then for each
// code without such a card the one without stock that sorts last by
// (flag_price, dat_lp, Nom). Items are moved, none copied.
void UnicBazaItems(std::vector<std::unique_ptr<TBzElem>>& items);
// The same choice over the keys alone: the indices kept, in list order.
struct UnicBazaKey {
  double model, kl;
  bool flagPrice;
  int32_t datLp, nom;
};
std::vector<int> UnicBazaOrder(const std::vector<UnicBazaKey>& keys);
// The shop's goods list from the data folder's files: every card (record 0
// is the file's head) with its first stock quantity on account h in kl and
// its second in h, chosen and ordered by UnicBazaOrder; progress (position,
// count) now and then.
std::vector<std::unique_ptr<TBzElem>> LoadShopGoodsFile(int32_t h, const std::function<void(int, int)>& progress);

class TShopSale {
 public:
  TShopSale();
  virtual ~TShopSale();
  TShopSale(const TShopSale&) = delete;
  TShopSale& operator=(const TShopSale&) = delete;

  // ---- State ----
  int Status = ShopCode;
  bool FlagSale = false;
  Naklad_1 zn;
  int32_t OldDocNom = 0;
  bool FReturn = false;
  double Sale = 0;
  QString StFind;
  int ItCount = 0;
  // The money field's text, kept by the window.
  QString MoneyText;
  // The selected line of the grid, -1 for none.
  int SelRow = -1;
  // Labels.
  QString LabSum, LabRet = QStringLiteral("*****"), LabMode, LabItogInfo, LabSale;
  // A checkout whose sale was stored but whose payment did not follow
  // (the program stopped in between): the screen shows that sale again and
  // the next checkout only pays it.
  bool Unfinished = false;

  TStGCollect& StGBody() { return *body_; }
  TStGCollect& StGBaza() { return *baza_; }
  TNkElem* Line(int i) const;
  TBzElem* Goods(int i) const;

  // The window: asked after the mode changed (focus, fields emptied,
  // colours) and after the lines changed.
  std::function<void()> onStatus;
  std::function<void()> onBody;
  // The progress window of the goods list load: position pos of maxPos
  // within stage pos2 of maxPos2, then its end (on every way out).
  std::function<void(int pos, int maxPos, int pos2, int maxPos2)> onProgress;
  std::function<void()> onProgressEnd;
  // The fiscal receipt of the sale on the workstation's register, paid in
  // cash `money`; true when the register closed it. Installed by the
  // window; a checkout with the register switched on and none installed
  // stores nothing.
  std::function<bool(double money)> printReceipt;
  // The receipt of the sale on screen was printed but the sale is not
  // stored yet: the next checkout stores it without a second receipt.
  bool ReceiptPrinted = false;

  // ---- Screen operations ----
  // Opening: new sale, goods list, return mode off, trace, general discount.
  virtual void Open();
  void SetStatus(int NewStatus);
  void NewDoc();
  void ClearBody();
  void LoadBaza();
  void ReLoadBaza();
  void UnicBaza();
  // Enter in the code field; false when no goods carries the code.
  virtual bool CodeEnter(const QString& text);
  // Enter in the quantity field; false for a refused quantity.
  bool CountEnter(const QString& text);
  virtual void FiscalDoc();
  // The gift button; the question is asked through the message procedure.
  void Gift();
  virtual void SetInfo();
  virtual void SetKl() {}
  virtual void ClearSale() {}
  // The return-mode button.
  virtual void ReturnClick();
  // Whether the sale on screen may be dropped (clear and return buttons):
  // a sale whose receipt was printed but which is not stored yet only when
  // the cashier confirms it.
  bool MayDropSale();
  // Whether the till may close: a sale on screen that is not stored is
  // dropped only when the cashier says so.
  bool MayClose();
  // The plain receipt of the first `count` lines.
  void PrintC(int count, double money);

  // ---- Storing and paying ----
  int32_t LastNom();
  void OptiFind(int32_t Num, int32_t& Pos);
  void SaveDoc();
  void SetPlata();
  void SetPlataNotQ();
  double Summa_cen() const;
  double Summa_sum() const;
  double Summa_cz() const;
  double Summa_czg() const;
  // True when the last SaveDoc stored the sale.
  bool Stored() const { return stored_; }
  // What the invoice's buyer paid on it so far (money journal).
  double PaidSum();

  // ---- Trace "fp.txt" ----
  void OpenTrace();
  void CloseTrace();
  void Trace(const QString& label);
  static QString TracePath();

  // The marker of a stored sale that was not paid yet, kept per workstation
  // in the temporary folder.
  static QString UnfinishedPath();

 protected:
  // A line from a goods card at a price.
  void addLine(const TBzElem& b, double kol, double price);
  int findLine(const QString& name6) const;
  // The line of these goods: by its barcode, or by its code where the card
  // has no barcode (lines of two cards without one stay apart).
  int findLineOf(const TBzElem& b) const;
  // The goods of the typed text: the first card whose barcode or article
  // is the text; where none is, the first whose goods code is the text's
  // whole number. -1 for an empty text.
  int findGoods(const QString& typed) const;
  // Stores the sale under the write lock; withPayment adds the cash
  // payment of the whole sum to the same journal.
  void Save(bool withPayment);
  void markUnfinished(bool on);
  bool restoreUnfinished();
  TAccountRec paymentRecord(double sum) const;
  std::vector<Prihod_2> rows() const;

 private:
  std::unique_ptr<TStGCollect> body_, baza_;
  QFile trace_;
  bool stored_ = false;
};

// The till's step hook for the tests that stop a process inside a checkout:
// "save" before the sale is stored, "stored" after, "paid" after the
// payment.
void setShopCheckoutHook(std::function<void(const char* step)> hook);

}  // namespace lmw
