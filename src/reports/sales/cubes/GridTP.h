#pragma once
// The goods-by-buyer chessboard: what each buyer bought of each goods item
// in a period, one column per item and one row per buyer, in packs or base
// units, with prices or sums, row, column and weight totals; the sorts of
// its rows and columns and its text export. QtCore.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "base/dates/DateTime.h"
#include "clients/KlCondOnce.h"
#include "model/reports/sales/RecCube.h"
#include "reports/framework/FlatIndex.h"
#include "reports/framework/RepGrid.h"

namespace lmw {
struct Prihod_2;
}

namespace lmw::reports {

class TGridTP {
 public:
  TGridTP() = default;
  virtual ~TGridTP() = default;

  struct Cond {
    bool CBoxNotMip = false, CBoxNil = false, CBoxCen = false, CBoxSum = false, CBoxSelKl = false;
    std::set<int> GrChecked, NotGrChecked;
    QString EdName;
    int32_t MgCode = 1000;
    QStringList ListSelModel;
  } C;

  TDateTime datb = 0, date = 0;
  int32_t SelCode = -1, SelSh = -1, KodSelPst = -1, SelMCode = 1000;
  std::set<int> SetSelGr, SetNotSelGr;
  QString SelName;
  // Ordered by client code, then goods code.
  std::vector<std::unique_ptr<TRecGridTP>> StGRep;
  RepGrid StGrid;
  std::function<void(int stage, int percent)> progress;

  void Work();
  // The rows of the chessboards by goods groups fill StGRep their own way.
  virtual void SetNkFile();
  virtual void SetNkSQL();
  void PrintGrid();
  bool BuyerPasses(int32_t h, int32_t kod) const;
  TRecGridTP& GetRowTP(int32_t codeKl, double nn);
  // A line into its cell; the chessboards by goods groups key it by group.
  virtual void AddLine(int32_t kod, const Prihod_2& t);
  int SqlProgressMark = 51;  // the progress the database read shows
  int fillParts = 0;  // the parts PrintGrid walks the rows and fills the board in; 0: by their sizes
  int FilledInParts() const { return lastParts_; }  // those of the last board
  int PartsWithBuyers() const { return lastRowParts_; }  // those of them that filled buyers' rows
  // The buyers' cells of the last board whose figures were formatted, not
  // given again as the text of the same figures made before.
  long long CellFiguresMade() const { return lastFigures_; }

  // The popup's sorts of the grid; the totals never move.
  static void SortRowsByColumn(RepGrid& g, int col);
  static void SortColumnsByRow(RepGrid& g, int row);
  static void SortBuyersByName(RepGrid& g);
  static void SortGoodsByName(RepGrid& g);
  // The grid column by column, each cell trimmed, upper-cased and followed
  // by ";", in Windows-1251, written through a temporary name. Raises
  // fs::IoError when the file cannot be written.
  static void ExportTXT(const RepGrid& g, const QString& path);

 private:
  KlCondOnce klPasses_;  // the run's buyer group, asked once a buyer
  void finishRows();
  int lastParts_ = 0, lastRowParts_ = 0;
  long long lastFigures_ = 0;
  // What a board's cell shows of its row, and the rooms the board is made
  // in, kept for the next board.
  struct Seen {
    int buyer, goods;
    double kol, sum;
  };
  // A part of the rows walked at once, from its last row to its first:
  // its own goods and buyers in their order there, seen by their numbers.
  struct Found {
    FlatIndex<uint64_t, int, SpreadHash> goodsAt, buyerAt;
    std::vector<const TRecGridTP*> goods;
    std::vector<uint64_t> goodsKey;  // their keys, for the join not to visit the rows again
    std::vector<int32_t> buyers;
    std::vector<uint32_t> perBuyer;
    std::vector<int> goodsTo, buyerTo;  // each one's number in the board
    std::vector<uint32_t> at;           // where its rows of each buyer go among byBuyer
  };
  std::vector<Found> found_;
  std::vector<Seen> seen_, byBuyer_;
  std::vector<int32_t> shownCol_;
  std::vector<double> shownAt_;
  // The rows of one hashed client and goods pair (collisions kept apart).
  FlatIndex<uint64_t, std::vector<size_t>, SpreadHash> index_;
};

}  // namespace lmw::reports
