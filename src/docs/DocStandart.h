#pragma once
// The core of every document editor: the goods list to fill and the lines of
// the shown document, the state of the editing cycle, the operations a
// document kind supplies, and the services the editors share (totals, price
// routines, the goods-list load, filter, checks before saving, shortage
// protocol, autosave tick, layout store). It runs without a window: the
// editor window wraps it, and unattended intake and tests drive it directly.
#include <QColor>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "store/records/RecordsGoods.h"

class QDate;

namespace lmw {

class TStGCollect;
class TStGItem;
struct TBulkLoad;
class TBzElem;
class TNkElem;
struct GoodsIdentity;
struct Baz;
struct Prihod_2;

// The goods-list filter; -10000 and 10000 mean no quantity bound.
struct TFilterRec {
  bool FUse = false;
  int32_t Sek = -1, SekNot = -1, Gr = -1, GrNot = -1;
  double MinKol = -10000, MaxKol = 10000;
};
// The record the filter dialog edits: the editor copies its filter in before
// the dialog and back after OK.
TFilterRec& sharedFilterRec();

// Raised when a document kind reaches an operation it does not supply.
class EAbstractError : public std::logic_error {
 public:
  explicit EAbstractError(const char* op) : std::logic_error(std::string("Abstract error: ") + op) {}
};

// A sold quantity that LoadSale gives the goods list.
struct TSaleRec {
  double nn = 0, kol = 0;
};

// The two upper window states the layout store tells apart.
enum class TWinState { Normal, Maximized, Minimized };

// The header labels every document window shows: number, date, rate and
// markup, the two parties, the two state marks, three sums, the document
// type and the posting button with its colour.
struct TDocHeaderLabels {
  QString EditNum, MaskEditData, EditKurs, EditProc, LabSd, LabPl;
  QString LabFlag1, LabFlag2;
  QString LabSum1, LabSum2, LabSum3;
  QString BitBtnWork;
  QColor BitBtnWorkColor;
  int ProvIndex = -1;  // entry of the document-type list
};

class TDocStandart {
 public:
  // Baza and Body are the collections the window shows; null: own ones.
  explicit TDocStandart(const QString& componentName, TStGCollect* baza = nullptr, TStGCollect* body = nullptr);
  virtual ~TDocStandart();
  TDocStandart(const TDocStandart&) = delete;
  TDocStandart& operator=(const TDocStandart&) = delete;

  TStGCollect& StGBaza() const { return *baza_; }
  TStGCollect& StGBody() const { return *body_; }
  const QString& Name() const { return name_; }
  TBzElem* BazaItem(int i) const;
  TNkElem* BodyItem(int i) const;

  // ---- Fields of the editor, as the document kinds read and set them ----
  int32_t OldHeight = 0, OldWidth = 0, OldTop = 0, OldLeft = 0, WinStat = 0;
  bool Filter = false, FlagOst = false, FlagMP = false, FlagNul = false, FlagMin = false, FVideoSaleKol = false;
  QString SelPrcName;
  int32_t h = -1, h2 = -1, kl = -1;
  bool FlagOstAll = false;
  int32_t ost_h1 = -1, ost_h2 = -1;
  QString StFind;
  bool FlagFindError = false;
  // What the operator typed since the search last found something, and the
  // sentence that says it was not found ("Товар с кодом 9999 не найден").
  QString FindMiss;
  QString FindMissText() const;
  QString PrintFN;
  std::vector<int> SetFind, SetEdit;
  bool FEdit = false, FRedNew = false;
  int32_t GrK = 1;
  int32_t SelSek = 0;
  bool FSetNSP = false, FSetT3 = false, FSetT4 = false;
  double DopProc = 0;
  QString OldDataText;
  TFilterRec FRec;
  bool FUsePrv = false, FUseLBS = false;
  // The merged print list of "Использовать универсальные коды" (DocLbs.cpp):
  // lines of one goods code, section and price made one, quantities added.
  std::vector<Prihod_2> LBS;
  void LoadLBS();
  // The lines a print view or form takes: LBS when FUseLBS, else the lines.
  std::vector<Prihod_2> PrintLines();
  int32_t SelOrg = 0;
  bool FlagOrg = false, FlagZakaz = false, FHistory = false;
  int32_t CountRealSort = 1;
  QStringList LDopSh;  // sorted, no duplicates
  QString LocalGrupOnly, LocalGrupNot, LocalMarkOnly, LocalMarkNot;
  int32_t CodeCen = 0;
  bool FlagNetReserv = false;
  bool FindInGroupOnly = false;  // "Поиск только в текущей товарной группе"
  // A load for one fill of order lines: with a keep test, only the cards it
  // keeps become items, and the others that pass every test of the list are
  // counted in ListLeftOut (since the list was last empty). An order names a
  // few hundred goods of a catalogue of many thousands, and its fill looks at
  // no item of a key none of its lines has. Not applied where a step after
  // the load looks at the whole list (minimizing, group rows, history).
  std::function<bool(const Baz&)> ListKeep;
  int ListLeftOut = 0;

  // The labels of the header page; null where the kind shows its own.
  virtual const TDocHeaderLabels* HeaderLabels() const { return nullptr; }

  // ---- Operations of the document kind ----
  virtual void Find(uint8_t FindKod, int32_t FNum) = 0;
  virtual void Print() { throw EAbstractError("Print"); }
  virtual void PrintS() { throw EAbstractError("PrintS"); }
  virtual void PrintBlank() { throw EAbstractError("PrintBlank"); }
  virtual void RedNew() = 0;
  virtual void Red() = 0;
  virtual int32_t OptiFind(int32_t nom, int32_t& nom_z) = 0;
  virtual int32_t LastNom() = 0;
  virtual void ZagRefresh() = 0;
  virtual void DelNom(int32_t ns, int32_t DocNom) = 0;
  virtual int32_t MaxNom() = 0;
  virtual int32_t FreeNom() = 0;
  virtual void WriteFile() { throw EAbstractError("WriteFile"); }
  virtual void Save() { throw EAbstractError("Save"); }
  virtual void Accept() { throw EAbstractError("Accept"); }
  virtual void SaveClick() { throw EAbstractError("SaveClick"); }
  virtual void WorkClick() { throw EAbstractError("WorkClick"); }
  virtual void PlClick(bool) { throw EAbstractError("PlClick"); }
  virtual void SdClick() { throw EAbstractError("SdClick"); }
  // The text typed into goods-list cell (ACol, item ARow).
  virtual void InBzGrid(int ACol, int ARow, const QString& text) = 0;
  virtual void ButtonStatus(int Status);
  virtual void AutoSave() = 0;
  virtual void DelTempFile() = 0;
  virtual void TestAutoSave() = 0;
  virtual void GetLoadParam() = 0;
  virtual void InitVideoParam() {}
  virtual void InitVideoParamPost() {}
  virtual void InfRefresh() {}
  virtual void DocExport() { throw EAbstractError("DocExport"); }
  virtual void LoadFilter();
  virtual void SaveFilter() {}
  virtual void LoadSale(std::vector<TSaleRec>&) { throw EAbstractError("LoadSale"); }
  virtual bool ProvDocOn() = 0;
  virtual bool SaveDocOn() = 0;
  virtual int32_t GetDCode() = 0;
  virtual int32_t GetHelpIndex() { return 11; }
  virtual void ChHistory() {}
  virtual bool SetPrim(const QString&) { return false; }
  virtual void IncKolSel() {}
  virtual QString GetEMail() { return QString(); }

  // ---- Window creation steps that need no display ----
  // Steps 2, 3, 8 to 11, 13 and 15 of the creation; the window calls it
  // once its controls exist.
  void CreateCore();
  // The caption of goods-list column 1 after the filter.
  QString BazaNameTitle() const;

  // ---- Editing cycle: the window follows these ----
  bool TimerEnabled() const { return timerEnabled_; }
  int TimerIntervalMs() const;
  // Called by ButtonStatus with the status, so the window sets its controls.
  std::function<void(int status)> onButtonStatus;
  // Asked by the autosave tick to hand an open cell editor's value over
  // and to give the focus back.
  std::function<void()> onBeforeAutoSave, onAfterAutoSave;
  std::function<void()> onTimerChanged;
  // The autosave tick; a failing AutoSave is reported, the timer keeps going.
  void TimerASTimer();

  // ---- Totals over the lines and over the chosen goods ----
  double Summa_cen() const;
  double Summa_sum() const;
  double Summa_cz() const;
  double Summa_czg() const;
  // The three above in one pass over the lines, each the same to the bit.
  struct PriceSums {
    double cen = 0, cz = 0, czg = 0;
  };
  PriceSums Summa_prices() const;
  double Summa_opt2() const;
  double Summa_kol() const;
  double Summa_box1() const;
  double Summa_box2() const;
  double Summa_box3() const;
  double Summa_box() const;
  double Summa_nds_1() const;
  double Summa_nds_cz() const;
  double Summa_not_nds() const;
  double Summa_NDS() const;
  double Summa_czg_rub(double kurs) const;
  double ItWeight() const;
  double SummaB_sel() const;
  double SummaB_sel_rub(double kurs) const;
  double SummaB_selr() const;
  double SummaB_p_c() const;
  double SummaB_z_c() const;
  double SummaB_opt2() const;
  QString StatusBarText() const;  // " Сумма накладной ..."

  // ---- Price routines ----
  double SetSNac(const Baz& b) const;
  uint8_t DefCodeCen(int32_t DT, int32_t H) const;
  // Also gives the status text "ДЦ n" through DefCodeCenText.
  uint8_t DefCodeCenV(int32_t H);
  QString DefCodeCenText;

  // ---- Goods list ----
  // Fills the (emptied) goods list.
  virtual void StGBazaSetData();
  // The number Find (FindKod, FNum) loads: 0 the search dialog's (choose),
  // 1 and 2 the shown number + or - 1 (nothing while an unsaved document
  // with lines is shown), 3 FNum; 0 or less: nothing is loaded.
  int32_t NumberToFind(uint8_t FindKod, int32_t FNum, int32_t shown, bool written,
                       const std::function<int32_t()>& choose) const;
  // The lines grid holds the stored lines of a loaded document.
  void SetBodyLines(const std::vector<Prihod_2>& lines);
  // While editing, loads the goods list of the account anew when it is not
  // the loaded one (or, with "UseBazaTemp", the document date changed).
  void ReloadBazaFor(int32_t account, const QString& dateText);
  // The whole reload: free the items, load, refresh.
  void ReloadBaza();
  void RunMinimizeFast();
  void RunMinimize();
  void AddGrup();
  void DelGrup();
  // True when batch b passes the filters of the list.
  bool PassListFilter(const Baz& b) const;
  // True when no filter of the list is set, so that every batch passes (it
  // names the filters PassListFilter tests: a new filter goes into both).
  bool ListFilterPassesAll() const;
  // Sort comparison of the goods list and of the lines (±1, never 0).
  int StGBazaCompXE(const TBzElem& k1, const TBzElem& k2) const;
  int StGBodyCompXE(const TNkElem& k1, const TNkElem& k2) const;
  // Colours of a goods row.
  QColor StGBazaAsColor(const TBzElem& e) const;
  QColor StGBazaAsColorBk(const TBzElem& e) const;
  QColor StGBazaAsColorSel() const;
  // Incremental search: the typed character (or backspace '\b') in a
  // search column; true when the text found an item (which becomes the
  // current row). "*" on an empty text asks for the name search box. In
  // name order digits that no text starts with find the goods code.
  enum class SearchResult { Cleared, Found, NotFound, OpenNameSearch };
  SearchResult SearchKey(QChar ch);
  // The items whose name holds the text (at least 2 characters).
  std::vector<int> NameSearch(const QString& text) const;
  static bool IsStartChar(QChar ch);
  // The sort-order cycle of the goods list.
  void MenuBazaCNClick();
  // Switches of the list menus (for the running program), each re-sorting
  // its list.
  void MenuSortGrupClick();
  void MenuCodePrClick();
  void MenuSCodeClick();
  void MenuSpecSortClick();
  void MenuSortSekClick();
  // Empties the price-tag print list.
  void MenuEraseCenClick() const;
  QString StInfo(const Baz& b, const QString& DopSt) const;
  // The information choice of the status line: item name → checked.
  static const QStringList& InfoItemNames();
  std::map<QString, bool> InfoChecks;
  bool InfoChecked(const QString& item) const;
  void LoadInfoParam();
  void SaveInfoParam() const;

  // ---- Filter ----
  // The dialog runs through Dialog (the filter record prepared); true on OK.
  bool MenuFilterClick(const std::function<bool()>& Dialog);

  // ---- The document taken for editing ----
  // Red takes the stored document it edits, by its kind and number, for
  // this workstation, before it asks anything: where another workstation
  // holds it the operator is told who and the edit does not start. The
  // document is held until the edit ends (ButtonStatus 0: saved) or the
  // editor goes; a Red that stops before editing lets it go at once.
  class EditStart {
   public:
    EditStart(TDocStandart& d, const char* kind, int32_t number);
    ~EditStart();
    EditStart(const EditStart&) = delete;
    EditStart& operator=(const EditStart&) = delete;
    bool taken() const { return taken_; }

   private:
    TDocStandart& d_;
    bool taken_ = false;
  };
  // The lock name of the document held for editing; empty when none.
  const QString& EditLockName() const { return editLock_; }
  void DropEditLock();

  // ---- Checks and small tests ----
  // Whether the edit of a document may start: a posted one is refused with
  // message 202 under "StopEdit", else the operator is asked.
  bool MayEditPosted(bool posted) const;
  // The same with the kind's own question.
  bool MayEditPosted(bool posted, const QString& question) const;
  // A number typed into a header field, set through set; false (nothing
  // set) when it does not read. commaAsPoint: a comma is the decimal point.
  static bool TakeNumber(const QString& text, const std::function<void(double)>& set, bool commaAsPoint = false);
  // The year as a header stores it: two digits from 2000 on, the years
  // before as year - 1900.
  static uint8_t ShortYear(int y);
  // The working date the operator set, else today.
  static QDate WorkingDate();
  // The extra right r, granted to all without access control.
  static bool DopRight(int r);
  // The account choose gives, or -1 when none or past the last account.
  static int32_t ChosenAccount(const std::function<int32_t()>& choose);
  // The lines as they are written.
  std::vector<Prihod_2> BodyRows() const;
  // The chosen goods (KeySel) made the lines anew: line(e) for each.
  void BodyFromChoice(const std::function<TNkElem(const TBzElem&)>& line);
  // The goods list of a page left without editing is let go (its account
  // forgotten); true when it held any goods.
  bool DropBaza();
  // "Выбрать все товары": once the operator agrees, pick(e) for every card
  // of a goods code past 1000 with stock; false when refused.
  bool PickAllGoods(const std::function<void(TBzElem&)>& pick);
  // "Выбрать все в текущей строке": pick(e) for the card of row unless it is
  // chosen already.
  void PickRowGoods(int row, const std::function<void(TBzElem&)>& pick);
  // The goods list's first two cells: the chosen mark with the row number,
  // and the name (after the goods code where "UseCode").
  QString BazaMarkCell(int row) const;
  static QString BazaNameCell(const Baz& b);
  // Cells the goods lists and lines show alike: a line's number (row + 1),
  // a price at the price decimals, a container count; the goods item's
  // containers in stock and chosen (which 1..3; the chosen ones empty where
  // none) and a line's.
  static QString RowNoCell(int row);
  static QString PriceCell(double v);
  static QString BoxCell(int32_t v);
  static QString BoxAllCell(const TBzElem& e, int which);
  static QString BoxSelCell(const TBzElem& e, int which);
  static QString LineBoxCell(const Prihod_2& t, int which);
  // n packages chosen in the first container kind of the goods item with
  // `packs` (the chosen quantity in packages) or more in stock; none where
  // no kind has.
  static void PacksInBoxes(TBzElem& e, double packs, int32_t n);
  // The goods item chosen whole: all its stock and containers at its
  // purchase price.
  static void PickWholeItem(TBzElem& e);
  // The lines' card counters c1..c5 of the checks set to 0.
  void ClearLineCounters();
  // The goods item chosen as line t has it: its quantity, price (czg) and
  // containers.
  static void TakeLineChoice(TBzElem& e, const Prihod_2& t);
  // The goods item's choice undone: no quantity, price or containers.
  static void ClearItemChoice(TBzElem& e);
  // The goods list's choice made anew from the lines: mark(item, line) for
  // every item of a line's goods, the others' choice undone.
  void ChoiceFromLines(const std::function<void(TBzElem&, const TNkElem&)>& mark);
  // mark(item, line) for every goods item that same(item, line, the line's
  // goods) takes for one of a line, line by line.
  // firstOnly: only the first such item of a line, in the list's order.
  void MatchLines(const std::function<bool(const TBzElem&, const TNkElem&, const GoodsIdentity&)>& same,
                  const std::function<void(TBzElem&, const TNkElem&)>& mark, bool firstOnly = false);
  // The goods list's items by goods number, in the list's order, made for a
  // walk of the lines: each identity of a line with an item compares the
  // goods number, so a line looks at its own number's items, not the whole
  // list. The items looked at are counted on the document.
  class ItemsByCode {
   public:
    explicit ItemsByCode(TDocStandart& d);
    // The items of goods number nn, in the list's order at the making.
    const std::vector<TBzElem*>& Of(double nn) const;
    // The first of them, nullptr when none.
    TBzElem* First(double nn) const {
      const std::vector<TBzElem*>& of = Of(nn);
      return of.empty() ? nullptr : of.front();
    }
    // An item put in the list since, after those of its number.
    void Add(TBzElem* e);

   private:
    TDocStandart& d_;
    std::unordered_map<double, std::vector<TBzElem*>> at_;
  };
  // Whether a goods item stands for the line (SameBzTl).
  bool LineHasItem(const ItemsByCode& items, const TNkElem& l) const;
  // The goods of the lines that `which` takes and no item stands for, put in
  // the goods list as items made from the lines.
  void AddMissingLineGoods(const std::function<bool(const TNkElem&)>& which);
  // The goods items the walks of the lines looked at: a line looks at the
  // items of its goods number only.
  int64_t ItemsLookedAt() const { return itemsLookedAt_; }
  void NoteItemsLookedAt(int64_t n) const { itemsLookedAt_ += n; }
  // The two grids' columns: the goods list under two heading rows, the
  // lines under one.
  void SetGridColumns(int bazaCols, int bodyCols);
  // ---- Print forms ----
  // The names of the print forms of a kind of the register; an unreadable
  // register lists none.
  static QStringList BlankNamesOf(uint8_t kind);
  // Runs print form `index` of the kind over a document (begin() opens it,
  // the lines() follow) into the temporary folder, named after PrintFN: the
  // view in text, the form's document type in docType (0 where there is no
  // such form). A view larger than limit is not read (message 236).
  void RunPrintBlank(uint8_t kind, int index, const std::function<void()>& begin,
                     const std::function<std::vector<Prihod_2>()>& lines, qint64 limit, int32_t& docType, QStringList& text) const;
  bool TestOperBlock(bool f1, int d, int m, int g, int32_t DocTypeCode, bool DocFlagPrint) const;
  void FixDate(int d, int m, int g) const;
  bool TestReturn() const;
  bool GetKolControl() const;
  bool GetNotKolControl() const;
  void SetCountRealSort();
  // The information box lines (F12).
  virtual QStringList InfoBoxLines() const;
  bool OnBazaPage = false;  // the goods list page is shown (InfoBox)

  // ---- Shortage protocol ----
  void AddProt(const QString& Name, int32_t CodePst, double NN, double Kol) const;
  // The same written to the data folder's two protocol files.
  void AddProtFile(int32_t Gr, const QString& Name, double NN, double Kol, double ZCen, double RCen, int32_t CodeKl,
                   int32_t CodeSh) const;
  void AddProt(int32_t Gr, const QString& Name, double NN, double Kol, double ZCen, double RCen, int32_t CodeKl,
               int32_t CodeSh) const;
  // While one is open, the records AddProtFile makes wait, and the last one
  // to close writes them all under one lock, in the order they came: a
  // fill's shortages cost one store bracket instead of one a line (each
  // bracket looks for unfinished work and opens both files). A failed write
  // is dropped, as a failed record was.
  class ProtBatch {
   public:
    explicit ProtBatch(const TDocStandart& d) : d_(d) { ++d_.protBatch_.depth; }
    ~ProtBatch();
    ProtBatch(const ProtBatch&) = delete;
    ProtBatch& operator=(const ProtBatch&) = delete;

   private:
    const TDocStandart& d_;
  };

  // ---- Layout store ----
  QString LayoutSection(TWinState state) const;
  struct TLayout {
    int W = 0, H = 0;
    std::vector<int> BazaCols, BodyCols;
  };
  // Stores nothing for a minimised window; errors are swallowed.
  void SaveWinParam(TWinState state, const TLayout& l) const;
  // Reads each value with the current one as default.
  TLayout LoadWinParam(TWinState state, const TLayout& current) const;

  // The current cell's column and item in the goods list and the in-cell
  // editor's text: the window keeps them current.
  int BazaCol = 1;

 protected:
  // A prepared goods list item (the price-list entry applied, filters
  // passed) goes in sort order.
  void InsertBazaItem(std::unique_ptr<TBzElem> e);
  void InsertBazaItem(TStGItem e);
  double PriceByCodeCen(const TBzElem& e) const;
  bool timerEnabled_ = false;

 public:
  // The goods list from the data folder's files, from the database and from
  // the store's temporary list: the sides of the documents' storage.
  void LoadFileMode(const QStringList& priceCodes, const std::vector<double>& priceCen,
                    const std::vector<TSaleRec>& sales);
  void LoadSqlMode(const QStringList& priceCodes, const std::vector<double>& priceCen,
                   const std::vector<TSaleRec>& sales);
  void StGBazaSetDataTemp();

 private:
  bool PassQuantityBounds(double kol) const;
  int CompBazaStd(const TBzElem& a, const TBzElem& b) const;
  int CompBazaSN(const TBzElem& a, const TBzElem& b) const;
  int CompBazaOpt(const TBzElem& a, const TBzElem& b) const;
  QString SearchText(const TBzElem& e) const;
  QByteArray StdKey(const TBzElem& e) const;
  int FindByText(const QString& text, int group) const;
  // In name order, the item of a typed goods code (-1 when none).
  int FindByCode(const QString& text, int group) const;

  int CompBazaTies(const TBzElem& a, const TBzElem& b) const;
  // The order a load into an emptied list sorts by: with the standard keys,
  // the keys (x of a, y of b) as bytes, a shorter key first, then the ties;
  // else the items compared whole.
  bool BulkBefore(bool stdOrder, std::string_view x, const TBzElem& a, std::string_view y, const TBzElem& b) const;
  void FlushBulk(TBulkLoad& bulk);
  // An item added to a load into an emptied list (its key made, its order
  // after the last one told), and a load of the next cards joined to it.
  void BulkAdd(TBulkLoad& k, TStGItem e) const;
  void BulkJoin(TBulkLoad& k, TBulkLoad& next) const;
  // Whether item n of k goes before the one ahead of it, item m of the load
  // l (k itself, or the one k is joined to).
  bool BulkGoesBefore(const TBulkLoad& k, size_t n, const TBulkLoad& l, size_t m) const;
  // The items of a load into an emptied list, sorted once at its end.
  TBulkLoad* bulk_ = nullptr;
  // ListKeep while a load applies it.
  const std::function<bool(const Baz&)>* keep_ = nullptr;
  // Upper-cased search texts of the items, in list order, rebuilt when the
  // list changed; sorted tells whether a binary search finds the first match.
  struct SearchIndex {
    std::vector<const void*> items;
    QStringList texts;
    bool sorted = false;
    bool useCode = false, fastOpt = false, codePr = false, sCode = false;
  };
  mutable SearchIndex search_;
  const SearchIndex& searchIndex() const;

  // The records of the open ProtBatch scopes, for both protocol files.
  struct PendingProt {
    int depth = 0;
    QByteArray c, cp;
  };
  mutable PendingProt protBatch_;

  mutable int64_t itemsLookedAt_ = 0;

  QString name_;
  QString editLock_;
  std::unique_ptr<TStGCollect> ownBaza_, ownBody_;
  TStGCollect* baza_;
  TStGCollect* body_;
};

// Goods codes up to 200 are goods-group rows, up to 1000 no goods at all.
inline bool IsGroupRow(double code) { return code <= 200; }

// Hooks the document editors reach through, installed at start-up by the
// libraries that own them. Empty: the feature is absent (no print forms, no
// recomputed stock, no old-date password).
struct DocsHooks {
  // Print-form names for a document kind (the print-form register).
  std::function<QStringList(int32_t docKind)> printForms;
  // Recomputes the stock as of a date into the temporary goods files.
  std::function<bool(const QString& dateText)> computeTempStock;
  // The service password prompt of an old-date change.
  std::function<bool()> servicePassword;
};
DocsHooks& docsHooks();

}  // namespace lmw
