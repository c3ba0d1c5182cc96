#pragma once
// The six cross-tab ("cube") sales analyses: goods groups against buyer
// groups (with one group opened into its goods items), buyers against goods
// groups, clusters or facets, buyers and buyer groups against goods items,
// and the markup of buyers by goods groups. One row per goods item and
// buyer (per invoice where the window counts invoices), gathered from the
// posted sales invoices of a period in either storage mode; the distinct
// lists, their orders, the cell totals and the grid. QtCore.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <array>
#include <climits>
#include <set>
#include <string_view>
#include <vector>

#include "base/dates/DateTime.h"
#include "clients/KlCondOnce.h"
#include "model/reports/sales/RecCube.h"
#include "reports/framework/FlatIndex.h"
#include "reports/framework/RepGrid.h"
#include "reports/framework/StableRows.h"

namespace lmw {
struct Prihod_2;
struct Naklad_1;
}

namespace lmw::reports {

// 2.3.1 group - buyer group, 2.3.2 buyer - group, 2.3.3 buyer - goods,
// 2.3.4 buyer group - goods, 2.3.5 buyer - group markup, 2.3.6 buyer - facet.
enum class CubeKind { GrupGrKl = 1, KlGrup = 2, KlTov = 3, GrKlTov = 4, KlNac = 5, KlFacet = 6 };

class TRepCube {
 public:
  explicit TRepCube(CubeKind kind) : Kind(kind) {}
  virtual ~TRepCube() = default;

  struct Cond {
    std::set<int> GrChecked;  // codes checked in CLBoxSelGr (groups or facets)
    int32_t MgCode = 1000, CellCode = 1000;
    bool CBoxAdres = false, CBoxMgName = false, CBoxGrupName = false, CBoxPrim1 = false, CBoxTT = false;
    bool CBoxCluster = false, CBoxFakt = false, CBoxGrupM = false;
    bool CBoxCount = false, CBoxMP = false, CBoxSum = false, CBoxDocCount = false, CBoxMP2 = false;
    bool CBoxSumCol = false, CBoxSumIt = false;
    QStringList ListSelModel;  // the goods chosen in the selection tree
  } C;

  const CubeKind Kind;
  TDateTime datb = 0, date = 0;
  int32_t SelCode = -1, SelSh = -1, SelMCode = 1000, SelCellCode = 1000;
  QString SelSet;
  std::set<int> SetSelGr;
  int32_t SelGr = -1;  // the goods group shown opened
  int SubColCount = 0;

  // Rows in the order their keys were first met (kept in rowStore_).
  std::vector<TRecCube*> StGRep;
  // References to rows: one per goods item (column blocks, or the opened
  // group's rows), buyer, goods group, buyer group and cell.
  std::vector<TRecCube*> ListT, ListP, ListGT, ListGP, ListCell;
  // The totals of each cell, as ListCell, once the cells are counted.
  const std::vector<TCubeCell>& Cells() const { return cells_; }
  // Those of the cell that starts at row r; none where r starts no cell.
  const TCubeCell* CellOf(const TRecCube& r) const;

  // The grid with the objects the window keeps in its cells: the object of
  // column 0 of every row, of row 0 and of row 1 of every column, and the
  // buyer's row object of 2.3.6.
  RepGrid StGrid;
  std::vector<int32_t> RowObj, ColObj0, ColObj1;
  std::vector<const TRecCube*> RowRec;
  std::function<void(int stage, int percent)> progress;
  // The invoice lines of a file-mode run are read in this many parts at
  // once (0: as the machine and the lines' number have it).
  int ReadParts = 0;
  // The parts a file-mode run of this kind over a line file of so many
  // lines is read in on a machine of so many cores.
  static int ReadPartsFor(CubeKind kind, qint64 lines, int cores);
  // The pieces the parts take in turn, as they end one (0: as the parts and
  // the lines' number have it), and their number for so many of each.
  int ReadPieces = 0;
  static int ReadPiecesFor(int parts, qint64 lines);
  int LastReadParts() const { return lastReadParts_; }  // those of the last file-mode run

  void Work();
  virtual void SetNkFile();
  virtual void SetNkSQL();
  void DopWork();
  void DopWorkDetal();
  void PrintGrid();
  void PrintGridDetal();
  // "Раскрыть товарную группу" on a grid row: opens the row's group into its
  // goods items, or closes the open one; true when a group is open after.
  bool ExpGrup(int row);

  int GetKlCount(int32_t GrT, int32_t GrK) const;
  double GetMedSKU(int32_t GrT, int32_t GrK) const;
  int GetKlCountDetal(int32_t NN, int32_t GrK) const;
  double GetMedSKUDetal(int32_t NN, int32_t GrK) const;
  QString GetInfo(int32_t K, int Ind, int32_t G) const;
  QString GetInfoDetal(int32_t K, int Ind, int32_t NN) const;
  // The information columns (-10 .. -50) and the markup totals of 2.3.5.
  QString GetDopInfo(int32_t col, int Ind, int32_t row) const;
  double GetSum(int Ind) const;

  // Header conditions shared by both readers (account rights and the scan's
  // own tests apart).
  bool HeaderPasses(int32_t h, int32_t kod) const;
  // The run's client condition, asked once a client: the headers are asked
  // on the calling thread only, before the parts take their lines.
  KlCondOnce klPasses_;
  // The goods' names this thread has decoded from lines, ever.
  static int64_t GoodsNamesDecoded();
  // The rows whose cell the last count of the cells (its lists and its
  // sums) found by a hash, not in the blocks by group.
  int64_t CellsHashed() const { return listsHashed_ + sumsHashed_; }
  // The later pieces' rows the last read in parts looked up in an earlier
  // piece's index: those whose key bits it had set.
  int64_t JoinLookups() const { return joinLookups_; }
  // The rows' index asked for a line's row (found or added), by this report
  // ever: once a line.
  int64_t RowLookups() const { return rowLookups_; }
  // The rows walked to count the distinct buyers of the goods groups by
  // buyer groups apart from the lists' walk, by this report ever.
  int64_t BuyerRowsWalked() const { return buyerRowsWalked_; }
  // The rows whose group name the lists' walk set, by this report ever.
  int64_t GroupNamesSet() const { return groupNamesSet_; }
  void AddLine(int32_t n, int32_t kod, const Prihod_2& t, int32_t gr);

 private:
  struct Totals {
    long double kol = 0, sum = 0, sumZ = 0, mip = 0, mip2 = 0;
  };
  uint64_t rowKey(int32_t doc, int32_t nn, int32_t kod) const;
  // A row's cell: its two codes, and their key.
  std::pair<int32_t, int32_t> cellCodes(const TRecCube& r) const;
  uint64_t cellKey(const TRecCube& r) const;
  // Whether a pass's cells are by a code and a goods group (cluster, facet).
  bool cellsByGroup(bool detal) const;
  const TCubeCell* cell(int32_t a, int32_t b) const;
  using CellPairs = std::vector<std::pair<uint64_t, int32_t>>;
  // The lists and, beside, the quantity and the sum of every cell.
  void buildLists(bool detal);
  struct ListSums {
    double kol = 0, sum = 0;
  };
  std::vector<ListSums> listSums_;  // by cell, as ListCell
  struct OtherSums {
    double sumZ = 0, mip = 0, mip2 = 0;
    const TRecCube* cell = nullptr;
  };
  // The cells' other sums, by cell as the lists number them; the (cell,
  // goods code) and (cell, invoice) pairs of the rows where the kind
  // counts them.
  void sumCells(bool detal, std::vector<OtherSums>& sums, CellPairs& goods, CellPairs& docs) const;
  void countCells(bool detal);
  void countBuyers(bool detal);  // distinct_, for the goods groups by buyer groups
  // The same gathered as the lists walk the rows of the goods groups by
  // buyer groups: a bit for each (buyer, goods group) met and the rows by
  // (buyer group, goods group), in tables by the held buyers' codes and
  // groups, so that no walk of the rows of its own brings them in again.
  // Off where a row falls outside those tables (countBuyers counts then).
  struct BuyerBits {
    bool on = false;
    int32_t kodLo = 0, grLo = 0;
    uint32_t kods = 0, groups = 0;
    std::vector<uint64_t> bits;  // 4 words (256 goods groups) a buyer
    std::vector<int32_t> grOf;   // a buyer's group, kNoGroup before its first row
    std::vector<int32_t> rows;   // 256 a buyer group
    static constexpr int32_t kNoGroup = INT32_MIN;
    [[gnu::always_inline]] void add(int32_t kod, int32_t g, int32_t grKl) {
      // Unsigned: a code below the range wraps past its end.
      const uint32_t k = uint32_t(kod) - uint32_t(kodLo), a = uint32_t(grKl) - uint32_t(grLo);
      if (k >= kods || a >= groups || uint32_t(g) >= 256 || (grOf[k] != grKl && grOf[k] != kNoGroup)) {
        on = false;
        return;
      }
      grOf[k] = grKl;
      bits[size_t(k) * 4 + uint32_t(g) / 64] |= uint64_t(1) << (uint32_t(g) % 64);
      ++rows[size_t(a) * 256 + uint32_t(g)];
    }
  };
  BuyerBits buyerBits_;
  // Rows walked by countBuyers, by this report ever.
  int64_t buyerRowsWalked_ = 0;
  int64_t groupNamesSet_ = 0;
  bool startBuyerBits();
  void finishBuyerBits();
  static constexpr uint64_t kBuyerTableSlots = 1 << 16;  // slots of the table (buyer group × goods group), at most
  void finishGrid(int rows, int cols);
  void setColumn(int c, int32_t obj0, int32_t obj1, const QString& head0, const QString& head1);
  void printBuyerGrid();
  void printGoodsGrid();
  void printMarkupGrid();
  void addInfoColumns(int& c, bool withType);
  Totals totalsOf(int32_t a, int32_t b) const;  // over the cells, -1 any
  // The totals by a cell's first key, by its second and of all cells, each
  // summed in the cells' order as a walk over them would sum it: made at
  // the first total a grid asks for, dropped when the cells change.
  struct TotalsBy {
    FlatIndex<uint64_t, Totals, SpreadHash> byA, byB;
    Totals all;
    bool ready = false;
  };
  mutable TotalsBy totals_;

  bool detal_ = false;
  int64_t listsHashed_ = 0, joinLookups_ = 0;
  mutable int64_t sumsHashed_ = 0;  // written by the sums' walk alone
  // The rows StGRep points at, made where they stay: a run makes one for
  // each goods item and buyer, hundreds of thousands.
  StableRows<TRecCube, 1024> rowStore_;
  // A new row made of a, at the end of StGRep.
  template <class... A>
  TRecCube* addRow(A&&... a);
  FlatIndex<uint64_t, uint32_t, SpreadHash> rowAt_;  // a row's place in StGRep by its key
  // Asks for the index slots, then the rows, of an invoice's lines before
  // AddLine takes them one by one: each would wait for memory alone.
  template <class Lines>
  void prefetchRows(int32_t n, int32_t kod, const Lines& lines);
  // A line's goods code, row key and the key's hash (ok: the code is a
  // 32-bit one), the hash of its code in the thread's names and the row the
  // index had for its key (kNoRow: none yet), found once for the lines
  // prefetchRows was given last. A row once indexed stays at its place, so
  // the line's add takes it without asking the index again.
  static constexpr uint32_t kNoRow = UINT32_MAX;
  struct LineKey {
    uint64_t key = 0;
    size_t hash = 0, nameHash = 0;
    int32_t nn = 0;
    uint32_t row = kNoRow;
    bool ok = false;
  };
  // The index's look-ups (finds and adds) of the rows, by this report ever.
  int64_t rowLookups_ = 0;
  std::vector<LineKey> lineKeys_;
  // The line into its row (found or made); the row's place in StGRep.
  size_t addLine(int32_t n, int32_t kod, const Prihod_2& t, int32_t gr, const LineKey* k);
  void addTo(TRecCube& r, const Prihod_2& t, int32_t gr);     // its sums and packs
  void addFirst(TRecCube& r, const Prihod_2& t, int32_t gr);  // the same to the row made of t
  void addToOld(TRecCube& r, const Prihod_2& t, int32_t gr);  // and its name
  // The row of (doc, nn, kod), the index's one at `indexed` first; StGRep.size() when none.
  size_t rowOf(uint32_t indexed, int32_t doc, int32_t nn, int32_t kod) const;
  // The same among the first `rows` rows; `rows` when none.
  size_t rowOf(uint32_t indexed, int32_t doc, int32_t nn, int32_t kod, size_t rows) const;
  std::array<bool, 256> grupRight_{};  // IsGrupRight of each goods group, for the file's lines
  template <class Lines>
  void readLines(const Naklad_1& h, const Lines& ls, const std::unordered_map<int32_t, int32_t>& facetOf, bool logged);
  // A file read in parts, in pieces: the later pieces, whose rows StGRep
  // holds too, and each one's lines by their row and place in the line
  // file, which a row met in an earlier piece takes at the join.
  static constexpr int kReadParts = 4, kReadThreadsFrom = 1;
  static constexpr qint64 kReadPartsFromLines = 65536;
  static constexpr qint64 kPieceLines = 16384;  // lines a piece, at the least
  static constexpr int kPiecesAPart = 4;
  struct Logged {
    uint32_t row;
    int32_t gr;
    qint64 line;
  };
  std::vector<Logged> log_;
  struct RowKey {
    uint64_t key;
    size_t hash;
  };
  std::vector<RowKey> rowKeys_;  // by row, kept where keyed_
  bool keyed_ = false;
  // The hashes of a piece's row keys as bits, two a key in one word, set
  // where keyBitsOn_: a key whose bits are not both set is none of the
  // piece's rows. A few bits a row, so that they stay in the cache while a
  // later piece's rows are joined.
  struct KeyBits {
    std::vector<uint64_t> words;
    size_t mask = 0;  // of a word's place
    void reset(size_t rows);
    static uint64_t bitsOf(size_t hash) {
      return (uint64_t(1) << ((hash >> 20) & 63)) | (uint64_t(1) << ((hash >> 26) & 63));
    }
    void set(size_t hash) { words[(hash >> 32) & mask] |= bitsOf(hash); }
    void prefetch(size_t hash) const;
    bool has(size_t hash) const {
      const uint64_t b = bitsOf(hash);
      return (words[(hash >> 32) & mask] & b) == b;
    }
  };
  KeyBits keyBits_;
  bool keyBitsOn_ = false;
  // The row of this piece among its first `rows` that has the key and the
  // codes of `like`, if any. After a read in parts the index holds the
  // first piece's rows alone: the later pieces' are joined by their bits.
  TRecCube* madeRow(const RowKey& k, const TRecCube& like, size_t rows);
  std::vector<std::unique_ptr<TRepCube>> readParts_;
  void joinParts(const QString& tPath);
  // Where a part finds the buyers, held there before the lines are read.
  const TRepCube* buyersFrom_ = nullptr;
  int lastReadParts_ = 0;
  const TRecCube::Buyer& holdBuyer(int32_t kod);
  const TRecCube::Buyer& heldBuyer(int32_t kod) const;
  // The buyer of the rows AddLine made last: an invoice's lines are one buyer's.
  TRecCube::Buyer buyer_;
  bool buyerHeld_ = false;
  // Each buyer's part found once a run, its texts shared uncounted.
  FlatIndex<uint64_t, uint32_t, SpreadHash> buyerAt_;
  std::vector<TRecCube::Buyer> buyers_;
  // A goods group's name, found once a run for the rows it names.
  const QString& groupName(uint8_t gr);
  // A goods item's name as its line has it, decoded once on a thread for
  // the rows of that item (and its later runs) and shared uncounted: a text
  // of each row's own would be a heap block to write and to free for each
  // of hundreds of thousands.
  QString goodsText(int32_t nn, std::string_view name, size_t nameHash);
  static size_t goodsNameHash(int32_t nn);
  static constexpr size_t kKeptGoodsNames = 1 << 16;  // a thread's goods names kept between runs, at most
  std::array<QString, 256> groupNames_;
  std::array<bool, 256> groupNamed_{};
  FlatIndex<uint64_t, uint32_t, SpreadHash> cellOf_;  // a cell's place in ListCell by its key
  std::vector<TCubeCell> cells_;
  struct Distinct {
    int buyers = 0, pairs = 0;
    uint32_t lastBuyer = 0;  // the stamp of the buyer counted last
  };
  // Buyers and (buyer, goods) pairs by (buyer group or -1, group or goods or -1).
  FlatIndex<uint64_t, Distinct, SpreadHash> distinct_;
};

// The pairwise exchange pass the lists are ordered by: for each position,
// each later entry whose key is smaller (byte-wise, Windows-1251) is
// swapped in; equal keys are never swapped.
void ExchangePass(std::vector<TRecCube*>& list, const std::function<QByteArray(const TRecCube&)>& key);

}  // namespace lmw::reports
