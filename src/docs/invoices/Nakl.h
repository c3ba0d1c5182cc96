#pragma once
// The sales invoice editor's core: the header in the editor, finding and
// numbering invoices in both storage modes, the counters of extra numbers,
// new and edited invoices, the header texts, line entry from the goods list,
// the goods list and lines kept in step, the autosave copy, the client's
// purchase history and the invoice's answers to the editor base.
#include <array>
#include <map>
#include <memory>
#include <set>

#include "base/dates/DateTime.h"
#include "docs/kind/DocKind.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "model/docs/NkElem.h"
#include "model/docs/TrustElem.h"
#include "model/docs/ZagNkl.h"
#include "store/records/RecordsMoney.h"

namespace lmw {

struct TNklKind;
class TDataModSQLite;
class TNaklPrint;
class TNaklExport;
struct TAccountRec;
class CheckedStock;

// The discount lookups of the cash subsystem the price rules ask (client
// discount and markup files, system and accumulative scales, goods discount
// file, client groups). An empty lookup answers no discount.
struct TSaleLookups {
  std::function<double(int32_t kod)> GetSaleKl, GetNacKl;
  std::function<double(double sum)> GetSysSaleProc;
  std::function<double(int32_t kod, int32_t h, double sum)> GetAccumSaleKl;
  std::function<double(double nn, double lineSum)> GetTovSale;
  std::function<bool(double nn)> TestTovSale;
  std::function<int32_t(int32_t kod)> GrupKl;
  // The black and white lists of clients.
  std::function<bool(int32_t kod)> IsKlInBlackList, IsKlInWhiteList;
  // The general discount percent (read anew) and a client's payment
  // deferral in days.
  std::function<double()> LoadSetSale;
  std::function<int32_t(int32_t kod)> GetKredDaysKl;
};
TSaleLookups& saleLookups();

// What the header page shows.
struct TNaklHeaderTexts : TDocHeaderLabels {
  QString Ed1001;
  bool CBox1001 = false;
  QString LabFlag3, LabFlag4;
  QString LabSum4, LabSum5;
  QColor BitBtnRezColor;
};

// The check boxes of the header and goods pages the rules read.
struct TNaklChecks {
  bool Return = false, Org = false, Zakaz = false, SelPrc = false, One1001 = false, Ost = false, Box = false;
  int MP = 0;        // 0 off, 1 packages, 2 second packages (grey)
  bool IHC = false;  // "Постоянная информация о предыдущих покупках"
};

struct NklKind;

class TNakl : public TDocKind<TNakl, NklKind> {
 public:
  explicit TNakl(const QString& componentName, TStGCollect* baza = nullptr, TStGCollect* body = nullptr);

  Naklad_1 zn;
  bool FlagReturnOnly = false, FlagUseSelectN = true, FlagBN = false;
  std::array<QString, 101> ShName;
  int HistCol = 0, BonusCol = 0;
  TNaklChecks Checks;
  TNaklHeaderTexts Texts;
  const TDocHeaderLabels* HeaderLabels() const override { return &Texts; }
  // Codes of the document-type list in the order of its box.
  std::vector<uint8_t> ProvCodes;
  // Asked when a document-type is needed for the header page.
  std::function<void()> onZagRefresh;

  // ---- Operations of the editor base ----
  void Find(uint8_t FindKod, int32_t FNum) override;
  void RedNew() override;
  void Red() override;
  void ZagRefresh() override;
  void InBzGrid(int ACol, int ARow, const QString& text) override;
  void ButtonStatus(int Status) override;
  void GetLoadParam() override;
  void InitVideoParam() override;
  bool ProvDocOn() override;
  bool SaveDocOn() override;
  int32_t GetDCode() override { return 2; }
  int32_t GetHelpIndex() override { return 88; }
  void ChHistory() override;
  bool SetPrim(const QString& St) override;
  void IncKolSel() override;
  // The buyer's e-mail address from the client card, for a mailed view.
  QString GetEMail() override;
  // The VAT check of the cash-mode invoice; the plain invoice has none.
  virtual void TestNDS() {}

  // ---- Saving and posting ----
  void SaveClick() override;
  void WorkClick() override;
  void Save() override;
  void WriteFile() override;
  void Accept() override;
  // Without questions and price rules: the number written, or -1.
  int32_t SaveNotQ();
  void AcceptNotQ();
  // Posting through the storage: SkladFile over the store, SkladSQL in one
  // database transaction.
  void Sklad(uint8_t kod);
  void SkladFile(uint8_t kod);
  void SkladSQL(uint8_t kod);
  void SkladNotQ(uint8_t kod);
  void SkladNotQSQL(uint8_t kod);
  // File mode: where the last unattended save put its header, a number no
  // earlier header carried, found under the write bracket still open (Bracket):
  // the posting that follows within it takes the header there rather than
  // walking the header file again. Set by the save, taken by the posting.
  struct TSavedHeader {
    int32_t Nom = 0;
    qint64 Walked = -1, At = -1;  // the headers the number's walk saw; where the header went
    uint64_t Bracket = 0;
  } SavedHeader;
  // What the last passed check read under the write bracket still open, for
  // the posting that follows within it (see CheckedStock). Set by
  // ControlDoc, taken by the posting.
  std::shared_ptr<CheckedStock> CheckedStore;
  // Stock of the lines: 1 expense, 0 cancel; BzAcceptFile moves the store's
  // cards, BzAcceptInTransaction the batches in one database transaction.
  void BzAccept(uint8_t kod);
  void BzAcceptFile(uint8_t kod);
  void BzAcceptInTransaction(uint8_t kod);
  // Inside the document-save transaction; false when a line ran short.
  bool BzAcceptSQL(uint8_t kod);
  void Rezerv(uint8_t kod);
  void RezervClick();
  void Zakaz(uint8_t kod);
  void ZakazClick();
  void AcceptBalans();
  void UnAcceptBalans();
  // Hooks of the acceptance for the retail invoices (card sales, sales log,
  // bonuses); the plain invoice has none. Accept calls them as the settings
  // say, with the acceptance state after the operation.
  virtual void SaveDiscount(bool) {}
  virtual void SaveNklLog(bool) {}
  virtual void RunBonus(bool) {}
  virtual void RunBonusSQL(bool) {}
  // Appends a money operation to the file-mode cash journal at its end.
  static void AppendBalansFile(TAccountRec& r);
  // The save dialog for a taken number: 1 rewrite, 22 free number, 21 next
  // number, 2 do not write. Empty: nothing is written.
  std::function<int(bool rewriteAllowed)> chooseSaveMode;
  // The reason window of sensitive changes (document kind, work kind,
  // number, account, payer, sum, date); empty: none is asked.
  std::function<void(int, int, int32_t, int32_t, int32_t, double, TDateTime)> askReason;
  void ReasonWindows();
  // SQL postings that meet database errors are retried this many times.
  int SqlPostAttempts = 10;
  // Shortage lines left by an expense with "UseFastOpt".
  std::vector<Prihod_2> RList;
  virtual void TestRList() {}

  // ---- Goods-list operations ----
  struct TSaleDFValues {
    double Proc = 0;  // percent, or the amount of a fixed sum
    int Base = 1;     // 0 purchase price, 1 the price column, 2 the selected price
    int Round = 4;    // the dialog's rounding choice
    bool Fixed = false, Smart = false;
    int SekOnly = -1, SekNot = -1;
    std::set<int> Groups;  // empty: every group
  };
  // Decimals of a rounding choice of the markup dialogs (the group dialog
  // has its own list).
  static int SaleRoundDigits(int index, bool groupDialog);
  double PlainBase(const TBzElem& e) const;
  // The price column of the goods list and its status text ("ДЦ n", "УЦ n").
  void SetCodeCen(int32_t code);
  // The price-variant items (extra prices 1..3).
  void MenuDCClick(int32_t code);
  QString CodeCenText;
  bool LimitedCode() const;
  void SelectItem(TBzElem& e) const;
  void MenuSelectAllClick();
  void MenuSelectStClick(int row);
  void MenuDelRezClick(int row);
  void ApplySaleSelected(const TSaleDFValues& v);
  void MenuSaleOnlyClick(int row, double p, int base, int round);
  void MenuSaleSumClick(double S);
  void MenuSaleSumNotKopClick(double S);
  void MenuSetLastCenClick();
  struct TRecSA {
    int32_t ID = 0;
    QDate DatBegin, DatEnd;
    int32_t FlagStart = 0, FlagStop = 0, FlagNotSale = 0, OperCode = 0;
    QString Name;
    double Proc = 0;
  };
  std::vector<TRecSA> ListSA;
  std::map<QString, double> ListBonusProc;
  void ParseListSA(const QByteArray& xml);
  void LoadFromServerListSA();
  double TestSAProc(const TBzElem& e) const;
  double GetCenWithBonus(double price, double code) const;
  // The header's discount percent (false on a bad number) and the discount
  // on the rate.
  bool EditProcExit(const QString& text);
  // With "SaleVK": the rate a typed percent would give, not stored (empty
  // for a bad number or without the setting).
  QString EditProcChangeText(const QString& text) const;
  void ButProcClick(double p);
  // A car of the invoice's firm at random when it has none (SQL mode).
  void SetDocCarID();
  void GetRecCarDrive();
  TRecCarDrive RecCarDrive;
  // The source invoice of a return (number dop_na) and each line's source
  // line; true when every line found one.
  bool LoadPrimeDoc();
  // The local SQLite module of the invoice links (null: the program's own).
  TDataModSQLite* LocalDb = nullptr;
  Naklad_1 ZagNklPrime;
  std::vector<TZagNkl> ZagNklPrimeList;
  std::vector<std::unique_ptr<TNkElem>> BodyDocPrime;
  // File mode: marks the lines of goods that ran out (sn 100) after posting.
  void SelectLastPos();

  // ---- Goods cards, containers, group markups, lines of other documents ----
  // The goods-card commands need quantity control off or the return mode.
  bool CardCommandsAllowed() const;
  void MenuInsertClick();
  void MenuRedClick(int row);
  void MenuCopClick(int row);
  // Containers of column col (9..11) of every other item into the row.
  void MenuPakTClick(int row, int col);
  // The next state of the pieces-or-packages box (0, 1 ticked, 2 grey).
  static int NextMPState(int state, bool allowGrey);
  // The markup of a goods group at the level the group dialog chose; empty:
  // the goods subsystem's group markups.
  std::function<double(int32_t group)> FindGrSale;
  void ApplySaleGroups(int base, int round);
  // The lines of a stored receipt or transfer by its typed number.
  bool LoadOfDoc(bool receipt, const QString& typed);

  // ---- Payer and account ----
  void PlClick(bool FVideo) override;
  void SdClick() override;
  // The counterparty directory in client mode (group, view type) and in
  // account mode; the chosen code, or -1.
  std::function<int32_t(int32_t group, int viewType)> chooseClient;
  std::function<int32_t()> chooseAccount;
  // The last failing debt test's text for a payer (empty: none fails).
  QString PlBlockText(int32_t kod, const struct TDolgResult& d) const;
  QString StatusDolgText;
  // SQL mode: the client's overdue debt is unpaid.
  static bool OldDebtUnpaid(int32_t kod);
  bool ControlLimit(QString& text);
  bool ControlMinSum(QString& text);
  bool TestBlockKl(int32_t kod, QString& text, bool skipOldDebt);

  // ---- Checks before posting ----
  bool ControlDoc(uint8_t kod);
  bool ControlCen();
  bool ControlBox();
  bool ControlProcWarn(uint8_t kod);
  bool ControlProcWarnSale(uint8_t kod);
  bool ControlProcAuto(QString& text);
  bool ControlReturn() const;
  // The problem list of the checks, shown in the information box.
  QStringList InfoText;
  void AddProblemHead(int row, const Prihod_2& t, bool trimName);
  // Shows the list modally (OK only) and empties it.
  void ShowInfoText();
  // The information box the window shows the list in; empty: the message
  // procedure.
  std::function<void(const QStringList&)> showInfoBox;
  // The warning box: true when the operator continues; the list emptied.
  bool ShowWarnText();
  // The warning box the window shows the list in; empty: the message
  // procedure.
  std::function<bool(const QStringList&)> showWarnBox;

  // ---- Price rules of saving ----
  void RunPriceChain();
  void RunKlSale();
  // The client's card discount without a question (unattended order intake).
  void RunKlSaleNotQ();
  void RunKlNac();
  void RunSysSale();
  void RunActionSale();
  void RunTovSale();
  void RunBonusSale();
  // The showcase's individual price offer for the client.
  void RunDiscount();
  // False when the client has no valid delivery terms.
  bool RunDelivery();
  // Writes what the rules left for the written invoice under its final
  // number (delivery log and bill, bonus spending); nothing when unsaved.
  void WritePendingAfterSave();
  double CaseSale(const Prihod_2& t, double p) const;
  double CaseSale(const TBzElem& e, double p) const;
  // The base price of a line by the price column.
  double BasePrice(const TNkElem& e) const;

  // The promotion percent of a goods item (the promotion list); none: 0.
  std::function<double(const TBzElem&)> TestSA;
  // The invoice-kind choice of a new invoice (account, firm, type, goods
  // filters); false keeps the defaults.
  std::function<bool(TNklKind&)> chooseKind;
  // The number the search window gives for Find(0).
  std::function<int32_t()> chooseNumber;

  // The names of the accounts 0..100 for display: the extra name, or the
  // name when it has none.
  void LoadShName();

  // ---- Numbering ----
  int32_t LastDopN1();
  int32_t LastDopN2();
  int32_t LastDopN3();
  int32_t LastDopN4();
  int32_t LastDopNomOrg(int32_t Code);
  virtual void SetLastDopN();
  int32_t GetDocType() const { return 1; }
  // A new goods card from a document line (the goods files open by the
  // caller, under its lock).
  void NewPosBz(const Prihod_2& tpz, uint8_t Kod);

  // ---- Payment ----
  // The payment record of the invoice (the cash journal's layout).
  struct TAccountRec PaymentRecord() const;
  // Records the payment of an expended invoice in the cash journal once.
  void FiscalDoc();

  // ---- Pages ----
  void ZagSheetExit();
  // Variants of the invoice build their lines from the goods list and back
  // in their own way.
  virtual void BazaSheetExit();
  virtual void BodySheetExit();
  void BazaToBody();

  // ---- Cells ----
  // The variants show their own goods columns and line colours.
  virtual QString StGBazaAsString(int ACol, int ARow) const;
  QString StGBodyAsString(int ACol, int ARow) const;
  QColor NaklBazaAsColor(const TBzElem& e) const;
  QColor NaklBazaAsColorBk(const TBzElem& e, int ACol) const;
  virtual QColor StGBodyAsColor(const TNkElem& e) const;

  // ---- Goods information, history, placing quantities ----
  void SetFlagDopCount();
  // Fills the goods-card buffer of the selection dialog (NaklFillSel.h)
  // for a code; the goods identity, or 0.
  int32_t SelectInfoT(double code) const;
  void SetSelectT(int32_t uid, double q, double code);
  void SetSelectTB(int32_t uid, double q, double code);
  QString DopInfo(const TBzElem& e) const;
  void LoadInfoHistory();
  void ClearInfoHistory();
  static void AddPurchase(TBzElem& e, TDateTime date, double czg, double kol);
  double Summa_nds() const;
  double Summa_sek(int sek) const;
  bool MInfoProc = true, MInfoZCen = true;
  bool MenuInfoHistory = false;
  // The goods names with the fixed and the current realisation dates.
  bool InfoDatFix = false, InfoDat = false;

  // ---- Printouts and exports (NaklPrint.h, NaklExport.h) ----
  void Print() override;
  void PrintS() override;
  void PrintBlank() override;
  std::shared_ptr<TNaklPrint> PrintPart;
  std::shared_ptr<TNaklExport> ExportPart;


 private:
  void loadLines(const std::vector<Prihod_2>& lines);
  void afterFind();
  double selectionPrice(const TBzElem& e) const;
  // The price of a quantity placed by SetSelectT and SetSelectTB.
  double placedPrice(const TBzElem& e) const;
  double applyInvoiceDiscount(double price, const TBzElem& e) const;
  int32_t counter(int index, bool cap);
  struct TPending {
    bool log = false, hasBill = false;
    double logSum = 0, logDSum = 0, logProc = 0, bonusSpent = 0;
    int32_t logKind = 0;
    TAccountRec bill;
  };
  TPending pending_;
  // The return-only and operator tests of the save and post buttons.
  bool changeAllowed();
  bool oldDebtAllowed();
  // Reserve or order from its button: saved first, under the write lock.
  void markUnderLock(void (TNakl::*op)(uint8_t), bool mark);
  // SQL mode: the stored invoice the next write replaces (0: a new one).
  int32_t replaceNom_ = 0;
  QString cellQuantity(double v, const TBzElem& e, bool plainDivision) const;
  // The goods card of the settings on the card buffer; true when accepted
  // with a quantity or containers.
  bool RunGoodsCard();
  void insertCardItem(bool withQuantity);
  TBzElem* goodsItemForCard(int row);
};

// Instantiated once, in NaklKind.cpp: a file that sees the templates' bodies must not
// instantiate them again without the kind's definition.
extern template class TDocKind<TNakl, NklKind>;

// The date bytes of a header as the date text "dd.mm.yy".
QString NaklDateText(const Naklad_1& z);

}  // namespace lmw
