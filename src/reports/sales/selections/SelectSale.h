#pragma once
// The selections of sales and of purchases: the single goods lines of the
// posted invoices (receipts) of a period that pass the account, client,
// document type, organisation and goods-group conditions, optionally
// grouped by clients or client groups and merged by goods; a text and a
// grid. QtCore.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "base/dates/DateTime.h"
#include "clients/KlCondOnce.h"
#include "model/reports/sales/RecSelectSale.h"
#include "reports/framework/RepGrid.h"

namespace lmw::reports {

class TSelectSale {
 public:
  TSelectSale();
  // The rows, text and grid let go as Work lets the last run's go.
  virtual ~TSelectSale();

  struct Cond {
    bool CBoxSelGT = false, CBoxNotGT = false, CBoxVideoMP = false, CBoxVol = false, CBoxSortKl = false,
         CBoxPost1 = false, CBoxPost2 = false, CBoxDatReal = false, CBoxTypeOnly = false, CBoxGroupKl = false,
         CBoxGroupGK = false, CBoxGroupT = false, CBoxXML = false;
    std::set<int> GrChecked, NotGrChecked;
    int TypeChosen = -1;  // the document type of the chosen list entry, -1 none
    int32_t OrgObj = 1000;  // the organisation's directory code, 1000 all
    QString OrgText = QStringLiteral("(все)");
    QString EdExpDir;
    QString StSelModel;
    QStringList ListSelModel;
  } C;

  QString ComponentName = QStringLiteral("FormRepSelectSale");
  TDateTime datb = 0, date = 0, Start = 0;
  std::set<int> GrSet, NotGrSet;
  int32_t KodProv = -1, SelOrg = 1000;
  std::vector<TSelSaleRow> StGRep;

  QString PrintFN;
  QStringList Text;
  RepGrid StGrid;
  std::function<void(int stage, int percent)> progress;
  // The parts the file's lines are read in: 0 by the file's size and the
  // cores; the last file run's count.
  int ReadParts = 0;
  int LastReadParts = 0;

  void Work();
  virtual void WorkFile();
  virtual void WorkSQL();
  virtual void Print();
  virtual void PrintGrid();
  void InsertToRep(const Naklad_1& z, const Prihod_2& t);
  void RunDopWork();
  void PrintT();
  void PrintGridT();
  // The code in square brackets of a goods group's name ("0" without one,
  // and for a number outside 1..200).
  static QString GetCode(int32_t s);
  // "code=facet=client=yyyymmdd=number=".
  static QString GetKey(const TSelSaleRow& r);
  // true: a before b.
  bool StGRepCompXE(const TSelSaleRow& a, const TSelSaleRow& b) const;

  // The declaration writer installs itself here; a run under "Tarin" with
  // "сформировать XML файл в папке" hands it the rows and the folder.
  using XmlHook = std::function<void(const TSelectSale& rows, const QString& folder)>;
  static XmlHook& RunXML();

  // The blocks the selections write their cell texts into: kept for the
  // next run, let go once no window wants the memory.
  static RepCellBlocks& CellBlocks();
  // The figures the selections' texts and grids have converted to text so
  // far: a figure shown again takes the text made for it.
  static long long FigureTextsMade();
  // The rows the sorts have moved into their places so far (rows made in
  // their places as they are read are not moved).
  static long long RowsMovedBySort();
  // The lists and buffers of the text's pieces given more room so far: a
  // run again on the same object makes its text in those of the last.
  static long long TextPiecesGrown();

 protected:
  bool headerPasses(int32_t n, bool f1, bool f2, TDateTime d, int prov, int32_t org, int32_t h, int32_t kod) const;
  // The run's client condition, asked once a client; the headers are asked
  // on the calling thread only, also when the lines are read in parts.
  KlCondOnce klPasses_;
  bool linePasses(int32_t s) const;
  void titleBlock(QStringList& out, const QString& title, bool orgFirst) const;
  void sortRows();
  struct SortKey;
  struct SortKept;
  std::unique_ptr<SortKept> sortKept_;  // the sort's tables, kept for the next run
  // A large file's lines are read in parts at once, each part's rows into
  // a list of its own kept for the next run; the sort then puts them into
  // StGRep in their order. Null or empty otherwise.
  struct ReadKept;
  std::unique_ptr<ReadKept> readKept_;
  struct TextKept;
  std::unique_ptr<TextKept> textKept_;  // the text's pieces, kept for the next run
  bool rowsInParts() const;
  void readInParts(int parts);
  void dropReadParts();
  void reclaimSpare();  // the kept rows' room back to StGRep, for a run in one part
  // Each row's merged figures (ISum, IKol, IMip2, IMip) from its line alone.
  void lineFigures();
  bool figuresHeld_ = false;  // made for the rows as they are
  // The rows made in their places in the sort's order as they were read
  // (by document alone, every line passing): the sort takes them as they
  // lie. Reset by the sort.
  bool rowsSorted_ = false;
  // The order asked is by document alone, of names compared by their bytes.
  bool sortsAsRead() const;
  bool goodsMerged_ = false;  // the sort merged the rows by goods as it put them in place
  bool grouped() const { return C.CBoxGroupKl || C.CBoxGroupGK; }
  bool mergesGoods() const { return !receipts_ && grouped() && C.CBoxGroupT; }
  bool purchase_ = true;
  bool receipts_ = false;  // the purchases: no grouping, no declaration
  // The last document's header and its part of a row (InsertToRep): made
  // of a header, then a row of a line with it.
  void holdHead(const Naklad_1& z);
  void insertRow(const Prihod_2& t);
  bool headHeld_ = false;
  Naklad_1 lastHead_;
  TSelSaleRow headRow_;
  std::unordered_map<int32_t, QString> headNames_;  // the run's clients' names by code
  // The suppliers' names of the rows, looked up before the grid is filled
  // beside the text: the clients' directory is not to be asked from two
  // threads at once. Null outside that.
  const std::unordered_map<int32_t, QString>* suppliersKnown_ = nullptr;
  // Set while the text is made beside the grid: the text and the grid are
  // then each made in parts at once.
  bool fillBeside_ = false;
  // Every cell of StGrid let go since Work began and nothing written since:
  // the grid's table is then taken as it is.
  bool gridLetGo_ = false;
};

// The purchases: the receipt lines at purchase prices, blocked by receipt.
class TSelectPk : public TSelectSale {
 public:
  TSelectPk() {
    ComponentName = QStringLiteral("FormRepSelectPk");
    receipts_ = true;
  }
  void WorkFile() override;
  void WorkSQL() override;
  void Print() override;
  void PrintGrid() override;
};

}  // namespace lmw::reports
