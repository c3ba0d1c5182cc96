#pragma once
// The cash-mode sales invoice's core: the retail header (cash switch, notes,
// payment date and delay, organisation, forwarder, storekeeper, numbers),
// the payment into the cash desk through the payment dialog or without a
// question, the blank and the fiscal receipt after an accept the click made,
// and the acceptance hooks (card sales, sales log, bonuses).
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "docs/invoices/Nakl.h"

namespace lmw {

namespace net {
class HttpClient;
}

// What the cash-mode header page shows.
struct TNaklNalTexts {
  QString MEdDataP, EdDay, EdPrim, EdPrim2, EdDopN, EdNomSF, LabTT, LabCar, LabSum, OrgPanel;
  bool CBoxNal = false;
  int32_t OrgItemCode = 101;  // code of the organisation item: org_code + 101
  int32_t CarCode = 0, NabCode = 0;
};

class TNaklNal;

// The carriers, delivery points, tobacco marks, tax XML writers and CRM the
// window calls; empty until those subsystems install them.
struct NaklNalHooks {
  std::function<QString(int32_t carrier)> carInfo;           // name and vehicle number
  std::function<QString(int32_t kod, int32_t tt)> ttInfo;    // address and KPP
  std::function<void(int32_t docNom)> tobacco;
  std::function<void(TNaklNal&, int variant, bool torg12)> taxXml;  // the tax invoice or TORG-12
  std::function<void(int32_t deal)> crmDealStatus;
  // The glass calculator on a goods item, the glass invoice (editable or not).
  std::function<void(TNaklNal&, int row)> glassCalc;
  std::function<void(TNaklNal&, bool editable)> glassInvoice;
};
NaklNalHooks& naklNalHooks();

class TNaklNal : public TNakl {
 public:
  explicit TNaklNal(const QString& componentName, TStGCollect* baza = nullptr, TStGCollect* body = nullptr);
  ~TNaklNal() override;

  TNaklNalTexts NalTexts;
  bool HeaderEnabled = false;  // the cash-mode header controls (edit mode)
  // The forwarder and storekeeper boxes: (code, name), "(нет)" first.
  std::vector<std::pair<int32_t, QString>> CarItems, NabItems;
  // The own organisations: (item code N + 101, name); "*" alone when none.
  std::vector<std::pair<int32_t, QString>> OrgItems;
  // Asked after the sum label changed.
  std::function<void()> onInfRefresh;
  // The multiplier of the cash price column.
  double CashFactor = 1.0;

  // ---- Overrides ----
  void ZagRefresh() override;
  void ButtonStatus(int Status) override;
  void InfRefresh() override;
  void InitVideoParam() override;
  void SaveClick() override;
  void WorkClick() override;
  void PlClick(bool FVideo) override;
  void SetLastDopN() override;
  void SaveDiscount(bool FlagSave) override;
  void SaveNklLog(bool FlagSave) override;
  void RunBonus(bool FlagPlus) override;
  void RunBonusSQL(bool FlagPlus) override;

  // ---- Payment ----
  void SetPlata();
  void SetPlataNotQ(int32_t ShM);
  void SButPlataClick();
  // What the invoice's client paid on it so far.
  double PaidSum() const;

  // ---- Printing ----
  void AutoPrintBlank();
  void AutoPrintCheck(bool automatic);
  void SButCheckClick();
  // The print button of the blank page; true when something was printed.
  bool ButPrintBlankClick();
  // The source file name of the blank on the page (an order may be printed
  // only with an order blank, ".zakaz.", under the card server).
  QString SourceBlank;
  // Marks the stored invoice printed (the print subsystem installs it).
  std::function<void()> setPrintFlag;
  // The register window of the model with the invoice loaded, shown
  // modally; installed by the window layer.
  std::function<void(const Naklad_1&, const TStGCollect&, bool automatic)> openReceipt;

  // ---- Goods grid ----
  // The goods grid's cell: the base's columns, column 12 the selected sum,
  // the bonus column by the bonus card or the seller's bonus.
  QString StGBazaAsStringNal(int ACol, int ARow) const;
  // "+" in the goods grid: the column it moves to, -1 for the search.
  static int PlusKeyColumn(int col);

  // ---- Header handlers ----
  void CBoxNalClick(bool checked);
  void EdPrimExit(const QString& text);
  void EdPrim2Exit(const QString& text);
  bool EdDopNExit(const QString& text);
  bool MEdDataPExit(const QString& text);
  bool EdDayExit(const QString& text);
  void ComBoxOrgChange(int32_t itemCode);
  void ComBoxCarChange(int32_t code);
  void ComBoxNabChange(int32_t code);
  // Enter in the quick search: true when a client became the buyer.
  bool EdFastFindEnter(const QString& text);
  void BNewNomSFClick();
  void SButGlassCalcClick();
  void SButMarkClick();
  // The "%" and "Д" buttons (the card server).
  void SButDiscountSaleClick(int row);
  void SButDiscountClick();
  bool CardButtonsEnabled() const;
  net::HttpClient& Http();

 private:
  // Rules after a save or accept click: the blank and the receipt when this
  // click accepted the invoice; then the sales log goes out.
  void afterClick(bool wasAccepted, bool wasWritten, bool needNotWritten);
  TAccountRec paymentBase() const;
  std::unique_ptr<net::HttpClient> http_;
  bool logPending_ = false;
};

}  // namespace lmw
