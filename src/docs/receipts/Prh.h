#pragma once
// The receipt invoice editor's core: the receipt header on screen, finding
// and numbering receipts in both storage modes, new and edited receipts, the
// goods list of the receiving account with its price edits making new batch
// rows, the lines built from the picks, saving with the number clash choice,
// posting to stock and its cancellation (file mode), and the autosave copy.
#include <QDate>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>

#include "base/dates/DateTime.h"
#include "docs/kind/DocKind.h"
#include "docs/receipts/PrhExchange.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

namespace lmw {

namespace report {
class Report;
}
struct TAccountRec;
struct TBzElem;
struct TRecPos;
struct TNklKind;
class TNkElem;
class StockMover;
class TViewText;

// What the header page shows.
struct TPrhHeaderTexts : TDocHeaderLabels {
  QString EditKursE, EdProcTR, EdPrim;
  QString MEdDataP, EdSfNom, EdSfDat;  // payment date, supplier invoice number and date
  QString LabSumTab, LabSum;
  bool CBoxReal = false;
};

// What the payment dialog is given and gives back.
struct TPrhPayRequest {
  bool plan = false;
  double S = 0, P = 0;  // the receipt's purchase sum and what is paid (planned) already
  QDate date;
  int32_t account = 100;
  uint8_t codeB = 1;
  double Sum = 0, SumB = 0;
  QString note;
};

struct PrhKind;

class TPrh : public TDocKind<TPrh, PrhKind> {
 public:
  explicit TPrh(const QString& componentName, TStGCollect* baza = nullptr, TStGCollect* body = nullptr);

  Prihod_1 zp;
  double DefNac = 0;
  int32_t RoundDigits = 2;  // decimals of computed accounting prices (-2..2)
  int MP = 0;               // "МП": 0 pieces, 1 packs of mip, 2 packs of mip2 (grey)
  bool DivDat = false;      // "Не разделять приход по датам"
  bool ReturnMode = false;  // "Режим возврат.наклад.": the supplier's goods only
  TPrhHeaderTexts Texts;
  const TDocHeaderLabels* HeaderLabels() const override { return &Texts; }
  std::vector<uint8_t> ProvCodes;

  // Hooks of the window: the kind choice of a new receipt, the number the
  // search window gives, the save choice dialog (rewrite offered or not;
  // answers 1, 21, 22 or 2) and the header refresh.
  std::function<bool(TNklKind&)> chooseKind;
  std::function<int32_t()> chooseNumber;
  std::function<int(bool rewriteAllowed)> chooseSave;
  std::function<void()> onZagRefresh;
  // The reasons dialog for a work kind (1 posting, 2 cancelling, 8 return
  // to the supplier); false: no reason recorded, the change is refused.
  std::function<bool(int work)> askReason;

  // Marking codes of the document (copies of a line whose name2 holds one
  // code, with its row number), stored on saving under the configuration
  // Tarin.
  struct TDocMark {
    Prihod_2 tl;
    int32_t rowNum = 0;
  };
  std::vector<TDocMark> ListDocMark;

  // Normative prices by goods code (the configuration Varnet in SQL mode):
  // read when a receipt is started or taken into editing, shown beside each
  // goods list item.
  struct TNormCen {
    TDateTime Dat = 0;
    double Cen = 0;
  };
  std::map<QString, TNormCen> ListNormCen;
  void LoadListNormCen();
  void ApplyNormCen();

  // ---- Operations of the editor base ----
  void Find(uint8_t FindKod, int32_t FNum) override;
  void RedNew() override;
  void Red() override;
  void ZagRefresh() override;
  void WriteFile() override;
  void Save() override;
  void Accept() override;
  void SaveClick() override;
  void WorkClick() override;
  void InBzGrid(int ACol, int ARow, const QString& text) override;
  void GetLoadParam() override;
  void InitVideoParam() override;
  bool ProvDocOn() override { return zp.f1(); }
  bool SaveDocOn() override { return zp.f2(); }
  int32_t GetDCode() override { return 1; }
  int32_t GetHelpIndex() override { return 47; }
  void InfRefresh() override;
  // The sums box (F12): the second accounting sum, the purchase sum and the
  // markup, of the picks on the goods list page while editing, else of the
  // lines.
  QStringList InfoBoxLines() const override;

  // ---- Lines from text files (the document's lines are freed first by the
  // caller); a receipt text file that cannot be read raises ----
  void LoadFromF(const QString& FPath);
  void LoadFromFileOnName6(const QString& FPath);
  void LoadFromFileOnName51(const QString& FPath);
  void ChHistory() override;
  QString GetEMail() override;
  void LoadInfoHistory();
  void ClearInfoHistory();

  // Saves without any dialog, moving to a free number on a clash.
  void SaveNotQ();
  // The supplier and the receiving account chosen in the directory.
  void SetSupplier(int32_t code, int32_t orgCode, int32_t docType);
  void SetAccount(int32_t code);

  // The message to the sales representatives about this receipt: the
  // receiving account and the goods groups that arrive.
  QString MesTPText() const;

  // ---- Header fields: the value into zp, the lines following ----
  void SetDocDate(const QString& text);
  // False when the text is not a number: the stored value stays.
  bool SetKurs(const QString& text);
  // The payment date, the supplier invoice's number and date; false (the
  // stored value kept) for a text that is no date or no integer.
  bool SetPayDate(const QString& text);
  bool SetSfNom(const QString& text);
  bool SetSfDate(const QString& text);
  bool SetKursE(const QString& text);
  bool SetPrTrans(const QString& text);
  // The window's markup for new prices, which a non-zero value also makes
  // the goods card's default markup; the rounding item i (0..4) gives both
  // the window and the goods card i - 2 decimals.
  void SetDefNac(const QString& text);
  void SetRoundIndex(int i);
  void SetOrg(int32_t clientCode);
  // "Изменение зак.цен для бухгалтерии": accounting purchase prices of the
  // lines at the percent given.
  void MenuBuhSale(double P);

  // ---- Text print views ----
  void Print() override;
  void PrintS() override;
  void PrintPrhBrosk();
  bool PrintZC = true, PrintUC = false, PrintNDS = false, PrintSize = false;  // the print page's boxes
  QStringList PrintText;  // the last view, as the page shows it
  std::function<void()> onPrinted;
  QString PrintFilePath() const;

  // ---- Print forms (the page "Печатный вид (бланк)") ----
  // The chosen form of the receipt forms' register runs over the receipt:
  // a report template (".fr3", ".lrx") through the report engine with the
  // receipt's two data sets (FDocType 3), any other form through the
  // print-form language (FDocType 1 for an HTML page, else text).
  void PrintBlank() override;
  // The names of the receipt forms, in the order of the page's list.
  static QStringList BlankNames();
  int BlankIndex = 0;
  QString FSourceBlank;
  int32_t FDocType = 0;
  QString BlankOutPath() const;
  QStringList BlankText;                        // a text output, as the page shows it
  std::shared_ptr<report::Report> BlankReport;  // the prepared report of a template
  std::function<void()> onBlank;
  // The print page shown (0 none, 1 the text view, 2 the print form): it is
  // built again when another receipt is shown or the number changed.
  int PrintPage = 0;
  void RebuildPrintPage();

  // ---- Printing on the printer ----
  // In three column groups: the receipt and its section copies; a receipt
  // whose purchase total is negative prints as a return.
  virtual void PrintToPrinter();
  void PrintToPrinterRet();
  // The printer button of the text print page: the three-column print with
  // "StPrint3", else the print file of the text view; an unposted receipt
  // is refused with 234 where the settings ask it.
  virtual void BitBtnPrinterClick();
  // The print permission of both print buttons: false (message 234) when
  // the settings ask a posted or a saved receipt and this one is not.
  bool PrintAllowed() const;

  // ---- Payment of a posted receipt to its supplier ----
  // The payment dialog; false or a zero amount writes nothing.
  std::function<bool(TPrhPayRequest&)> payDialog;
  void PlataPrh();
  void PlanPlataPrh();
  // The money operation window on a planned payment; true when saved (the
  // record holds what the operator left).
  std::function<bool(TAccountRec&)> editPlan;

  // ---- Checks before posting (reports go to the information box) ----
  bool ControlCen();
  bool ControlBox();
  bool ControlDoc(int kind);
  bool ControlPolit();
  bool ControlBarCode();
  QStringList InfoLines, LastReport;
  std::function<void(const QStringList&)> showInfoBox;

  // ---- Posting (kind 1) and cancelling (kind 0) ----
  void AcceptNotQ();
  // File mode: the caller holds the write lock.
  void Sklad(int kind);
  void SkladNotQ(int kind);
  void SkladSQL(int kind);
  void SkladNotQSQL(int kind);
  void BzAccept(int kind);
  bool BzAcceptSQL(int kind);
  void NewPosBz(const Prihod_2& t);
  static constexpr int kSqlAttempts = 5;
  // True when the write succeeded: false when the header insert failed.
  bool LastWriteOk = true;

  // ---- Cursor of the grids ----
  // The column the cursor goes to when it would move from cur to want: want
  // itself, another column, or -1 (it stays) for a column the settings hide.
  int StGBazaSelectCell(int cur, int want) const;
  int StGBodySelectCell(int cur, int want) const;
  // The goods information of a goods list row for the status bar.
  QString BazaInfoLine(int row) const;

  // ---- Goods cards from the goods list ----
  // A new goods position, an edit of the current one (a new batch when its
  // prices or batch key change), a copy as a new goods item; goods groups
  // give message 238. Each takes the card the settings choose.
  void MenuInsertClick();
  void MenuRedClick(int row);
  void MenuCopClick(int row);
  // "Выбрать все в текущей строке для возврата": the row's whole stock back.
  void MenuSelectStReturnClick(int row);

  // Index of the first goods item with the same goods data, or -1; with
  // show, a found item is reported.
  int TestPos(const Baz& b, bool show) const;

  // ---- Goods data of a line (the configuration Varnet) ----
  // Double click on the lines: while editing the line's goods data, while
  // viewing its stored batch, in the goods card; quantities, prices and the
  // batch key stay.
  void StGBodyDblClick(int row);
  void EditRecTl(int row);
  void EditRecBz(int row);
  // The goods card "02" without its quantity on the item given; true when
  // the operator confirmed it, with what the card holds.
  std::function<bool(const TBzElem& item, TRecPos& card)> showCard;

  // ---- Pages ----
  virtual void ZagSheetExit();
  void BazaSheetExit();
  void BodySheetExit();

  // ---- Cells ----
  virtual QString StGBazaAsString(int ACol, int ARow) const;
  QString StGBodyAsString(int ACol, int ARow) const;
  QColor PrhBazaAsColorBk(const TBzElem& e) const;


  // ---- Exchanges: the hub, handhelds, workbooks, the beer file
  // (PrhExchange.cpp), e-documents (PrhEdi.cpp), serial numbers and line
  // ordinals (PrhSerial.cpp) ----
  // Lines of a hub document (TRecDocItemsHub items); the goods list must be
  // loaded first, the goods are matched against it.
  void LoadFromHub(const TStGCollect& StGItems);
  // What the hub exchange window does with a document it turns into a
  // receipt: a new receipt of the default account and supplier carrying the
  // hub document's number and date, its goods list loaded, then the lines.
  void NewFromHub(int32_t DocN, TDateTime DocDat, const TStGCollect& StGItems);
  // The picking list of the lines (of the goods list) to the handheld.
  void ExportToPPC();
  void ExportToPPC2();
  // The counted quantities of a handheld's file into the goods list picks.
  void LoadOfPPC(const QString& FileName);
  // Lines from a workbook; the first row whose code cell is empty ends it.
  void LoadOfExcel(const QString& FileName, const TEZDialChoice& c);
  // The beer supplier's file into the goods list picks.
  void LoadViroXML(const QString& FileName);
  // The e-document readers: the open dialog, then the preview (modal
  // when loading: true to go on), then the lines replaced.
  void LoadOfEDI(bool FlagVideoOnly);
  void LoadOfXML(bool FlagVideoOnly, bool FlagNotCen);
  void LoadOfSBIS(bool FlagVideoOnly, int32_t Code, const QString& Name);
  std::function<QString(const QString& title, const QString& filter, const QString& dir)> askOpenEDI;
  std::function<bool(TEdiKind kind, const std::vector<TNkElem>& lines, bool modal, bool buttonEnabled)> showInfoEDI;
  // The preview lines of a file (sorted by line number, repeated numbers
  // dropped); ListDocMark is refilled. Throws on a file that is not XML.
  std::vector<TNkElem> ReadEdiLines(TEdiKind kind, const QString& FileName, bool tobacco);
  // c1 of each line: which comparison with the goods list holds (0 none).
  void MarkEdiLines(TEdiKind kind, std::vector<TNkElem>& lines) const;
  // The receipt's lines replaced by the matched goods.
  void LoadEdiLines(TEdiKind kind, const std::vector<TNkElem>& lines, bool notCen, bool divPack);
  // Batch serials of the lines' goods and dates; their labels.
  void SetSerial();
  void PrintSerial();
  std::shared_ptr<report::Report> SerialReport();
  std::function<void(const std::shared_ptr<report::Report>&)> showSerialReport;
  // Program-wide line ordinals in size_code.
  void SetLineNum();
  void SetLineNumNew();
  void SetOneLineNum(int row);

 private:
  // The two sides of the storage write, post and read through these.
  friend class FileReceiptStorage;
  friend class SqlReceiptStorage;
  void storeMarksSQL();
  void LoadInfoHistoryFile();
  void LoadInfoHistorySQL();
  void newHeader(int32_t sh, int32_t org, int32_t type);
  void afterNumberChange();
  void writeUnder(int32_t nom);
  // The lines in grid order, the header stamped with the writer and the time.
  std::vector<Prihod_2> linesToWrite();
  void writeFailed();
  int32_t nextFree(int32_t start);
  void reportLine(int n, const Prihod_2& t, const QStringList& values, const QStringList& faults);
  void showReport();
  bool quantityControl() const;
  Baz newBatchOf(const Prihod_2& t) const;
  void takeLineData(Baz& b, const Prihod_2& t) const;
  // The lines' stock received on the account (kind 1) or taken back, each
  // batch taking its lines' goods data.
  void moveStock(StockMover& m, int kind);
  bool preconditions(int kind, bool quiet);
  bool runChecks(bool withDoc, int kind, bool barCode);
  void skladFile(int kind, bool quiet);
  void skladSql(int kind, bool barCode);
  void accept(bool quiet);
  void payment(bool plan);
  void changePlan();
  bool reasons(bool saving);
  bool setRate(const QString& text, bool euro);
  void storeMarks();
  void printHeader(TViewText& o, int dashes) const;
  void writePrint(const QStringList& lines);
  void priceEdit(TBzElem& e, double zc, double pc, double cbut, bool ownReceiptDate);
};

// Instantiated once, in Prh.cpp: a file that sees the templates' bodies must not
// instantiate them again without the kind's definition.
extern template class TDocKind<TPrh, PrhKind>;

// The values of the receipt's report datasets by field name; false leaves
// Value as it was (a field these do not give).
bool FRDataSetZGetValue(const TPrh& p, const QString& VarName, QVariant& Value);
bool FRDataSetTGetValue(const TPrh& p, int RecNo, const QString& VarName, QVariant& Value);

// The line the text loaders start every line from.
Prihod_2 PrhLineTemplate();
// The barcode and hub loaders' end: equal lines summed into the first, the
// lines left without quantity freed.
void PrhMergeAndPurge(TStGCollect& body, const std::function<bool(const Prihod_2&, const Prihod_2&)>& same);
// Equal for those loaders: goods, purchase, accounting and wholesale prices.
bool PrhSameBarcodeLine(const Prihod_2& a, const Prihod_2& b);

// A date typed in a receipt header field; false for a text that is no date.
bool PrhReadDate(const QString& text, TDateTime& v);
// The name a price column of the receipt's goods list is told by.
QString PrhPriceField(int col);

// The date bytes of a receipt header as "dd.mm.yy".
QString PrhDateText(const Prihod_1& z);

}  // namespace lmw
