#pragma once
// The stock list without its window: one build collects the goods that pass
// the conditions into the window's work file, fills the last receipt dates
// and post-processes the rows; the views (text report, grid, terminal files)
// and the exports read that file. The window owns one TPriceBuild and copies
// its controls into zm and conds; regular reports and tests drive it alone.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "common/text/ChosenCodes.h"
#include "goods/price/PriceMask.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsPrices.h"

namespace lmw::fb {
class Query;
}
namespace lmw::fs {
class MappedFile;
}

namespace lmw::goods {

class CardRow;
struct PriceCard;
struct PostProcessWork;

// One slot of the rates file "\dat\vkurs.dat": slots 1..3 are the stock
// list's three rates.
struct RateSlotRecord : StoreRecord<6> {
  LMW_R48(value, setValue, 0)
};

// A build stopped with a message for the operator (a zero currency rate).
class PriceBuildError : public std::runtime_error {
 public:
  explicit PriceBuildError(const QString& text) : std::runtime_error(text.toStdString()), message(text) {}
  QString message;
};

// The grid view as plain cells: row 0 holds the headings; Objects1 the goods
// code of each row (column 1's object), Picked the mark of column 0. Before
// its first build it holds nothing, and its counts say so.
struct TPriceGrid {
  int RowCount = 0, ColCount = 0, FixedRows = 0;
  std::vector<QStringList> Cells;  // Cells[row][col]
  // Beside each figure's cell, the number its text reads as, made with the
  // text (its exports need not read it again); NaN where the text is to be
  // read. Row by row, ColCount a row; empty where none is kept. A cell
  // changed after the build is changed by setCell.
  std::vector<double> Figures;
  std::vector<int> Widths;         // per column, pixels
  std::vector<int> Objects1;       // per row
  std::vector<bool> Picked;        // per row
  int ColName = 0, IndName = 1, IndPrim = -1, IndInfoTov = -1;
  QString cell(int col, int row) const { return Cells[row][col]; }
  // A cell's new text, to be read as it is.
  void setCell(int col, int row, const QString& text);
};

// What the computation of the stock as of a date keeps between its runs
// (its cards, blocks and buffers): made at the first run and held by the
// build that asked, so by the stock list window, which gives it back when
// it closes.
class PriceOnDateKept {
 public:
  virtual ~PriceOnDateKept() = default;
};
// The program's computation of the stock as of a date (the database
// service's temporary stock), installed at start; a build's own
// computeOnDate goes first.
using PriceOnDateComputer = std::function<void(const QString& date, std::unique_ptr<PriceOnDateKept>& kept)>;
void setPriceOnDateComputer(PriceOnDateComputer computer);

class TPriceBuild {
 public:
  TPriceBuild();
  ~TPriceBuild();  // its print rows' room kept for the next build's

  // The component name of the window ("FormPrice", "FormPrice_1" …): it
  // names the work file, the report file and the settings section.
  QString Name = QStringLiteral("FormPrice");
  QString Caption = QStringLiteral("Остатки товаров на учетном счете");
  TMask zm;
  TPriceConds conds;
  QString StSelModel;  // ";code;code;" of the goods picked in the group tree
  TDateTime StartTime = 0;
  TDateTime LSelDat = 0, LSelDatB = 0;
  std::array<QString, 101> ShName;  // account names 0..100
  // Receipt organisations by trimmed goods name (SQL mode), kept for the
  // window's life.
  QHash<QString, QString> ListOrgPrh;
  std::array<std::array<int32_t, 201>, 3> ArOfNom{};
  bool FlagLoad = false;
  TPriceGrid Grid;

  // Asked before the as-of-date build; the default answers through the
  // message procedure.
  std::function<bool()> confirmOnDate;
  // Computes tempbaza.dat and tempb_kc.dat as of the date text (the
  // temporary stock window); without it the as-of-date build is refused.
  std::function<void(const QString& date)> computeOnDate;
  // Progress of long steps (percent); may be empty.
  std::function<void(int percent)> progress;
  // The parts the grid's rows are made in at once (0: as many as the rows
  // make worth it); the grid is the same however many.
  int gridParts = 0;
  // The same for the terminal files' texts.
  int collectParts = 0;

  // The work file of this window, the text report and the four terminal
  // files.
  QString ListFileName() const;
  QString PrintFN() const { return QStringLiteral("price-") + Name + QStringLiteral(".txt"); }
  QString ReportPath() const;

  // The window's defaults: zm as created, rates and account names read.
  void InitDefaults();
  void LoadShNames();
  void ReadRates();   // VK1..VK3; 1.0 on any failure
  void WriteRates();  // errors ignored

  // One build: the work file is recreated, collected, dated and processed.
  // Returns false when the operator declined the as-of-date build (the file
  // is then empty).
  bool BuildList();
  void SelectTov(std::vector<TListPrice>& out);
  void SelectTovFile(std::vector<TListPrice>& out);
  void SelectTovSQL(std::vector<TListPrice>& out);
  void SelectTovOnDate(std::vector<TListPrice>& out);
  void SelectTovPPCFile(int32_t sh, const GroupSet& groups, std::vector<TListPrice>& out);
  void SelectTovPPCSQL(int32_t sh, const GroupSet& groups, std::vector<TListPrice>& out);
  static bool TestNameMask(const TMask& m, const QString& name);
  TListPrice BazToListPrice(const Baz& b, int32_t box1, int32_t box2, int32_t box3, double rKol) const;
  // The same into a zeroed record in place (the collections append millions).
  void FillListPrice(const Baz& b, int32_t box1, int32_t box2, int32_t box3, double rKol, TListPrice& r) const;
  void InLogPrice(int32_t action);

  // Last receipt dates into the rows (file mode and SQL mode).
  void LoadLastPrhDates(std::vector<TListPrice>& rows);
  void LoadLastPrhDatesSQL(std::vector<TListPrice>& rows);
  void LoadOrgPrh(const std::vector<TListPrice>& rows);
  QString GetOrgPrh(const QString& name) const;

  // Post-processing of the rows in memory and of the work file.
  void WorkPList(std::vector<TListPrice>& rows);
  void WorkPListFile();
  static void ClearListPrice(TListPrice& r);
  int32_t GrupSortOrder(int g);
  static TListPrice MakeGroupHeader(const TListPrice& src);

  // Views.
  double DopProcCen(double price) const;
  void PrintPrice(bool FRef);  // writes the text report and the terminal files, fills Grid
  // Each view reads the work file itself, or takes the rows read from it.
  void WriteReport();
  void WriteReport(const std::vector<TListPrice>& rows);
  void SaveCollectFiles();
  void SaveCollectFiles(const std::vector<TListPrice>& rows);
  void VideoGrid();
  void VideoGrid(const std::vector<TListPrice>& rows);
  // The sizes whose quantity over all rows is not zero, in rising number.
  static std::vector<int> SizesInUse(const std::vector<TListPrice>& rows);
  // Extra goods information (tab_dop_tov_info of DopInfKl.db).
  void LoadDopInfoTov();
  QString GetDopInfoTov(int32_t code, int n) const;

  // Exports of the grid.
  QByteArray GridCsvText() const;
  void ExpAndSaveCSVStGrid(const QString& FName);
  void ExpAndSaveExcelStGrid(const QString& FName, double widthFactor = 1.0);
  // The cells whose texts the last CSV text and the last workbook of the
  // grid gave the number reader (for tests).
  mutable qint64 csvTextsRead = 0, workbookTextsRead = 0;
  // The cells whose texts the last grid looked for among its column's texts
  // made before (for tests).
  qint64 gridTextsLooked = 0;
  // The rows whose field the last post-processing read for its sorts by a
  // number (for tests).
  qint64 sortKeysRead = 0;

  std::vector<TListPrice> ReadList() const;
  // The same into rows, straight from the file: a second read into the same
  // vector touches memory the process already has.
  void ReadListInto(std::vector<TListPrice>& rows) const;
  void WriteList(const std::vector<TListPrice>& rows) const;
  // Gives back the memory kept between post-processings and the stock as of
  // a date's own (the window closed).
  void ReleaseKept();
  size_t KeptBytes() const;
  // The stock as of a date's kept object: null before the first as-of-date
  // build and after ReleaseKept.
  const PriceOnDateKept* OnDateKept() const { return onDateKept_.get(); }

  // True when the build reads the database (SQL mode with the report switch on).
  static bool ReadsSql();

 private:
  friend class CardRow;
  struct StockOfCard {
    int32_t box1 = 0, box2 = 0, box3 = 0;
    double rKol = 0;
  };
  // The terminal files' bytes (barcodes, names, collect), or what stopped
  // their making.
  struct CollectTexts {
    QByteArray bar, names, collect;
    std::exception_ptr error;
  };
  void collectTexts(const std::vector<TListPrice>& rows, CollectTexts& out) const noexcept;
  // The grid view of the rows into grid.
  void fillGrid(const std::vector<TListPrice>& rows, TPriceGrid& grid);
  // True when the grid's cells read nothing but the rows and the named
  // lists, so that it may be made beside the text report.
  bool GridMakesNoLookups() const;
  void makeCollectTexts(const TListPrice* from, const TListPrice* to, QByteArray& bar, QByteArray& names,
                        QByteArray& collect) const;
  void writeCollectFiles(const CollectTexts& texts) const;
  void PrepareConditions();
  // The file-mode build over compact rows: false, with nothing written, where
  // it does not apply (the rows are then collected whole).
  bool buildCompact(bool forPrint);
  // BuildList; for a print, the rows of a compact build are also left in
  // printRows_.
  bool buildList(bool forPrint);
  // The goods file scanned under the caller's lock, each card that passes
  // handed to keep with its stock; false when the file could not be mapped
  // (it was then read through windows). sized gets the file's card count first.
  bool scanGoodsFile(std::shared_ptr<const fs::MappedFile>& bazaMap, const std::function<void(qint64 n)>& sized,
                     const std::function<void(Baz& b, qint64 at, const StockOfCard& st)>& keep);
  // The full row of a collected card, into a zeroed record.
  void fillCard(const unsigned char* card, const PriceCard& c, TListPrice& r) const;
  void writeCompact(const unsigned char* goods, const std::vector<PriceCard>& cards,
                    const std::vector<TListPrice>& full, const std::vector<int>& order,
                    const std::vector<TListPrice>& headers, std::vector<TListPrice>* out) const;
  // Last receipt dates by row: codes in, dates raised where a receipt is later.
  void lastPrhDatesFile(const std::vector<double>& codes, std::vector<TDateTime>& dates);
  void lastPrhDatesSQL(const std::vector<double>& codes, std::vector<TDateTime>& dates);
  // The post-processing without moving the rows: merged and dropped rows are
  // marked in place and the order of the list returned; an item below zero
  // is heading -item-1 of work().headers.
  const std::vector<int>& workPListOrder(std::vector<TListPrice>& rows);
  // The post-processing's working lists, made at the first one.
  PostProcessWork& work();
  // The work file holding the rows in that order.
  void writeListInOrder(const std::vector<TListPrice>& rows, const std::vector<int>& order,
                        const std::vector<TListPrice>& headers) const;
  void preparePPC(int32_t sh, const GroupSet& groups);
  void forEachSqlCard(fb::Query* q, const std::function<void(Baz&)>& take);  // the group sets, the additional price, the dates and the marked clients
  // kccMap: the stock file mapped, or null to read it through kcc.
  bool takeStock(KccFile& kcc, const fs::MappedFile* kccMap, Baz& b, bool useSet, StockOfCard& st) const;
  bool passesCommon(Baz& b, bool codeTest, bool sqlMode);
  void convertCurrency(Baz& b) const;
  QHash<QString, QString> dit_;
  QSet<int32_t> selKl_;
  ChosenCodes chosen_;  // StSelModel's codes, for the database's cards
  // The work file's rows of the last post-processing, kept for the next.
  std::vector<TListPrice> keptRows_;
  // The work file's rows as the last print read them, for its three views.
  std::vector<TListPrice> printRows_;
  // The last build left its work file's rows in printRows_ as well (the
  // print takes them there); cleared at each build and by the print.
  bool listInPrintRows_ = false;
  std::unique_ptr<PostProcessWork> work_;
  std::unique_ptr<PriceOnDateKept> onDateKept_;
};

}  // namespace lmw::goods
