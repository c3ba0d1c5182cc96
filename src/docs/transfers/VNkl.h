#pragma once
// The internal transfer editor's core: a transfer moves goods from the
// handing-over account (hi) to the receiving account (hp); with one account
// on both sides it is a revaluation act that moves stock from the old batch
// to the batch of the new price, section and second wholesale price. It
// holds the header, numbering and search in both storage modes, the header
// texts, new and edited documents, the autosave copy, goods-list entry, the
// weekly and earlier sales, the goods list and lines kept in step, the price,
// selection and section commands, saving, the checks before posting and the
// posting itself (file mode under the store lock, SQL mode in the
// document-save transaction).
#include <QColor>
#include <functional>
#include <unordered_map>
#include <vector>

#include "base/dates/DateTime.h"
#include "docs/DocCardWalkMatch.h"
#include "docs/kind/DocAct.h"
#include "store/records/RecordsDocs.h"

namespace lmw {

class TDataMod;
class StockMover;
struct TRecPos;

// What the header page shows: the labels of every document window and the
// note and the two sums of the transfer's own.
struct TVNklHeaderTexts : TActHeaderTexts {
  QString LabSum5, LabSum6;
};

// The conditions of the earlier-sales query, kept between calls.
struct TShDialValues {
  TDateTime DatB = 0, DatE = 0;
  int32_t Sh = 0;
};
TShDialValues& shDialValues();

// The check boxes of the header and goods pages the rules read.
struct TVNklChecks {
  bool SNac = false;      // "Стандартная наценка"
  int MP = 0;             // "Выбор кол-ва в МП": 0 off, 1 packages, 2 second packages (grey)
  bool SaveSale = false;  // "Сохранять скидку"
  bool InfoDatFix = true, InfoDat = false;
};

struct VnkKind;

class TVNkl : public TDocAct<TVNkl, VnkKind> {
 public:
  explicit TVNkl(const QString& componentName, TStGCollect* baza = nullptr, TStGCollect* body = nullptr);

  Vdok_1 zv;
  bool FlagEditOstH = false;
  QColor ColorOst1 = QColor(0, 128, 0), ColorOst2 = QColor(255, 0, 0);
  TVNklHeaderTexts Texts;
  const TDocHeaderLabels* HeaderLabels() const override { return &Texts; }
  TVNklChecks Checks;
  std::vector<uint8_t> ProvCodes;  // document types in the order of their box
  bool MInfoProc = true, MInfoZCen = true;
  QString StatusPanel0;  // "ДЦ n" / "УЦ n" of the default price
  // The error list of the checks ("Ошибки и предупреждения") is shown once
  // per check through showErrors and then kept for the caller to read.

  // ---- Hooks the window installs; empty: the neutral answer ----
  std::function<bool(QString&)> inputNamePattern;  // "Ввод шаблона наименования"
  std::function<int()> inputSection;               // "Ввод номера секции"; -1 when cancelled
  std::function<bool()> shDialog;                  // conditions of the earlier sales
  // The goods card editor with the quantity locked: the card shown, the
  // edited fields back; false when it was not confirmed.
  std::function<bool(const TBzElem&, TRecPos&)> editGoodsCard;
  // The organisation of an account and the organisation a line's org_code
  // names (the counterparty directory's; set by the constructor).
  std::function<int32_t(int32_t account)> orgOfAccount;
  std::function<int32_t(int32_t orgCode)> orgOfLine;

  // ---- Operations of the editor base the transfer does its own way ----
  void InitVideoParam() override;
  void InitVideoParamPost() override;
  void RedNew() override;
  void Red() override;
  void ButtonStatus(int Status) override;
  void GetLoadParam() override;
  // The weekly sales into the goods list, and the earlier sales' history.
  void LoadSale(std::vector<TSaleRec>& SList) override;
  void ChHistory() override;

  // The window's own set-up step after the base's creation.
  void FormCreate();
  bool IsRevaluation() const { return zv.hi() == zv.hp(); }
  // Operators with the view-only right cannot start, edit or post.
  static bool ViewOnly();

  // ---- Saving and posting ----
  int32_t SaveNotQ();
  void AcceptNotQ();
  void Sklad(int kod);
  void SkladSQL(int kod);
  void SkladNotQ(int kod);
  void SkladNotQSQL(int kod);
  void BzAccept(int kod);
  bool BzAcceptSQL(TDataMod& dm, int kod);
  void NewPosBz(const Prihod_2& line, int side);
  // The attempts of an SQL posting before a persisting conflict ends it.
  static constexpr int kSqlPostAttempts = 10;

  // ---- Checks before posting ----
  bool ControlDoc(int kod);
  bool ControlCen();
  void ControlPolit();
  bool ControlOrgTov();

  // ---- Goods-list input and sales information ----
  void TestNewCen();
  void LoadInfoHistory();
  void ClearInfoHistory();
  bool MenuInfoHistory = false;  // "Информация о предыдущих продажах" ticked

  // ---- Pages, accounts and line editing ----
  void ZagRefresh() override;
  void PlClick(bool) override;
  void SdClick() override;
  void InBzGrid(int ACol, int ARow, const QString& text) override;
  void ZagSheetExit();
  void BodySheetExit();
  void BazaSheetExit();
  void ControlOrg();
  void EditRecTl(int row);
  void EditRecBz(int row);
  // The four discount and markup commands: all picked items or the current
  // one, into the price or into the price with discount.
  void MenuSale(bool all, bool opt2, int current);
  bool MenuSelectAllClick();
  bool MenuSelect18Click();
  bool MenuSelectNameClick();
  QString DopInfo(const TBzElem& e) const;

  // ---- Grids and menus ----
  QString StGBazaAsString(int ACol, int ARow) const;
  QColor StGBazaAsColorBkXE(int ACol, int ARow) const;
  QString StGBodyAsString(int ACol, int ARow) const;
  // The column the cursor lands in when it moves from cur onto want; want
  // itself when it may be entered.
  int StGBazaSelectCell(int cur, int want) const;
  bool StGBodySelectCell(int col) const;
  // The information line of a goods item (status panel 1).
  QString BazaInfoLine(int row) const;
  // "Цена по умолчанию": sets CodeCen and the status text.
  void SetCodeCen(int code);
  // The three-price sub-menu's items 1..3.
  void MenuDopCenVar(int n);
  void MenuSelectStClick(int row);
  bool MenuSetSekClick();
  void MenuChSekClick();
  // Header edits leaving their controls; false keeps the focus there.
  void MaskEditDataExit(const QString& text);
  bool EditKursExit(const QString& text);
  bool EditProcExit(const QString& text);
  bool EditNumExit(const QString& text);
  void EdPrimExit(const QString& text);
  void ComBoxProvChange(int index);
  // The stock-column switches; account -1 switches the column off.
  void SetOstColumn(int which, int32_t account);
  // The two colours, stored per operator.
  void StoreColor(int which, const QColor& c);


  // ---- Text print views and the print forms (transfers/VNklPrint.cpp) ----
  void Print() override;
  void PrintS() override;
  void PrintBlank() override;
  void PrintStandart();
  void PrintMoveSek();
  void PrintMoveSh();
  void PrintMoveShBrosk();
  // The print page's boxes "Зак.цены", "Учетн.цены", "Розн.цены", "Размеры".
  bool PrintZC = false, PrintUC = false, PrintRC = true, PrintSize = false;
  QStringList PrintText;           // the text view as last written
  std::function<void()> onPrinted;  // the page loads PrintText
  QString PrintFilePath() const;
  // BlankIndex: the entry of the page's list of print forms, -1 at first.
  QString FSourceBlank;
  std::function<void()> onBlank;
  static QStringList BlankNames();

  // ---- Exports, price tags, the saved revaluation and the fills
  //      (transfers/VNklExport.cpp) ----
  // The save dialog with its proposed name; empty when cancelled.
  std::function<QString(const QString& proposed)> saveFileDialog;
  void SaveToFileOnName6(bool FlagZC);
  void SaveToFileOnName6Ret(bool FlagZC);
  void SaveToFileOnName6Ch(bool FlagZC);
  void ExportToMorva();
  // The price-tag list: replaced, all lines appended, one line, the lines
  // with a new price.
  void MenuPrintCenAllClick();
  void MenuInsCenAllClick();
  void MenuInsCenClick(int row);
  void MenuInsCenSetClick();
  std::function<void()> openPrintCen;  // the price-tag window with layout 1
  void MenuSaveDeltaClick();
  // The cells of the spreadsheet export (1-based rows and columns); calc:
  // the Calc form of the title.
  struct TSheetCell {
    int row, col;
    QString text;
    bool bold;
  };
  std::vector<TSheetCell> SheetCells(bool calc) const;
  void MenuExpCalcClick();
  void SetOfMinOst();
  void LoadDelta();
  void LoadDeltaName();
  void MenuMinOstClick();
  void MenuLoadDeltaClick();
  void MenuLoadDeltaNameClick();
  // The exchange-server window for this transfer (not built here: a hook).
  std::function<void(int32_t docNom)> sendToHub;
  void SButSendHubClick();

  // ---- The defects journal (transfers/VNklReject.cpp) ----
  void AddDocReject();

 protected:  // the wholesale variant reuses the price and quantity rules
  // The two sides of the storage write and post through these.
  friend class FileTransferStorage;
  friend class SqlTransferStorage;
  friend class TDocKind<TVNkl, VnkKind>;
  friend class TDocAct<TVNkl, VnkKind>;
  void newHeader();
  double defaultPrice(const TBzElem& e) const;
  // Picks an item with its section, discount price, default price and all
  // its containers.
  void pickWhole(TBzElem& e, double kol) const;
  QString cellQuantity(double v, const TBzElem& e, bool plainDivision) const;
  // A quantity typed into the goods list (false when it is no number): in
  // packages where "Выбор кол-ва в МП" says so (the second packages only
  // where `second`), the rest of the stock where FlagOst.
  bool typedQuantity(const QString& text, const TBzElem& e, bool second, double& v) const;
  QString shortDate() const;
  // Applies the header's stamp for a posting or cancellation.
  void stamp(Vdok_1& z, int kod, int32_t lastWork) const;
  void markNewPricesFromCards();
  // Counts each line's cards of both sides (c1, c2) and makes the missing
  // ones with empty stock. The pairs of lines and cards it finds serve the
  // stock check and the posting after it while the line cards stay known.
  // With clearCounters, c1..c5 are left at 0 instead (see CollectLinePairs).
  void ensureBatches(bool clearCounters = false);
  CardMatches matches_;
  bool matchesKnown_ = false;
  // The lines' stock moved from the handing-over account to the receiving
  // one (kod 1) or back.
  void moveStock(StockMover& m, int kod);
};

// Instantiated once, in VNkl.cpp: a file that sees the templates' bodies must not
// instantiate them again without the kind's definition.
extern template class TDocKind<TVNkl, VnkKind>;
extern template class TDocAct<TVNkl, VnkKind>;

// The section typed into "Ввод номера секции": -1 when it is no number or
// above 250; a negative number stays as it is.
int NewSekValue(const QString& text);

}  // namespace lmw
